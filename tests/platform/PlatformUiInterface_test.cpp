// The interface file "main": its menu bars and dialog layouts as the program relies on them.
#include "platform/IxoPlatformInterface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>

namespace
{
uint32_t Code(const char* text) { return IxoPlatformFourCC(text); }
// The signature that each dialog item with an id must carry.
const uint32_t kX735 = IxoPlatformFourCC("X735");

// Loads the shipped interface file. Without LYRANT_RESOURCES the path is relative, so the test
// must then be started from the folder that holds "resources".
std::shared_ptr<CIxoPlatformInterfaceFile> LoadMain()
{
    const char* folder = std::getenv("LYRANT_RESOURCES");
    std::string error;
    auto file = CIxoPlatformInterfaceFile::LoadFromFile(std::string(folder != nullptr ? folder : "resources") + "/ui/main.xml", &error);
    // An ASSERT cannot be used in a function that returns a value, so this records the failure and
    // each caller asserts on the pointer again.
    EXPECT_NE(file, nullptr) << error;
    return file;
}

// Adds each entry before the entries of its submenu, to any depth. The pointers lead into the
// menu, so the bar must outlive the list.
void CollectItems(const CIxoPlatformMenu& menu, std::vector<const tagIxoPlatformMenuItem*>& items)
{
    for (int32_t i = 0; i < menu.GetNumItems(); ++i)
    {
        const tagIxoPlatformMenuItem* item = menu.GetItem(i);
        items.push_back(item);
        if (item->submenu)
            CollectItems(*item->submenu, items);
    }
}

std::vector<const tagIxoPlatformMenuItem*> AllItems(const CIxoPlatformMenuBar& bar)
{
    std::vector<const tagIxoPlatformMenuItem*> items;
    for (const auto& menu : bar.GetMenus())
        CollectItems(*menu, items);
    return items;
}

// The complete set of command codes for the main bar, 35 in all. A command added to or removed
// from the interface file must be changed here as well. Codes have four characters, so shorter
// ones are padded with blanks that count.
const char* const kEveryCommand[] = {
    "new ", "open", "NP01", "NP02", "NP03", "NP04", "NP05", "NP06", "IpKv", "IpMn", "Ip27", "save", "svas", "SvRp",
    "quit", "ClWn", "cut ", "copy", "past", "clea", "EdRs", "pref", "OpPr", "ShVL", "PrPg", "NxPg", "OpMM", "OpLW",
    "Abou", "MdRC", "MdTC", "MdRA", "MdTA", "MRAD", "MWAD",
};
}  // namespace

TEST(PlatformUiInterface, MainBarHoldsEveryCommandOnceWithDistinctShortcuts)
{
    const auto file = LoadMain();
    ASSERT_NE(file, nullptr);
    const auto bar = file->CreateMenuBar("MainMenuBar");
    ASSERT_NE(bar, nullptr);
    std::map<uint32_t, int> counts;
    std::set<std::string> shortcuts;
    for (const tagIxoPlatformMenuItem* item : AllItems(*bar))
    {
        // Entries without a command, such as separators and submenu titles, have 0 and are not
        // counted.
        if (item->command != 0)
            ++counts[item->command];
        if (!item->shortcut.empty())
        {
            tagIxoPlatformShortcut parsed;
            EXPECT_TRUE(IxoPlatformParseShortcut(item->shortcut, parsed)) << item->shortcut;
            // insert reports false for a text already in the set, which reveals two entries that
            // claim the same shortcut.
            EXPECT_TRUE(shortcuts.insert(item->shortcut).second) << "shortcut twice: " << item->shortcut;
        }
    }
    // A missing command reads as 0 and a doubled one as 2, so both fail here. The size check after
    // the loop catches the opposite mistake: a command in the bar that the list doesn't name.
    for (const char* code : kEveryCommand)
        EXPECT_EQ(counts[Code(code)], 1) << code;
    EXPECT_EQ(counts.size(), std::size(kEveryCommand));
    const tagIxoPlatformMenuItem* valueLayer = bar->FindCommand(Code("ShVL"));
    ASSERT_NE(valueLayer, nullptr);
    // Pins the item's numeric id, which is separate from its command code.
    EXPECT_EQ(valueLayer->id, 54000);

    // The main loop checks that shortcuts parse and differ; this table fixes which key belongs to
    // which common command.
    const struct
    {
        const char* code;
        const char* shortcut;
    } usual[] = {{"new ", "Ctrl+N"}, {"open", "Ctrl+O"}, {"save", "Ctrl+S"}, {"svas", "Ctrl+Shift+S"},
                 {"quit", "Ctrl+Q"}, {"cut ", "Ctrl+X"}, {"copy", "Ctrl+C"}, {"past", "Ctrl+V"}};
    for (const auto& row : usual)
        EXPECT_EQ(bar->FindCommand(Code(row.code))->shortcut, row.shortcut) << row.code;
}

