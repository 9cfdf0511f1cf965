#pragma once
// The progress dialog of MIDI transfers and of the device scan. Its Cancel (and Escape) ends the
// running transfer of the application's MIDI manager.
#include "app/ModalDialog.h"

class CProgressDialog : public CModalDialog
{
public:
    static constexpr int32_t kItemCancel = 9000;
    static constexpr int32_t kItemProgressBar = 9001;
    static constexpr int32_t kItemComment = 9002;

    const char* MacGetNibName() const override { return "main"; }
    const char* GetDialogName() const override { return "DialogProgress"; }
    void OnEvent(unsigned int uCommand, int iUnused, void* pParam) override;

    // The bar shows progress * 100 / maximum; 0 with a maximum of 0.
    void SetProgress(int iProgress);
    void SetMaxProgress(int iMaximum);
    int GetProgress() const { return m_iProgress; }
    int GetMaxProgress() const { return m_iMaxProgress; }
    void SetComment(const juce::String& comment);
    static int Percentage(int iProgress, int iMaximum);

private:
    int m_iProgress = 0;
    int m_iMaxProgress = 100;
};
