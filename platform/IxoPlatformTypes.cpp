/*
 * Intersects and unites rectangles, treating one without area as empty.
 */
#include "platform/IxoPlatformTypes.h"

#include <algorithm>

tagIxoPlatformRect IxoPlatformIntersectRect(const tagIxoPlatformRect& a, const tagIxoPlatformRect& b)
{
    tagIxoPlatformRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                         std::min(a.bottom, b.bottom)};
    // Spans 0 to 10 and 20 to 30 give left 20 and right 10; such crossed edges become all zeros.
    if (r.IsEmpty())
        return {};
    return r;
}

tagIxoPlatformRect IxoPlatformUnionRect(const tagIxoPlatformRect& a, const tagIxoPlatformRect& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}
