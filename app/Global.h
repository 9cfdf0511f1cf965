#pragma once
// The application-wide state record: every process-wide service made at start-up, the run-time flags,
// the count of open modal dialogs, the current-program record and every setting.
#include "app/AppSettings.h"
#include "midi/MidiManagerHost.h"

#include <cstddef>
#include <cstdint>

class CAppMain;
class CBaseWindow;
class CBlockAccessor;
class CCustomMenu;
class CFileManager;
class CIxoClipboard;
class CIxoMenuBar;
class CIxoMidi;
class CLogManager;
class CMdiFrameWindow;
class CMidiManager;
class CMMTimer;
class CMoxResource;
class CQamMessageDispatchEngine;
class CVemoSemaphore;
class CWindowManager;

constexpr int32_t kNameTableRowSize = 64;

enum EMenuBarIndex : int32_t
{
    kMenuBarEmpty = 0,
    kMenuBarMain = 1,
    kNumMenuBars = 2,
};
extern const char g_acMenuBarNames[kNumMenuBars][kNameTableRowSize];

enum ESemaphoreIndex : int32_t
{
    kSemaphore = 0,
    kSemaphoreTimer = 1,
    kSemaphoreProgress = 2,
    kSemaphoreMidiMonitor = 3,
    kSemaphoreMessage = 4,
    kSemaphoreValueLayer = 5,
    kSemaphoreAutoDump = 6,
    kNumSemaphores = 7,
};
extern const char g_acSemaphoreNames[kNumSemaphores][kNameTableRowSize];

enum EClipboardTypeIndex : int32_t
{
    kClipboardTypeDragBank = 0,
    kClipboardTypeDragProgram = 1,
    kClipboardTypeDragFavorite = 2,
    kNumClipboardTypes = 15,
};
extern const char g_acClipboardTypeNames[kNumClipboardTypes][kNameTableRowSize];

struct tagGlobal
{
    CIxoMidi* m_pMidi = nullptr;
    CAppMain* m_pApp = nullptr;
    CMdiFrameWindow* m_pFrameWindow = nullptr;
    CIxoClipboard* m_pClipboard = nullptr;
    CIxoMenuBar* m_apMenuBar[kNumMenuBars] = {};
    CMMTimer* m_pTimer = nullptr;
    CCustomMenu* m_pMenu = nullptr;
    CVemoSemaphore* m_apSemaphore[kNumSemaphores] = {};
    CMidiManager* m_pMidiManager = nullptr;
    CFileManager* m_pFileManager = nullptr;
    CWindowManager* m_pWindowManager = nullptr;
    CLogManager* m_pLogManager = nullptr;
    void* m_pReservedWindow = nullptr;  // read by no part
    CBaseWindow* m_pMidiMonitorWindow = nullptr;
    CBaseWindow* m_pStatusLogWindow = nullptr;
    CBaseWindow* m_pVersionWindow = nullptr;
    // Registry handles are pointer-sized.
    uintptr_t m_auClipboardType[kNumClipboardTypes] = {};
    // The program last sent to or received from the instrument's edit buffer.
    tagMidiCurrentProgram m_sCurrentProgram;
    // 1: activating a window or changing the target sends the shown program to the instrument.
    bool m_bAutoSendProgram = false;
    // 2: activating a window sends the instrument's mode.
    bool m_bSendMode = false;
    bool m_bFlag3 = false;  // read by no part
    // 4: false while a target-program change is being announced.
    bool m_bTargetChangeIdle = false;
    uint8_t m_uReserved = 0;
    int32_t m_iDialogCount = 0;
    CQamMessageDispatchEngine* m_pDispatchEngine = nullptr;
    CMoxResource* m_pLocalization = nullptr;
    CBlockAccessor* m_pBlockAccessor = nullptr;
    tagAppSettings m_sSettings;
    // Copy of the background colour taken at start-up; panels choose their bitmaps by it.
    int32_t m_iBackgroundColourInForce = 0;
};

extern tagGlobal g_sGlobal;

// The start values of the flags, the dialog count, the window slots and the current-program record.
void InitializeGlobalState(tagGlobal& global);
#include "sounddata/BlockAccessor.h"

// The framework clipboard's format registry, for the type names here and for the block accessor.
class CAppClipboardRegistry : public CBlockClipboardRegistry
{
public:
    uintptr_t RegisterType(const char* pName) override;
};

// Registers the fifteen type names in table order; false when the registry refused one (handle 0).
bool RegisterClipboardTypes(tagGlobal& global, CBlockClipboardRegistry& registry);
// Creates the seven named semaphores (policy 0, count 1) and deletes them again, last created first.
void CreateGlobalSemaphores(tagGlobal& global);
void DeleteGlobalSemaphores(tagGlobal& global);
