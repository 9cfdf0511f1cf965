/*
 * Runs the transfers between the application's sound data and the instrument. A transfer hands its
 * work to RunTransfer, which takes the transfer lock, stops the tick, opens the progress dialog
 * and makes sure the instrument answers before the work starts. The work then makes one Exchange
 * per item: record the request, send it, wait for the verdict from the MIDI thread. Received data
 * is copied out of m_mWorkProgram or m_mWorkGlobal under m_mExchangeMutex, which also guards the
 * exchange record. Failures travel as CDoviMidiException up to RunTransfer, which reports them and
 * returns false.
 */
#include "foundation/IxoDebug.h"
#include "foundation/MoxResource.h"
#include "foundation/ProcessMessage.h"
#include "midi/DeviceLister.h"
#include "midi/IxoMidi.h"
#include "midi/MidiManager.h"
#include "midi/MidiManagerTransferGuards.h"
#include "sounddata/Bank.h"
#include "sounddata/BankList.h"
#include "sounddata/DoviException.h"
#include "sounddata/Global.h"
#include "sounddata/Program.h"
#include "sounddata/ProgramList.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

namespace
{
juce::String Join(const char *prefix, const char *name)
{
    return juce::String(prefix) + juce::String(name);
}

// These names are also the tails of resource keys: "Title" and "ReceiveProgram" give
// "TitleReceiveProgram". Changing one breaks the lookup of its texts.
constexpr const char *kNameDeviceInquiry = "DeviceInquiry";
constexpr const char *kNameReceiveCurrentProgram = "ReceiveCurrentProgram";
constexpr const char *kNameReceiveProgram = "ReceiveProgram";
constexpr const char *kNameTransmitCurrentProgram = "TransmitCurrentProgram";
constexpr const char *kNameWriteProgram = "WriteProgram";
constexpr const char *kNameReceiveGlobal = "ReceiveGlobal";
constexpr const char *kNameWriteGlobal = "WriteGlobal";
constexpr const char *kNameReceiveAllPrograms = "ReceiveAllPrograms";
constexpr const char *kNameWriteAllPrograms = "WriteAllPrograms";
constexpr const char *kNameReceiveAll = "ReceiveAll";
constexpr const char *kNameWriteAll = "WriteAll";

// One step for each program and one for the global data.
constexpr int kAllDataSteps = CMidiManager::kNumPrograms + 1;

void Raise(int code)
{
    throw CDoviMidiException(code);
}
} // namespace

// The leading :: in the body selects the free function; without it the method would call itself.
juce::String CMidiManagerHost::GetLocalizedString(const juce::String &key) const
{
    return ::GetLocalizedString(key);
}

void CMidiManagerHost::ProcessMessage()
{
    ::ProcessMessage();
}

CMidiManagerHost &MidiManagerDefaultHost()
{
    static CMidiManagerHost s_mHost;
    return s_mHost;
}

CMidiManagerHost &CMidiManager::GetHost() const
{
    return m_pHost != nullptr ? *m_pHost : MidiManagerDefaultHost();
}

juce::String CMidiManager::L(const juce::String &key) const
{
    return GetHost().GetLocalizedString(key);
}

// The copy is taken under the lock, so a reply arriving meanwhile cannot mix old and new fields.
CMidiManager::tagIdentityReply CMidiManager::GetIdentity() const
{
    std::lock_guard<std::mutex> lock(m_mExchangeMutex);
    return m_sIdentity;
}

// ---- The exchange of one request and its answer --------------------------------------------

std::uint32_t CMidiManager::BeginRequest(int state, int expected, int number)
{
    // Must run before the request is sent, or a fast answer could meet the record of the previous
    // request. The returned generation identifies this request to AwaitAnswer.
    std::lock_guard<std::mutex> lock(m_mExchangeMutex);
    m_sExchange.m_nState = state;
    m_sExchange.m_nExpected = expected;
    m_sExchange.m_nResult = kResultNone;
    m_sExchange.m_nNumber = number;
    // Zero marks "never answered"; the generation skips it when it wraps.
    if (++m_sExchange.m_uGeneration == 0)
        m_sExchange.m_uGeneration = 1;
    return m_sExchange.m_uGeneration;
}

