/*
 * Checks window order, activation, mouse and key routing, modality, presenting and input filtering
 * on the headless platform, where the test injects clicks, keys and clock steps itself. The
 * fixture opens two overlapping windows whose listeners write into one shared vector, so a test
 * can compare the order of notices across both. An injected event meets the input filter first if
 * one is set, then for keys the focused sink, then the window, and at last the application
 * listener if nobody consumed it. Expected local points are the global point minus the origin of
 * the window's content.
 */
#include "platform/headless/IxoHeadlessPlatform.h"
#include "platform/IxoPlatformKeySink.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Records every notice as "<name>:<event>" into a shared log.
class CLogWindow : public CIxoPlatformWindowListener
{
public:
    // The log is held by reference, so the vector has to outlive the listener.
    CLogWindow(std::string name, std::vector<std::string>& log) : m_sName(std::move(name)), m_log(log) {}

    // The veto flags are inverted when answered: with vetoClose set, OnWindowClose returns false
    // and the window stays open.
    bool vetoClose = false;
    bool vetoCollapse = false;
    bool consumeMouse = true;
    // Runs after the event has been recorded, so a handler that disposes the window still leaves
    // its event in mouse.
    std::function<void(const tagIxoPlatformMouseEvent&)> onMouse;
    std::vector<tagIxoPlatformMouseEvent> mouse;
    std::vector<tagIxoPlatformKeyEvent> keys;
    CIxoPlatform* platform = nullptr;
    // Starts as "?" so that a listener never deactivated can be told from one deactivated with no
    // window active, which gives "none".
    std::string activeDuringDeactivate = "?";

    void OnWindowActivated() override { Log("activated"); }
    // Samples the active window from inside the notice. Afterwards a test could no longer tell
    // whether activation had already moved when the old window was told.
    void OnWindowDeactivated() override
    {
        Log("deactivated");
        CIxoPlatformWindow* active = platform != nullptr ? platform->GetActiveWindow() : nullptr;
        activeDuringDeactivate = active != nullptr ? active->GetTitle() : "none";
    }
    void OnWindowClickActivation() override { Log("clickactivation"); }
    bool OnWindowClose() override
    {
        Log("close");
        return !vetoClose;
    }
    void OnWindowClosed() override { Log("closed"); }
    bool OnWindowCollapse() override
    {
        Log("collapse");
        return !vetoCollapse;
    }
    bool OnWindowExpand() override
    {
        Log("expand");
        return true;
    }
    void OnWindowDispose() override { Log("dispose"); }
    bool OnWindowMouse(const tagIxoPlatformMouseEvent& event) override
    {
        mouse.push_back(event);
        if (onMouse)
            onMouse(event);
        return consumeMouse;
    }
    bool OnWindowKey(const tagIxoPlatformKeyEvent& event) override
    {
        keys.push_back(event);
        return true;
    }

private:
    void Log(const char* what) { m_log.push_back(m_sName + ":" + what); }

    std::string m_sName;
    std::vector<std::string>& m_log;
};

// Refuses all input it is given: it is the last stop of the chain and only records what came
// through.
class CAppRecorder : public CIxoPlatformAppListener
{
public:
    std::vector<tagIxoPlatformMouseEvent> mouse;
    std::vector<tagIxoPlatformKeyEvent> keys;
    int quitRequests = 0;
    bool OnAppMouse(const tagIxoPlatformMouseEvent& event) override
    {
        mouse.push_back(event);
        return false;
    }
    bool OnAppKey(const tagIxoPlatformKeyEvent& event) override
    {
        keys.push_back(event);
        return false;
    }
    void OnAppQuitRequest() override { ++quitRequests; }
};

