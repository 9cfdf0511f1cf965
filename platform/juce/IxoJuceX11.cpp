/*
 * Keeps one X connection of its own, opened on first use and shared by the bell and the Super-key
 * query, while preparation sets Xlib up for the whole process. Preparation must come before other
 * Xlib calls, as XInitThreads requires.
 */
#include "platform/juce/IxoJuceX11.h"

#include <X11/Xlib.h>

namespace
{
Display* s_pDisplay = nullptr;
bool s_bTried = false;

int IgnoreError(Display*, XErrorEvent*) { return 0; }

Display* GetDisplay()
{
    // Remembers a failed attempt too, so a missing display is not asked for again until
    // IxoJuceX11Close.
    if (!s_bTried)
    {
        s_bTried = true;
        s_pDisplay = XOpenDisplay(nullptr);
    }
    return s_pDisplay;
}
}  // namespace

void IxoJuceX11Prepare()
{
    static bool s_bPrepared = false;
    if (s_bPrepared)
        return;
    s_bPrepared = true;
    XInitThreads();
    XSetErrorHandler(IgnoreError);
}

void IxoJuceX11Bell()
{
    Display* display = GetDisplay();
    if (display == nullptr)
        return;
    XBell(display, 0);
    // XBell is merely buffered; the flush sends it now.
    XFlush(display);
}

bool IxoJuceX11IsSuperHeld()
{
    Display* display = GetDisplay();
    if (display == nullptr)
        return false;
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int winX = 0;
    int winY = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &winX, &winY, &mask))
        return false;
    return (mask & Mod4Mask) != 0;
}

void IxoJuceX11Close()
{
    if (s_pDisplay != nullptr)
        XCloseDisplay(s_pDisplay);
    s_pDisplay = nullptr;
    s_bTried = false;
}
