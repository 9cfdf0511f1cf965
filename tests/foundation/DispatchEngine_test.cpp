/*
 * Checks the order, threading and lifetime rules of message dispatch and its timers against a
 * headless platform whose loop and clock the tests drive by hand. A test sends messages to a
 * recording listener, then lets them out through Drain, which runs the platform loop, or through
 * Flush, which delivers without the loop. Timer tests move the clock with AdvanceClock, so no real
 * time passes. The event test at the end stands apart from the fixture and uses real threads.
 */
#include "foundation/ProcessMessage.h"
#include "foundation/QamMessageDispatchEngine.h"
#include "platform/headless/IxoHeadlessPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace
{
// Keeps the data pointer itself rather than what it points at, so equality proves that the same
// address came through.
struct tagReceived
{
    int32_t p1;
    void* data;
    bool operator==(const tagReceived&) const = default;
};

class CRecorder : public CQamMessageDispatchListener
{
public:
    std::function<void(int32_t)> onMessage;
    std::vector<tagReceived> messages;
    std::vector<int32_t> timers;

    void OnQamMessageReceived(int32_t p1, int32_t, int32_t, int32_t, void* data) override
    {
        // Recording comes before the hook because the hook may deliver further messages. With a
        // nested delivery of 2, 3 and 4 inside message 1, recording afterwards would put 1 last.
        messages.push_back({p1, data});
        if (onMessage)
            onMessage(p1);
    }
    void OnQamTimer(int32_t id) override { timers.push_back(id); }
};

class DispatchEngine : public ::testing::Test
{
protected:
    // Runs the loop until everything posted so far (and what it posts) has run.
    void Drain()
    {
        m_platform->Post([this] { m_platform->Quit(); });
        m_platform->Run();
    }

    // Declaration order matters: m_platform is read from m_scope, and the engine, declared last,
    // is destroyed first, while the platform still exists.
    CIxoPlatformScope m_scope{EIxoPlatformBackend::Headless};
    CIxoHeadlessPlatform* m_platform = static_cast<CIxoHeadlessPlatform*>(m_scope.Get());
    CQamMessageDispatchEngine m_engine;
};

TEST_F(DispatchEngine, SynchronousSendOnTheMainThreadDeliversBeforeReturning)
{
    CRecorder recorder;
    // The last argument selects asynchronous delivery; false on the main thread means the listener
    // has run by the time the call returns.
    m_engine.SendMessage(&recorder, 5, 0, 0, 0, nullptr, false);
    EXPECT_EQ(recorder.messages, (std::vector<tagReceived>{{5, nullptr}}));
}

TEST_F(DispatchEngine, AsynchronousSendIsDeliveredByTheLoop)
{
    CRecorder recorder;
    int tag = 0;
    m_engine.SendMessage(&recorder, 5, 0, 0, 0, &tag, true);
    EXPECT_TRUE(recorder.messages.empty());
    Drain();
    EXPECT_EQ(recorder.messages, (std::vector<tagReceived>{{5, &tag}}));
}

TEST_F(DispatchEngine, SendFromAnotherThreadIsQueuedEvenWhenSynchronousAndKeepsOrder)
{
    CRecorder recorder;
    std::thread sender([&] {
        // The flag asks for synchronous delivery, but the sender is not the main thread, so the
        // listener must not run here; the messages wait for the main thread.
        for (int32_t i = 1; i <= 3; ++i)
            m_engine.SendMessage(&recorder, i, 0, 0, 0, nullptr, false);
    });
    sender.join();
    EXPECT_TRUE(recorder.messages.empty());
    // One flush delivers all three in sending order.
    m_engine.Flush();
    EXPECT_EQ(recorder.messages, (std::vector<tagReceived>{{1, nullptr}, {2, nullptr}, {3, nullptr}}));
    // The flush already emptied the queue, so running the loop afterwards must not deliver
    // anything twice.
    Drain();
    EXPECT_EQ(recorder.messages.size(), 3u);
}

TEST_F(DispatchEngine, MessageSentInsideADeliveryComesAfterThoseAlreadyQueued)
{
    CRecorder recorder;
    recorder.onMessage = [&](int32_t p1) {
        if (p1 == 1)
            m_engine.SendMessage(&recorder, 9, 0, 0, 0, nullptr, true);
    };
    m_engine.SendMessage(&recorder, 1, 0, 0, 0, nullptr, true);
    m_engine.SendMessage(&recorder, 2, 0, 0, 0, nullptr, true);
    // One flush also delivers what is sent while it runs: 1 sends 9 when 2 is already waiting,
    // giving 1, 2, 9 without the loop ever running.
    m_engine.Flush();
    std::vector<int32_t> order;
    for (const auto& m : recorder.messages)
        order.push_back(m.p1);
    EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 9}));
}

