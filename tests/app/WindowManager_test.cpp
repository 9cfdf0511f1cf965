/*
 * Pins down how the window manager delivers messages: sending only queues them, and Deliver later
 * hands them out on the main thread, newest listener first. Each listener writes its name and the
 * message number to a shared journal, so comparing one vector checks both who was called and in
 * which order. Many tests change the registrations from inside a callback, to show that a walk in
 * progress copes with listeners being removed, destroyed or added, and with a restart of the
 * manager.
 */
#include "app/WindowManager.h"

#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <string>
#include <vector>

namespace
{
// Appends its name to a shared journal for every message and may act during the call.
class CJournalListener final : public CWindowManagerListener
{
public:
    CJournalListener(std::string sName, std::vector<std::string>& journal) : m_sName(std::move(sName)), m_journal(journal)
    {
    }
    void OnMessageReceived(CWindowManager*, tagWindowMessage message, CWindowManagerListener* pSender) override
    {
        m_journal.push_back(m_sName + ":" + std::to_string(message.m_iMessage));
        m_pLastSender = pSender;
        m_lastMessage = message;
        // Comes last because the callback may destroy this listener; no member may be touched
        // after it.
        if (m_onMessage)
            m_onMessage();
    }
    std::string m_sName;
    std::vector<std::string>& m_journal;
    std::function<void()> m_onMessage;
    CWindowManagerListener* m_pLastSender = nullptr;
    tagWindowMessage m_lastMessage;
};

class WindowManager : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_manager.Create()); }
    // The reference stays valid when more listeners are added, since the vector moves only the
    // owning pointers and not the listeners.
    CJournalListener& Add(const std::string& sName)
    {
        m_listeners.push_back(std::make_unique<CJournalListener>(sName, m_journal));
        EXPECT_TRUE(m_manager.AddWindow(nullptr, m_listeners.back().get(), tagWindowId{}));
        return *m_listeners.back();
    }
    bool Broadcast(int32_t iMessage) { return m_manager.SendMessageToAllWindow({iMessage, 1, 2, 3, 4}, nullptr); }

    CAppTestEnvironment m_env;
    CWindowManager m_manager;
    std::vector<std::string> m_journal;
    std::vector<std::unique_ptr<CJournalListener>> m_listeners;
};

TEST_F(WindowManager, BroadcastReachesTheNewestListenerFirstAndOnlyAfterTheSenderReturns)
{
    Add("first");
    Add("second");
    CJournalListener& third = Add("third");
    // The sender is a listener too and gets its own broadcast. The first number is the message and
    // the rest are its parameters, so m_iP1 is 11 and m_iP3 is 3.
    ASSERT_TRUE(m_manager.SendMessageToAllWindow({7, 11, -1, 3, 0}, &third));
    EXPECT_TRUE(m_journal.empty());
    m_env.Deliver();
    EXPECT_EQ(m_journal, (std::vector<std::string>{"third:7", "second:7", "first:7"}));
    EXPECT_EQ(third.m_pLastSender, &third);
    EXPECT_EQ(third.m_lastMessage.m_iP1, 11);
    EXPECT_EQ(third.m_lastMessage.m_iP3, 3);
}

TEST_F(WindowManager, MessagesArriveInTheOrderPosted)
{
    Add("a");
    for (int32_t i = 0; i < 5; ++i)
        Broadcast(i);
    // One call delivers everything that is queued.
    m_env.Deliver();
    EXPECT_EQ(m_journal, (std::vector<std::string>{"a:0", "a:1", "a:2", "a:3", "a:4"}));
}

// Who removes whom during the broadcast, and who must still be called.
struct tagRemovalCase
{
    const char* pName;
    int32_t iRemover;               // index of the listener that acts when called
    std::vector<int32_t> vRemoved;  // indices it deregisters
    std::vector<std::string> vExpected;
};

// Joins the fixture with a parameter, so the removal cases can use its manager, journal and Add.
class WindowManagerRemoval : public WindowManager, public ::testing::WithParamInterface<tagRemovalCase>
{
};

TEST_P(WindowManagerRemoval, RemovalDuringABroadcastNeverCallsTheRemovedListenerAfterwards)
{
    const tagRemovalCase& c = GetParam();
    Add("l0");
    Add("l1");
    Add("l2");
    Add("l3");
    bool bDone = false;
    m_listeners[static_cast<size_t>(c.iRemover)]->m_onMessage = [&] {
        // exchange answers the old value, so only the first call removes anything. On the second
        // broadcast DeleteWindow would answer false for listeners already gone and fail the
        // expectation.
        if (std::exchange(bDone, true))
            return;
        for (int32_t i : c.vRemoved)
            EXPECT_TRUE(m_manager.DeleteWindow(m_listeners[static_cast<size_t>(i)].get()));
    };
    // Both broadcasts are queued before delivery. The first shows the effect on the walk in
    // progress, the second that the removal lasts: when l1 removes l3, which already had its turn,
    // message 1 still reaches all four and message 2 only l2, l1 and l0.
    Broadcast(1);
    Broadcast(2);
    m_env.Deliver();
    EXPECT_EQ(m_journal, c.vExpected);
}

