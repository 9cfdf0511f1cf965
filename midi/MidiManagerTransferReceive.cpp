/*
 * Receives MIDI input, settles the exchange that is waiting for an answer, and carries parameter
 * edits over to the main thread. Each System Exclusive message passes through channel learning,
 * then through the judge for the current exchange state, then through the parameter change parser.
 * A judge either ignores the message and leaves the exchange open, or stores the result and
 * signals the reply semaphore. Parameter changes go through the dispatch engine to a receiver,
 * which writes them into the program that is current at that time.
 */
#include "foundation/QamMessageDispatchEngine.h"
#include "midi/IxoMidi.h"
#include "midi/IxoMidiMessage.h"
#include "midi/MidiManager.h"
#include "sounddata/DoviParamFunc.h"
#include "sounddata/DoviParameterId.h"
#include "sounddata/DoviProgramAccessor.h"
#include "sounddata/Program.h"
#include "sounddata/X7358IdConverter.h"

namespace
{
constexpr int kWindowMessageProgramReplaced = 2;
constexpr int kWindowMessageParameterChanged = 7;
constexpr int kLastNameCharacter = 7;
} // namespace

// ---- MIDI thread ---------------------------------------------------------------------------

void CMidiManager::OnIxoMidiInLongMessageReceived(CIxoMidi * /*port*/, const CIxoMidiMessage &message)
{
    // Nothing may unwind into the port's callback.
    try
    {
        HandleReceived(message.GetData(), static_cast<int>(message.GetSize()));
    }
    catch (...)
    {
    }
}

void CMidiManager::OnIxoMidiInReceiving(CIxoMidi * /*port*/, std::uint32_t count, const std::uint8_t *bytes)
{
    if (bytes == nullptr)
        return;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // 0xF0 starts a System Exclusive message and 0xF7 ends it. The flag outlives the call, so
        // a message split over two calls, F0 01 and then 02 F7, keeps it set in between.
        if (bytes[i] == 0xF0)
            m_bInMessage = true;
        else if (bytes[i] == 0xF7)
            m_bInMessage = false;
    }
}

void CMidiManager::HandleReceived(const std::uint8_t *bytes, int count)
{
    if (bytes == nullptr || count <= 0)
        return;
    // Timing clock (0xF8) and active sensing (0xFE) repeat constantly and would flood the monitor.
    if (bytes[0] != 0xF8 && bytes[0] != 0xFE)
        GetHost().MidiMonitorIn(bytes, static_cast<std::size_t>(count));
    if (bytes[0] != 0xF0)
        return;
    LearnChannel(bytes, count);
    // The exchange mutex is released again when this returns, so the parameter change below is
    // posted without holding it.
    JudgeAnswer(bytes, count);
    PostParameterChange(bytes, count);
}

void CMidiManager::JudgeAnswer(const std::uint8_t *bytes, int count)
{
    // Held until the judge is done, so that state, expectation and result change together.
    std::lock_guard<std::mutex> lock(m_mExchangeMutex);
    switch (m_sExchange.m_nState)
    {
    case kStateDeviceInquiry:
        JudgeIdentityReply(bytes, count);
        break;
    case kStateProgramWrite:
    case kStateGlobalWrite:
        JudgeAcknowledgement(bytes, count);
        break;
    case kStateProgramRequest:
        JudgeProgramDump(bytes, count);
        break;
    case kStateGlobalRequest:
        JudgeGlobalDump(bytes, count);
        break;
    // With no exchange open a message changes nothing here, which is also how a repeated answer is
    // dropped after the first has set the state to idle.
    default:
        break;
    }
}

// The exchange mutex is held from here on.
void CMidiManager::FinishAnswer(int result)
{
    m_sExchange.m_nResult = result;
    m_sExchange.m_nState = kStateIdle;
    m_sExchange.m_nExpected = kExpectNothing;
    // Marks which generation of the exchange this result belongs to.
    m_sExchange.m_uAnswered = m_sExchange.m_uGeneration;
    // Signalled last, when the result and the generation are already in place for whoever waits.
    m_mReplySemaphore.Signal();
}

void CMidiManager::JudgeIdentityReply(const std::uint8_t *bytes, int count)
{
    tagIdentityReply mReply;
    // Other gear on the same port may answer too: only the instrument's family counts.
    if (!ParseIdentityReply(bytes, count, mReply) || mReply.m_nFamily != kIdentityFamily)
        return;
    // Identity and channel are stored before the exchange finishes, so both are set when the
    // semaphore is signalled.
    m_sIdentity = mReply;
    SetChannel(mReply.m_nChannel);
    FinishAnswer(kResultSuccess);
}

void CMidiManager::JudgeAcknowledgement(const std::uint8_t *bytes, int count)
{
    if (m_sExchange.m_nExpected != kExpectAcknowledgement)
        return;
    // The verdict has three outcomes: a message that is no answer leaves the exchange open for a
    // later one, while success and any other verdict both close it.
    const EVerdict eVerdict = CheckAcknowledgement(bytes, count);
    if (eVerdict == EVerdict::kNotAnAnswer)
        return;
    FinishAnswer(eVerdict == EVerdict::kSuccess ? kResultSuccess : kResultFailure);
}

