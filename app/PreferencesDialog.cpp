/*
 * Shows the application settings in a dialog and writes them back when the user confirms.
 * OnInitialize fills the lists from the global settings and the MIDI devices present, and notes
 * which entries stand for ports that are not connected. OnEvent uses those notes on OK, so a port
 * that is merely unplugged is not lost. Cancel leaves the settings as they were, because they are
 * changed nowhere else.
 */
#include "app/PreferencesDialog.h"

#include "app/Alert.h"
#include "app/Global.h"
#include "foundation/IxoUtility.h"
#include "framework/IxoControl.h"
#include "foundation/MoxResource.h"
#include "midi/IxoMidi.h"

#include <cstdio>
#include <cstring>

namespace
{
const char* const s_apKnobModes[] = {"Circular", "Relative Circular", "Linear"};
const char* const s_apColours[] = {"Red", "Black", "White"};
// The highest index of both tables above. It bounds the stored choices, so it must change if
// either table changes length.
constexpr int32_t kLastChoice = 2;

// The stored name compared as the dialog reads it: at most 256 characters.
bool SameName(const char* pA, const char* pB)
{
    return std::strncmp(pA, pB, CPreferencesDialog::kPortNameSize) == 0;
}
}  // namespace

int32_t CPreferencesDialog::FillPortList(int32_t iItem, const char* pNone, const char* pStored, bool bInput)
{
    ClearComboItem(kSignature, iItem);
    AddComboItem(kSignature, iItem, pNone);
    // An empty stored name selects the first entry, no device. Otherwise -1 means that the name is
    // still to be found among the devices.
    int32_t iSelection = pStored[0] == 0 ? 0 : -1;
    const CIxoMidi* pMidi = g_sGlobal.m_pMidi;
    // Without a MIDI object the count is 0 and the list holds no device names, but a stored name
    // is still shown below.
    const int iCount = pMidi == nullptr ? 0 : (bInput ? pMidi->GetNumMidiInDevices() : pMidi->GetNumMidiOutDevices());
    for (int i = 0; i < iCount; ++i)
    {
        char acName[kPortNameSize] = {};
        const bool bNamed = bInput ? pMidi->GetMidiInDeviceName(i, acName, sizeof(acName))
                                   : pMidi->GetMidiOutDeviceName(i, acName, sizeof(acName));
        if (!bNamed)
            continue;
        acName[kPortNameSize - 1] = 0;
        AddComboItem(kSignature, iItem, acName);
        // Once a match is found the test is skipped, so of two devices with the same name the
        // first is selected.
        if (iSelection < 0 && SameName(acName, pStored))
            iSelection = i + 1;
    }
    int32_t iNotConnected = -1;
    if (iSelection < 0)
    {
        // The stored port is gone: keep it visible, and kept, until the user picks another.
        char acEntry[kPortNameSize + sizeof(" (Not Connected)")];
        // The name is limited to 255 characters. With the 16 of the suffix and the terminator that
        // makes 272, which fits the 273-byte buffer.
        std::snprintf(acEntry, sizeof(acEntry), "%.*s (Not Connected)", kPortNameSize - 1, pStored);
        iNotConnected = iCount + 1;
        AddComboItem(kSignature, iItem, acEntry);
        iSelection = iNotConnected;
    }
    SetComboSelected(kSignature, iItem, iSelection);
    return iNotConnected;
}

void CPreferencesDialog::EnablePortLists()
{
    // With automatic search on, the ports are not the user's to choose, so both lists are greyed
    // out.
    const bool bManual = !GetItemCheck(kSignature, kItemAutoScan);
    SetItemEnable(kSignature, kItemMidiIn, bManual);
    SetItemEnable(kSignature, kItemMidiOut, bManual);
}