// The generation is kept, so numbering goes on and a late answer cannot be taken for one to the
// next request.
void CMidiManager::ClearExchange()
{
    std::lock_guard<std::mutex> lock(m_mExchangeMutex);
    m_sExchange.m_nState = kStateIdle;
    m_sExchange.m_nExpected = kExpectNothing;
    m_sExchange.m_nResult = kResultNone;
    m_sExchange.m_nNumber = -1;
}

// The semaphore only wakes the loop; what proves an answer is m_uAnswered being equal to this
// request's generation.
int CMidiManager::AwaitAnswer(std::uint32_t generation)
{
    using Clock = std::chrono::steady_clock;
    // The deadline is fixed once, so stale signals cannot extend the wait: with 1000 ms allowed
    // and a stale signal after 300, the next wait lasts at most 700. A negative timeout counts as
    // 0.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, m_nReplyTimeoutMs));
    for (;;)
    {
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const bool bTimedOut = m_mReplySemaphore.Wait(static_cast<std::int32_t>(std::max<long long>(0, remaining)));
        std::lock_guard<std::mutex> lock(m_mExchangeMutex);
        // Tested before the timeout, so an answer recorded just as the wait ran out still counts.
        if (m_sExchange.m_uAnswered == generation)
        {
            const int nResult = m_sExchange.m_nResult;
            // Anything but a verdict counts as no answer.
            return nResult == kResultSuccess || nResult == kResultFailure ? nResult : kResultNone;
        }
        if (bTimedOut)
        {
            // From here on the MIDI thread ignores what arrives for this request.
            m_sExchange.m_nState = kStateIdle;
            m_sExchange.m_nExpected = kExpectNothing;
            return kResultNone;
        }
        // A signal left over from an earlier request: keep waiting for this one.
    }
}

// Returns only on success and throws otherwise. Nothing is retried, so one lost or refused item
// ends the whole transfer.
void CMidiManager::Exchange(int state, int expected, int number, const std::vector<std::uint8_t> &request)
{
    const std::uint32_t uGeneration = BeginRequest(state, expected, number);
    if (!SendBytes(request))
    {
        ClearExchange();
        Raise(CDoviMidiException::kSendMessageFailed);
    }
    const int nResult = AwaitAnswer(uGeneration);
    if (nResult == kResultNone)
        Raise(CDoviMidiException::kTimeout);
    if (nResult == kResultFailure)
        Raise(CDoviMidiException::kReceiveError);
}

// The size is that of the unpacked block. The result has neither header nor 0xF7, as BuildMessage
// adds both.
std::vector<std::uint8_t> CMidiManager::PackBlock(CDoviData &data, std::uint32_t size) const
{
    std::vector<std::uint8_t> vPacked(CalcDumpMessageSize(size));
    CIxoMidi::MemoryToMidi(vPacked.data(), data.GetDataPtr(), size);
    return vPacked;
}

void CMidiManager::SetProgressValue(int value)
{
    if (m_bProgressOpen)
        GetHost().SetProgress(value);
}

// ---- The frame of every transfer -----------------------------------------------------------

