/*
 * Checks the MIDI manager's transfers against a fake instrument on an in-memory back end, both
 * when they succeed and when they time out, are refused, cancelled or interrupted. A test scripts
 * how the instrument answers a kind of request, runs a transfer on the manager, and then compares
 * the data blocks, the messages the instrument received and the calls the host recorded. The
 * host's comment and progress hooks run in the middle of a transfer, so tests use them to change a
 * time-out, cancel, throw or start a second transfer at an exact step. Such a hook must therefore
 * be in place before the transfer starts.
 */
#include "tests/midi/TransferFixture.h"

#include <chrono>
#include <stdexcept>
#include <thread>
#include <ostream>

namespace
{
using ERequest = CFakeInstrument::ERequest;
using EBehaviour = CFakeInstrument::EBehaviour;

// The standard MIDI identity request, where 0x7F addresses all devices. It can be sent before the
// instrument's channel is known.
const Bytes kInquiry = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};

class Transfer : public TransferFixture
{
protected:
    // Ports are opened only on a complete base fixture, because a fatal failure there returns from
    // the base SetUp but not from this one.
    void SetUp() override
    {
        TransferFixture::SetUp();
        if (!HasFatalFailure())
            OpenFake();
    }

    // Gives the 7-bit form in which a block travels. Each group of up to seven bytes gains one
    // byte, so 352 bytes make 51 groups and 352 + 51 = 403 packed bytes. The buffer is sized first
    // because the conversion writes straight into it.
    Bytes Packed(CDoviData &data, std::size_t size)
    {
        Bytes vPacked(CIxoMidi::CalcDumpMessageSize(static_cast<std::uint32_t>(size)));
        CIxoMidi::MemoryToMidi(vPacked.data(), data.GetDataPtr(), static_cast<std::uint32_t>(size));
        return vPacked;
    }

    // Shortens the reply time-out once the transfer shows this comment (after its inquiry).
    void ShortenTimeoutAt(const std::string &comment)
    {
        // The comment is captured by value because the hook runs after this method has returned.
        // The assignment replaces an earlier hook, and the short time-out stays in force until a
        // test sets another.
        m_mHost.m_fnOnComment = [this, comment](const std::string &shown) {
            if (shown == comment)
                m_pManager->SetReplyTimeout(200);
        };
    }

    // The frame every transfer leaves behind: tick started again, dialog closed, not counted.
    void ExpectFrameReleased()
    {
        EXPECT_TRUE(m_mHost.TickRunning());
        EXPECT_FALSE(m_mHost.ProgressOpen());
        EXPECT_EQ(m_mHost.OpenModalDialogs(), 0);
    }
};

TEST_F(Transfer, ReceiveProgramRunsTheWholeFrameAndCopiesTheDump)
{
    // The manager is not told this channel: it learns it from the identity reply, uses it in the
    // request and reports it through GetChannel below.
    m_pFake->SetChannel(5);
    Bytes vBlock = m_pFake->GetProgram(130);
    // The name takes the first eight bytes of the block, which is how it gets into the expected
    // log line.
    std::copy_n("LEAD 130", 8, vBlock.begin());
    m_pFake->SetProgram(130, vBlock);
    CProgram mProgram;
    // The programmer name is not part of the 352 bytes, so it must survive a receive that
    // overwrites the whole block.
    mProgram.SetProgrammerName("Kept");
    ASSERT_TRUE(m_pManager->ReceiveProgram(&mProgram, 130));

    EXPECT_EQ(BlockOf(mProgram, 352), m_pFake->GetProgram(130));
    EXPECT_STREQ(mProgram.GetProgrammerName(), "Kept");
    EXPECT_EQ(m_pManager->GetChannel(), 5);
    EXPECT_EQ(m_pManager->GetIdentity().m_nFamily, CMidiManager::kIdentityFamily);
    // Channel 5 shows in the low half of 0x35. Program 130 goes out as two 7-bit values, low part
    // first: 130 = 2 + 1 * 128 gives 0x02, 0x01.
    const Bytes vRequest = {0xF0, 0x7D, 0x35, 0x00, 0x01, 0x6C, 0x1C, 0x02, 0x01, 0xF7};
    EXPECT_EQ(m_pFake->GetReceived(), (std::vector<Bytes>{kInquiry, vRequest}));

    // The whole list is compared, so the order counts: the tick stops before the dialog opens, the
    // inquiry precedes the request, and the tick starts again only after the dialog has closed.
    const std::vector<std::string> lExpected = {
        "tick stop",
        "progress open TitleReceiveProgram",
        "progress max 1",
        "progress 0",
        "comment ProgressDeviceInquiry",
        "comment ProgressReceiveProgram",
        "log SuccessLogReceiveProgram : LEAD 130",
        "progress close",
        "tick start 60",
    };
    EXPECT_EQ(m_mHost.Calls(), lExpected);
    EXPECT_EQ(m_mHost.MonitorOut(), (std::vector<Bytes>{kInquiry, vRequest}));
    // Wait for both incoming messages before indexing: entry 0 is the identity reply and entry 1
    // the dump.
    EXPECT_TRUE(m_mHost.WaitForMonitorIn(2));
    EXPECT_EQ(m_mHost.MonitorIn()[1], m_pFake->ProgramDump(130));
}

