#pragma once
// Basic types shared by the whole user-interface framework: geometry helpers, colours, input codes.
// tagIxoRect and tagIxoPoint live in foundation; right and bottom are exclusive.
#include "foundation/IxoGeometry.h"
#include "foundation/IxoUtility.h"
#include "platform/IxoPlatformTypes.h"

#include <cstdint>

inline bool operator==(const tagIxoRect& a, const tagIxoRect& b)
{
	return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool operator==(const tagIxoPoint& a, const tagIxoPoint& b) { return a.x == b.x && a.y == b.y; }

inline tagIxoRect IxoMakeRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
	return tagIxoRect{left, top, right, bottom};
}
inline int32_t IxoRectWidth(const tagIxoRect& r) { return r.right - r.left; }
inline int32_t IxoRectHeight(const tagIxoRect& r) { return r.bottom - r.top; }
inline bool IxoRectContains(const tagIxoRect& r, int32_t x, int32_t y)
{
	return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}
// Smallest rectangle holding both; an empty rectangle takes part like any other.
inline tagIxoRect IxoRectUnion(const tagIxoRect& a, const tagIxoRect& b)
{
	tagIxoRect r{};
	IxoUnionRect(r, a, b);
	return r;
}
// Empty (0, 0, 0, 0) when they do not overlap.
inline tagIxoRect IxoRectIntersect(const tagIxoRect& a, const tagIxoRect& b)
{
	tagIxoRect r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
	             a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
	if (r.right <= r.left || r.bottom <= r.top)
		return tagIxoRect{};
	return r;
}
inline tagIxoRect IxoRectOffset(const tagIxoRect& r, int32_t dx, int32_t dy)
{
	return tagIxoRect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

inline tagIxoRect IxoRectFromPlatform(const tagIxoPlatformRect& r) { return tagIxoRect{r.left, r.top, r.right, r.bottom}; }
inline tagIxoPlatformRect IxoRectToPlatform(const tagIxoRect& r) { return tagIxoPlatformRect{r.left, r.top, r.right, r.bottom}; }
inline tagIxoPoint IxoPointFromPlatform(const tagIxoPlatformPoint& p) { return tagIxoPoint{p.x, p.y}; }
inline tagIxoPlatformPoint IxoPointToPlatform(const tagIxoPoint& p) { return tagIxoPlatformPoint{p.x, p.y}; }

// Four-character codes of commands and application events, first character in the high byte.
constexpr uint32_t IxoFourCC(const char (&code)[5])
{
	return (static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 24) |
	       (static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 16) |
	       (static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 8) | static_cast<uint32_t>(static_cast<uint8_t>(code[3]));
}

// Status of platform event handlers.
constexpr int32_t kIxoEventHandled = 0;
constexpr int32_t kIxoEventNotHandled = -9874;

// Colours are 0xAARRGGBB; alpha 255 opaque.
constexpr uint32_t IxoMakeColor(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
	return ((a & 0xFF) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}

// Modifier bits passed with every mouse, key and drag event.
enum : int32_t
{
	kIxoModShift = 1,
	kIxoModCommand = 2,
	kIxoModOption = 4,
	kIxoModControl = 8,
	kIxoModAll = kIxoModShift | kIxoModCommand | kIxoModOption | kIxoModControl,
	kIxoModDrag = kIxoModShift | kIxoModCommand | kIxoModOption,
};

// The platform's bits are the framework's (Shift, Ctrl as Command, Alt as Option, Super as Control);
// anything else is dropped.
constexpr int32_t IxoConvertModifiers(int32_t platformModifiers) { return platformModifiers & kIxoModAll; }

// Key codes passed with key events; printable characters pass as themselves (32 to 126).
enum : int32_t
{
	kIxoKeyBackspace = 8,
	kIxoKeyReturn = 13,
	kIxoKeyEscape = 27,
	kIxoKeyLeft = 37,
	kIxoKeyUp = 38,
	kIxoKeyRight = 39,
	kIxoKeyDown = 40,
	kIxoKeyDelete = 46,
};

enum EIxoMouseButton : int32_t
{
	kIxoMouseButtonL = 1,
	kIxoMouseButtonR = 2,
	kIxoMouseButtonM = 3,
};

// Drop effects written by drag receivers.
enum : int32_t
{
	kIxoDropEffectNone = 0,
	kIxoDropEffectMove = 1,
	kIxoDropEffectCopy = 2,
	kIxoDropEffectLink = 3,
};
