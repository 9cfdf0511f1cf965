/*
 * Checks how the application settings and the main window rectangle pass through the preference
 * store: defaults on a first run, a round trip, values of the wrong type, values out of range and
 * names that are too long. The fixture points XDG_CONFIG_HOME at a temporary folder before a test
 * body runs, so the store starts out empty. A test then plants raw keys with Store or writes whole
 * records with WriteSettingsToStore, calls Read, and compares m_settings and m_rect with what it
 * expects.
 */
#include "app/AppSettings.h"

#include "AppTestSupport.h"
#include "foundation/IxoPreferences.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace
{
// Points the preference store at a fresh folder for the length of a test.
class AppSettings : public ::testing::Test
{
protected:
    // Has to run before the store is first opened in a test, because the variable decides which
    // folder is used. The old value is copied into a string, since the pointer from getenv may
    // become invalid once setenv changes the variable.
    void SetUp() override
    {
        if (const char* pOld = std::getenv("XDG_CONFIG_HOME"))
            m_oldConfig = pOld;
        ::setenv("XDG_CONFIG_HOME", m_folder.Path().c_str(), 1);
    }
    // Tells "was not set" from "was set to an empty text": only the first removes the variable
    // again. It runs before m_folder is destroyed, so the variable no longer names the folder when
    // that is deleted.
    void TearDown() override
    {
        if (m_oldConfig)
            ::setenv("XDG_CONFIG_HOME", m_oldConfig->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }
    // Writes raw values into the store as another program (or an older version) might have left them.
    template <class F>
    void Store(F write)
    {
        // A failing ASSERT leaves only this helper, and the calling test goes on. Close is checked
        // too, so that its failure is reported here and not just as a puzzling value in a later
        // Read.
        CIxoPreferences preferences;
        ASSERT_TRUE(preferences.Open(kAppPreferencesDomain));
        write(preferences);
        ASSERT_TRUE(preferences.Close());
    }
    // Fills m_settings and m_rect from the store. Apart from the knob mode the fields keep what an
    // earlier call left in them, which matters to tests that read twice.
    void Read()
    {
        m_settings.m_iKnobMode = -99;  // read must not start from whatever was there
        ASSERT_TRUE(ReadSettingsFromStore(m_settings, m_rect));
    }

    CAppTempFolder m_folder;
    // Has no value when the variable was not set before the test.
    std::optional<std::string> m_oldConfig;
    tagAppSettings m_settings;
    tagMainWindowRect m_rect;
};

// Nothing is stored beforehand, so the values read are the built-in defaults. They are then
// written back and the store is opened directly, to see which keys the write produced.
TEST_F(AppSettings, FirstRunUsesEveryDefaultAndWritesEveryKeyButTheReadOnlyOne)
{
    Read();
    EXPECT_EQ(m_rect.m_iX, 100);
    EXPECT_EQ(m_rect.m_iY, 100);
    EXPECT_EQ(m_rect.m_iWidth, 800);
    EXPECT_EQ(m_rect.m_iHeight, 600);
    EXPECT_EQ(m_settings.m_iProgramListShowInfo4Lines, 1);
    EXPECT_EQ(m_settings.m_iProgramListShowInfo2Lines, 21);
    EXPECT_EQ(m_settings.m_iKnobMode, 2);
    EXPECT_EQ(m_settings.m_iIncDecDelay, 250);
    EXPECT_EQ(m_settings.m_iBackgroundColour, 0);
    EXPECT_STREQ(m_settings.m_acMidiInDevice, "");
    EXPECT_FALSE(m_settings.m_bShowValueLayer);
    EXPECT_TRUE(m_settings.m_bAutoDumpEnabled);
    EXPECT_FALSE(m_settings.m_bReceiveParameterChange);
    EXPECT_TRUE(m_settings.m_bShowTipsLayer);
    EXPECT_EQ(m_settings.m_iStatusLogWindowX, -1);
    EXPECT_EQ(m_settings.m_iMidiMonitorWindowY, -1);
    EXPECT_TRUE(m_settings.m_bReceiveOnStartup);
    EXPECT_TRUE(m_settings.m_bMidiDeviceAutoScan);

    ASSERT_TRUE(WriteSettingsToStore(m_settings, m_rect));
    CIxoPreferences preferences;
    ASSERT_TRUE(preferences.Open(kAppPreferencesDomain));
    const char* apWritten[] = {"MainWindowX", "MainWindowY", "MainWindowWidth", "MainWindowHeight", "ProgramListMode",
                               "ProgramListShowInfo", "ProgramListShowInfo4Lines", "ProgramListShowInfo2Lines",
                               "ProgramListCategoryHold", "KnobMode", "IncDecDelay", "BackgroundColour",
                               "ShowValueLayer", "AutoDumpEnabled", "ShowTipsLayer", "MidiMonitorWindowShow",
                               "MidiMonitorWindowX", "MidiMonitorWindowY", "StatusLogWindowShow", "StatusLogWindowX",
                               "StatusLogWindowY", "ReceiveOnStartup", "MidiDeviceAutoScan"};
    // ReadInteger hands back its second argument when the key is missing, so getting anything but
    // -12345 proves that the key exists. The flags are checked the same way, as they are stored as
    // integers.
    for (const char* pKey : apWritten)
        EXPECT_NE(preferences.ReadInteger(pKey, -12345), -12345) << pKey;
    // An empty device name cannot be told from a missing one by its text, so the result of GetKey
    // is what counts here.
    char acText[8] = "x";
    EXPECT_TRUE(preferences.GetKey("MidiInDevice", acText, sizeof(acText)));
    EXPECT_TRUE(preferences.GetKey("MidiOutDevice", acText, sizeof(acText)));
    EXPECT_EQ(preferences.ReadInteger("PreferencesVersion", 0), 1);
    // Here the marker must come back: the write leaves this key out.
    EXPECT_EQ(preferences.ReadInteger("ReceiveParameterChange", -12345), -12345);
}

// The values differ from the first-run ones, for example knob mode 0 against 2 and automatic scan
// off against on, so a key lost on the way would show up as a default. The negative x also proves
// that positions left of the origin are kept.
TEST_F(AppSettings, ValuesRoundTripThroughTheStore)
{
    tagAppSettings settings;
    tagMainWindowRect rect{-20, 40, 1024, 700};
    settings.m_iKnobMode = 0;
    settings.m_iBackgroundColour = 2;
    settings.m_iStatusLogWindowX = 300;
    settings.m_bShowValueLayer = true;
    settings.m_bMidiDeviceAutoScan = false;
    std::strcpy(settings.m_acMidiInDevice, "Keytar Port 1");
    // Two UTF-8 bytes for one accented letter, to show that bytes above 127 come back unchanged.
    std::strcpy(settings.m_acMidiOutDevice, "Sortie \xC3\xA9");
    ASSERT_TRUE(WriteSettingsToStore(settings, rect));
    Read();
    EXPECT_EQ(m_rect.m_iX, -20);
    EXPECT_EQ(m_rect.m_iWidth, 1024);
    EXPECT_EQ(m_settings.m_iKnobMode, 0);
    EXPECT_EQ(m_settings.m_iBackgroundColour, 2);
    EXPECT_EQ(m_settings.m_iStatusLogWindowX, 300);
    EXPECT_TRUE(m_settings.m_bShowValueLayer);
    EXPECT_FALSE(m_settings.m_bMidiDeviceAutoScan);
    EXPECT_STREQ(m_settings.m_acMidiInDevice, "Keytar Port 1");
    EXPECT_STREQ(m_settings.m_acMidiOutDevice, "Sortie \xC3\xA9");
}

// The key is read but not written by the settings code, so a value placed in the store from
// outside outlives a write that holds the opposite.
TEST_F(AppSettings, StoredReceiveParameterChangeIsHonouredAndSurvivesARun)
{
    Store([](CIxoPreferences& p) { p.WriteInteger("ReceiveParameterChange", 1); });
    Read();
    EXPECT_TRUE(m_settings.m_bReceiveParameterChange);
    // If the write did store this field, the next Read would give false.
    m_settings.m_bReceiveParameterChange = false;
    ASSERT_TRUE(WriteSettingsToStore(m_settings, m_rect));
    Read();
    EXPECT_TRUE(m_settings.m_bReceiveParameterChange);
}

TEST_F(AppSettings, WrongTypesReadAsDefaults)
{
    Store([](CIxoPreferences& p) {
        // The text "1" would be a valid knob mode if it were converted. Expecting the default 2
        // shows that a value of another type is ignored, not parsed; "false" for the tips layer
        // works the same way against its default of true.
        p.WriteString("KnobMode", "1");
        p.WriteString("ShowTipsLayer", "false");
        p.WriteInteger("MidiInDevice", 42);
        p.WriteString("MainWindowWidth", "wide");
    });
    Read();
    EXPECT_EQ(m_settings.m_iKnobMode, 2);
    EXPECT_TRUE(m_settings.m_bShowTipsLayer);
    EXPECT_STREQ(m_settings.m_acMidiInDevice, "");
    EXPECT_EQ(m_rect.m_iWidth, 800);
}

// One row of the clamp table: the key to write, the raw value, and what the matching field must
// hold after reading. The key also selects the field in Field.
struct tagClampCase
{
    const char* pKey;
    long lStored;
    int32_t iExpected;
};

class AppSettingsClamp : public AppSettings, public ::testing::WithParamInterface<tagClampCase>
{
protected:
    // Finds the field that belongs to a store key, in m_settings or m_rect. A new key in the case
    // table needs a branch here as well.
    int32_t Field(const std::string& sKey) const
    {
        if (sKey == "BackgroundColour")
            return m_settings.m_iBackgroundColour;
        if (sKey == "IncDecDelay")
            return m_settings.m_iIncDecDelay;
        if (sKey == "KnobMode")
            return m_settings.m_iKnobMode;
        if (sKey == "MainWindowWidth")
            return m_rect.m_iWidth;
        if (sKey == "MainWindowX")
            return m_rect.m_iX;
        if (sKey == "ProgramListMode")
            return m_settings.m_iProgramListMode;
        if (sKey == "StatusLogWindowX")
            return m_settings.m_iStatusLogWindowX;
        if (sKey == "MidiMonitorWindowShow")
            return m_settings.m_iMidiMonitorWindowShow;
        // ADD_FAILURE does not return, so a value must follow. The 0 alone would not reveal the
        // mistake, because some rows expect 0.
        ADD_FAILURE() << "no field for " << sKey;
        return 0;
    }
};

TEST_P(AppSettingsClamp, OutOfRangeValuesFromTheStoreAreClamped)
{
    const tagClampCase& c = GetParam();
    Store([&](CIxoPreferences& p) { p.WriteLong(c.pKey, c.lStored); });
    Read();
    EXPECT_EQ(Field(c.pKey), c.iExpected);
}

// Out-of-range values move to the nearest limit and do not fall back to the default: a colour of 7
// becomes 2 and -3 becomes 0, while a width of -800 becomes 100, not 800. The delay of 1 lies
// within its range and has to stay as it is.
INSTANTIATE_TEST_SUITE_P(Cases, AppSettingsClamp,
                         ::testing::Values(tagClampCase{"BackgroundColour", 7, 2}, tagClampCase{"BackgroundColour", -3, 0},
                                           tagClampCase{"IncDecDelay", -250, 0}, tagClampCase{"IncDecDelay", 1, 1},
                                           tagClampCase{"KnobMode", 3, 2}, tagClampCase{"MainWindowWidth", 0, 100},
                                           tagClampCase{"MainWindowWidth", -800, 100},
                                           tagClampCase{"MainWindowX", 2147483647L, 32767},
                                           tagClampCase{"ProgramListMode", 9, 2},
                                           tagClampCase{"StatusLogWindowX", -5, -1},
                                           tagClampCase{"MidiMonitorWindowShow", 4, 1}));

// A name of 300 characters is too long for the field. It must be dropped as a whole and not cut,
// since a cut name would be that of a different port.
TEST_F(AppSettings, ANameThatDoesNotFitReadsAsEmpty)
{
    const std::string sLong(300, 'p');
    Store([&](CIxoPreferences& p) { p.WriteString("MidiOutDevice", sLong.c_str()); });
    Read();
    EXPECT_STREQ(m_settings.m_acMidiOutDevice, "");
}
}  // namespace

namespace
{
// Guards against a key that is written but forgotten, or mixed up with another, on reading.
// Positions and sizes are all different, and the flags are stored as the opposite of their
// first-run values, so an unread flag is noticed.
TEST_F(AppSettings, EveryStoredKeyIsRead)
{
    Store([](CIxoPreferences& p) {
        p.WriteInteger("MainWindowX", 11);
        p.WriteInteger("MainWindowY", 12);
        p.WriteInteger("MainWindowWidth", 913);
        p.WriteInteger("MainWindowHeight", 614);
        p.WriteInteger("ProgramListMode", 1);
        p.WriteInteger("ProgramListShowInfo", 5);
        p.WriteInteger("ProgramListShowInfo4Lines", 6);
        p.WriteInteger("ProgramListShowInfo2Lines", 7);
        p.WriteInteger("ProgramListCategoryHold", 2);
        p.WriteInteger("KnobMode", 1);
        p.WriteInteger("IncDecDelay", 400);
        p.WriteInteger("BackgroundColour", 1);
        p.WriteInteger("MidiMonitorWindowShow", 1);
        p.WriteInteger("MidiMonitorWindowX", 21);
        p.WriteInteger("MidiMonitorWindowY", 22);
        p.WriteInteger("StatusLogWindowShow", 1);
        p.WriteInteger("StatusLogWindowX", 31);
        p.WriteInteger("StatusLogWindowY", 32);
        p.WriteInteger("ShowValueLayer", 1);
        p.WriteInteger("AutoDumpEnabled", 0);
        p.WriteInteger("ReceiveParameterChange", 1);
        p.WriteInteger("ShowTipsLayer", 0);
        p.WriteString("MidiInDevice", "In A");
        p.WriteString("MidiOutDevice", "Out B");
        p.WriteInteger("ReceiveOnStartup", 0);
        p.WriteInteger("MidiDeviceAutoScan", 0);
    });
    Read();
    EXPECT_EQ(m_rect.m_iX, 11);
    EXPECT_EQ(m_rect.m_iY, 12);
    EXPECT_EQ(m_rect.m_iWidth, 913);
    EXPECT_EQ(m_rect.m_iHeight, 614);
    const tagAppSettings& s = m_settings;
    EXPECT_EQ(s.m_iProgramListMode, 1);
    EXPECT_EQ(s.m_iProgramListShowInfo, 5);
    EXPECT_EQ(s.m_iProgramListShowInfo4Lines, 6);
    EXPECT_EQ(s.m_iProgramListShowInfo2Lines, 7);
    EXPECT_EQ(s.m_iProgramListCategoryHold, 2);
    EXPECT_EQ(s.m_iKnobMode, 1);
    EXPECT_EQ(s.m_iIncDecDelay, 400);
    EXPECT_EQ(s.m_iBackgroundColour, 1);
    EXPECT_EQ(s.m_iMidiMonitorWindowShow, 1);
    EXPECT_EQ(s.m_iMidiMonitorWindowX, 21);
    EXPECT_EQ(s.m_iMidiMonitorWindowY, 22);
    EXPECT_EQ(s.m_iStatusLogWindowShow, 1);
    EXPECT_EQ(s.m_iStatusLogWindowX, 31);
    EXPECT_EQ(s.m_iStatusLogWindowY, 32);
    EXPECT_TRUE(s.m_bShowValueLayer);
    EXPECT_FALSE(s.m_bAutoDumpEnabled);
    EXPECT_TRUE(s.m_bReceiveParameterChange);
    EXPECT_FALSE(s.m_bShowTipsLayer);
    EXPECT_STREQ(s.m_acMidiInDevice, "In A");
    EXPECT_STREQ(s.m_acMidiOutDevice, "Out B");
    EXPECT_FALSE(s.m_bReceiveOnStartup);
    EXPECT_FALSE(s.m_bMidiDeviceAutoScan);
}
}  // namespace
