/*
 * Runs the port object against a fake instrument over real JACK connections on a private server
 * and compares the messages byte for byte. SetUp brings up the server, the backend, the fake and
 * the port object in that order, and a handshake then proves that data flows both ways. The
 * handshake may repeat its inquiry, so an unknown number of identity replies can already be
 * recorded when a test starts. Tests therefore look for particular bytes, or count from a starting
 * value, rather than rely on positions.
 */
#include "midi/IxoMidi.h"
#include "midi/MidiManager.h"
#include "platform/rtmidi/RtMidiBackend.h"
#include "tests/midi/RecordingListener.h"
#include "tests/support/FakeInstrument.h"
#include "tests/support/JackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cstring>
#include <thread>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Looks for an exact match among the current input or output names. The list is read anew on each
// call, so it also shows ports that came or went since the last one.
bool HasName(CIxoMidi &midi, bool input, const std::string &name)
{
    char szName[600];
    const int nCount = input ? midi.GetNumMidiInDevices() : midi.GetNumMidiOutDevices();
    for (int i = 0; i < nCount; ++i)
    {
        if (input)
            midi.GetMidiInDeviceName(i, szName, sizeof(szName));
        else
            midi.GetMidiOutDeviceName(i, szName, sizeof(szName));
        if (name == szName)
            return true;
    }
    return false;
}

// The editor's port object and the fake instrument as two JACK clients of a private server.
class IxoMidiJack : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_mServer.WaitUntilReady()) << "jackd did not start, see " << m_mServer.GetLogPath();
        m_pBackend = std::make_shared<CRtMidiBackend>(CRtMidiBackend::EApi::Jack);
        MidiSetBackend(m_pBackend);
        m_pFake = CFakeInstrument::OnJack();
        // Stops before the fake's names would be read through a null pointer.
        ASSERT_NE(m_pFake, nullptr);
        ASSERT_TRUE(m_mMidi.Create("ZephRurerEdezud"));
        m_mMidi.AddListener(&m_mListener);
        // Checking the lists first tells a port that is not visible apart from one that cannot be
        // opened.
        ASSERT_TRUE(HasName(m_mMidi, true, m_pFake->GetSourceName()));
        ASSERT_TRUE(HasName(m_mMidi, false, m_pFake->GetDestinationName()));
        ASSERT_TRUE(m_mMidi.MidiInOpen(m_pFake->GetSourceName().c_str()));
        ASSERT_TRUE(m_mMidi.MidiOutOpen(m_pFake->GetDestinationName().c_str()));
        // Has to come last, as it needs the listener and both open ports.
        ASSERT_TRUE(Handshake());
    }

    // JACK makes a new connection effective at a later cycle, so what is sent at once may be
    // lost: repeat the inquiry until a reply shows that both connections carry data.
    bool Handshake()
    {
        const Bytes vInquiry = m_mBuilder.BuildMessage(CMidiManager::kRowDeviceInquiry);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline)
        {
            // A refused send ends the attempt at once; repeating helps only against data lost on
            // the way.
            if (!m_mMidi.Out(static_cast<std::uint32_t>(vInquiry.size()), vInquiry.data()))
                return false;
            // Any reply will do, even a late one to an earlier inquiry. With 500 ms a try, the ten
            // seconds allow about twenty inquiries.
            if (m_mListener.WaitFor("long", 1, std::chrono::milliseconds(500)))
                return true;
        }
        return false;
    }

    // Searches everything the fake has received so far, because the handshake inquiries are in the
    // same list.
    bool FakeReceived(const Bytes &bytes) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline)
        {
            const auto lReceived = m_pFake->GetReceived();
            if (std::find(lReceived.begin(), lReceived.end(), bytes) != lReceived.end())
                return true;
            // Waits for a total, not for a new arrival: with 3 messages seen it waits for 4, so
            // one that lands between the snapshot and this line is not missed. The short limit
            // brings the loop back to its deadline.
            m_pFake->WaitForReceived(lReceived.size() + 1, std::chrono::milliseconds(500));
        }
        return false;
    }

    void TearDown() override
    {
        // Every client goes before the server does.
        m_mMidi.Destroy();
        m_pFake.reset();
        MidiSetBackend(nullptr);
        // The fixture holds a reference of its own, so clearing the installed backend alone would
        // keep this one alive.
        m_pBackend.reset();
    }

    void Send(const Bytes &bytes) { ASSERT_TRUE(m_mMidi.Out(static_cast<std::uint32_t>(bytes.size()), bytes.data())); }

    // Declared first and so destroyed last, after every member that may still be a client of the
    // server.
    CJackServer m_mServer;
    std::shared_ptr<CRtMidiBackend> m_pBackend;
    std::unique_ptr<CFakeInstrument> m_pFake;
    CIxoMidi m_mMidi;
    CRecordingListener m_mListener;
    CMidiManager m_mBuilder{nullptr};
};

