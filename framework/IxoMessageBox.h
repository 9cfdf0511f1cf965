#pragma once
// The standard alert with one to three buttons; answers the button pressed (1 first, 2 second,
// 3 third) or -1 when the alert cannot be shown.
#include <cstdint>

class CIxoWindow;

// Buttons: 0 OK; 1 OK and Cancel; 2 "Yes" and "No"; any other OK, Cancel and a third button.
// Icon: 1 plain, 2 note, 3 caution, 4 stop; any other a note for buttons 0 to 2, else plain.
// caption is the main text, text the explanation; the window is not used.
int32_t IxoMessageBoxForWindow(const char* pText, const char* pCaption, CIxoWindow* pWindow, int32_t iButtons,
                               int32_t iIcon);
int32_t IxoMessageBox(const char* pText, const char* pCaption, int32_t iButtons, int32_t iIcon);
// printf-style text of at most 511 characters, buttons 0, icon 0.
int32_t IxoMessageBoxFormated(const char* pFormat, const char* pCaption, ...) __attribute__((format(printf, 1, 3)));
int32_t IxoMessageBoxFormatedForWindow(CIxoWindow* pWindow, const char* pFormat, const char* pCaption, ...)
    __attribute__((format(printf, 2, 4)));
