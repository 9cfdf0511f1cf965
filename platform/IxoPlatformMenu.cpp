/*
 * Implements the menu model: packing of command codes, editing of item lists, search by command,
 * shortcut matching and deep copies. The menu bar's command methods go through FindCommand, which
 * walks menus and submenus depth first with FindIn. MatchShortcut normalises a key press and lets
 * MatchIn compare it with the parsed shortcut of each item it can reach. Command 0 stands for "no
 * command" throughout, so searches refuse it.
 */
#include "platform/IxoPlatformMenu.h"

#include <algorithm>
#include <array>
#include <cctype>

uint32_t IxoPlatformFourCC(const std::string& code)
{
    if (code.size() != 4)
        return 0;
    uint32_t value = 0;
    // Each step moves the earlier characters up one byte: "Save" becomes 0x53617665. The cast to
    // uint8_t stops a negative char from being sign-extended over the bytes already packed.
    for (const char c : code)
        value = (value << 8) | static_cast<uint8_t>(c);
    return value;
}

std::string IxoPlatformFourCCText(uint32_t code)
{
    std::string text(4, ' ');
    // The shift runs 24, 16, 8, 0, so the high byte comes first. Code 0 gives four NUL characters,
    // not an empty string.
    for (int i = 0; i < 4; ++i)
        text[static_cast<size_t>(i)] = static_cast<char>((code >> (24 - 8 * i)) & 0xFF);
    return text;
}

// --- CIxoPlatformMenu ---

tagIxoPlatformMenuItem* CIxoPlatformMenu::GetItem(int32_t index)
{
    if (index < 0 || index >= GetNumItems())
        return nullptr;
    // The pointer goes into the vector, so inserting, deleting or clearing items can invalidate
    // it.
    return &m_vItems[static_cast<size_t>(index)];
}

const tagIxoPlatformMenuItem* CIxoPlatformMenu::GetItem(int32_t index) const
{
    // The cast is sound because the other overload changes nothing itself.
    return const_cast<CIxoPlatformMenu*>(this)->GetItem(index);
}

void CIxoPlatformMenu::InsertItem(int32_t index, tagIxoPlatformMenuItem item)
{
    // In a menu of 3 items, index -1 inserts at the front and 99 appends at 3.
    const int32_t at = std::clamp(index, 0, GetNumItems());
    m_vItems.insert(m_vItems.begin() + at, std::move(item));
}

bool CIxoPlatformMenu::DeleteItem(int32_t index)
{
    if (index < 0 || index >= GetNumItems())
        return false;
    m_vItems.erase(m_vItems.begin() + index);
    return true;
}

int32_t CIxoPlatformMenu::FindCommand(uint32_t command) const
{
    // Separators and plain items without a command hold 0, so a search for 0 would hit one of
    // them.
    if (command == 0)
        return -1;
    for (size_t i = 0; i < m_vItems.size(); ++i)
    {
        if (m_vItems[i].command == command)
            return static_cast<int32_t>(i);
    }
    return -1;
}

std::shared_ptr<CIxoPlatformMenu> CIxoPlatformMenu::Clone() const
{
    auto copy = std::make_shared<CIxoPlatformMenu>(m_sTitle, m_iId);
    copy->m_vItems = m_vItems;
    // Copying the vector copies only the submenu pointers. Without this loop both menus would
    // share their submenus, and a change in one would show in the other.
    for (tagIxoPlatformMenuItem& item : copy->m_vItems)
    {
        if (item.submenu)
            item.submenu = item.submenu->Clone();
    }
    return copy;
}

// --- CIxoPlatformMenuBar ---

namespace
{
// Checks an item before its submenu, so a parent wins over a descendant with the same command. The
// outputs are written only on a match, and they name the menu that directly holds the item.
tagIxoPlatformMenuItem* FindIn(CIxoPlatformMenu& menu, uint32_t command, CIxoPlatformMenu** ppMenu, int32_t* pIndex)
{
    for (int32_t i = 0; i < menu.GetNumItems(); ++i)
    {
        tagIxoPlatformMenuItem* item = menu.GetItem(i);
        if (item->command == command)
        {
            if (ppMenu != nullptr)
                *ppMenu = &menu;
            if (pIndex != nullptr)
                *pIndex = i;
            return item;
        }
        if (item->submenu)
        {
            if (tagIxoPlatformMenuItem* found = FindIn(*item->submenu, command, ppMenu, pIndex))
                return found;
        }
    }
    return nullptr;
}

uint32_t MatchIn(const CIxoPlatformMenu& menu, const tagIxoPlatformShortcut& pressed)
{
    for (int32_t i = 0; i < menu.GetNumItems(); ++i)
    {
        const tagIxoPlatformMenuItem* item = menu.GetItem(i);
        // A disabled item is skipped together with its whole submenu, so shortcuts below it do not
        // fire.
        if (!item->enabled || item->separator)
            continue;
        if (item->submenu)
        {
            if (const uint32_t command = MatchIn(*item->submenu, pressed))
                return command;
            // An item with a submenu only leads to its children; its own shortcut is not compared.
            continue;
        }
        tagIxoPlatformShortcut shortcut;
        // The parsed shortcut is read only after parsing succeeded, since a failed parse can leave
        // modifier bits set. Disabled items were skipped above, so a later enabled item with the
        // same shortcut can still match.
        if (item->command != 0 && IxoPlatformParseShortcut(item->shortcut, shortcut) &&
            shortcut.modifiers == pressed.modifiers && shortcut.character == pressed.character)
            return item->command;
    }
    return 0;
}
}  // namespace

