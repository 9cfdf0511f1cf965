/*
 * Keeps one registered text renderer behind a mutex and checks each mask it returns before passing
 * it on.
 */
#include "platform/IxoPlatformText.h"

#include <memory>
#include <mutex>

namespace
{
std::mutex s_rendererMutex;
std::shared_ptr<const IxoPlatformTextRenderer> s_pRenderer;

std::shared_ptr<const IxoPlatformTextRenderer> CurrentRenderer()
{
    // The returned copy shares ownership, so a renderer replaced during a call lives until that
    // call ends.
    std::lock_guard<std::mutex> lock(s_rendererMutex);
    return s_pRenderer;
}

bool IsConsistent(const tagIxoPlatformTextMask& mask)
{
    // Limiting the sides first keeps the product below at no more than 8192 x 8192 = 67108864.
    if (mask.width <= 0 || mask.height <= 0 || mask.width > kIxoPlatformTextMaxSide ||
        mask.height > kIxoPlatformTextMaxSide)
        return false;
    return mask.coverage.size() == static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height);
}
}  // namespace

void IxoSetPlatformTextRenderer(IxoPlatformTextRenderer renderer)
{
    std::shared_ptr<const IxoPlatformTextRenderer> pNew;
    // An empty function is stored as null, which is what the other functions test for.
    if (renderer)
        pNew = std::make_shared<const IxoPlatformTextRenderer>(std::move(renderer));
    std::lock_guard<std::mutex> lock(s_rendererMutex);
    s_pRenderer = std::move(pNew);
}

bool IxoHasPlatformTextRenderer() { return CurrentRenderer() != nullptr; }

bool IxoPlatformRenderText(const std::string& utf8, const tagIxoPlatformTextStyle& style,
                           tagIxoPlatformTextMask& mask)
{
    mask = tagIxoPlatformTextMask{};
    const std::shared_ptr<const IxoPlatformTextRenderer> pRenderer = CurrentRenderer();
    if (pRenderer == nullptr || utf8.empty())
        return false;
    // The renderer runs outside the lock, so it may itself look at the registration.
    if ((*pRenderer)(utf8, style, mask) && IsConsistent(mask))
        return true;
    // A failed renderer may have filled part of the mask, so it is reset again.
    mask = tagIxoPlatformTextMask{};
    return false;
}