bool CMidiManager::RunTransfer(const char *name, int progressMax, bool single, bool reportNoDevice,
                               const std::function<bool()> &work)
{
    // If another transfer keeps the lock past the timeout, the call returns false without a
    // message. The guards below undo their steps on every way out, also for exceptions that are
    // not caught here.
    CSemaphoreHolder mLock(m_mTransferLock, m_nTransferLockTimeoutMs);
    if (!mLock.IsTaken())
        return false;
    CMidiManagerHost &rHost = GetHost();
    rHost.StopTick();
    // Destroyed in reverse order: dialog closed, record cleared, tick started, lock released.
    CScopeExit mTick([&rHost] { rHost.StartTick(kTickPeriodMs); });
    CScopeExit mRecord([this] { ClearExchange(); });

    if (!IsMidiEnabled())
    {
        if (reportNoDevice)
            ShowErrorDialog(name, CDoviMidiException(CDoviMidiException::kDeviceNotSpecified), true);
        return false;
    }

    // Set before the dialog opens, because its cancel button can clear the flag as soon as events
    // are processed; setting it later would lose that cancel.
    m_bContinue = true;
    CScopeExit mProgress([this] { CloseProgressWindow(); });
    OpenProgressWindow(name);
    if (m_bProgressOpen)
    {
        rHost.SetProgressMax(progressMax);
        rHost.SetProgress(0);
    }
    rHost.ProcessMessage();

    try
    {
        if (!DeviceInquiry())
            Raise(CDoviMidiException::kDeviceInquiry);
        // DeviceInquiry has put its own comment into the dialog. A single transfer replaces it
        // here, the others do so in their steps.
        if (single)
        {
            SetProgressDialogComment(name);
            rHost.ProcessMessage();
        }
        return work();
    }
    catch (const CDoviMidiException &error)
    {
        std::snprintf(m_szLastError, sizeof(m_szLastError), "%s", error.what());
        // The dialog is window-modal, so it has to go before the alert appears. mProgress then
        // finds it closed and does nothing.
        CloseProgressWindow();
        ShowErrorDialog(name, error, true);
        return false;
    }
}

// Reports a missing device in the log only and returns false for a failure, which RunTransfer
// turns into kDeviceInquiry. A failed send skips the wait.
bool CMidiManager::DeviceInquiry()
{
    if (!IsMidiEnabled())
    {
        const CDoviMidiException mError(CDoviMidiException::kDeviceNotSpecified);
        GetHost().Log(L(Join("Title", kNameDeviceInquiry)) + " - " +
                      L(juce::String(mError.GetErrorString()) + "Log"));
        return false;
    }
    const std::uint32_t uGeneration = BeginRequest(kStateDeviceInquiry, kExpectNothing, -1);
    if (m_bProgressOpen)
    {
        SetProgressDialogComment(kNameDeviceInquiry);
        GetHost().ProcessMessage();
    }
    bool bOk = SendBytes(BuildMessage(kRowDeviceInquiry)) && AwaitAnswer(uGeneration) == kResultSuccess;
    if (bOk)
    {
        // The MIDI thread accepts only the instrument's family; checked again for the record.
        std::lock_guard<std::mutex> lock(m_mExchangeMutex);
        bOk = m_sIdentity.m_nFamily == kIdentityFamily;
    }
    ClearExchange();
    return bOk;
}

// ---- Steps ---------------------------------------------------------------------------------

bool CMidiManager::ReceiveAllProgramsStep(CProgramList &list, int &progress, CBank *bank)
{
    // The caller must zero m_nLastReceivedCount first. Programs are replaced one by one, so an
    // error at index 5 leaves 0 to 4 new and the rest old. False means that the user cancelled.
    SetProgressDialogComment(kNameReceiveAllPrograms);
    // Runs on a normal return and on an exception alike, so a partly replaced bank is reported
    // too.
    CScopeExit mReport([this, bank] {
        if (m_nLastReceivedCount > 0)
            GetHost().OnBankReceived(bank, m_nLastReceivedCount);
    });
    for (int i = 0; i < kNumPrograms && m_bContinue; ++i)
    {
        Exchange(kStateProgramRequest, kExpectDump, i, BuildMessage(kRowProgramRequest, i));
        CProgram *pTarget = list.GetProgram(i);
        // A missing slot is still requested and counted as progress, but nothing is stored for it.
        if (pTarget != nullptr)
        {
            std::lock_guard<std::mutex> lock(m_mExchangeMutex);
            pTarget->AssignProgram(m_mWorkProgram);
            pTarget->ExtractName();
            ++m_nLastReceivedCount;
        }
        SetProgressValue(++progress);
        GetHost().ProcessMessage();
    }
    return m_bContinue;
}

