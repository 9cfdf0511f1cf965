/*
 * Runs the preferences and program information dialogs on the headless platform with a scripted
 * user, and checks what they show, what they return and what they leave in the settings or the
 * record. The fixture puts up the platform, the texts and a MIDI backend with one port in each
 * direction, then publishes its MIDI object in g_sGlobal. Run registers an action and executes the
 * dialog; the action inspects the items and ends the dialog by a click, Escape or the close box.
 * Execute answers 1 for OK, -1 for cancelling and 0 when the dialog cannot be built. Two plain
 * tests at the end cover the text helpers.
 */
#include "app/PreferencesDialog.h"
#include "app/ProgramInfoDialog.h"

#include "AppTestSupport.h"
#include "app/DialogFlag.h"
#include "foundation/MoxResource.h"
#include "framework/IxoControl.h"
#include "midi/IxoMidi.h"
#include "platform/MidiBackend.h"
#include "platform/headless/HeadlessMidi.h"
#include "platform/headless/IxoHeadlessUi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Passed along with an item number whenever a test addresses an item of a dialog.
constexpr uint32_t kSig = CModalDialog::kSignature;
constexpr int32_t kOkButton = 1;
constexpr int32_t kCancelButton = 2;

// The dialogs against the scripted headless services, the real interface file and texts, and two
// virtual MIDI ports.
class Dialogs : public ::testing::Test
{
protected:
    // The backend gets its ports before m_midi is created. A source is something the program
    // receives from, so "Keytar" with "Out" appears in the input list as "Keytar - Out", and the
    // destination appears in the output list as "Keytar - In". If Create fails, the test body is
    // skipped but TearDown still runs.
    void SetUp() override
    {
        CMoxResource::CreateInstance();
        m_pBackend = std::make_shared<CHeadlessMidiBackend>();
        MidiSetBackend(m_pBackend);
        m_pBackend->AddSource("Keytar", "Out");
        m_pBackend->AddDestination("Keytar", "In");
        ASSERT_TRUE(m_midi.Create("ZephRurerEdezud"));
        g_sGlobal.m_pMidi = &m_midi;
    }
    // Undoes SetUp in reverse: the global pointer goes first so that nothing reaches m_midi
    // through it after Destroy, and the backend is taken away only when m_midi has finished with
    // it.
    void TearDown() override
    {
        g_sGlobal.m_pMidi = nullptr;
        m_midi.Destroy();
        MidiSetBackend(nullptr);
        CMoxResource::DestroyInstance();
    }
    CIxoHeadlessUi& Ui() { return *CIxoHeadlessUi::Get(); }
    // Runs the dialog with the action done by the "user" once it is shown.
    int32_t Run(CModalDialog& dialog, const char* pName, std::function<void(CIxoHeadlessDialog&)> action,
                void* pParam = nullptr)
    {
        // The action must be registered first, because Execute returns only after the dialog has
        // ended.
        Ui().ScriptDialog(pName, std::move(action));
        return dialog.Execute(nullptr, pParam);
    }
    // Collects the texts of a popup in order. Items are addressed from 0 here and in
    // ChoosePopupItem, whereas Value reports the selection counted from 1.
    static std::vector<std::string> Entries(CIxoHeadlessDialog& d, int32_t iId)
    {
        std::vector<std::string> entries;
        for (int32_t i = 0; i < d.GetPopupItemCount(kSig, iId); ++i)
        {
            std::string sText;
            d.GetPopupItemText(kSig, iId, i, sText);
            entries.push_back(sText);
        }
        return entries;
    }
    // Selection of a popup counted from 1, so the third entry gives 3. It stays -1 if the call
    // does not supply a value.
    static int32_t Value(CIxoHeadlessDialog& d, int32_t iId)
    {
        int32_t iValue = -1;
        d.GetItemValue(kSig, iId, iValue);
        return iValue;
    }
    // Counts the alerts among all requests recorded so far, not just those of the last dialog, so
    // a test with several dialogs has to compare running totals.
    size_t AlertCount() const
    {
        size_t uCount = 0;
        for (const tagIxoHeadlessRequest& request : CIxoHeadlessUi::Get()->GetRequests())
            uCount += request.kind == EIxoHeadlessRequest::Alert ? 1 : 0;
        return uCount;
    }

