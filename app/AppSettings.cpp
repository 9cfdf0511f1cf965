/*
 * Moves the settings and the frame rectangle between their records and the preferences store,
 * driven by one table of keys. Each row names a key, its kind, its range and the member that holds
 * the value, so reading and writing are each a loop with a switch on the kind. Reading follows a
 * separate key list and looks up each row by name; writing walks the table itself. The two store
 * functions at the end wrap these loops in opening and closing the preferences.
 */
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

using TextField = char[kAppDeviceNameSize];

// One row per key, in the order they are written. Integers live in the settings or in the frame
// rectangle; the range clamps what is read.
struct tagSettingDesc
{
    const char* pKey;
    EKind kind;
    // The range matters only for Integer rows when reading. Bool and Text rows do not use it, and
    // the Version row takes its constant from iMin.
    int32_t iMin;
    int32_t iMax;
    bool bRead;
    bool bWrite;
    // Of the four member pointers exactly one is set, the one that suits the row; the Version row
    // has none. An Integer row uses pRect when it is set and pInteger otherwise.
    int32_t tagAppSettings::*pInteger;
    int32_t tagMainWindowRect::*pRect;
    bool tagAppSettings::*pBool;
    // Points to a whole array of kAppDeviceNameSize characters, so a field of another size does
    // not compile here and the fixed-size copies below cover the field exactly.
    TextField tagAppSettings::*pText;
};

using namespace AppSettingRange;

constexpr tagSettingDesc Rect(const char* pKey, int32_t iMin, int32_t iMax, int32_t tagMainWindowRect::*pField)
{
    return {pKey, EKind::Integer, iMin, iMax, true, true, nullptr, pField, nullptr, nullptr};
}
constexpr tagSettingDesc Int(const char* pKey, int32_t iMin, int32_t iMax, int32_t tagAppSettings::*pField)
{
    return {pKey, EKind::Integer, iMin, iMax, true, true, pField, nullptr, nullptr, nullptr};
}
// bWrite is false for one key, ReceiveParameterChange: a value in the store is honoured on
// reading, but writing leaves that key alone.
constexpr tagSettingDesc Bool(const char* pKey, bool tagAppSettings::*pField, bool bWrite = true)
{
    return {pKey, EKind::Bool, 0, 1, true, bWrite, nullptr, nullptr, pField, nullptr};
}
constexpr tagSettingDesc Text(const char* pKey, TextField tagAppSettings::*pField)
{
    return {pKey, EKind::Text, 0, 0, true, true, nullptr, nullptr, nullptr, pField};
}

// A new setting needs a row here and its key in s_apReadOrder; with the row alone it is written
// but not read back.
const tagSettingDesc s_asSettings[] = {
    Rect("MainWindowX", kMainWindowPositionMin, kMainWindowPositionMax, &tagMainWindowRect::m_iX),
    Rect("MainWindowY", kMainWindowPositionMin, kMainWindowPositionMax, &tagMainWindowRect::m_iY),
    Rect("MainWindowWidth", kMainWindowSizeMin, kMainWindowSizeMax, &tagMainWindowRect::m_iWidth),
    Rect("MainWindowHeight", kMainWindowSizeMin, kMainWindowSizeMax, &tagMainWindowRect::m_iHeight),
    Int("ProgramListMode", 0, kProgramListModeMax, &tagAppSettings::m_iProgramListMode),
    Int("ProgramListShowInfo", 0, kProgramListInfoMaskMax, &tagAppSettings::m_iProgramListShowInfo),
    Int("ProgramListShowInfo4Lines", 0, kProgramListInfoMaskMax, &tagAppSettings::m_iProgramListShowInfo4Lines),
    Int("ProgramListShowInfo2Lines", 0, kProgramListInfoMaskMax, &tagAppSettings::m_iProgramListShowInfo2Lines),
    Int("ProgramListCategoryHold", 0, kProgramListCategoryHoldMax, &tagAppSettings::m_iProgramListCategoryHold),
    Int("KnobMode", kKnobModeCircular, kKnobModeLinear, &tagAppSettings::m_iKnobMode),
    Int("IncDecDelay", 0, kIncDecDelayMax, &tagAppSettings::m_iIncDecDelay),
    Int("BackgroundColour", kBackgroundColourRed, kBackgroundColourWhite, &tagAppSettings::m_iBackgroundColour),
    Text("MidiInDevice", &tagAppSettings::m_acMidiInDevice),
    Text("MidiOutDevice", &tagAppSettings::m_acMidiOutDevice),
    Bool("ShowValueLayer", &tagAppSettings::m_bShowValueLayer),
    Bool("AutoDumpEnabled", &tagAppSettings::m_bAutoDumpEnabled),
    Bool("ReceiveParameterChange", &tagAppSettings::m_bReceiveParameterChange, false),
    Bool("ShowTipsLayer", &tagAppSettings::m_bShowTipsLayer),
    Int("MidiMonitorWindowShow", 0, 1, &tagAppSettings::m_iMidiMonitorWindowShow),
    Int("MidiMonitorWindowX", -1, kWindowPositionMax, &tagAppSettings::m_iMidiMonitorWindowX),
    Int("MidiMonitorWindowY", -1, kWindowPositionMax, &tagAppSettings::m_iMidiMonitorWindowY),
    Int("StatusLogWindowShow", 0, 1, &tagAppSettings::m_iStatusLogWindowShow),
    Int("StatusLogWindowX", -1, kWindowPositionMax, &tagAppSettings::m_iStatusLogWindowX),
    Int("StatusLogWindowY", -1, kWindowPositionMax, &tagAppSettings::m_iStatusLogWindowY),
    {"PreferencesVersion", EKind::Version, 1, 1, false, true, nullptr, nullptr, nullptr, nullptr},
    Bool("ReceiveOnStartup", &tagAppSettings::m_bReceiveOnStartup),
    Bool("MidiDeviceAutoScan", &tagAppSettings::m_bMidiDeviceAutoScan),
};

