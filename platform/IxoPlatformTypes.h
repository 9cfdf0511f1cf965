#pragma once
// Plain value types of the platform layer. The framework keeps its own geometry types; these
// have the same layout (left, top, right, bottom; right and bottom exclusive) so conversion is trivial.
#include <cstdint>

struct tagIxoPlatformPoint
{
    int32_t x = 0;
    int32_t y = 0;
};

struct tagIxoPlatformRect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool Contains(const tagIxoPlatformPoint& p) const { return Contains(p.x, p.y); }
};

inline bool operator==(const tagIxoPlatformPoint& a, const tagIxoPlatformPoint& b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(const tagIxoPlatformRect& a, const tagIxoPlatformRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline tagIxoPlatformRect IxoPlatformMakeRect(int32_t x, int32_t y, int32_t w, int32_t h) { return {x, y, x + w, y + h}; }

// Empty when the two do not overlap.
tagIxoPlatformRect IxoPlatformIntersectRect(const tagIxoPlatformRect& a, const tagIxoPlatformRect& b);
// Smallest rectangle holding both; an empty input is ignored.
tagIxoPlatformRect IxoPlatformUnionRect(const tagIxoPlatformRect& a, const tagIxoPlatformRect& b);

// Modifier bits passed with every mouse and key event.
enum : int32_t
{
    kIxoPlatformModShift = 1,
    kIxoPlatformModCtrl = 2,  // Command
    kIxoPlatformModAlt = 4,   // Option
    kIxoPlatformModSuper = 8, // Control
};

// Mouse buttons as numbered by the framework.
enum : int32_t
{
    kIxoPlatformButtonLeft = 1,
    kIxoPlatformButtonRight = 2,
    kIxoPlatformButtonMiddle = 3,
};

// Two presses of the same button closer than this count as a double click.
constexpr uint32_t kIxoPlatformDoubleClickMs = 500;
// Height of the title bar of every child window inside the frame.
constexpr int32_t kIxoPlatformTitleBarHeight = 22;
// Number of theme cursors: 0 arrow ... 17 resize left and right.
constexpr int32_t kIxoPlatformNumCursors = 18;

enum class EIxoPlatformMouseKind
{
    Down,
    Up,
    Move,  // no button held
    Drag,  // a button held
    Wheel,
};

struct tagIxoPlatformMouseEvent
{
    EIxoPlatformMouseKind kind = EIxoPlatformMouseKind::Move;
    tagIxoPlatformPoint global;  // frame client coordinates
    tagIxoPlatformPoint local;   // content coordinates of the receiving window (== global for the app listener)
    int32_t button = 0;          // 1 left, 2 right, 3 middle; 0 for moves and wheel
    int32_t clickCount = 0;      // 1 single, 2 double, ... (down and up)
    int32_t modifiers = 0;       // kIxoPlatformMod* bits
    int32_t wheelAxis = 0;       // 0 vertical, 1 horizontal
    int32_t wheelDelta = 0;      // positive: away from the user / to the right
};

enum class EIxoPlatformKeyKind
{
    Down,
    Repeat,
    Up,
};

// A key in the codes the framework expects: character codes 1 home, 3 keypad enter, 4 end,
// 8 backspace, 9 tab, 11/12 page up/down, 13 return, 27 escape, 28-31 left/right/up/down,
// 127 forward delete, printable characters as themselves; virtual keys 36 return, 51 backspace,
// 53 escape, 76 keypad enter, 117 forward delete, 123-126 left/right/down/up, 0 for the rest.
struct tagIxoPlatformKeyEvent
{
    EIxoPlatformKeyKind kind = EIxoPlatformKeyKind::Down;
    int32_t character = 0;
    int32_t virtualKey = 0;
    int32_t modifiers = 0;
};

// Keys the backends recognise by name before translation (see IxoPlatformKeys.h).
enum class EIxoPlatformNamedKey
{
    None,  // a printable character
    Return,
    KeypadEnter,
    Backspace,
    Tab,
    Escape,
    ForwardDelete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
};

// The opaque BGRA backing store of a window: 32-bit words 0xAARRGGBB in native (little-endian)
// order, so the bytes are blue, green, red, alpha; alpha is ignored when shown.
struct tagIxoPlatformPixels
{
    uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;  // in pixels

    uint32_t* Row(int32_t y) const { return pixels + static_cast<intptr_t>(y) * stride; }
};
