#pragma once
// A document window that belongs to the frame: shows its own menu bar while it is active and gives
// the frame's bar back when no child is active any more.
#include "framework/IxoWindow.h"

class CIxoMdiFrameWindow;

class CIxoMdiChildWindow : public CIxoWindow
{
public:
	CIxoMdiChildWindow() = default;
	~CIxoMdiChildWindow() override;

	bool Destroy() override;
	bool Show() override;
	bool Hide() override;
	int32_t OnMacActivated(tagIxoWindowEvent& event) override;
	int32_t OnMacDeactivated(tagIxoWindowEvent& event) override;
	int32_t OnMacClosed(tagIxoWindowEvent& event) override;

	// false when the child already has a platform window; the application comes from the frame.
	virtual bool Create(const char* pTitle, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t uAttributes,
	                    CIxoMenuBar* pMenuBar, CIxoMdiFrameWindow* pFrame);
	using CIxoWindow::Create;

	CIxoMdiFrameWindow* GetFrame() const;

private:
	void ReturnMenuBarToFrame();
};
