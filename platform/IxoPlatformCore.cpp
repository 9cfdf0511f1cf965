/*
 * Runs the event loop and the window model on top of a set of Backend calls. Input comes in
 * through the Deliver methods and passes the input filter, then hit testing or focus, then a
 * window's listener; what stays unhandled can go on to the app listener. Listeners may hide or
 * dispose windows from inside a callback, so a CBusy guard keeps the window object alive during
 * the call, and several methods look the window up again by id afterwards. The window list runs
 * front to back, and the press state ties a mouse gesture to the place where it began.
 */
#include "platform/IxoPlatformCore.h"

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr uint32_t kStoreFill = 0xFFFFFFFF;
constexpr int32_t kDoubleClickSlop = 4;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Key sink handle: ids only, so it outlives its window safely.

class CIxoPlatformCoreKeySink : public CIxoPlatformKeySink
{
public:
    CIxoPlatformCoreKeySink(CIxoPlatformCore& core, int32_t windowId, int32_t sinkId)
        : m_core(core), m_iWindow(windowId), m_iSink(sinkId)
    {
    }
    ~CIxoPlatformCoreKeySink() override { m_core.SinkRemove(m_iWindow, m_iSink); }
    bool TakeFocus() override { return m_core.SinkTakeFocus(m_iWindow, m_iSink); }
    void DropFocus() override { m_core.SinkDropFocus(m_iWindow, m_iSink); }
    bool HasFocus() const override { return m_core.SinkHasFocus(m_iWindow, m_iSink); }

private:
    // A plain reference used even by the destructor, so the core must outlive every sink handle.
    CIxoPlatformCore& m_core;
    int32_t m_iWindow;
    int32_t m_iSink;
};

// ---------------------------------------------------------------------------------------------
// Window

CIxoPlatformCoreWindow::CIxoPlatformCoreWindow(CIxoPlatformCore& core, int32_t id, const tagIxoPlatformWindowDesc& desc,
                                               CIxoPlatformWindowListener* listener)
    : m_core(core),
      m_iId(id),
      m_pListener(listener),
      m_sTitle(desc.title),
      m_rcContent(desc.content),
      m_bCloseBox(desc.closeBox),
      m_bCollapseBox(desc.collapseBox),
      m_bFloating(desc.floating)
{
    // An inverted rectangle becomes an empty one: left 150 and right 100 gives right 150, width 0.
    if (m_rcContent.right < m_rcContent.left)
        m_rcContent.right = m_rcContent.left;
    if (m_rcContent.bottom < m_rcContent.top)
        m_rcContent.bottom = m_rcContent.top;
    ResizeStore(m_rcContent.Width(), m_rcContent.Height());
}

void CIxoPlatformCoreWindow::ResizeStore(int32_t w, int32_t h)
{
    // Builds a new buffer instead of resizing in place, because the row length changes. Going from
    // 100x50 to 80x60 keeps the top-left 80x50 pixels and leaves rows 50 to 59 filled with
    // kStoreFill.
    std::vector<uint32_t> pixels(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)), kStoreFill);
    const int32_t keepW = std::min(w, m_iStoreWidth);
    const int32_t keepH = std::min(h, m_iStoreHeight);
    for (int32_t y = 0; y < keepH; ++y)
    {
        std::copy_n(m_vPixels.begin() + static_cast<ptrdiff_t>(y) * m_iStoreWidth, keepW,
                    pixels.begin() + static_cast<ptrdiff_t>(y) * w);
    }
    m_vPixels.swap(pixels);
    m_iStoreWidth = std::max(w, 0);
    m_iStoreHeight = std::max(h, 0);
}

void CIxoPlatformCoreWindow::Show() { m_core.ShowWindow(*this); }
void CIxoPlatformCoreWindow::Hide() { m_core.HideWindow(*this); }
void CIxoPlatformCoreWindow::Activate() { m_core.ActivateWindow(*this); }
bool CIxoPlatformCoreWindow::IsActive() const { return m_core.m_pActive == this; }
void CIxoPlatformCoreWindow::Dispose() { m_core.DisposeWindow(*this); }
void CIxoPlatformCoreWindow::SetContentRect(const tagIxoPlatformRect& content) { m_core.SetWindowContent(*this, content); }

bool CIxoPlatformCoreWindow::Collapse()
{
    // The result says whether the state changed. Unlike a click on the collapse box, this does not
    // ask the listener first.
    if (m_bCollapsed || m_bDisposed)
        return false;
    m_core.SetWindowCollapsed(*this, true);
    return true;
}

bool CIxoPlatformCoreWindow::Expand()
{
    if (!m_bCollapsed || m_bDisposed)
        return false;
    m_core.SetWindowCollapsed(*this, false);
    return true;
}

void CIxoPlatformCoreWindow::SetModified(bool modified)
{
    m_bModified = modified;
    if (m_bVisible)
        m_core.BackendInvalidate(IxoPlatformTitleBarRect(m_rcContent));
}

void CIxoPlatformCoreWindow::SetTitle(const std::string& title)
{
    m_sTitle = title;
    if (m_bVisible)
        m_core.BackendInvalidate(IxoPlatformTitleBarRect(m_rcContent));
}

tagIxoPlatformPoint CIxoPlatformCoreWindow::LocalToGlobal(const tagIxoPlatformPoint& local) const
{
    return {local.x + m_rcContent.left, local.y + m_rcContent.top};
}