TEST_F(Transfer, SingleTransfersAreByteExact)
{
    CProgram mProgram;
    // Program number -1 addresses the edit buffer instead of a stored program.
    ASSERT_TRUE(m_pManager->ReceiveProgram(&mProgram, -1));
    EXPECT_EQ(BlockOf(mProgram, 352), m_pFake->GetEditBuffer());
    EXPECT_EQ(FakeReceivedTail(1)[0], m_pManager->BuildMessage(CMidiManager::kRowCurrentProgramRequest));

    CProgram mWrite;
    // Each write uses its own fill number, so a block left over from an earlier step cannot pass
    // for the one just sent.
    FillBlock(mWrite, 352, 9);
    ASSERT_TRUE(m_pManager->SendProgram(&mWrite, 199, true));
    EXPECT_EQ(m_pFake->GetProgram(199), BlockOf(mWrite, 352));
    const Bytes vPacked = Packed(mWrite, 352);
    const Bytes vWrite = FakeReceivedTail(1)[0];
    // 403 packed bytes plus 10 bytes of framing, two of which hold the program number.
    ASSERT_EQ(vWrite.size(), 413u);
    EXPECT_EQ(vWrite, m_pManager->BuildMessage(CMidiManager::kRowProgramDump, 199, vPacked.data(), 403));
    EXPECT_TRUE(m_mHost.Has("progress 1"));

    CProgram mCurrent;
    FillBlock(mCurrent, 352, 10);
    // The host starts with a valid record that has no program. Sending to the edit buffer must put
    // the sent program into it and leave its program number, 12, as it was.
    m_mHost.m_sCurrent = {true, {0, 7, 12, nullptr}, nullptr};
    ASSERT_TRUE(m_pManager->SendProgram(&mCurrent, -1, true));
    EXPECT_EQ(m_pFake->GetEditBuffer(), BlockOf(mCurrent, 352));
    // Two bytes shorter than the numbered dump, 403 + 8, because the edit buffer needs no program
    // number.
    EXPECT_EQ(FakeReceivedTail(1)[0].size(), 411u);
    EXPECT_EQ(m_mHost.GetCurrentProgram().m_pProgram, &mCurrent);
    EXPECT_EQ(m_mHost.GetCurrentProgram().m_sInfo.m_iProgram, 12);

    CGlobal mGlobal;
    ASSERT_TRUE(m_pManager->ReceiveGlobal(&mGlobal));
    EXPECT_EQ(BlockOf(mGlobal, 164), m_pFake->GetGlobal());
    EXPECT_TRUE(m_mHost.Has("log SuccessLogReceiveGlobal"));

    FillBlock(mGlobal, 164, 11);
    ASSERT_TRUE(m_pManager->SendGlobal(&mGlobal));
    EXPECT_EQ(m_pFake->GetGlobal(), BlockOf(mGlobal, 164));
    // 164 bytes make 24 groups of up to seven, so 164 + 24 = 188 packed bytes, plus 8 of framing.
    EXPECT_EQ(FakeReceivedTail(1)[0].size(), 196u);
    EXPECT_TRUE(m_mHost.Has("log SuccessLogWriteGlobal"));
    EXPECT_TRUE(m_mHost.Alerts().empty());
    ExpectFrameReleased();
}

TEST_F(Transfer, ToCurrentStoresTheRecordFirst)
{
    CProgram mProgram;
    FillBlock(mProgram, 352, 21);
    // The second value is the serial and the third the program number, as the checks on the host's
    // record show.
    const tagCurrentProgramInfo mInfo{99, 3, 17, nullptr};
    ASSERT_TRUE(m_pManager->SendProgramToCurrent(mInfo, &mProgram, true));
    EXPECT_TRUE(m_mHost.GetCurrentProgram().m_bValid);
    EXPECT_EQ(m_mHost.GetCurrentProgram().m_sInfo.m_iSerial, 3);
    EXPECT_EQ(m_pFake->GetEditBuffer(), BlockOf(mProgram, 352));

    // Without a program nothing can be sent and the call fails, yet the host's record has already
    // moved on to serial 4 with a null program.
    EXPECT_FALSE(m_pManager->SendProgramToCurrent({0, 4, 18, nullptr}, nullptr, true));
    EXPECT_EQ(m_mHost.GetCurrentProgram().m_sInfo.m_iSerial, 4);
    EXPECT_EQ(m_mHost.GetCurrentProgram().m_pProgram, nullptr);

    CProgram mReceived;
    // Receiving stores the record too, with the destination program as its pointer, so the host
    // refers to the object that the dump fills.
    ASSERT_TRUE(m_pManager->ReceiveProgramFromCurrent({0, 5, 19, nullptr}, &mReceived));
    EXPECT_EQ(m_mHost.GetCurrentProgram().m_pProgram, &mReceived);
    EXPECT_EQ(BlockOf(mReceived, 352), m_pFake->GetEditBuffer());
}

