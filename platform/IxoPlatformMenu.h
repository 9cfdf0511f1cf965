#pragma once
// The menu model shared by the menu bar and pop-up menus: items with a text, a four-character command,
// a stored id, a keyboard shortcut, enabled and checked states and an optional submenu. Backends only
// show it; every change is made here.
#include "platform/IxoPlatformTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct tagIxoPlatformKeyEvent;

// Four-character code, first character in the high byte; 0 unless the text has exactly four characters.
uint32_t IxoPlatformFourCC(const std::string& code);
std::string IxoPlatformFourCCText(uint32_t code);

class CIxoPlatformMenu;

struct tagIxoPlatformMenuItem
{
    std::string text;
    uint32_t command = 0;   // four-character command code, 0 none
    int32_t id = 0;         // stored id, 0 none
    std::string shortcut;   // "Ctrl+Shift+S"; empty for none
    bool separator = false;
    bool enabled = true;
    bool checked = false;
    std::shared_ptr<CIxoPlatformMenu> submenu;
};

class CIxoPlatformMenu
{
public:
    explicit CIxoPlatformMenu(std::string title = {}, int32_t id = 0) : m_sTitle(std::move(title)), m_iId(id) {}

    const std::string& GetTitle() const { return m_sTitle; }
    void SetTitle(const std::string& title) { m_sTitle = title; }
    int32_t GetId() const { return m_iId; }

    int32_t GetNumItems() const { return static_cast<int32_t>(m_vItems.size()); }
    // null outside the list.
    tagIxoPlatformMenuItem* GetItem(int32_t index);
    const tagIxoPlatformMenuItem* GetItem(int32_t index) const;
    // index is clamped to 0..count.
    void InsertItem(int32_t index, tagIxoPlatformMenuItem item);
    bool DeleteItem(int32_t index);
    void Clear() { m_vItems.clear(); }
    // Index of the first item with that command in this menu only; -1 when none.
    int32_t FindCommand(uint32_t command) const;
    // A deep copy (submenus copied too).
    std::shared_ptr<CIxoPlatformMenu> Clone() const;

private:
    std::string m_sTitle;
    int32_t m_iId;
    std::vector<tagIxoPlatformMenuItem> m_vItems;
};

// The choice of a tracked menu: the menu it came from (a submenu or the root) and the item index.
struct tagIxoPlatformMenuChoice
{
    const CIxoPlatformMenu* menu = nullptr;  // null: nothing chosen
    int32_t index = -1;
};

class CIxoPlatformMenuBar
{
public:
    explicit CIxoPlatformMenuBar(std::string name = {}) : m_sName(std::move(name)) {}

    const std::string& GetName() const { return m_sName; }
    std::vector<std::shared_ptr<CIxoPlatformMenu>>& GetMenus() { return m_vMenus; }
    const std::vector<std::shared_ptr<CIxoPlatformMenu>>& GetMenus() const { return m_vMenus; }

    // The first item with the command, searched menu by menu and through submenus.
    tagIxoPlatformMenuItem* FindCommand(uint32_t command, CIxoPlatformMenu** ppMenu = nullptr, int32_t* pIndex = nullptr);
    const tagIxoPlatformMenuItem* FindCommand(uint32_t command) const;

    // false when no item has the command.
    bool EnableCommand(uint32_t command, bool enabled);
    bool CheckCommand(uint32_t command, bool checked);
    bool RenameCommand(uint32_t command, const std::string& text);
    bool IsCommandEnabled(uint32_t command) const;
    bool IsCommandChecked(uint32_t command) const;
    std::string GetCommandText(uint32_t command) const;

    // The command of the enabled item whose shortcut the key press (Down) matches; 0 when none.
    uint32_t MatchShortcut(const tagIxoPlatformKeyEvent& event) const;

    std::unique_ptr<CIxoPlatformMenuBar> Clone() const;

private:
    std::string m_sName;
    std::vector<std::shared_ptr<CIxoPlatformMenu>> m_vMenus;
};

// A parsed shortcut: modifier bits (kIxoPlatformMod*) and an upper-case character; false when the text
// is no shortcut ("Ctrl+N", "Ctrl+Shift+S", "Ctrl+[").
struct tagIxoPlatformShortcut
{
    int32_t modifiers = 0;
    int32_t character = 0;
};
bool IxoPlatformParseShortcut(const std::string& text, tagIxoPlatformShortcut& shortcut);
