/*
 * Derives a window's frame geometry from its content rectangle alone, in the same screen
 * coordinates. The title bar sits directly on top of the content, both boxes are placed inside
 * that bar, and the window area joins bar and content. Nothing is stored, so moving the content
 * moves the whole frame with it.
 */
#pragma once
// Geometry and colours of the frame and of a child window's title bar, shared by the backends so
// both show and hit-test the same pixels.
#include "platform/IxoPlatformTypes.h"

enum class EIxoPlatformWindowPart
{
    None,
    TitleBar,
    CloseBox,
    CollapseBox,
    Content,
};

constexpr int32_t kIxoPlatformBoxSize = 14;
constexpr int32_t kIxoPlatformBoxInset = 4;

constexpr uint32_t kIxoPlatformColourDesk = 0xFF6B6E73;
constexpr uint32_t kIxoPlatformColourMenuBar = 0xFFECECEC;
constexpr uint32_t kIxoPlatformColourTitleActive = 0xFF3C5A87;
constexpr uint32_t kIxoPlatformColourTitleInactive = 0xFF9C9EA2;
constexpr uint32_t kIxoPlatformColourBox = 0xFFE4E4E4;
constexpr uint32_t kIxoPlatformColourBoxDisabled = 0xFFB8B8B8;
constexpr uint32_t kIxoPlatformColourTitleText = 0xFFFFFFFF;

inline tagIxoPlatformRect IxoPlatformTitleBarRect(const tagIxoPlatformRect& content)
{
    return {content.left, content.top - kIxoPlatformTitleBarHeight, content.right, content.top};
}

inline tagIxoPlatformRect IxoPlatformCloseBoxRect(const tagIxoPlatformRect& content)
{
    // With content left at 100 the box spans x 104 to 118.
    const tagIxoPlatformRect bar = IxoPlatformTitleBarRect(content);
    return IxoPlatformMakeRect(bar.left + kIxoPlatformBoxInset, bar.top + kIxoPlatformBoxInset, kIxoPlatformBoxSize,
                               kIxoPlatformBoxSize);
}

inline tagIxoPlatformRect IxoPlatformCollapseBoxRect(const tagIxoPlatformRect& content)
{
    // Measured from the right edge: with content right at 400 the box starts at 400 - 4 - 14 = 382
    // and ends at 396.
    const tagIxoPlatformRect bar = IxoPlatformTitleBarRect(content);
    return IxoPlatformMakeRect(bar.right - kIxoPlatformBoxInset - kIxoPlatformBoxSize, bar.top + kIxoPlatformBoxInset,
                               kIxoPlatformBoxSize, kIxoPlatformBoxSize);
}

// The whole area a window covers on screen: title bar, and content unless collapsed.
inline tagIxoPlatformRect IxoPlatformWindowArea(const tagIxoPlatformRect& content, bool collapsed)
{
    // Starts as the bar alone; extending bottom is enough because bar and content share left and
    // right.
    tagIxoPlatformRect area = IxoPlatformTitleBarRect(content);
    if (!collapsed)
        area.bottom = content.bottom;
    return area;
}

EIxoPlatformWindowPart IxoPlatformHitTestWindow(const tagIxoPlatformRect& content, bool collapsed, bool closeBox,
                                                bool collapseBox, const tagIxoPlatformPoint& global);
