/*
 * Stands in for a real screen, clock and input devices, so that a test controls all three. Each
 * window carries a copy of what it has presented; presenting updates that copy and the invalid
 * area, and CaptureScreen composes the frame from the copies on demand. Time moves only through
 * AdvanceClock, which runs timers as it passes them. Injected mouse and key events are handed to
 * the shared delivery functions, and the click and drag helpers are built from them.
 */
#include "platform/headless/IxoHeadlessPlatform.h"

#include <algorithm>
#include <limits>

namespace
{
// What a window has presented so far: the screen's copy of its backing store.
class CShownPixels : public CIxoPlatformBackendWindowData
{
public:
    // Row by row without padding: pixel (x, y) is at y * width + x.
    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
};

// Needs the data that BackendWindowCreated attaches; the cast relies on this class being the only
// one that is stored there.
CShownPixels& Shown(const CIxoPlatformCoreWindow& window) { return *static_cast<CShownPixels*>(window.GetBackendData()); }

// The clip must lie inside the screen, as nothing else bounds the writes. With screenW 100, a
// rectangle starting at left 3 begins its row 2 at index 203.
void FillRect(std::vector<uint32_t>& screen, int32_t screenW, const tagIxoPlatformRect& clip, tagIxoPlatformRect rect,
              uint32_t colour)
{
    rect = IxoPlatformIntersectRect(rect, clip);
    for (int32_t y = rect.top; y < rect.bottom; ++y)
        std::fill_n(screen.begin() + static_cast<ptrdiff_t>(y) * screenW + rect.left, rect.Width(), colour);
}
}  // namespace

CIxoHeadlessPlatform::CIxoHeadlessPlatform() = default;

// Shutdown runs here, while virtual calls still reach this class's overrides; from a base
// destructor they no longer would.
CIxoHeadlessPlatform::~CIxoHeadlessPlatform() { Shutdown(); }

// Stops at each due time, so that timers see the clock at their own moment. From 0 with ms 100 and
// a timer due in 30, the clock goes to 30 and the timers run; if the next is then 80 away, 110
// lies past the target, the loop ends and the clock is set to 100.
void CIxoHeadlessPlatform::AdvanceClock(uint64_t ms)
{
    const uint64_t target = m_uClock.load() + ms;
    for (;;)
    {
        const uint64_t wait = MsUntilNextTimer();
        // The maximum means that no timer is waiting, and it is tested first because adding it to
        // the clock could wrap. A timer due exactly at the target still runs.
        if (wait == std::numeric_limits<uint64_t>::max() || m_uClock.load() + wait > target)
            break;
        m_uClock += wait;
        RunDueTimers();
    }
    m_uClock = target;
}

void CIxoHeadlessPlatform::BackendWaitForWork(uint64_t /*msUntilTimer*/, const std::function<bool()>& stop)
{
    // The clock only moves when a test moves it, so only a post can bring new work.
    WaitForPosts(stop);
}

bool CIxoHeadlessPlatform::BackendCreateFrame(const std::string& /*title*/, const tagIxoPlatformRect& /*bounds*/)
{
    return true;
}

// Grows a single rectangle that covers all changes since the last TakeInvalidArea, limited to the
// frame's client area.
void CIxoHeadlessPlatform::BackendInvalidate(const tagIxoPlatformRect& global)
{
    m_rcInvalid = IxoPlatformUnionRect(m_rcInvalid, IxoPlatformIntersectRect(global, GetFrameClientRect()));
}

tagIxoPlatformRect CIxoHeadlessPlatform::TakeInvalidArea()
{
    const tagIxoPlatformRect area = m_rcInvalid;
    m_rcInvalid = {};
    return area;
}

void CIxoHeadlessPlatform::BackendWindowCreated(CIxoPlatformCoreWindow& window)
{
    // The data must be attached first, since the resize below reads it. Its size is still 0 by 0,
    // so nothing is carried over and the copy starts as 0xFFFFFFFF throughout.
    window.SetBackendData(std::make_unique<CShownPixels>());
    BackendWindowStoreResized(window);
}