// A missing program is an error here, as there is nothing to send, whereas the receive step skips
// it. Each program must be acknowledged before the next one is packed and sent.
bool CMidiManager::WriteAllProgramsStep(CProgramList &list, int &progress)
{
    SetProgressDialogComment(kNameWriteAllPrograms);
    for (int i = 0; i < kNumPrograms && m_bContinue; ++i)
    {
        CProgram *pProgram = list.GetProgram(i);
        if (pProgram == nullptr)
            Raise(CDoviMidiException::kInternalError);
        const std::vector<std::uint8_t> vPacked = PackBlock(*pProgram, kProgramBlockSize);
        Exchange(kStateProgramWrite, kExpectAcknowledgement, -1,
                 BuildMessage(kRowProgramDump, i, vPacked.data(), static_cast<int>(vPacked.size())));
        SetProgressValue(++progress);
        GetHost().ProcessMessage();
    }
    return m_bContinue;
}

// The target changes only after a successful answer; if Exchange throws, it keeps its old
// contents.
void CMidiManager::ReceiveGlobalStep(CGlobal &target)
{
    SetProgressDialogComment(kNameReceiveGlobal);
    Exchange(kStateGlobalRequest, kExpectDump, -1, BuildMessage(kRowGlobalRequest));
    std::lock_guard<std::mutex> lock(m_mExchangeMutex);
    target.Assign(&m_mWorkGlobal);
}

// Returns true or throws; a cancel has no effect once this step has begun.
bool CMidiManager::WriteGlobalStep(CGlobal &global, int &progress)
{
    SetProgressDialogComment(kNameWriteGlobal);
    const std::vector<std::uint8_t> vPacked = PackBlock(global, kGlobalBlockSize);
    Exchange(kStateGlobalWrite, kExpectAcknowledgement, -1,
             BuildMessage(kRowGlobalDump, 0, vPacked.data(), static_cast<int>(vPacked.size())));
    SetProgressValue(++progress);
    return true;
}

// ---- Transfers -----------------------------------------------------------------------------

bool CMidiManager::ReceiveProgram(CProgram *program, int number)
{
    if (program == nullptr)
        return false;
    // A negative number selects the instrument's current program, which has its own request row
    // and its own texts.
    const bool bCurrent = number < 0;
    const char *pName = bCurrent ? kNameReceiveCurrentProgram : kNameReceiveProgram;
    return RunTransfer(pName, 1, true, true, [&] {
        if (bCurrent)
            Exchange(kStateProgramRequest, kExpectDump, -1, BuildMessage(kRowCurrentProgramRequest));
        else
            Exchange(kStateProgramRequest, kExpectDump, number, BuildMessage(kRowProgramRequest, number));
        {
            // The program is replaced only now, after a successful answer, so a failed receive
            // leaves it as it was.
            std::lock_guard<std::mutex> lock(m_mExchangeMutex);
            program->AssignWithoutInfo(m_mWorkProgram);
        }
        program->ExtractName();
        ShowLogMessage(pName, true, program->GetProgramName());
        return true;
    });
}