    // Declared first so that the platform exists before the members below and is destroyed after
    // them. Its destructor also empties g_sGlobal, which resets the settings changed by a test.
    CAppTestEnvironment m_env;
    CIxoPlatformUiScope m_ui;
    std::shared_ptr<CHeadlessMidiBackend> m_pBackend;
    CIxoMidi m_midi;
    // Refers to the global record itself, so the tests see the very settings that the dialogs
    // change.
    tagAppSettings& m_settings = g_sGlobal.m_sSettings;
};

// A stored port that is not present is added at the end of its list with a suffix and stays
// selected. Pressing OK must keep the plain stored name, without the suffix; otherwise the port
// would not be recognised when it is plugged in again.
TEST_F(Dialogs, PreferencesKeepAStoredPortThatIsGone)
{
    std::strcpy(m_settings.m_acMidiInDevice, "Old Interface - Port 1");
    std::strcpy(m_settings.m_acMidiOutDevice, "Keytar - In");
    m_settings.m_bMidiDeviceAutoScan = false;
    CPreferencesDialog dialog;
    const int32_t iResult = Run(dialog, "DialogPreferences", [](CIxoHeadlessDialog& d) {
        EXPECT_EQ(Entries(d, 2000), (std::vector<std::string>{"Not use MIDI IN device", "Keytar - Out",
                                                               "Old Interface - Port 1 (Not Connected)"}));
        EXPECT_EQ(Value(d, 2000), 3);
        EXPECT_EQ(Entries(d, 2001), (std::vector<std::string>{"Not use MIDI OUT device", "Keytar - In"}));
        EXPECT_EQ(Value(d, 2001), 2);
        d.Click(kSig, kOkButton);
    });
    EXPECT_EQ(iResult, 1);
    EXPECT_STREQ(m_settings.m_acMidiInDevice, "Old Interface - Port 1");
    EXPECT_STREQ(m_settings.m_acMidiOutDevice, "Keytar - In");
    EXPECT_FALSE(CDialogFlag::IsDialogShown());
}

// Each choice differs from the state before, so the checks after OK prove that every one of them
// was taken over.
TEST_F(Dialogs, PreferencesStoreTheChosenPortsAndModes)
{
    std::strcpy(m_settings.m_acMidiInDevice, "Keytar - Out");
    m_settings.m_bMidiDeviceAutoScan = false;
    m_settings.m_bReceiveOnStartup = true;
    // The temporary pointer keeps the dialog alive to the end of this whole statement, and so
    // until Run has returned.
    const int32_t iResult = Run(*std::make_unique<CPreferencesDialog>(), "DialogPreferences", [](CIxoHeadlessDialog& d) {
        // Entry 0 is "Not use MIDI IN device", which is stored as an empty name. Entry 1 of the
        // output list is "Keytar - In", and entry 1 of the knob list is "Relative Circular".
        d.ChoosePopupItem(kSig, 2000, 0);
        d.ChoosePopupItem(kSig, 2001, 1);
        d.ChoosePopupItem(kSig, 2003, 1);
        // Toggles the check box: the setting was true, so one click must make it false.
        d.Click(kSig, 2004);
        d.Click(kSig, kOkButton);
    });
    EXPECT_EQ(iResult, 1);
    EXPECT_STREQ(m_settings.m_acMidiInDevice, "");
    EXPECT_STREQ(m_settings.m_acMidiOutDevice, "Keytar - In");
    EXPECT_EQ(m_settings.m_iKnobMode, kKnobModeRelativeCircular);
    EXPECT_EQ(CIxoControl::sm_iGlobalKnobMode, kKnobModeRelativeCircular);  // applied at once, not at the next start
    EXPECT_FALSE(m_settings.m_bReceiveOnStartup);
    // This static member is not part of g_sGlobal, so the fixture does not reset it and later
    // tests would inherit the changed mode.
    CIxoControl::sm_iGlobalKnobMode = kKnobModeLinear;
}

