/*
 * Keeps the installed menu bar in step with the active document window. Activation installs the
 * child's own bar; deactivation and closing put the frame's bar back through ReturnMenuBarToFrame.
 * Each event handler runs the CIxoWindow handler first and returns its status unchanged.
 */
#include "framework/IxoMdiChildWindow.h"

#include "framework/IxoMdiFrameWindow.h"

CIxoMdiChildWindow::~CIxoMdiChildWindow() = default;

bool CIxoMdiChildWindow::Create(const char* pTitle, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t uAttributes,
                                CIxoMenuBar* pMenuBar, CIxoMdiFrameWindow* pFrame)
{
	if (m_pPlatformWindow != nullptr)
		return false;
	m_pParent = pFrame;
	// A null frame is accepted and passes a null application on.
	CIxoAppBase* pApp = pFrame != nullptr ? pFrame->GetChildApplication() : nullptr;
	const bool bCreated = CIxoWindow::Create(pTitle, x, y, w, h, uAttributes, pMenuBar, pFrame, pApp);
	if (!bCreated)
		m_pApp = nullptr;
	return bCreated;
}

// Null without a parent or when the parent is not a frame, so callers have to test the result.
CIxoMdiFrameWindow* CIxoMdiChildWindow::GetFrame() const { return dynamic_cast<CIxoMdiFrameWindow*>(m_pParent); }

bool CIxoMdiChildWindow::Destroy() { return CIxoWindow::Destroy(); }

bool CIxoMdiChildWindow::Show() { return CIxoWindow::Show(); }

bool CIxoMdiChildWindow::Hide() { return CIxoWindow::Hide(); }

int32_t CIxoMdiChildWindow::OnMacActivated(tagIxoWindowEvent& event)
{
	const int32_t iStatus = CIxoWindow::OnMacActivated(event);
	if (m_pMenuBar != nullptr)
		InstallMenuBar(m_pMenuBar);
	return iStatus;
}

void CIxoMdiChildWindow::ReturnMenuBarToFrame()
{
	CIxoMdiFrameWindow* pFrame = GetFrame();
	// If another child is active, its bar belongs on display and must not be replaced. A child
	// that is closing does not count as active.
	if (pFrame == nullptr || pFrame->GetActiveChildWindow() != nullptr)
		return;
	if (pFrame->GetMenuBar() != nullptr)
		InstallMenuBar(pFrame->GetMenuBar());
}

int32_t CIxoMdiChildWindow::OnMacDeactivated(tagIxoWindowEvent& event)
{
	const int32_t iStatus = CIxoWindow::OnMacDeactivated(event);
	ReturnMenuBarToFrame();
	return iStatus;
}

int32_t CIxoMdiChildWindow::OnMacClosed(tagIxoWindowEvent& event)
{
	const int32_t iStatus = CIxoWindow::OnMacClosed(event);
	ReturnMenuBarToFrame();
	return iStatus;
}
