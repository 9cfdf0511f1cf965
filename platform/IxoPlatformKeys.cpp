/*
 * Looks up a named key in a fixed table of character and virtual-key codes, and passes printable
 * characters through unchanged with virtual key 0.
 */
#include "platform/IxoPlatformKeys.h"

#include <array>

namespace
{
struct tagKeyRow
{
    EIxoPlatformNamedKey key;
    int32_t character;
    int32_t virtualKey;
};

// Character and virtual-key codes of the original platform's keyboard layout.
constexpr std::array<tagKeyRow, 14> s_aKeyTable{{
    {EIxoPlatformNamedKey::Return, 13, 36},
    {EIxoPlatformNamedKey::KeypadEnter, 3, 76},
    {EIxoPlatformNamedKey::Backspace, 8, 51},
    {EIxoPlatformNamedKey::Tab, 9, 48},
    {EIxoPlatformNamedKey::Escape, 27, 53},
    {EIxoPlatformNamedKey::ForwardDelete, 127, 117},
    {EIxoPlatformNamedKey::Left, 28, 123},
    {EIxoPlatformNamedKey::Right, 29, 124},
    {EIxoPlatformNamedKey::Down, 31, 125},
    {EIxoPlatformNamedKey::Up, 30, 126},
    {EIxoPlatformNamedKey::Home, 1, 115},
    {EIxoPlatformNamedKey::End, 4, 119},
    {EIxoPlatformNamedKey::PageUp, 11, 116},
    {EIxoPlatformNamedKey::PageDown, 12, 121},
}};
}  // namespace

tagIxoPlatformKeyCodes IxoPlatformTranslateKey(EIxoPlatformNamedKey key, int32_t character)
{
    // Example: character 1 without a named key gives {0, 0}, because 1 is the table's code for
    // Home; 'a' gives {97, 0}.
    if (key == EIxoPlatformNamedKey::None)
    {
        // Control characters typed as text (Ctrl with a letter) would look like named keys.
        if (character < 32 || character == 127)
            return {0, 0};
        return {character, 0};
    }
    for (const auto& row : s_aKeyTable)
    {
        if (row.key == key)
            return {row.character, row.virtualKey};
    }
    // Reached when a named key has no row in the table, so a new enumerator gives no codes until a
    // row is added.
    return {0, 0};
}
