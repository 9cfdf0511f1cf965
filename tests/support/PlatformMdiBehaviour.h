#pragma once
// One behaviour test of the frame and its child windows, run against any backend through a driver
// that clicks, types, waits and looks at the screen the way that backend allows.
#include "platform/IxoPlatform.h"

#include <functional>
#include <string>

class CPlatformTestDriver
{
public:
    virtual ~CPlatformTestDriver() = default;
    virtual CIxoPlatform& Platform() = 0;
    // A left click at a global point.
    virtual void Click(const tagIxoPlatformPoint& global) = 0;
    // Press and release of a named key or a printable character.
    virtual void PressKey(EIxoPlatformNamedKey key, int32_t character) = 0;
    // Runs the loop until the condition holds; false when the time ran out first (bounds a hang only).
    virtual bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) = 0;
    // The colour shown at a global point as 0x00RRGGBB.
    virtual uint32_t ScreenPixel(const tagIxoPlatformPoint& global) = 0;
    // Keeps a picture of the frame's client area where the backend can (name without extension).
    virtual void SaveScreenshot(const std::string& /*name*/) {}
};

// Frame up, two overlapping child windows filled with known colours, pixels checked; a click into
// the back one activates it without reaching it, the next click reaches it; keys reach its focused
// sink in the framework's codes; the close box closes the other one.
void IxoRunMdiBehaviour(CPlatformTestDriver& driver);
