/*
 * Turns numeric button and icon codes into a platform alert, runs it and returns the platform's
 * answer. Every entry point ends in IxoMessageBoxForWindow; the formatted ones first expand their
 * text into a fixed stack buffer.
 */
#include "framework/IxoMessageBox.h"

#include "platform/IxoPlatformUi.h"

#include <cstdarg>
#include <cstdio>

namespace
{
constexpr size_t kFormattedLength = 512;

EIxoPlatformAlertIcon IconOf(int32_t iIcon, int32_t iButtons)
{
	switch (iIcon)
	{
	case 1: return EIxoPlatformAlertIcon::Plain;
	case 2: return EIxoPlatformAlertIcon::Note;
	case 3: return EIxoPlatformAlertIcon::Caution;
	case 4: return EIxoPlatformAlertIcon::Stop;
	// The lower bound matters: a negative button code gets the plain icon, in line with the three
	// buttons ButtonsOf gives it.
	default: return iButtons >= 0 && iButtons <= 2 ? EIxoPlatformAlertIcon::Note : EIxoPlatformAlertIcon::Plain;
	}
}

std::vector<std::string> ButtonsOf(int32_t iButtons)
{
	switch (iButtons)
	{
	case 0: return {"OK"};
	case 1: return {"OK", "Cancel"};
	case 2: return {"Yes", "No"};
	default: return {"OK", "Cancel", "Don't Save"};
	}
}
}  // namespace

int32_t IxoMessageBoxForWindow(const char* pText, const char* pCaption, CIxoWindow* /*pWindow*/, int32_t iButtons,
                               int32_t iIcon)
{
	CIxoPlatformUi* pUi = IxoGetPlatformUi();
	if (pUi == nullptr)
		return -1;
	tagIxoPlatformAlert alert;
	alert.title = pCaption != nullptr ? pCaption : "";
	alert.message = pText != nullptr ? pText : "";
	alert.icon = IconOf(iIcon, iButtons);
	alert.buttons = ButtonsOf(iButtons);
	alert.defaultButton = 1;
	// Counted from 1 like the default button: Yes and No gives 2, so No is the cancel answer, and
	// a lone OK gives 0.
	alert.cancelButton = alert.buttons.size() >= 2 ? 2 : 0;
	return pUi->RunAlert(alert);
}

int32_t IxoMessageBox(const char* pText, const char* pCaption, int32_t iButtons, int32_t iIcon)
{
	return IxoMessageBoxForWindow(pText, pCaption, nullptr, iButtons, iIcon);
}

int32_t IxoMessageBoxFormated(const char* pFormat, const char* pCaption, ...)
{
	// Zeroed so that a null format shows an empty message.
	char text[kFormattedLength] = {};
	if (pFormat != nullptr)
	{
		va_list args;
		// The variable arguments follow pCaption, the last named parameter, although they belong
		// to pFormat.
		va_start(args, pCaption);
		// The size includes the terminating null, so longer text is cut and not written past the
		// buffer.
		std::vsnprintf(text, sizeof text, pFormat, args);
		va_end(args);
	}
	return IxoMessageBox(text, pCaption, 0, 0);
}

int32_t IxoMessageBoxFormatedForWindow(CIxoWindow* pWindow, const char* pFormat, const char* pCaption, ...)
{
	char text[kFormattedLength] = {};
	if (pFormat != nullptr)
	{
		va_list args;
		va_start(args, pCaption);
		std::vsnprintf(text, sizeof text, pFormat, args);
		va_end(args);
	}
	return IxoMessageBoxForWindow(text, pCaption, pWindow, 0, 0);
}