tagIxoPlatformPoint CIxoPlatformCoreWindow::GlobalToLocal(const tagIxoPlatformPoint& global) const
{
    return {global.x - m_rcContent.left, global.y - m_rcContent.top};
}

tagIxoPlatformPixels CIxoPlatformCoreWindow::GetPixels()
{
    // The pointer aims into the window's own store, so it goes stale when a size change swaps in a
    // new buffer. Stride counts pixels, not bytes.
    tagIxoPlatformPixels pixels;
    pixels.pixels = m_vPixels.empty() ? nullptr : m_vPixels.data();
    pixels.width = m_iStoreWidth;
    pixels.height = m_iStoreHeight;
    pixels.stride = m_iStoreWidth;
    return pixels;
}

void CIxoPlatformCoreWindow::Present(const tagIxoPlatformRect& rect)
{
    if (m_bDisposed)
        return;
    const tagIxoPlatformRect clipped = IxoPlatformIntersectRect(rect, {0, 0, m_iStoreWidth, m_iStoreHeight});
    if (clipped.IsEmpty())
        return;
    m_core.BackendPresent(*this, clipped);
}

std::unique_ptr<CIxoPlatformKeySink> CIxoPlatformCoreWindow::CreateKeySink(CIxoPlatformKeySinkListener* listener)
{
    if (m_bDisposed || listener == nullptr)
        return nullptr;
    // The id is counted per window and not reused, so a handle whose sink was removed can't reach
    // a later one. The listener is stored as a bare pointer and must stay valid until the handle
    // is destroyed or the window disposed.
    const int32_t sinkId = m_iNextSinkId++;
    m_mSinks[sinkId].listener = listener;
    return std::make_unique<CIxoPlatformCoreKeySink>(m_core, m_iId, sinkId);
}


// ---------------------------------------------------------------------------------------------
// Core: loop

CIxoPlatformCore::CBusy::CBusy(CIxoPlatformCoreWindow& window) : m_window(window) { ++m_window.m_iBusy; }

CIxoPlatformCore::CBusy::~CBusy()
{
    // Guards nest: only the one that brings the count to zero can free a disposed window. The
    // window may be gone after the call below, so code must not touch it once its guard has ended
    // unless it knows the window still lives.
    --m_window.m_iBusy;
    m_window.m_core.FreeIfDone(m_window);
}

CIxoPlatformCore::CIxoPlatformCore() : m_mainThread(std::this_thread::get_id()) {}

CIxoPlatformCore::~CIxoPlatformCore() = default;

void CIxoPlatformCore::Shutdown()
{
    // Set before any disposal so that activation isn't passed along a row of windows about to go.
    m_bShuttingDown = true;
    // Takes the front one each time because a dispose handler may remove further windows, which
    // would leave an iterator invalid.
    while (!m_vWindows.empty())
        DisposeWindow(*m_vWindows.front());
    m_vDisposed.clear();
    DestroyFrame();
    m_posts.Clear();
}

bool CIxoPlatformCore::RunDueTimers() { return m_timers.RunDue(NowMs(), IsButtonHeld()); }

bool CIxoPlatformCore::RunOnce(bool mayBlock, const std::function<bool()>& stop)
{
    // The mark is taken before the run starts, so this pass has a fixed end point even when
    // closures post more work.
    bool did = m_posts.RunUntil(m_posts.Mark()) != 0;
    // Checked between stages, so a closure that quits or ends a modal loop stops this pass before
    // more events are handled.
    if (stop())
        return did;
    // The call stands left of ||, since otherwise short-circuiting would skip dispatch whenever a
    // closure had run.
    did = BackendDispatchPending() || did;
    if (stop())
        return did;
    did = RunDueTimers() || did;
    // Sleeps only after a pass that did nothing. The queue is looked at once more, since work may
    // have arrived during the pass, and the wait is given the time to the next timer.
    if (!did && mayBlock && !stop() && m_posts.IsEmpty())
        BackendWaitForWork(m_timers.MsUntilNextDue(NowMs(), IsButtonHeld()), stop);
    return did;
}

void CIxoPlatformCore::Run()
{
    const auto stop = [this] { return m_bQuit.load(); };
    while (!stop())
        RunOnce(true, stop);
}

void CIxoPlatformCore::Quit()
{
    // The flag goes first, so a loop woken by the next two calls already sees it.
    m_bQuit = true;
    m_posts.Interrupt();
    BackendWake();
}

void CIxoPlatformCore::Post(std::function<void()> closure)
{
    if (!closure)
        return;
    m_posts.Push(std::move(closure));
    BackendWake();
}

void CIxoPlatformCore::PumpPending()
{
    m_posts.RunUntil(m_posts.Mark());
    BackendDispatchPending();
    RunDueTimers();
}

int32_t CIxoPlatformCore::RunModal()
{
    m_vModal.push_back({});
    // The level is an index, not a reference, because a nested RunModal pushes onto the vector and
    // may move its elements.
    const size_t level = m_vModal.size() - 1;
    const auto stop = [this, level] { return m_bQuit.load() || m_vModal[level].stopped; };
    while (!stop())
        RunOnce(true, stop);
    // The result is copied out before the resize drops this entry. If Quit ended the loop without
    // StopModal, the result is -1.
    const tagModal modal = m_vModal[level];
    m_vModal.resize(level);
    return modal.stopped ? modal.result : -1;
}

void CIxoPlatformCore::StopModal(int32_t result)
{
    if (m_vModal.empty())
        return;
    // Ends the innermost loop only; outer ones go on once it returns.
    m_vModal.back().stopped = true;
    m_vModal.back().result = result;
    m_posts.Interrupt();
    BackendWake();
}