void CMidiManager::JudgeProgramDump(const std::uint8_t *bytes, int count)
{
    if (m_sExchange.m_nExpected != kExpectDump)
        return;
    // A negative number skips the number checks, leaving the choice to CheckProgramDump.
    const int nRequested = m_sExchange.m_nNumber;
    const bool bNumbered = CheckMessage(kRowProgramDump, bytes, count, false);
    if (nRequested >= 0)
    {
        // A numbered request is answered only by the dump of that number, so that a late or
        // repeated dump of another program never lands in this program's slot.
        if (CheckMessage(kRowCurrentProgramDump, bytes, count, false))
            return;
        // With 5 requested, a dump numbered 4 is ignored and the exchange stays open for the right
        // one.
        if (bNumbered && GetMessageValue(kRowProgramDump, bytes, count) != nRequested)
            return;
    }
    int nOffset = 0;
    const EVerdict eVerdict = CheckProgramDump(bytes, count, nOffset);
    if (eVerdict == EVerdict::kNotAnAnswer)
        return;
    if (eVerdict == EVerdict::kSuccess)
    {
        // Only a good dump replaces the work program; after a failed one the earlier contents
        // remain. The block is filled before FinishAnswer signals.
        m_mWorkProgram.Clear();
        CIxoMidi::MidiToMemory(m_mWorkProgram.GetDataPtr(), bytes + nOffset, kProgramBlockSize);
    }
    FinishAnswer(eVerdict == EVerdict::kSuccess ? kResultSuccess : kResultFailure);
}

void CMidiManager::JudgeGlobalDump(const std::uint8_t *bytes, int count)
{
    if (m_sExchange.m_nExpected != kExpectDump)
        return;
    int nOffset = 0;
    const EVerdict eVerdict = CheckGlobalDump(bytes, count, nOffset);
    if (eVerdict == EVerdict::kNotAnAnswer)
        return;
    if (eVerdict == EVerdict::kSuccess)
    {
        // As with programs, a failed dump leaves the earlier work block untouched.
        m_mWorkGlobal.Clear();
        CIxoMidi::MidiToMemory(m_mWorkGlobal.GetDataPtr(), bytes + nOffset, kGlobalBlockSize);
    }
    FinishAnswer(eVerdict == EVerdict::kSuccess ? kResultSuccess : kResultFailure);
}

void CMidiManager::PostParameterChange(const std::uint8_t *bytes, int count)
{
    int nSection = 0, nNumber = 0, nValue = 0;
    if (!ParseParameterChange(bytes, count, nSection, nNumber, nValue))
        return;
    // The program block is written only on the main thread.
    CQamMessageDispatchEngine *pEngine = GetHost().GetDispatchEngine();
    // Without a dispatch engine the change is dropped. The receiver gets section, number and value
    // back in this order as p1 to p3.
    if (pEngine != nullptr)
        pEngine->SendMessage(&m_mParameterReceiver, nSection, nNumber, nValue, 0, nullptr, true);
}

// ---- Main thread ---------------------------------------------------------------------------

void CMidiManager::CParameterChangeReceiver::OnQamMessageReceived(std::int32_t p1, std::int32_t p2, std::int32_t p3,
                                                                  std::int32_t /*p4*/, void * /*data*/)
{
    m_rManager.ApplyParameterChange(p1, p2, p3);
}

bool CMidiManager::SetDeviceParameter(CDoviProgramData *data, int section, int number, int value)
{
    // Negative ids are refused before the casts below, where -1 would turn into 4294967295.
    if (data == nullptr || section < 0 || number < 0)
        return false;
    CDoviIdConverter *pConverter = DoviGetIdConverter();
    CDoviProgramAccessor *pAccessor = DoviGetProgramAccessor();
    if (pConverter == nullptr || pAccessor == nullptr)
        return false;
    tagDoviDeviceParamId mDevice = DevId(static_cast<std::uint32_t>(section), static_cast<std::uint32_t>(number));
    tagDoviCommonParamId mId{};
    // An id without a common counterpart writes nothing and returns false, so the caller sends no
    // window message.
    if (!pConverter->DeviceToCommon(mDevice, mId))
        return false;
    pAccessor->SetParameter(data, mId, value);
    return true;
}

void CMidiManager::ApplyParameterChange(int section, int number, int value)
{
    CMidiManagerHost &rHost = GetHost();
    // The setting and the current program are read now, not on arrival, so a queued change is
    // dropped if reception has been switched off since, and otherwise lands in the program that is
    // current now.
    if (!rHost.GetMidiSettings().m_bReceiveParameterChange)
        return;
    const tagMidiCurrentProgram mCurrent = rHost.GetCurrentProgram();
    if (!mCurrent.m_bValid || mCurrent.m_pProgram == nullptr)
        return;
    if (!SetDeviceParameter(mCurrent.m_pProgram, section, number, value))
        return;
    const int nProgram = mCurrent.m_sInfo.m_iProgram;
    rHost.SendMessageToAllWindow(kWindowMessageParameterChanged, nProgram, -1, mCurrent.m_sInfo.m_iSerial, -1);
    // Numbers 0 to 7 of section 0 are the characters of the name. Number 3 therefore refreshes the
    // extracted name and sends both messages, while number 8 sends only the first. Negative
    // numbers were already refused by SetDeviceParameter.
    if (section == 0 && number <= kLastNameCharacter)
    {
        mCurrent.m_pProgram->ExtractName();
        rHost.SendMessageToAllWindow(kWindowMessageProgramReplaced, nProgram, -1, -1, 0);
    }
}
