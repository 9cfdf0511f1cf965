#pragma once
// The little that is read from X directly (JUCE does not report the Super modifier).
// Kept apart because the X headers' macros clash with JUCE and platform names.
#include <cstdint>

// Before any window exists: thread support for Xlib and an error handler that keeps a failed request
// (a property the absent window manager never defined) from ending the process.
void IxoJuceX11Prepare();
// true while a Super (Mod4) key is held; false without a display.
bool IxoJuceX11IsSuperHeld();
// The X server's bell at its default volume; nothing without a display.
void IxoJuceX11Bell();
// Closes the connection opened for the queries.
void IxoJuceX11Close();
