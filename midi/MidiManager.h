#pragma once

#include "foundation/QamMessageDispatchEngine.h"
#include "foundation/VemoSemaphore.h"
#include "midi/IxoMidiListener.h"
#include "midi/MidiManagerHost.h"
#include "sounddata/Global.h"
#include "sounddata/Program.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class CBank;
class CBankList;
class CDeviceLister;
class CDoviData;
class CDoviProgramData;
class CIxoMidi;
class CIxoMidiMessage;
class CProgramList;
class CVemoException;

// The one object through which every exchange with the instrument passes: it builds and
// recognises the instrument's System Exclusive messages from one table and keeps its channel.
class CMidiManager : public CIxoMidiListener
{
public:
    static constexpr int kNumMessages = 16;
    static constexpr int kMessageSize = 32;
    enum EMessageInfo
    {
        kInfoLength,
        kInfoCompare,
        kInfoValuePos,
        kInfoDataOffset,
        kNumInfo
    };
    enum EMessageRow
    {
        kRowDeviceInquiry = 0,
        kRowCurrentProgramRequest = 1,
        kRowProgramRequest = 2,
        kRowGlobalRequest = 3,
        kRowIdentityReply = 5,
        kRowCurrentProgramDump = 6,
        kRowProgramDump = 7,
        kRowGlobalDump = 8,
        kRowFailure26 = 11,
        kRowSuccess = 12,
        kRowFailure24 = 13
    };

    // The family bytes 6C 01 read two ways: as a 14-bit value in the identity reply, and as
    // (hi << 8) | lo in the device-search reply.
    static constexpr int kIdentityFamily = 236;
    static constexpr int kDeviceSearchFamily = 0x16C;
    static constexpr int kDeviceSearchMember = 1;

    static constexpr std::uint32_t kProgramBlockSize = 352;
    static constexpr std::uint32_t kGlobalBlockSize = 164;
    static constexpr int kParameterChangeSize = 14;
    static constexpr int kIdentityReplySize = 15;
    static constexpr int kDeviceSearchReplySize = 15;
    static constexpr int kDeviceSearchRequestSize = 6;

    static const std::uint8_t sm_pMessage[kNumMessages][kMessageSize];
    static const std::int32_t sm_mMessageInfo[kNumMessages][kNumInfo];

    struct tagIdentityReply
    {
        int m_nChannel = 0;
        std::int16_t m_nFamily = 0;
        std::int16_t m_nMember = 0;
        std::int16_t m_nVersionA = 0;
        std::int16_t m_nVersionB = 0;
    };

    struct tagDeviceSearchReply
    {
        std::int32_t m_nFamily = 0;
        std::int32_t m_nMember = 0;
        std::int32_t m_nVersion1213 = 0; // the word in reply bytes 12-13
        std::int32_t m_nVersion1011 = 0; // the word in reply bytes 10-11
        std::uint8_t m_nChannel = 0;
        std::uint8_t m_nFlag = 0;
        std::int32_t m_nOutputIndex = -1;
    };

    // How an awaited answer was judged.
    enum class EVerdict
    {
        kNotAnAnswer,
        kSuccess,
        kFailure
    };

    explicit CMidiManager(CIxoMidi *port);
    ~CMidiManager() override;

    CMidiManager(const CMidiManager &) = delete;
    CMidiManager &operator=(const CMidiManager &) = delete;

    bool Create();
    void Destroy();
    bool IsCreated() const { return m_bCreated; }
    bool IsMidiEnabled() const;

    int GetChannel() const { return m_nChannel.load(); }
    void SetChannel(int channel) { m_nChannel = channel & 0x0F; }

    // Sending: nothing goes out unless the manager is created and both ports are open; the
    // answer is the port's real result.
    bool SendMessage(int row);
    bool SendMessage(int row, int value);
    bool SendMessage(int row, int value, const std::uint8_t *data, int count);
    bool SendMessage3Bytes(int row, int value, const std::uint8_t *data, int count);
    bool SendDeviceInquiryRequest();
    bool SendParameterChange(int section, int number, int value);

    // Building: the exact bytes the Send forms put on the wire, with the current channel.
    std::vector<std::uint8_t> BuildMessage(int row) const;
    std::vector<std::uint8_t> BuildMessage(int row, int value) const;
    std::vector<std::uint8_t> BuildMessage(int row, int value, const std::uint8_t *data, int count) const;
    std::vector<std::uint8_t> BuildMessage3Bytes(int row, int value, const std::uint8_t *data, int count) const;
    std::vector<std::uint8_t> BuildParameterChange(int section, int number, int value) const;

    bool CheckMessage(int row, const std::uint8_t *bytes, int count, bool keepChannel) const;
    int GetMessageValue(int row, const std::uint8_t *bytes, int count) const;
    static std::uint32_t CalcDumpMessageSize(std::uint32_t count);