TEST_F(Transfer, BulkTransfersOfAWholeDocumentAreByteExact)
{
    auto pDocument = MakeDocument(1);
    ASSERT_TRUE(m_pManager->ReceiveAllData(pDocument.get(), true));
    CProgramList *pList = pDocument->GetProgramList();
    for (int i = 0; i < CProgramList::kNumPrograms; ++i)
        ASSERT_EQ(BlockOf(*pList->GetProgram(i), 352), m_pFake->GetProgram(i)) << "program " << i;
    EXPECT_EQ(BlockOf(*pDocument->GetGlobal(), 164), m_pFake->GetGlobal());
    EXPECT_TRUE(pDocument->GetModified());
    // 200 programs and one global block make 201 steps. Receiving shows the number of steps
    // already done before it starts the next, so the global step shows 200.
    EXPECT_TRUE(m_mHost.Has("progress max 201"));
    EXPECT_TRUE(m_mHost.Has("progress 200"));
    EXPECT_TRUE(m_mHost.Has("log TitleLogReceiveAll : SuccessLogReceiveAll"));
    EXPECT_EQ(m_mHost.Alerts(), (std::vector<std::string>{"alert TitleReceiveAll|SuccessReceiveAll|note"}));

    auto pWrite = MakeDocument(2);
    ASSERT_TRUE(m_pManager->WriteAllData(pWrite.get()));
    for (int i = 0; i < CProgramList::kNumPrograms; ++i)
        ASSERT_EQ(m_pFake->GetProgram(i), BlockOf(*pWrite->GetProgramList()->GetProgram(i), 352)) << "program " << i;
    EXPECT_EQ(m_pFake->GetGlobal(), BlockOf(*pWrite->GetGlobal(), 164));
    // Writing also reports the last step once it is done, which gives 201.
    EXPECT_TRUE(m_mHost.Has("progress 201"));

    // The program bank alone is sent and then read back into another document, so this part
    // compares two documents and not the instrument's memory.
    auto pPrograms = MakeDocument(3);
    ASSERT_TRUE(m_pManager->SendAllProgram(pPrograms->GetBank(CBank::kTypeProgramList)));
    auto pBack = MakeDocument(4);
    ASSERT_TRUE(m_pManager->ReceiveAllProgram(pBack->GetBank(CBank::kTypeProgramList)));
    for (int i = 0; i < CProgramList::kNumPrograms; ++i)
        ASSERT_EQ(BlockOf(*pBack->GetProgramList()->GetProgram(i), 352),
                  BlockOf(*pPrograms->GetProgramList()->GetProgram(i), 352));
    EXPECT_EQ(m_pManager->GetLastReceivedCount(), 200);
    ExpectFrameReleased();
}

// One scripted failure and the texts it must lead to. The operation and the error are parts of
// message keys: "WriteProgram" with "MidiErrorTimeout" gives the alert
// "TitleWriteProgram|MidiErrorTimeout" and the log line "TitleLogWriteProgram :
// MidiErrorTimeoutLog".
struct tagErrorCase
{
    const char *m_pLabel;
    ERequest m_eRequest;
    EBehaviour m_eBehaviour;
    const char *m_pOperation;
    const char *m_pError;
};

// CTest names the cases by their label instead of their bytes.
void PrintTo(const tagErrorCase &c, std::ostream *pOut)
{
    *pOut << c.m_pLabel;
}


class TransferErrors : public Transfer, public testing::WithParamInterface<tagErrorCase>
{
};

// Runs the transfer that meets the scripted request.
bool RunFor(CMidiManager &manager, ERequest request, CProgram &program, CGlobal &global)
{
    // The program number decides which request is met: 3 is a stored program, -1 the edit buffer.
    switch (request)
    {
    case ERequest::kProgram:
        return manager.ReceiveProgram(&program, 3);
    case ERequest::kCurrentProgram:
        return manager.ReceiveProgram(&program, -1);
    case ERequest::kProgramWrite:
        return manager.SendProgram(&program, 3, true);
    case ERequest::kCurrentProgramWrite:
        return manager.SendProgram(&program, -1, true);
    case ERequest::kGlobal:
        return manager.ReceiveGlobal(&global);
    case ERequest::kGlobalWrite:
        return manager.SendGlobal(&global);
    // The inquiry cases end up here. Receiving a program asks for the identity first, so the
    // scripted inquiry is met on the way.
    default:
        return manager.ReceiveProgram(&program, 3);
    }
}