bool CMidiManager::SendProgram(CProgram *program, int number, bool reportNoDevice)
{
    if (program == nullptr)
        return false;
    const bool bCurrent = number < 0;
    const char *pName = bCurrent ? kNameTransmitCurrentProgram : kNameWriteProgram;
    return RunTransfer(pName, 1, true, reportNoDevice, [&] {
        const std::vector<std::uint8_t> vPacked = PackBlock(*program, kProgramBlockSize);
        const int nCount = static_cast<int>(vPacked.size());
        if (bCurrent)
            Exchange(kStateProgramWrite, kExpectAcknowledgement, -1,
                     BuildMessage(kRowCurrentProgramDump, 0, vPacked.data(), nCount));
        else
            Exchange(kStateProgramWrite, kExpectAcknowledgement, -1,
                     BuildMessage(kRowProgramDump, number, vPacked.data(), nCount));
        SetProgressValue(1);
        ShowLogMessage(pName, true, program->GetProgramName());
        if (bCurrent)
        {
            // Only m_pProgram is replaced, so the serial, index and bank list already in the
            // record stay. This waits for the acknowledgement; a failed send does not get here.
            tagMidiCurrentProgram mCurrent = GetHost().GetCurrentProgram();
            mCurrent.m_pProgram = program;
            GetHost().SetCurrentProgram(mCurrent);
            program->InitializeOscCtrlValue();
        }
        return true;
    });
}

bool CMidiManager::ReceiveGlobal(CGlobal *global)
{
    if (global == nullptr)
        return false;
    return RunTransfer(kNameReceiveGlobal, 1, true, true, [&] {
        ReceiveGlobalStep(*global);
        ShowLogMessage(kNameReceiveGlobal, true, {});
        return true;
    });
}

bool CMidiManager::SendGlobal(CGlobal *global)
{
    if (global == nullptr)
        return false;
    return RunTransfer(kNameWriteGlobal, 1, true, true, [&] {
        int nProgress = 0;
        WriteGlobalStep(*global, nProgress);
        ShowLogMessage(kNameWriteGlobal, true, {});
        return true;
    });
}

bool CMidiManager::ReceiveAllProgram(CBank *bank)
{
    // The bank is checked inside the work, so a null bank or one of another type is reported by
    // RunTransfer as kInternalError. After a cancel the message says failed while the result is
    // still true, because no error was raised.
    return RunTransfer(kNameReceiveAllPrograms, kNumPrograms, false, true, [&] {
        m_nLastReceivedCount = 0;
        CProgramList *pList = bank != nullptr && bank->GetBankType() == CBank::kTypeProgramList
                                  ? bank->GetProgramList()
                                  : nullptr;
        if (pList == nullptr)
            Raise(CDoviMidiException::kInternalError);
        int nProgress = 0;
        ReceiveAllProgramsStep(*pList, nProgress, bank);
        ShowResultMessage(kNameReceiveAllPrograms, m_bContinue);
        return true;
    });
}

bool CMidiManager::SendAllProgram(CBank *bank)
{
    return RunTransfer(kNameWriteAllPrograms, kNumPrograms, false, true, [&] {
        CProgramList *pList = bank != nullptr && bank->GetBankType() == CBank::kTypeProgramList
                                  ? bank->GetProgramList()
                                  : nullptr;
        if (pList == nullptr)
            Raise(CDoviMidiException::kInternalError);
        int nProgress = 0;
        WriteAllProgramsStep(*pList, nProgress);
        ShowResultMessage(kNameWriteAllPrograms, m_bContinue);
        return true;
    });
}