void CIxoPlatformCore::BeginAppModal(CIxoPlatformWindow* window)
{
    // A null window is recorded as 0, the id used for no window. While that entry is last, keys
    // find no window and go to the app listener.
    auto* core = static_cast<CIxoPlatformCoreWindow*>(window);
    m_vAppModal.push_back(core != nullptr ? core->GetId() : 0);
}

void CIxoPlatformCore::EndAppModal(CIxoPlatformWindow* window)
{
    auto* core = static_cast<CIxoPlatformCoreWindow*>(window);
    const int32_t id = core != nullptr ? core->GetId() : 0;
    // The innermost matching entry; a disposed modal window is still ended by its caller.
    for (auto it = m_vAppModal.rbegin(); it != m_vAppModal.rend(); ++it)
    {
        if (*it == id)
        {
            // A reverse iterator's base is one element further on, hence std::next before base.
            // With entries 5, 7, 5, ending 5 removes the last one and leaves 5, 7.
            m_vAppModal.erase(std::next(it).base());
            return;
        }
    }
}

IxoPlatformTimerId CIxoPlatformCore::CreateTimer(std::function<void()> callback, bool idleOnly)
{
    return m_timers.Create(std::move(callback), idleOnly);
}

bool CIxoPlatformCore::StartTimer(IxoPlatformTimerId id, uint32_t firstDelayMs, uint32_t periodMs)
{
    const bool started = m_timers.Start(id, firstDelayMs, periodMs, NowMs());
    // A loop asleep with an older timeout has to wake and work out a new one.
    if (started)
        BackendWake();
    return started;
}

bool CIxoPlatformCore::StopTimer(IxoPlatformTimerId id) { return m_timers.Stop(id); }
bool CIxoPlatformCore::DestroyTimer(IxoPlatformTimerId id) { return m_timers.Destroy(id); }

void CIxoPlatformCore::SetCursor(int32_t themeId)
{
    if (themeId < 0 || themeId >= kIxoPlatformNumCursors)
        return;
    m_iCursor = themeId;
    BackendSetCursor(themeId);
}

void CIxoPlatformCore::DeliverQuitRequest()
{
    if (m_pAppListener != nullptr)
        m_pAppListener->OnAppQuitRequest();
    else
        Quit();
}

// ---------------------------------------------------------------------------------------------
// Core: frame and window model

bool CIxoPlatformCore::CreateFrame(const std::string& title, const tagIxoPlatformRect& bounds)
{
    if (m_bFrame || bounds.IsEmpty())
        return false;
    if (!BackendCreateFrame(title, bounds))
        return false;
    m_bFrame = true;
    m_sFrameTitle = title;
    m_iFrameWidth = bounds.Width();
    m_iFrameHeight = bounds.Height();
    return true;
}

void CIxoPlatformCore::DestroyFrame()
{
    if (!m_bFrame)
        return;
    while (!m_vWindows.empty())
        DisposeWindow(*m_vWindows.front());
    BackendDestroyFrame();
    m_bFrame = false;
}

void CIxoPlatformCore::DeliverFrameResized(int32_t width, int32_t height)
{
    m_iFrameWidth = std::max(width, 0);
    m_iFrameHeight = std::max(height, 0);
    BackendInvalidate(GetFrameClientRect());
}

void CIxoPlatformCore::SetMenuBarHeight(int32_t height)
{
    m_iMenuBarHeight = std::max(height, 0);
    if (m_bFrame)
        BackendInvalidate(GetFrameClientRect());
}

CIxoPlatformWindow* CIxoPlatformCore::CreateWindow(const tagIxoPlatformWindowDesc& desc,
                                                   CIxoPlatformWindowListener* listener)
{
    if (!m_bFrame)
        return nullptr;
    auto window = std::make_unique<CIxoPlatformCoreWindow>(*this, m_iNextWindowId++, desc, listener);
    CIxoPlatformCoreWindow* raw = window.get();
    m_vWindows.insert(m_vWindows.begin(), std::move(window));
    BringToFront(*raw);
    BackendWindowCreated(*raw);
    return raw;
}

std::vector<CIxoPlatformWindow*> CIxoPlatformCore::GetWindowsFrontToBack() const
{
    std::vector<CIxoPlatformWindow*> result;
    result.reserve(m_vWindows.size());
    for (const auto& window : m_vWindows)
        result.push_back(window.get());
    return result;
}

std::vector<CIxoPlatformCoreWindow*> CIxoPlatformCore::GetWindowsBackToFront() const
{
    std::vector<CIxoPlatformCoreWindow*> result;
    result.reserve(m_vWindows.size());
    for (auto it = m_vWindows.rbegin(); it != m_vWindows.rend(); ++it)
        result.push_back(it->get());
    return result;
}

CIxoPlatformCoreWindow* CIxoPlatformCore::FindWindow(int32_t id) const
{
    for (const auto& window : m_vWindows)
    {
        if (window->GetId() == id)
            return window.get();
    }
    return nullptr;
}

void CIxoPlatformCore::InvalidateWindow(const CIxoPlatformCoreWindow& window)
{
    if (window.m_bVisible)
        BackendInvalidate(window.GetScreenArea());
}

