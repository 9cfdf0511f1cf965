/*
 * Tests the platform's timers on a simulated clock that moves when AdvanceClock is called, so
 * firing times can be compared exactly. A timer is created first, then started with a first delay
 * and a period, both in milliseconds. Plain timers follow the clock alone, while idle timers also
 * depend on how long ago input arrived and whether a mouse button is down.
 */
#include "platform/headless/IxoHeadlessPlatform.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class PlatformTimers : public ::testing::Test
{
protected:
    // Creates a timer that records the clock at each firing.
    IxoPlatformTimerId Recorder(bool idleOnly)
    {
        return m_platform.CreateTimer([this] { m_fired.push_back(m_platform.NowMs()); }, idleOnly);
    }

    CIxoHeadlessPlatform m_platform;
    std::vector<uint64_t> m_fired;
};

TEST_F(PlatformTimers, RepeatingTimerFiresAfterItsFirstDelayThenEveryPeriod)
{
    const IxoPlatformTimerId id = Recorder(false);
    EXPECT_TRUE(m_platform.StartTimer(id, 10, 60));
    // The first firing comes at 10 and the others 60 apart: 70, 130, 190. The next would be at
    // 250, beyond this advance.
    m_platform.AdvanceClock(200);
    EXPECT_EQ(m_fired, (std::vector<uint64_t>{10, 70, 130, 190}));
    EXPECT_TRUE(m_platform.StopTimer(id));
    m_platform.AdvanceClock(200);
    EXPECT_EQ(m_fired.size(), 4u);
}

TEST_F(PlatformTimers, UnknownIdsAreRefused)
{
    EXPECT_FALSE(m_platform.StartTimer(999, 1, 1));
    EXPECT_FALSE(m_platform.StopTimer(999));
    EXPECT_FALSE(m_platform.DestroyTimer(999));
    const IxoPlatformTimerId id = Recorder(false);
    // A destroyed id is treated like one that never existed, so starting it again fails.
    EXPECT_TRUE(m_platform.DestroyTimer(id));
    EXPECT_FALSE(m_platform.StartTimer(id, 1, 1));
}

TEST_F(PlatformTimers, IdleTimerIsSilentWhileInputArrivesAndFiresOnceMoreWhenIdlingEnds)
{
    const IxoPlatformTimerId id = Recorder(true);
    ASSERT_TRUE(m_platform.StartTimer(id, 60, 60));
    // Input every 40 ms keeps it silent.
    for (int i = 0; i < 5; ++i)
    {
        // Each step of 40 stays below the delay of 60, and the input after it starts the wait
        // afresh. After five steps the clock stands at 200.
        m_platform.AdvanceClock(40);
        m_platform.InjectMouseMove(10 + i, 10);
    }
    EXPECT_TRUE(m_fired.empty());
    // 200 is the last input: fires at 260, 320.
    m_platform.AdvanceClock(130);
    EXPECT_EQ(m_fired, (std::vector<uint64_t>{260, 320}));
    // Input ends the idling: one more firing at once, then silence for a period.
    m_platform.InjectMouseMove(50, 50);
    EXPECT_EQ(m_fired, (std::vector<uint64_t>{260, 320, 330}));
    m_platform.AdvanceClock(59);
    EXPECT_EQ(m_fired.size(), 3u);
    m_platform.AdvanceClock(1);
    EXPECT_EQ(m_fired.back(), 390u);
}

TEST_F(PlatformTimers, IdleTimerIsSilentWhileAButtonIsHeld)
{
    const IxoPlatformTimerId id = Recorder(true);
    ASSERT_TRUE(m_platform.StartTimer(id, 60, 60));
    m_platform.InjectMouseDown(5, 5);
    // Far longer than the delay, yet silent, because a held button counts as activity even without
    // further events.
    m_platform.AdvanceClock(1000);
    EXPECT_TRUE(m_fired.empty());
    m_platform.InjectMouseUp(5, 5);
    m_platform.AdvanceClock(60);
    // The wait starts at the release at 1000, which gives 1060.
    EXPECT_EQ(m_fired, (std::vector<uint64_t>{1060}));
}

TEST_F(PlatformTimers, PlainTimerIgnoresInput)
{
    const IxoPlatformTimerId id = Recorder(false);
    ASSERT_TRUE(m_platform.StartTimer(id, 50, 50));
    m_platform.InjectMouseDown(5, 5);
    m_platform.AdvanceClock(100);
    EXPECT_EQ(m_fired, (std::vector<uint64_t>{50, 100}));
    m_platform.InjectMouseUp(5, 5);
}

// Both timers are due at 10. The first destroys itself while its callback is running and also the
// second, which must then not run although it was already due.
TEST_F(PlatformTimers, TimerMayDestroyItselfAndOthersInItsCallback)
{
    int firstRuns = 0;
    int secondRuns = 0;
    IxoPlatformTimerId second = 0;
    IxoPlatformTimerId first = 0;
    // The callback captures both ids by reference, because neither has its value when the closure
    // is made.
    first = m_platform.CreateTimer(
        [&] {
            ++firstRuns;
            m_platform.DestroyTimer(first);
            m_platform.DestroyTimer(second);
        },
        false);
    second = m_platform.CreateTimer([&] { ++secondRuns; }, false);
    m_platform.StartTimer(first, 10, 10);
    m_platform.StartTimer(second, 10, 10);
    m_platform.AdvanceClock(100);
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 0);
}

TEST_F(PlatformTimers, DueTimersRunFromTheLoop)
{
    int runs = 0;
    const IxoPlatformTimerId id = m_platform.CreateTimer(
        [&] {
            if (++runs == 1)
                m_platform.Quit();
        },
        false);
    // A delay of 0 makes the timer due at once, so Run fires it without the clock being advanced.
    // The callback then quits, or Run would not return.
    m_platform.StartTimer(id, 0, 1000);
    m_platform.Run();
    EXPECT_EQ(runs, 1);
}
}  // namespace
