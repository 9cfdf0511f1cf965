/*
 * Talks to a simulated instrument over a headless MIDI backend and checks what it answers, what it
 * stores and how it misbehaves on request. Each test builds requests with the builder, sends them
 * through the port object and reads the answers that a recording listener has collected. SetUp
 * installs the backend before the port object is created and opens both ports by the names the
 * fake reports. Answers arrive on their own time, so a test first waits for the count it expects
 * and then compares them in order.
 */
#include "midi/IxoMidi.h"
#include "midi/MidiManager.h"
#include "platform/headless/HeadlessMidi.h"
#include "tests/midi/RecordingListener.h"
#include "sounddata/DoviParamFunc.h"
#include "tests/support/FakeInstrument.h"

#include <gtest/gtest.h>

namespace
{
using Bytes = std::vector<std::uint8_t>;
using ERequest = CFakeInstrument::ERequest;
using EBehaviour = CFakeInstrument::EBehaviour;

// The editor's port object talking to the fake over headless virtual MIDI.
class FakeInstrumentHeadless : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pBackend = std::make_shared<CHeadlessMidiBackend>();
        MidiSetBackend(m_pBackend);
        m_pFake = CFakeInstrument::OnHeadless(*m_pBackend);
        ASSERT_TRUE(m_mMidi.Create("ZephRurerEdezud"));
        // The listener is in place before the input opens, so no early answer is missed.
        m_mMidi.AddListener(&m_mListener);
        ASSERT_TRUE(m_mMidi.MidiInOpen(m_pFake->GetSourceName().c_str()));
        ASSERT_TRUE(m_mMidi.MidiOutOpen(m_pFake->GetDestinationName().c_str()));
        m_mBuilder.SetChannel(m_pFake->GetChannel());
    }

    // m_mListener is declared after m_mMidi and is therefore destroyed first, so Destroy has to
    // end the port's use of it here, while both still exist.
    void TearDown() override
    {
        m_mMidi.Destroy();
        m_pFake.reset();
        MidiSetBackend(nullptr);
    }

    // A failed assertion leaves only this helper, not the test that called it; the test goes on
    // with the failure recorded.
    void Send(const Bytes &bytes) { ASSERT_TRUE(m_mMidi.Out(static_cast<std::uint32_t>(bytes.size()), bytes.data())); }

    // Waits until n System Exclusive messages are in and returns all recorded so far. After a
    // timeout the list may be shorter than n, because the expectation does not stop the test.
    std::vector<Bytes> Answers(std::size_t n)
    {
        EXPECT_TRUE(m_mListener.WaitFor("long", n));
        return m_mListener.Of("long");
    }

    std::shared_ptr<CHeadlessMidiBackend> m_pBackend;
    std::unique_ptr<CFakeInstrument> m_pFake;
    CIxoMidi m_mMidi;
    CRecordingListener m_mListener;
    // Serves only to build requests and check replies; the sending goes through m_mMidi.
    CMidiManager m_mBuilder{nullptr};
};

TEST_F(FakeInstrumentHeadless, AnswersInquiryAndDumpRequests)
{
    m_pFake->SetChannel(4);
    m_mBuilder.SetChannel(4);
    Send(m_mBuilder.BuildMessage(CMidiManager::kRowDeviceInquiry));
    Send(m_mBuilder.BuildMessage(CMidiManager::kRowProgramRequest, 199));
    Send(m_mBuilder.BuildMessage(CMidiManager::kRowCurrentProgramRequest));
    Send(m_mBuilder.BuildMessage(CMidiManager::kRowGlobalRequest));
    // The answers come in the order of the requests: identity, program 199, current program,
    // global data.
    const auto lAnswers = Answers(4);
    ASSERT_EQ(lAnswers.size(), 4u);
    CMidiManager::tagIdentityReply mIdentity;
    ASSERT_TRUE(CMidiManager::ParseIdentityReply(lAnswers[0].data(), 15, mIdentity));
    EXPECT_EQ(mIdentity.m_nFamily, CMidiManager::kIdentityFamily);
    EXPECT_EQ(mIdentity.m_nChannel, 4);

    int nOffset = 0;
    // The dump with a program number is two bytes longer than the current program dump, 413
    // against 411. In both, 352 memory bytes travel as 403 data bytes: 352 * 8 = 2816 bits, and
    // 402 bytes of seven bits would hold only 2814.
    ASSERT_EQ(lAnswers[1].size(), 413u);
    ASSERT_EQ(m_mBuilder.CheckProgramDump(lAnswers[1].data(), 413, nOffset), CMidiManager::EVerdict::kSuccess);
    Bytes vBlock(352);
    // nOffset was set by the check above and marks where the packed data begins; 352 counts the
    // unpacked bytes.
    CIxoMidi::MidiToMemory(vBlock.data(), lAnswers[1].data() + nOffset, 352);
    EXPECT_EQ(vBlock, m_pFake->GetProgram(199));
    EXPECT_EQ(lAnswers[2], m_pFake->CurrentProgramDump());
    EXPECT_EQ(lAnswers[2].size(), 411u);
    EXPECT_EQ(lAnswers[3], m_pFake->GlobalDump());
    EXPECT_EQ(lAnswers[3].size(), 196u);
}

