#pragma once
// One application menu bar loaded from the interface file, installed in the frame while its window
// is active. Items are addressed by their four-character commands through the platform model.
#include "platform/IxoPlatformInterface.h"
#include "platform/IxoPlatformMenu.h"

#include <cstdint>
#include <memory>

class CIxoMenuBar
{
public:
	CIxoMenuBar() = default;
	CIxoMenuBar(const CIxoMenuBar&) = delete;
	CIxoMenuBar& operator=(const CIxoMenuBar&) = delete;
	virtual ~CIxoMenuBar();

	// Numbered menu-bar resources do not exist here: false.
	virtual bool Load(int32_t iResourceId);
	// false when a bar is loaded already or the file has no such bar.
	virtual bool LoadFromNib(const char* pNibName, const char* pBarName);
	// false without a bar.
	virtual bool Destroy();
	// No application menu holds a quit item on this platform, so nothing calls it.
	virtual void OnMacRemoveQuitMenu() {}

	// Shows this bar in the frame; false without a bar.
	bool SetMenuBar();
	// Empties the frame's menu bar.
	static void ClearMenuBar();
	bool IsLoaded() const { return m_pBar != nullptr; }
	bool IsInstalled() const;
	CIxoPlatformMenuBar* GetPlatformMenuBar() const { return m_pBar.get(); }

	// A key press matching a shortcut of the shown bar: its command goes to the application. true then.
	static bool DispatchShortcut(const tagIxoPlatformKeyEvent& event);
	// The interface file nib ("main" is resources' main.xml); null when it cannot be read.
	static std::shared_ptr<CIxoPlatformInterfaceFile> OpenInterfaceFile(const char* pNibName);
	// Hands a chosen command to the application object as a processed command.
	static void DeliverCommand(uint32_t uCommand);

private:
	std::shared_ptr<CIxoPlatformMenuBar> m_pBar;
};
