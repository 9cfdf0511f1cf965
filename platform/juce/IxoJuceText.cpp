/*
 * Turns one line of UTF-8 text into an 8-bit coverage mask: the style picks a font, JUCE lays the
 * glyphs out around a baseline origin, and the ink is drawn into a single-channel image whose
 * bytes are copied to the caller. The mask is written only after the text, its ink and its size
 * have passed the checks, so a false return leaves it as it was. The installed font names are
 * gathered once and shared by later calls.
 */
#include "platform/juce/IxoJuceText.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

namespace
{
// Sizes outside this range are no text anyone can read; they are clamped, not refused.
constexpr float kMinSize = 1.0f;
constexpr float kMaxSize = 1024.0f;
// Antialiasing may reach a pixel beyond the glyph outlines.
constexpr int kFringe = 1;

bool IsInstalledFamily(const juce::String& family)
{
    static std::once_flag s_once;
    static std::set<juce::String> s_families;
    std::call_once(s_once, [] {
        for (const juce::String& name : juce::Font::findAllTypefaceNames())
            s_families.insert(name);
    });
    return s_families.count(family) != 0;
}

juce::Font MakeFont(const tagIxoPlatformTextStyle& style)
{
    juce::String family = juce::String::fromUTF8(style.font.c_str(), static_cast<int>(style.font.size()));
    if (family.isEmpty() || !IsInstalledFamily(family))
        family = juce::Font::getDefaultSansSerifFontName();
    // A NaN or infinite size becomes 12, while finite sizes are clamped, so 0.2 gives 1.
    // withPointHeight then makes the number count as points rather than as JUCE's own font height.
    const float size = std::isfinite(style.size) ? std::clamp(style.size, kMinSize, kMaxSize) : 12.0f;
    return juce::Font(family, size, juce::Font::plain).withPointHeight(size);
}
}  // namespace

void IxoRegisterJuceText() { IxoSetPlatformTextRenderer(IxoJuceRenderText); }

bool IxoJuceRenderText(const std::string& utf8, const tagIxoPlatformTextStyle& style, tagIxoPlatformTextMask& mask)
{
    const juce::String text = juce::String::fromUTF8(utf8.c_str(), static_cast<int>(utf8.size()));
    if (text.isEmpty())
        return false;
    juce::GlyphArrangement glyphs;
    // The pen starts at (0, 0) on the baseline.
    glyphs.addLineOfText(MakeFont(style), text, 0.0f, 0.0f);
    const float spacing = std::isfinite(style.spacing) ? style.spacing : 0.0f;
    // Glyph i moves by i times the spacing, so with spacing 2 the third glyph shifts by 4 and the
    // first stays put.
    for (int i = 1; i < glyphs.getNumGlyphs() && spacing != 0.0f; ++i)
        glyphs.getGlyph(i).moveBy(spacing * static_cast<float>(i), 0.0f);

    const juce::Rectangle<float> box = glyphs.getBoundingBox(0, -1, true);
    if (box.isEmpty())
        return false;
    // Rounding goes outwards before the fringe is added: ink from x = -0.3 to 7.2 gives left -2
    // and right 9, a width of 11, and originX 2 marks the pen's start inside the mask.
    const int left = static_cast<int>(std::floor(box.getX())) - kFringe;
    const int top = static_cast<int>(std::floor(box.getY())) - kFringe;
    const int right = static_cast<int>(std::ceil(box.getRight())) + kFringe;
    const int bottom = static_cast<int>(std::ceil(box.getBottom())) + kFringe;
    const int width = right - left;
    const int height = bottom - top;
    if (width <= 0 || height <= 0 || width > kIxoPlatformTextMaxSide || height > kIxoPlatformTextMaxSide)
        return false;

    juce::Image image(juce::Image::SingleChannel, width, height, true, juce::SoftwareImageType());
    {
        juce::Graphics graphics(image);
        graphics.setColour(juce::Colours::white);
        glyphs.draw(graphics, juce::AffineTransform::translation(static_cast<float>(-left), static_cast<float>(-top)));
    }

    mask.width = width;
    mask.height = height;
    mask.originX = -left;
    mask.baseline = -top;
    mask.coverage.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    const juce::Image::BitmapData data(image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < height; ++y)
    {
        // JUCE may pad rows and pixels, so the copy follows its strides and writes tightly packed
        // rows.
        const juce::uint8* line = data.getLinePointer(y);
        uint8_t* out = mask.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x)
            out[x] = line[static_cast<size_t>(x) * static_cast<size_t>(data.pixelStride)];
    }
    return true;
}