// m_log is declared first because both listeners bind a reference to it when they are built.
class PlatformWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with null
        // window pointers.
        ASSERT_TRUE(m_platform.CreateFrame("Lyrant Durid Editor", {0, 0, 800, 600}));
        m_platform.SetMenuBarHeight(20);
        m_platform.SetAppListener(&m_app);
        m_a.platform = &m_platform;
        m_b.platform = &m_platform;
        // a at content (40, 80)-(340, 280); b at (200, 150)-(500, 350), overlapping a.
        m_pA = Open("a", m_a, {40, 80, 340, 280});
        // The contents share (200, 150)-(340, 280), where a press has to choose between the two
        // windows.
        m_pB = Open("b", m_b, {200, 150, 500, 350});
        // Drops the notices caused by opening, so a test compares only what it caused itself.
        m_log.clear();
    }

    // Show() brings the window to the front and activates it, so the order of the Open calls is
    // the stacking order. The caller does not own the returned window.
    CIxoPlatformWindow* Open(const std::string& title, CLogWindow& listener, const tagIxoPlatformRect& content)
    {
        tagIxoPlatformWindowDesc desc;
        desc.title = title;
        desc.content = content;
        CIxoPlatformWindow* window = m_platform.CreateWindow(desc, &listener);
        window->Show();
        return window;
    }

    // The listeners outlive the platform, which disposes the windows when it goes.
    std::vector<std::string> m_log;
    CLogWindow m_a{"a", m_log};
    CLogWindow m_b{"b", m_log};
    CAppRecorder m_app;
    CIxoHeadlessPlatform m_platform;
    CIxoPlatformWindow* m_pA = nullptr;
    CIxoPlatformWindow* m_pB = nullptr;
};

TEST_F(PlatformWindows, LastShownWindowIsInFrontAndActive)
{
    EXPECT_EQ(m_platform.GetActiveWindow(), m_pB);
    EXPECT_EQ(m_platform.GetWindowsFrontToBack(), (std::vector<CIxoPlatformWindow*>{m_pB, m_pA}));
    EXPECT_TRUE(m_pB->IsActive());
    EXPECT_FALSE(m_pA->IsActive());
}

TEST_F(PlatformWindows, ActivatingClickIsSwallowedWithItsDragAndRelease)
{
    // (60, 100) lies in a only, while b is active. The press is spent on activation, and its move
    // and release are dropped with it.
    m_platform.InjectMouseDown(60, 100);
    m_platform.InjectMouseMove(70, 110);
    m_platform.InjectMouseUp(70, 110);
    EXPECT_EQ(m_log, (std::vector<std::string>{"b:deactivated", "a:activated", "a:clickactivation"}));
    // By the time b hears of its deactivation, the platform already names a as active.
    EXPECT_EQ(m_b.activeDuringDeactivate, "a");
    EXPECT_TRUE(m_a.mouse.empty());
    EXPECT_TRUE(m_app.mouse.empty());
    EXPECT_EQ(m_platform.GetWindowsFrontToBack(), (std::vector<CIxoPlatformWindow*>{m_pA, m_pB}));
    // The next press reaches the window, in its own coordinates.
    m_platform.AdvanceClock(600);
    // The 600 ms are past the 500 ms double-click limit, so clickCount is 1 although the place is
    // the same. The content of a starts at (40, 80), which turns (60, 100) into (20, 20).
    m_platform.InjectMouseDown(60, 100, kIxoPlatformButtonLeft, kIxoPlatformModShift);
    ASSERT_EQ(m_a.mouse.size(), 1u);
    EXPECT_EQ(m_a.mouse[0].kind, EIxoPlatformMouseKind::Down);
    EXPECT_EQ(m_a.mouse[0].local, (tagIxoPlatformPoint{20, 20}));
    EXPECT_EQ(m_a.mouse[0].global, (tagIxoPlatformPoint{60, 100}));
    EXPECT_EQ(m_a.mouse[0].modifiers, kIxoPlatformModShift);
    EXPECT_EQ(m_a.mouse[0].clickCount, 1);
    m_platform.InjectMouseUp(60, 100);
}

TEST_F(PlatformWindows, PressInTheOverlapGoesToTheFrontWindow)
{
    // In b this point is (250 - 200, 200 - 150) = (50, 50); in a it would have been (210, 120). A
    // click is two events, press and release.
    m_platform.InjectClick(250, 200);
    EXPECT_TRUE(m_a.mouse.empty());
    ASSERT_EQ(m_b.mouse.size(), 2u);
    EXPECT_EQ(m_b.mouse[0].local, (tagIxoPlatformPoint{50, 50}));
}

