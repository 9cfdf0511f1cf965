#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One MIDI message: its bytes and a time stamp (0 for every message the port layer makes).
class CIxoMidiMessage
{
public:
    CIxoMidiMessage();
    CIxoMidiMessage(std::uint8_t byte0, std::uint8_t byte1, std::uint8_t byte2, std::int64_t timeStamp);
    CIxoMidiMessage(std::uint8_t byte0, std::uint8_t byte1, std::int64_t timeStamp);
    CIxoMidiMessage(std::uint8_t byte0, std::int64_t timeStamp);
    CIxoMidiMessage(const std::uint8_t *bytes, std::uint32_t size);
    // A meta event: 0xFF, type & 0x7F, size, then the data; the size byte holds at most 255.
    CIxoMidiMessage(std::uint8_t type, const std::uint8_t *data, std::uint32_t size);
    virtual ~CIxoMidiMessage();

    CIxoMidiMessage(const CIxoMidiMessage &other);
    CIxoMidiMessage &operator=(const CIxoMidiMessage &other);

    const std::uint8_t *GetData() const;
    std::uint32_t GetSize() const;
    std::int64_t GetTimeStamp() const;

    std::uint8_t GetStatusByte() const;
    std::uint8_t GetParam1() const;
    std::uint8_t GetParam2() const;
    int GetChannel() const;
    void SetChannel(int channel);

    bool IsNote() const;
    bool IsNoteOn() const;
    bool IsNoteOff() const;
    bool IsControlChange() const;
    bool IsPitchBend() const;
    bool IsProgramChange() const;
    bool IsSysEx() const;
    bool IsClock() const;

    bool IsMetaEvent() const;
    int GetMetaEventType() const;
    int GetMetaEventSize() const;
    const std::uint8_t *GetMetaEventData() const;
    bool GetMetaEventString(char *text, int n) const;

    // The address of byte i, null past the end.
    std::uint8_t *operator[](std::size_t i);
    const std::uint8_t *operator[](std::size_t i) const;

private:
    bool IsChannelMessage() const;
    bool HasUpperNibble(std::uint8_t nibble) const;

    std::vector<std::uint8_t> m_vBytes;
    std::int64_t m_nTimeStamp = 0;
};
