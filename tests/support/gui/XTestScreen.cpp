/*
 * Drives an X display with synthetic input and reads its pixels back. The constructor opens one
 * connection that the other non-static methods share; if opening fails, input calls do nothing and
 * reads come back empty or as a marker value. Input goes through XTest, and each input call ends
 * in an XSync, so the server has handled it on return, though the program receiving it may not
 * have reacted yet. Capture does the pixel reading: Pixel asks it for a 1x1 rectangle, and SavePng
 * packs its result into RGB bytes for libpng.
 */
#include "tests/support/gui/XTestScreen.h"

#include <png.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace
{
Display* Dpy(void* display) { return static_cast<Display*>(display); }

// The display and the key code that carries a keysym; null when either is missing.
Display* KeyTarget(void* opened, unsigned long keysym, KeyCode& code)
{
    if (opened == nullptr)
        return nullptr;
    Display* display = Dpy(opened);
    // Zero means that no key in the current keyboard mapping carries the keysym, so callers send
    // nothing.
    code = XKeysymToKeycode(display, keysym);
    return code != 0 ? display : nullptr;
}

// An XImage owns its pixel data, and XDestroyImage frees both. unique_ptr skips the deleter for a
// null image, so a failed XGetImage needs no extra handling.
struct CImageDeleter
{
    void operator()(XImage* image) const { XDestroyImage(image); }
};
}  // namespace

// A null name makes Xlib take the display from the DISPLAY environment variable.
CXTestScreen::CXTestScreen() : m_pDisplay(XOpenDisplay(nullptr)) {}

CXTestScreen::~CXTestScreen()
{
    if (m_pDisplay != nullptr)
        XCloseDisplay(Dpy(m_pDisplay));
}

void CXTestScreen::Click(int32_t x, int32_t y, int32_t button)
{
    if (m_pDisplay == nullptr)
        return;
    Display* display = Dpy(m_pDisplay);
    // Screen -1 means the screen the pointer is on now, and CurrentTime is zero, which XTest reads
    // as no delay.
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    // False keeps the events already queued on this connection.
    XSync(display, False);
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), True, CurrentTime);
    XSync(display, False);
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), False, CurrentTime);
    XSync(display, False);
}

