/*
 * Loads a menu bar from an XML interface file, shows it through the platform UI and passes chosen
 * commands to the application object. LoadFromNib has to succeed before SetMenuBar can show
 * anything, and it also registers the installer through which windows swap bars. Menu choices and
 * shortcuts share DeliverCommand as their handler, so both end in the same OnMacEventCommand call.
 */
#include "framework/IxoMenuBar.h"

#include "foundation/IxoResourceFile.h"
#include "framework/IxoAppBase.h"
#include "framework/IxoWindow.h"
#include "platform/IxoPlatformUi.h"

#include <string>

// Named with its class because an override in a derived class can no longer run at this point.
CIxoMenuBar::~CIxoMenuBar() { CIxoMenuBar::Destroy(); }

bool CIxoMenuBar::Load(int32_t /*iResourceId*/) { return false; }

std::shared_ptr<CIxoPlatformInterfaceFile> CIxoMenuBar::OpenInterfaceFile(const char* pNibName)
{
	if (pNibName == nullptr || *pNibName == 0)
		return nullptr;
	const std::string sPath = IxoFindResource((std::string(pNibName) + ".xml").c_str());
	if (sPath.empty())
		return nullptr;
	return CIxoPlatformInterfaceFile::LoadFromFile(sPath);
}

void CIxoMenuBar::DeliverCommand(uint32_t uCommand)
{
	// Without an application object the command is dropped.
	CIxoAppBase* pApp = CIxoAppBase::sm_pInstance;
	if (pApp == nullptr)
		return;
	tagIxoCommandEvent event;
	event.commandId = uCommand;
	pApp->OnMacEventCommand(event, kIxoEventCommandProcess);
}

bool CIxoMenuBar::LoadFromNib(const char* pNibName, const char* pBarName)
{
	if (m_pBar || pBarName == nullptr)
		return false;
	const std::shared_ptr<CIxoPlatformInterfaceFile> pFile = OpenInterfaceFile(pNibName);
	if (!pFile)
		return false;
	// The member is set only once the bar exists, so a failed load leaves this object empty and
	// can be repeated.
	std::unique_ptr<CIxoPlatformMenuBar> pBar = pFile->CreateMenuBar(pBarName);
	if (!pBar)
		return false;
	m_pBar = std::move(pBar);
	// Windows hand their bars over through this when they become active or the last one leaves.
	CIxoWindow::SetMenuBarInstaller([](CIxoMenuBar* pMenuBar) {
		// A bar that is null or not loaded empties the frame's menu, so the previous window's bar
		// does not stay on show.
		if (pMenuBar == nullptr || !pMenuBar->SetMenuBar())
			ClearMenuBar();
	});
	return true;
}

bool CIxoMenuBar::Destroy()
{
	if (!m_pBar)
		return false;
	// IsInstalled is true only when a platform UI exists, so the pointer needs no test here.
	// Another bar on show is left alone.
	if (IsInstalled())
		IxoGetPlatformUi()->SetMenuBar(nullptr);
	m_pBar.reset();
	return true;
}

bool CIxoMenuBar::IsInstalled() const
{
	CIxoPlatformUi* pUi = IxoGetPlatformUi();
	return m_pBar && pUi != nullptr && pUi->GetMenuBar() == m_pBar.get();
}

bool CIxoMenuBar::SetMenuBar()
{
	if (!m_pBar)
		return false;
	CIxoPlatformUi* pUi = IxoGetPlatformUi();
	if (pUi == nullptr)
		return false;
	pUi->SetCommandHandler(&CIxoMenuBar::DeliverCommand);
	pUi->SetMenuBar(m_pBar);
	return true;
}

void CIxoMenuBar::ClearMenuBar()
{
	if (CIxoPlatformUi* pUi = IxoGetPlatformUi())
		pUi->SetMenuBar(nullptr);
}

bool CIxoMenuBar::DispatchShortcut(const tagIxoPlatformKeyEvent& event)
{
	CIxoPlatformUi* pUi = IxoGetPlatformUi();
	if (pUi == nullptr)
		return false;
	pUi->SetCommandHandler(&CIxoMenuBar::DeliverCommand);
	return pUi->DispatchShortcut(event);
}