TEST_F(DispatchEngine, NestedFlushThroughProcessMessageKeepsOrderAndDeliversOnce)
{
    CRecorder recorder;
    // Delivery of 1 pumps messages from inside the listener, so 2, 3 and 4 may go out in the inner
    // pass. The outer pass must then neither repeat them nor overtake them.
    recorder.onMessage = [&](int32_t p1) {
        if (p1 == 1)
            ProcessMessage();
    };
    for (int32_t i = 1; i <= 4; ++i)
        m_engine.SendMessage(&recorder, i, 0, 0, 0, nullptr, true);
    Drain();
    std::vector<int32_t> order;
    for (const auto& m : recorder.messages)
        order.push_back(m.p1);
    EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 3, 4}));
}

TEST_F(DispatchEngine, SenderOnAnotherThreadIsNotBlockedByARunningDelivery)
{
    CRecorder recorder;
    bool senderFinished = false;
    recorder.onMessage = [&](int32_t p1) {
        if (p1 != 1)
            return;
        // The delivery waits for a post from another thread; a lock held across the delivery would hang here.
        std::thread sender([&] { m_engine.SendMessage(&recorder, 2, 0, 0, 0, nullptr, true); });
        sender.join();
        senderFinished = true;
    };
    m_engine.SendMessage(&recorder, 1, 0, 0, 0, nullptr, true);
    // Message 2 is sent after Drain has posted its quit, yet it must still arrive before the loop
    // returns, hence two messages.
    Drain();
    EXPECT_TRUE(senderFinished);
    EXPECT_EQ(recorder.messages.size(), 2u);
}

TEST_F(DispatchEngine, MessagesForADestroyedListenerAreDropped)
{
    auto doomed = std::make_unique<CRecorder>();
    CRecorder survivor;
    // Joining right away makes the queue complete, in the order doomed, survivor, doomed, before
    // the listener is destroyed. The survivor's message must outlive the removal of its
    // neighbours.
    std::thread([&] {
        m_engine.SendMessage(doomed.get(), 1, 0, 0, 0, nullptr, true);
        m_engine.SendMessage(&survivor, 2, 0, 0, 0, nullptr, true);
        m_engine.SendMessage(doomed.get(), 3, 0, 0, 0, nullptr, true);
    }).join();
    doomed.reset();
    Drain();
    EXPECT_EQ(survivor.messages, (std::vector<tagReceived>{{2, nullptr}}));
}

TEST_F(DispatchEngine, ListenerDestroyedByAnEarlierDeliveryGetsNothingMore)
{
    auto doomed = std::make_unique<CRecorder>();
    CRecorder killer;
    // Here the listener dies during a delivery, when its own message 2 is already queued behind
    // message 1. The engine has to notice this between two deliveries, not just when a pass
    // begins.
    killer.onMessage = [&](int32_t) { doomed.reset(); };
    m_engine.SendMessage(&killer, 1, 0, 0, 0, nullptr, true);
    m_engine.SendMessage(doomed.get(), 2, 0, 0, 0, nullptr, true);
    Drain();
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(killer.messages.size(), 1u);
}

