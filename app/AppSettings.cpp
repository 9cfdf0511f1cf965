#include "app/AppSettings.h"

#include "foundation/IxoDebug.h"
#include "foundation/IxoPreferences.h"
#include "foundation/IxoUtility.h"

#include <cstring>

namespace
{
enum class EKind
{
    Integer,
    Bool,
    Text,
    Version,  // written as a constant, never read
};

struct tagSettingsView
{
    tagAppSettings& settings;
    tagMainWindowRect& rect;
};

// One row per key, in the order they are written.
struct tagSettingDesc
{
    const char* pKey;
    EKind kind;
    int32_t iMin;
    int32_t iMax;
    bool bRead;
    bool bWrite;
    int32_t* (*pInteger)(tagSettingsView&);
    bool* (*pBool)(tagSettingsView&);
    char* (*pText)(tagSettingsView&);
};

using namespace AppSettingRange;

#define LYRANT_INT(key, lo, hi, expr) \
    {key, EKind::Integer, lo, hi, true, true, [](tagSettingsView& v) -> int32_t* { return &(expr); }, nullptr, nullptr}
#define LYRANT_BOOL(key, read, write, expr) \
    {key, EKind::Bool, 0, 1, read, write, nullptr, [](tagSettingsView& v) -> bool* { return &(expr); }, nullptr}
#define LYRANT_TEXT(key, expr) \
    {key, EKind::Text, 0, 0, true, true, nullptr, nullptr, [](tagSettingsView& v) -> char* { return (expr); }}

const tagSettingDesc s_asSettings[] = {
    LYRANT_INT("MainWindowX", kMainWindowPositionMin, kMainWindowPositionMax, v.rect.m_iX),
    LYRANT_INT("MainWindowY", kMainWindowPositionMin, kMainWindowPositionMax, v.rect.m_iY),
    LYRANT_INT("MainWindowWidth", kMainWindowSizeMin, kMainWindowSizeMax, v.rect.m_iWidth),
    LYRANT_INT("MainWindowHeight", kMainWindowSizeMin, kMainWindowSizeMax, v.rect.m_iHeight),
    LYRANT_INT("ProgramListMode", 0, kProgramListModeMax, v.settings.m_iProgramListMode),
    LYRANT_INT("ProgramListShowInfo", 0, kProgramListInfoMaskMax, v.settings.m_iProgramListShowInfo),
    LYRANT_INT("ProgramListShowInfo4Lines", 0, kProgramListInfoMaskMax, v.settings.m_iProgramListShowInfo4Lines),
    LYRANT_INT("ProgramListShowInfo2Lines", 0, kProgramListInfoMaskMax, v.settings.m_iProgramListShowInfo2Lines),
    LYRANT_INT("ProgramListCategoryHold", 0, kProgramListCategoryHoldMax, v.settings.m_iProgramListCategoryHold),
    LYRANT_INT("KnobMode", kKnobModeCircular, kKnobModeLinear, v.settings.m_iKnobMode),
    LYRANT_INT("IncDecDelay", 0, kIncDecDelayMax, v.settings.m_iIncDecDelay),
    LYRANT_INT("BackgroundColour", kBackgroundColourRed, kBackgroundColourWhite, v.settings.m_iBackgroundColour),
    LYRANT_TEXT("MidiInDevice", v.settings.m_acMidiInDevice),
    LYRANT_TEXT("MidiOutDevice", v.settings.m_acMidiOutDevice),
    LYRANT_BOOL("ShowValueLayer", true, true, v.settings.m_bShowValueLayer),
    LYRANT_BOOL("AutoDumpEnabled", true, true, v.settings.m_bAutoDumpEnabled),
    LYRANT_BOOL("ReceiveParameterChange", true, false, v.settings.m_bReceiveParameterChange),
    LYRANT_BOOL("ShowTipsLayer", true, true, v.settings.m_bShowTipsLayer),
    LYRANT_INT("MidiMonitorWindowShow", 0, 1, v.settings.m_iMidiMonitorWindowShow),
    LYRANT_INT("MidiMonitorWindowX", -1, kWindowPositionMax, v.settings.m_iMidiMonitorWindowX),
    LYRANT_INT("MidiMonitorWindowY", -1, kWindowPositionMax, v.settings.m_iMidiMonitorWindowY),
    LYRANT_INT("StatusLogWindowShow", 0, 1, v.settings.m_iStatusLogWindowShow),
    LYRANT_INT("StatusLogWindowX", -1, kWindowPositionMax, v.settings.m_iStatusLogWindowX),
    LYRANT_INT("StatusLogWindowY", -1, kWindowPositionMax, v.settings.m_iStatusLogWindowY),
    {"PreferencesVersion", EKind::Version, 1, 1, false, true, nullptr, nullptr, nullptr},
    LYRANT_BOOL("ReceiveOnStartup", true, true, v.settings.m_bReceiveOnStartup),
    LYRANT_BOOL("MidiDeviceAutoScan", true, true, v.settings.m_bMidiDeviceAutoScan),
};

#undef LYRANT_INT
#undef LYRANT_BOOL
#undef LYRANT_TEXT
}  // namespace

