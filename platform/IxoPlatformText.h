#pragma once
// System-font text for the drawing contexts. A backend with a font engine registers a renderer that
// turns a UTF-8 text into an 8-bit coverage mask; the framework blends the mask into its own pixels.
// Without a renderer (the headless backend) there is no system-font text.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct tagIxoPlatformTextStyle
{
    std::string font;      // family name; empty or unknown: the backend's default sans-serif face
    float size = 12.0f;    // em size in pixels
    float spacing = 0.0f;  // extra advance after every character, in pixels
};

// Coverage of a rendered text, rows top to bottom, 0 (none) to 255 (full). The pen started at the
// pixel boundary x = originX on the baseline, which runs along the top edge of row baseline: rows
// above it hold the glyphs' bodies, rows from it down their descenders.
struct tagIxoPlatformTextMask
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t originX = 0;
    int32_t baseline = 0;
    std::vector<uint8_t> coverage;  // width x height bytes
};

// Largest mask side a renderer may answer; larger answers are refused.
constexpr int32_t kIxoPlatformTextMaxSide = 8192;

// true with a filled mask; false when nothing could be rendered.
using IxoPlatformTextRenderer =
    std::function<bool(const std::string& utf8, const tagIxoPlatformTextStyle& style, tagIxoPlatformTextMask& mask)>;

// Replaces the renderer; an empty function removes it. Any thread.
void IxoSetPlatformTextRenderer(IxoPlatformTextRenderer renderer);
bool IxoHasPlatformTextRenderer();
// Renders through the registered renderer (main thread). false, with an empty mask, without a
// renderer, for an empty text, when the renderer fails, or when its mask is inconsistent.
bool IxoPlatformRenderText(const std::string& utf8, const tagIxoPlatformTextStyle& style,
                           tagIxoPlatformTextMask& mask);