// Checks both directions: commands such as New, Open and Quit must be there, while those that
// save, edit or page through a document must be missing altogether and not just disabled.
TEST(PlatformUiInterface, EmptyBarHoldsOnlyWhatWorksWithoutADocument)
{
    const auto file = LoadMain();
    ASSERT_NE(file, nullptr);
    const auto bar = file->CreateMenuBar("EmptyMenuBar");
    ASSERT_NE(bar, nullptr);
    for (const char* code : {"new ", "open", "NP01", "NP06", "IpKv", "IpMn", "Ip27", "pref", "quit", "OpMM", "OpLW", "Abou"})
        EXPECT_NE(bar->FindCommand(Code(code)), nullptr) << code;
    for (const char* code : {"save", "svas", "SvRp", "ClWn", "cut ", "copy", "past", "clea", "EdRs", "MdRA", "MdTC", "PrPg", "ShVL"})
        EXPECT_EQ(bar->FindCommand(Code(code)), nullptr) << code;
}

// Compares each dialog with a table of ids and kinds, checks the layout, and finally checks some
// of the commands behind the items.
TEST(PlatformUiInterface, DialogsHoldExactlyTheirItems)
{
    using K = EIxoPlatformDialogItemKind;
    const struct
    {
        const char* dialog;
        std::map<int32_t, K> items;
    } cases[] = {
        {"DialogPreferences", {{2000, K::PopUp}, {2001, K::PopUp}, {2002, K::CheckBox}, {2003, K::PopUp},
                               {2004, K::CheckBox}, {2005, K::PopUp}, {1, K::PushButton}, {2, K::PushButton}}},
        {"DialogProgramInfo", {{1020, K::EditText}, {1017, K::EditText}, {1019, K::EditText}, {1021, K::PopUp},
                               {1, K::PushButton}, {2, K::PushButton}}},
        {"DialogProgress", {{9000, K::PushButton}, {9001, K::ProgressBar}, {9002, K::StaticText}}},
        {"DialogMapValue", {{1023, K::PopUp}, {1024, K::StaticText}, {1, K::PushButton}, {2, K::PushButton}}},
    };
    const auto file = LoadMain();
    ASSERT_NE(file, nullptr);
    for (const auto& c : cases)
    {
        // Adds the dialog's name to any failure inside the loop, as the messages below give just
        // the item id.
        SCOPED_TRACE(c.dialog);
        const tagIxoPlatformDialogDesc* dialog = file->FindDialog(c.dialog);
        ASSERT_NE(dialog, nullptr);
        std::map<int32_t, K> found;
        std::vector<tagIxoPlatformRect> placed;
        for (const tagIxoPlatformDialogItemDesc& item : dialog->items)
        {
            const tagIxoPlatformRect& r = item.bounds;
            // An item may touch the right or bottom edge but not pass it. An empty rectangle fails
            // too, since such an item could not be seen or hit.
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= dialog->width && r.bottom <= dialog->height && !r.IsEmpty())
                << "item " << item.id << " outside the dialog";
            // Compares with the items placed earlier, so each pair is tested once.
            for (const tagIxoPlatformRect& other : placed)
                EXPECT_TRUE(IxoPlatformIntersectRect(r, other).IsEmpty()) << "item " << item.id << " overlaps";
            placed.push_back(r);
            // Items with id 0 are not addressed by code. They had to pass the layout checks above
            // but need no signature and no row in the table.
            if (item.id == 0)
                continue;
            EXPECT_EQ(item.signature, kX735);
            EXPECT_TRUE(found.emplace(item.id, item.kind).second) << "id twice: " << item.id;
        }
        // Equal maps mean that no item is missing, none is extra and each has the expected kind.
        EXPECT_EQ(found, c.items);
    }
    // The commands the dialogs answer to.
    auto command = [&](const char* dialog, int32_t id) {
        for (const auto& item : file->FindDialog(dialog)->items)
            if (item.id == id)
                return item.command;
        return 0u;
    };
    EXPECT_EQ(command("DialogPreferences", 1), Code("ok  "));
    EXPECT_EQ(command("DialogPreferences", 2), Code("not!"));
    EXPECT_EQ(command("DialogPreferences", 2002), Code("Katd"));
    // This button's command is the plain number 9000, equal to its id, and not a four-character
    // code.
    EXPECT_EQ(command("DialogProgress", 9000), 9000u);
}

// Text cut off inside a tag, a different root element and a file that does not exist each give
// null instead of a partly filled object.
TEST(PlatformUiInterface, BrokenOrForeignTextIsRefused)
{
    std::string error;
    EXPECT_EQ(CIxoPlatformInterfaceFile::LoadFromText("<Interface><MenuBar", &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(CIxoPlatformInterfaceFile::LoadFromText("<Other/>", &error), nullptr);
    EXPECT_EQ(CIxoPlatformInterfaceFile::LoadFromFile("/nonexistent/main.xml", &error), nullptr);
    // An interface without content is still valid and loads. Its lookups then return null for
    // names it does not hold. The error argument may be left out.
    const auto file = CIxoPlatformInterfaceFile::LoadFromText("<Interface name='x'/>");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->CreateMenuBar("MainMenuBar"), nullptr);
    EXPECT_EQ(file->FindDialog("DialogPreferences"), nullptr);
}