// The store is read in its own order, which differs from the order of writing.
const char* const s_apReadOrder[] = {
    "MainWindowX",           "MainWindowY",          "MainWindowWidth",           "MainWindowHeight",
    "ProgramListMode",       "ProgramListShowInfo",  "ProgramListShowInfo4Lines", "ProgramListShowInfo2Lines",
    "ProgramListCategoryHold", "KnobMode",           "IncDecDelay",               "BackgroundColour",
    "MidiMonitorWindowShow", "MidiMonitorWindowX",   "MidiMonitorWindowY",        "StatusLogWindowShow",
    "StatusLogWindowX",      "StatusLogWindowY",     "ShowValueLayer",            "AutoDumpEnabled",
    "ReceiveParameterChange", "ShowTipsLayer",       "MidiInDevice",              "MidiOutDevice",
    "ReceiveOnStartup",      "MidiDeviceAutoScan",
};

// Searches by exact, case-sensitive key. Null means that no row has the key, and ReadAppSettings
// then skips it.
const tagSettingDesc* FindSetting(const char* pKey)
{
    for (const tagSettingDesc& desc : s_asSettings)
    {
        if (std::strcmp(desc.pKey, pKey) == 0)
            return &desc;
    }
    return nullptr;
}

// Returns a reference into one of the two records, so the caller can take the default from it and
// store the result in the same place. Call it for Integer rows only, since in the others both
// pointers are null.
int32_t& IntegerOf(const tagSettingDesc& desc, tagAppSettings& settings, tagMainWindowRect& rect)
{
    return desc.pRect != nullptr ? rect.*desc.pRect : settings.*desc.pInteger;
}
}  // namespace

void ReadAppSettings(CIxoPreferences& preferences, tagAppSettings& settings, tagMainWindowRect& rect)
{
    // Each key's default is the value of a fresh record.
    settings = tagAppSettings{};
    rect = tagMainWindowRect{};
    for (const char* pKey : s_apReadOrder)
    {
        const tagSettingDesc* pDesc = FindSetting(pKey);
        if (pDesc == nullptr || !pDesc->bRead)
            continue;
        const tagSettingDesc& desc = *pDesc;
        switch (desc.kind)
        {
        case EKind::Integer:
        {
            int32_t& iValue = IntegerOf(desc, settings, rect);
            // The fresh value serves as the default and is then replaced. Without a stored
            // IncDecDelay the result is 250; a stored 20000 is cut to 10000, and a stored
            // MainWindowWidth of 50 is raised to 100.
            iValue = ClipInt(preferences.ReadInteger(desc.pKey, iValue), desc.iMin, desc.iMax);
            break;
        }
        case EKind::Bool:
        {
            bool& bValue = settings.*desc.pBool;
            // Booleans are stored as integers. Each nonzero number reads as true, so a stored 2
            // becomes true, and WriteAppSettings would put out 1 for it.
            bValue = preferences.ReadInteger(desc.pKey, bValue ? 1 : 0) != 0;
            break;
        }
        case EKind::Text:
        {
            char* pText = settings.*desc.pText;
            char acDefault[kAppDeviceNameSize];
            // The field is both the source of the default and the destination, so the default is
            // copied out first and ReadString gets two separate buffers.
            std::memcpy(acDefault, pText, sizeof(acDefault));
            acDefault[kAppDeviceNameSize - 1] = 0;
            preferences.ReadString(desc.pKey, pText, kAppDeviceNameSize, acDefault);
            break;
        }
        // Not reached, because the Version row has bRead false and its key is not in
        // s_apReadOrder; the case keeps the switch complete.
        case EKind::Version:
            break;
        }
    }
}

void WriteAppSettings(CIxoPreferences& preferences, const tagAppSettings& settings, const tagMainWindowRect& rect)
{
    for (const tagSettingDesc& desc : s_asSettings)
    {
        if (!desc.bWrite)
            continue;
        switch (desc.kind)
        {
        case EKind::Integer:
            // Makes the same choice as IntegerOf, which takes non-const records and so cannot be
            // used here. The value goes out unclamped; the range is applied when it is next read.
            preferences.WriteInteger(desc.pKey, desc.pRect != nullptr ? rect.*desc.pRect : settings.*desc.pInteger);
            break;
        case EKind::Bool:
            preferences.WriteInteger(desc.pKey, settings.*desc.pBool ? 1 : 0);
            break;
        case EKind::Text:
        {
            char acText[kAppDeviceNameSize];
            // The settings are const, so the terminator is forced in a copy: a field filled with
            // 256 characters and no terminator is written as its first 255.
            std::memcpy(acText, settings.*desc.pText, sizeof(acText));
            acText[kAppDeviceNameSize - 1] = 0;
            preferences.WriteString(desc.pKey, acText);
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
    // On this failure both records stay as the caller passed them, because the defaults are set
    // only in ReadAppSettings.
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
    // The result of Close counts here, unlike after reading: if it fails, the whole write is
    // reported as failed, although the values have already been handed over.
    if (!preferences.Close())
    {
        IxoDebugPrintf("WriteSettings() - %s", "Failed to write the preferences.");
        return false;
    }
    return true;
}