TEST_F(Dialogs, KnobModeListShowsTheModeTheControlsUseAndLongStoredNamesStayBounded)
{
    // The controls run in another mode than the one read at start-up.
    m_settings.m_iKnobMode = kKnobModeLinear;
    // The two sources now disagree, which shows which one the dialog uses: selection 1 is
    // "Circular", the mode of the controls, and not the "Linear" of the settings.
    CIxoControl::sm_iGlobalKnobMode = kKnobModeCircular;
    // Fills the field to its last usable byte, giving a name of 255 characters. With the 16
    // characters of the suffix the list entry has 271, more than the field itself can hold.
    std::memset(m_settings.m_acMidiInDevice, 'n', sizeof(m_settings.m_acMidiInDevice));
    m_settings.m_acMidiInDevice[sizeof(m_settings.m_acMidiInDevice) - 1] = 0;
    m_settings.m_bMidiDeviceAutoScan = false;
    CPreferencesDialog dialog;
    const int32_t iResult = Run(dialog, "DialogPreferences", [](CIxoHeadlessDialog& d) {
        EXPECT_EQ(Entries(d, 2003), (std::vector<std::string>{"Circular", "Relative Circular", "Linear"}));
        EXPECT_EQ(Value(d, 2003), 1);
        const std::vector<std::string> inputs = Entries(d, 2000);
        // Guards the access to inputs[2]. On failure it leaves only the lambda, not the test.
        ASSERT_EQ(inputs.size(), 3u);
        EXPECT_EQ(inputs[2], std::string(255, 'n') + " (Not Connected)");
        d.Click(kSig, kCancelButton);
    });
    EXPECT_EQ(iResult, -1);
    EXPECT_EQ(m_settings.m_iKnobMode, kKnobModeLinear);
    EXPECT_EQ(std::strlen(m_settings.m_acMidiInDevice), 255u);
    CIxoControl::sm_iGlobalKnobMode = kKnobModeLinear;
}

// Item 2002 switches the automatic search, and the port lists must follow each click at once:
// disabled while it is on, enabled while it is off.
TEST_F(Dialogs, AutomaticSearchDisablesThePortListsAndCancelKeepsEverything)
{
    m_settings.m_bMidiDeviceAutoScan = true;
    CPreferencesDialog dialog;
    const int32_t iResult = Run(dialog, "DialogPreferences", [](CIxoHeadlessDialog& d) {
        EXPECT_FALSE(d.IsItemEnabled(kSig, 2000));
        EXPECT_FALSE(d.IsItemEnabled(kSig, 2001));
        d.Click(kSig, 2002);
        EXPECT_TRUE(d.IsItemEnabled(kSig, 2000));
        EXPECT_TRUE(d.IsItemEnabled(kSig, 2001));
        d.Click(kSig, 2002);
        EXPECT_FALSE(d.IsItemEnabled(kSig, 2000));
        // Leaves the box off, the opposite of the stored true, so that the check after cancelling
        // can tell a kept setting from an overwritten one.
        d.Click(kSig, 2002);
        d.ChoosePopupItem(kSig, 2005, 1);
        d.Click(kSig, kCancelButton);
    });
    EXPECT_EQ(iResult, -1);
    EXPECT_TRUE(m_settings.m_bMidiDeviceAutoScan);
    EXPECT_EQ(m_settings.m_iBackgroundColour, 0);
}

// The first dialog changes the colour and must raise one alert. The second shows the same colour,
// entry 2 reported as 3, and is confirmed unchanged, so the total has to stay at 1.
TEST_F(Dialogs, BackgroundColourNoticeOnlyWhenTheColourChanges)
{
    // The answer to the alert is set up before the dialog runs, as the alert appears while Execute
    // is still under way.
    Ui().ScriptAlert(1);
    CPreferencesDialog first;
    Run(first, "DialogPreferences", [](CIxoHeadlessDialog& d) {
        d.ChoosePopupItem(kSig, 2005, 2);
        d.Click(kSig, kOkButton);
    });
    EXPECT_EQ(m_settings.m_iBackgroundColour, kBackgroundColourWhite);
    ASSERT_EQ(AlertCount(), 1u);
    const tagIxoHeadlessRequest& notice = Ui().GetRequests().back();
    EXPECT_EQ(notice.title, GetLocalizedString("BackgroundColourTitle").toStdString());
    EXPECT_EQ(notice.message, GetLocalizedString("BackgroundColourMessage").toStdString());
    EXPECT_EQ(notice.icon, EIxoPlatformAlertIcon::Caution);
    CPreferencesDialog second;
    Run(second, "DialogPreferences", [](CIxoHeadlessDialog& d) {
        EXPECT_EQ(Value(d, 2005), 3);
        d.Click(kSig, kOkButton);
    });
    EXPECT_EQ(AlertCount(), 1u);
}

