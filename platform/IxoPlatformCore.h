#pragma once
// The backend-independent part of the platform: the loop, posts, timers, the child-window model
// (z-order, activation, title-bar gestures, the swallowed activating click), mouse and key routing,
// key focus and the application-modal state. A backend supplies native events, waiting and showing.
#include "platform/IxoPlatform.h"
#include "platform/IxoPlatformChrome.h"
#include "platform/IxoPlatformKeys.h"
#include "platform/IxoPlatformKeySink.h"
#include "platform/IxoPlatformPostQueue.h"
#include "platform/IxoPlatformTimerTable.h"

#include <atomic>
#include <map>
#include <thread>

class CIxoPlatformCore;

// What a backend keeps per window (an image to show the store, ...).
class CIxoPlatformBackendWindowData
{
public:
    virtual ~CIxoPlatformBackendWindowData() = default;
};

class CIxoPlatformCoreWindow : public CIxoPlatformWindow
{
public:
    CIxoPlatformCoreWindow(CIxoPlatformCore& core, int32_t id, const tagIxoPlatformWindowDesc& desc,
                           CIxoPlatformWindowListener* listener);

    CIxoPlatformWindowListener* GetListener() const override { return m_pListener; }
    void Show() override;
    void Hide() override;
    bool IsVisible() const override { return m_bVisible; }
    void Activate() override;
    bool IsActive() const override;
    bool Collapse() override;
    bool Expand() override;
    bool IsCollapsed() const override { return m_bCollapsed; }
    bool IsFloating() const override { return m_bFloating; }
    void Dispose() override;
    void SetModified(bool modified) override;
    bool IsModified() const override { return m_bModified; }
    void SetTitle(const std::string& title) override;
    std::string GetTitle() const override { return m_sTitle; }
    tagIxoPlatformRect GetContentRect() const override { return m_rcContent; }
    void SetContentRect(const tagIxoPlatformRect& content) override;
    tagIxoPlatformPoint LocalToGlobal(const tagIxoPlatformPoint& local) const override;
    tagIxoPlatformPoint GlobalToLocal(const tagIxoPlatformPoint& global) const override;
    tagIxoPlatformPixels GetPixels() override;
    void Present(const tagIxoPlatformRect& rect) override;
    std::unique_ptr<CIxoPlatformKeySink> CreateKeySink(CIxoPlatformKeySinkListener* listener) override;

    int32_t GetId() const { return m_iId; }
    bool IsDisposed() const { return m_bDisposed; }
    bool HasCloseBox() const { return m_bCloseBox; }
    bool HasCollapseBox() const { return m_bCollapseBox; }
    // Title bar and, unless collapsed, content.
    tagIxoPlatformRect GetScreenArea() const { return IxoPlatformWindowArea(m_rcContent, m_bCollapsed); }
    const std::vector<uint32_t>& GetStore() const { return m_vPixels; }
    CIxoPlatformBackendWindowData* GetBackendData() const { return m_pBackendData.get(); }
    void SetBackendData(std::unique_ptr<CIxoPlatformBackendWindowData> data) { m_pBackendData = std::move(data); }

private:
    friend class CIxoPlatformCore;

    struct tagSink
    {
        CIxoPlatformKeySinkListener* listener = nullptr;
    };

    void ResizeStore(int32_t w, int32_t h);

    CIxoPlatformCore& m_core;
    const int32_t m_iId;
    CIxoPlatformWindowListener* m_pListener;
    std::string m_sTitle;
    tagIxoPlatformRect m_rcContent;
    bool m_bCloseBox;
    bool m_bCollapseBox;
    bool m_bFloating;
    bool m_bVisible = false;
    bool m_bCollapsed = false;
    bool m_bEverShown = false;
    bool m_bDisposed = false;
    bool m_bModified = false;
    int32_t m_iBusy = 0;
    std::vector<uint32_t> m_vPixels;
    int32_t m_iStoreWidth = 0;
    int32_t m_iStoreHeight = 0;
    std::map<int32_t, tagSink> m_mSinks;
    int32_t m_iNextSinkId = 1;
    int32_t m_iFocusedSink = 0;
    std::unique_ptr<CIxoPlatformBackendWindowData> m_pBackendData;
};

class CIxoPlatformCore : public CIxoPlatform
{
public:
    CIxoPlatformCore();
    ~CIxoPlatformCore() override;

    void Run() override;
    void Quit() override;
    bool IsQuitting() const override { return m_bQuit.load(); }
    void Post(std::function<void()> closure) override;
    void PumpPending() override;
    int32_t RunModal() override;
    void StopModal(int32_t result) override;
    int32_t GetModalDepth() const override { return static_cast<int32_t>(m_vModal.size()); }
    void BeginAppModal(CIxoPlatformWindow* window) override;
    void EndAppModal(CIxoPlatformWindow* window) override;
    bool IsAppModal() const override { return !m_vAppModal.empty(); }
    bool IsMainThread() const override { return std::this_thread::get_id() == m_mainThread; }

