/*
 * Builds the instrument's MIDI messages as byte vectors and decodes the ones that come back. The
 * templates in sm_pMessage and the offsets in sm_mMessageInfo share one row index and must stay in
 * step, since the builders and CheckMessage read both. The send methods build a complete vector
 * and pass it to SendBytes, which needs both ports open and shows the bytes to the monitor once
 * the port has taken them. The check and parse methods only classify or decode a block;
 * LearnChannel is the exception, as it stores the channel that later builds put into their header.
 */
#include "foundation/IxoDebug.h"
#include "midi/IxoMidi.h"
#include "midi/MidiManager.h"

#include <algorithm>

// The low nibble of the third byte, 0x30, is left zero for PatchChannel to fill with the channel.
#define H 0xF0, 0x7D, 0x30, 0x00, 0x01, 0x6C

// Rows shorter than kMessageSize are filled up with zeros, so the real length must come from
// sm_mMessageInfo. Rows that carry data end without 0xF7, which BuildMessage appends after the
// data.
const std::uint8_t CMidiManager::sm_pMessage[kNumMessages][kMessageSize] = {
    {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7},
    {H, 0x10, 0xF7},
    {H, 0x1C, 0x00, 0x00, 0xF7},
    {H, 0x0E, 0xF7},
    {H, 0x12, 0xF7},
    {0xF0, 0x7E, 0x00, 0x06, 0x02},
    {H, 0x40},
    {H, 0x4C, 0x00, 0x00},
    {H, 0x51},
    {H, 0x4E, 0x00, 0x00, 0xF7},
    {H, 0x42, 0x00, 0x00, 0x00, 0x04, 0xF7},
    {H, 0x26, 0xF7},
    {H, 0x23, 0xF7},
    {H, 0x24, 0xF7},
    {H, 0x21, 0xF7},
    {H, 0x22, 0xF7},
};

#undef H

// Each entry gives the template length, the number of leading bytes to compare, the value position
// and the data offset; zero in the last two means none. {9, 7, 7, 9} is a nine-byte template
// matched on seven bytes, with a two-byte value at 7 and data from 9.
const std::int32_t CMidiManager::sm_mMessageInfo[kNumMessages][kNumInfo] = {
    {6, 6, 0, 0},  {8, 8, 0, 0},  {10, 7, 7, 0}, {8, 8, 0, 0}, {8, 8, 0, 0},   {15, 5, 0, 0},
    {7, 7, 0, 7},  {9, 7, 7, 9},  {7, 7, 0, 7},  {10, 7, 7, 0}, {12, 7, 7, 0}, {8, 8, 0, 0},
    {8, 8, 0, 0},  {8, 8, 0, 0},  {8, 8, 0, 0},  {8, 8, 0, 0},
};

namespace
{
constexpr std::uint8_t kInstrumentHeader[6] = {0xF0, 0x7D, 0x30, 0x00, 0x01, 0x6C};
constexpr std::uint8_t kParameterChangeFunction = 0x41;
constexpr std::uint8_t kDeviceSearchHeader[4] = {0xF0, 0x7D, 0x50, 0x01};

std::uint32_t DumpLength(int row, std::uint32_t blockSize)
{
    return static_cast<std::uint32_t>(CMidiManager::sm_mMessageInfo[row][CMidiManager::kInfoLength]) +
           CMidiManager::CalcDumpMessageSize(blockSize) + 1;
}

// The high byte is shifted by 8, not by 7 as in Midi2BytesValueToIntValue: 0x01 0x01 gives 257
// here and 129 there.
int SearchWord(const std::uint8_t *bytes, int lo)
{
    return ((bytes[lo + 1] & 0x7F) << 8) | (bytes[lo] & 0x7F);
}
} // namespace

// The port is borrowed and must outlive the manager, whose destructor still calls RemoveListener
// on it. A null port is accepted and leaves MIDI disabled.
CMidiManager::CMidiManager(CIxoMidi *port) : m_pMidi(port)
{
    if (m_pMidi != nullptr)
        m_pMidi->SetListener(this);
}

