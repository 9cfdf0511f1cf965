#pragma once
// The preferences: MIDI ports, automatic search, knob mode, receive-at-start-up and panel colour.
#include "app/ModalDialog.h"

class CIxoMidi;

class CPreferencesDialog : public CModalDialog
{
public:
    static constexpr int32_t kItemMidiIn = 2000;
    static constexpr int32_t kItemMidiOut = 2001;
    static constexpr int32_t kItemAutoScan = 2002;
    static constexpr int32_t kItemKnobMode = 2003;
    static constexpr int32_t kItemReceiveOnStartup = 2004;
    static constexpr int32_t kItemBackgroundColour = 2005;
    static constexpr uint32_t kCommandAutoScan = 0x4B617464;  // "Katd"
    static constexpr int32_t kPortNameSize = 256;

    const char* MacGetNibName() const override { return "main"; }
    const char* GetDialogName() const override { return "DialogPreferences"; }
    void OnInitialize(void* pParam) override;
    void OnEvent(unsigned int uCommand, int iUnused, void* pParam) override;

private:
    // Fills one port list and answers the index of its not-connected entry (-1 when none).
    int32_t FillPortList(int32_t iItem, const char* pNone, const char* pStored, bool bInput);
    void ReadPortChoice(int32_t iItem, int32_t iNotConnected, char* pStored);
    void EnablePortLists();

    int32_t m_iInSelection = -1;
    int32_t m_iOutSelection = -1;
    int32_t m_iInNotConnected = -1;
    int32_t m_iOutNotConnected = -1;
    int32_t m_iBackgroundColourAtOpen = 0;
};