    IxoPlatformTimerId CreateTimer(std::function<void()> callback, bool idleOnly) override;
    bool StartTimer(IxoPlatformTimerId id, uint32_t firstDelayMs, uint32_t periodMs) override;
    bool StopTimer(IxoPlatformTimerId id) override;
    bool DestroyTimer(IxoPlatformTimerId id) override;

    bool CreateFrame(const std::string& title, const tagIxoPlatformRect& bounds) override;
    bool HasFrame() const override { return m_bFrame; }
    void DestroyFrame() override;
    std::string GetFrameTitle() const override { return m_sFrameTitle; }
    tagIxoPlatformRect GetFrameClientRect() const override { return {0, 0, m_iFrameWidth, m_iFrameHeight}; }
    void SetMenuBarHeight(int32_t height) override;
    int32_t GetMenuBarHeight() const override { return m_iMenuBarHeight; }
    CIxoPlatformWindow* CreateWindow(const tagIxoPlatformWindowDesc& desc,
                                     CIxoPlatformWindowListener* listener) override;
    std::vector<CIxoPlatformWindow*> GetWindowsFrontToBack() const override;
    CIxoPlatformWindow* GetActiveWindow() const override { return m_pActive; }
    void SetAppListener(CIxoPlatformAppListener* listener) override { m_pAppListener = listener; }
    void SetInputFilter(CIxoPlatformInputFilter* filter) override { m_pInputFilter = filter; }

    tagIxoPlatformPoint GetMousePosition() const override { return m_ptMouse; }
    int32_t GetModifiers() const override { return m_iModifiers; }
    bool IsButtonHeld() const override { return m_iButtonsHeld != 0; }
    void SetCursor(int32_t themeId) override;
    int32_t GetCursor() const override { return m_iCursor; }

    // --- input from the backend (main thread), global points ---
    // kind Move and Drag are told apart by the buttons held; wheel needs axis and delta.
    void DeliverMouse(EIxoPlatformMouseKind kind, tagIxoPlatformPoint global, int32_t button, int32_t modifiers,
                      int32_t wheelAxis = 0, int32_t wheelDelta = 0);
    void DeliverKey(EIxoPlatformKeyKind kind, EIxoPlatformNamedKey key, int32_t character, int32_t modifiers);
    void DeliverModifiers(int32_t modifiers) { m_iModifiers = modifiers; }
    void DeliverQuitRequest();
    void DeliverFrameResized(int32_t width, int32_t height);

    // Windows back to front, for painting.
    std::vector<CIxoPlatformCoreWindow*> GetWindowsBackToFront() const;

protected:
    // Destroys every window and the frame; the derived destructor must call it while its own parts live.
    void Shutdown();

    // Fires the timers due now; true when any fired.
    bool RunDueTimers();
    // Blocks until a closure is posted, the loop is woken, or stop holds.
    void WaitForPosts(const std::function<bool()>& stop) { m_posts.WaitForWork(stop); }
    uint64_t MsUntilNextTimer() const { return m_timers.MsUntilNextDue(NowMs(), IsButtonHeld()); }

    virtual bool BackendDispatchPending() = 0;
    // Blocks until something may have arrived or stop holds; msUntilTimer is UINT64_MAX when no timer runs.
    virtual void BackendWaitForWork(uint64_t msUntilTimer, const std::function<bool()>& stop) = 0;
    // Any thread: makes a blocked BackendWaitForWork return.
    virtual void BackendWake() = 0;
    virtual bool BackendCreateFrame(const std::string& title, const tagIxoPlatformRect& bounds) = 0;
    virtual void BackendDestroyFrame() = 0;
    virtual void BackendSetFrameTitle(const std::string& /*title*/) {}
    // Global area whose pixels changed (window moved, raised, chrome changed).
    virtual void BackendInvalidate(const tagIxoPlatformRect& global) = 0;
    virtual void BackendWindowCreated(CIxoPlatformCoreWindow& /*window*/) {}
    virtual void BackendWindowStoreResized(CIxoPlatformCoreWindow& /*window*/) {}
    virtual void BackendPresent(CIxoPlatformCoreWindow& window, const tagIxoPlatformRect& local) = 0;
    virtual void BackendSetCursor(int32_t themeId) = 0;

private:
    friend class CIxoPlatformCoreWindow;
    friend class CIxoPlatformCoreKeySink;

    enum class EPress
    {
        None,
        Content,
        Swallowed,
        TitleDrag,
        CloseBox,
        CollapseBox,
        App,
        Blocked,
    };

    struct tagModal
    {
        bool stopped = false;
        int32_t result = 0;
    };