TEST_F(IxoMidiJack, OwnPortsAreNotListed)
{
    // A second client with open ports, as the device scan makes them.
    CIxoMidi mOther;
    ASSERT_TRUE(mOther.Create("DeviceListerIn"));
    ASSERT_TRUE(mOther.MidiInOpen(m_pFake->GetSourceName().c_str()));
    ASSERT_TRUE(mOther.MidiOutOpen(m_pFake->GetDestinationName().c_str()));
    // Each client must hide the ports of the other as well as its own, hence the same counts for
    // both.
    for (CIxoMidi *pMidi : {&m_mMidi, &mOther})
    {
        // The server holds only the fake's two MIDI ports besides ours.
        EXPECT_EQ(pMidi->GetNumMidiInDevices(), 1);
        EXPECT_EQ(pMidi->GetNumMidiOutDevices(), 1);
        EXPECT_TRUE(HasName(*pMidi, true, m_pFake->GetSourceName()));
        EXPECT_TRUE(HasName(*pMidi, false, m_pFake->GetDestinationName()));
    }
}

TEST_F(IxoMidiJack, IdentityRequestAndReply)
{
    // The handshake was an identity exchange: every reply is the fake's, byte for byte.
    EXPECT_TRUE(FakeReceived(m_mBuilder.BuildMessage(CMidiManager::kRowDeviceInquiry)));
    // There may be several replies, one for each inquiry that got through.
    for (const Bytes &reply : m_mListener.Of("long"))
        EXPECT_EQ(reply, m_pFake->IdentityReply());
    EXPECT_TRUE(m_mListener.WaitFor("complete", 1));
}

TEST_F(IxoMidiJack, ProgramDumpBothWaysByteExact)
{
    const Bytes vRequest = m_mBuilder.BuildMessage(CMidiManager::kRowProgramRequest, 199);
    Send(vRequest);
    const Bytes vExpected = m_pFake->ProgramDump(199);
    ASSERT_EQ(vExpected.size(), 413u);
    // Searches by content, since the identity replies of the handshake are in the list too.
    EXPECT_TRUE(m_mListener.WaitForBytes("long", vExpected));

    Bytes vBlock(352);
    // Starts at 128 and wraps at 256: i = 18 gives 254, i = 19 gives 5. As 7 is odd, the first 256
    // steps produce every byte value once.
    for (std::size_t i = 0; i < vBlock.size(); ++i)
        vBlock[i] = static_cast<std::uint8_t>(i * 7 + 128);
    Bytes vPacked(403);
    CIxoMidi::MemoryToMidi(vPacked.data(), vBlock.data(), 352);
    const Bytes vWrite = m_mBuilder.BuildMessage(CMidiManager::kRowProgramDump, 42, vPacked.data(), 403);
    // The 403 packed bytes plus 10 bytes around them.
    ASSERT_EQ(vWrite.size(), 413u);
    Send(vWrite);
    // The acknowledgement comes before the look into the fake's memory, so the write is finished
    // when the block is compared.
    EXPECT_TRUE(m_mListener.WaitForBytes("long", m_pFake->Acknowledgement(true)));
    EXPECT_TRUE(FakeReceived(vWrite));
    EXPECT_EQ(m_pFake->GetProgram(42), vBlock);
}
} // namespace

namespace
{
TEST_F(IxoMidiJack, NewPortsAreAnnounced)
{
    // Notifications may have come in already during SetUp, so the test counts on from here.
    const std::size_t nBefore = m_mListener.Count("notify");
    auto pOther = CFakeInstrument::OnJack("Other Synth");
    ASSERT_NE(pOther, nullptr);
    ASSERT_TRUE(m_mListener.WaitFor("notify", nBefore + 1));
    EXPECT_TRUE(HasName(m_mMidi, true, pOther->GetSourceName()));
    EXPECT_TRUE(HasName(m_mMidi, false, pOther->GetDestinationName()));
    // A new instrument brings two ports and may cause more than one notification, so the removal
    // gets its own starting count.
    const std::size_t nBeforeRemoval = m_mListener.Count("notify");
    pOther.reset();
    EXPECT_TRUE(m_mListener.WaitFor("notify", nBeforeRemoval + 1));
    // The name is spelled out because the object that could report it is gone.
    EXPECT_FALSE(HasName(m_mMidi, true, "Other Synth - MIDI Out"));
}
} // namespace