TEST_F(PlatformWindows, ClickCountFollowsTheDoubleClickTime)
{
    // The second click comes gapMs after the first, dx further right and with button2; expected is
    // the clickCount its press must carry.
    struct tagCase
    {
        uint64_t gapMs;
        int32_t dx;
        int32_t button2;
        int32_t expected;
    };
    // The limit includes 500 ms and excludes 501. A distance of 20 pixels or another button also
    // restarts the count, even after only 100 ms.
    const tagCase cases[] = {
        {0, 0, kIxoPlatformButtonLeft, 2},   {500, 0, kIxoPlatformButtonLeft, 2},
        {501, 0, kIxoPlatformButtonLeft, 1}, {100, 20, kIxoPlatformButtonLeft, 1},
        {100, 0, kIxoPlatformButtonRight, 1},
    };
    for (const tagCase& c : cases)
    {
        // A full second keeps the last press of the previous case from counting towards this one.
        m_platform.AdvanceClock(1000);
        m_b.mouse.clear();
        m_platform.InjectClick(300, 250);
        m_platform.AdvanceClock(c.gapMs);
        m_platform.InjectClick(300 + c.dx, 250, c.button2);
        // Two clicks give down, up, down, up, so index 2 is the second press.
        ASSERT_EQ(m_b.mouse.size(), 4u);
        EXPECT_EQ(m_b.mouse[2].clickCount, c.expected) << "gap " << c.gapMs << " dx " << c.dx;
    }
}

TEST_F(PlatformWindows, EventsFlowToThePressedWindowWhileHeldThenToTheWindowUnderTheMouse)
{
    m_platform.InjectMouseDown(300, 250);          // b
    // The pressed window keeps the mouse while the button is held, so the move arrives as a drag
    // at (700 - 200, 500 - 150) = (500, 350), beyond b's own size.
    m_platform.InjectMouseMove(700, 500);          // outside every window
    m_platform.InjectMouseUp(700, 500);
    ASSERT_EQ(m_b.mouse.size(), 3u);
    EXPECT_EQ(m_b.mouse[1].kind, EIxoPlatformMouseKind::Drag);
    EXPECT_EQ(m_b.mouse[1].local, (tagIxoPlatformPoint{500, 350}));
    EXPECT_EQ(m_b.mouse[2].kind, EIxoPlatformMouseKind::Up);
    // Without a held button the same position belongs to no window: the application gets the move
    // and b stays at three events.
    m_platform.InjectMouseMove(700, 500);
    EXPECT_EQ(m_b.mouse.size(), 3u);
    ASSERT_EQ(m_app.mouse.size(), 1u);
    EXPECT_EQ(m_app.mouse[0].kind, EIxoPlatformMouseKind::Move);
}

TEST_F(PlatformWindows, UnconsumedEventsGoOnToTheApplication)
{
    m_b.consumeMouse = false;
    m_platform.InjectClick(300, 250);
    ASSERT_EQ(m_app.mouse.size(), 2u);
    EXPECT_EQ(m_app.mouse[0].kind, EIxoPlatformMouseKind::Down);
    // The application has no content origin to subtract, so its local point equals the global one.
    EXPECT_EQ(m_app.mouse[0].local, (tagIxoPlatformPoint{300, 250}));
    m_platform.InjectWheel(300, 250, 0, -3);
    ASSERT_EQ(m_app.mouse.size(), 3u);
    EXPECT_EQ(m_app.mouse[2].wheelDelta, -3);
    EXPECT_EQ(m_b.mouse.back().kind, EIxoPlatformMouseKind::Wheel);
}