// Keeps the overlapping top left part. From 100 by 50 to 80 by 60, 80 pixels of each of the 50 old
// rows are kept and the 10 new rows stay 0xFFFFFFFF. Rows are copied singly because old and new
// widths differ.
void CIxoHeadlessPlatform::BackendWindowStoreResized(CIxoPlatformCoreWindow& window)
{
    CShownPixels& shown = Shown(window);
    const tagIxoPlatformRect content = window.GetContentRect();
    std::vector<uint32_t> pixels(static_cast<size_t>(content.Width()) * static_cast<size_t>(content.Height()), 0xFFFFFFFF);
    const int32_t keepW = std::min(shown.width, content.Width());
    const int32_t keepH = std::min(shown.height, content.Height());
    for (int32_t y = 0; y < keepH; ++y)
    {
        std::copy_n(shown.pixels.begin() + static_cast<ptrdiff_t>(y) * shown.width, keepW,
                    pixels.begin() + static_cast<ptrdiff_t>(y) * content.Width());
    }
    shown.pixels.swap(pixels);
    shown.width = content.Width();
    shown.height = content.Height();
}

void CIxoHeadlessPlatform::BackendPresent(CIxoPlatformCoreWindow& window, const tagIxoPlatformRect& local)
{
    CShownPixels& shown = Shown(window);
    const std::vector<uint32_t>& store = window.GetStore();
    const tagIxoPlatformRect rect = IxoPlatformIntersectRect(local, {0, 0, shown.width, shown.height});
    for (int32_t y = rect.top; y < rect.bottom; ++y)
    {
        // One offset serves both buffers, so the backing store must have the same width as the
        // shown copy; BackendWindowStoreResized has to follow a resize before anything is
        // presented.
        const ptrdiff_t row = static_cast<ptrdiff_t>(y) * shown.width;
        std::copy_n(store.begin() + row + rect.left, rect.Width(), shown.pixels.begin() + row + rect.left);
    }
    ++m_iPresentCount;
    m_rcLastPresent = rect;
    const tagIxoPlatformRect content = window.GetContentRect();
    // Back to frame coordinates: with the content at (10, 40), the local rectangle (5, 5, 15, 10)
    // becomes (15, 45, 25, 50).
    BackendInvalidate({content.left + rect.left, content.top + rect.top, content.left + rect.right,
                       content.top + rect.bottom});
}

// Paints from back to front, so nearer windows overwrite those behind them. Content comes from the
// presented copies: what was drawn into a backing store but not presented does not appear.
std::vector<uint32_t> CIxoHeadlessPlatform::CaptureScreen() const
{
    const tagIxoPlatformRect client = GetFrameClientRect();
    const int32_t w = client.Width();
    std::vector<uint32_t> screen(static_cast<size_t>(w) * static_cast<size_t>(client.Height()),
                                 kIxoPlatformColourDesk);
    FillRect(screen, w, client, {0, 0, w, GetMenuBarHeight()}, kIxoPlatformColourMenuBar);
    for (const CIxoPlatformCoreWindow* window : GetWindowsBackToFront())
    {
        if (!window->IsVisible())
            continue;
        const tagIxoPlatformRect content = window->GetContentRect();
        FillRect(screen, w, client, IxoPlatformTitleBarRect(content),
                 window->IsActive() ? kIxoPlatformColourTitleActive : kIxoPlatformColourTitleInactive);
        if (window->HasCloseBox())
            FillRect(screen, w, client, IxoPlatformCloseBoxRect(content), kIxoPlatformColourBox);
        if (window->HasCollapseBox())
            FillRect(screen, w, client, IxoPlatformCollapseBoxRect(content), kIxoPlatformColourBox);
        // A collapsed window still shows its title bar and boxes, only its content is left out.
        if (window->IsCollapsed())
            continue;
        const CShownPixels& shown = Shown(*window);
        const tagIxoPlatformRect visible = IxoPlatformIntersectRect(content, client);
        for (int32_t y = visible.top; y < visible.bottom; ++y)
        {
            // Skips what is cut off at the left or top. With content.left -20, a shown width of
            // 100 and y two rows below content.top, the copy starts at 2 * 100 + 20 = 220.
            const ptrdiff_t src = static_cast<ptrdiff_t>(y - content.top) * shown.width + (visible.left - content.left);
            std::copy_n(shown.pixels.begin() + src, visible.Width(),
                        screen.begin() + static_cast<ptrdiff_t>(y) * w + visible.left);
        }
    }
    return screen;
}

