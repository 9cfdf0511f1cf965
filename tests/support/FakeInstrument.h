#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CHeadlessMidiBackend;

// A stand-in for the instrument on its own thread. It answers the device inquiry and the device
// search, the current-program, program and global dump requests with packed dumps of its own 200
// programs, edit buffer and global block, stores program and global writes with the success
// acknowledgement and keeps the parameter changes it gets, applying them to its edit buffer while the
// parameter engine runs. Each kind of request can be scripted
// to go wrong in one of the ways a real device does.
class CFakeInstrument
{
public:
    using Bytes = std::vector<std::uint8_t>;

    static constexpr int kNumPrograms = 200;
    static constexpr std::size_t kProgramSize = 352;
    static constexpr std::size_t kGlobalSize = 164;

    enum class ERequest
    {
        kDeviceInquiry,
        kDeviceSearch,
        kCurrentProgram,
        kProgram,
        kGlobal,
        kCurrentProgramWrite,
        kProgramWrite,
        kGlobalWrite,
        kParameterChange
    };

    enum class EBehaviour
    {
        kNormal,
        kSilent,        // no answer, nothing stored
        kLate,          // the answer after the late delay
        kTwice,         // the answer sent two times
        kFailureAck,    // the failure acknowledgement (function 24) instead of the answer
        kShortDump,     // a dump one packed byte short
        kForeignFamily, // identity or device-search reply of another family
        kEcho           // sends back exactly what it received
    };

    struct tagParameterChange
    {
        int m_nSection = 0;
        int m_nNumber = 0;
        int m_nValue = 0;
        bool operator==(const tagParameterChange &) const = default;
    };

    // Ports "<device> - MIDI Out" (its source) and "<device> - MIDI In" (its destination).
    static std::unique_ptr<CFakeInstrument> OnHeadless(CHeadlessMidiBackend &backend,
                                                       const std::string &device = "Lyrant Durid");
    // Two JACK clients of the running server: "<client>:MIDI Out" and "<client> In:MIDI In".
    // Null when the server refuses them.
    static std::unique_ptr<CFakeInstrument> OnJack(const std::string &client = "Lyrant Durid");

    ~CFakeInstrument();
    CFakeInstrument(const CFakeInstrument &) = delete;
    CFakeInstrument &operator=(const CFakeInstrument &) = delete;

    // The display names the editor sees for the instrument's output and input.
    std::string GetSourceName() const { return m_sSourceName; }
    std::string GetDestinationName() const { return m_sDestinationName; }

    void SetChannel(int channel);
    int GetChannel() const;
    // The next `times` requests of the kind behave so; a negative count means from now on.
    void SetBehaviour(ERequest request, EBehaviour behaviour, int times = 1);
    void SetLateDelay(std::chrono::milliseconds delay);

    Bytes GetProgram(int index) const;
    void SetProgram(int index, const Bytes &block);
    Bytes GetEditBuffer() const;
    Bytes GetGlobal() const;
    std::vector<tagParameterChange> GetParameterChanges() const;

    // Every complete System Exclusive message received, in order.
    std::vector<Bytes> GetReceived() const;
    bool WaitForReceived(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Every message sent, in order.
    std::vector<Bytes> GetSent() const;
    bool WaitForSent(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // A change is recorded after its message counts as received: wait for the record itself.
    bool WaitForParameterChanges(std::size_t count,
                                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // The answers as the instrument sends them.
    Bytes IdentityReply(bool foreign = false) const;
    Bytes DeviceSearchReply(std::uint8_t echo, bool foreign = false) const;
    Bytes ProgramDump(int index) const;
    Bytes CurrentProgramDump() const;
    Bytes GlobalDump() const;
    Bytes Acknowledgement(bool success) const;

    struct tagTransport;

private:
    explicit CFakeInstrument(std::unique_ptr<tagTransport> transport);
    void Start();
    void OnBytes(const std::uint8_t *bytes, std::size_t count);
    void Run();
    void Handle(const Bytes &message);
    EBehaviour NextBehaviour(ERequest request);
    void Answer(EBehaviour behaviour, const Bytes &answer, const Bytes &request);
    void SendNow(const Bytes &message);
    Bytes Header(std::uint8_t function) const;
    bool IsOwnHeader(const Bytes &message, std::uint8_t function) const;
    Bytes Dump(std::uint8_t function, const Bytes *number, const Bytes &block) const;
    bool Unpack(const Bytes &message, std::size_t offset, Bytes &block) const;
    void ApplyToEditBuffer(int section, int number, int value); // m_mMutex held

    std::unique_ptr<tagTransport> m_pTransport;
    std::string m_sSourceName;
    std::string m_sDestinationName;

    mutable std::mutex m_mMutex;
    mutable std::condition_variable m_mChanged;
    Bytes m_vAssembly;
    bool m_bAssembling = false;
    std::deque<Bytes> m_lIncoming;
    std::multimap<std::chrono::steady_clock::time_point, Bytes> m_mLate;
    std::vector<Bytes> m_lReceived;
    std::vector<Bytes> m_lSent;
    bool m_bStop = false;

    int m_nChannel = 0;
    std::chrono::milliseconds m_mLateDelay{6000};
    std::map<ERequest, std::deque<EBehaviour>> m_mScript;
    std::map<ERequest, EBehaviour> m_mAlways;
    std::vector<Bytes> m_lPrograms;
    Bytes m_vEditBuffer;
    Bytes m_vGlobal;
    std::vector<tagParameterChange> m_lParameterChanges;

    std::thread m_mThread;
};
