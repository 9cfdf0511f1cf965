#pragma once
// What the MIDI manager needs from the application, answered from the application-wide state: the
// tick, the progress dialog (application-modal, its Cancel ends the transfer of g_sGlobal's manager),
// alerts, the status log, the MIDI settings, the current-program record and the window messages.
#include "midi/MidiManagerHost.h"

#include <memory>

class CProgressDialog;

class CAppMidiHost : public CMidiManagerHost
{
public:
    CAppMidiHost();
    ~CAppMidiHost() override;
    CAppMidiHost(const CAppMidiHost&) = delete;
    CAppMidiHost& operator=(const CAppMidiHost&) = delete;

    void StopTick() override;
    void StartTick(int iPeriodMs) override;
    void OpenProgress(const juce::String& title, bool bCountAsModalDialog) override;
    void SetProgressMax(int iMaximum) override;
    void SetProgress(int iValue) override;
    void SetProgressComment(const juce::String& comment) override;
    void CloseProgress() override;
    void ShowAlert(const juce::String& title, const juce::String& text, bool bCaution) override;
    void Log(const juce::String& line) override;
    tagMidiSettings GetMidiSettings() const override;
    CQamMessageDispatchEngine* GetDispatchEngine() override;
    tagMidiCurrentProgram GetCurrentProgram() const override;
    void SetCurrentProgram(const tagMidiCurrentProgram& current) override;
    void SendMessageToAllWindow(int iMessage, int iP1, int iP2, int iP3, int iP4) override;

    CProgressDialog* GetProgressDialog() const { return m_pProgress.get(); }

private:
    std::unique_ptr<CProgressDialog> m_pProgress;
    bool m_bCounted = false;
};