// Composes the whole frame for each call; to test many pixels, capture once and index the result.
// Outside the client area the answer is 0.
uint32_t CIxoHeadlessPlatform::ScreenPixel(int32_t x, int32_t y) const
{
    const tagIxoPlatformRect client = GetFrameClientRect();
    if (!client.Contains(x, y))
        return 0;
    return CaptureScreen()[static_cast<size_t>(y) * static_cast<size_t>(client.Width()) + static_cast<size_t>(x)];
}

void CIxoHeadlessPlatform::InjectMouseDown(int32_t x, int32_t y, int32_t button, int32_t modifiers)
{
    DeliverMouse(EIxoPlatformMouseKind::Down, {x, y}, button, modifiers);
}

void CIxoHeadlessPlatform::InjectMouseUp(int32_t x, int32_t y, int32_t button, int32_t modifiers)
{
    DeliverMouse(EIxoPlatformMouseKind::Up, {x, y}, button, modifiers);
}

void CIxoHeadlessPlatform::InjectMouseMove(int32_t x, int32_t y, int32_t modifiers)
{
    DeliverMouse(EIxoPlatformMouseKind::Move, {x, y}, 0, modifiers);
}

void CIxoHeadlessPlatform::InjectClick(int32_t x, int32_t y, int32_t button, int32_t modifiers)
{
    InjectMouseDown(x, y, button, modifiers);
    InjectMouseUp(x, y, button, modifiers);
}

void CIxoHeadlessPlatform::InjectWheel(int32_t x, int32_t y, int32_t axis, int32_t delta, int32_t modifiers)
{
    DeliverMouse(EIxoPlatformMouseKind::Wheel, {x, y}, 0, modifiers, axis, delta);
}

void CIxoHeadlessPlatform::InjectKey(EIxoPlatformKeyKind kind, EIxoPlatformNamedKey key, int32_t character,
                                     int32_t modifiers)
{
    DeliverKey(kind, key, character, modifiers);
}

void CIxoHeadlessPlatform::InjectKeyPress(EIxoPlatformNamedKey key, int32_t character, int32_t modifiers)
{
    DeliverKey(EIxoPlatformKeyKind::Down, key, character, modifiers);
    DeliverKey(EIxoPlatformKeyKind::Up, key, character, modifiers);
}

namespace
{
tagIxoPlatformPoint Centre(const tagIxoPlatformRect& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }
}  // namespace

// The point is worked out before the click, because the click may dispose the window, which is not
// touched afterwards. Whether the window has a close box is not checked.
void CIxoHeadlessPlatform::ClickCloseBox(const CIxoPlatformWindow& window)
{
    const tagIxoPlatformPoint p = Centre(IxoPlatformCloseBoxRect(window.GetContentRect()));
    InjectClick(p.x, p.y);
}

void CIxoHeadlessPlatform::ClickCollapseBox(const CIxoPlatformWindow& window)
{
    const tagIxoPlatformPoint p = Centre(IxoPlatformCollapseBoxRect(window.GetContentRect()));
    InjectClick(p.x, p.y);
}

// All points are offsets from the press position, fixed before the window starts to move. With dx
// 5 the moves go to +2 and then +5, as the half step is rounded toward zero, and the release is at
// +5.
void CIxoHeadlessPlatform::DragTitleBar(const CIxoPlatformWindow& window, int32_t dx, int32_t dy)
{
    const tagIxoPlatformRect bar = IxoPlatformTitleBarRect(window.GetContentRect());
    const tagIxoPlatformPoint p{(bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2};
    InjectMouseDown(p.x, p.y);
    InjectMouseMove(p.x + dx / 2, p.y + dy / 2);
    InjectMouseMove(p.x + dx, p.y + dy);
    InjectMouseUp(p.x + dx, p.y + dy);
}