    static void IntValueTo2BytesMidiValue(int value, std::uint8_t *bytes);
    static int Midi2BytesValueToIntValue(const std::uint8_t *bytes);
    static void IntValueTo3BytesMidiValue(int value, std::uint8_t *bytes);
    static int Midi3BytesValueToIntValue(const std::uint8_t *bytes);

    // Recognising what the instrument sends.
    bool LearnChannel(const std::uint8_t *bytes, int count);
    static bool ParseIdentityReply(const std::uint8_t *bytes, int count, tagIdentityReply &reply);
    EVerdict CheckAcknowledgement(const std::uint8_t *bytes, int count) const;
    // On success dataOffset is where the packed block begins.
    EVerdict CheckProgramDump(const std::uint8_t *bytes, int count, int &dataOffset) const;
    EVerdict CheckGlobalDump(const std::uint8_t *bytes, int count, int &dataOffset) const;
    static bool ParseParameterChange(const std::uint8_t *bytes, int count, int &section, int &number, int &value);

    static std::vector<std::uint8_t> MakeDeviceSearchRequest(int destinationIndex);
    static bool ParseDeviceSearchReply(const std::uint8_t *bytes, int count, tagDeviceSearchReply &reply);

    CIxoMidi *GetMidi() const { return m_pMidi; }

protected:
    bool SendBytes(const std::vector<std::uint8_t> &bytes);
    static bool IsValidRow(int row) { return row >= 0 && row < kNumMessages; }
    void PatchChannel(int row, std::vector<std::uint8_t> &bytes) const;

    CIxoMidi *m_pMidi;
    bool m_bCreated = false;
    std::atomic<int> m_nChannel{0}; // learnt on the MIDI thread, read on the main thread

    // ---- Transfers, reporting, port selection and the device scan ----------------------------
    // (MidiManagerTransfer.cpp, MidiManagerTransferReceive.cpp, MidiManagerPorts.cpp)
public:
    enum EState
    {
        kStateIdle = 0,
        kStateDeviceInquiry = 1,
        kStateProgramWrite = 2,
        kStateGlobalWrite = 3,
        kStateProgramRequest = 5,
        kStateGlobalRequest = 6
    };
    enum EExpected
    {
        kExpectNothing = 0,
        kExpectAcknowledgement = 1,
        kExpectDump = 3
    };
    enum EResult
    {
        kResultNone = 0,
        kResultFailure = 1,
        kResultSuccess = 3
    };

    static constexpr int kReplyTimeoutMs = 5000;
    static constexpr int kTransferLockTimeoutMs = 50;
    static constexpr int kDeviceScanTimeoutMs = 300;
    static constexpr int kTickPeriodMs = 60;
    static constexpr int kNumPrograms = 200;

    // The application's services; none: a host that only localises and pumps events.
    void SetHost(CMidiManagerHost *host) { m_pHost = host; }
    CMidiManagerHost &GetHost() const;

    // The waits of the exchanges; tests shorten them.
    void SetReplyTimeout(int milliseconds) { m_nReplyTimeoutMs = milliseconds; }
    void SetTransferLockTimeout(int milliseconds) { m_nTransferLockTimeoutMs = milliseconds; }
    void SetDeviceScanTimeout(int milliseconds) { m_nDeviceScanTimeoutMs = milliseconds; }

    // Transfers: main thread, one at a time.
    bool DeviceInquiry();
    bool ReceiveProgram(CProgram *program, int number);
    bool SendProgram(CProgram *program, int number, bool reportNoDevice);
    bool ReceiveGlobal(CGlobal *global);
    bool SendGlobal(CGlobal *global);
    bool ReceiveAllProgram(CBank *bank);
    bool SendAllProgram(CBank *bank);
    bool ReceiveAllData(CBankList *bankList, bool showResult);
    bool WriteAllData(CBankList *bankList);
    bool ReceiveProgramFromCurrent(const tagCurrentProgramInfo &info, CProgram *program);
    bool SendProgramToCurrent(const tagCurrentProgramInfo &info, CProgram *program, bool reportNoDevice);
    // Items the last bulk receive replaced, also when it failed or was cancelled.
    int GetLastReceivedCount() const { return m_nLastReceivedCount; }

    // Ends the running bulk transfer or device scan after the current item.
    void TerminateProcess();
    void AllNoteOff();
    bool SendShortMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
    bool SendModeChange(int /*mode*/) { return false; }
    bool SendProgramChange(int /*number*/) { return false; }
    bool CheckTargetDevice() { return true; }
    bool CheckConnectableDevice() { return true; }
    tagIdentityReply GetIdentity() const;

    // Reporting.
    void OpenProgressWindow(const char *name);
    void CloseProgressWindow();
    void SetProgressDialogComment(const char *name);
    void ShowLogMessage(const char *name, bool ok, const juce::String &detail);
    void ShowResultMessage(const char *name, bool ok);
    void ShowErrorDialog(const char *name, const CVemoException &error, bool log);
    void ShowMidiMonitorMessage(const std::uint8_t *bytes, std::size_t count);

    bool WorkBufferAlloc(std::size_t size);
    void WorkBufferDelete();