CMidiManager::~CMidiManager()
{
    Destroy();
    if (m_pMidi != nullptr)
        m_pMidi->RemoveListener(this);
}

bool CMidiManager::Create()
{
    if (m_bCreated)
    {
        IxoDebugPrintf("CMidiManager::Create : %s", "CMidiManager is already created.");
        return false;
    }
    m_bCreated = true;
    return true;
}

// Does nothing unless Create has run, so the destructor can call it again after an explicit
// Destroy. The MIDI ports stay as they are.
void CMidiManager::Destroy()
{
    if (!m_bCreated)
        return;
    CloseProgressWindow();
    WorkBufferDelete();
    m_bCreated = false;
}

// Both directions are needed, since a request sent without an open input could never see its
// answer.
bool CMidiManager::IsMidiEnabled() const
{
    return m_bCreated && m_pMidi != nullptr && m_pMidi->MidiInIsOpen() && m_pMidi->MidiOutIsOpen();
}

// The third byte of the device inquiry, 0x7F, is no channel field and stays. Elsewhere only the
// low nibble changes: 0x30 with channel 5 becomes 0x35.
void CMidiManager::PatchChannel(int row, std::vector<std::uint8_t> &bytes) const
{
    if (row == kRowDeviceInquiry || bytes.size() < 3)
        return;
    bytes[2] = static_cast<std::uint8_t>((sm_pMessage[row][2] & 0xF0) | m_nChannel.load());
}

std::vector<std::uint8_t> CMidiManager::BuildMessage(int row) const
{
    if (!IsValidRow(row))
        return {};
    const int nLength = sm_mMessageInfo[row][kInfoLength];
    std::vector<std::uint8_t> vBytes(sm_pMessage[row], sm_pMessage[row] + nLength);
    PatchChannel(row, vBytes);
    return vBytes;
}

// A row without a value position ignores the value. In the row with function 0x1C, value 200 is
// written as 0x48 0x01 at positions 7 and 8, before the 0xF7.
std::vector<std::uint8_t> CMidiManager::BuildMessage(int row, int value) const
{
    std::vector<std::uint8_t> vBytes = BuildMessage(row);
    if (vBytes.empty())
        return vBytes;
    const int nValuePos = sm_mMessageInfo[row][kInfoValuePos];
    if (nValuePos > 0 && nValuePos + 2 <= static_cast<int>(vBytes.size()))
        IntValueTo2BytesMidiValue(value, vBytes.data() + nValuePos);
    return vBytes;
}

// A negative count, or a positive one without data, gives an empty vector, which SendBytes
// refuses. With a data offset of 9, n data bytes make a message of n + 10 bytes.
std::vector<std::uint8_t> CMidiManager::BuildMessage(int row, int value, const std::uint8_t *data, int count) const
{
    if (!IsValidRow(row) || count < 0 || (count > 0 && data == nullptr))
        return {};
    const int nLength = sm_mMessageInfo[row][kInfoLength];
    const int nValuePos = sm_mMessageInfo[row][kInfoValuePos];
    // A row without a data offset takes its data after the template, never over its header.
    const int nDataOffset = sm_mMessageInfo[row][kInfoDataOffset] > 0 ? sm_mMessageInfo[row][kInfoDataOffset] : nLength;
    std::vector<std::uint8_t> vBytes(static_cast<std::size_t>(std::max(nLength, nDataOffset) + count + 1), 0);
    std::copy(sm_pMessage[row], sm_pMessage[row] + nLength, vBytes.begin());
    PatchChannel(row, vBytes);
    if (nValuePos > 0)
        IntValueTo2BytesMidiValue(value, vBytes.data() + nValuePos);
    if (count > 0)
        std::copy(data, data + count, vBytes.begin() + nDataOffset);
    vBytes.back() = 0xF7;
    return vBytes;
}

