/*
 * Forwards the MIDI manager's requests to the services and records in g_sGlobal, and owns the one
 * progress dialog a transfer may show. OpenProgress creates that dialog, the setters act on it
 * while it exists, and CloseProgress removes it along with its entry in the dialog count. Requests
 * to the timer or the window manager do nothing while their pointer in g_sGlobal is null.
 */
#include "app/AppMidiHost.h"

#include "app/Alert.h"
#include "app/DialogFlag.h"
#include "app/Global.h"
#include "app/MMTimer.h"
#include "app/ProgressDialog.h"
#include "app/Utility.h"
#include "app/WindowManager.h"

// Defined here and not in the header, because the unique_ptr member needs the complete
// CProgressDialog type, which the header only declares.
CAppMidiHost::CAppMidiHost() = default;

CAppMidiHost::~CAppMidiHost()
{
    // Takes down a dialog still open, so that its count in CDialogFlag does not outlive the host.
    CloseProgress();
}

void CAppMidiHost::StopTick()
{
    if (g_sGlobal.m_pTimer != nullptr)
        g_sGlobal.m_pTimer->Stop();
}

void CAppMidiHost::StartTick(int iPeriodMs)
{
    if (g_sGlobal.m_pTimer != nullptr)
        g_sGlobal.m_pTimer->Start(iPeriodMs);
}

void CAppMidiHost::OpenProgress(const juce::String& title, bool bCountAsModalDialog)
{
    // A second call while a dialog is open is ignored as a whole: the title stays and nothing more
    // is counted, so one CloseProgress is enough.
    if (m_pProgress)
        return;
    if (bCountAsModalDialog)
    {
        CDialogFlag::Show();
        // Remembers that Show was called, so that CloseProgress calls Hide exactly once, and not
        // for a dialog opened uncounted.
        m_bCounted = true;
    }
    m_pProgress = std::make_unique<CProgressDialog>();
    // Application-modal: the transfer pumps events, yet only the dialog takes input.
    m_pProgress->ShowModalWindow(nullptr, true, nullptr);
    m_pProgress->SetDialogTitle(title);
}

void CAppMidiHost::SetProgressMax(int iMaximum)
{
    if (m_pProgress)
        m_pProgress->SetMaxProgress(iMaximum);
}

void CAppMidiHost::SetProgress(int iValue)
{
    if (m_pProgress)
        m_pProgress->SetProgress(iValue);
}

void CAppMidiHost::SetProgressComment(const juce::String& comment)
{
    if (m_pProgress)
        m_pProgress->SetComment(comment);
}

// May be called repeatedly or with nothing open: the pointer and the flag are cleared on the first
// call, and later calls find nothing to do.
void CAppMidiHost::CloseProgress()
{
    if (m_pProgress)
    {
        m_pProgress->Destroy();
        m_pProgress.reset();
    }
    if (m_bCounted)
    {
        CDialogFlag::Hide();
        m_bCounted = false;
    }
}

void CAppMidiHost::ShowAlert(const juce::String& title, const juce::String& text, bool bCaution)
{
    CAlert().ShowMessageBox(title, text, bCaution);
}

void CAppMidiHost::Log(const juce::String& line)
{
    // The line is passed as an argument and not as the format, so a percent sign in it is printed
    // as it stands.
    LogPrintf("%s", line.toRawUTF8());
}

tagMidiSettings CAppMidiHost::GetMidiSettings() const
{
    const tagAppSettings& settings = g_sGlobal.m_sSettings;
    tagMidiSettings midi;
    midi.m_sInDevice = settings.m_acMidiInDevice;
    midi.m_sOutDevice = settings.m_acMidiOutDevice;
    midi.m_bAutoScan = settings.m_bMidiDeviceAutoScan;
    midi.m_bReceiveParameterChange = settings.m_bReceiveParameterChange;
    return midi;
}

CQamMessageDispatchEngine* CAppMidiHost::GetDispatchEngine()
{
    return g_sGlobal.m_pDispatchEngine;
}

tagMidiCurrentProgram CAppMidiHost::GetCurrentProgram() const
{
    return g_sGlobal.m_sCurrentProgram;
}

void CAppMidiHost::SetCurrentProgram(const tagMidiCurrentProgram& current)
{
    g_sGlobal.m_sCurrentProgram = current;
}

void CAppMidiHost::SendMessageToAllWindow(int iMessage, int iP1, int iP2, int iP3, int iP4)
{
    if (g_sGlobal.m_pWindowManager != nullptr)
        g_sGlobal.m_pWindowManager->SendMessageToAllWindow(tagWindowMessage{iMessage, iP1, iP2, iP3, iP4}, nullptr);
}
