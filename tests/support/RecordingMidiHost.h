#pragma once

#include "midi/MidiManagerHost.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// A host for the MIDI manager that records every call as one line of text ("log <line>",
// "alert <title>|<text>|caution", "progress open <title>", ...), answers localisation keys with
// the key itself and lets a test act on progress or comments (cancel, a nested transfer, throw).
class CRecordingMidiHost : public CMidiManagerHost
{
public:
    using Bytes = std::vector<std::uint8_t>;

    juce::String GetLocalizedString(const juce::String &key) const override { return key; }
    void StopTick() override;
    void StartTick(int periodMs) override;
    void OpenProgress(const juce::String &title, bool countAsModalDialog) override;
    void SetProgressMax(int maximum) override;
    void SetProgress(int value) override;
    void SetProgressComment(const juce::String &comment) override;
    void CloseProgress() override;
    void ShowAlert(const juce::String &title, const juce::String &text, bool caution) override;
    void Log(const juce::String &line) override;
    void ProcessMessage() override;
    tagMidiSettings GetMidiSettings() const override;
    CQamMessageDispatchEngine *GetDispatchEngine() override { return m_pEngine; }
    tagMidiCurrentProgram GetCurrentProgram() const override;
    void SetCurrentProgram(const tagMidiCurrentProgram &current) override;
    void SendMessageToAllWindow(int message, int p1, int p2, int p3, int p4) override;
    void OnBankReceived(CBank *bank, int count) override;
    void MidiMonitorOut(const std::uint8_t *bytes, std::size_t count) override;
    void MidiMonitorIn(const std::uint8_t *bytes, std::size_t count) override;

    // Every call in order, and those that start with a prefix.
    std::vector<std::string> Calls() const;
    std::vector<std::string> CallsStartingWith(const std::string &prefix) const;
    bool Has(const std::string &call) const;
    std::vector<std::string> Logs() const { return CallsStartingWith("log "); }
    std::vector<std::string> Alerts() const { return CallsStartingWith("alert "); }
    void ClearCalls();

    std::vector<Bytes> MonitorOut() const;
    std::vector<Bytes> MonitorIn() const;
    bool WaitForMonitorIn(std::size_t count) const;

    // True when every stop has its start and every opened dialog was closed.
    bool TickRunning() const;
    bool ProgressOpen() const;
    int OpenModalDialogs() const;

    tagMidiSettings m_sSettings;
    CQamMessageDispatchEngine *m_pEngine = nullptr;
    tagMidiCurrentProgram m_sCurrent;
    // Called after the progress value is recorded, and after a comment is recorded.
    std::function<void(int)> m_fnOnProgress;
    std::function<void(const std::string &)> m_fnOnComment;

private:
    void Record(const std::string &call);

    mutable std::mutex m_mMutex;
    mutable std::condition_variable m_mChanged;
    std::vector<std::string> m_lCalls;
    std::vector<Bytes> m_lMonitorOut;
    std::vector<Bytes> m_lMonitorIn;
    int m_nTickStops = 0;
    int m_nProgressDepth = 0;
    int m_nModalDialogs = 0;
    bool m_bProgressCounted = false;
};
