/*
 * Wraps a shared platform menu: Create or LoadFromNib makes it, the item methods edit it by index,
 * and tracking shows it and turns the choice into a number. Before one of the two succeeds, and
 * after Destroy, item calls and tracking report failure with false, 0 or -1. The shared_ptr lets a
 * parent item or a running track keep the menu alive beyond this wrapper. Both TrackPopup forms
 * encode menu and index through CombinedResult, while TrackPopupById answers the item's stored id.
 */
#include "framework/IxoPopupMenu.h"

#include "framework/IxoMenuBar.h"
#include "framework/IxoMouse.h"
#include "framework/IxoWindow.h"
#include "platform/IxoPlatformUi.h"

#include <cstring>

CIxoPopupMenu::~CIxoPopupMenu() { CIxoPopupMenu::Destroy(); }

// A second call leaves the existing menu alone and answers false; Destroy has to come first.
bool CIxoPopupMenu::Create(int32_t iMenuId)
{
	if (m_pMenu)
		return false;
	m_pMenu = std::make_shared<CIxoPlatformMenu>(std::string(), iMenuId);
	return true;
}

bool CIxoPopupMenu::Load(int32_t /*iResourceId*/) { return false; }

bool CIxoPopupMenu::LoadFromNib(const char* pNibName, const char* pMenuName)
{
	if (m_pMenu || pMenuName == nullptr)
		return false;
	const std::shared_ptr<CIxoPlatformInterfaceFile> pFile = CIxoMenuBar::OpenInterfaceFile(pNibName);
	if (!pFile)
		return false;
	m_pMenu = pFile->CreateMenu(pMenuName);
	return m_pMenu != nullptr;
}

// Drops this wrapper's share; a parent item that got the menu through SetSubMenu still holds it.
bool CIxoPopupMenu::Destroy()
{
	if (!m_pMenu)
		return false;
	m_pMenu.reset();
	return true;
}

// The lookup behind the item methods: null stands for no menu or no such item, and callers must
// test for it.
tagIxoPlatformMenuItem* CIxoPopupMenu::Item(int32_t iIndex) const { return m_pMenu ? m_pMenu->GetItem(iIndex) : nullptr; }

bool CIxoPopupMenu::InsertItem(int32_t iIndex, int32_t iId, const char* pText, uint32_t uFlags)
{
	if (!m_pMenu || pText == nullptr)
		return false;
	tagIxoPlatformMenuItem item;
	item.text = pText;
	item.command = static_cast<uint32_t>(iId);
	item.id = iId;
	item.separator = (uFlags & kIxoMenuItemSeparator) != 0;
	item.enabled = (uFlags & kIxoMenuItemDisabled) == 0;
	m_pMenu->InsertItem(iIndex, std::move(item));
	return true;
}

bool CIxoPopupMenu::DeleteItem(int32_t iIndex) { return m_pMenu && m_pMenu->DeleteItem(iIndex); }

bool CIxoPopupMenu::RenameItem(int32_t iIndex, const char* pText)
{
	tagIxoPlatformMenuItem* pItem = Item(iIndex);
	if (pItem == nullptr || pText == nullptr)
		return false;
	pItem->text = pText;
	return true;
}

bool CIxoPopupMenu::CheckItem(int32_t iIndex, bool bOn)
{
	tagIxoPlatformMenuItem* pItem = Item(iIndex);
	if (pItem == nullptr)
		return false;
	pItem->checked = bOn;
	return true;
}

bool CIxoPopupMenu::EnableItem(int32_t iIndex, bool bOn)
{
	tagIxoPlatformMenuItem* pItem = Item(iIndex);
	if (pItem == nullptr)
		return false;
	pItem->enabled = bOn;
	return true;
}

bool CIxoPopupMenu::EnableAllItems(bool bOn)
{
	if (!m_pMenu)
		return false;
	// Covers this menu's own items, separators included, without descending into submenus. An
	// empty menu counts as success.
	for (int32_t i = 0; i < m_pMenu->GetNumItems(); ++i)
		m_pMenu->GetItem(i)->enabled = bOn;
	return true;
}

bool CIxoPopupMenu::CheckAllItems(bool bOn)
{
	if (!m_pMenu)
		return false;
	for (int32_t i = 0; i < m_pMenu->GetNumItems(); ++i)
		m_pMenu->GetItem(i)->checked = bOn;
	return true;
}

bool CIxoPopupMenu::IsItemChecked(int32_t iIndex) const
{
	const tagIxoPlatformMenuItem* pItem = Item(iIndex);
	return pItem != nullptr && pItem->checked;
}

bool CIxoPopupMenu::IsItemEnabled(int32_t iIndex) const
{
	const tagIxoPlatformMenuItem* pItem = Item(iIndex);
	return pItem != nullptr && pItem->enabled;
}

int32_t CIxoPopupMenu::GetNumItems() const { return m_pMenu ? m_pMenu->GetNumItems() : 0; }