TEST_P(TransferErrors, GiveTheirAlertAndLogLine)
{
    const tagErrorCase &mCase = GetParam();
    // Only a silent request waits for the (shortened) time-out; every answer that is expected
    // keeps the full time, so that a slow machine never turns an answer into a time-out.
    if (mCase.m_eRequest == ERequest::kDeviceInquiry)
        m_pManager->SetReplyTimeout(200);
    else if (mCase.m_eBehaviour == EBehaviour::kSilent)
        ShortenTimeoutAt("Progress" + std::string(mCase.m_pOperation));
    m_pFake->SetBehaviour(mCase.m_eRequest, mCase.m_eBehaviour, -1);
    CProgram mProgram;
    FillBlock(mProgram, 352, 5);
    // Taken before the transfer, so that the comparisons below show that a failed one leaves the
    // caller's program and global data untouched, even after a short dump.
    const Bytes vBefore = BlockOf(mProgram, 352);
    CGlobal mGlobal;
    FillBlock(mGlobal, 164, 5);
    const Bytes vGlobalBefore = BlockOf(mGlobal, 164);

    EXPECT_FALSE(RunFor(*m_pManager, mCase.m_eRequest, mProgram, mGlobal));
    const std::string sOperation = mCase.m_pOperation;
    const std::string sError = mCase.m_pError;
    // Comparing the full lists also proves that the failure is reported once and that no other
    // alert or log line appears.
    EXPECT_EQ(m_mHost.Alerts(), (std::vector<std::string>{"alert Title" + sOperation + "|" + sError + "|caution"}));
    EXPECT_EQ(m_mHost.Logs(), (std::vector<std::string>{"log TitleLog" + sOperation + " : " + sError + "Log"}));
    EXPECT_EQ(BlockOf(mProgram, 352), vBefore);
    EXPECT_EQ(BlockOf(mGlobal, 164), vGlobalBefore);
    // The dialog is closed before the alert shows.
    const auto lCalls = m_mHost.Calls();
    // If the dialog were never closed, itClose would be the end of the list and the comparison
    // would fail. That an alert exists has been checked above.
    const auto itClose = std::find(lCalls.begin(), lCalls.end(), "progress close");
    const auto itAlert = std::find_if(lCalls.begin(), lCalls.end(), [](const std::string &s) { return s.rfind("alert", 0) == 0; });
    EXPECT_LT(itClose, itAlert);
    ExpectFrameReleased();
}

// A failure in the inquiry has its own error, whatever its cause: silence there gives
// MidiErrorDeviceInquiry, while silence after it gives MidiErrorTimeout. The labels become test
// names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransferErrors,
    testing::Values(
        tagErrorCase{"SilentProgram", ERequest::kProgram, EBehaviour::kSilent, "ReceiveProgram", "MidiErrorTimeout"},
        tagErrorCase{"SilentGlobal", ERequest::kGlobal, EBehaviour::kSilent, "ReceiveGlobal", "MidiErrorTimeout"},
        tagErrorCase{"SilentWrite", ERequest::kProgramWrite, EBehaviour::kSilent, "WriteProgram", "MidiErrorTimeout"},
        tagErrorCase{"FailedWrite", ERequest::kProgramWrite, EBehaviour::kFailureAck, "WriteProgram",
                     "MidiErrorReceiveError"},
        tagErrorCase{"FailedCurrentWrite", ERequest::kCurrentProgramWrite, EBehaviour::kFailureAck,
                     "TransmitCurrentProgram", "MidiErrorReceiveError"},
        tagErrorCase{"FailedGlobalWrite", ERequest::kGlobalWrite, EBehaviour::kFailureAck, "WriteGlobal",
                     "MidiErrorReceiveError"},
        tagErrorCase{"FailedRequest", ERequest::kProgram, EBehaviour::kFailureAck, "ReceiveProgram",
                     "MidiErrorReceiveError"},
        tagErrorCase{"ShortProgram", ERequest::kProgram, EBehaviour::kShortDump, "ReceiveProgram",
                     "MidiErrorReceiveError"},
        tagErrorCase{"ShortCurrent", ERequest::kCurrentProgram, EBehaviour::kShortDump, "ReceiveCurrentProgram",
                     "MidiErrorReceiveError"},
        tagErrorCase{"ShortGlobal", ERequest::kGlobal, EBehaviour::kShortDump, "ReceiveGlobal",
                     "MidiErrorReceiveError"},
        tagErrorCase{"SilentInquiry", ERequest::kDeviceInquiry, EBehaviour::kSilent, "ReceiveProgram",
                     "MidiErrorDeviceInquiry"},
        tagErrorCase{"ForeignFamily", ERequest::kDeviceInquiry, EBehaviour::kForeignFamily, "ReceiveProgram",
                     "MidiErrorDeviceInquiry"}),
    [](const testing::TestParamInfo<tagErrorCase> &info) { return info.param.m_pLabel; });

