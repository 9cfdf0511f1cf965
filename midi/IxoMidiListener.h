#pragma once

#include <cstdint>

class CIxoMidi;
class CIxoMidiMessage;

// Receives what a port object parsed, its send completions and setup notifications; every
// operation does nothing by default. Called on the port's MIDI, sender or notification thread.
class CIxoMidiListener
{
public:
    virtual ~CIxoMidiListener() = default;

    virtual void OnIxoMidiInShortMessage(CIxoMidi *, const CIxoMidiMessage &) {}
    virtual void OnIxoMidiInLongMessageReceived(CIxoMidi *, const CIxoMidiMessage &) {}
    virtual void OnIxoMidiInLongMessageReceiving(CIxoMidi *, std::uint32_t, const std::uint8_t *) {}
    virtual void OnIxoMidiOutSysExSendComplete(CIxoMidi *, std::uint32_t) {}
    virtual void OnIxoMidiNotification(CIxoMidi *, int, int) {}
    virtual void OnIxoMidiInShortMessage(CIxoMidi *, std::uint32_t, const std::uint8_t *) {}
    virtual void OnIxoMidiInLongMessageReceived(CIxoMidi *, std::uint32_t, const std::uint8_t *) {}
    virtual void OnIxoMidiInReceive(CIxoMidi *, std::uint32_t, const std::uint8_t *) {}
    virtual void OnIxoMidiInReceiving(CIxoMidi *, std::uint32_t, const std::uint8_t *) {}
};