void CPreferencesDialog::OnInitialize(void* /*pParam*/)
{
    const tagAppSettings& settings = g_sGlobal.m_sSettings;
    // Kept for OnEvent, which overwrites the setting before it decides whether to show the colour
    // message.
    m_iBackgroundColourAtOpen = settings.m_iBackgroundColour;
    m_iInNotConnected = FillPortList(kItemMidiIn, "Not use MIDI IN device", settings.m_acMidiInDevice, true);
    m_iOutNotConnected = FillPortList(kItemMidiOut, "Not use MIDI OUT device", settings.m_acMidiOutDevice, false);
    m_iInSelection = GetComboSelected(kSignature, kItemMidiIn);
    m_iOutSelection = GetComboSelected(kSignature, kItemMidiOut);

    ClearComboItem(kSignature, kItemKnobMode);
    for (const char* pMode : s_apKnobModes)
        AddComboItem(kSignature, kItemKnobMode, pMode);
    // The mode the controls use now, which the preferences may have changed since start-up.
    SetComboSelected(kSignature, kItemKnobMode, ClipInt(CIxoControl::sm_iGlobalKnobMode, 0, kLastChoice));
    SetItemCheck(kSignature, kItemAutoScan, settings.m_bMidiDeviceAutoScan);
    SetItemCheck(kSignature, kItemReceiveOnStartup, settings.m_bReceiveOnStartup);
    ClearComboItem(kSignature, kItemBackgroundColour);
    for (const char* pColour : s_apColours)
        AddComboItem(kSignature, kItemBackgroundColour, pColour);
    SetComboSelected(kSignature, kItemBackgroundColour, ClipInt(settings.m_iBackgroundColour, 0, kLastChoice));
    // Reads the check box, so it must come after the box has been set from the settings.
    EnablePortLists();
    SetFocus(kSignature, kItemMidiIn);
}

void CPreferencesDialog::ReadPortChoice(int32_t iItem, int32_t iNotConnected, char* pStored)
{
    const int32_t iSelection = GetComboSelected(kSignature, iItem);
    // Tested first, so the stored name stays as it is and the suffixed text of the entry is never
    // saved as a port name. When there is no such entry both values can be -1: then nothing is
    // selected and the stored name is also kept.
    if (iSelection == iNotConnected)
        return;
    // Index 0 is the entry for using no device, stored as an empty name; OnInitialize reads it
    // back the same way.
    if (iSelection <= 0)
    {
        pStored[0] = 0;
        return;
    }
    // pStored must have room for kAppDeviceNameSize bytes; a longer name is cut to fit.
    GetComboItem(kSignature, iItem, iSelection, pStored, kAppDeviceNameSize);
}

void CPreferencesDialog::OnEvent(unsigned int uCommand, int /*iUnused*/, void* /*pParam*/)
{
    if (IsCancelCommand(uCommand))
    {
        Exit(kExitClosed);
        return;
    }
    // The check box may report itself by its command code or by its item number, so both are
    // accepted. The dialog stays open and only the port lists change.
    if (uCommand == kCommandAutoScan || uCommand == static_cast<unsigned int>(kItemAutoScan))
    {
        EnablePortLists();
        return;
    }
    if (!IsOkCommand(uCommand))
        return;
    tagAppSettings& settings = g_sGlobal.m_sSettings;
    ReadPortChoice(kItemMidiIn, m_iInNotConnected, settings.m_acMidiInDevice);
    ReadPortChoice(kItemMidiOut, m_iOutNotConnected, settings.m_acMidiOutDevice);
    // A list without a selection gives -1, which the clip turns into choice 0.
    settings.m_iKnobMode = ClipInt(GetComboSelected(kSignature, kItemKnobMode), 0, kLastChoice);
    // Controls read this shared value, so the new mode applies without a restart. OnInitialize
    // also shows this value rather than the stored one.
    CIxoControl::sm_iGlobalKnobMode = settings.m_iKnobMode;
    settings.m_bMidiDeviceAutoScan = GetItemCheck(kSignature, kItemAutoScan);
    settings.m_bReceiveOnStartup = GetItemCheck(kSignature, kItemReceiveOnStartup);
    settings.m_iBackgroundColour = ClipInt(GetComboSelected(kSignature, kItemBackgroundColour), 0, kLastChoice);
    // Shown only when the colour differs from the one at opening, and after every setting has been
    // stored.
    if (settings.m_iBackgroundColour != m_iBackgroundColourAtOpen)
        CAlert().ShowMessageBox(GetLocalizedString("BackgroundColourTitle"), GetLocalizedString("BackgroundColourMessage"),
                                true);
    Exit(1);
}