TEST_F(FakeInstrumentHeadless, StoresWritesAndAcknowledges)
{
    Bytes vBlock(352);
    // The value wraps after 256 steps (i = 255 gives 0, i = 256 gives 255 again), so the block
    // holds every byte value, including those with the top bit set that MIDI data bytes cannot
    // carry unpacked.
    for (std::size_t i = 0; i < vBlock.size(); ++i)
        vBlock[i] = static_cast<std::uint8_t>(255 - i);
    Bytes vPacked(403);
    CIxoMidi::MemoryToMidi(vPacked.data(), vBlock.data(), 352);
    Send(m_mBuilder.BuildMessage(CMidiManager::kRowProgramDump, 17, vPacked.data(), 403));
    Send(m_mBuilder.BuildParameterChange(0, 2, 65));
    const auto lAnswers = Answers(1);
    EXPECT_EQ(m_mBuilder.CheckAcknowledgement(lAnswers[0].data(), 8), CMidiManager::EVerdict::kSuccess);
    EXPECT_EQ(m_pFake->GetProgram(17), vBlock);
    // The acknowledgement belongs to the dump and says nothing of the parameter change sent after
    // it, so that one needs its own wait.
    ASSERT_TRUE(m_pFake->WaitForParameterChanges(1));
    EXPECT_EQ(m_pFake->GetParameterChanges(), (std::vector<CFakeInstrument::tagParameterChange>{{0, 2, 65}}));
}

TEST_F(FakeInstrumentHeadless, AppliesParameterChangesToItsEditBuffer)
{
    ParamFuncInitialize();
    Bytes vBefore = m_pFake->GetEditBuffer();
    Send(m_mBuilder.BuildParameterChange(0, 2, 'Q')); // the third character of the name
    Send(m_mBuilder.BuildMessage(CMidiManager::kRowCurrentProgramRequest));
    const auto lAnswers = Answers(1);
    // The request was sent after the change, so its answer shows that the fake has dealt with both
    // and the parameter functions can go.
    ParamFuncUninitialize();
    ASSERT_EQ(lAnswers.size(), 1u);
    const Bytes vAfter = m_pFake->GetEditBuffer();
    EXPECT_EQ(vAfter[2], 'Q');
    // Patching the same byte in the old copy and comparing whole buffers proves that no other byte
    // moved.
    vBefore[2] = 'Q';
    EXPECT_EQ(vAfter, vBefore);
    EXPECT_EQ(lAnswers[0], m_pFake->CurrentProgramDump());
}