tagIxoPlatformMenuItem* CIxoPlatformMenuBar::FindCommand(uint32_t command, CIxoPlatformMenu** ppMenu, int32_t* pIndex)
{
    if (command == 0)
        return nullptr;
    for (const std::shared_ptr<CIxoPlatformMenu>& menu : m_vMenus)
    {
        if (tagIxoPlatformMenuItem* item = FindIn(*menu, command, ppMenu, pIndex))
            return item;
    }
    return nullptr;
}

const tagIxoPlatformMenuItem* CIxoPlatformMenuBar::FindCommand(uint32_t command) const
{
    return const_cast<CIxoPlatformMenuBar*>(this)->FindCommand(command, nullptr, nullptr);
}

// Changes the first match only; further items with the same command keep their state. CheckCommand
// and RenameCommand work the same way.
bool CIxoPlatformMenuBar::EnableCommand(uint32_t command, bool enabled)
{
    tagIxoPlatformMenuItem* item = FindCommand(command);
    if (item == nullptr)
        return false;
    item->enabled = enabled;
    return true;
}

bool CIxoPlatformMenuBar::CheckCommand(uint32_t command, bool checked)
{
    tagIxoPlatformMenuItem* item = FindCommand(command);
    if (item == nullptr)
        return false;
    item->checked = checked;
    return true;
}

bool CIxoPlatformMenuBar::RenameCommand(uint32_t command, const std::string& text)
{
    tagIxoPlatformMenuItem* item = FindCommand(command);
    if (item == nullptr)
        return false;
    item->text = text;
    return true;
}

// Reports the item's own flag. A disabled parent is not considered here, although MatchIn does
// skip such a branch.
bool CIxoPlatformMenuBar::IsCommandEnabled(uint32_t command) const
{
    const tagIxoPlatformMenuItem* item = FindCommand(command);
    return item != nullptr && item->enabled;
}

bool CIxoPlatformMenuBar::IsCommandChecked(uint32_t command) const
{
    const tagIxoPlatformMenuItem* item = FindCommand(command);
    return item != nullptr && item->checked;
}

std::string CIxoPlatformMenuBar::GetCommandText(uint32_t command) const
{
    const tagIxoPlatformMenuItem* item = FindCommand(command);
    return item != nullptr ? item->text : std::string();
}

uint32_t CIxoPlatformMenuBar::MatchShortcut(const tagIxoPlatformKeyEvent& event) const
{
    if (event.kind != EIxoPlatformKeyKind::Down || (event.modifiers & kIxoPlatformModCtrl) == 0)
        return 0;
    // Ctrl with S may arrive as 19, which becomes 19 + 64 = 83, 'S'. A plain 's' (115) reaches the
    // same value through toupper below.
    int32_t character = event.character;
    // With Ctrl held the toolkit may hand over the control character of the letter.
    if (character >= 1 && character <= 26)
        character += 'A' - 1;
    if (character <= 32 || character > 126)
        return 0;
    // Masking drops other modifier bits, which would otherwise defeat the exact comparison in
    // MatchIn.
    const tagIxoPlatformShortcut pressed{event.modifiers & (kIxoPlatformModShift | kIxoPlatformModCtrl | kIxoPlatformModAlt),
                                         std::toupper(character)};
    for (const std::shared_ptr<CIxoPlatformMenu>& menu : m_vMenus)
    {
        if (const uint32_t command = MatchIn(*menu, pressed))
            return command;
    }
    return 0;
}

std::unique_ptr<CIxoPlatformMenuBar> CIxoPlatformMenuBar::Clone() const
{
    auto copy = std::make_unique<CIxoPlatformMenuBar>(m_sName);
    // Each menu must be cloned, as copying the pointers would leave both bars editing the same
    // menus.
    for (const std::shared_ptr<CIxoPlatformMenu>& menu : m_vMenus)
        copy->m_vMenus.push_back(menu->Clone());
    return copy;
}

bool IxoPlatformParseShortcut(const std::string& text, tagIxoPlatformShortcut& shortcut)
{
    struct tagModifierName
    {
        const char* name;
        int32_t bit;
    };
    static constexpr std::array<tagModifierName, 3> names{{
        {"Ctrl+", kIxoPlatformModCtrl},
        {"Shift+", kIxoPlatformModShift},
        {"Alt+", kIxoPlatformModAlt},
    }};
    shortcut = {};
    std::string rest = text;
    bool progress = true;
    // Repeats until a pass strips nothing, so modifiers may come in either order. "Shift+Ctrl+N"
    // loses "Shift+" in the first pass and "Ctrl+" in the second, leaving "N".
    while (progress)
    {
        progress = false;
        for (const tagModifierName& modifier : names)
        {
            const std::string name = modifier.name;
            // The strict size test keeps at least one character: "Ctrl++" leaves "+", while
            // "Ctrl+" alone stays whole and is refused below.
            if (rest.size() > name.size() && rest.compare(0, name.size(), name) == 0)
            {
                shortcut.modifiers |= modifier.bit;
                rest.erase(0, name.size());
                progress = true;
            }
        }
    }
    // Ctrl is required, matching the test in MatchShortcut; "Shift+S" is refused.
    if (rest.size() != 1 || (shortcut.modifiers & kIxoPlatformModCtrl) == 0)
        return false;
    const unsigned char c = static_cast<unsigned char>(rest[0]);
    if (c <= 32 || c > 126)
        return false;
    shortcut.character = std::toupper(c);
    return true;
}
