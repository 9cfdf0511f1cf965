/*
 * Defines the global state record and the name tables, and sets up the parts of the record that
 * need code: start values, clipboard types and semaphores. The tables are indexed in parallel with
 * the arrays in tagGlobal, so the order of the names decides which slot each handle or semaphore
 * lands in.
 */
#include "app/Global.h"

#include "foundation/VemoSemaphore.h"
#include "framework/IxoClipboard.h"

tagGlobal g_sGlobal;

const char g_acMenuBarNames[kNumMenuBars][kNameTableRowSize] = {"EmptyMenuBar", "MainMenuBar"};

// The order must match ESemaphoreIndex, since CreateGlobalSemaphores pairs name and slot by index.
const char g_acSemaphoreNames[kNumSemaphores][kNameTableRowSize] = {
    "Semaphore",          "TimerSemaphore",      "ProgressSemaphore", "MidiMonitorSemaphore",
    "MessageSemaphore",   "ValueLayerSemaphore", "AutoDumpSemaphore",
};

const char g_acClipboardTypeNames[kNumClipboardTypes][kNameTableRowSize] = {
    "x30475DragBank", "x30475DragProgram", "x30475DragFavorite", "x30475DragDrum", "x30475Timbre",
    "x30475Synth",    "x30475IFx",         "x304751IFx",         "x30475MFx",      "x30475ModSeq",
    "x304751ModSeq",  "x30475StepSeq",     "x30475DrumInst",     "x30475Template", "x30475FormantRec",
};

// Leaves the service pointers, semaphores, clipboard handles and settings untouched. The four
// flags are false in a new record and become true only here.
void InitializeGlobalState(tagGlobal& global)
{
    global.m_bAutoSendProgram = true;
    global.m_bSendMode = true;
    global.m_bFlag3 = true;
    global.m_bTargetChangeIdle = true;
    global.m_uReserved = 0;
    global.m_iDialogCount = 0;
    global.m_pReservedWindow = nullptr;
    global.m_pMidiMonitorWindow = nullptr;
    global.m_pStatusLogWindow = nullptr;
    global.m_pVersionWindow = nullptr;
    global.m_sCurrentProgram = tagMidiCurrentProgram{};
}

uintptr_t CAppClipboardRegistry::RegisterType(const char* pName)
{
    return CIxoClipboard::RegisterType(pName);
}

bool RegisterClipboardTypes(tagGlobal& global, CBlockClipboardRegistry& registry)
{
    bool bAll = true;
    for (int32_t i = 0; i < kNumClipboardTypes; ++i)
    {
        global.m_auClipboardType[i] = registry.RegisterType(g_acClipboardTypeNames[i]);
        // The registration stands in its own statement above, so a refused name does not keep the
        // later ones from being registered.
        bAll = bAll && global.m_auClipboardType[i] != 0;
    }
    return bAll;
}

void CreateGlobalSemaphores(tagGlobal& global)
{
    for (int32_t i = 0; i < kNumSemaphores; ++i)
    {
        // A filled slot is kept, so a repeated call neither leaks nor replaces a semaphore.
        if (global.m_apSemaphore[i] == nullptr)
            global.m_apSemaphore[i] = new CVemoSemaphore(0, 1, g_acSemaphoreNames[i]);
    }
}

void DeleteGlobalSemaphores(tagGlobal& global)
{
    for (int32_t i = kNumSemaphores - 1; i >= 0; --i)
    {
        delete global.m_apSemaphore[i];
        // Cleared so that a second deletion does nothing and CreateGlobalSemaphores can fill the
        // slot again.
        global.m_apSemaphore[i] = nullptr;
    }
}