bool CMidiManager::ReceiveAllData(CBankList *bankList, bool showResult)
{
    // showResult also decides whether a missing device is reported at all. Errors raised during
    // the transfer show an alert in either case.
    return RunTransfer(kNameReceiveAll, kAllDataSteps, false, showResult, [&] {
        m_nLastReceivedCount = 0;
        // Both banks are checked before anything is replaced.
        CBank *pProgramBank = bankList != nullptr ? bankList->GetBank(CBank::kTypeProgramList) : nullptr;
        CBank *pGlobalBank = bankList != nullptr ? bankList->GetBank(CBank::kTypeGlobal) : nullptr;
        if (pProgramBank == nullptr || pProgramBank->GetProgramList() == nullptr || pGlobalBank == nullptr ||
            pGlobalBank->GetGlobal() == nullptr)
            Raise(CDoviMidiException::kInternalError);
        // Whatever was replaced marks the document modified, also when a later item fails.
        CScopeExit mModified([this, bankList] {
            if (m_nLastReceivedCount > 0)
                bankList->SetModified(true);
        });
        int nProgress = 0;
        // A cancel during the programs skips the global data. The step has already reported the
        // program bank itself, so only the global bank is reported below.
        if (ReceiveAllProgramsStep(*pProgramBank->GetProgramList(), nProgress, pProgramBank))
        {
            ReceiveGlobalStep(*pGlobalBank->GetGlobal());
            GetHost().OnBankReceived(pGlobalBank, 1);
        }
        if (showResult)
            ShowResultMessage(kNameReceiveAll, m_bContinue);
        else
            ShowLogMessage(kNameReceiveAll, m_bContinue, {});
        return true;
    });
}

bool CMidiManager::WriteAllData(CBankList *bankList)
{
    return RunTransfer(kNameWriteAll, kAllDataSteps, false, true, [&] {
        CBank *pProgramBank = bankList != nullptr ? bankList->GetBank(CBank::kTypeProgramList) : nullptr;
        CBank *pGlobalBank = bankList != nullptr ? bankList->GetBank(CBank::kTypeGlobal) : nullptr;
        if (pProgramBank == nullptr || pProgramBank->GetProgramList() == nullptr || pGlobalBank == nullptr ||
            pGlobalBank->GetGlobal() == nullptr)
            Raise(CDoviMidiException::kInternalError);
        int nProgress = 0;
        // The global data goes last, and only if the programs were not cancelled.
        if (WriteAllProgramsStep(*pProgramBank->GetProgramList(), nProgress))
            WriteGlobalStep(*pGlobalBank->GetGlobal(), nProgress);
        ShowResultMessage(kNameWriteAll, m_bContinue);
        return true;
    });
}

// The record is set before the transfer and is not put back if that fails.
bool CMidiManager::ReceiveProgramFromCurrent(const tagCurrentProgramInfo &info, CProgram *program)
{
    GetHost().SetCurrentProgram({true, info, program});
    return ReceiveProgram(program, -1);
}

bool CMidiManager::SendProgramToCurrent(const tagCurrentProgramInfo &info, CProgram *program, bool reportNoDevice)
{
    // Recorded even for a null program, which then ends the call without a transfer.
    GetHost().SetCurrentProgram({true, info, program});
    if (program == nullptr)
        return false;
    return SendProgram(program, -1, reportNoDevice);
}

// Transfers learn of the cancel through the flag, which the loops over all programs test between
// items. A running exchange still finishes or times out, and a single transfer is not stopped.
void CMidiManager::TerminateProcess()
{
    m_bContinue = false;
    // Holding the mutex keeps the lister alive during Cancel, because ScanForInstrument needs it
    // to clear m_pScan before the lister is destroyed.
    std::lock_guard<std::mutex> lock(m_mScanMutex);
    if (m_pScan != nullptr)
        m_pScan->Cancel();
}

void CMidiManager::AllNoteOff()
{
    if (!IsMidiEnabled())
        return;
    // Controller 123 with value 0 is All Notes Off, which MIDI defines per channel, so each of the
    // 16 gets its own.
    for (int nChannel = 0; nChannel < 16; ++nChannel)
    {
        m_pMidi->Out(nChannel, 0xB0, 123, 0);
        const std::uint8_t aBytes[3] = {static_cast<std::uint8_t>(0xB0 + nChannel), 0x7B, 0x00};
        ShowMidiMonitorMessage(aBytes, sizeof(aBytes));
    }
}