TEST_F(Transfer, ClosedPortsReportOnlyWhenAsked)
{
    // With the ports closed the transfer ends before the dialog opens, so the expected calls hold
    // no progress lines. The tick is still stopped and started again.
    m_pManager->MidiDeviceClose();
    CProgram mProgram;
    EXPECT_FALSE(m_pManager->ReceiveProgram(&mProgram, 0));
    EXPECT_EQ(m_mHost.Calls(), (std::vector<std::string>{
                                   "tick stop",
                                   "alert TitleReceiveProgram|MidiErrorDeviceNotSpecified|caution",
                                   "log TitleLogReceiveProgram : MidiErrorDeviceNotSpecifiedLog",
                                   "tick start 60",
                               }));
    m_mHost.ClearCalls();
    // The last argument turns reporting off: the call still fails, but without an alert or a log
    // line. The two quiet transfers leave just their two pairs of tick calls.
    EXPECT_FALSE(m_pManager->SendProgram(&mProgram, 0, false));
    auto pDocument = MakeDocument(1);
    EXPECT_FALSE(m_pManager->ReceiveAllData(pDocument.get(), false));
    EXPECT_EQ(m_mHost.Calls(), (std::vector<std::string>{"tick stop", "tick start 60", "tick stop", "tick start 60"}));
    // Not even an identity request may have gone out.
    EXPECT_TRUE(m_pFake->GetReceived().empty());
}

TEST_F(Transfer, MissingBankIsAnInternalErrorBeforeAnythingChanges)
{
    auto pDocument = MakeDocument(1);
    pDocument->DeleteBank(1); // the global bank
    // With the global bank gone the programs could still be received, so this copy shows that the
    // banks are checked before the first program is overwritten.
    const Bytes vFirst = BlockOf(*pDocument->GetProgramList()->GetProgram(0), 352);
    EXPECT_FALSE(m_pManager->ReceiveAllData(pDocument.get(), true));
    EXPECT_EQ(m_mHost.Alerts(), (std::vector<std::string>{"alert TitleReceiveAll|MidiErrorInternalError|caution"}));
    EXPECT_EQ(BlockOf(*pDocument->GetProgramList()->GetProgram(0), 352), vFirst);
    EXPECT_FALSE(pDocument->GetModified());

    m_mHost.ClearCalls();
    // This time a bank is there but has the wrong type, which must give the same error as a
    // missing one.
    CBank mGlobalBank;
    mGlobalBank.ChangeBankType(CBank::kTypeGlobal);
    EXPECT_FALSE(m_pManager->ReceiveAllProgram(&mGlobalBank));
    EXPECT_EQ(m_mHost.Alerts(),
              (std::vector<std::string>{"alert TitleReceiveAllPrograms|MidiErrorInternalError|caution"}));
}

TEST_F(Transfer, ForeignIdentityReplyFirstDoesNotFailTheInquiry)
{
    // Other gear on the same port answers at once; the instrument answers a little later.
    m_pFake->SetLateDelay(std::chrono::milliseconds(1000));
    m_pFake->SetBehaviour(ERequest::kDeviceInquiry, EBehaviour::kLate);
    // ReceiveProgram blocks this thread, so the foreign reply comes from another. It waits until
    // the instrument has the inquiry, which makes the reply arrive while the manager is waiting
    // for one.
    std::thread mOther([this] {
        if (!m_pFake->WaitForReceived(1))
            return;
        Bytes vForeign = m_pFake->IdentityReply(true);
        vForeign[2] = 0x09; // would teach channel 9
        m_pManager->OnIxoMidiInLongMessageReceived(m_pMidi.get(),
                                                   CIxoMidiMessage(vForeign.data(), static_cast<std::uint32_t>(vForeign.size())));
    });
    CProgram mProgram;
    // The result is kept until the thread has been joined, because leaving the test with a
    // joinable std::thread would end the process.
    const bool bOk = m_pManager->ReceiveProgram(&mProgram, 4);
    mOther.join();
    EXPECT_TRUE(bOk);
    // Channel 0 comes from the instrument's own reply; 9 would mean that the foreign reply was
    // accepted.
    EXPECT_EQ(m_pManager->GetChannel(), 0);
    EXPECT_EQ(BlockOf(mProgram, 352), m_pFake->GetProgram(4));
}