TEST_F(DispatchEngine, TimerIdsRunFrom128AndAreLimitedTo1024)
{
    CRecorder recorder;
    std::vector<int32_t> ids;
    int32_t id = 0;
    // The loop ends when creation is refused. Ids are handed out in rising order from 128, so 1024
    // timers end at 128 + 1024 - 1 = 1151.
    while (m_engine.CreateTimer(&recorder, id))
        ids.push_back(id);
    ASSERT_EQ(ids.size(), 1024u);
    EXPECT_EQ(ids.front(), 128);
    EXPECT_EQ(ids.back(), 1151);
    EXPECT_TRUE(m_engine.DestroyTimer(500));
    EXPECT_FALSE(m_engine.DestroyTimer(500));
    // With the table full, 500 is the one free id, so it must be reused; the creation after that
    // is refused again.
    ASSERT_TRUE(m_engine.CreateTimer(&recorder, id));
    EXPECT_EQ(id, 500);
    EXPECT_FALSE(m_engine.CreateTimer(&recorder, id));
}

TEST_F(DispatchEngine, TimerPeriodsStartStopAndRefuseUnknownIds)
{
    CRecorder recorder;
    int32_t id = 0;
    ASSERT_TRUE(m_engine.CreateTimer(&recorder, id));
    EXPECT_TRUE(m_engine.SetTimerPeriod(id, 0));  // already stopped: nothing changes
    // Three kinds of unknown id are refused: 127 lies just below the range, 1152 just above it,
    // and id + 1 is inside the range but was never created.
    EXPECT_FALSE(m_engine.SetTimerPeriod(127, 60));
    EXPECT_FALSE(m_engine.SetTimerPeriod(1152, 60));
    EXPECT_FALSE(m_engine.SetTimerPeriod(id + 1, 60));
    // A created timer stays stopped until it gets a period, so this long stretch yields no ticks.
    m_platform->AdvanceClock(500);
    EXPECT_TRUE(recorder.timers.empty());
    ASSERT_TRUE(m_engine.SetTimerPeriod(id, 60));
    // With a period of 60, ticks fall at 60 and 120, and the next would be at 180, so 130 gives
    // two.
    m_platform->AdvanceClock(130);
    EXPECT_EQ(recorder.timers, (std::vector<int32_t>{id, id}));
    EXPECT_TRUE(m_engine.SetTimerPeriod(id, 0));
    m_platform->AdvanceClock(500);
    EXPECT_EQ(recorder.timers.size(), 2u);
}

TEST_F(DispatchEngine, TimerIsAnIdleTimerSilentDuringADrag)
{
    CRecorder recorder;
    int32_t id = 0;
    ASSERT_TRUE(m_engine.CreateTimer(&recorder, id));
    ASSERT_TRUE(m_engine.SetTimerPeriod(id, 60));
    m_platform->InjectMouseDown(10, 10);
    // Twenty steps of 30 add up to 600, ten periods of 60, but the button is down throughout and
    // the timer stays silent.
    for (int i = 0; i < 20; ++i)
    {
        m_platform->AdvanceClock(30);
        m_platform->InjectMouseMove(10 + i, 10);
    }
    EXPECT_TRUE(recorder.timers.empty());
    m_platform->InjectMouseUp(30, 10);
    // One period after the release gives a single tick; those missed during the drag are not made
    // up.
    m_platform->AdvanceClock(60);
    EXPECT_EQ(recorder.timers.size(), 1u);
}

TEST_F(DispatchEngine, DestroyedListenerTimerIsSilent)
{
    auto doomed = std::make_unique<CRecorder>();
    int32_t id = 0;
    ASSERT_TRUE(m_engine.CreateTimer(doomed.get(), id));
    ASSERT_TRUE(m_engine.SetTimerPeriod(id, 10));
    doomed.reset();
    m_platform->AdvanceClock(100);  // would touch freed memory under the sanitizer
    // The listener's death silences the timer but does not free its id; that still takes
    // DestroyTimer, which therefore succeeds.
    EXPECT_TRUE(m_engine.DestroyTimer(id));
}

TEST(DispatchEvent, SetWaitAndTimeout)
{
    CQamEvent event;
    EXPECT_TRUE(event.IsNull());
    ASSERT_TRUE(event.Create());
    // A wait of zero only polls, and a new event starts unset.
    EXPECT_FALSE(event.Wait(0));
    std::thread setter([&] { event.Set(); });
    // Works whichever thread gets there first, since a Set made before the wait begins is
    // remembered until a wait consumes it.
    EXPECT_TRUE(event.Wait(CQamEvent::kInfinite));
    setter.join();
    EXPECT_FALSE(event.Wait(1));  // auto-reset
}
}  // namespace