TEST_F(Dialogs, EscapeCancelsAndUnknownLayoutsAnswerZero)
{
    CPreferencesDialog dialog;
    EXPECT_EQ(Run(dialog, "DialogPreferences", [](CIxoHeadlessDialog& d) { d.PressEscape(); }), -1);
    // Names a layout that does not exist. The result 0 keeps "could not be shown" apart from -1,
    // "cancelled by the user".
    struct CNoLayout : CModalDialog
    {
        const char* MacGetNibName() const override { return "main"; }
        const char* GetDialogName() const override { return "DialogThatDoesNotExist"; }
    } missing;
    EXPECT_EQ(missing.Execute(nullptr, nullptr), 0);
    // Overrides only the dialog name, so the interface file name is whatever the base class gives;
    // this too has to end in 0.
    struct CNoNib : CModalDialog
    {
        const char* GetDialogName() const override { return "DialogPreferences"; }
    } noNib;
    EXPECT_EQ(noNib.Execute(nullptr, nullptr), 0);
    // A failed start must not leave the dialog marked as open.
    EXPECT_FALSE(CDialogFlag::IsDialogShown());
}

// The first two checks have to sit inside the action, since the state they look at exists only
// while Execute runs. The close box counts as cancelling, hence the exit code of -1.
TEST_F(Dialogs, ADialogCountsAsOpenAndNoOtherWindowTakesInputMeanwhile)
{
    CPreferencesDialog dialog;
    Run(dialog, "DialogPreferences", [this](CIxoHeadlessDialog& d) {
        EXPECT_TRUE(CDialogFlag::IsDialogShown());
        EXPECT_TRUE(m_env.Platform().IsAppModal());
        d.PressCloseBox();
    });
    EXPECT_FALSE(CDialogFlag::IsDialogShown());
    EXPECT_FALSE(m_env.Platform().IsAppModal());
    EXPECT_EQ(dialog.GetExitCode(), -1);
}

// Adds a filled program record, which the tests pass to the dialog as its parameter. The dialog
// works on it in place, so the results are read from m_record afterwards.
class ProgramInfo : public Dialogs
{
protected:
    void SetUp() override
    {
        // The base version has to be called by hand, as this override replaces it; without it
        // there would be no texts and no MIDI object.
        Dialogs::SetUp();
        std::strcpy(m_record.m_acName, "Init Prg");
        std::strcpy(m_record.m_acProgrammer, "Ann");
        std::strcpy(m_record.m_acComment, "bright");
        m_record.m_iCategory = 6;
    }
    tagProgramInfoRecord m_record;
};

// Typed text longer than its field is cut, not refused: "A much longer name" keeps 8 characters,
// "A much l", the programmer keeps 24 of 30 and the comment 64 of 300. The four flags tell the
// caller which fields were edited.
TEST_F(ProgramInfo, ShowsTheRecordAndCopiesEditsBackCutToTheirFields)
{
    CProgramInfoDialog dialog;
    const std::string sLong(300, 'c');
    const int32_t iResult = Run(
        dialog, "DialogProgramInfo",
        [&](CIxoHeadlessDialog& d) {
            EXPECT_EQ(d.GetItemText(kSig, 1020), "Init Prg");
            EXPECT_EQ(d.GetItemText(kSig, 1017), "Ann");
            EXPECT_EQ(d.GetItemText(kSig, 1019), "bright");
            EXPECT_EQ(d.GetPopupItemCount(kSig, 1021), 16);
            // The record counts categories from 0 and the popup value from 1, so category 6 is
            // shown as 7.
            EXPECT_EQ(Value(d, 1021), 7);
            d.TypeText(kSig, 1020, "A much longer name");
            d.TypeText(kSig, 1017, std::string(30, 'p'));
            d.TypeText(kSig, 1019, sLong);
            d.ChoosePopupItem(kSig, 1021, 15);
            d.Click(kSig, kOkButton);
        },
        &m_record);
    EXPECT_EQ(iResult, 1);
    EXPECT_STREQ(m_record.m_acName, "A much l");
    EXPECT_EQ(std::string(m_record.m_acProgrammer), std::string(24, 'p'));
    EXPECT_EQ(std::string(m_record.m_acComment), std::string(64, 'c'));
    EXPECT_EQ(m_record.m_iCategory, 15);
    EXPECT_TRUE(m_record.m_bName && m_record.m_bCategory && m_record.m_bProgrammer && m_record.m_bComment);
}