TEST_F(Transfer, LateDumpAfterATimeOutCannotSatisfyTheNextRequest)
{
    // Request 5 times out; its dump arrives while request 6 waits, and must not be taken for 6.
    m_pFake->SetLateDelay(std::chrono::milliseconds(1500));
    // Both program requests are answered 1500 ms late. Request 5 gives up after 200 ms and request
    // 6 follows, so dump 5 arrives about 1300 ms into the wait for 6, and dump 6 some 200 ms after
    // that.
    m_pFake->SetBehaviour(ERequest::kProgram, EBehaviour::kLate, 2);
    ShortenTimeoutAt("ProgressReceiveProgram");
    CProgram mFirst;
    EXPECT_FALSE(m_pManager->ReceiveProgram(&mFirst, 5));
    EXPECT_TRUE(m_mHost.Has("alert TitleReceiveProgram|MidiErrorTimeout|caution"));

    // Without this the hook would cut the second request to 200 ms as well. The doubled time-out
    // leaves room for the late answer.
    m_mHost.m_fnOnComment = nullptr;
    m_pManager->SetReplyTimeout(CMidiManager::kReplyTimeoutMs * 2);
    CProgram mSecond;
    ASSERT_TRUE(m_pManager->ReceiveProgram(&mSecond, 6));
    EXPECT_EQ(BlockOf(mSecond, 352), m_pFake->GetProgram(6));
    // Shows that programs 5 and 6 differ, without which the check above could not tell the two
    // dumps apart.
    EXPECT_NE(BlockOf(mSecond, 352), m_pFake->GetProgram(5));
}

TEST_F(Transfer, RepeatedAnswersDoNotShiftPrograms)
{
    // If a second copy were taken as the answer to the next request, program 1 would get the dump
    // of program 0 and the ones after it would be shifted likewise.
    m_pFake->SetBehaviour(ERequest::kDeviceInquiry, EBehaviour::kTwice, -1);
    m_pFake->SetBehaviour(ERequest::kProgram, EBehaviour::kTwice, -1);
    auto pDocument = MakeDocument(1);
    ASSERT_TRUE(m_pManager->ReceiveAllData(pDocument.get(), true));
    for (int i = 0; i < CProgramList::kNumPrograms; ++i)
        ASSERT_EQ(BlockOf(*pDocument->GetProgramList()->GetProgram(i), 352), m_pFake->GetProgram(i)) << i;
    EXPECT_EQ(BlockOf(*pDocument->GetGlobal(), 164), m_pFake->GetGlobal());
}

TEST_F(Transfer, AnswerWithoutARequestIsIgnored)
{
    const Bytes vDump = m_pFake->ProgramDump(8);
    // The input handler is called directly, with no transfer waiting for the dump or for the
    // acknowledgement that follows.
    m_pManager->OnIxoMidiInLongMessageReceived(m_pMidi.get(),
                                               CIxoMidiMessage(vDump.data(), static_cast<std::uint32_t>(vDump.size())));
    const Bytes vAck = m_pFake->Acknowledgement(true);
    m_pManager->OnIxoMidiInLongMessageReceived(m_pMidi.get(),
                                               CIxoMidiMessage(vAck.data(), static_cast<std::uint32_t>(vAck.size())));
    // The signals those would have left must not answer the next request early.
    m_pFake->SetBehaviour(ERequest::kProgramWrite, EBehaviour::kFailureAck);
    CProgram mProgram;
    // The instrument reports a failure here. Had the earlier positive acknowledgement been kept,
    // the write would return true at once.
    EXPECT_FALSE(m_pManager->SendProgram(&mProgram, 8, true));
    EXPECT_TRUE(m_mHost.Has("alert TitleWriteProgram|MidiErrorReceiveError|caution"));
}

TEST_F(Transfer, SecondTransferIsRefusedWhileOneRuns)
{
    CGlobal mGlobal;
    // -1 means that the nested call has not run, 0 that it was refused and 1 that it succeeded. It
    // also keeps the hook from nesting a second time.
    int nNested = -1;
    std::size_t nCallsBefore = 0, nCallsAfter = 0;
    m_mHost.m_fnOnComment = [&](const std::string &comment) {
        if (comment != "ProgressReceiveProgram" || nNested != -1)
            return;
        nCallsBefore = m_mHost.Calls().size();
        // Called from inside the outer transfer, on the same thread, so the manager has to refuse
        // it at once instead of waiting for the outer one to end.
        nNested = m_pManager->ReceiveGlobal(&mGlobal) ? 1 : 0;
        nCallsAfter = m_mHost.Calls().size();
    };
    CProgram mProgram;
    EXPECT_TRUE(m_pManager->ReceiveProgram(&mProgram, 1));
    EXPECT_EQ(nNested, 0);
    // The refused call must not touch the host: a tick start or a dialog close from it would undo
    // the frame of the transfer that still runs.
    EXPECT_EQ(nCallsAfter, nCallsBefore);
    EXPECT_EQ(m_mHost.CallsStartingWith("tick stop").size(), 1u);
    for (const Bytes &message : m_pFake->GetReceived())
        EXPECT_NE(message, m_pManager->BuildMessage(CMidiManager::kRowGlobalRequest));
    ExpectFrameReleased();
}

