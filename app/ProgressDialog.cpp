/*
 * Turns each progress or maximum change into a percentage for the bar, and lets Cancel and Escape
 * end the running MIDI transfer without closing the dialog here.
 */
#include "app/ProgressDialog.h"

#include "app/Global.h"
#include "midi/MidiManager.h"

void CProgressDialog::OnEvent(unsigned int uCommand, int /*iUnused*/, void* /*pParam*/)
{
    if (uCommand != static_cast<unsigned int>(kItemCancel) && uCommand != kCommandCancel)
        return;
    if (CMidiManager* pManager = g_sGlobal.m_pMidiManager)
        pManager->TerminateProcess();
}

int CProgressDialog::Percentage(int iProgress, int iMaximum)
{
    if (iMaximum == 0)
        return 0;
    // Widened before multiplying, because 30,000,000 * 100 would overflow an int.
    return static_cast<int>(static_cast<int64_t>(iProgress) * 100 / iMaximum);
}

void CProgressDialog::SetProgress(int iProgress)
{
    m_iProgress = iProgress;
    SetItemProgress(kSignature, kItemProgressBar, Percentage(m_iProgress, m_iMaxProgress));
}

void CProgressDialog::SetMaxProgress(int iMaximum)
{
    m_iMaxProgress = iMaximum;
    // The same progress is a different percentage under a new maximum.
    SetProgress(m_iProgress);
}

void CProgressDialog::SetComment(const juce::String& comment)
{
    SetItemText(kSignature, kItemComment, comment);
}