    // Receive side (MIDI thread).
    using CIxoMidiListener::OnIxoMidiInLongMessageReceived;
    void OnIxoMidiInLongMessageReceived(CIxoMidi *port, const CIxoMidiMessage &message) override;
    void OnIxoMidiOutSysExSendComplete(CIxoMidi *, std::uint32_t) override {}
    void OnIxoMidiInReceiving(CIxoMidi *port, std::uint32_t count, const std::uint8_t *bytes) override;
    // A received parameter change, on the main thread.
    void ApplyParameterChange(int section, int number, int value);
    // Writes a value addressed by the instrument's section and number through the program
    // accessor; false when the address is unknown or the parameter engine is not running.
    static bool SetDeviceParameter(CDoviProgramData *data, int section, int number, int value);

    // Port selection (main thread).
    bool MidiInOpenByIndex(int index);
    bool MidiOutOpenByIndex(int index);
    bool MidiInOpenByName(const char *name);
    bool MidiOutOpenByName(const char *name);
    void MidiInClose();
    void MidiOutClose();
    void MidiDeviceClose();
    // Opens the saved ports or the first instrument the device scan finds; true when both are open.
    bool MidiDeviceOpen();
    bool IsPortsOpen() const { return m_bPortsOpen; }

private:
    struct tagExchange
    {
        int m_nState = kStateIdle;
        int m_nExpected = kExpectNothing;
        int m_nResult = kResultNone;
        int m_nNumber = -1;            // the program number requested, -1 for none
        std::uint32_t m_uGeneration = 0; // of the request in flight
        std::uint32_t m_uAnswered = 0;   // of the last request judged
    };

    // Dispatch-engine listener that applies received parameter changes on the main thread.
    class CParameterChangeReceiver : public CQamMessageDispatchListener
    {
    public:
        explicit CParameterChangeReceiver(CMidiManager &manager) : m_rManager(manager) {}
        void OnQamMessageReceived(std::int32_t p1, std::int32_t p2, std::int32_t p3, std::int32_t p4,
                                  void *data) override;

    private:
        CMidiManager &m_rManager;
    };

    juce::String L(const juce::String &key) const;
    bool RunTransfer(const char *name, int progressMax, bool single, bool reportNoDevice,
                     const std::function<bool()> &work);
    std::uint32_t BeginRequest(int state, int expected, int number);
    void ClearExchange();
    int AwaitAnswer(std::uint32_t generation);
    void Exchange(int state, int expected, int number, const std::vector<std::uint8_t> &request);
    void SetProgressValue(int value);
    std::vector<std::uint8_t> PackBlock(CDoviData &data, std::uint32_t size) const;

    bool ReceiveAllProgramsStep(CProgramList &list, int &progress, CBank *bank);
    bool WriteAllProgramsStep(CProgramList &list, int &progress);
    void ReceiveGlobalStep(CGlobal &target);
    bool WriteGlobalStep(CGlobal &global, int &progress);

    void HandleReceived(const std::uint8_t *bytes, int count);
    void JudgeAnswer(const std::uint8_t *bytes, int count);
    void JudgeIdentityReply(const std::uint8_t *bytes, int count);
    void JudgeAcknowledgement(const std::uint8_t *bytes, int count);
    void JudgeProgramDump(const std::uint8_t *bytes, int count);
    void JudgeGlobalDump(const std::uint8_t *bytes, int count);
    void FinishAnswer(int result);
    void PostParameterChange(const std::uint8_t *bytes, int count);

    bool OpenByName(bool input, const char *name);
    void LogPortOpen(bool input, bool ok, const std::string &name);
    bool ScanForInstrument();

    CMidiManagerHost *m_pHost = nullptr;
    CVemoSemaphore m_mReplySemaphore{0, 0, "Midi::Semaphore"};
    CVemoSemaphore m_mTransferLock{0, 1, "Midi::ExclusiveSmephore"};
    bool m_bProgressOpen = false;
    char m_szLastError[256] = {};
    std::atomic<bool> m_bContinue{false};
    bool m_bPortsOpen = false;

    mutable std::mutex m_mExchangeMutex; // the exchange record, the work objects and the identity
    tagExchange m_sExchange;
    CProgram m_mWorkProgram; // dumps are unpacked here on the MIDI thread
    CGlobal m_mWorkGlobal;
    tagIdentityReply m_sIdentity;

    std::vector<std::uint8_t> m_vWorkBuffer;
    std::atomic<bool> m_bInMessage{false};
    int m_nReplyTimeoutMs = kReplyTimeoutMs;
    int m_nTransferLockTimeoutMs = kTransferLockTimeoutMs;
    int m_nDeviceScanTimeoutMs = kDeviceScanTimeoutMs;
    int m_nLastReceivedCount = 0;

    std::mutex m_mScanMutex;
    CDeviceLister *m_pScan = nullptr; // the scan in progress, for TerminateProcess

    CParameterChangeReceiver m_mParameterReceiver{*this}; // last: its queued messages go first
};