void CIxoPlatformCore::BringToFront(CIxoPlatformCoreWindow& window)
{
    auto it = std::find_if(m_vWindows.begin(), m_vWindows.end(), [&](const auto& w) { return w.get() == &window; });
    if (it == m_vWindows.end())
        return;
    std::unique_ptr<CIxoPlatformCoreWindow> owned = std::move(*it);
    m_vWindows.erase(it);
    // Floating windows stay above every document window.
    auto place = m_vWindows.begin();
    // With window 1 floating and 2 and 3 not, bringing 3 forward turns the order 1, 2, 3 into 1,
    // 3, 2; a floating window goes to the very front.
    if (!window.m_bFloating)
        place = std::find_if(m_vWindows.begin(), m_vWindows.end(), [](const auto& w) { return !w->m_bFloating; });
    m_vWindows.insert(place, std::move(owned));
    InvalidateWindow(window);
}

void CIxoPlatformCore::ActivateWindow(CIxoPlatformCoreWindow& window)
{
    if (window.m_bDisposed)
        return;
    // A hidden window is still moved in the stacking order, but doesn't become active.
    BringToFront(window);
    if (!window.m_bVisible || m_pActive == &window)
        return;
    CIxoPlatformCoreWindow* previous = m_pActive;
    // Changed before the callback, so a deactivation handler that asks IsActive gets the new
    // state. Only the id is carried past the callback, as the handler may dispose the window.
    m_pActive = &window;
    const int32_t id = window.GetId();
    if (previous != nullptr)
    {
        InvalidateWindow(*previous);
        CBusy busy(*previous);
        if (previous->m_pListener != nullptr)
            previous->m_pListener->OnWindowDeactivated();
    }
    NotifyActivated(id);
}

void CIxoPlatformCore::NotifyActivated(int32_t id)
{
    // The deactivation handler may have disposed or replaced the new one.
    CIxoPlatformCoreWindow* current = id != 0 ? FindWindow(id) : nullptr;
    if (current == nullptr || m_pActive != current)
        return;
    InvalidateWindow(*current);
    CBusy busy(*current);
    if (current->m_pListener != nullptr)
        current->m_pListener->OnWindowActivated();
}

CIxoPlatformCoreWindow* CIxoPlatformCore::FrontmostVisible() const
{
    for (const auto& window : m_vWindows)
    {
        if (window->m_bVisible && !window->m_bDisposed)
            return window.get();
    }
    return nullptr;
}

void CIxoPlatformCore::ActivateFrontmost()
{
    if (CIxoPlatformCoreWindow* window = FrontmostVisible())
        ActivateWindow(*window);
}

void CIxoPlatformCore::HandOverActivation(CIxoPlatformCoreWindow& leaving)
{
    // Going down, no other window is made active only to be disposed next.
    CIxoPlatformCoreWindow* next = m_bShuttingDown ? nullptr : FrontmostVisible();
    // The leaving window is hidden or already off the list by now, so it can't be picked as its
    // own successor.
    m_pActive = next;
    const int32_t nextId = next != nullptr ? next->GetId() : 0;
    {
        CBusy busy(leaving);
        if (leaving.m_pListener != nullptr)
            leaving.m_pListener->OnWindowDeactivated();
    }
    NotifyActivated(nextId);
}

void CIxoPlatformCore::ShowWindow(CIxoPlatformCoreWindow& window)
{
    if (window.m_bDisposed || window.m_bVisible)
        return;
    const int32_t id = window.GetId();
    if (!window.m_bEverShown)
    {
        // Set before the draw callback, so a nested Show doesn't draw a second time.
        window.m_bEverShown = true;
        CBusy busy(window);
        if (window.m_pListener != nullptr)
            window.m_pListener->OnWindowDrawContent({0, 0, window.m_iStoreWidth, window.m_iStoreHeight});
    }
    // Looked up again because drawing may have disposed the window and the guard's end may have
    // freed it.
    CIxoPlatformCoreWindow* current = FindWindow(id);
    if (current == nullptr)
        return;
    current->m_bVisible = true;
    InvalidateWindow(*current);
    // The front visible window becomes the active one.
    for (const auto& w : m_vWindows)
    {
        if (!w->m_bVisible)
            continue;
        if (w.get() == current)
            ActivateWindow(*current);
        return;
    }
}

void CIxoPlatformCore::HideWindow(CIxoPlatformCoreWindow& window)
{
    if (window.m_bDisposed || !window.m_bVisible)
        return;
    // Must come before the flag is cleared, since InvalidateWindow skips hidden windows.
    InvalidateWindow(window);
    window.m_bVisible = false;
    ForgetWindow(window);
    if (m_pActive == &window)
        HandOverActivation(window);
}

void CIxoPlatformCore::ForgetWindow(const CIxoPlatformCoreWindow& window)
{
    // The rest of the gesture is swallowed: later drags and the release reach neither another
    // window nor the app.
    if (m_iPressWindow == window.GetId() && m_ePress != EPress::None)
        m_ePress = EPress::Blocked;
}

