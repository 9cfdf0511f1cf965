/*
 * Tells which part of a window a screen point falls on, testing the small boxes before the title
 * bar that contains them.
 */
#include "platform/IxoPlatformChrome.h"

EIxoPlatformWindowPart IxoPlatformHitTestWindow(const tagIxoPlatformRect& content, bool collapsed, bool closeBox,
                                                bool collapseBox, const tagIxoPlatformPoint& global)
{
    if (IxoPlatformTitleBarRect(content).Contains(global))
    {
        if (closeBox && IxoPlatformCloseBoxRect(content).Contains(global))
            return EIxoPlatformWindowPart::CloseBox;
        if (collapseBox && IxoPlatformCollapseBoxRect(content).Contains(global))
            return EIxoPlatformWindowPart::CollapseBox;
        return EIxoPlatformWindowPart::TitleBar;
    }
    // Collapsed content takes no hits, so the caller goes on to the windows behind.
    if (!collapsed && content.Contains(global))
        return EIxoPlatformWindowPart::Content;
    return EIxoPlatformWindowPart::None;
}