// Builds the two-byte form with value 0 and then widens the field, so the data starts one byte
// later than kInfoDataOffset says.
std::vector<std::uint8_t> CMidiManager::BuildMessage3Bytes(int row, int value, const std::uint8_t *data,
                                                           int count) const
{
    std::vector<std::uint8_t> vBytes = BuildMessage(row, 0, data, count);
    if (vBytes.empty())
        return vBytes;
    const int nValuePos = sm_mMessageInfo[row][kInfoValuePos];
    if (nValuePos <= 0)
        return vBytes;
    // The value grows by one byte; what follows it moves up.
    vBytes.insert(vBytes.begin() + nValuePos + 2, 0);
    IntValueTo3BytesMidiValue(value, vBytes.data() + nValuePos);
    return vBytes;
}

// Header and function take bytes 0 to 6, three low-byte-first pairs take 7 to 12, and 0xF7 is at
// 13; ParseParameterChange relies on the same layout.
std::vector<std::uint8_t> CMidiManager::BuildParameterChange(int section, int number, int value) const
{
    std::vector<std::uint8_t> vBytes(kInstrumentHeader, kInstrumentHeader + 6);
    vBytes[2] = static_cast<std::uint8_t>(0x30 | m_nChannel.load());
    vBytes.push_back(kParameterChangeFunction);
    vBytes.resize(kParameterChangeSize, 0);
    IntValueTo2BytesMidiValue(section, vBytes.data() + 7);
    IntValueTo2BytesMidiValue(number, vBytes.data() + 9);
    IntValueTo2BytesMidiValue(value, vBytes.data() + 11);
    vBytes[13] = 0xF7;
    return vBytes;
}

// An empty vector stands for a failed build and counts as a failed send.
bool CMidiManager::SendBytes(const std::vector<std::uint8_t> &bytes)
{
    if (!IsMidiEnabled() || bytes.empty())
        return false;
    if (!m_pMidi->Out(static_cast<std::uint32_t>(bytes.size()), bytes.data()))
        return false;
    ShowMidiMonitorMessage(bytes.data(), bytes.size());
    return true;
}

bool CMidiManager::SendMessage(int row)
{
    return SendBytes(BuildMessage(row));
}

bool CMidiManager::SendMessage(int row, int value)
{
    return SendBytes(BuildMessage(row, value));
}

bool CMidiManager::SendMessage(int row, int value, const std::uint8_t *data, int count)
{
    return SendBytes(BuildMessage(row, value, data, count));
}

bool CMidiManager::SendMessage3Bytes(int row, int value, const std::uint8_t *data, int count)
{
    return SendBytes(BuildMessage3Bytes(row, value, data, count));
}

bool CMidiManager::SendDeviceInquiryRequest()
{
    return SendBytes(BuildMessage(kRowDeviceInquiry));
}

bool CMidiManager::SendParameterChange(int section, int number, int value)
{
    return SendBytes(BuildParameterChange(section, number, value));
}

// Matches a prefix only, so longer input is accepted and callers check the full length where it
// matters. Without keepChannel the low nibble of byte 2 is ignored, and an answer from any channel
// fits.
bool CMidiManager::CheckMessage(int row, const std::uint8_t *bytes, int count, bool keepChannel) const
{
    if (!IsValidRow(row) || bytes == nullptr)
        return false;
    const int nCompare = sm_mMessageInfo[row][kInfoCompare];
    if (count < nCompare)
        return false;
    for (int i = 0; i < nCompare; ++i)
    {
        std::uint8_t nExpected = sm_pMessage[row][i];
        std::uint8_t nGot = bytes[i];
        if (i == 2 && !keepChannel)
        {
            nExpected &= 0xF0;
            nGot &= 0xF0;
        }
        if (nExpected != nGot)
            return false;
    }
    return true;
}

// Tests the length but not the row's prefix, so the caller has to match the message with
// CheckMessage first.
int CMidiManager::GetMessageValue(int row, const std::uint8_t *bytes, int count) const
{
    if (!IsValidRow(row) || bytes == nullptr)
        return -1;
    const int nValuePos = sm_mMessageInfo[row][kInfoValuePos];
    if (nValuePos <= 0 || count < nValuePos + 2)
        return -1;
    return Midi2BytesValueToIntValue(bytes + nValuePos);
}

std::uint32_t CMidiManager::CalcDumpMessageSize(std::uint32_t count)
{
    return CIxoMidi::CalcDumpMessageSize(count);
}