    // Keeps a window alive while one of its handlers runs; frees it afterwards when it was disposed.
    class CBusy
    {
    public:
        explicit CBusy(CIxoPlatformCoreWindow& window);
        ~CBusy();
        CBusy(const CBusy&) = delete;
        CBusy& operator=(const CBusy&) = delete;

    private:
        CIxoPlatformCoreWindow& m_window;
    };

    bool RunOnce(bool mayBlock, const std::function<bool()>& stop);

    // Window model.
    CIxoPlatformCoreWindow* FindWindow(int32_t id) const;
    void BringToFront(CIxoPlatformCoreWindow& window);
    void ActivateWindow(CIxoPlatformCoreWindow& window);
    void ActivateFrontmost();
    CIxoPlatformCoreWindow* FrontmostVisible() const;
    // The active window leaves: the next one is active before the leaving one hears of it.
    void HandOverActivation(CIxoPlatformCoreWindow& leaving);
    // OnWindowActivated for the window with the id, if it is still the active one.
    void NotifyActivated(int32_t id);
    void ShowWindow(CIxoPlatformCoreWindow& window);
    void HideWindow(CIxoPlatformCoreWindow& window);
    void DisposeWindow(CIxoPlatformCoreWindow& window, bool closedByUser = false);
    void SetWindowContent(CIxoPlatformCoreWindow& window, tagIxoPlatformRect content);
    void SetWindowCollapsed(CIxoPlatformCoreWindow& window, bool collapsed);
    void FreeIfDone(CIxoPlatformCoreWindow& window);
    void InvalidateWindow(const CIxoPlatformCoreWindow& window);
    void ForgetWindow(const CIxoPlatformCoreWindow& window);

    // Routing.
    struct tagHit
    {
        CIxoPlatformCoreWindow* window = nullptr;
        EIxoPlatformWindowPart part = EIxoPlatformWindowPart::None;
    };
    tagHit HitTest(const tagIxoPlatformPoint& global) const;
    bool IsBlockedByModal(const CIxoPlatformCoreWindow* window) const;
    int32_t CountClick(int32_t button, const tagIxoPlatformPoint& global);
    bool FilterMouse(const tagIxoPlatformMouseEvent& event);
    void MouseDown(tagIxoPlatformMouseEvent& event);
    void MouseDragOrUp(tagIxoPlatformMouseEvent& event);
    void MouseMoveOrWheel(tagIxoPlatformMouseEvent& event);
    bool SendToWindow(CIxoPlatformCoreWindow& window, tagIxoPlatformMouseEvent event);
    bool SendToApp(const tagIxoPlatformMouseEvent& event);
    void FinishBox(const tagIxoPlatformPoint& global);
    void CloseByUser(CIxoPlatformCoreWindow& window);
    void DragTitleTo(const tagIxoPlatformPoint& global);

    // Key sinks.
    bool SinkTakeFocus(int32_t windowId, int32_t sinkId);
    void SinkDropFocus(int32_t windowId, int32_t sinkId);
    bool SinkHasFocus(int32_t windowId, int32_t sinkId) const;
    void SinkRemove(int32_t windowId, int32_t sinkId);

    std::thread::id m_mainThread;
    std::atomic<bool> m_bQuit{false};
    bool m_bShuttingDown = false;
    CIxoPlatformPostQueue m_posts;
    CIxoPlatformTimerTable m_timers;
    std::vector<tagModal> m_vModal;
    std::vector<int32_t> m_vAppModal;  // window ids, 0 for "no window"

    bool m_bFrame = false;
    std::string m_sFrameTitle;
    int32_t m_iFrameWidth = 0;
    int32_t m_iFrameHeight = 0;
    int32_t m_iMenuBarHeight = 0;
    CIxoPlatformAppListener* m_pAppListener = nullptr;
    CIxoPlatformInputFilter* m_pInputFilter = nullptr;

    std::vector<std::unique_ptr<CIxoPlatformCoreWindow>> m_vWindows;   // front first
    std::vector<std::unique_ptr<CIxoPlatformCoreWindow>> m_vDisposed;  // waiting for their handlers to return
    int32_t m_iNextWindowId = 1;
    CIxoPlatformCoreWindow* m_pActive = nullptr;

    tagIxoPlatformPoint m_ptMouse;
    int32_t m_iModifiers = 0;
    int32_t m_iButtonsHeld = 0;
    EPress m_ePress = EPress::None;
    int32_t m_iPressWindow = 0;
    tagIxoPlatformPoint m_ptDragOffset;
    uint64_t m_uLastClickMs = 0;
    int32_t m_iLastClickButton = 0;
    tagIxoPlatformPoint m_ptLastClick;
    int32_t m_iClickCount = 0;
    int32_t m_iCursor = 0;
};