TEST_F(PlatformWindows, TitleBarDragMovesTheWindowButNotAboveTheMenuBar)
{
    std::vector<tagIxoPlatformRect> changed;
    // A drag may report several steps, so only the last rectangle is compared. Each report must
    // name the origin alone, since a move does not resize.
    struct CBounds : CIxoPlatformWindowListener
    {
        std::vector<tagIxoPlatformRect>* changed;
        void OnWindowBoundsChanged(const tagIxoPlatformRect& r, uint32_t changes) override
        {
            EXPECT_EQ(changes, kIxoPlatformBoundsOrigin);
            changed->push_back(r);
        }
    } bounds;
    bounds.changed = &changed;
    tagIxoPlatformWindowDesc desc;
    desc.content = {100, 100, 200, 150};
    CIxoPlatformWindow* window = m_platform.CreateWindow(desc, &bounds);
    window->Show();
    m_platform.DragTitleBar(*window, 30, 10);
    EXPECT_EQ(window->GetContentRect(), (tagIxoPlatformRect{130, 110, 230, 160}));
    ASSERT_FALSE(changed.empty());
    EXPECT_EQ(changed.back(), window->GetContentRect());
    // Asks for 500 up from a top of 110. The title bar stops directly below the 20-pixel menu bar,
    // which leaves the content top at 20 plus the title bar's height.
    m_platform.DragTitleBar(*window, 0, -500);
    EXPECT_EQ(window->GetContentRect().top, 20 + kIxoPlatformTitleBarHeight);
    // bounds is a local and dies before the fixture's platform, so the window has to go while its
    // listener still exists.
    window->Dispose();
}

TEST_F(PlatformWindows, CloseBoxAsksThenHandsActivationOverBeforeDisposal)
{
    m_b.vetoClose = true;
    m_platform.ClickCloseBox(*m_pB);
    // A vetoed close leaves just the question in the log, with no change of activation.
    EXPECT_EQ(m_log, (std::vector<std::string>{"b:close"}));
    m_log.clear();
    m_b.vetoClose = false;
    m_platform.ClickCloseBox(*m_pB);
    // Activation moves to a before b is told that it is closed and disposed.
    EXPECT_EQ(m_log, (std::vector<std::string>{"b:close", "b:deactivated", "a:activated", "b:closed", "b:dispose"}));
    EXPECT_EQ(m_b.activeDuringDeactivate, "a");
    EXPECT_EQ(m_platform.GetWindowsFrontToBack(), (std::vector<CIxoPlatformWindow*>{m_pA}));
    m_log.clear();
    // A direct Dispose skips the close question and the closed notice. No window is left to take
    // over, so the active one becomes null.
    m_pA->Dispose();
    EXPECT_EQ(m_log, (std::vector<std::string>{"a:deactivated", "a:dispose"}));
    EXPECT_EQ(m_a.activeDuringDeactivate, "none");
    EXPECT_EQ(m_platform.GetActiveWindow(), nullptr);
}

TEST_F(PlatformWindows, CollapseBoxIsVetoableAndACollapsedWindowLetsPressesThrough)
{
    m_b.vetoCollapse = true;
    m_platform.ClickCollapseBox(*m_pB);
    EXPECT_FALSE(m_pB->IsCollapsed());
    m_b.vetoCollapse = false;
    m_platform.ClickCollapseBox(*m_pB);
    EXPECT_TRUE(m_pB->IsCollapsed());
    // The box asks both times, and collapsing by itself sends no activation notices.
    EXPECT_EQ(m_log, (std::vector<std::string>{"b:collapse", "b:collapse"}));
    // The overlap now shows a; a press there activates a.
    m_platform.InjectClick(250, 200);
    EXPECT_EQ(m_platform.GetActiveWindow(), m_pA);
    m_platform.ClickCollapseBox(*m_pB);
    EXPECT_FALSE(m_pB->IsCollapsed());
}

TEST_F(PlatformWindows, DisposingFromInsideItsOwnMouseHandlerIsSafe)
{
    // The window goes away while the platform is still delivering the press to it, so the platform
    // has to cope with that when the handler returns. The later move and release no longer find b.
    m_b.onMouse = [&](const tagIxoPlatformMouseEvent&) { m_pB->Dispose(); };
    m_platform.InjectMouseDown(300, 250);
    m_platform.InjectMouseMove(310, 260);
    m_platform.InjectMouseUp(310, 260);
    EXPECT_EQ(m_b.mouse.size(), 1u);
    EXPECT_EQ(m_platform.GetActiveWindow(), m_pA);
    EXPECT_EQ(m_log, (std::vector<std::string>{"b:deactivated", "a:activated", "b:dispose"}));
}

