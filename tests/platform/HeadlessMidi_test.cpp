/*
 * Checks how RtMidi port names are split into device and endpoint, and how the in-memory back end
 * delivers, completes, refuses and closes. Sources and destinations are added to the back end
 * itself, while clients list them and open ports on them. Callbacks may run on other threads, so
 * the tests pass results through locked lists, atomics and promises, with waits limited to ten
 * seconds so that a lost message fails a test instead of hanging it.
 */
#include "platform/headless/HeadlessMidi.h"
#include "platform/rtmidi/RtMidiBackend.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Collects what a callback gets and lets the test wait for it.
struct tagInbox
{
    // Guards m_lItems, which a callback fills while the test reads it.
    std::mutex m_mMutex;
    std::condition_variable m_mChanged;
    std::vector<Bytes> m_lItems;

    void Add(Bytes bytes)
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        m_lItems.push_back(std::move(bytes));
        m_mChanged.notify_all();
    }

    // Returns a copy made under the lock. After ten seconds it returns whatever is there, so the
    // caller's comparison fails and shows what did arrive.
    std::vector<Bytes> WaitFor(std::size_t n)
    {
        std::unique_lock<std::mutex> lock(m_mMutex);
        m_mChanged.wait_for(lock, std::chrono::seconds(10), [&] { return m_lItems.size() >= n; });
        return m_lItems;
    }

    // The callback holds a pointer to this inbox, so the inbox must outlive the port that uses it.
    MidiInputCallback Callback()
    {
        return [this](const std::uint8_t *bytes, std::size_t count) { Add(Bytes(bytes, bytes + count)); };
    }
};

TEST(RtMidiNames, SplitIntoDeviceAndEndpoint)
{
    // The name is split at the first colon, so "a2j:Device [20] (capture): port 1" keeps its
    // second colon in the endpoint. ALSA names also lose a trailing number pair such as " 24:0",
    // but "Client:Port 1" has none and stays whole.
    const struct
    {
        const char *m_pszName;
        bool m_bAlsa;
        const char *m_pszDevice;
        const char *m_pszEndpoint;
    } aCases[] = {
        {"Lyrant Durid:Lyrant Durid MIDI 1 24:0", true, "Lyrant Durid", "Lyrant Durid MIDI 1"},
        {"Midi Through:Midi Through Port-0 14:0", true, "Midi Through", "Midi Through Port-0"},
        {"Lyrant Durid:MIDI Out", false, "Lyrant Durid", "MIDI Out"},
        {"a2j:Device [20] (capture): port 1", false, "a2j", "Device [20] (capture): port 1"},
        {"NoColon", false, "", "NoColon"},
        {"Client:Port 1", true, "Client", "Port 1"},
    };
    for (const auto &mCase : aCases)
    {
        const tagMidiEndpoint mEndpoint = RtMidiSplitPortName(mCase.m_pszName, mCase.m_bAlsa);
        EXPECT_EQ(mEndpoint.m_sDevice, mCase.m_pszDevice) << mCase.m_pszName;
        EXPECT_EQ(mEndpoint.m_sEndpoint, mCase.m_pszEndpoint) << mCase.m_pszName;
        EXPECT_EQ(mEndpoint.m_sId, mCase.m_pszName);
    }
}

TEST(HeadlessMidi, SeveralClientsReceiveTheSameSource)
{
    CHeadlessMidiBackend mBackend;
    const int nSource = mBackend.AddSource("Keys", "Out");
    auto pFirst = mBackend.CreateClient("first");
    auto pSecond = mBackend.CreateClient("second");
    ASSERT_EQ(pFirst->GetSources().size(), 1u);
    EXPECT_EQ(pFirst->GetSources().front().m_sDevice, "Keys");
    EXPECT_EQ(pFirst->GetSources().front().m_sEndpoint, "Out");
    // Declared before the ports, so that the ports are destroyed first.
    tagInbox mFirst, mSecond;
    auto pIn1 = pFirst->OpenInput("in", pFirst->GetSources().front(), mFirst.Callback());
    auto pIn2 = pSecond->OpenInput("in", pSecond->GetSources().front(), mSecond.Callback());
    ASSERT_TRUE(pIn1 && pIn2);
    const Bytes vNote = {0x90, 0x3C, 0x40};
    ASSERT_TRUE(mBackend.Play(nSource, vNote.data(), vNote.size()));
    EXPECT_EQ(mFirst.WaitFor(1), std::vector<Bytes>{vNote});
    EXPECT_EQ(mSecond.WaitFor(1), std::vector<Bytes>{vNote});
    EXPECT_TRUE(pFirst->GetDestinations().empty());
}

