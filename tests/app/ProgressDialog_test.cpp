/*
 * Tests the percentage of the progress bar and, with a fake instrument on headless MIDI, that
 * cancelling the dialog ends a running transfer. While ReceiveAllProgram runs, the MIDI manager
 * reports progress to its host; at a chosen value the host records the state of the dialog and
 * then plays the user. The test afterwards compares those records with the state once the transfer
 * is over. Backend, resources and global pointers are shared by the process, so the fixture sets
 * them up and takes them down for each test.
 */
#include "app/ProgressDialog.h"

#include "AppTestSupport.h"
#include "app/AppMidiHost.h"
#include "app/DialogFlag.h"
#include "foundation/MoxResource.h"
#include "midi/IxoMidi.h"
#include "midi/MidiManager.h"
#include "platform/MidiBackend.h"
#include "platform/headless/HeadlessMidi.h"
#include "platform/headless/IxoHeadlessUi.h"
#include "sounddata/Bank.h"
#include "sounddata/BankList.h"
#include "sounddata/DoviParamFunc.h"
#include "sounddata/Program.h"
#include "tests/support/FakeInstrument.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
TEST(ProgressDialog, BarPercentageOfTheMaximum)
{
    // The result is cut, not rounded, so 1 of 3 gives 33. A maximum of 0 gives 0 instead of a
    // division by zero, and the last case needs wider arithmetic because 2147483647 times 100 does
    // not fit in 32 bits.
    struct
    {
        int iProgress, iMaximum, iPercent;
    } const cases[] = {{150, 200, 75}, {0, 100, 0}, {201, 201, 100}, {1, 3, 33}, {5, 0, 0}, {0, 0, 0},
                       {2147483647, 2147483647, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(CProgressDialog::Percentage(c.iProgress, c.iMaximum), c.iPercent) << c.iProgress << "/" << c.iMaximum;
}

// A host whose user acts on the progress dialog when the transfer reports a given progress.
class CActingHost : public CAppMidiHost
{
public:
    void SetProgress(int iValue) override
    {
        // The base class goes first, so that the bar already shows this value when it is read
        // below.
        CAppMidiHost::SetProgress(iValue);
        if (iValue != m_iActAt || !m_act)
            return;
        // Recorded during the transfer, as the dialog is closed and no longer modal by the time
        // the test can look.
        m_bModalSeen = IxoGetPlatform()->IsAppModal();
        m_iDialogsSeen = g_sGlobal.m_iDialogCount;
        // If the look-up writes nothing, -1 remains, which cannot be mistaken for a percentage.
        m_iBarSeen = -1;
        const std::vector<CIxoHeadlessDialog*> dialogs = CIxoHeadlessUi::Get()->GetVisibleDialogs();
        // A failure returns from this method, which protects the access to the first dialog below.
        ASSERT_EQ(dialogs.size(), 1u);
        dialogs[0]->GetItemValue(CModalDialog::kSignature, CProgressDialog::kItemProgressBar, m_iBarSeen);
        m_sTitleSeen = dialogs[0]->GetTitle();
        m_act(*dialogs[0]);
    }
    int m_iActAt = -1;
    std::function<void(CIxoHeadlessDialog&)> m_act;
    bool m_bModalSeen = false;
    int32_t m_iDialogsSeen = -1;
    int32_t m_iBarSeen = -1;
    std::string m_sTitleSeen;
};

// The application's host and progress dialog in front of the real MIDI manager and the fake
// instrument on headless MIDI.
class ProgressTransfer : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        ParamFuncInitialize();
        StructInitialize();
        CMoxResource::CreateInstance();
        m_pBackend = std::make_shared<CHeadlessMidiBackend>();
        // The backend is in place before the MIDI client is created, and the fake instrument
        // exists before its ports are opened by name.
        MidiSetBackend(m_pBackend);
        m_pFake = CFakeInstrument::OnHeadless(*m_pBackend);
        ASSERT_TRUE(m_midi.Create("ZephRurerEdezud"));
        m_pManager = std::make_unique<CMidiManager>(&m_midi);
        m_pManager->SetHost(&m_host);
        ASSERT_TRUE(m_pManager->Create());
        g_sGlobal.m_pMidiManager = m_pManager.get();
        ASSERT_TRUE(m_pManager->MidiInOpenByName(m_pFake->GetSourceName().c_str()));
        ASSERT_TRUE(m_pManager->MidiOutOpenByName(m_pFake->GetDestinationName().c_str()));
        m_document.AddBank(CBank::kTypeProgramList);
    }
    void TearDown() override
    {
        // Taken down from the users to what they use: the global pointer, then the manager, which
        // holds a pointer to m_midi, then the client, the instrument and the backend.
        g_sGlobal.m_pMidiManager = nullptr;
        m_pManager.reset();
        m_midi.Destroy();
        m_pFake.reset();
        MidiSetBackend(nullptr);
        CMoxResource::DestroyInstance();
        StructUninitialize();
        ParamFuncUninitialize();
    }

    CAppTestEnvironment m_env;
    CIxoPlatformUiScope m_ui;
    CActingHost m_host;
    std::shared_ptr<CHeadlessMidiBackend> m_pBackend;
    std::unique_ptr<CFakeInstrument> m_pFake;
    CIxoMidi m_midi;
    std::unique_ptr<CMidiManager> m_pManager;
    CBankList m_document;
};

TEST_P(ProgressTransfer, CancelInTheApplicationModalDialogEndsTheTransfer)
{
    const std::string sHow = GetParam();
    m_host.m_iActAt = 3;
    // Runs inside SetProgress, in the middle of the transfer. Any parameter other than "escape"
    // takes the cancel button.
    m_host.m_act = [&](CIxoHeadlessDialog& d) {
        if (sHow == "escape")
            d.PressEscape();
        else
            d.Click(CModalDialog::kSignature, CProgressDialog::kItemCancel);
    };
    // True is returned for a cancelled transfer too; the count of 3 shows that it stopped early.
    EXPECT_TRUE(m_pManager->ReceiveAllProgram(m_document.GetBank(CBank::kTypeProgramList)));
    EXPECT_EQ(m_pManager->GetLastReceivedCount(), 3);
    EXPECT_TRUE(m_host.m_bModalSeen);
    EXPECT_EQ(m_host.m_iDialogsSeen, 1);
    // 3 times 100 divided by 200 is 1.5, which is cut to 1.
    EXPECT_EQ(m_host.m_iBarSeen, 1);  // 3 of 200
    EXPECT_EQ(m_host.m_sTitleSeen, GetLocalizedString("TitleReceiveAllPrograms").toStdString());
    // Closed, uncounted and no longer modal; the result names the cancelled transfer as failed.
    EXPECT_TRUE(CIxoHeadlessUi::Get()->GetVisibleDialogs().empty());
    EXPECT_FALSE(CDialogFlag::IsDialogShown());
    EXPECT_FALSE(m_env.Platform().IsAppModal());
    // The failure text is the latest request made to the user interface.
    const tagIxoHeadlessRequest& result = CIxoHeadlessUi::Get()->GetRequests().back();
    EXPECT_EQ(result.kind, EIxoHeadlessRequest::Alert);
    EXPECT_EQ(result.message, GetLocalizedString("FailedReceiveAllPrograms").toStdString());
}

INSTANTIATE_TEST_SUITE_P(Ways, ProgressTransfer, ::testing::Values("cancel_button", "escape"));
}  // namespace