TEST_F(Transfer, CancelKeepsWhatWasReceivedAndStillSucceeds)
{
    auto pDocument = MakeDocument(1);
    // Made with the same number as the document that receives, so it shows what the programs that
    // were not reached must still hold.
    auto pOriginal = MakeDocument(1);
    // Progress 50 shows after programs 0 to 49 have arrived and before program 50 is asked for, so
    // the cancel leaves exactly 50 received.
    m_mHost.m_fnOnProgress = [this](int value) {
        if (value == 50)
            m_pManager->TerminateProcess();
    };
    // A cancelled transfer returns true; that it is incomplete shows only in the alert, the log
    // line and the received count.
    ASSERT_TRUE(m_pManager->ReceiveAllData(pDocument.get(), true));
    for (int i = 0; i < CProgramList::kNumPrograms; ++i)
    {
        const Bytes vGot = BlockOf(*pDocument->GetProgramList()->GetProgram(i), 352);
        ASSERT_EQ(vGot, i < 50 ? m_pFake->GetProgram(i) : BlockOf(*pOriginal->GetProgramList()->GetProgram(i), 352))
            << i;
    }
    EXPECT_EQ(BlockOf(*pDocument->GetGlobal(), 164), BlockOf(*pOriginal->GetGlobal(), 164));
    // The cancel also skips the global block, whose request must never have been sent.
    for (const Bytes &message : m_pFake->GetReceived())
        EXPECT_NE(message, m_pManager->BuildMessage(CMidiManager::kRowGlobalRequest));
    EXPECT_EQ(m_mHost.Alerts(), (std::vector<std::string>{"alert TitleReceiveAll|FailedReceiveAll|caution"}));
    EXPECT_TRUE(m_mHost.Has("log TitleLogReceiveAll : FailedLogReceiveAll"));
    EXPECT_TRUE(m_mHost.Has("bank received 50"));
    EXPECT_TRUE(pDocument->GetModified());
    ExpectFrameReleased();
}

TEST_F(Transfer, FailureHalfwayReportsWhatChanged)
{
    // Progress 10 shows just before the request that stays unanswered, so the ten good answers
    // keep the full reply time.
    m_mHost.m_fnOnProgress = [this](int value) {
        if (value == 10)
            m_pManager->SetReplyTimeout(200);
    };
    // The two settings are used up in order: ten normal answers for programs 0 to 9, then silence
    // for program 10.
    m_pFake->SetBehaviour(ERequest::kProgram, EBehaviour::kNormal, 10);
    m_pFake->SetBehaviour(ERequest::kProgram, EBehaviour::kSilent, 1);
    auto pDocument = MakeDocument(1);
    auto pOriginal = MakeDocument(1);
    EXPECT_FALSE(m_pManager->ReceiveAllData(pDocument.get(), true));
    for (int i = 0; i < CProgramList::kNumPrograms; ++i)
    {
        const Bytes vGot = BlockOf(*pDocument->GetProgramList()->GetProgram(i), 352);
        ASSERT_EQ(vGot, i < 10 ? m_pFake->GetProgram(i) : BlockOf(*pOriginal->GetProgramList()->GetProgram(i), 352))
            << i;
    }
    // Ten programs were already overwritten when the transfer failed, so the document counts as
    // modified and the host hears how many arrived.
    EXPECT_TRUE(pDocument->GetModified());
    EXPECT_TRUE(m_mHost.Has("bank received 10"));
    EXPECT_EQ(m_mHost.Alerts(), (std::vector<std::string>{"alert TitleReceiveAll|MidiErrorTimeout|caution"}));
}

