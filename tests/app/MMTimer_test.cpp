/*
 * Tests the periodic timer on a simulated clock, so no real time passes. Tick moves the platform
 * clock on by one default period, and each listener called adds its name to a shared journal,
 * whose contents show who ran and in which order. The timer has to be created before it can be
 * started.
 */
#include "app/MMTimer.h"

#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
class CTickListener : public CMMTimerListener
{
public:
    CTickListener(std::string sName, std::vector<std::string>& journal) : m_sName(std::move(sName)), m_journal(journal) {}
    void OnMMTimer(CMMTimer*) override
    {
        m_journal.push_back(m_sName);
        // Runs after the journal entry, so a listener that removes itself is still on record. The
        // check matters because calling an empty function would throw.
        if (m_onTick)
            m_onTick();
    }
    std::string m_sName;
    std::vector<std::string>& m_journal;
    std::function<void()> m_onTick;
};

class MMTimer : public ::testing::Test
{
protected:
    void Tick() { m_env.Platform().AdvanceClock(CMMTimer::kDefaultPeriod); }

    CAppTestEnvironment m_env;
    CMMTimer m_timer;
    std::vector<std::string> m_journal;
};

TEST_F(MMTimer, LifeCycleRefusesOutOfOrderCalls)
{
    EXPECT_FALSE(m_timer.Start(60));
    EXPECT_FALSE(m_timer.Destroy());
    EXPECT_TRUE(m_timer.Create());
    EXPECT_FALSE(m_timer.Create());
    EXPECT_TRUE(m_timer.Start(60));
    // Destroy is accepted while the timer is running, without a Stop before it.
    EXPECT_TRUE(m_timer.Destroy());
    EXPECT_FALSE(m_timer.IsCreated());
    // Both the engine passed in and the global one are null when Create is called.
    CMMTimer noEngine(nullptr);
    g_sGlobal.m_pDispatchEngine = nullptr;
    EXPECT_FALSE(noEngine.Create());
}

TEST_F(MMTimer, EveryPeriodCallsTheListenersOldestFirstUntilStopped)
{
    CTickListener a("a", m_journal);
    CTickListener b("b", m_journal);
    m_timer.AddListener(&a);
    m_timer.AddListener(&b);
    // The null entry must add no call: two ticks give exactly four journal entries.
    m_timer.AddListener(nullptr);
    ASSERT_TRUE(m_timer.Create());
    ASSERT_TRUE(m_timer.Start(60));
    Tick();
    Tick();
    EXPECT_EQ(m_journal, (std::vector<std::string>{"a", "b", "a", "b"}));
    m_timer.Stop();
    Tick();
    EXPECT_EQ(m_journal.size(), 4u);
    // Stopping kept the registrations, so after the restart only the deleted "a" is silent and one
    // tick brings the journal from 4 to 5.
    ASSERT_TRUE(m_timer.Start(60));
    m_timer.DeleteListener(&a);
    Tick();
    EXPECT_EQ(m_journal.back(), "b");
    EXPECT_EQ(m_journal.size(), 5u);
}

TEST_F(MMTimer, ListenersRemovedDuringATickAreSkippedAndTheWalkGoesOn)
{
    CTickListener a("a", m_journal);
    CTickListener b("b", m_journal);
    CTickListener c("c", m_journal);
    m_timer.AddListener(&a);
    m_timer.AddListener(&b);
    m_timer.AddListener(&c);
    // b removes itself and c, which has not had its turn yet.
    b.m_onTick = [&] {
        m_timer.DeleteListener(&b);
        m_timer.DeleteListener(&c);
    };
    ASSERT_TRUE(m_timer.Create());
    ASSERT_TRUE(m_timer.Start(60));
    // The first tick records a and b, as c is removed before its turn; the second reaches only a.
    Tick();
    Tick();
    EXPECT_EQ(m_journal, (std::vector<std::string>{"a", "b", "a"}));
}
}  // namespace
