#pragma once
// A per-window receiver of keys that takes and drops the window's key focus.
#include "platform/IxoPlatformTypes.h"

class CIxoPlatformKeySinkListener
{
public:
    virtual ~CIxoPlatformKeySinkListener() = default;
    virtual void OnKeySinkFocusGained() {}
    virtual void OnKeySinkFocusLost() {}
    // Keys of the window while this sink holds its focus and the window is active. true: consumed.
    virtual bool OnKeySinkKey(const tagIxoPlatformKeyEvent& /*event*/) { return false; }
};

// At most one sink of a window holds its focus. Destroying a focused sink drops the focus without a notice.
// A sink outlives its window safely (it then does nothing) but not the platform.
class CIxoPlatformKeySink
{
public:
    virtual ~CIxoPlatformKeySink() = default;
    // Takes the window's focus from whichever sink holds it (that one is told it lost it), then tells
    // this one it gained it. true when this sink holds the focus afterwards (also when it did before,
    // without a second notice). false when the window is gone.
    virtual bool TakeFocus() = 0;
    // Drops the focus (lost notice) when this sink holds it.
    virtual void DropFocus() = 0;
    virtual bool HasFocus() const = 0;
};