bool CIxoPopupMenu::GetItemText(int32_t iIndex, char* pBuffer, size_t iSize) const
{
	const tagIxoPlatformMenuItem* pItem = Item(iIndex);
	if (pItem == nullptr || pBuffer == nullptr || iSize == 0)
		return false;
	// Leaves one byte for the NUL: a 10-byte text with iSize 8 is cut to 7 bytes, and the answer
	// is still true.
	const size_t iCount = pItem->text.size() < iSize - 1 ? pItem->text.size() : iSize - 1;
	std::memcpy(pBuffer, pItem->text.data(), iCount);
	pBuffer[iCount] = 0;
	return true;
}

// Changes what GetItemId and TrackPopupById answer; the item's command keeps the value from
// InsertItem.
bool CIxoPopupMenu::SetItemId(int32_t iIndex, int32_t iId)
{
	tagIxoPlatformMenuItem* pItem = Item(iIndex);
	if (pItem == nullptr)
		return false;
	pItem->id = iId;
	return true;
}

// A missing item also answers 0, so an item whose id is 0 cannot be told from none.
int32_t CIxoPopupMenu::GetItemId(int32_t iIndex) const
{
	const tagIxoPlatformMenuItem* pItem = Item(iIndex);
	return pItem != nullptr ? pItem->id : 0;
}

// Both wrappers then share one menu object, so later edits through pSubMenu show up under the
// parent. The submenu must exist already, and a menu cannot be its own child.
bool CIxoPopupMenu::SetSubMenu(int32_t iIndex, CIxoPopupMenu* pSubMenu)
{
	tagIxoPlatformMenuItem* pItem = Item(iIndex);
	if (pItem == nullptr || pSubMenu == nullptr || !pSubMenu->m_pMenu || pSubMenu == this)
		return false;
	pItem->submenu = pSubMenu->m_pMenu;
	return true;
}

// Common part of the window-based calls. The capture is let go before the menu opens, and true
// guarantees a non-null choice.menu, which the callers dereference.
bool CIxoPopupMenu::Track(int32_t x, int32_t y, CIxoWindow* pWindow, int32_t iPreselect, tagIxoPlatformMenuChoice& choice)
{
	m_bCancel = false;
	choice = {};
	CIxoPlatformUi* pUi = IxoGetPlatformUi();
	if (!m_pMenu || pUi == nullptr)
		return false;
	tagIxoPoint point{x, y};
	if (pWindow != nullptr)
		pWindow->LocalToGlobal(point);
	if (CIxoMouse* pMouse = CIxoMouse::GetInstance())
		pMouse->ReleaseCapture();
	// The model may change while the menu is up (a handler renames items): track a copy.
	const std::shared_ptr<CIxoPlatformMenu> pMenu = m_pMenu;
	return pUi->TrackPopupMenu(*pMenu, IxoPointToPlatform(point), iPreselect, choice) && choice.menu != nullptr;
}

namespace
{
// Packs the menu id above the index. Index 2 gives 2 from a menu with id 0, and (0x50000 | 3) - 1
// = 0x50002 from one with id 5. The low half holds the index as long as it is at most 65534.
int32_t CombinedResult(const tagIxoPlatformMenuChoice& choice)
{
	const int32_t iMenuId = choice.menu->GetId();
	return ((iMenuId & 0xFFFF) << 16 | (choice.index + 1)) - 1;
}
}  // namespace

int32_t CIxoPopupMenu::TrackPopup(int32_t x, int32_t y, CIxoWindow* pWindow, int32_t iItem)
{
	tagIxoPlatformMenuChoice choice;
	if (!Track(x, y, pWindow, iItem, choice) || m_bCancel)
		return -1;
	return CombinedResult(choice);
}

int32_t CIxoPopupMenu::TrackPopup(int32_t x, int32_t y, CIxoPlatformWindow* /*pPlatformWindow*/, int32_t iItem)
{
	m_bCancel = false;
	CIxoPlatformUi* pUi = IxoGetPlatformUi();
	if (!m_pMenu || pUi == nullptr)
		return -1;
	tagIxoPlatformMenuChoice choice;
	// A second owner: if a handler calls Destroy while the menu is up, the object survives until
	// tracking ends. It is the same object, so item edits still reach it.
	const std::shared_ptr<CIxoPlatformMenu> pMenu = m_pMenu;
	const bool bChosen = pUi->TrackPopupMenu(*pMenu, tagIxoPlatformPoint{x, y}, iItem, choice) && choice.menu != nullptr;
	// Runs whether or not something was chosen, before either return below.
	if (CIxoMouse* pMouse = CIxoMouse::GetInstance())
		pMouse->ReleaseCapture();
	if (!bChosen || m_bCancel)
		return -1;
	return CombinedResult(choice);
}

int32_t CIxoPopupMenu::TrackPopupById(int32_t x, int32_t y, CIxoWindow* pWindow, int32_t iItem)
{
	tagIxoPlatformMenuChoice choice;
	// Turns the 1-based item into an index: 3 becomes 2, and 0 becomes -1 for no preselection.
	if (!Track(x, y, pWindow, iItem - 1, choice))
		return 0;
	// The index counts within the menu the choice came from, possibly a submenu, so the lookup
	// uses choice.menu and not m_pMenu.
	const tagIxoPlatformMenuItem* pItem = choice.menu->GetItem(choice.index);
	return pItem != nullptr ? pItem->id : 0;
}
