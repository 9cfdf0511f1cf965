/*
 * Checks the alert boxes and the open-dialog counter against a headless user interface. A test
 * scripts the button to be pressed, shows an alert, then compares the returned result with the
 * expected one and inspects the recorded request for title, message, icon and button texts.
 * Scripting has to come before the call, because the headless alert answers at once.
 */
#include "app/Alert.h"

#include "AppLocalisation.h"
#include "AppTestSupport.h"
#include "app/DialogFlag.h"
#include "app/Utility.h"
#include "platform/headless/IxoHeadlessUi.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
class Alert : public ::testing::Test
{
protected:
    CIxoHeadlessUi& Ui() { return *CIxoHeadlessUi::Get(); }
    const tagIxoHeadlessRequest& LastRequest()
    {
        EXPECT_FALSE(Ui().GetRequests().empty());
        return Ui().GetRequests().back();
    }

    CAppTestEnvironment m_env;
    CIxoPlatformUiScope m_ui;
    // These texts differ from the plain English ones, so "Okay" in a request proves a lookup,
    // while "OK" proves a fixed text.
    CAppLocalisation m_texts{{{"ButtonOk", "Okay"},
                              {"ButtonCancel", "Abort"},
                              {"ButtonYes", "Sure"},
                              {"ButtonNo", "Nope"},
                              {"ConfirmSaveChangesBefore", "Save the changes of &quot;"},
                              {"ConfirmSaveChangesAfter", "&quot; first?"},
                              {"TitleSaveChanges", "Save changes"}}};
};

// Flags, the button the user presses (-1: the alert cannot be shown), the result.
struct tagAlertCase
{
    uint32_t uFlags;
    // Counts from 1 in the order of vButtons: with 0x8D, 2 is "Abort" and 3 is "Nope".
    int32_t iPressed;
    int iResult;
    std::vector<std::string> vButtons;
};

TEST_F(Alert, ButtonsAndResultsFollowTheKindTable)
{
    const std::vector<std::string> ok{"Okay"};
    const std::vector<std::string> okCancel{"Okay", "Abort"};
    const std::vector<std::string> yesNo{"Sure", "Nope"};
    const std::vector<std::string> yesCancelNo{"Sure", "Abort", "Nope"};
    // The low hex digit picks the buttons: 2, 3, C and D stand for the four lists above. A result
    // of 1 means OK, 2 yes and 3 no, while 0 covers both cancel and an alert that could not be
    // shown.
    const tagAlertCase cases[] = {
        {0x12, 1, 1, ok},           {0x12, -1, 0, ok},          {0x13, 1, 1, okCancel},
        {0x13, 2, 0, okCancel},     {0x13, -1, 0, okCancel},    {0x1C, 1, 2, yesNo},
        {0x1C, 2, 3, yesNo},        {0x1C, -1, 0, yesNo},       {0x8D, 1, 2, yesCancelNo},
        {0x8D, 2, 0, yesCancelNo},  {0x8D, 3, 3, yesCancelNo},  {0x8D, -1, 0, yesCancelNo},
    };
    for (const tagAlertCase& c : cases)
    {
        // The cases share one interface whose count keeps growing, so each compares with the count
        // just before its own alert.
        const int32_t iBeeps = Ui().GetBeepCount();
        Ui().ScriptAlert(c.iPressed);
        EXPECT_EQ(CAlert().ShowNativeDialogBox("Title", "Message", c.uFlags), c.iResult)
            << std::hex << c.uFlags << " pressed " << c.iPressed;
        EXPECT_EQ(LastRequest().texts, c.vButtons);
        EXPECT_EQ(Ui().GetBeepCount(), iBeeps + 1) << "each alert beeps once";
    }
}

TEST_F(Alert, IconsComeFromTheHighBitsAndTextsGoWhereTheyBelong)
{
    // The low digit stays 2 while the high digit changes, so a different icon can come only from
    // the high bits.
    const std::pair<uint32_t, EIxoPlatformAlertIcon> icons[] = {{0x12, EIxoPlatformAlertIcon::Plain},
                                                                {0x22, EIxoPlatformAlertIcon::Stop},
                                                                {0x42, EIxoPlatformAlertIcon::Note},
                                                                {0x82, EIxoPlatformAlertIcon::Caution}};
    for (const auto& [uFlags, icon] : icons)
    {
        Ui().ScriptAlert(1);
        CAlert().ShowNativeDialogBox("Receive", juce::String::fromUTF8("Done \xC3\xA9"), uFlags);
        EXPECT_EQ(LastRequest().icon, icon) << std::hex << uFlags;
        EXPECT_EQ(LastRequest().title, "Receive");
        EXPECT_EQ(LastRequest().message, "Done \xC3\xA9");
    }
}