// Delivery order is l3, l2, l1, l0.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowManagerRemoval,
    ::testing::Values(tagRemovalCase{"itself", 2, {2}, {"l3:1", "l2:1", "l1:1", "l0:1", "l3:2", "l1:2", "l0:2"}},
                      tagRemovalCase{"one_not_yet_called", 3, {1}, {"l3:1", "l2:1", "l0:1", "l3:2", "l2:2", "l0:2"}},
                      tagRemovalCase{"one_already_called", 1, {3}, {"l3:1", "l2:1", "l1:1", "l0:1", "l2:2", "l1:2", "l0:2"}},
                      tagRemovalCase{"everyone", 3, {0, 1, 2, 3}, {"l3:1"}}),
    [](const ::testing::TestParamInfo<tagRemovalCase>& info) { return info.param.pName; });

TEST_F(WindowManager, AListenerDestroyedDuringItsTurnDoesNotDisturbTheWalk)
{
    Add("old");
    auto pDoomed = std::make_unique<CJournalListener>("doomed", m_journal);
    m_manager.AddWindow(nullptr, pDoomed.get(), tagWindowId{});
    // Puts the doomed listener in the middle, so that the walk has to continue past it to "old".
    Add("new");
    pDoomed->m_onMessage = [&] {
        // Deregistered while the pointer is still valid. The reset must be the last statement, as
        // it also destroys the function object that is running.
        m_manager.DeleteWindow(pDoomed.get());
        pDoomed.reset();
    };
    Broadcast(3);
    m_env.Deliver();
    EXPECT_EQ(m_journal, (std::vector<std::string>{"new:3", "doomed:3", "old:3"}));
}

TEST_F(WindowManager, TargetedMessagesReachOnlyARegisteredTarget)
{
    CJournalListener& a = Add("a");
    CJournalListener& b = Add("b");
    EXPECT_TRUE(m_manager.SendMessage(&a, {24, 0, -1, 0, 0}, &a));
    // True means only that the message was queued. Its target is deregistered before delivery, so
    // it is dropped without a call.
    EXPECT_TRUE(m_manager.SendMessage(&b, {24, 1, -1, 0, 0}, nullptr));
    EXPECT_TRUE(m_manager.DeleteWindow(&b));
    // A null target is refused at once instead of being read as a broadcast.
    EXPECT_FALSE(m_manager.SendMessage(nullptr, {24, 0, 0, 0, 0}, nullptr));
    m_env.Deliver();
    EXPECT_EQ(m_journal, (std::vector<std::string>{"a:24"}));
    EXPECT_EQ(a.m_pLastSender, &a);
}

TEST_F(WindowManager, QueuedBroadcastReachesOnlyListenersRegisteredAtDelivery)
{
    Add("early");
    Broadcast(15);
    // Registered after the broadcast was sent but before it is delivered, so it is called, and
    // first, being the newest.
    Add("late");
    m_env.Deliver();
    EXPECT_EQ(m_journal, (std::vector<std::string>{"late:15", "early:15"}));
}

TEST_F(WindowManager, ListenerAddedDuringABroadcastWaitsForTheNextOne)
{
    CJournalListener& a = Add("a");
    CJournalListener late("late", m_journal);
    a.m_onMessage = [&] {
        // Adding during the walk does not extend that walk, so "late" misses message 1. The check
        // prevents a second registration when message 2 arrives.
        if (!m_manager.IsRegistered(&late))
            m_manager.AddWindow(nullptr, &late, tagWindowId{});
    };
    Broadcast(1);
    m_env.Deliver();
    Broadcast(2);
    m_env.Deliver();
    EXPECT_EQ(m_journal, (std::vector<std::string>{"a:1", "late:2", "a:2"}));
}

TEST_F(WindowManager, RegistrationRefusesNullAndUnknownListeners)
{
    std::vector<std::string> journal;
    CJournalListener stranger("stranger", journal);
    EXPECT_FALSE(m_manager.AddWindow(nullptr, nullptr, tagWindowId{}));
    EXPECT_FALSE(m_manager.DeleteWindow(&stranger));
    EXPECT_FALSE(m_manager.DeleteWindow(nullptr));
    // A listener registered twice is removed one registration at a time.
    m_manager.AddWindow(nullptr, &stranger, tagWindowId{});
    m_manager.AddWindow(nullptr, &stranger, tagWindowId{});
    EXPECT_TRUE(m_manager.DeleteWindow(&stranger));
    EXPECT_TRUE(m_manager.IsRegistered(&stranger));
    EXPECT_TRUE(m_manager.DeleteWindow(&stranger));
    EXPECT_FALSE(m_manager.IsRegistered(&stranger));
}

