#pragma once

#include "midi/IxoMidiListener.h"

#include <atomic>
#include <cstdint>
#include <vector>

class CIxoMidi;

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
};