TEST_F(Alert, QuestionsThatCannotBeShownAreNeverConsent)
{
    CAlert alert;
    // With -1 the alert fails to appear, and each kind of question must then give its refusing
    // answer, whatever its last argument is.
    Ui().ScriptAlert(-1);
    EXPECT_FALSE(alert.ShowYesNoBox("t", "m", true));
    Ui().ScriptAlert(-1);
    EXPECT_FALSE(alert.ShowOkCancelBox("t", "m", false));
    Ui().ScriptAlert(-1);
    EXPECT_EQ(alert.ShowYesNoCancelBox("t", "m", false), CAlert::kResultCancel);
    Ui().ScriptAlert(1);
    EXPECT_TRUE(alert.ShowYesNoBox("t", "m", false));
    Ui().ScriptAlert(2);
    EXPECT_FALSE(alert.ShowYesNoBox("t", "m", false));
    Ui().ScriptAlert(1);
    EXPECT_TRUE(alert.ShowOkCancelBox("t", "m", true));
    // The last argument was true in the call just before, which selects the caution icon.
    EXPECT_EQ(LastRequest().icon, EIxoPlatformAlertIcon::Caution);
}

TEST_F(Alert, SaveAlertJoinsTheLocalisedTextsAroundTheName)
{
    Ui().ScriptAlert(3);
    EXPECT_EQ(CAlert().SaveAlert("Untitled"), CAlert::kResultNo);
    EXPECT_EQ(LastRequest().title, "Save changes");
    // The &quot; entities in the localised texts have to arrive as real quotation marks around the
    // name.
    EXPECT_EQ(LastRequest().message, "Save the changes of \"Untitled\" first?");
    EXPECT_EQ(LastRequest().icon, EIxoPlatformAlertIcon::Caution);
}

TEST_F(Alert, PlainAlertAndMessageAlertUseTheFixedTexts)
{
    Ui().ScriptAlert(1);
    // The fixture's localised button texts are in place here as well, yet this call must show the
    // built-in English ones.
    EXPECT_EQ(CAlert().Alert("t", "m", 0x1D), CAlert::kResultYes);
    EXPECT_EQ(LastRequest().texts, (std::vector<std::string>{"Yes", "Cancel", "No"}));
    Ui().ScriptAlert(1);
    EXPECT_EQ(MessageAlertFormated("Error", "Failed to initialize the application. : %s", "x"), 0);
    EXPECT_EQ(LastRequest().title, "Error");
    EXPECT_EQ(LastRequest().message, "Failed to initialize the application. : x");
    EXPECT_EQ(LastRequest().texts, (std::vector<std::string>{"OK"}));
}

TEST_F(Alert, AnAlertCountsAsAnOpenDialogWhileItIsShown)
{
    // The headless alert answers at once: the count is read inside the platform's call.
    EXPECT_FALSE(CDialogFlag::IsDialogShown());
    struct CCountingUi : CIxoHeadlessUi
    {
        using CIxoHeadlessUi::CIxoHeadlessUi;
        int32_t RunAlert(const tagIxoPlatformAlert& alert) override
        {
            // Read before the base class answers, while the alert still counts as open.
            m_iSeen = g_sGlobal.m_iDialogCount;
            return CIxoHeadlessUi::RunAlert(alert);
        }
        // Starts at -1, so the check for 1 also fails if RunAlert is not called at all.
        int32_t m_iSeen = -1;
    } counting(m_env.Platform());
    CIxoPlatformUi* pPrevious = IxoGetPlatformUi();
    IxoSetPlatformUi(&counting);
    CAlert().ShowMessageBox("t", "m", false);
    // The previous interface goes back before the local one is destroyed, so the global pointer is
    // not left dangling.
    IxoSetPlatformUi(pPrevious);
    EXPECT_EQ(counting.m_iSeen, 1);
    EXPECT_FALSE(CDialogFlag::IsDialogShown());
}

TEST(DialogFlag, CountsScopesAndNeverFallsBelowZero)
{
    CAppTestEnvironment env;
    {
        CDialogFlag outer;
        CDialogFlag inner;
        EXPECT_EQ(g_sGlobal.m_iDialogCount, 2);
    }
    EXPECT_FALSE(CDialogFlag::IsDialogShown());
    // An extra Hide at zero must leave 0. If the count fell to -1, the Show below would only raise
    // it to 0 and no dialog would seem open.
    CDialogFlag::Hide();
    EXPECT_EQ(g_sGlobal.m_iDialogCount, 0);
    CDialogFlag::Show();
    EXPECT_TRUE(CDialogFlag::IsDialogShown());
    CDialogFlag::Hide();
    EXPECT_FALSE(CDialogFlag::IsDialogShown());
}
}  // namespace
