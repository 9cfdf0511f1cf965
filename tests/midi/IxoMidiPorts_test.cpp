/*
 * Tests how ports are listed, opened, closed and announced, using a headless backend with three
 * sources and one destination. The destination is looped back to the third source, so sent
 * messages return as input. Played bytes and completions reach the listener from another thread,
 * which is why tests wait for a count before they compare. Closing an input is held to a strict
 * rule: once it returns, no listener call is running and none will follow.
 */
#include "midi/IxoMidi.h"
#include "platform/headless/HeadlessMidi.h"
#include "tests/midi/RecordingListener.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <future>

namespace
{
using Bytes = std::vector<std::uint8_t>;

class IxoMidiPorts : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pBackend = std::make_shared<CHeadlessMidiBackend>();
        MidiSetBackend(m_pBackend);
        // The order of these calls decides the device indexes the tests use: inputs 0, 1 and 2 are
        // A, B and the loop, and the destination is output 0.
        m_nSourceA = m_pBackend->AddSource("Lyrant Durid", "MIDI Out");
        m_nSourceB = m_pBackend->AddSource("Lyrant Durid", "MIDI Out 2");
        m_nDestination = m_pBackend->AddDestination("Lyrant Durid", "MIDI In");
        m_nLoopSource = m_pBackend->AddSource("Loop", "Back");
        m_pBackend->Loopback(m_nDestination, m_nLoopSource);
        ASSERT_TRUE(m_mMidi.Create("ZephRurerEdezud"));
        m_mMidi.AddListener(&m_mListener);
    }

    void TearDown() override
    {
        // Ends the port's use of the listener, which is declared later and so destroyed earlier
        // than the port object.
        m_mMidi.Destroy();
        MidiSetBackend(nullptr);
    }

    void Play(int source, const Bytes &bytes) { ASSERT_TRUE(m_pBackend->Play(source, bytes.data(), bytes.size())); }

    std::shared_ptr<CHeadlessMidiBackend> m_pBackend;
    // Handles the backend gave out, used for playing and for the loop; the port object is
    // addressed by index or name instead.
    int m_nSourceA = 0, m_nSourceB = 0, m_nDestination = 0, m_nLoopSource = 0;
    CIxoMidi m_mMidi;
    CRecordingListener m_mListener;
};

TEST_F(IxoMidiPorts, NamesAreDeviceDashEndpoint)
{
    ASSERT_EQ(m_mMidi.GetNumMidiInDevices(), 3);
    ASSERT_EQ(m_mMidi.GetNumMidiOutDevices(), 1);
    char szName[64];
    ASSERT_TRUE(m_mMidi.GetMidiInDeviceName(1, szName, sizeof(szName)));
    EXPECT_STREQ(szName, "Lyrant Durid - MIDI Out 2");
    ASSERT_TRUE(m_mMidi.GetMidiOutDeviceName(0, szName, sizeof(szName)));
    EXPECT_STREQ(szName, "Lyrant Durid - MIDI In");
    char szShort[8];
    // Eight bytes leave room for seven characters, so the name is cut after the space, and the
    // call still succeeds.
    ASSERT_TRUE(m_mMidi.GetMidiInDeviceName(0, szShort, sizeof(szShort)));
    EXPECT_STREQ(szShort, "Lyrant ");
    // An index past the last input, 2, is no failure: both name parts are empty and only the
    // separator remains.
    ASSERT_TRUE(m_mMidi.GetMidiInDeviceName(7, szName, sizeof(szName)));
    EXPECT_STREQ(szName, " - ");
}

TEST_F(IxoMidiPorts, OpensByExactNameOnly)
{
    // Neither the beginning of a name nor a different case is accepted as a match.
    EXPECT_FALSE(m_mMidi.MidiInOpen("Lyrant Durid - MIDI"));
    EXPECT_FALSE(m_mMidi.MidiInOpen("lyrant durid - midi out 2"));
    EXPECT_FALSE(m_mMidi.MidiInIsOpen());
    ASSERT_TRUE(m_mMidi.MidiInOpen("Lyrant Durid - MIDI Out 2"));
    EXPECT_EQ(m_mMidi.GetMidiInIndex(), 1);
    EXPECT_FALSE(m_mMidi.MidiInOpen(0)); // already open

    // Played first on a source that is not open. If it got through, it would be ahead of the
    // expected note in the list.
    Play(m_nSourceA, {0x90, 0x01, 0x01});
    Play(m_nSourceB, {0x90, 0x3C, 0x40});
    ASSERT_TRUE(m_mListener.WaitFor("short", 1));
    EXPECT_EQ(m_mListener.Of("short"), (std::vector<Bytes>{{0x90, 0x3C, 0x40}}));
}

TEST_F(IxoMidiPorts, BadIndexesAndClosedPortsFail)
{
    EXPECT_FALSE(m_mMidi.MidiInOpen(-1));
    // The first index behind the three inputs; for the single output that is 1.
    EXPECT_FALSE(m_mMidi.MidiInOpen(3));
    EXPECT_FALSE(m_mMidi.MidiOutOpen(1));
    EXPECT_EQ(m_mMidi.GetMidiInIndex(), -1);
    const Bytes vSysEx = {0xF0, 0x01, 0xF7};
    EXPECT_FALSE(m_mMidi.Out(static_cast<std::uint32_t>(vSysEx.size()), vSysEx.data()));
    // A refused message must not leave the port looking busy.
    EXPECT_FALSE(m_mMidi.IsSysExTransmitting());
    EXPECT_FALSE(m_mMidi.Out(0x90, 0x3C, 0x40));
}