void CIxoPlatformCore::DisposeWindow(CIxoPlatformCoreWindow& window, bool closedByUser)
{
    if (window.m_bDisposed)
        return;
    // Set first, so a Dispose from inside one of the callbacks below returns at once.
    window.m_bDisposed = true;
    CBusy busy(window);
    InvalidateWindow(window);
    auto it = std::find_if(m_vWindows.begin(), m_vWindows.end(), [&](const auto& w) { return w.get() == &window; });
    if (it != m_vWindows.end())
    {
        // Moved aside, not destroyed: FindWindow no longer sees it, while guards further up the
        // call stack can still use the object. FreeIfDone deletes it when the last guard ends.
        m_vDisposed.push_back(std::move(*it));
        m_vWindows.erase(it);
    }
    ForgetWindow(window);
    window.m_iFocusedSink = 0;
    // Sinks are dropped without a focus-lost call; their handles later find no window and do
    // nothing.
    window.m_mSinks.clear();
    if (m_pActive == &window)
        HandOverActivation(window);
    // The listener hears of deactivation first if the window was active, then of the close if the
    // user asked for it, then of the disposal. The pointer is cleared before that last call, so no
    // later event reaches the listener.
    if (closedByUser && window.m_pListener != nullptr)
        window.m_pListener->OnWindowClosed();
    CIxoPlatformWindowListener* listener = window.m_pListener;
    window.m_pListener = nullptr;
    if (listener != nullptr)
        listener->OnWindowDispose();
}

void CIxoPlatformCore::FreeIfDone(CIxoPlatformCoreWindow& window)
{
    if (!window.m_bDisposed || window.m_iBusy > 0)
        return;
    auto it = std::find_if(m_vDisposed.begin(), m_vDisposed.end(), [&](const auto& w) { return w.get() == &window; });
    if (it != m_vDisposed.end())
        m_vDisposed.erase(it);
}

void CIxoPlatformCore::SetWindowContent(CIxoPlatformCoreWindow& window, tagIxoPlatformRect content)
{
    if (window.m_bDisposed)
        return;
    const int32_t id = window.GetId();
    // Holds the object through the callbacks below, so its members can be read even after a
    // handler disposes it; FindWindow then tells whether to go on.
    CBusy busy(window);
    const tagIxoPlatformRect old = window.m_rcContent;
    int32_t w = std::max(content.Width(), 0);
    int32_t h = std::max(content.Height(), 0);
    if (window.m_pListener != nullptr)
    {
        int32_t minW = 0;
        int32_t minH = 0;
        if (window.m_pListener->OnWindowGetMinSize(minW, minH))
        {
            w = std::max(w, minW);
            h = std::max(h, minH);
        }
        int32_t maxW = 0;
        int32_t maxH = 0;
        // Tested again because the minimum-size handler may have disposed the window, which clears
        // the listener.
        if (window.m_pListener && window.m_pListener->OnWindowGetMaxSize(maxW, maxH))
        {
            // The maximum is applied last and wins a conflict: width 50 with minimum 100 and
            // maximum 80 becomes 80.
            w = std::min(w, std::max(maxW, 0));
            h = std::min(h, std::max(maxH, 0));
        }
    }
    content.right = content.left + w;
    content.bottom = content.top + h;
    uint32_t changes = 0;
    if (content.left != old.left || content.top != old.top)
        changes |= kIxoPlatformBoundsOrigin;
    if (content.Width() != old.Width() || content.Height() != old.Height())
        changes |= kIxoPlatformBoundsSize;
    if (changes == 0)
        return;
    if (window.m_pListener != nullptr)
        window.m_pListener->OnWindowBoundsChanging(content, changes);
    if (FindWindow(id) == nullptr)
        return;
    // The rectangle is normalised and compared with the old one again, so if the callback changed
    // it, the flags describe the final bounds, and a change back to the old bounds ends here.
    content.right = std::max(content.right, content.left);
    content.bottom = std::max(content.bottom, content.top);
    changes = 0;
    if (content.left != old.left || content.top != old.top)
        changes |= kIxoPlatformBoundsOrigin;
    if (content.Width() != old.Width() || content.Height() != old.Height())
        changes |= kIxoPlatformBoundsSize;
    if (changes == 0)
        return;
    // Covers the old area; the second call further down covers the new one.
    InvalidateWindow(window);
    window.m_rcContent = content;
    if ((changes & kIxoPlatformBoundsSize) != 0)
    {
        window.ResizeStore(content.Width(), content.Height());
        BackendWindowStoreResized(window);
        if (window.m_pListener != nullptr)
            window.m_pListener->OnWindowDrawContent({0, 0, window.m_iStoreWidth, window.m_iStoreHeight});
        if (FindWindow(id) == nullptr)
            return;
    }
    InvalidateWindow(window);
    if (window.m_pListener != nullptr)
        window.m_pListener->OnWindowBoundsChanged(window.m_rcContent, changes);
}

void CIxoPlatformCore::SetWindowCollapsed(CIxoPlatformCoreWindow& window, bool collapsed)
{
    InvalidateWindow(window);
    window.m_bCollapsed = collapsed;
    InvalidateWindow(window);
}

// ---------------------------------------------------------------------------------------------
// Core: mouse routing

CIxoPlatformCore::tagHit CIxoPlatformCore::HitTest(const tagIxoPlatformPoint& global) const
{
    // Front to back, so the first match is the window on top. A point over collapsed content gives
    // None and the search goes on behind it.
    for (const auto& window : m_vWindows)
    {
        if (!window->m_bVisible)
            continue;
        const EIxoPlatformWindowPart part = IxoPlatformHitTestWindow(window->m_rcContent, window->m_bCollapsed,
                                                                     window->m_bCloseBox, window->m_bCollapseBox, global);
        if (part != EIxoPlatformWindowPart::None)
            return {window.get(), part};
    }
    return {};
}

bool CIxoPlatformCore::IsBlockedByModal(const CIxoPlatformCoreWindow* window) const
{
    if (m_vAppModal.empty() || window == nullptr)
        return false;
    // Only the innermost entry counts: with 3 and then 5 entered, window 3 is blocked as well
    // until 5 ends.
    return m_vAppModal.back() != window->GetId();
}

