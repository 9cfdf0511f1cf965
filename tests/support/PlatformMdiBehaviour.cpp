/*
 * Runs one scripted session on a frame with two overlapping child windows and checks both what the
 * listeners were told and what the screen shows. Each window is filled with its own solid colour,
 * so a single pixel tells which one is in front at that point. Input goes in through the driver
 * and comes back as callbacks that are counted or stored, and the script waits on those records or
 * on pixels before it goes on. The steps build on each other: the stacking and activation left by
 * one are the starting point of the next.
 */
#include "tests/support/PlatformMdiBehaviour.h"

#include "platform/IxoPlatformChrome.h"
#include "platform/IxoPlatformKeySink.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
constexpr int kTimeoutMs = 20000;
constexpr uint32_t kColourA = 0xFFC03020;
constexpr uint32_t kColourB = 0xFF2040C0;

class CFilledWindow : public CIxoPlatformWindowListener, public CIxoPlatformKeySinkListener
{
public:
    explicit CFilledWindow(uint32_t colour) : m_uColour(colour) {}

    // Not owned: null until Open() sets it and null again once the window is disposed.
    CIxoPlatformWindow* window = nullptr;
    int activations = 0;
    int clickActivations = 0;
    bool disposed = false;
    std::vector<tagIxoPlatformMouseEvent> downs;
    std::vector<tagIxoPlatformKeyEvent> keyDowns;

    void OnWindowDrawContent(const tagIxoPlatformRect& rect) override
    {
        // Only the invalid part is filled: each row starts at rect.left and runs for the width of
        // the rect, then the same rect is presented.
        tagIxoPlatformPixels pixels = window->GetPixels();
        for (int32_t y = rect.top; y < rect.bottom; ++y)
            std::fill_n(pixels.Row(y) + rect.left, rect.Width(), m_uColour);
        window->Present(rect);
    }
    void OnWindowActivated() override { ++activations; }
    void OnWindowClickActivation() override { ++clickActivations; }
    void OnWindowDispose() override
    {
        disposed = true;
        window = nullptr;
    }
    bool OnWindowMouse(const tagIxoPlatformMouseEvent& event) override
    {
        if (event.kind == EIxoPlatformMouseKind::Down)
            downs.push_back(event);
        return true;
    }
    bool OnKeySinkKey(const tagIxoPlatformKeyEvent& event) override
    {
        // Press and release would otherwise give two entries; dropping the release lets the test
        // wait for the list to grow by a press.
        if (event.kind != EIxoPlatformKeyKind::Up)
            keyDowns.push_back(event);
        return true;
    }

private:
    uint32_t m_uColour;
};

CIxoPlatformWindow* Open(CIxoPlatform& platform, CFilledWindow& listener, const char* title,
                         const tagIxoPlatformRect& content)
{
    tagIxoPlatformWindowDesc desc;
    desc.title = title;
    desc.content = content;
    listener.window = platform.CreateWindow(desc, &listener);
    // The pointer is stored before Show() because OnWindowDrawContent goes through it. When
    // creation fails nothing is shown and the caller gets null.
    if (listener.window != nullptr)
        listener.window->Show();
    return listener.window;
}

// Drops the alpha byte so that a fill colour compares equal to ScreenPixel(), which gives
// 0x00RRGGBB: 0xFFC03020 becomes 0x00C03020.
uint32_t Rgb(uint32_t colour) { return colour & 0x00FFFFFF; }
}  // namespace

