#pragma once
// The frame of the multiple-document model: no platform window of its own, stands for the whole
// display, owns the application menu bar and the application object handed to its children, and names
// the active child. Destroying it ends the event loop.
#include "framework/IxoWindow.h"

#include <string>

class CIxoMdiFrameWindow : public CIxoWindow
{
public:
	CIxoMdiFrameWindow() = default;
	~CIxoMdiFrameWindow() override;

	bool Destroy() override;
	bool GetWindowRect(tagIxoRect* pRect) override;
	bool GetClientRect(tagIxoRect* pRect) override;

	// Makes no document window: keeps and installs the menu bar and keeps the title (255 characters).
	// The one top-level window of the platform is opened here when it does not exist yet, with the
	// title and the rectangle (800 x 600 at 100, 100 when the rectangle is empty).
	virtual bool Create(const char* pTitle, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t uAttributes,
	                    CIxoMenuBar* pMenuBar);
	using CIxoWindow::Create;
	virtual bool ActivateChildWindow(CIxoWindow* pChild);

	// The framework window of the frontmost document window, or null (a window being closed is none).
	CIxoWindow* GetActiveChildWindow() const;

	void SetChildApplication(CIxoAppBase* pApp) { m_pChildApp = pApp; }
	CIxoAppBase* GetChildApplication() const { return m_pChildApp; }
	const std::string& GetFrameTitle() const { return m_sTitle; }

private:
	CIxoAppBase* m_pChildApp = nullptr;
	std::string m_sTitle;
};