// One field with non-ASCII text blocks the whole update. The new name "Renamed" is acceptable by
// itself, yet it must not be stored either, so the fields have to be checked before the first one
// is copied.
TEST_F(ProgramInfo, NonAsciiTextLeavesTheRecordUnchanged)
{
    const tagProgramInfoRecord before = m_record;
    CProgramInfoDialog dialog;
    const int32_t iResult = Run(
        dialog, "DialogProgramInfo",
        [](CIxoHeadlessDialog& d) {
            d.TypeText(kSig, 1020, "Renamed");
            d.TypeText(kSig, 1019, "caf\xC3\xA9 sound");
            d.Click(kSig, kOkButton);
        },
        &m_record);
    EXPECT_EQ(iResult, CProgramInfoDialog::kExitMultiByte);
    EXPECT_STREQ(m_record.m_acName, before.m_acName);
    EXPECT_STREQ(m_record.m_acComment, before.m_acComment);
    EXPECT_FALSE(m_record.m_bName || m_record.m_bComment);
}

TEST_F(ProgramInfo, FieldsAlreadyChangedOpenEmptyAndCancelChangesNothing)
{
    // With these flags set the dialog does not show the stored values: the name opens empty and
    // the category at its first entry, value 1, instead of the 7 that category 6 would give. The
    // programmer has no flag and still shows "Ann".
    m_record.m_bName = true;
    m_record.m_bCategory = true;
    CProgramInfoDialog dialog;
    const int32_t iResult = Run(
        dialog, "DialogProgramInfo",
        [](CIxoHeadlessDialog& d) {
            EXPECT_EQ(d.GetItemText(kSig, 1020), "");
            EXPECT_EQ(d.GetItemText(kSig, 1017), "Ann");
            EXPECT_EQ(Value(d, 1021), 1);
            d.TypeText(kSig, 1017, "Bob");
            d.Click(kSig, kCancelButton);
        },
        &m_record);
    EXPECT_EQ(iResult, -1);
    EXPECT_STREQ(m_record.m_acProgrammer, "Ann");
}

TEST(ProgramInfoText, MultiByteCheckStopsAtTheTerminatorOrTheLength)
{
    EXPECT_TRUE(CProgramInfoDialog::CheckMultiByteChar("plain text ~", 64));
    EXPECT_FALSE(CProgramInfoDialog::CheckMultiByteChar("\xC3\xA9", 64));
    // The accented letter begins right after the 2 characters to be checked, so it must not be
    // looked at.
    EXPECT_TRUE(CProgramInfoDialog::CheckMultiByteChar("ab\xC3\xA9", 2));
    // A null pointer counts as text without multi-byte characters.
    EXPECT_TRUE(CProgramInfoDialog::CheckMultiByteChar(nullptr, 4));
}

// The size includes the terminator, so 6 bytes leave room for 5 characters.
TEST(BoundedText, CopiesNeverOverrunAndNeverSplitACharacter)
{
    char acText[6];
    std::memset(acText, '#', sizeof(acText));
    CopyBoundedText(acText, sizeof(acText), "abcdefgh");
    EXPECT_STREQ(acText, "abcde");
    // These are 6 bytes of text, one too many. A cut after 5 would keep only the first half of the
    // accented letter, so the copy has to stop after "abcd".
    CopyBoundedText(acText, sizeof(acText), "abcd\xC3\xA9");
    EXPECT_STREQ(acText, "abcd");
    // A size of 1 leaves room for the terminator alone.
    CopyBoundedText(acText, 1, "xyz");
    EXPECT_STREQ(acText, "");
}
}  // namespace
