/*
 * Acts as the parent of the document windows without a platform window of its own: its rectangles
 * come from the main display, and destroying it quits the platform. The active child is not stored
 * but looked up from the platform at each call, so it follows the platform's own window order.
 */
#include "framework/IxoMdiFrameWindow.h"

namespace
{
constexpr size_t kMaxTitleLength = 255;
constexpr tagIxoPlatformRect kDefaultFrameBounds{100, 100, 900, 700};
}

CIxoMdiFrameWindow::~CIxoMdiFrameWindow() = default;

bool CIxoMdiFrameWindow::Create(const char* pTitle, int32_t x, int32_t y, int32_t w, int32_t h,
                                uint32_t /*uAttributes*/, CIxoMenuBar* pMenuBar)
{
	// A null bar leaves an earlier one in place.
	if (pMenuBar != nullptr)
	{
		m_pMenuBar = pMenuBar;
		InstallMenuBar(pMenuBar);
	}
	m_sTitle = pTitle != nullptr ? std::string(pTitle).substr(0, kMaxTitleLength) : std::string();
	CIxoPlatform* pPlatform = IxoGetPlatform();
	if (pPlatform != nullptr && !pPlatform->HasFrame())
	{
		// Platform rectangles hold edges, not sizes: x 50 with w 200 gives left 50 and right 250.
		tagIxoPlatformRect bounds{x, y, x + w, y + h};
		if (w <= 0 || h <= 0)
			bounds = kDefaultFrameBounds;
		pPlatform->CreateFrame(m_sTitle, bounds);
	}
	// Also true without a platform or with a frame already open; the title is then only stored.
	return true;
}

bool CIxoMdiFrameWindow::GetClientRect(tagIxoRect* pRect)
{
	CIxoPlatform* pPlatform = IxoGetPlatform();
	if (pRect == nullptr || pPlatform == nullptr)
		return false;
	*pRect = IxoRectFromPlatform(pPlatform->GetMainDisplayBounds());
	return true;
}

bool CIxoMdiFrameWindow::GetWindowRect(tagIxoRect* pRect) { return GetClientRect(pRect); }

bool CIxoMdiFrameWindow::Destroy()
{
	if (CIxoPlatform* pPlatform = IxoGetPlatform())
		pPlatform->Quit();
	return true;
}

CIxoWindow* CIxoMdiFrameWindow::GetActiveChildWindow() const
{
	CIxoPlatform* pPlatform = IxoGetPlatform();
	if (pPlatform == nullptr)
		return nullptr;
	CIxoPlatformWindow* pActive = pPlatform->GetActiveWindow();
	// A floating window in front gives null, not the document window behind it.
	if (pActive == nullptr || pActive->IsFloating())
		return nullptr;
	CIxoWindow* pWindow = FromPlatformWindow(pActive);
	return pWindow != nullptr && !pWindow->IsClosing() ? pWindow : nullptr;
}

bool CIxoMdiFrameWindow::ActivateChildWindow(CIxoWindow* pChild)
{
	if (pChild == nullptr || pChild->GetPlatformWindow() == nullptr)
		return false;
	pChild->GetPlatformWindow()->Activate();
	return true;
}
