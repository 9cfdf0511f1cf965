#pragma once
// The X server seen from outside the program under test: real clicks and keys through XTest,
// pixels through XGetImage, screenshots saved as PNG under $LYRANT_ARTIFACTS.
#include "platform/IxoPlatformTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class CXTestScreen
{
public:
    CXTestScreen();
    ~CXTestScreen();
    CXTestScreen(const CXTestScreen&) = delete;
    CXTestScreen& operator=(const CXTestScreen&) = delete;

    bool IsOpen() const { return m_pDisplay != nullptr; }

    // Screen coordinates of the root window.
    void Click(int32_t x, int32_t y, int32_t button = 1);
    // Press and release of one key given as an X keysym (with Shift when the symbol needs it).
    void PressKeysym(unsigned long keysym);
    // Press or release of the key that carries a keysym, without Shift; a key held down long enough
    // repeats the way the server's auto-repeat makes it.
    void SendKeysym(unsigned long keysym, bool down);
    // The keysym that types a named key or a printable character.
    static unsigned long KeysymFor(EIxoPlatformNamedKey key, int32_t character);
    // 0x00RRGGBB at a screen point, 0xFFFFFFFF when it cannot be read.
    uint32_t Pixel(int32_t x, int32_t y);
    // Row-major 0x00RRGGBB pixels of a screen rectangle; empty when it cannot be read.
    std::vector<uint32_t> Capture(int32_t x, int32_t y, int32_t w, int32_t h);
    // Writes the rectangle as $LYRANT_ARTIFACTS/<name>.png (<build>/artifacts without the variable).
    // Returns the path, empty on failure.
    std::string SavePng(const std::string& name, int32_t x, int32_t y, int32_t w, int32_t h);

private:
    void* m_pDisplay = nullptr;
};