// The low seven bits go first, and bit 7 stays clear as MIDI requires of data bytes. Only values
// from -8192 to 8191 are read back unchanged, because higher bits are dropped.
void CMidiManager::IntValueTo2BytesMidiValue(int value, std::uint8_t *bytes)
{
    bytes[0] = static_cast<std::uint8_t>(value & 0x7F);
    bytes[1] = static_cast<std::uint8_t>((value >> 7) & 0x7F);
}

// Bit 13 is the sign: 0x7F 0x7F gives 16383 and then -1, while 0x00 0x40 gives 8192 and then
// -8192.
int CMidiManager::Midi2BytesValueToIntValue(const std::uint8_t *bytes)
{
    const int nValue = (bytes[0] & 0x7F) | ((bytes[1] & 0x7F) << 7);
    return (nValue & 0x2000) != 0 ? nValue - 0x4000 : nValue;
}

// Covers 21 bits: 20000 becomes 0x20 0x1C 0x01. Its reader has no sign bit, so the range is 0 to
// 2097151.
void CMidiManager::IntValueTo3BytesMidiValue(int value, std::uint8_t *bytes)
{
    bytes[0] = static_cast<std::uint8_t>(value & 0x7F);
    bytes[1] = static_cast<std::uint8_t>((value >> 7) & 0x7F);
    bytes[2] = static_cast<std::uint8_t>((value >> 14) & 0x7F);
}

int CMidiManager::Midi3BytesValueToIntValue(const std::uint8_t *bytes)
{
    return (bytes[0] & 0x7F) | ((bytes[1] & 0x7F) << 7) | ((bytes[2] & 0x7F) << 14);
}

// Accepts the instrument's header on any channel, followed by at least one more byte. On a
// mismatch the old channel stays.
bool CMidiManager::LearnChannel(const std::uint8_t *bytes, int count)
{
    if (bytes == nullptr || count <= 6)
        return false;
    for (int i = 0; i < 6; ++i)
    {
        const std::uint8_t nMask = i == 2 ? 0xF0 : 0xFF;
        if ((bytes[i] & nMask) != (kInstrumentHeader[i] & nMask))
            return false;
    }
    m_nChannel = bytes[2] & 0x0F;
    return true;
}

// Byte 2 carries the channel, so it is compared as 0, the template's value; byte 5 is not
// examined. The reply is written only after the checks have passed.
bool CMidiManager::ParseIdentityReply(const std::uint8_t *bytes, int count, tagIdentityReply &reply)
{
    if (bytes == nullptr || count != kIdentityReplySize)
        return false;
    for (int i = 0; i < 5; ++i)
    {
        const std::uint8_t nGot = i == 2 ? 0 : bytes[i];
        if (nGot != sm_pMessage[kRowIdentityReply][i])
            return false;
    }
    reply.m_nChannel = bytes[2] & 0x0F;
    reply.m_nFamily = static_cast<std::int16_t>(Midi2BytesValueToIntValue(bytes + 6));
    reply.m_nMember = static_cast<std::int16_t>(Midi2BytesValueToIntValue(bytes + 8));
    reply.m_nVersionA = static_cast<std::int16_t>(Midi2BytesValueToIntValue(bytes + 10));
    reply.m_nVersionB = static_cast<std::int16_t>(Midi2BytesValueToIntValue(bytes + 12));
    return true;
}

CMidiManager::EVerdict CMidiManager::CheckAcknowledgement(const std::uint8_t *bytes, int count) const
{
    if (CheckMessage(kRowSuccess, bytes, count, false))
        return EVerdict::kSuccess;
    if (CheckMessage(kRowFailure24, bytes, count, false) || CheckMessage(kRowFailure26, bytes, count, false))
        return EVerdict::kFailure;
    return EVerdict::kNotAnAnswer;
}

