// The preferences dialog on the real display: shown, photographed, and cancelled with a real Escape.
#include "app/PreferencesDialog.h"

#include "AppTestSupport.h"
#include "app/DialogFlag.h"
#include "foundation/MoxResource.h"
#include "platform/juce/IxoJucePlatform.h"
#include "platform/juce/IxoJuceUi.h"
#include "tests/support/gui/XTestScreen.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace
{
// The timeout is four times the retry interval, which leaves room for about four attempts before
// the test gives up.
constexpr int kTimeoutMs = 10000;
constexpr int kRetryMs = 2500;

// The dialog window's own background: the look and feel's window colour, 0x00RRGGBB.
uint32_t DialogBackground()
{
    const juce::Colour colour =
        juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId);
    // getARGB has the alpha in its top byte. Masking it off makes 0xFF102030 compare as 0x102030
    // with a pixel read from the screen.
    return colour.getARGB() & 0xFFFFFFu;
}

// Answers null while the window exists but is not showing, so it serves both to wait for the
// dialog and to confirm that it has gone.
juce::TopLevelWindow* ShownWindowTitled(const juce::String& title)
{
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
    {
        juce::TopLevelWindow* pWindow = juce::TopLevelWindow::getTopLevelWindow(i);
        if (pWindow != nullptr && pWindow->getName() == title && pWindow->isShowing())
            return pWindow;
    }
    return nullptr;
}

class PreferencesDialogGui : public ::testing::Test
{
protected:
    PreferencesDialogGui()
    {
        // Both registrations come before the scopes below, which request the JUCE backend. The
        // platform is built first because the UI scope and the dispatch engine take a pointer to
        // it.
        IxoRegisterJucePlatform();
        IxoRegisterJuceUi();
        m_pPlatform = std::make_unique<CIxoPlatformScope>(EIxoPlatformBackend::Juce);
        m_pPlatform->Get()->CreateFrame("Lyrant Durid Editor", IxoPlatformMakeRect(40, 40, 900, 600));
        m_pUi = std::make_unique<CIxoPlatformUiScope>(m_pPlatform->Get());
        m_pEngine = std::make_unique<CQamMessageDispatchEngine>(m_pPlatform->Get());
        g_sGlobal.m_pDispatchEngine = m_pEngine.get();
        CMoxResource::CreateInstance();
    }
    ~PreferencesDialogGui() override
    {
        CMoxResource::DestroyInstance();
        // Clears the global engine pointer before the engine is destroyed; the rest then goes in
        // reverse order of creation.
        g_sGlobal = tagGlobal{};
        m_pEngine.reset();
        m_pUi.reset();
        m_pPlatform.reset();
    }

    // Calls step every 20 ms on the main thread, also inside the dialog's modal loop, until it answers true.
    void Every20Ms(std::function<bool()> step)
    {
        CIxoPlatform* pPlatform = m_pPlatform->Get();
        // Kept in a member because the timer calls it long after this function has returned.
        m_step = std::move(step);
        m_timer = pPlatform->CreateTimer(
            [this, pPlatform] {
                if (m_step && m_step())
                {
                    // Cleared only after the step has returned, since this destroys the function
                    // object. The timer is merely stopped; destroying it is left to the test.
                    m_step = nullptr;
                    pPlatform->StopTimer(m_timer);
                }
            },
            false);
        pPlatform->StartTimer(m_timer, 20, 20);
    }

    std::unique_ptr<CIxoPlatformScope> m_pPlatform;
    std::unique_ptr<CIxoPlatformUiScope> m_pUi;
    std::unique_ptr<CQamMessageDispatchEngine> m_pEngine;
    CXTestScreen m_screen;
    std::function<bool()> m_step;
    IxoPlatformTimerId m_timer = 0;
};

TEST_F(PreferencesDialogGui, ShownAndCancelledWithEscape)
{
    ASSERT_TRUE(m_screen.IsOpen()) << "no X display";
    g_sGlobal.m_sSettings.m_bMidiDeviceAutoScan = false;
    CPreferencesDialog dialog;
    const auto start = std::chrono::steady_clock::now();
    // An hour in the past, so that the first attempt is made at once instead of after the retry
    // interval.
    auto lastTry = start - std::chrono::hours(1);
    bool bPhotographed = false;
    bool bGaveUp = false;
    int32_t iDialogsWhileShown = 0;
    // Execute below blocks until the dialog closes, so everything that happens to the open dialog
    // is driven from this timer step.
    Every20Ms([&] {
        const auto now = std::chrono::steady_clock::now();
        if (now - start > std::chrono::milliseconds(kTimeoutMs))
        {
            bGaveUp = true;
            // Ends the modal loop so that the test cannot hang. The code -99 differs from the -1
            // expected for Escape, so a timeout cannot pass as a cancel.
            dialog.Exit(-99);
            return true;
        }
        juce::TopLevelWindow* pWindow = ShownWindowTitled("Preferences");
        if (pWindow == nullptr)
            return false;
        const juce::Rectangle<int> bounds = pWindow->getScreenBounds();
        // An empty spot of the content, left of the buttons at the bottom.
        const int x = bounds.getX() + 12;
        const int y = bounds.getBottom() - 12;
        // A window can count as showing before its content is on the screen. Waiting for the
        // background colour keeps the picture from being taken too early; with bounds from (100,
        // 100) and a size of 400 by 300 the probe is at (112, 388).
        if (m_screen.Pixel(x, y) != DialogBackground())
            return false;
        if (!bPhotographed)
        {
            // Read while the dialog is open, because the count no longer includes it once Execute
            // has returned.
            iDialogsWhileShown = g_sGlobal.m_iDialogCount;
            EXPECT_FALSE(m_screen.SavePng("app-preferences-dialog", bounds.getX(), bounds.getY(), bounds.getWidth(),
                                          bounds.getHeight())
                             .empty());
            bPhotographed = true;
        }
        // A key reaches the window with the keyboard focus: a click on the empty spot gives it the focus.
        if (now - lastTry > std::chrono::milliseconds(kRetryMs))
        {
            // The attempt is repeated after the interval if the window is still there, since a key
            // pressed before the focus has arrived would be lost.
            lastTry = now;
            m_screen.Click(x, y);
            m_screen.PressKeysym(XK_Escape);
        }
        // Keeps the step running even after Escape was sent; success shows only in Execute
        // returning.
        return false;
    });
    const int32_t iResult = dialog.Execute(nullptr, nullptr);
    // The step refers to local variables of this test, so it is dropped and its timer destroyed
    // before they go out of scope.
    m_step = nullptr;
    m_pPlatform->Get()->DestroyTimer(m_timer);
    EXPECT_FALSE(bGaveUp) << "the dialog did not close on Escape";
    EXPECT_TRUE(bPhotographed);
    EXPECT_EQ(iDialogsWhileShown, 1);
    EXPECT_EQ(iResult, -1);
    EXPECT_FALSE(CDialogFlag::IsDialogShown());
    EXPECT_FALSE(m_pPlatform->Get()->IsAppModal());
    EXPECT_EQ(ShownWindowTitled("Preferences"), nullptr);
}
}  // namespace
