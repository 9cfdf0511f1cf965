// The menu model, shortcuts, dialog items and the in-process clipboard.
#include "platform/IxoPlatformClipboard.h"
#include "platform/IxoPlatformDialog.h"
#include "platform/IxoPlatformInterface.h"
#include "platform/IxoPlatformMenu.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace
{
uint32_t Code(const char* text) { return IxoPlatformFourCC(text); }

// One small interface shared by the cases below. It holds a command inside a submenu, a checked
// item and a disabled one, and a dialog whose items cover a pop-up, a range, a default button and
// a cancel button. The expected indexes, values and ids in the tests come from this text.
const char* const kBarXml = R"(<Interface name="t">
  <MenuBar name="Bar">
    <Menu title="File">
      <Item text="New" command="new " shortcut="Ctrl+N"/>
      <Item text="Presets"><Menu title="Presets" id="7"><Item text="One" command="NP01" shortcut="Ctrl+1"/></Menu></Item>
      <Separator/>
      <Item text="Save As" command="svas" shortcut="Ctrl+Shift+S"/>
      <Item text="Save" command="save" shortcut="Ctrl+S" enabled="false"/>
    </Menu>
    <Menu title="Window"><Item text="Show Value Layer" command="ShVL" checked="true"/></Menu>
  </MenuBar>
  <Dialog name="D" title="T" width="300" height="200">
    <PopUp id="10" x="0" y="0" width="10" height="10"><Choice text="a"/><Choice text="b"/></PopUp>
    <CheckBox id="11" command="Katd" x="0" y="20" width="10" height="10"/>
    <ProgressBar id="12" minimum="0" maximum="100" x="0" y="40" width="10" height="10"/>
    <EditText id="13" x="0" y="60" width="10" height="10" text="abc"/>
    <PushButton id="1" command="ok  " default="true" x="0" y="80" width="10" height="10"/>
    <PushButton id="2" command="not!" cancel="true" x="0" y="100" width="10" height="10"/>
  </Dialog>
</Interface>)";

// The items in the text above name no signature, and the tests find them under this one, so it is
// what the loader gives them by default.
const uint32_t kX735 = IxoPlatformFourCC("X735");

// Makes a key event from a character and modifiers; the kind is a key press unless a case asks for
// another.
tagIxoPlatformKeyEvent Key(int32_t character, int32_t modifiers, EIxoPlatformKeyKind kind = EIxoPlatformKeyKind::Down)
{
    tagIxoPlatformKeyEvent event;
    event.kind = kind;
    event.character = character;
    event.modifiers = modifiers;
    return event;
}

// Records commands with their item ids in order of arrival, so a test can compare the whole
// sequence at once. Close requests are counted apart from the commands.
class CRecordingListener : public CIxoPlatformDialogListener
{
public:
    void OnDialogCommand(uint32_t command, uint32_t, int32_t id) override { commands.emplace_back(command, id); }
    void OnDialogClose() override { ++closes; }
    // Returning false leaves Escape to the dialog, which then presses its cancel button; true
    // means the listener has dealt with it.
    bool OnDialogEscape() override { return handleEscape; }

    std::vector<std::pair<uint32_t, int32_t>> commands;
    int closes = 0;
    bool handleEscape = false;
};

// Fills in the window functions with stubs so that the item logic of the base class can be tested
// without any window.
class CModelDialog : public CIxoPlatformDialog
{
public:
    using CIxoPlatformDialog::CIxoPlatformDialog;
    bool Show() override { return true; }
    void Hide() override {}
    bool IsVisible() const override { return false; }
};
}  // namespace

TEST(PlatformUiModel, CommandsAreFoundThroughSubmenusAndChangedInPlace)
{
    const auto file = CIxoPlatformInterfaceFile::LoadFromText(kBarXml);
    ASSERT_NE(file, nullptr);
    auto bar = file->CreateMenuBar("Bar");
    ASSERT_NE(bar, nullptr);
    CIxoPlatformMenu* menu = nullptr;
    int32_t index = -1;
    // The search goes into submenus and reports the menu that really holds the item: the one with
    // id 7, where the item is entry 0, not the File menu above it.
    ASSERT_NE(bar->FindCommand(Code("NP01"), &menu, &index), nullptr);
    EXPECT_EQ(menu->GetId(), 7);
    EXPECT_EQ(index, 0);

    EXPECT_TRUE(bar->IsCommandChecked(Code("ShVL")));
    // These calls return whether the command was found, not the new state, so switching the check
    // off also gives true.
    EXPECT_TRUE(bar->CheckCommand(Code("ShVL"), false));
    EXPECT_FALSE(bar->IsCommandChecked(Code("ShVL")));
    EXPECT_TRUE(bar->RenameCommand(Code("NP01"), "First (A/B)"));
    EXPECT_EQ(bar->GetCommandText(Code("NP01")), "First (A/B)");
    EXPECT_FALSE(bar->IsCommandEnabled(Code("save")));
    EXPECT_TRUE(bar->EnableCommand(Code("save"), true));
    EXPECT_TRUE(bar->IsCommandEnabled(Code("save")));
    // An unknown code changes nothing and gives false. Code 0 is never enabled, so items without a
    // command cannot be taken for a match.
    EXPECT_FALSE(bar->EnableCommand(Code("zzzz"), true));
    EXPECT_FALSE(bar->IsCommandEnabled(0));

    // A fresh copy from the file is untouched by changes to an earlier one.
    EXPECT_TRUE(file->CreateMenuBar("Bar")->IsCommandChecked(Code("ShVL")));
}