TEST_F(PlatformWindows, ApplicationModalWindowIsTheOnlyOneThatGetsInput)
{
    // a becomes modal without becoming active: b remains the active window, yet its clicks are
    // dropped.
    m_platform.BeginAppModal(m_pA);
    m_platform.InjectClick(300, 250);  // b, blocked
    EXPECT_TRUE(m_b.mouse.empty());
    EXPECT_EQ(m_platform.GetActiveWindow(), m_pB);
    m_platform.InjectKeyPress(EIxoPlatformNamedKey::None, 'x');
    EXPECT_TRUE(m_b.keys.empty());
    // Down and up both go to the modal window, although b is the active one.
    EXPECT_EQ(m_a.keys.size(), 2u);
    m_platform.EndAppModal(m_pA);
    // b never lost activation, so this click is not spent on activating it and both events arrive.
    m_platform.InjectClick(300, 250);
    EXPECT_EQ(m_b.mouse.size(), 2u);
}

TEST_F(PlatformWindows, BackingStoreReachesTheScreenOnlyWhenPresented)
{
    const uint32_t red = 0xFFC03020;
    tagIxoPlatformPixels pixels = m_pB->GetPixels();
    // The store has the size of the content: 500 - 200 by 350 - 150.
    ASSERT_EQ(pixels.width, 300);
    ASSERT_EQ(pixels.height, 200);
    // Rows are reached one at a time through Row(), so nothing here assumes that they lie directly
    // behind each other in memory.
    for (int32_t y = 0; y < pixels.height; ++y)
        std::fill_n(pixels.Row(y), pixels.width, red);
    EXPECT_NE(m_platform.ScreenPixel(250, 200), red);
    // The presented corner covers screen (200, 150) to (210, 160). That includes (205, 155) but
    // not (250, 200), which is (50, 50) in the store.
    m_pB->Present({0, 0, 10, 10});
    EXPECT_EQ(m_platform.ScreenPixel(205, 155), red);
    EXPECT_NE(m_platform.ScreenPixel(250, 200), red);
    m_pB->Present({-50, -50, 1000, 1000});  // clipped to the store
    EXPECT_EQ(m_platform.GetLastPresentRect(), (tagIxoPlatformRect{0, 0, 300, 200}));
    EXPECT_EQ(m_platform.ScreenPixel(250, 200), red);
    // Chrome: the title bar of the active window, the desk, the menu-bar strip.
    EXPECT_EQ(m_platform.ScreenPixel(300, 140), kIxoPlatformColourTitleActive);
    // This point is 10 pixels above a's content top of 80, just as (300, 140) is above b's 150.
    EXPECT_EQ(m_platform.ScreenPixel(100, 70), kIxoPlatformColourTitleInactive);
    EXPECT_EQ(m_platform.ScreenPixel(700, 500), kIxoPlatformColourDesk);
    EXPECT_EQ(m_platform.ScreenPixel(700, 5), kIxoPlatformColourMenuBar);
}

TEST_F(PlatformWindows, FrameQuitRequestGoesToTheApplication)
{
    // The request only asks. The recorder does not call Quit, so the platform is not quitting
    // afterwards.
    m_platform.InjectQuitRequest();
    EXPECT_EQ(m_app.quitRequests, 1);
    EXPECT_FALSE(m_platform.IsQuitting());
}

TEST_F(PlatformWindows, CursorIdsOutsideTheThemeTableAreIgnored)
{
    m_platform.SetCursor(10);
    m_platform.SetCursor(18);
    m_platform.SetCursor(-1);
    EXPECT_EQ(m_platform.GetCursor(), 10);
}

// --- key sinks ---