int32_t CIxoPlatformCore::CountClick(int32_t button, const tagIxoPlatformPoint& global)
{
    const uint64_t now = NowMs();
    const bool near = std::abs(global.x - m_ptLastClick.x) <= kDoubleClickSlop &&
                      std::abs(global.y - m_ptLastClick.y) <= kDoubleClickSlop;
    // Each click is compared with the one before, not with the first of the series. After a first
    // click at (100, 100), one at (103, 98) is 3 and 2 away and counts as 2 if it comes in time;
    // one at (105, 98) starts again at 1.
    if (m_iClickCount > 0 && button == m_iLastClickButton && near && now - m_uLastClickMs <= kIxoPlatformDoubleClickMs)
        ++m_iClickCount;
    else
        m_iClickCount = 1;
    m_uLastClickMs = now;
    m_iLastClickButton = button;
    m_ptLastClick = global;
    return m_iClickCount;
}

bool CIxoPlatformCore::SendToApp(const tagIxoPlatformMouseEvent& event)
{
    if (m_pAppListener == nullptr)
        return false;
    tagIxoPlatformMouseEvent appEvent = event;
    appEvent.local = event.global;
    return m_pAppListener->OnAppMouse(appEvent);
}

bool CIxoPlatformCore::SendToWindow(CIxoPlatformCoreWindow& window, tagIxoPlatformMouseEvent event)
{
    event.local = window.GlobalToLocal(event.global);
    bool handled = false;
    {
        // The guard's scope ends before the app is asked, as the window may be freed there and
        // isn't needed any more.
        CBusy busy(window);
        if (window.m_pListener != nullptr)
            handled = window.m_pListener->OnWindowMouse(event);
    }
    if (!handled)
        handled = SendToApp(event);
    return handled;
}

void CIxoPlatformCore::DeliverMouse(EIxoPlatformMouseKind kind, tagIxoPlatformPoint global, int32_t button,
                                    int32_t modifiers, int32_t wheelAxis, int32_t wheelDelta)
{
    m_timers.NoteInput(NowMs());
    m_ptMouse = global;
    m_iModifiers = modifiers;
    tagIxoPlatformMouseEvent event;
    event.kind = kind;
    event.global = global;
    event.local = global;
    event.modifiers = modifiers;
    switch (kind)
    {
    case EIxoPlatformMouseKind::Down:
        // Buttons are bits in one int, button 1 being mask 2; the range keeps the shift clear of
        // the sign bit.
        if (button < 1 || button > 30)
            return;
        event.button = button;
        // Counted before the filter runs, so a swallowed click still counts in the series.
        event.clickCount = CountClick(button, global);
        if (!FilterMouse(event))
            MouseDown(event);
        break;
    case EIxoPlatformMouseKind::Up:
        // A release without a recorded press is ignored, so a stray one can't end or disturb a
        // gesture.
        if (button < 1 || button > 30 || (m_iButtonsHeld & (1 << button)) == 0)
            return;
        event.button = button;
        event.clickCount = m_iClickCount;
        if (!FilterMouse(event))
            MouseDragOrUp(event);
        break;
    case EIxoPlatformMouseKind::Move:
    case EIxoPlatformMouseKind::Drag:
        // The held buttons decide between drag and move, whichever of the two kinds was passed in.
        event.kind = m_iButtonsHeld != 0 ? EIxoPlatformMouseKind::Drag : EIxoPlatformMouseKind::Move;
        if (FilterMouse(event))
            break;
        if (event.kind == EIxoPlatformMouseKind::Drag)
            MouseDragOrUp(event);
        else
            MouseMoveOrWheel(event);
        break;
    case EIxoPlatformMouseKind::Wheel:
        event.wheelAxis = wheelAxis;
        event.wheelDelta = wheelDelta;
        if (FilterMouse(event))
            break;
        // While content is pressed the wheel stays with that window, even when the pointer has
        // left it.
        if (m_iButtonsHeld != 0 && m_ePress == EPress::Content)
        {
            if (CIxoPlatformCoreWindow* pressed = FindWindow(m_iPressWindow))
                SendToWindow(*pressed, event);
            break;
        }
        MouseMoveOrWheel(event);
        break;
    }
}

bool CIxoPlatformCore::FilterMouse(const tagIxoPlatformMouseEvent& event)
{
    if (m_pInputFilter == nullptr || !m_pInputFilter->FilterMouse(event))
        return false;
    // Swallowed, but the buttons stay tracked; a gesture whose last button went up ends here.
    if (event.kind == EIxoPlatformMouseKind::Down)
    {
        // Marks a gesture that starts with a swallowed press, so drags the filter lets through
        // reach nobody. A further button leaves the running gesture's target alone.
        if (m_iButtonsHeld == 0)
            m_ePress = EPress::Blocked;
        m_iButtonsHeld |= 1 << event.button;
    }
    else if (event.kind == EIxoPlatformMouseKind::Up)
    {
        m_iButtonsHeld &= ~(1 << event.button);
        if (m_iButtonsHeld == 0)
            m_ePress = EPress::None;
    }
    return true;
}