TEST_F(Transfer, FrameIsReleasedWhenAStepThrows)
{
    // The exception starts in the host, passes through the manager with the tick stopped and the
    // dialog open, and must reach the caller with both put back.
    m_mHost.m_fnOnComment = [](const std::string &comment) {
        if (comment == "ProgressReceiveAllPrograms")
            throw std::runtime_error("host failure");
    };
    auto pDocument = MakeDocument(1);
    EXPECT_THROW(m_pManager->ReceiveAllProgram(pDocument->GetBank(CBank::kTypeProgramList)), std::runtime_error);
    ExpectFrameReleased();

    m_mHost.m_fnOnComment = nullptr;
    CGlobal mGlobal;
    EXPECT_TRUE(m_pManager->ReceiveGlobal(&mGlobal)); // the lock was given back
    EXPECT_EQ(BlockOf(mGlobal, 164), m_pFake->GetGlobal());
}

TEST_F(Transfer, ReceivedParameterChangeIsAppliedOnTheMainThread)
{
    m_mHost.m_sSettings.m_bReceiveParameterChange = true;
    CProgram mProgram;
    mProgram.SetProgramName("ABCDEFGH");
    // The record holds serial 42 and program number 17, which come back in the messages checked
    // below.
    m_mHost.m_sCurrent = {true, {0, 42, 17, nullptr}, &mProgram};
    // The instrument sends the parameter change back, so the change written to the program is one
    // that came in over MIDI.
    m_pFake->SetBehaviour(ERequest::kParameterChange, EBehaviour::kEcho, -1);

    ASSERT_TRUE(m_pManager->SendParameterChange(0, 2, 'Q'));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!m_mHost.Has("message 2 17 -1 -1 0") && std::chrono::steady_clock::now() < deadline)
    {
        // The echo is applied on this thread, so the loop has to run the pending work itself;
        // sleeping alone would never bring the change.
        m_pEngine->Flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Position 2 counts from zero, so the 'C' becomes 'Q'.
    EXPECT_STREQ(mProgram.GetProgramName(), "ABQDEFGH");
    EXPECT_EQ(m_mHost.CallsStartingWith("message"),
              (std::vector<std::string>{"message 7 17 -1 42 -1", "message 2 17 -1 -1 0"}));

    // With the setting off, or no current program, nothing is written.
    m_mHost.ClearCalls();
    m_mHost.m_sSettings.m_bReceiveParameterChange = false;
    // Called directly, without MIDI, so the setting and then the missing current program are the
    // only reasons for nothing to happen.
    m_pManager->ApplyParameterChange(0, 3, 'Z');
    m_mHost.m_sSettings.m_bReceiveParameterChange = true;
    m_mHost.m_sCurrent.m_bValid = false;
    m_pManager->ApplyParameterChange(0, 3, 'Z');
    EXPECT_STREQ(mProgram.GetProgramName(), "ABQDEFGH");
    EXPECT_TRUE(m_mHost.CallsStartingWith("message").empty());
}

TEST_F(Transfer, AllNoteOffOnEveryChannel)
{
    m_pManager->AllNoteOff();
    const auto lSent = m_mHost.MonitorOut();
    ASSERT_EQ(lSent.size(), 16u);
    // 0xB0 + i is a control change on channel i, and controller 0x7B with value 0 is the standard
    // All Notes Off.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(lSent[static_cast<std::size_t>(i)], (Bytes{static_cast<std::uint8_t>(0xB0 + i), 0x7B, 0x00}));
}
TEST_F(Transfer, RefusedSendRaisesItsError)
{
    // A device that answers the inquiry, whose port then refuses what is sent.
    const int nSource = m_pBackend->AddSource("Refuser", "Out");
    CHeadlessMidiBackend *pBackend = m_pBackend.get();
    const Bytes vIdentity = m_pFake->IdentityReply();
    // This destination answers the identity request and ignores everything else. The reply is
    // captured by value, so the callback needs nothing from the fake instrument.
    const int nDestination =
        m_pBackend->AddDestination("Refuser", "In", [pBackend, nSource, vIdentity](const std::uint8_t *bytes, std::size_t count) {
            if (Bytes(bytes, bytes + count) == kInquiry)
                pBackend->Play(nSource, vIdentity.data(), vIdentity.size());
        });
    ASSERT_TRUE(m_pManager->MidiInOpenByName("Refuser - Out"));
    ASSERT_TRUE(m_pManager->MidiOutOpenByName("Refuser - In"));
    // Refusing starts only after the inquiry has succeeded. From the beginning it would fail the
    // inquiry and raise a different error.
    m_mHost.m_fnOnComment = [pBackend, nDestination](const std::string &comment) {
        if (comment == "ProgressWriteProgram")
            pBackend->SetRefusing(nDestination, true);
    };
    CProgram mProgram;
    EXPECT_FALSE(m_pManager->SendProgram(&mProgram, 2, true));
    EXPECT_EQ(m_mHost.Alerts(),
              (std::vector<std::string>{"alert TitleWriteProgram|MidiErrorSendMessageFailed|caution"}));
    ExpectFrameReleased();
}
} // namespace