class CSinkRecorder : public CIxoPlatformKeySinkListener
{
public:
    CSinkRecorder(std::string name, std::vector<std::string>& log) : m_sName(std::move(name)), m_log(log) {}
    // Decides whether a key stops here or falls through to the window; it is recorded either way.
    bool consume = true;
    std::vector<tagIxoPlatformKeyEvent> keys;
    void OnKeySinkFocusGained() override { m_log.push_back(m_sName + ":gained"); }
    void OnKeySinkFocusLost() override { m_log.push_back(m_sName + ":lost"); }
    bool OnKeySinkKey(const tagIxoPlatformKeyEvent& event) override
    {
        keys.push_back(event);
        return consume;
    }

private:
    std::string m_sName;
    std::vector<std::string>& m_log;
};

TEST_F(PlatformWindows, KeySinksHandTheFocusOverWithNotices)
{
    // The recorders are declared before their sinks and so outlive them.
    CSinkRecorder one("one", m_log);
    CSinkRecorder two("two", m_log);
    auto sinkOne = m_pB->CreateKeySink(&one);
    auto sinkTwo = m_pB->CreateKeySink(&two);
    EXPECT_TRUE(sinkOne->TakeFocus());
    EXPECT_TRUE(sinkOne->TakeFocus());  // already held: no second notice
    EXPECT_TRUE(sinkTwo->TakeFocus());
    EXPECT_FALSE(sinkOne->HasFocus());
    sinkTwo->DropFocus();
    // The focus is already gone, so this second drop must not add another notice.
    sinkTwo->DropFocus();
    EXPECT_EQ(m_log, (std::vector<std::string>{"one:gained", "one:lost", "two:gained", "two:lost"}));
}

TEST_F(PlatformWindows, KeysGoToTheFocusedSinkThenTheWindowThenTheApplication)
{
    CSinkRecorder sink("s", m_log);
    auto handle = m_pB->CreateKeySink(&sink);
    handle->TakeFocus();
    m_platform.InjectKey(EIxoPlatformKeyKind::Down, EIxoPlatformNamedKey::None, 'a');
    ASSERT_EQ(sink.keys.size(), 1u);
    EXPECT_TRUE(m_b.keys.empty());
    sink.consume = false;
    // The sink is still asked first, but its refusal passes the repeat on to b, which consumes it.
    m_platform.InjectKey(EIxoPlatformKeyKind::Repeat, EIxoPlatformNamedKey::None, 'a');
    ASSERT_EQ(m_b.keys.size(), 1u);
    EXPECT_EQ(m_b.keys[0].kind, EIxoPlatformKeyKind::Repeat);
    // Keys reach only the active window; a's sink gets nothing while b is active.
    CSinkRecorder other("o", m_log);
    auto otherHandle = m_pA->CreateKeySink(&other);
    otherHandle->TakeFocus();
    m_platform.InjectKeyPress(EIxoPlatformNamedKey::Escape, 0);
    EXPECT_TRUE(other.keys.empty());
    handle.reset();  // destroying the focused sink drops it silently
    m_b.keys.clear();
    m_platform.InjectKeyPress(EIxoPlatformNamedKey::Escape, 0);
    EXPECT_EQ(m_b.keys.size(), 2u);
    // With both windows gone, nothing stands between the keys and the application. otherHandle is
    // still alive here, so that sink is destroyed after its window.
    m_pB->Dispose();
    m_pA->Dispose();
    m_platform.InjectKeyPress(EIxoPlatformNamedKey::Escape, 0);
    EXPECT_EQ(m_app.keys.size(), 2u);
}