// A match needs a key press, exactly the shortcut's modifiers and an enabled item. An extra Alt
// spoils Ctrl+N, and Shift decides between Save As and the disabled Save.
TEST(PlatformUiModel, ShortcutsMatchEnabledItemsOnly)
{
    // The loaded file is gone after this statement; the bar is a copy of its own and stays usable.
    const auto bar = CIxoPlatformInterfaceFile::LoadFromText(kBarXml)->CreateMenuBar("Bar");
    // Upper and lower case letters match alike. With Ctrl held a key may also arrive as its
    // control character: N is the 14th letter, hence 14.
    const struct
    {
        int32_t character;
        int32_t modifiers;
        EIxoPlatformKeyKind kind;
        const char* expected;  // null: no match
    } cases[] = {
        {'n', kIxoPlatformModCtrl, EIxoPlatformKeyKind::Down, "new "},
        {'N', kIxoPlatformModCtrl, EIxoPlatformKeyKind::Down, "new "},
        {14, kIxoPlatformModCtrl, EIxoPlatformKeyKind::Down, "new "},  // the control character of N
        {'n', 0, EIxoPlatformKeyKind::Down, nullptr},
        {'n', kIxoPlatformModCtrl | kIxoPlatformModAlt, EIxoPlatformKeyKind::Down, nullptr},
        {'n', kIxoPlatformModCtrl, EIxoPlatformKeyKind::Up, nullptr},
        {'S', kIxoPlatformModCtrl | kIxoPlatformModShift, EIxoPlatformKeyKind::Down, "svas"},
        {'s', kIxoPlatformModCtrl, EIxoPlatformKeyKind::Down, nullptr},  // Save is disabled
        {'1', kIxoPlatformModCtrl, EIxoPlatformKeyKind::Down, "NP01"},
    };
    for (const auto& c : cases)
    {
        // MatchShortcut answers 0 when nothing fits, so the null in the table becomes 0.
        const uint32_t expected = c.expected != nullptr ? Code(c.expected) : 0;
        EXPECT_EQ(bar->MatchShortcut(Key(c.character, c.modifiers, c.kind)), expected) << c.character << "/" << c.modifiers;
    }
}

