#pragma once

#include "foundation/IxoGuard.h"
#include "midi/IxoMidiListener.h"
#include "midi/IxoMidiMessage.h"
#include "midi/SysExBuffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CMidiClient;
class CMidiInputPort;
class CMidiOutputPort;
struct tagMidiEndpoint;

// The gateway to MIDI: one client of the system with at most one input connected to one source
// and one output aimed at one destination. Parses what arrives into short messages and complete
// System Exclusive messages and hands them to the listeners on the MIDI thread.
class CIxoMidi
{
public:
    static constexpr const char *kInPortName = "IxoMidiInPort";
    static constexpr const char *kOutPortName = "IxoMidiOutPort";

    CIxoMidi();
    virtual ~CIxoMidi();

    CIxoMidi(const CIxoMidi &) = delete;
    CIxoMidi &operator=(const CIxoMidi &) = delete;

    virtual bool Create(const char *name);
    virtual bool Destroy();
    virtual void OnMidiInRecv(std::uint32_t count, const std::uint8_t *bytes);
    virtual void OnMidiInReceiving(std::uint32_t count, const std::uint8_t *bytes);
    virtual void OnMidiOutSysExSendComplete(std::uint32_t count);

    bool MidiInOpen(int index);
    bool MidiOutOpen(int index);
    bool MidiInOpen(const char *name);
    bool MidiOutOpen(const char *name);
    void MidiInClose();
    void MidiOutClose();
    bool MidiInIsOpen() const;
    bool MidiOutIsOpen() const;
    int GetMidiInIndex() const { return m_nInIndex; }
    int GetMidiOutIndex() const { return m_nOutIndex; }

    int GetNumMidiInDevices() const;
    int GetNumMidiOutDevices() const;
    bool GetMidiInDeviceName(int index, char *text, std::size_t size) const;
    bool GetMidiOutDeviceName(int index, char *text, std::size_t size) const;

    bool Out(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
    bool Out(int channel, std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
    bool Out(std::uint32_t count, const std::uint8_t *bytes);
    bool Out(const CIxoMidiMessage &message);

    void AddListener(CIxoMidiListener *listener);
    void RemoveListener(CIxoMidiListener *listener);
    void ClearListeners();
    void SetListener(CIxoMidiListener *listener);
    CIxoMidiListener *GetListener() const;

    bool IsSysExTransmitting() const;
    bool IsSysExReceiving() const;

    static std::uint32_t MemoryToMidi(std::uint8_t *packed, const std::uint8_t *data, std::uint32_t n);
    static void MidiToMemory(std::uint8_t *data, const std::uint8_t *packed, std::uint32_t n);
    static std::uint32_t CalcDumpMessageSize(std::uint32_t n);
    // Bytes of a short message that begins with this status byte.
    static std::size_t ShortMessageLength(std::uint8_t status);

    // Parses one run of received bytes; the input port calls it on the MIDI thread.
    void ParseMidiInPacket(const std::uint8_t *bytes, std::size_t count);

private:
    std::size_t Assemble(const std::uint8_t *bytes, std::size_t count, std::size_t start);
    void DeliverShort(const std::uint8_t *bytes, std::size_t count);
    void DeliverLong(const std::uint8_t *run, std::size_t runCount);
    void DeliverReceiving(const std::uint8_t *run, std::size_t runCount);
    void DropSysEx();
    void SetReceiving(bool receiving);
    void OnPlatformSendComplete(std::size_t count);
    void OnPlatformSetupChanged();
    static std::string DisplayName(const tagMidiEndpoint &endpoint);
    static bool CopyName(const std::string &name, char *text, std::size_t size);

    mutable CIxoGuard m_mListenerGuard;
    std::vector<CIxoMidiListener *> m_lListeners;

    CSysExBuffer m_mSysEx; // touched only by the MIDI thread while an input is open

    mutable CIxoGuard m_mFlagGuard;
    bool m_bReceiving = false;
    bool m_bReceivingSeen = false; // the MIDI thread's own copy of m_bReceiving
    int m_nSending = 0; // System Exclusive requests in flight

    mutable std::mutex m_mPortGuard;
    std::unique_ptr<CMidiClient> m_pClient;
    std::unique_ptr<CMidiInputPort> m_pInput;
    std::unique_ptr<CMidiOutputPort> m_pOutput;
    int m_nInIndex = -1;
    int m_nOutIndex = -1;
};