void ReadAppSettings(CIxoPreferences& preferences, tagAppSettings& settings, tagMainWindowRect& rect)
{
    // Each key's default is the value of a fresh record.
    settings = tagAppSettings{};
    rect = tagMainWindowRect{};
    tagSettingsView view{settings, rect};
    for (const tagSettingDesc& desc : s_asSettings)
    {
        if (!desc.bRead)
            continue;
        switch (desc.kind)
        {
        case EKind::Integer:
        {
            int32_t* pValue = desc.pInteger(view);
            *pValue = ClipInt(preferences.ReadInteger(desc.pKey, *pValue), desc.iMin, desc.iMax);
            break;
        }
        case EKind::Bool:
        {
            bool* pValue = desc.pBool(view);
            *pValue = preferences.ReadInteger(desc.pKey, *pValue ? 1 : 0) != 0;
            break;
        }
        case EKind::Text:
        {
            char* pText = desc.pText(view);
            char acDefault[kAppDeviceNameSize];
            std::memcpy(acDefault, pText, sizeof(acDefault));
            acDefault[kAppDeviceNameSize - 1] = 0;
            preferences.ReadString(desc.pKey, pText, kAppDeviceNameSize, acDefault);
            break;
        }
        case EKind::Version:
            break;
        }
    }
}

void WriteAppSettings(CIxoPreferences& preferences, const tagAppSettings& settings, const tagMainWindowRect& rect)
{
    // The view needs mutable references; nothing is changed through them here.
    tagAppSettings settingsCopy = settings;
    tagMainWindowRect rectCopy = rect;
    tagSettingsView view{settingsCopy, rectCopy};
    for (const tagSettingDesc& desc : s_asSettings)
    {
        if (!desc.bWrite)
            continue;
        switch (desc.kind)
        {
        case EKind::Integer:
            preferences.WriteInteger(desc.pKey, *desc.pInteger(view));
            break;
        case EKind::Bool:
            preferences.WriteInteger(desc.pKey, *desc.pBool(view) ? 1 : 0);
            break;
        case EKind::Text:
        {
            char* pText = desc.pText(view);
            pText[kAppDeviceNameSize - 1] = 0;
            preferences.WriteString(desc.pKey, pText);
            break;
        }
        case EKind::Version:
            preferences.WriteInteger(desc.pKey, desc.iMin);
            break;
        }
    }
}

bool ReadSettingsFromStore(tagAppSettings& settings, tagMainWindowRect& rect)
{
    CIxoPreferences preferences;
    if (!preferences.Open(kAppPreferencesDomain))
    {
        IxoDebugPrintf("ReadSettings() - %s", "Failed to open the preferences.");
        return false;
    }
    ReadAppSettings(preferences, settings, rect);
    preferences.Close();
    return true;
}

bool WriteSettingsToStore(const tagAppSettings& settings, const tagMainWindowRect& rect)
{
    CIxoPreferences preferences;
    if (!preferences.Open(kAppPreferencesDomain))
    {
        IxoDebugPrintf("WriteSettings() - %s", "Failed to open the preferences.");
        return false;
    }
    WriteAppSettings(preferences, settings, rect);
    if (!preferences.Close())
    {
        IxoDebugPrintf("WriteSettings() - %s", "Failed to write the preferences.");
        return false;
    }
    return true;
}