void CXTestScreen::PressKeysym(unsigned long keysym)
{
    KeyCode code = 0;
    Display* display = KeyTarget(m_pDisplay, keysym, code);
    if (display == nullptr)
        return;
    // Shift when the symbol is the keycode's second level.
    const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != keysym && XkbKeycodeToKeysym(display, code, 0, 1) == keysym;
    // On a US layout '!' shares a key with '1': level 0 gives '1' and level 1 gives '!', so Shift
    // must go down before the key and up after it.
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    if (shifted)
        XTestFakeKeyEvent(display, shift, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (shifted)
        XTestFakeKeyEvent(display, shift, False, CurrentTime);
    XSync(display, False);
}

std::vector<uint32_t> CXTestScreen::Capture(int32_t x, int32_t y, int32_t w, int32_t h)
{
    std::vector<uint32_t> pixels;
    if (m_pDisplay == nullptr || w <= 0 || h <= 0)
        return pixels;
    Display* display = Dpy(m_pDisplay);
    std::unique_ptr<XImage, CImageDeleter> image(XGetImage(display, DefaultRootWindow(display), x, y,
                                                           static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes,
                                                           ZPixmap));
    if (!image)
        return pixels;
    pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int32_t row = 0; row < h; ++row)
    {
        for (int32_t col = 0; col < w; ++col)
        {
            const unsigned long value = XGetPixel(image.get(), col, row);
            // Masking and then shifting by the mask's trailing zero count brings a channel down to
            // bit 0. With a red mask of 0xFF0000 the shift is 16, so 0x123456 gives 0x12.
            const uint32_t r = static_cast<uint32_t>((value & image->red_mask) >> __builtin_ctzl(image->red_mask));
            const uint32_t g = static_cast<uint32_t>((value & image->green_mask) >> __builtin_ctzl(image->green_mask));
            const uint32_t b = static_cast<uint32_t>((value & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
            pixels[static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(col)] = (r << 16) | (g << 8) | b;
        }
    }
    return pixels;
}

uint32_t CXTestScreen::Pixel(int32_t x, int32_t y)
{
    const std::vector<uint32_t> one = Capture(x, y, 1, 1);
    // With 8-bit channels a real pixel has a zero top byte, so white is 0x00FFFFFF and differs
    // from the failure value.
    return one.empty() ? 0xFFFFFFFF : one[0];
}

std::string CXTestScreen::SavePng(const std::string& name, int32_t x, int32_t y, int32_t w, int32_t h)
{
    const std::vector<uint32_t> pixels = Capture(x, y, w, h);
    if (pixels.empty())
        return {};
    // An empty variable counts as unset. A program at /b/tests/t then writes to /b/artifacts.
    const char* folder = std::getenv("LYRANT_ARTIFACTS");
    std::error_code error;
    // Without the variable: <build>/artifacts beside <build>/tests where the test programs live.
    std::filesystem::path dir = folder != nullptr && *folder != 0
                                    ? std::filesystem::path(folder)
                                    : std::filesystem::read_symlink("/proc/self/exe", error).parent_path().parent_path() /
                                          "artifacts";
    // The error is not checked here: if the folder cannot be used, the PNG write below fails and
    // the result is an empty string.
    std::filesystem::create_directories(dir, error);
    const std::filesystem::path path = dir / (name + ".png");
    std::vector<uint8_t> rgb(pixels.size() * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        // The pixel 0x123456 becomes the bytes 12, 34, 56 in hex; the casts drop the higher bits.
        rgb[i * 3] = static_cast<uint8_t>(pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(pixels[i]);
    }
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB;
    // Rows are packed without padding, so the stride is w * 3.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), w * 3, nullptr))
        return {};
    return path.string();
}

// A key sent with down true stays pressed on the server until a matching call with false.
void CXTestScreen::SendKeysym(unsigned long keysym, bool down)
{
    KeyCode code = 0;
    Display* display = KeyTarget(m_pDisplay, keysym, code);
    if (display == nullptr)
        return;
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    XSync(display, False);
}

unsigned long CXTestScreen::KeysymFor(EIxoPlatformNamedKey key, int32_t character)
{
    struct tagRow
    {
        EIxoPlatformNamedKey key;
        unsigned long keysym;
    };
    static const std::array<tagRow, 14> rows{{
        {EIxoPlatformNamedKey::Return, XK_Return},       {EIxoPlatformNamedKey::KeypadEnter, XK_KP_Enter},
        {EIxoPlatformNamedKey::Backspace, XK_BackSpace}, {EIxoPlatformNamedKey::Tab, XK_Tab},
        {EIxoPlatformNamedKey::Escape, XK_Escape},       {EIxoPlatformNamedKey::ForwardDelete, XK_Delete},
        {EIxoPlatformNamedKey::Left, XK_Left},           {EIxoPlatformNamedKey::Right, XK_Right},
        {EIxoPlatformNamedKey::Up, XK_Up},               {EIxoPlatformNamedKey::Down, XK_Down},
        {EIxoPlatformNamedKey::Home, XK_Home},           {EIxoPlatformNamedKey::End, XK_End},
        {EIxoPlatformNamedKey::PageUp, XK_Page_Up},      {EIxoPlatformNamedKey::PageDown, XK_Page_Down},
    }};
    // A key found in the table wins and character is ignored; otherwise character decides, so 'a'
    // (0x61) gives XK_a.
    for (const tagRow& row : rows)
    {
        if (row.key == key)
            return row.keysym;
    }
    // Latin-1 keysyms are the characters themselves.
    return static_cast<unsigned long>(character);
}
