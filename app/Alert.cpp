/*
 * Turns a flag word into an alert on the platform's UI and the button pressed back into a result
 * code. The question methods build their flags and pass through ShowNativeDialogBox to Run, while
 * Alert goes to Run directly with localisation off. Run looks up the button row, fills in the
 * texts and icon, beeps and waits for the answer. The button table alone ties button positions to
 * results, so both directions stay in step as long as they use the same row.
 */
#include "app/Alert.h"

#include "app/DialogFlag.h"
#include "foundation/MoxResource.h"
#include "platform/IxoPlatformUi.h"

#include <array>

namespace
{
struct tagAlertButton
{
    const char* pKey;    // localisation key
    const char* pFixed;  // the text without localisation, also when the key has no text
    int iResult;
};

// Buttons in the order first (default), second (cancel), third; results by the button pressed.
struct tagAlertKind
{
    uint32_t uKind;
    // Only the first iCount entries of asButton are filled; the others hold null texts and must
    // not be read.
    int32_t iCount;
    std::array<tagAlertButton, 3> asButton;
    // Counts from 1, like the platform's button numbers; 0 stands for no cancel button, as with OK
    // alone.
    int32_t iCancelButton;
};

// In the Yes/No row button 2 is No, so it gives kResultNo (3) and not kResultCancel.
const tagAlertKind s_asKinds[] = {
    {CAlert::kKindOk, 1, {{{"ButtonOk", "OK", CAlert::kResultOk}}}, 0},
    {CAlert::kKindOkCancel,
     2,
     {{{"ButtonOk", "OK", CAlert::kResultOk}, {"ButtonCancel", "Cancel", CAlert::kResultCancel}}},
     2},
    {CAlert::kKindYesNo,
     2,
     {{{"ButtonYes", "Yes", CAlert::kResultYes}, {"ButtonNo", "No", CAlert::kResultNo}}},
     2},
    {CAlert::kKindYesNoCancel,
     3,
     {{{"ButtonYes", "Yes", CAlert::kResultYes},
       {"ButtonCancel", "Cancel", CAlert::kResultCancel},
       {"ButtonNo", "No", CAlert::kResultNo}}},
     2},
};

// Compares the low four bits as one value, not bit by bit: 0x8D masks to 0xD and finds
// Yes/Cancel/No. An unknown value gets the first row, so OK alone must stay at the top.
const tagAlertKind& FindKind(uint32_t uFlags)
{
    for (const tagAlertKind& kind : s_asKinds)
    {
        if (kind.uKind == (uFlags & CAlert::kKindMask))
            return kind;
    }
    return s_asKinds[0];
}

// The icon bits are also matched as one value: two set together, such as 0xC0, fit no case and
// give Plain.
EIxoPlatformAlertIcon IconOf(uint32_t uFlags)
{
    switch (uFlags & CAlert::kIconMask)
    {
    case CAlert::kFlagStop:
        return EIxoPlatformAlertIcon::Stop;
    case CAlert::kFlagNote:
        return EIxoPlatformAlertIcon::Note;
    case CAlert::kFlagCaution:
        return EIxoPlatformAlertIcon::Caution;
    default:
        return EIxoPlatformAlertIcon::Plain;
    }
}

std::string ButtonText(const tagAlertButton& button, bool bLocalised)
{
    if (bLocalised)
    {
        const juce::String sText = GetLocalizedString(button.pKey);
        if (sText.isNotEmpty())
            return sText.toStdString();
    }
    return button.pFixed;
}

// Caution with Yes/No gives 0x80 | 0xC = 0x8C, which IconOf and FindKind take apart again with
// their masks.
uint32_t Flags(bool bCaution, uint32_t uKind)
{
    return uKind | (bCaution ? CAlert::kFlagCaution : CAlert::kFlagPlain);
}
}  // namespace

int CAlert::Run(const juce::String& title, const juce::String& message, uint32_t uFlags, bool bLocalised)
{
    // Counts the alert as open until Run returns, on the early return without a platform UI as
    // well.
    CDialogFlag flag;
    CIxoPlatformUi* pUi = IxoGetPlatformUi();
    if (pUi == nullptr)
        return kResultCancel;
    const tagAlertKind& kind = FindKind(uFlags);
    tagIxoPlatformAlert alert;
    alert.title = title.toStdString();
    alert.message = message.toStdString();
    alert.icon = IconOf(uFlags);
    for (int32_t i = 0; i < kind.iCount; ++i)
        alert.buttons.push_back(ButtonText(kind.asButton[static_cast<size_t>(i)], bLocalised));
    alert.defaultButton = 1;
    alert.cancelButton = kind.iCancelButton;
    pUi->Beep();
    const int32_t iHit = pUi->RunAlert(alert);
    // Hits count from 1, hence the shift below: with Yes/Cancel/No a hit of 3 reads asButton[2]
    // and gives kResultNo. A number outside 1 to iCount becomes kResultCancel, even for a kind
    // that has no Cancel button.
    if (iHit < 1 || iHit > kind.iCount)
        return kResultCancel;
    return kind.asButton[static_cast<size_t>(iHit - 1)].iResult;
}

int CAlert::ShowNativeDialogBox(const juce::String& title, const juce::String& message, uint32_t uFlags)
{
    return Run(title, message, uFlags, true);
}

int CAlert::ShowMessageBox(const juce::String& title, const juce::String& message, bool bCaution)
{
    return ShowNativeDialogBox(title, message, Flags(bCaution, kKindOk));
}

bool CAlert::ShowOkCancelBox(const juce::String& title, const juce::String& message, bool bCaution)
{
    // Cancel and an alert that could not be shown both come out as false.
    return ShowNativeDialogBox(title, message, Flags(bCaution, kKindOkCancel)) == kResultOk;
}

bool CAlert::ShowYesNoBox(const juce::String& title, const juce::String& message, bool bCaution)
{
    return ShowNativeDialogBox(title, message, Flags(bCaution, kKindYesNo)) == kResultYes;
}

int CAlert::ShowYesNoCancelBox(const juce::String& title, const juce::String& message, bool bCaution)
{
    return ShowNativeDialogBox(title, message, Flags(bCaution, kKindYesNoCancel));
}

int CAlert::SaveAlert(const juce::String& name)
{
    // The name stands between two localised parts, so a translation can put words on either side
    // of it.
    const juce::String sMessage =
        GetLocalizedString("ConfirmSaveChangesBefore") + name + GetLocalizedString("ConfirmSaveChangesAfter");
    return ShowNativeDialogBox(GetLocalizedString("TitleSaveChanges"), sMessage, kFlagCaution | kKindYesNoCancel);
}

int CAlert::Alert(const juce::String& title, const juce::String& message, uint32_t uFlags)
{
    return Run(title, message, uFlags, false);
}