// Takes one dialog through pop-up, range, check box and button handling. The steps build on each
// other, and the recorded commands at the end cover the whole sequence.
TEST(PlatformUiModel, DialogItemsKeepTheirRangesAndReportChanges)
{
    const auto file = CIxoPlatformInterfaceFile::LoadFromText(kBarXml);
    CModelDialog dialog(*file->FindDialog("D"));
    CRecordingListener listener;
    dialog.SetListener(&listener);

    int32_t value = -1;
    EXPECT_EQ(dialog.GetPopupItemCount(kX735, 10), 2);
    // A pop-up's value counts its entries from 1, so adding a third raises the maximum to 3. The 9
    // set below is cut to 3, and the item's text is then that of the chosen entry, "c".
    EXPECT_TRUE(dialog.AddPopupItem(kX735, 10, "c"));
    EXPECT_TRUE(dialog.GetItemMaximum(kX735, 10, value));
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(dialog.SetItemValue(kX735, 10, 9));  // clamped to the entries
    EXPECT_TRUE(dialog.GetItemValue(kX735, 10, value));
    EXPECT_EQ(value, 3);
    EXPECT_EQ(dialog.GetItemText(kX735, 10), "c");
    std::string text;
    // Entry texts are counted from 0, unlike the value, so with three entries index 3 is already
    // outside.
    EXPECT_FALSE(dialog.GetPopupItemText(kX735, 10, 3, text));
    // With no entries left there is nothing to choose, and the value falls from 3 to 0.
    EXPECT_TRUE(dialog.ClearPopupItems(kX735, 10));
    EXPECT_TRUE(dialog.GetItemValue(kX735, 10, value));
    EXPECT_EQ(value, 0);

    // The bar runs from 0 to 100, so 150 is accepted but stored as 100.
    EXPECT_TRUE(dialog.SetItemValue(kX735, 12, 150));
    EXPECT_TRUE(dialog.GetItemValue(kX735, 12, value));
    EXPECT_EQ(value, 100);
    EXPECT_FALSE(dialog.SetItemValue(IxoPlatformFourCC("XXXX"), 12, 1));  // another signature
    EXPECT_EQ(dialog.GetItemText(kX735, 13), "abc");

    // Pressing a check box turns it from 0 to 1 and also sends its command, the first one in the
    // list below.
    EXPECT_TRUE(dialog.PressItem(kX735, 11));
    EXPECT_TRUE(dialog.GetItemValue(kX735, 11, value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(dialog.SetItemEnabled(kX735, 1, false));
    // A disabled button refuses the press and sends nothing. Return goes through the default
    // button and is silent for the same reason, while Escape reaches the cancel button, which is
    // still enabled.
    EXPECT_FALSE(dialog.PressItem(kX735, 1));
    dialog.PressReturn();  // the default button is disabled
    dialog.PressEscape();
    const std::vector<std::pair<uint32_t, int32_t>> expected{{Code("Katd"), 11}, {Code("not!"), 2}};
    EXPECT_EQ(listener.commands, expected);

    // Now the listener claims Escape, so the cancel button is not pressed and no command arrives.
    listener.commands.clear();
    listener.handleEscape = true;
    dialog.PressEscape();
    EXPECT_TRUE(listener.commands.empty());
    // The close box calls OnDialogClose and does not go through the cancel button.
    dialog.PressCloseBox();
    EXPECT_EQ(listener.closes, 1);
}

TEST(PlatformUiModel, FormatIdsArePointerSizedAndStable)
{
    // The id type has to be as wide as a pointer on every platform the test is compiled for.
    static_assert(sizeof(IxoPlatformFormat) == sizeof(void*));
    const IxoPlatformFormat a = IxoPlatformRegisterFormat("x30475DragProgram");
    EXPECT_NE(a, 0u);
    // The name is put together at run time, so the same id shows that names are compared by
    // content and not by address.
    EXPECT_EQ(IxoPlatformRegisterFormat(std::string("x30475Drag") + "Program"), a);
    EXPECT_NE(IxoPlatformRegisterFormat("x30475DragBank"), a);
    EXPECT_EQ(IxoPlatformFormatName(a), "x30475DragProgram");
    // 0 is the answer for a name that cannot be registered, so no valid format may have it.
    EXPECT_EQ(IxoPlatformRegisterFormat(""), 0u);
}

// The clipboard holds a single record: the second SetData replaces the first although its format
// differs, and asking for the old format then yields nothing.
TEST(PlatformUiModel, ClipboardHoldsOneRecordAndNeverCopiesPastIt)
{
    CIxoPlatformClipboard& clipboard = CIxoPlatformClipboard::Get();
    const IxoPlatformFormat a = IxoPlatformRegisterFormat("test-a");
    const IxoPlatformFormat b = IxoPlatformRegisterFormat("test-b");
    const std::array<uint8_t, 4> data{1, 2, 3, 4};
    ASSERT_TRUE(clipboard.SetData(a, data.data(), data.size()));
    ASSERT_TRUE(clipboard.SetData(b, data.data(), 2));
    EXPECT_FALSE(clipboard.IsFormatAvailable(a));
    EXPECT_EQ(clipboard.GetSize(a), 0u);
    EXPECT_EQ(clipboard.GetSize(b), 2u);

    std::array<uint8_t, 8> buffer{};
    // The filler shows how far GetData writes. The buffer has room for eight bytes, but the record
    // has two, so byte 2 must still be 0xEE.
    buffer.fill(0xEE);
    EXPECT_EQ(clipboard.GetData(b, buffer.data(), buffer.size()), 2u);
    EXPECT_EQ(buffer[1], 2);
    EXPECT_EQ(buffer[2], 0xEE);
    EXPECT_EQ(clipboard.GetData(a, buffer.data(), buffer.size()), 0u);
    // Without a destination nothing is copied, and the count is 0 although the record exists.
    EXPECT_EQ(clipboard.GetData(b, nullptr, 2), 0u);

    EXPECT_FALSE(clipboard.SetData(b, nullptr, 3));  // a failed write leaves the clipboard empty
    EXPECT_FALSE(clipboard.IsFormatAvailable(b));
    // The clipboard is one object for the whole process, so it is emptied for the tests that
    // follow.
    clipboard.Empty();
}