void IxoRunMdiBehaviour(CPlatformTestDriver& driver)
{
    CIxoPlatform& platform = driver.Platform();
    CFilledWindow a(kColourA);
    CFilledWindow b(kColourB);
    // Whatever fails, the windows go before their listeners.
    struct CFrameGuard
    {
        CIxoPlatform& platform;
        // A failed ASSERT returns from the function at once. Locals are destroyed in reverse
        // order, so this runs after the key sink is gone and before a and b are.
        ~CFrameGuard() { platform.DestroyFrame(); }
    } guard{platform};
    ASSERT_TRUE(platform.CreateFrame("Lyrant Durid Editor", {40, 40, 840, 640}));
    platform.SetMenuBarHeight(20);
    EXPECT_EQ(platform.GetFrameTitle(), "Lyrant Durid Editor");
    // The client size is the frame rect's extent, 840 - 40 by 640 - 40, with its origin at zero.
    // The 20 of the menu bar are not taken off.
    EXPECT_EQ(platform.GetFrameClientRect(), (tagIxoPlatformRect{0, 0, 800, 600}));
    ASSERT_NE(Open(platform, a, "A", {40, 80, 340, 280}), nullptr);
    ASSERT_NE(Open(platform, b, "B", {200, 150, 500, 350}), nullptr);
    EXPECT_EQ(platform.GetActiveWindow(), b.window);

    // A's content spans x 40 to 340 and y 80 to 280, B's x 200 to 500 and y 150 to 350, so they
    // share x 200 to 340 and y 150 to 280. The bar points lie 2 below the top of each title bar; x
    // 420 is right of A's content, so B's bar can still be seen and clicked when A is in front.
    const tagIxoPlatformPoint onlyA{60, 100};
    const tagIxoPlatformPoint overlap{250, 200};
    const tagIxoPlatformPoint onlyB{450, 300};
    const tagIxoPlatformPoint desk{700, 500};
    const tagIxoPlatformPoint barA{40 + 25, 80 - kIxoPlatformTitleBarHeight + 2};
    const tagIxoPlatformPoint barB{420, 150 - kIxoPlatformTitleBarHeight + 2};
    const bool shown = driver.WaitUntil(
        [&] {
            return driver.ScreenPixel(onlyA) == Rgb(kColourA) && driver.ScreenPixel(overlap) == Rgb(kColourB) &&
                   driver.ScreenPixel(onlyB) == Rgb(kColourB) &&
                   driver.ScreenPixel(barB) == Rgb(kIxoPlatformColourTitleActive);
        },
        kTimeoutMs);
    // Saved before the assertion, so a failed run leaves its picture too.
    driver.SaveScreenshot("mdi_initial");
    ASSERT_TRUE(shown) << "A " << std::hex << driver.ScreenPixel(onlyA) << " overlap " << driver.ScreenPixel(overlap)
                       << " bar B " << driver.ScreenPixel(barB);
    EXPECT_EQ(driver.ScreenPixel(barA), Rgb(kIxoPlatformColourTitleInactive));
    EXPECT_EQ(driver.ScreenPixel(desk), Rgb(kIxoPlatformColourDesk));
    EXPECT_EQ(driver.ScreenPixel({700, 10}), Rgb(kIxoPlatformColourMenuBar));

    // The first click into A activates it and is swallowed.
    driver.Click(onlyA);
    ASSERT_TRUE(driver.WaitUntil([&] { return a.clickActivations == 1; }, kTimeoutMs));
    EXPECT_EQ(platform.GetActiveWindow(), a.window);
    // Neither window may see the press: A because it was only being activated, B because it does
    // not lie under the point.
    EXPECT_TRUE(a.downs.empty());
    EXPECT_TRUE(b.downs.empty());
    // Activation and repainting are waited for separately; the overlap turning to A's colour shows
    // that A really moved in front of B.
    const bool raised = driver.WaitUntil(
        [&] {
            return driver.ScreenPixel(overlap) == Rgb(kColourA) &&
                   driver.ScreenPixel(barA) == Rgb(kIxoPlatformColourTitleActive) &&
                   driver.ScreenPixel(barB) == Rgb(kIxoPlatformColourTitleInactive);
        },
        kTimeoutMs);
    driver.SaveScreenshot("mdi_after_click");
    EXPECT_TRUE(raised) << "overlap " << std::hex << driver.ScreenPixel(overlap);

    // The next click reaches A in its own coordinates.
    driver.Click(overlap);
    ASSERT_TRUE(driver.WaitUntil([&] { return a.downs.size() == 1; }, kTimeoutMs));
    // Global minus A's content origin: 250 - 40 = 210 and 200 - 80 = 120. Had the first click been
    // delivered after all, its local point (20, 20) would stand here instead.
    EXPECT_EQ(a.downs[0].local, (tagIxoPlatformPoint{210, 120}));
    EXPECT_EQ(a.downs[0].global, overlap);
    EXPECT_EQ(a.downs[0].button, kIxoPlatformButtonLeft);
    EXPECT_TRUE(b.downs.empty());

    // Keys reach A's focused sink in the framework's codes.
    std::unique_ptr<CIxoPlatformKeySink> sink = a.window->CreateKeySink(&a);
    ASSERT_TRUE(sink->TakeFocus());
    struct tagKeyCase
    {
        EIxoPlatformNamedKey key;
        int32_t typed;
        int32_t character;
        int32_t virtualKey;
    };
    // A case gives either a named key or a typed character. Printable characters are expected with
    // virtual key 0, named keys with a control code and a key code. Return and KeypadEnter must
    // stay distinct in both fields: 13 and 36 against 3 and 76.
    const tagKeyCase keys[] = {
        {EIxoPlatformNamedKey::None, '.', '.', 0},
        {EIxoPlatformNamedKey::ForwardDelete, 0, 127, 117},
        {EIxoPlatformNamedKey::None, '%', '%', 0},
        {EIxoPlatformNamedKey::Left, 0, 28, 123},
        {EIxoPlatformNamedKey::Return, 0, 13, 36},
        {EIxoPlatformNamedKey::KeypadEnter, 0, 3, 76},
    };
    for (const tagKeyCase& k : keys)
    {
        // The list is never cleared, so each case waits for it to grow past its size before the
        // press and then looks at the last entry.
        const size_t before = a.keyDowns.size();
        driver.PressKey(k.key, k.typed);
        ASSERT_TRUE(driver.WaitUntil([&] { return a.keyDowns.size() > before; }, kTimeoutMs)) << k.character;
        EXPECT_EQ(a.keyDowns.back().character, k.character);
        EXPECT_EQ(a.keyDowns.back().virtualKey, k.virtualKey);
        EXPECT_EQ(a.keyDowns.back().kind, EIxoPlatformKeyKind::Down);
    }
    sink.reset();

    // A press on B's title bar brings it forward; its close box then closes it.
    driver.Click(barB);
    ASSERT_TRUE(driver.WaitUntil([&] { return platform.GetActiveWindow() == b.window; }, kTimeoutMs));
    EXPECT_TRUE(b.downs.empty());
    // The close box is clicked only after B is seen in front again.
    ASSERT_TRUE(driver.WaitUntil([&] { return driver.ScreenPixel(overlap) == Rgb(kColourB); }, kTimeoutMs));
    // Worked out before the click, since b.window is null once the window is disposed. The click
    // goes to the middle of the box.
    const tagIxoPlatformRect closeBox = IxoPlatformCloseBoxRect(b.window->GetContentRect());
    driver.Click({(closeBox.left + closeBox.right) / 2, (closeBox.top + closeBox.bottom) / 2});
    ASSERT_TRUE(driver.WaitUntil([&] { return b.disposed; }, kTimeoutMs));
    // A ends at x 340, so with B gone the point at x 450 shows the bare desk.
    EXPECT_TRUE(driver.WaitUntil([&] { return driver.ScreenPixel(onlyB) == Rgb(kIxoPlatformColourDesk); }, kTimeoutMs));
    EXPECT_EQ(platform.GetActiveWindow(), a.window);
}
