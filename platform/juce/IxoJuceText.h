#pragma once
// System-font text on JUCE: glyphs laid out with the toolkit's fonts and drawn into a single-channel
// image, handed back as the coverage mask of platform/IxoPlatformText.h.
#include "platform/IxoPlatformText.h"

#include <string>

// Registers IxoJuceRenderText as the platform's text renderer (idempotent).
void IxoRegisterJuceText();

bool IxoJuceRenderText(const std::string& utf8, const tagIxoPlatformTextStyle& style, tagIxoPlatformTextMask& mask);