void CIxoPlatformCore::MouseDown(tagIxoPlatformMouseEvent& event)
{
    // Read before the new bit is set; after that it would be true for every press.
    const bool gestureRunning = m_iButtonsHeld != 0;
    m_iButtonsHeld |= 1 << event.button;
    if (gestureRunning)
    {
        // A further button during a gesture goes where the gesture goes.
        if (m_ePress == EPress::Content)
        {
            if (CIxoPlatformCoreWindow* pressed = FindWindow(m_iPressWindow))
                SendToWindow(*pressed, event);
        }
        else if (m_ePress == EPress::App)
        {
            SendToApp(event);
        }
        return;
    }
    const tagHit hit = HitTest(event.global);
    m_iPressWindow = hit.window != nullptr ? hit.window->GetId() : 0;
    if (hit.window == nullptr)
    {
        m_ePress = EPress::App;
        SendToApp(event);
        return;
    }
    if (IsBlockedByModal(hit.window))
    {
        m_ePress = EPress::Blocked;
        return;
    }
    CIxoPlatformCoreWindow& window = *hit.window;
    switch (hit.part)
    {
    case EIxoPlatformWindowPart::CloseBox:
        // The box acts on release, in FinishBox. The press is recorded before activation because a
        // handler may hide or dispose the window, and ForgetWindow must then find a press to
        // block.
        m_ePress = EPress::CloseBox;
        ActivateWindow(window);
        return;
    case EIxoPlatformWindowPart::CollapseBox:
        m_ePress = EPress::CollapseBox;
        ActivateWindow(window);
        return;
    case EIxoPlatformWindowPart::TitleBar:
        m_ePress = EPress::TitleDrag;
        // Distance from the content's corner, so y is negative inside the title bar. Content at
        // (200, 150) pressed at (210, 140) gives (10, -10); a drag to (260, 190) then puts the
        // corner at (250, 200).
        m_ptDragOffset = {event.global.x - window.m_rcContent.left, event.global.y - window.m_rcContent.top};
        ActivateWindow(window);
        return;
    case EIxoPlatformWindowPart::Content:
        break;
    case EIxoPlatformWindowPart::None:
        return;
    }
    if (m_pActive != &window)
    {
        // The activating click is swallowed, with its drags and release.
        m_ePress = EPress::Swallowed;
        const int32_t id = window.GetId();
        ActivateWindow(window);
        if (CIxoPlatformCoreWindow* current = FindWindow(id))
        {
            CBusy busy(*current);
            if (current->m_pListener != nullptr)
                current->m_pListener->OnWindowClickActivation();
        }
        return;
    }
    m_ePress = EPress::Content;
    SendToWindow(window, event);
}

void CIxoPlatformCore::MouseDragOrUp(tagIxoPlatformMouseEvent& event)
{
    const bool up = event.kind == EIxoPlatformMouseKind::Up;
    if (up)
        m_iButtonsHeld &= ~(1 << event.button);
    // The target is saved first, and on the last release the state is reset before anything is
    // sent, so a handler that runs a nested loop starts with no gesture pending.
    const EPress press = m_ePress;
    if (up && m_iButtonsHeld == 0)
        m_ePress = EPress::None;
    switch (press)
    {
    case EPress::Content:
        if (CIxoPlatformCoreWindow* pressed = FindWindow(m_iPressWindow))
            SendToWindow(*pressed, event);
        else
            SendToApp(event);
        break;
    case EPress::App:
        SendToApp(event);
        break;
    case EPress::TitleDrag:
        DragTitleTo(event.global);
        break;
    case EPress::CloseBox:
    case EPress::CollapseBox:
        // Drags, and releases with another button still down, do nothing here. FinishBox reads
        // m_ePress, so the value is put back for it and cleared again afterwards.
        if (up && m_iButtonsHeld == 0)
        {
            m_ePress = press;
            FinishBox(event.global);
            m_ePress = EPress::None;
        }
        break;
    case EPress::None:
    case EPress::Swallowed:
    case EPress::Blocked:
        break;
    }
}

void CIxoPlatformCore::DragTitleTo(const tagIxoPlatformPoint& global)
{
    CIxoPlatformCoreWindow* window = FindWindow(m_iPressWindow);
    if (window == nullptr)
        return;
    tagIxoPlatformRect content = window->m_rcContent;
    const int32_t w = content.Width();
    const int32_t h = content.Height();
    int32_t left = global.x - m_ptDragOffset.x;
    int32_t top = global.y - m_ptDragOffset.y;
    // The title bar stays below the menu bar and within reach.
    top = std::max(top, m_iMenuBarHeight + kIxoPlatformTitleBarHeight);
    // The lowest place has the bar's bottom on the frame's lower edge; in a frame too short for
    // that, the limit below the menu bar wins.
    top = std::min(top, std::max(m_iFrameHeight, m_iMenuBarHeight + kIxoPlatformTitleBarHeight));
    // Keeps 8 pixels within the frame: with width 300 left goes down to -292, and in a frame 800
    // wide up to 792.
    left = std::max(left, 8 - w);
    left = std::min(left, std::max(m_iFrameWidth - 8, 0));
    content = {left, top, left + w, top + h};
    SetWindowContent(*window, content);
}

