#pragma once
// The platform layer: event loop, timers, the frame with its child windows, input and cursors.
// Everything here runs on the main thread except Post, IsMainThread and NowMs.
#include "platform/IxoPlatformTypes.h"
#include "platform/IxoPlatformWindow.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Application-level events: what no window took, and the quit request.
class CIxoPlatformAppListener
{
public:
    virtual ~CIxoPlatformAppListener() = default;
    // Mouse events that reached no window or that the window did not consume. true: consumed.
    virtual bool OnAppMouse(const tagIxoPlatformMouseEvent& /*event*/) { return false; }
    // Keys that neither the active window's key sink nor the window consumed.
    virtual bool OnAppKey(const tagIxoPlatformKeyEvent& /*event*/) { return false; }
    // The frame's close button, or SIGTERM. The default quits the event loop.
    virtual void OnAppQuitRequest();
};

// Sees input before any routing (a modal drag loop, menu shortcuts). The core keeps tracking the
// buttons and the position of swallowed events.
class CIxoPlatformInputFilter
{
public:
    virtual ~CIxoPlatformInputFilter() = default;
    // Global point (local == global). true: swallowed.
    virtual bool FilterMouse(const tagIxoPlatformMouseEvent& /*event*/) { return false; }
    // Before the focused key sink. true: swallowed.
    virtual bool FilterKey(const tagIxoPlatformKeyEvent& /*event*/) { return false; }
};

using IxoPlatformTimerId = int32_t;  // 0: none

enum class EIxoPlatformBackend
{
    Headless,
    Juce,
};

class CIxoPlatform
{
public:
    virtual ~CIxoPlatform() = default;

    virtual EIxoPlatformBackend GetBackend() const = 0;

    // --- event loop ---
    // Runs until Quit. Returns at once when Quit was already called.
    virtual void Run() = 0;
    // Ends Run and every modal loop; posted closures still queued are not run by Run any more.
    virtual void Quit() = 0;
    virtual bool IsQuitting() const = 0;
    // Queues a closure for the main thread; any thread; FIFO.
    virtual void Post(std::function<void()> closure) = 0;
    // Runs what is queued (closures posted before the call, pending input and expired timers)
    // without blocking. Safe inside a delivery: the order of the queue is kept.
    virtual void PumpPending() = 0;
    // A nested loop that runs until StopModal (returns its result) or Quit (returns -1).
    virtual int32_t RunModal() = 0;
    virtual void StopModal(int32_t result) = 0;
    virtual int32_t GetModalDepth() const = 0;
    // Application-modal state: while set, input reaches only the given window (none when null);
    // nests, the innermost wins.
    virtual void BeginAppModal(CIxoPlatformWindow* window) = 0;
    virtual void EndAppModal(CIxoPlatformWindow* window) = 0;
    virtual bool IsAppModal() const = 0;
    virtual bool IsMainThread() const = 0;
    // Monotonic milliseconds (the manual clock in the headless backend).
    virtual uint64_t NowMs() const = 0;

    // --- timers (main thread) ---
    // A repeating timer, stopped until StartTimer. Idle-only timers stay silent while input arrives
    // or a button is held, fire after the period without input, then every period, and once more
    // when input ends the idling.
    virtual IxoPlatformTimerId CreateTimer(std::function<void()> callback, bool idleOnly) = 0;
    // (Re)starts with a first delay and a period (both at least 1 ms, 0 for the first delay fires
    // at the next loop turn). false for an unknown id.
    virtual bool StartTimer(IxoPlatformTimerId id, uint32_t firstDelayMs, uint32_t periodMs) = 0;
    virtual bool StopTimer(IxoPlatformTimerId id) = 0;
    // Safe from inside the timer's own callback.
    virtual bool DestroyTimer(IxoPlatformTimerId id) = 0;

    // --- frame and windows ---
    // The one top-level window. Global coordinates are its client coordinates; the menu bar strip
    // (GetMenuBarHeight pixels at the top) is kept free of child windows.
    virtual bool CreateFrame(const std::string& title, const tagIxoPlatformRect& bounds) = 0;
    virtual bool HasFrame() const = 0;
    virtual void DestroyFrame() = 0;
    virtual std::string GetFrameTitle() const = 0;
    virtual tagIxoPlatformRect GetFrameClientRect() const = 0;  // (0, 0, width, height)
    virtual void SetMenuBarHeight(int32_t height) = 0;
    virtual int32_t GetMenuBarHeight() const = 0;
    // Creates a hidden child window; null without a frame.
    virtual CIxoPlatformWindow* CreateWindow(const tagIxoPlatformWindowDesc& desc,
                                             CIxoPlatformWindowListener* listener) = 0;
    // Visible windows and hidden ones, front (top) first.
    virtual std::vector<CIxoPlatformWindow*> GetWindowsFrontToBack() const = 0;
    virtual CIxoPlatformWindow* GetActiveWindow() const = 0;
    virtual void SetAppListener(CIxoPlatformAppListener* listener) = 0;
    // One filter at a time; null removes it.
    virtual void SetInputFilter(CIxoPlatformInputFilter* filter) = 0;

    // --- input state and cursors ---
    virtual tagIxoPlatformPoint GetMousePosition() const = 0;  // global
    virtual int32_t GetModifiers() const = 0;
    virtual bool IsButtonHeld() const = 0;
    // Theme cursors 0-17; other ids are ignored.
    virtual void SetCursor(int32_t themeId) = 0;
    virtual int32_t GetCursor() const = 0;

    // --- displays ---
    virtual tagIxoPlatformRect GetMainDisplayBounds() const = 0;
};

// Backend selection. The headless backend is always there; others register a factory
// (the JUCE backend through IxoRegisterJucePlatform in platform/juce/IxoJucePlatform.h).
using IxoPlatformFactory = std::unique_ptr<CIxoPlatform> (*)();
void IxoRegisterPlatformBackend(EIxoPlatformBackend backend, IxoPlatformFactory factory);
// null when the backend is not registered.
std::unique_ptr<CIxoPlatform> IxoCreatePlatform(EIxoPlatformBackend backend);

// The current platform that the framework and foundation use; null when none is set.
CIxoPlatform* IxoGetPlatform();
void IxoSetPlatform(CIxoPlatform* platform);

// Creates a platform and makes it current for its lifetime (restores the previous one).
class CIxoPlatformScope
{
public:
    explicit CIxoPlatformScope(EIxoPlatformBackend backend);
    explicit CIxoPlatformScope(std::unique_ptr<CIxoPlatform> platform);
    ~CIxoPlatformScope();
    CIxoPlatformScope(const CIxoPlatformScope&) = delete;
    CIxoPlatformScope& operator=(const CIxoPlatformScope&) = delete;
    CIxoPlatform* Get() const { return m_pPlatform.get(); }

private:
    std::unique_ptr<CIxoPlatform> m_pPlatform;
    CIxoPlatform* m_pPrevious = nullptr;
};
