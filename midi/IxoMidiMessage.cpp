/*
 * Stores a MIDI message as a plain byte vector and answers questions about it by looking at the
 * bytes on each call, so nothing is cached and a change to a byte shows at once. Almost every
 * query rests on IsMetaEvent, because 0xFF opens a meta event but is also the System Reset status.
 * Channel and parameter getters answer 0 when the message has no such byte or is a meta event. The
 * pointers handed out lead into the vector, so they last only until the message is assigned to or
 * destroyed.
 */
#include "midi/IxoMidiMessage.h"

#include <algorithm>

namespace
{
constexpr std::uint32_t kMaxMetaSize = 255;
}

CIxoMidiMessage::CIxoMidiMessage() = default;

CIxoMidiMessage::CIxoMidiMessage(std::uint8_t byte0, std::uint8_t byte1, std::uint8_t byte2, std::int64_t timeStamp)
    : m_vBytes{byte0, byte1, byte2}, m_nTimeStamp(timeStamp)
{
}

CIxoMidiMessage::CIxoMidiMessage(std::uint8_t byte0, std::uint8_t byte1, std::int64_t timeStamp)
    : m_vBytes{byte0, byte1}, m_nTimeStamp(timeStamp)
{
}

CIxoMidiMessage::CIxoMidiMessage(std::uint8_t byte0, std::int64_t timeStamp) : m_vBytes{byte0}, m_nTimeStamp(timeStamp)
{
}

CIxoMidiMessage::CIxoMidiMessage(const std::uint8_t *bytes, std::uint32_t size)
{
    // A null pointer leaves the message empty whatever the size says; the time stamp stays 0
    // either way.
    if (bytes != nullptr)
        m_vBytes.assign(bytes, bytes + size);
}

CIxoMidiMessage::CIxoMidiMessage(std::uint8_t type, const std::uint8_t *data, std::uint32_t size)
{
    // The length must fit the single size byte, so 300 bytes of data are cut to 255. Null data
    // gives a bare three-byte header, which still counts as a meta event.
    const std::uint32_t nSize = data == nullptr ? 0 : std::min(size, kMaxMetaSize);
    m_vBytes.reserve(nSize + 3);
    m_vBytes.push_back(0xFF);
    m_vBytes.push_back(type & 0x7F);
    m_vBytes.push_back(static_cast<std::uint8_t>(nSize));
    if (nSize > 0)
        m_vBytes.insert(m_vBytes.end(), data, data + nSize);
}

CIxoMidiMessage::~CIxoMidiMessage() = default;

CIxoMidiMessage::CIxoMidiMessage(const CIxoMidiMessage &other) = default;

CIxoMidiMessage &CIxoMidiMessage::operator=(const CIxoMidiMessage &other) = default;

const std::uint8_t *CIxoMidiMessage::GetData() const
{
    return m_vBytes.empty() ? nullptr : m_vBytes.data();
}

std::uint32_t CIxoMidiMessage::GetSize() const
{
    return static_cast<std::uint32_t>(m_vBytes.size());
}

std::int64_t CIxoMidiMessage::GetTimeStamp() const
{
    return m_nTimeStamp;
}

bool CIxoMidiMessage::IsMetaEvent() const
{
    // Three bytes are the smallest header (0xFF, type, size). A lone 0xFF therefore stays an
    // ordinary message and GetStatusByte returns it.
    return m_vBytes.size() >= 3 && m_vBytes[0] == 0xFF;
}

bool CIxoMidiMessage::IsChannelMessage() const
{
    return !m_vBytes.empty() && !IsMetaEvent() && m_vBytes[0] >= 0x80 && m_vBytes[0] <= 0xEF;
}

bool CIxoMidiMessage::HasUpperNibble(std::uint8_t nibble) const
{
    // The nibble is compared in place, not shifted down: status 0x93 matches 0x90.
    return !m_vBytes.empty() && !IsMetaEvent() && (m_vBytes[0] & 0xF0) == nibble;
}

std::uint8_t CIxoMidiMessage::GetStatusByte() const
{
    return m_vBytes.empty() || IsMetaEvent() ? 0 : m_vBytes[0];
}

std::uint8_t CIxoMidiMessage::GetParam1() const
{
    return m_vBytes.size() >= 2 && !IsMetaEvent() ? m_vBytes[1] : 0;
}

std::uint8_t CIxoMidiMessage::GetParam2() const
{
    return m_vBytes.size() >= 3 && !IsMetaEvent() ? m_vBytes[2] : 0;
}

int CIxoMidiMessage::GetChannel() const
{
    return IsChannelMessage() ? (m_vBytes[0] & 0x0F) : 0;
}

void CIxoMidiMessage::SetChannel(int channel)
{
    if (!IsChannelMessage())
        return;
    // Only the low four bits of the channel are kept, so 16 becomes 0 and the message type in the
    // upper nibble can't be disturbed.
    m_vBytes[0] = static_cast<std::uint8_t>((m_vBytes[0] & 0xF0) | (channel & 0x0F));
}

bool CIxoMidiMessage::IsNote() const
{
    return HasUpperNibble(0x80) || HasUpperNibble(0x90);
}

bool CIxoMidiMessage::IsNoteOn() const
{
    // Judged by status alone: a 0x90 message with velocity 0 also counts here.
    return HasUpperNibble(0x90);
}

bool CIxoMidiMessage::IsNoteOff() const
{
    return HasUpperNibble(0x80);
}

bool CIxoMidiMessage::IsControlChange() const
{
    return HasUpperNibble(0xB0);
}

bool CIxoMidiMessage::IsPitchBend() const
{
    return HasUpperNibble(0xE0);
}

bool CIxoMidiMessage::IsProgramChange() const
{
    return HasUpperNibble(0xC0);
}

bool CIxoMidiMessage::IsSysEx() const
{
    return !m_vBytes.empty() && m_vBytes[0] == 0xF0;
}

bool CIxoMidiMessage::IsClock() const
{
    return !m_vBytes.empty() && m_vBytes[0] == 0xF8;
}

int CIxoMidiMessage::GetMetaEventType() const
{
    return IsMetaEvent() ? m_vBytes[1] : -1;
}

int CIxoMidiMessage::GetMetaEventSize() const
{
    return IsMetaEvent() ? m_vBytes[2] : 0;
}

const std::uint8_t *CIxoMidiMessage::GetMetaEventData() const
{
    if (!IsMetaEvent() || m_vBytes[2] == 0 || m_vBytes.size() <= 3)
        return nullptr;
    return m_vBytes.data() + 3;
}

bool CIxoMidiMessage::GetMetaEventString(char *text, int n) const
{
    if (text == nullptr || n <= 0)
        return true;
    const std::uint8_t *pData = GetMetaEventData();
    // Never read past the data that is really there.
    const int nAvailable = pData == nullptr ? 0 : static_cast<int>(m_vBytes.size() - 3);
    const int nCopy = std::min(n, nAvailable);
    for (int i = 0; i < nCopy; ++i)
        text[i] = static_cast<char>(pData[i]);
    // The terminator always lands inside the buffer. With n = 4 and ten data bytes, four are
    // copied and the last is overwritten, leaving three characters; with two data bytes it goes to
    // text[2].
    text[std::min(nCopy, n - 1)] = '\0';
    return true;
}

std::uint8_t *CIxoMidiMessage::operator[](std::size_t i)
{
    return i < m_vBytes.size() ? m_vBytes.data() + i : nullptr;
}

const std::uint8_t *CIxoMidiMessage::operator[](std::size_t i) const
{
    return i < m_vBytes.size() ? m_vBytes.data() + i : nullptr;
}