TEST(HeadlessMidi, CloseLetsTheSendInProgressFinishAndCancelsTheRestInOrder)
{
    CHeadlessMidiBackend mBackend;
    std::promise<void> pEntered, pRelease;
    std::shared_future<void> fRelease = pRelease.get_future().share();
    std::atomic<int> nDelivered{0};
    mBackend.AddDestination("Synth", "In", [&](const std::uint8_t *, std::size_t) {
        // Only the first delivery signals and blocks; setting the promise a second time would
        // throw.
        if (nDelivered++ == 0)
        {
            pEntered.set_value();
            fRelease.wait();
        }
    });
    auto pClient = mBackend.CreateClient("editor");
    auto pOut = pClient->OpenOutput("out", pClient->GetDestinations().front());
    ASSERT_TRUE(pOut);

    std::mutex mMutex;
    std::vector<std::pair<int, bool>> lCompletions;
    // Message i carries its number into its completion, so the list shows both the order and
    // whether each one was sent.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(pOut->SendSysEx(Bytes{0xF0, static_cast<std::uint8_t>(i), 0xF7}, [&, i](std::size_t, bool sent) {
            std::lock_guard<std::mutex> lock(mMutex);
            lCompletions.emplace_back(i, sent);
        }));
    // The first message is now held inside the destination and the other four were queued behind
    // it.
    ASSERT_EQ(pEntered.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);

    // Closing may have to wait for the held delivery, so it runs on another thread while this one
    // releases it.
    auto fClosed = std::async(std::launch::async, [&] { pOut.reset(); });
    pRelease.set_value();
    ASSERT_EQ(fClosed.wait_for(std::chrono::seconds(10)), std::future_status::ready);

    std::lock_guard<std::mutex> lock(mMutex);
    ASSERT_EQ(lCompletions.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lCompletions[static_cast<std::size_t>(i)].first, i);
    // Only the first message is certain to be delivered. The release races with the close, so how
    // many of the others still get through is left open, but all five must be completed in order.
    EXPECT_TRUE(lCompletions[0].second);
    EXPECT_LE(nDelivered.load(), 5);
}

TEST(HeadlessMidi, RemovedAndRefusingDestinationsFailSends)
{
    CHeadlessMidiBackend mBackend;
    const int nDestination = mBackend.AddDestination("Synth", "In");
    auto pClient = mBackend.CreateClient("editor");
    auto pOut = pClient->OpenOutput("out", pClient->GetDestinations().front());
    ASSERT_TRUE(pOut);
    const Bytes vNote = {0x90, 0x3C, 0x40};
    EXPECT_TRUE(pOut->SendShort(vNote.data(), vNote.size()));
    mBackend.SetRefusing(nDestination, true);
    EXPECT_FALSE(pOut->SendShort(vNote.data(), vNote.size()));
    EXPECT_FALSE(pOut->SendSysEx({0xF0, 0xF7}, {}));
    // Refusing is lifted first, so the failure after the removal can only come from the removal.
    mBackend.SetRefusing(nDestination, false);
    ASSERT_TRUE(mBackend.RemoveDestination(nDestination));
    EXPECT_FALSE(pOut->SendShort(vNote.data(), vNote.size()));
    EXPECT_EQ(pClient->OpenOutput("out", {"Synth", "In", "destination:1"}), nullptr);
}

TEST(HeadlessMidi, InputClosedFromItsOwnCallbackStopsCleanly)
{
    CHeadlessMidiBackend mBackend;
    const int nSource = mBackend.AddSource("Keys", "Out");
    auto pClient = mBackend.CreateClient("editor");
    // Declared before the callback because the callback resets it. Nothing is played until the
    // opened port has been stored here.
    std::unique_ptr<CMidiInputPort> pIn;
    std::promise<void> pClosed;
    std::atomic<int> nCalls{0};
    pIn = pClient->OpenInput("in", pClient->GetSources().front(), [&](const std::uint8_t *, std::size_t) {
        if (nCalls++ == 0)
        {
            // The port is destroyed while its own callback is still running, so closing must not
            // wait for that callback to end.
            pIn.reset();
            pClosed.set_value();
        }
    });
    const Bytes vNote = {0x90, 0x3C, 0x40};
    mBackend.Play(nSource, vNote.data(), vNote.size());
    ASSERT_EQ(pClosed.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // With the input closed this note has no receiver, so the count stays at 1.
    mBackend.Play(nSource, vNote.data(), vNote.size());
    EXPECT_EQ(nCalls.load(), 1);
}
} // namespace
