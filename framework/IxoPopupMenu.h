#pragma once
// A pop-up menu built item by item or loaded from the interface file, tracked synchronously at a point.
// Indexes are 0-based; -1 stands for "nothing chosen".
#include "platform/IxoPlatformMenu.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CIxoPlatformWindow;
class CIxoWindow;

// Flags of InsertItem.
enum : uint32_t
{
	kIxoMenuItemSeparator = 1u << 0,
	kIxoMenuItemDisabled = 1u << 1,
};

class CIxoPopupMenu
{
public:
	CIxoPopupMenu() = default;
	CIxoPopupMenu(const CIxoPopupMenu&) = delete;
	CIxoPopupMenu& operator=(const CIxoPopupMenu&) = delete;
	virtual ~CIxoPopupMenu();

	// false when a menu exists. A non-zero id marks choices from this menu (as a submenu) in the
	// upper 16 bits of TrackPopup's result.
	virtual bool Create(int32_t iMenuId);
	// Numbered menu resources do not exist here: false.
	virtual bool Load(int32_t iResourceId);
	virtual bool LoadFromNib(const char* pNibName, const char* pMenuName);
	virtual bool Destroy();

	// Inserts the text literally at index (clamped to the end); flags: separator, disabled.
	// The command and the stored id are both id.
	bool InsertItem(int32_t iIndex, int32_t iId, const char* pText, uint32_t uFlags);
	bool DeleteItem(int32_t iIndex);
	bool RenameItem(int32_t iIndex, const char* pText);
	bool CheckItem(int32_t iIndex, bool bOn);
	bool EnableItem(int32_t iIndex, bool bOn);
	bool EnableAllItems(bool bOn);
	bool CheckAllItems(bool bOn);
	bool IsItemChecked(int32_t iIndex) const;
	bool IsItemEnabled(int32_t iIndex) const;
	int32_t GetNumItems() const;
	// At most iSize bytes including the NUL; false without a menu, item or room.
	bool GetItemText(int32_t iIndex, char* pBuffer, size_t iSize) const;
	bool SetItemId(int32_t iIndex, int32_t iId);
	int32_t GetItemId(int32_t iIndex) const;
	bool SetSubMenu(int32_t iIndex, CIxoPopupMenu* pSubMenu);
	CIxoPopupMenu* GetSubMenu(int32_t /*iIndex*/) const { return nullptr; }

	// x, y in the window's coordinates (global without a window). Releases the mouse capture, shows the
	// menu with item iItem preselected (-1 none) and answers the chosen index, -1 for nothing (also
	// without a menu); a choice from a submenu with an id carries that id in the upper 16 bits.
	int32_t TrackPopup(int32_t x, int32_t y, CIxoWindow* pWindow, int32_t iItem);
	// The same with global coordinates; the capture is released after the menu closed.
	int32_t TrackPopup(int32_t x, int32_t y, CIxoPlatformWindow* pPlatformWindow, int32_t iItem);
	// iItem is the 1-based item to preselect (0 none); answers the stored id of the chosen item,
	// looked up in the submenu it came from, or 0 for nothing.
	int32_t TrackPopupById(int32_t x, int32_t y, CIxoWindow* pWindow, int32_t iItem);

	bool IsCreated() const { return m_pMenu != nullptr; }
	CIxoPlatformMenu* GetPlatformMenu() const { return m_pMenu.get(); }
	const std::shared_ptr<CIxoPlatformMenu>& GetSharedMenu() const { return m_pMenu; }

private:
	tagIxoPlatformMenuItem* Item(int32_t iIndex) const;
	bool Track(int32_t x, int32_t y, CIxoWindow* pWindow, int32_t iPreselect, tagIxoPlatformMenuChoice& choice);

	std::shared_ptr<CIxoPlatformMenu> m_pMenu;
	bool m_bCancel = false;
};