TEST(PlatformKeys, TranslationTableNeverTakesACharacterForAKey)
{
    // A row has either a named key or a typed character, never both.
    struct tagCase
    {
        EIxoPlatformNamedKey key;
        int32_t typed;
        int32_t character;
        int32_t virtualKey;
    };
    // In ASCII '%', '&', '(' and '.' are 37, 38, 40 and 46, numbers that Win32 also gives to Left,
    // Up, Down and Delete, so a mix-up of the two shows here. Typed 1 and 127 are control codes
    // and must give 0; passed on, they would look like the characters of Home and ForwardDelete.
    const tagCase cases[] = {
        {EIxoPlatformNamedKey::Return, 0, 13, 36},      {EIxoPlatformNamedKey::KeypadEnter, 0, 3, 76},
        {EIxoPlatformNamedKey::Backspace, 0, 8, 51},    {EIxoPlatformNamedKey::Tab, 0, 9, 48},
        {EIxoPlatformNamedKey::Escape, 0, 27, 53},      {EIxoPlatformNamedKey::ForwardDelete, 0, 127, 117},
        {EIxoPlatformNamedKey::Left, 0, 28, 123},       {EIxoPlatformNamedKey::Right, 0, 29, 124},
        {EIxoPlatformNamedKey::Down, 0, 31, 125},       {EIxoPlatformNamedKey::Up, 0, 30, 126},
        {EIxoPlatformNamedKey::Home, 0, 1, 115},        {EIxoPlatformNamedKey::End, 0, 4, 119},
        {EIxoPlatformNamedKey::PageUp, 0, 11, 116},     {EIxoPlatformNamedKey::PageDown, 0, 12, 121},
        {EIxoPlatformNamedKey::None, '.', '.', 0},      {EIxoPlatformNamedKey::None, '%', '%', 0},
        {EIxoPlatformNamedKey::None, '&', '&', 0},      {EIxoPlatformNamedKey::None, '(', '(', 0},
        {EIxoPlatformNamedKey::None, 'a', 'a', 0},      {EIxoPlatformNamedKey::None, ' ', ' ', 0},
        {EIxoPlatformNamedKey::None, 1, 0, 0},          {EIxoPlatformNamedKey::None, 127, 0, 0},
    };
    for (const tagCase& c : cases)
    {
        const tagIxoPlatformKeyCodes codes = IxoPlatformTranslateKey(c.key, c.typed);
        EXPECT_EQ(codes.character, c.character) << static_cast<int>(c.key) << " " << c.typed;
        EXPECT_EQ(codes.virtualKey, c.virtualKey) << static_cast<int>(c.key) << " " << c.typed;
    }
}
}  // namespace

namespace
{
// Claims whatever it sees, so an event that still reaches a window or the application has bypassed
// the filter.
class CSwallowAll : public CIxoPlatformInputFilter
{
public:
    int mouse = 0;
    int keys = 0;
    bool FilterMouse(const tagIxoPlatformMouseEvent&) override
    {
        ++mouse;
        return true;
    }
    bool FilterKey(const tagIxoPlatformKeyEvent&) override
    {
        ++keys;
        return true;
    }
};

TEST_F(PlatformWindows, InputFilterSeesEverythingFirstWhileButtonsStayTracked)
{
    CSwallowAll filter;
    m_platform.SetInputFilter(&filter);
    m_platform.InjectMouseDown(300, 250);
    // Button and pointer state are updated even for events the filter claims. Otherwise a release
    // swallowed here would leave the button held.
    EXPECT_TRUE(m_platform.IsButtonHeld());
    m_platform.InjectMouseMove(320, 260);
    EXPECT_EQ(m_platform.GetMousePosition(), (tagIxoPlatformPoint{320, 260}));
    m_platform.InjectMouseUp(320, 260);
    EXPECT_FALSE(m_platform.IsButtonHeld());
    m_platform.InjectKeyPress(EIxoPlatformNamedKey::None, 'n', kIxoPlatformModCtrl);
    EXPECT_EQ(filter.mouse, 3);
    EXPECT_EQ(filter.keys, 2);
    EXPECT_TRUE(m_b.mouse.empty());
    EXPECT_TRUE(m_b.keys.empty());
    EXPECT_TRUE(m_app.mouse.empty());
    // The filter is a local, so it is taken out before it dies; the click then reaches b in the
    // normal way.
    m_platform.SetInputFilter(nullptr);
    m_platform.InjectClick(300, 250);
    EXPECT_EQ(m_b.mouse.size(), 2u);
}
}  // namespace
