#pragma once
// The program's standard alerts with localised button texts. Each alert counts as an open dialog
// while it is shown. An alert that cannot be shown answers 0, which every question reads as Cancel.
#include <cstdint>

#include <juce_core/juce_core.h>

class CAlert
{
public:
    // The low four bits select the buttons, the next four the icon.
    enum : uint32_t
    {
        kKindOk = 0x2,
        kKindOkCancel = 0x3,
        kKindYesNo = 0xC,
        kKindYesNoCancel = 0xD,
        kKindMask = 0xF,
        kFlagPlain = 0x10,
        kFlagStop = 0x20,
        kFlagNote = 0x40,
        kFlagCaution = 0x80,
        kIconMask = 0xF0,
    };
    enum : int
    {
        kResultCancel = 0,
        kResultOk = 1,
        kResultYes = 2,
        kResultNo = 3,
    };

    CAlert() = default;
    virtual ~CAlert() = default;

    int ShowNativeDialogBox(const juce::String& title, const juce::String& message, uint32_t uFlags);
    int ShowMessageBox(const juce::String& title, const juce::String& message, bool bCaution);
    bool ShowOkCancelBox(const juce::String& title, const juce::String& message, bool bCaution);
    // true only for Yes: an alert that could not be shown is no consent.
    bool ShowYesNoBox(const juce::String& title, const juce::String& message, bool bCaution);
    int ShowYesNoCancelBox(const juce::String& title, const juce::String& message, bool bCaution);
    // The save-changes question before a modified document closes: 2 save, 3 discard, 0 cancel.
    int SaveAlert(const juce::String& name);
    // The same alert with the fixed texts "OK", "Cancel", "Yes", "No".
    int Alert(const juce::String& title, const juce::String& message, uint32_t uFlags);

private:
    int Run(const juce::String& title, const juce::String& message, uint32_t uFlags, bool bLocalised);
};