void CIxoPlatformCore::FinishBox(const tagIxoPlatformPoint& global)
{
    CIxoPlatformCoreWindow* window = FindWindow(m_iPressWindow);
    if (window == nullptr || !window->m_bVisible)
        return;
    const tagIxoPlatformRect box = m_ePress == EPress::CloseBox ? IxoPlatformCloseBoxRect(window->m_rcContent)
                                                                : IxoPlatformCollapseBoxRect(window->m_rcContent);
    if (!box.Contains(global))
        return;
    if (m_ePress == EPress::CloseBox)
    {
        CloseByUser(*window);
        return;
    }
    CBusy busy(*window);
    // The wanted state is fixed before asking the listener, so a handler that changes it itself
    // doesn't flip the outcome.
    const bool collapse = !window->m_bCollapsed;
    bool allowed = true;
    if (window->m_pListener != nullptr)
        allowed = collapse ? window->m_pListener->OnWindowCollapse() : window->m_pListener->OnWindowExpand();
    if (allowed && !window->m_bDisposed)
        SetWindowCollapsed(*window, collapse);
}

void CIxoPlatformCore::CloseByUser(CIxoPlatformCoreWindow& window)
{
    CBusy busy(window);
    if (window.m_pListener != nullptr && !window.m_pListener->OnWindowClose())
        return;
    if (!window.m_bDisposed)
        DisposeWindow(window, true);
}

void CIxoPlatformCore::MouseMoveOrWheel(tagIxoPlatformMouseEvent& event)
{
    const tagHit hit = HitTest(event.global);
    // Title bars and boxes of an unblocked window count as app area here, while a window blocked
    // by a modal one gets nothing and sends nothing on.
    if (hit.window != nullptr && hit.part == EIxoPlatformWindowPart::Content && !IsBlockedByModal(hit.window))
    {
        SendToWindow(*hit.window, event);
        return;
    }
    if (hit.window != nullptr && IsBlockedByModal(hit.window))
        return;
    SendToApp(event);
}

// ---------------------------------------------------------------------------------------------
// Core: keys

void CIxoPlatformCore::DeliverKey(EIxoPlatformKeyKind kind, EIxoPlatformNamedKey key, int32_t character,
                                  int32_t modifiers)
{
    m_timers.NoteInput(NowMs());
    m_iModifiers = modifiers;
    const tagIxoPlatformKeyCodes codes = IxoPlatformTranslateKey(key, character);
    tagIxoPlatformKeyEvent event;
    event.kind = kind;
    event.character = codes.character;
    event.virtualKey = codes.virtualKey;
    event.modifiers = modifiers;
    if (m_pInputFilter != nullptr && m_pInputFilter->FilterKey(event))
        return;
    CIxoPlatformCoreWindow* target = m_pActive;
    // With a modal entry, keys go to its window even if another is active. If that window is gone,
    // they go straight to the app listener.
    if (!m_vAppModal.empty())
        target = FindWindow(m_vAppModal.back());
    if (target != nullptr)
    {
        CBusy busy(*target);
        if (target->m_iFocusedSink != 0)
        {
            auto it = target->m_mSinks.find(target->m_iFocusedSink);
            if (it != target->m_mSinks.end() && it->second.listener->OnKeySinkKey(event))
                return;
        }
        // The order is focused sink, window, app, and the first to return true ends it. The sink's
        // handler may have disposed the window, so its state is tested again.
        if (!target->m_bDisposed && target->m_pListener != nullptr && target->m_pListener->OnWindowKey(event))
            return;
    }
    if (m_pAppListener != nullptr)
        m_pAppListener->OnAppKey(event);
}

bool CIxoPlatformCore::SinkTakeFocus(int32_t windowId, int32_t sinkId)
{
    CIxoPlatformCoreWindow* window = FindWindow(windowId);
    if (window == nullptr || window->m_mSinks.count(sinkId) == 0)
        return false;
    if (window->m_iFocusedSink == sinkId)
        return true;
    CBusy busy(*window);
    const int32_t previous = window->m_iFocusedSink;
    // Switched before either callback, so HasFocus is already right inside them.
    window->m_iFocusedSink = sinkId;
    if (previous != 0)
    {
        auto it = window->m_mSinks.find(previous);
        if (it != window->m_mSinks.end())
            it->second.listener->OnKeySinkFocusLost();
    }
    // The loser's handler may have moved the focus or disposed the window, in which case the gain
    // isn't reported.
    if (window->m_iFocusedSink != sinkId)
        return false;
    auto it = window->m_mSinks.find(sinkId);
    if (it == window->m_mSinks.end())
        return false;
    it->second.listener->OnKeySinkFocusGained();
    return window->m_iFocusedSink == sinkId;
}

void CIxoPlatformCore::SinkDropFocus(int32_t windowId, int32_t sinkId)
{
    CIxoPlatformCoreWindow* window = FindWindow(windowId);
    if (window == nullptr || window->m_iFocusedSink != sinkId)
        return;
    CBusy busy(*window);
    // Cleared first, so a handler that calls back here returns at once and HasFocus reads false.
    window->m_iFocusedSink = 0;
    auto it = window->m_mSinks.find(sinkId);
    if (it != window->m_mSinks.end())
        it->second.listener->OnKeySinkFocusLost();
}

bool CIxoPlatformCore::SinkHasFocus(int32_t windowId, int32_t sinkId) const
{
    const CIxoPlatformCoreWindow* window = FindWindow(windowId);
    // Focus is kept per window, whether or not that window is active.
    return window != nullptr && window->m_iFocusedSink == sinkId;
}

void CIxoPlatformCore::SinkRemove(int32_t windowId, int32_t sinkId)
{
    CIxoPlatformCoreWindow* window = FindWindow(windowId);
    if (window == nullptr)
        return;
    // No focus-lost call is made, because the handle is being destroyed.
    if (window->m_iFocusedSink == sinkId)
        window->m_iFocusedSink = 0;
    window->m_mSinks.erase(sinkId);
}