// Behaviours queue up per kind of request and each is used once. The seven answers are one
// identity reply, three for the program requests, two for the single global request, none for the
// silent current program request and one echo.
TEST_F(FakeInstrumentHeadless, ScriptedMisbehaviour)
{
    m_pFake->SetBehaviour(ERequest::kDeviceInquiry, EBehaviour::kForeignFamily);
    m_pFake->SetBehaviour(ERequest::kProgram, EBehaviour::kShortDump);
    m_pFake->SetBehaviour(ERequest::kProgram, EBehaviour::kFailureAck);
    m_pFake->SetBehaviour(ERequest::kGlobal, EBehaviour::kTwice);
    m_pFake->SetBehaviour(ERequest::kCurrentProgram, EBehaviour::kSilent);
    m_pFake->SetBehaviour(ERequest::kCurrentProgram, EBehaviour::kEcho);

    Send(m_mBuilder.BuildMessage(CMidiManager::kRowDeviceInquiry));
    Send(m_mBuilder.BuildMessage(CMidiManager::kRowProgramRequest, 3));
    Send(m_mBuilder.BuildMessage(CMidiManager::kRowProgramRequest, 3));
    Send(m_mBuilder.BuildMessage(CMidiManager::kRowProgramRequest, 3));
    Send(m_mBuilder.BuildMessage(CMidiManager::kRowGlobalRequest));
    Send(m_mBuilder.BuildMessage(CMidiManager::kRowCurrentProgramRequest));
    Send(m_mBuilder.BuildMessage(CMidiManager::kRowCurrentProgramRequest));
    const auto lAnswers = Answers(7);
    ASSERT_EQ(lAnswers.size(), 7u);

    CMidiManager::tagIdentityReply mIdentity;
    ASSERT_TRUE(CMidiManager::ParseIdentityReply(lAnswers[0].data(), 15, mIdentity));
    EXPECT_NE(mIdentity.m_nFamily, CMidiManager::kIdentityFamily);
    int nOffset = 0;
    // One byte short of the regular 413, which is enough for the check to refuse it.
    EXPECT_EQ(lAnswers[1].size(), 412u);
    EXPECT_EQ(m_mBuilder.CheckProgramDump(lAnswers[1].data(), 412, nOffset), CMidiManager::EVerdict::kFailure);
    EXPECT_EQ(m_mBuilder.CheckAcknowledgement(lAnswers[2].data(), 8), CMidiManager::EVerdict::kFailure);
    EXPECT_EQ(lAnswers[3], m_pFake->ProgramDump(3)); // the script ran out: normal again
    EXPECT_EQ(lAnswers[4], m_pFake->GlobalDump());
    EXPECT_EQ(lAnswers[5], m_pFake->GlobalDump());
    // An echo is the request itself, byte for byte, instead of a dump.
    EXPECT_EQ(lAnswers[6], m_mBuilder.BuildMessage(CMidiManager::kRowCurrentProgramRequest));
}

TEST_F(FakeInstrumentHeadless, LateAnswerComesAfterLaterOnes)
{
    // Generous, so that a busy machine cannot make the prompt answer slower than the late one.
    m_pFake->SetLateDelay(std::chrono::seconds(2));
    m_pFake->SetBehaviour(ERequest::kProgram, EBehaviour::kLate);
    Send(m_mBuilder.BuildMessage(CMidiManager::kRowProgramRequest, 8));
    Send(m_mBuilder.BuildMessage(CMidiManager::kRowGlobalRequest));
    // Holding back one answer must not hold back the next, so the global dump overtakes the
    // program dump. The wait has to outlast the two-second delay.
    const auto lAnswers = Answers(2);
    ASSERT_EQ(lAnswers.size(), 2u);
    EXPECT_EQ(lAnswers[0], m_pFake->GlobalDump());
    EXPECT_EQ(lAnswers[1], m_pFake->ProgramDump(8));
}

TEST_F(FakeInstrumentHeadless, AnswersOnlyItsOwnChannelButSearchAndInquiryAlways)
{
    m_pFake->SetChannel(9);
    m_mBuilder.SetChannel(2);
    // Sent on channel 2 while the fake listens on 9, so it is received but gets no answer.
    Send(m_mBuilder.BuildMessage(CMidiManager::kRowGlobalRequest));
    Send(CMidiManager::MakeDeviceSearchRequest(4));
    const auto lAnswers = Answers(1);
    ASSERT_EQ(lAnswers.size(), 1u);
    CMidiManager::tagDeviceSearchReply mReply;
    ASSERT_TRUE(CMidiManager::ParseDeviceSearchReply(lAnswers[0].data(), 15, mReply));
    EXPECT_EQ(mReply.m_nFamily, CMidiManager::kDeviceSearchFamily);
    // The reply repeats the index given in the search request and reports the fake's own channel,
    // not the builder's.
    EXPECT_EQ(mReply.m_nOutputIndex, 4);
    EXPECT_EQ(mReply.m_nChannel, 9);
    ASSERT_TRUE(m_pFake->WaitForReceived(2));
    // The global request went out first, so an answer to it would have come before the search
    // reply.
    EXPECT_EQ(m_mListener.Count("long"), 1u);
}
} // namespace
