#pragma once
// A child window inside the frame: content area with an opaque backing store, a 22-pixel title bar
// above it with close and collapse boxes. Owned by the platform; valid until its dispose notice returns.
#include "platform/IxoPlatformTypes.h"

#include <memory>
#include <string>

class CIxoPlatformKeySink;
class CIxoPlatformKeySinkListener;

// What changed in a bounds notice.
enum : uint32_t
{
    kIxoPlatformBoundsOrigin = 1,
    kIxoPlatformBoundsSize = 2,
};

// Receives the window's events on the main thread. Every handler may dispose the window (and delete
// the listener) safely; no further notice reaches a listener after OnWindowDispose.
class CIxoPlatformWindowListener
{
public:
    virtual ~CIxoPlatformWindowListener() = default;

    virtual void OnWindowActivated() {}
    virtual void OnWindowDeactivated() {}
    // A press in the content of an inactive window activated it; the whole gesture is swallowed.
    virtual void OnWindowClickActivation() {}
    // Close box: false vetoes. When allowed, OnWindowClosed follows, then the window is disposed.
    virtual bool OnWindowClose() { return true; }
    virtual void OnWindowClosed() {}
    // Collapse box: false vetoes.
    virtual bool OnWindowCollapse() { return true; }
    virtual bool OnWindowExpand() { return true; }
    // The new content rectangle (global) may be changed by the handler to constrain it.
    virtual void OnWindowBoundsChanging(tagIxoPlatformRect& /*content*/, uint32_t /*changes*/) {}
    virtual void OnWindowBoundsChanged(const tagIxoPlatformRect& /*content*/, uint32_t /*changes*/) {}
    // true with a size answers the question; false leaves no limit.
    virtual bool OnWindowGetMinSize(int32_t& /*w*/, int32_t& /*h*/) { return false; }
    virtual bool OnWindowGetMaxSize(int32_t& /*w*/, int32_t& /*h*/) { return false; }
    // The backing store lost its contents (first show, resize): redraw the rectangle (content coordinates)
    // into it and present it.
    virtual void OnWindowDrawContent(const tagIxoPlatformRect& /*rect*/) {}
    // The last notice; the platform frees the window after it returns.
    virtual void OnWindowDispose() {}
    // Mouse in the content area, or anywhere while a press that started here is held. true: consumed.
    virtual bool OnWindowMouse(const tagIxoPlatformMouseEvent& /*event*/) { return false; }
    // Keys of the active window that its focused key sink did not consume. true: consumed.
    virtual bool OnWindowKey(const tagIxoPlatformKeyEvent& /*event*/) { return false; }
};

struct tagIxoPlatformWindowDesc
{
    std::string title;
    tagIxoPlatformRect content;  // global (frame client) coordinates; the title bar sits above it
    bool closeBox = true;
    bool collapseBox = true;
    bool floating = false;       // stays above document windows, never the active document
};

class CIxoPlatformWindow
{
public:
    virtual ~CIxoPlatformWindow() = default;

    virtual CIxoPlatformWindowListener* GetListener() const = 0;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
    // Brings the window to the front and makes it the active window.
    virtual void Activate() = 0;
    virtual bool IsActive() const = 0;
    // Programmatic collapse and expand; no veto. false when the state did not change.
    virtual bool Collapse() = 0;
    virtual bool Expand() = 0;
    virtual bool IsCollapsed() const = 0;
    virtual bool IsFloating() const = 0;
    // Sends OnWindowDispose and frees the window once no handler of it runs any more.
    virtual void Dispose() = 0;

    // The document-modified mark.
    virtual void SetModified(bool modified) = 0;
    virtual bool IsModified() const = 0;

    virtual void SetTitle(const std::string& title) = 0;
    virtual std::string GetTitle() const = 0;

    // Content rectangle in global coordinates.
    virtual tagIxoPlatformRect GetContentRect() const = 0;
    // Moves and/or resizes the content through the bounds notices (which may constrain it).
    virtual void SetContentRect(const tagIxoPlatformRect& content) = 0;
    virtual tagIxoPlatformPoint LocalToGlobal(const tagIxoPlatformPoint& local) const = 0;
    virtual tagIxoPlatformPoint GlobalToLocal(const tagIxoPlatformPoint& global) const = 0;

    // The backing store (content size); never cleared by the platform. Valid until the next resize.
    virtual tagIxoPlatformPixels GetPixels() = 0;
    // Shows the rectangle (content coordinates) of the backing store on screen.
    virtual void Present(const tagIxoPlatformRect& rect) = 0;

    // A key sink of this window; destroy it to remove it (also from inside its own handlers).
    virtual std::unique_ptr<CIxoPlatformKeySink> CreateKeySink(CIxoPlatformKeySinkListener* listener) = 0;
};