TEST_F(IxoMidiPorts, SysExCompletionsArriveOncePerRequestInOrder)
{
    ASSERT_TRUE(m_mMidi.MidiOutOpen(0));
    ASSERT_TRUE(m_mMidi.MidiInOpen("Loop - Back"));
    std::vector<Bytes> lSent;
    for (std::uint8_t i = 1; i <= 20; ++i)
    {
        // Lengths run from 4 to 23, all different, so a completion can be matched to its message
        // by size alone.
        Bytes vMessage(3 + i, i);
        vMessage.front() = 0xF0;
        vMessage.back() = 0xF7;
        lSent.push_back(vMessage);
        ASSERT_TRUE(m_mMidi.Out(static_cast<std::uint32_t>(vMessage.size()), vMessage.data()));
    }
    ASSERT_TRUE(m_mListener.WaitFor("complete", 20));
    ASSERT_TRUE(m_mListener.WaitFor("long", 20));
    EXPECT_EQ(m_mListener.Of("long"), lSent);
    const auto lComplete = m_mListener.Of("complete");
    ASSERT_EQ(lComplete.size(), 20u);
    // A completion is recorded with the message size as its first byte, which fits because no size
    // here goes above 23.
    for (std::size_t i = 0; i < lComplete.size(); ++i)
        EXPECT_EQ(lComplete[i][0], lSent[i].size()) << i;
    m_mMidi.MidiOutClose();
    // Closing must not report again what was already completed.
    EXPECT_EQ(m_mListener.Count("complete"), 20u);
    EXPECT_FALSE(m_mMidi.IsSysExTransmitting());
}

// Holds the MIDI thread inside a listener call until released.
class CBlockingListener : public CIxoMidiListener
{
public:
    void OnIxoMidiInShortMessage(CIxoMidi *, const CIxoMidiMessage &) override
    {
        m_nActive++;
        // Only the first call may set the promise, as setting it twice would throw.
        if (m_nCalls++ == 0)
            m_pEntered.set_value();
        // Once released, the future stays ready, so later calls pass straight through.
        m_fRelease.wait();
        m_nActive--;
    }

    std::atomic<int> m_nCalls{0};
    std::atomic<int> m_nActive{0};
    std::promise<void> m_pEntered;
    std::promise<void> m_pRelease;
    // Initialised from m_pRelease, so it must be declared after it.
    std::shared_future<void> m_fRelease{m_pRelease.get_future()};
};

TEST_F(IxoMidiPorts, NoCallbackAfterClose)
{
    CBlockingListener mBlocking;
    m_mMidi.SetListener(&mBlocking);
    ASSERT_TRUE(m_mMidi.MidiInOpen(0));
    Play(m_nSourceA, {0x90, 0x3C, 0x40});
    // Makes sure the callback is really in progress before the close begins.
    ASSERT_EQ(mBlocking.m_pEntered.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    Play(m_nSourceA, {0x80, 0x3C, 0x00}); // queued behind the call in progress

    // Closing waits for the running callback, so on this thread it would block before the release
    // below. The counters are read right after it returns, while nothing else has happened yet.
    auto fClosed = std::async(std::launch::async, [&] {
        m_mMidi.MidiInClose();
        return std::make_pair(mBlocking.m_nActive.load(), mBlocking.m_nCalls.load());
    });
    mBlocking.m_pRelease.set_value();
    ASSERT_EQ(fClosed.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const auto [nActive, nCallsAtClose] = fClosed.get();
    // The number of calls at this point is left open, since the queued note may or may not have
    // been delivered; only a running call is ruled out.
    EXPECT_EQ(nActive, 0) << "close returned while a callback was still running";

    for (int i = 0; i < 50; ++i)
        Play(m_nSourceA, {0x90, 0x3C, 0x40});
    EXPECT_FALSE(m_mMidi.MidiInIsOpen());
    // mBlocking is local to this test, so the port object lets go of it before it disappears.
    m_mMidi.Destroy();
    EXPECT_EQ(mBlocking.m_nCalls.load(), nCallsAtClose);
}

TEST_F(IxoMidiPorts, ReopenedInputStartsWithoutTheMessageCutOffByClose)
{
    ASSERT_TRUE(m_mMidi.MidiInOpen(0));
    Play(m_nSourceA, {0xF0, 0x7D, 0x30, 0x00});
    // The beginning must have reached the parser before the close, or there would be nothing to
    // discard.
    ASSERT_TRUE(m_mListener.WaitFor("receiving", 1));
    EXPECT_TRUE(m_mMidi.IsSysExReceiving());
    m_mMidi.MidiInClose();

    ASSERT_TRUE(m_mMidi.MidiInOpen(0));
    EXPECT_FALSE(m_mMidi.IsSysExReceiving());
    // The rest of the old message is not glued to its beginning; the next whole message arrives alone.
    Play(m_nSourceA, {0x01, 0x6C, 0x23, 0xF7});
    const Bytes vAck = {0xF0, 0x7D, 0x30, 0x00, 0x01, 0x6C, 0x23, 0xF7};
    Play(m_nSourceA, vAck);
    ASSERT_TRUE(m_mListener.WaitFor("long", 1));
    // The leftover tail has no 0xF0 in front, so it is skipped as loose data.
    EXPECT_EQ(m_mListener.Of("long"), (std::vector<Bytes>{vAck}));
}

TEST_F(IxoMidiPorts, SetupChangesAreAnnounced)
{
    m_pBackend->AddSource("New", "Port");
    ASSERT_TRUE(m_mListener.WaitFor("notify", 1));
    EXPECT_EQ(m_mMidi.GetNumMidiInDevices(), 4);
    m_mMidi.Destroy();
    // Empties the record, so that a notification after Destroy would be the only thing counted.
    m_mListener.Clear();
    m_pBackend->AddDestination("Other", "Port");
    EXPECT_EQ(m_mListener.Count("notify"), 0u);
}
} // namespace