bool CMidiManager::SendShortMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    if (!IsMidiEnabled())
        return false;
    const int nChannel = GetChannel();
    if (!m_pMidi->Out(nChannel, status, data1, data2))
        return false;
    // Out takes channel and status apart, so the monitor's status byte is put together here: 0x90
    // on channel 3 is shown as 0x93.
    const std::uint8_t aBytes[3] = {static_cast<std::uint8_t>((status & 0xF0) | (nChannel & 0x0F)), data1, data2};
    ShowMidiMonitorMessage(aBytes, CIxoMidi::ShortMessageLength(aBytes[0]));
    return true;
}

// Earlier contents are lost and the whole buffer is zero afterwards. A failed allocation throws,
// so the result is never false.
bool CMidiManager::WorkBufferAlloc(std::size_t size)
{
    m_vWorkBuffer.assign(size, 0);
    return true;
}

void CMidiManager::WorkBufferDelete()
{
    // Clearing alone would keep the capacity; shrink_to_fit asks for the memory to be released.
    m_vWorkBuffer.clear();
    m_vWorkBuffer.shrink_to_fit();
}

// ---- Reporting -----------------------------------------------------------------------------

void CMidiManager::OpenProgressWindow(const char *name)
{
    // The host has at most one dialog, so a second open keeps the first one and its title.
    if (m_bProgressOpen)
        return;
    GetHost().OpenProgress(L(Join("Title", name)), true);
    m_bProgressOpen = true;
}

void CMidiManager::CloseProgressWindow()
{
    if (!m_bProgressOpen)
        return;
    // Cleared before the host call, so a nested call finds nothing left to close.
    m_bProgressOpen = false;
    GetHost().CloseProgress();
}

void CMidiManager::SetProgressDialogComment(const char *name)
{
    if (m_bProgressOpen)
        GetHost().SetProgressComment(L(Join("Progress", name)));
}

void CMidiManager::ShowLogMessage(const char *name, bool ok, const juce::String &detail)
{
    juce::String sLine = L(Join(ok ? "SuccessLog" : "FailedLog", name));
    if (detail.isNotEmpty())
        sLine += " : " + detail;
    GetHost().Log(sLine);
}

// Log and alert use different keys: "SuccessLog" or "FailedLog" before the name for the line,
// "Success" or "Failed" for the alert.
void CMidiManager::ShowResultMessage(const char *name, bool ok)
{
    CMidiManagerHost &rHost = GetHost();
    rHost.Log(L(Join("TitleLog", name)) + " : " + L(Join(ok ? "SuccessLog" : "FailedLog", name)));
    rHost.ShowAlert(L(Join("Title", name)), L(Join(ok ? "Success" : "Failed", name)), !ok);
}

// One error string leads to two texts, itself for the alert and with "Log" appended for the log
// line. The port methods pass log as false, and their callers write a line through LogPortOpen.
void CMidiManager::ShowErrorDialog(const char *name, const CVemoException &error, bool log)
{
    const juce::String sKey = error.GetErrorString() != nullptr ? error.GetErrorString() : "";
    CMidiManagerHost &rHost = GetHost();
    rHost.ShowAlert(L(Join("Title", name)), L(sKey), true);
    if (log)
        rHost.Log(L(Join("TitleLog", name)) + " : " + L(sKey + "Log"));
}

void CMidiManager::ShowMidiMonitorMessage(const std::uint8_t *bytes, std::size_t count)
{
    if (bytes == nullptr || count == 0)
        return;
    GetHost().MidiMonitorOut(bytes, count);
    // Three characters for each of at most 100 bytes, plus the terminator. The host has received
    // all bytes; only the debug text is cut.
    char szText[100 * 3 + 1] = {};
    const std::size_t nShown = std::min<std::size_t>(count, 100);
    for (std::size_t i = 0; i < nShown; ++i)
        std::snprintf(szText + i * 3, 4, " %02X", bytes[i]);
    IxoDebugPrintf("Send : %s", szText);
}
