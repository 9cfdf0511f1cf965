#pragma once
// Translation of recognised keys into the framework's character and virtual-key codes.
#include "platform/IxoPlatformTypes.h"

struct tagIxoPlatformKeyCodes
{
    int32_t character = 0;
    int32_t virtualKey = 0;
};

// A named key gives its table codes; None gives the printable character itself with virtual key 0,
// so a character is never taken for a key ('.' is not forward delete, '%' is not left arrow).
tagIxoPlatformKeyCodes IxoPlatformTranslateKey(EIxoPlatformNamedKey key, int32_t character);

