#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <string>

class CBank;
class CBankList;
class CProgram;
class CQamMessageDispatchEngine;

// The words with which a window names the instrument's current program.
struct tagCurrentProgramInfo
{
    std::int32_t m_iFlag = 0;     // not read by the manager
    std::int32_t m_iSerial = 0;   // library-window serial
    std::int32_t m_iProgram = -1; // program index
    CBankList *m_pBankList = nullptr;
};

// The instrument's current program as the application-wide state records it.
struct tagMidiCurrentProgram
{
    bool m_bValid = false;
    tagCurrentProgramInfo m_sInfo;
    CProgram *m_pProgram = nullptr;
};

// The MIDI settings the manager reads.
struct tagMidiSettings
{
    std::string m_sInDevice;  // "MidiInDevice"
    std::string m_sOutDevice; // "MidiOutDevice"
    bool m_bAutoScan = false; // "MidiDeviceAutoScan"
    bool m_bReceiveParameterChange = false;
};

// What the MIDI manager and the device scan need from the application. Every call comes on the
// main thread, except the two MIDI monitor calls, which also come on the MIDI thread.
class CMidiManagerHost
{
public:
    virtual ~CMidiManagerHost() = default;

    // The localised text of a key (the localisation resource by default).
    virtual juce::String GetLocalizedString(const juce::String &key) const;

    // The 60 ms tick: stopped while a transfer runs.
    virtual void StopTick() {}
    virtual void StartTick(int /*periodMs*/) {}

    // The progress dialog, window-modal over the frame window; at most one is open. With
    // countAsModalDialog it counts as an open modal dialog while it is shown. Its cancel button
    // calls CMidiManager::TerminateProcess of the application's manager.
    virtual void OpenProgress(const juce::String & /*title*/, bool /*countAsModalDialog*/) {}
    virtual void SetProgressMax(int /*maximum*/) {}
    virtual void SetProgress(int /*value*/) {}
    virtual void SetProgressComment(const juce::String & /*comment*/) {}
    virtual void CloseProgress() {}

    // An alert with one button; caution selects the caution icon.
    virtual void ShowAlert(const juce::String & /*title*/, const juce::String & /*text*/, bool /*caution*/) {}
    // One status-log line.
    virtual void Log(const juce::String & /*line*/) {}
    // Runs the pending interface events (ProcessMessage by default).
    virtual void ProcessMessage();

    virtual tagMidiSettings GetMidiSettings() const { return {}; }

    // The engine through which received parameter changes reach the main thread; without one
    // they are dropped.
    virtual CQamMessageDispatchEngine *GetDispatchEngine() { return nullptr; }

    // The current-program record of the application-wide state.
    virtual tagMidiCurrentProgram GetCurrentProgram() const { return {}; }
    virtual void SetCurrentProgram(const tagMidiCurrentProgram & /*current*/) {}

    // Window messages to every window (CWindowManager::SendMessageToAllWindow).
    virtual void SendMessageToAllWindow(int /*message*/, int /*p1*/, int /*p2*/, int /*p3*/, int /*p4*/) {}

    // A bulk receive replaced `count` items of the bank (also when it failed or was cancelled),
    // so that the document is marked modified and its windows redrawn.
    virtual void OnBankReceived(CBank * /*bank*/, int /*count*/) {}

    // The MIDI monitor: bytes sent to and received from the instrument. Any thread: the host
    // checks and calls the monitor window under the semaphore that also guards the window's
    // creation and destruction ("MidiMonitorSemaphore").
    virtual void MidiMonitorOut(const std::uint8_t * /*bytes*/, std::size_t /*count*/) {}
    virtual void MidiMonitorIn(const std::uint8_t * /*bytes*/, std::size_t /*count*/) {}
};

// The host that does nothing but localise and pump events; used while none is set.
CMidiManagerHost &MidiManagerDefaultHost();