// Either dump form is accepted, whichever was requested. On kSuccess the whole packed block is
// present and dataOffset is its start: 9 behind a program number, 7 for the current program. A
// matching dump that is too short is a failure, and dataOffset then stays unset.
CMidiManager::EVerdict CMidiManager::CheckProgramDump(const std::uint8_t *bytes, int count, int &dataOffset) const
{
    if (CheckMessage(kRowProgramDump, bytes, count, false))
    {
        if (count < static_cast<int>(DumpLength(kRowProgramDump, kProgramBlockSize)))
            return EVerdict::kFailure;
        dataOffset = sm_mMessageInfo[kRowProgramDump][kInfoDataOffset];
        return EVerdict::kSuccess;
    }
    if (CheckMessage(kRowCurrentProgramDump, bytes, count, false))
    {
        if (count < static_cast<int>(DumpLength(kRowCurrentProgramDump, kProgramBlockSize)))
            return EVerdict::kFailure;
        dataOffset = sm_mMessageInfo[kRowCurrentProgramDump][kInfoDataOffset];
        return EVerdict::kSuccess;
    }
    if (CheckMessage(kRowFailure24, bytes, count, false) || CheckMessage(kRowFailure26, bytes, count, false))
        return EVerdict::kFailure;
    return EVerdict::kNotAnAnswer;
}

CMidiManager::EVerdict CMidiManager::CheckGlobalDump(const std::uint8_t *bytes, int count, int &dataOffset) const
{
    if (CheckMessage(kRowGlobalDump, bytes, count, false))
    {
        if (count < static_cast<int>(DumpLength(kRowGlobalDump, kGlobalBlockSize)))
            return EVerdict::kFailure;
        dataOffset = sm_mMessageInfo[kRowGlobalDump][kInfoDataOffset];
        return EVerdict::kSuccess;
    }
    if (CheckMessage(kRowFailure24, bytes, count, false) || CheckMessage(kRowFailure26, bytes, count, false))
        return EVerdict::kFailure;
    return EVerdict::kNotAnAnswer;
}

// The size must match exactly and the channel is ignored. The outputs stay untouched when the
// result is false.
bool CMidiManager::ParseParameterChange(const std::uint8_t *bytes, int count, int &section, int &number, int &value)
{
    if (bytes == nullptr || count != kParameterChangeSize)
        return false;
    for (int i = 0; i < 6; ++i)
    {
        const std::uint8_t nMask = i == 2 ? 0xF0 : 0xFF;
        if ((bytes[i] & nMask) != (kInstrumentHeader[i] & nMask))
            return false;
    }
    if (bytes[6] != kParameterChangeFunction)
        return false;
    section = Midi2BytesValueToIntValue(bytes + 7);
    number = Midi2BytesValueToIntValue(bytes + 9);
    value = Midi2BytesValueToIntValue(bytes + 11);
    return true;
}

// The index travels plus one, and ParseDeviceSearchReply takes one off again: output 0 is sent as
// 1. Seven bits are kept, so indexes up to 126 survive.
std::vector<std::uint8_t> CMidiManager::MakeDeviceSearchRequest(int destinationIndex)
{
    return {0xF0, 0x7D, 0x50, 0x00, static_cast<std::uint8_t>((destinationIndex + 1) & 0x7F), 0xF7};
}

// Byte 3 is 0x01 here and 0x00 in a request. Byte 4 packs the channel into its low nibble and the
// flag into bit 4: 0x13 is channel 3 with flag 1.
bool CMidiManager::ParseDeviceSearchReply(const std::uint8_t *bytes, int count, tagDeviceSearchReply &reply)
{
    if (bytes == nullptr || count != kDeviceSearchReplySize)
        return false;
    if (!std::equal(kDeviceSearchHeader, kDeviceSearchHeader + 4, bytes))
        return false;
    reply.m_nChannel = bytes[4] & 0x0F;
    reply.m_nFlag = (bytes[4] >> 4) & 0x01;
    reply.m_nOutputIndex = static_cast<std::int32_t>(bytes[5]) - 1;
    reply.m_nFamily = SearchWord(bytes, 6);
    reply.m_nMember = SearchWord(bytes, 8);
    reply.m_nVersion1011 = SearchWord(bytes, 10);
    reply.m_nVersion1213 = SearchWord(bytes, 12);
    return true;
}