TEST_F(WindowManager, CreateAndDestroyAreOneShotAndDestroyForgetsListeners)
{
    CJournalListener& a = Add("a");
    // SetUp has already created the manager, so this is a second call.
    EXPECT_FALSE(m_manager.Create());
    EXPECT_TRUE(m_manager.Destroy());
    EXPECT_FALSE(m_manager.Destroy());
    EXPECT_FALSE(m_manager.IsRegistered(&a));
    // The result is left unchecked; what counts is that the forgotten listener is not called.
    Broadcast(1);
    m_env.Deliver();
    EXPECT_TRUE(m_journal.empty());
}

TEST_F(WindowManager, RestartedInsideADeliveryTheWalkStopsAndTheNewListenersHearTheNextMessage)
{
    Add("old");
    CJournalListener& restarter = Add("restarter");
    CJournalListener* pFresh = nullptr;
    restarter.m_onMessage = [&] {
        if (pFresh != nullptr)
            return;
        // "restarter" is the newest and runs before "old". Destroy forgets both, so the walk ends
        // there, and "fresh", registered with the recreated manager, is not given message 1.
        EXPECT_TRUE(m_manager.Destroy());
        EXPECT_TRUE(m_manager.Create());
        pFresh = &Add("fresh");
    };
    Broadcast(1);
    m_env.Deliver();
    EXPECT_EQ(m_journal, (std::vector<std::string>{"restarter:1"}));
    ASSERT_NE(pFresh, nullptr);
    Broadcast(2);
    m_env.Deliver();
    EXPECT_EQ(m_journal, (std::vector<std::string>{"restarter:1", "fresh:2"}));
}

TEST_F(WindowManager, MessagesStillQueuedWhenTheManagerDiesAreFreedAndNeverDelivered)
{
    std::vector<std::string> journal;
    // Outlives the manager in the block below, so a wrong delivery would show in the journal and
    // not touch a destroyed listener.
    CJournalListener listener("x", journal);
    {
        CWindowManager manager;
        manager.Create();
        manager.AddWindow(nullptr, &listener, tagWindowId{});
        manager.SendMessageToAllWindow({1, 0, 0, 0, 0}, nullptr);
        // A broadcast and a targeted message are both still queued when the manager goes out of
        // scope.
        manager.SendMessage(&listener, {2, 0, 0, 0, 0}, nullptr);
    }
    m_env.Deliver();
    EXPECT_TRUE(journal.empty());
}

TEST_F(WindowManager, BroadcastsFromAnotherThreadArriveOnTheMainThreadInOrder)
{
    CJournalListener& a = Add("a");
    std::thread::id deliveredOn;
    // Noted inside the call, to be compared with the thread that runs Deliver.
    a.m_onMessage = [&] { deliveredOn = std::this_thread::get_id(); };
    std::thread sender([&] {
        for (int32_t i = 0; i < 3; ++i)
            Broadcast(i);
    });
    // All three messages are queued once the thread has ended, so the single Deliver below has to
    // find them all.
    sender.join();
    m_env.Deliver();
    EXPECT_EQ(m_journal, (std::vector<std::string>{"a:0", "a:1", "a:2"}));
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
}

TEST(WindowId, SetWindowIdFillsTheSixWordsInOrderAndSerialsCountUp)
{
    tagWindowId id;
    // The value with all bits set has to pass unchanged into its unsigned word, and the named kind
    // has to equal 6.
    SetWindowId(&id, 3, 1, 17, 0xFFFFFFFF, kWindowKindTimbreEdit, 1);
    EXPECT_EQ(id.m_uSerial, 3u);
    EXPECT_EQ(id.m_uBank, 1u);
    EXPECT_EQ(id.m_uProgram, 17u);
    EXPECT_EQ(id.m_uTimbre, 0xFFFFFFFFu);
    EXPECT_EQ(id.m_uKind, 6u);
    EXPECT_EQ(id.m_uReserved, 1u);
    CWindowManager manager;
    // Taking a serial answers the current number and then advances it, while GetNextWindowSerial
    // only looks. Neither needs Create to have been called.
    EXPECT_EQ(manager.TakeNextWindowSerial(), 0u);
    EXPECT_EQ(manager.TakeNextWindowSerial(), 1u);
    EXPECT_EQ(manager.GetNextWindowSerial(), 2u);
}
}  // namespace
