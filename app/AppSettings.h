#pragma once
// The application's settings: every key with its type and default, read once at start-up and written
// once at exit. Values read from the store are clamped to their valid ranges.
#include <cstdint>

class CIxoPreferences;

constexpr const char* kAppPreferencesDomain = "TOLVEK Lyrant Durid Editor";
constexpr int32_t kAppDeviceNameSize = 256;  // up to 255 characters and the terminator

enum EKnobMode : int32_t
{
    kKnobModeCircular = 0,
    kKnobModeRelativeCircular = 1,
    kKnobModeLinear = 2,
};

enum EBackgroundColour : int32_t
{
    kBackgroundColourRed = 0,
    kBackgroundColourBlack = 1,
    kBackgroundColourWhite = 2,
};

// The frame window's rectangle; it lives in the application object.
struct tagMainWindowRect
{
    int32_t m_iX = 100;
    int32_t m_iY = 100;
    int32_t m_iWidth = 800;
    int32_t m_iHeight = 600;
};

struct tagAppSettings
{
    int32_t m_iProgramListMode = 0;
    int32_t m_iProgramListShowInfo = 0;
    int32_t m_iProgramListShowInfo4Lines = 1;
    int32_t m_iProgramListShowInfo2Lines = 21;
    int32_t m_iProgramListCategoryHold = 0;
    int32_t m_iKnobMode = kKnobModeLinear;
    int32_t m_iIncDecDelay = 250;
    int32_t m_iBackgroundColour = kBackgroundColourRed;
    char m_acMidiInDevice[kAppDeviceNameSize] = {};
    char m_acMidiOutDevice[kAppDeviceNameSize] = {};
    bool m_bShowValueLayer = false;
    bool m_bAutoDumpEnabled = true;
    bool m_bReceiveParameterChange = false;
    bool m_bShowTipsLayer = true;
    int32_t m_iMidiMonitorWindowShow = 0;
    int32_t m_iMidiMonitorWindowX = -1;
    int32_t m_iMidiMonitorWindowY = -1;
    int32_t m_iStatusLogWindowShow = 0;
    int32_t m_iStatusLogWindowX = -1;
    int32_t m_iStatusLogWindowY = -1;
    bool m_bReceiveOnStartup = true;
    bool m_bMidiDeviceAutoScan = true;
};

// Valid ranges of the integer settings read from the store.
namespace AppSettingRange
{
constexpr int32_t kMainWindowPositionMin = -32768;
constexpr int32_t kMainWindowPositionMax = 32767;
constexpr int32_t kMainWindowSizeMin = 100;
constexpr int32_t kMainWindowSizeMax = 16384;
constexpr int32_t kProgramListModeMax = 2;
constexpr int32_t kProgramListInfoMaskMax = 0x1FF;  // nine information items
constexpr int32_t kProgramListCategoryHoldMax = 3;
constexpr int32_t kIncDecDelayMax = 10000;
constexpr int32_t kWindowPositionMax = 32767;  // -1 asks for the default place
}  // namespace AppSettingRange

// Reads every key (defaults for absent or wrongly typed ones) from an open store.
void ReadAppSettings(CIxoPreferences& preferences, tagAppSettings& settings, tagMainWindowRect& rect);
// Writes every key except "ReceiveParameterChange", and "PreferencesVersion" as 1.
void WriteAppSettings(CIxoPreferences& preferences, const tagAppSettings& settings, const tagMainWindowRect& rect);

// Open, read and close the application's store; false after a failure (debug line written).
bool ReadSettingsFromStore(tagAppSettings& settings, tagMainWindowRect& rect);
bool WriteSettingsToStore(const tagAppSettings& settings, const tagMainWindowRect& rect);
