// The scripted services: pop-up answers, alerts, file dialogs, dialogs inside a modal loop, shortcuts.
#include "platform/headless/IxoHeadlessPlatform.h"
#include "platform/headless/IxoHeadlessUi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{
uint32_t Code(const char* text) { return IxoPlatformFourCC(text); }
// The dialog items of this file carry this signature, and lookups name an item by signature and id
// together, so both must agree.
const uint32_t kX735 = IxoPlatformFourCC("X735");

// Builds one menu entry. A separator still needs a text argument, and a submenu turns the entry
// into a title that opens another menu.
tagIxoPlatformMenuItem Item(const char* text, bool enabled = true, bool separator = false,
                            std::shared_ptr<CIxoPlatformMenu> submenu = nullptr)
{
    tagIxoPlatformMenuItem item;
    item.text = text;
    item.enabled = enabled;
    item.separator = separator;
    item.submenu = std::move(submenu);
    return item;
}

// Builds a dialog item without bounds, since these tests address items by id and never by
// position. A command of 0 stands for an item that needs none, such as the edit field below.
tagIxoPlatformDialogItemDesc DialogItem(EIxoPlatformDialogItemKind kind, int32_t id, uint32_t command = 0)
{
    tagIxoPlatformDialogItemDesc item;
    item.kind = kind;
    item.signature = kX735;
    item.id = id;
    item.command = command;
    return item;
}

// Gives each case its own headless platform, UI services and frame. Scripts and logged requests
// therefore start empty, and a case may count requests from zero.
class CHeadlessUiTest : public ::testing::Test
{
protected:
    CHeadlessUiTest() : m_platform(EIxoPlatformBackend::Headless), m_ui(m_platform.Get())
    {
        // The constructor body runs after both scopes exist, so the frame is made on a platform
        // that already has its UI services.
        m_platform.Get()->CreateFrame("Lyrant Durid Editor", tagIxoPlatformRect{0, 0, 800, 600});
    }
    // The downcast holds because the constructor asks the scope for the headless backend.
    CIxoHeadlessPlatform* Platform() const { return static_cast<CIxoHeadlessPlatform*>(m_platform.Get()); }
    CIxoHeadlessUi* Ui() const { return CIxoHeadlessUi::Get(); }

    // The entry indexes matter to the pop-up cases: 0 can be chosen, 1 is disabled, 2 is a
    // separator and 3 opens a submenu with two entries of its own.
    static CIxoPlatformMenu MakeMenu()
    {
        CIxoPlatformMenu menu("m");
        auto sub = std::make_shared<CIxoPlatformMenu>("sub", 3);
        sub->InsertItem(0, Item("S0"));
        sub->InsertItem(1, Item("S1"));
        menu.InsertItem(0, Item("A"));
        menu.InsertItem(1, Item("B", false));
        menu.InsertItem(2, Item("-", true, true));
        menu.InsertItem(3, Item("Sub", true, false, sub));
        return menu;
    }

    // Must stay declared before m_ui: members are constructed in this order and destroyed in
    // reverse, and m_ui is built from m_platform.Get().
    CIxoPlatformScope m_platform;
    CIxoPlatformUiScope m_ui;
};
}  // namespace

TEST_F(CHeadlessUiTest, ScopeMakesTheServicesCurrentAndKeepsTheStrip)
{
    ASSERT_NE(Ui(), nullptr);
    EXPECT_EQ(IxoGetPlatformUi(), Ui());
    EXPECT_EQ(Platform()->GetMenuBarHeight(), kIxoPlatformMenuBarHeight);
}

// Runs the same menu against one scripted path after another and checks both the return value and
// the choice that is written back.
TEST_F(CHeadlessUiTest, PopupAnswersTheScriptOrNothing)
{
    const CIxoPlatformMenu menu = MakeMenu();
    // A path holds one index per menu level. {3, 1} goes through entry 3 into its submenu and
    // picks entry 1 there, so the reported menu is the submenu and the index is relative to it.
    // {3} alone stops on the title and chooses nothing.
    const struct
    {
        std::vector<int32_t> script;  // empty: nothing scripted
        const CIxoPlatformMenu* menu;
        int32_t index;
    } cases[] = {
        {{}, nullptr, -1},
        {{-1}, nullptr, -1},
        {{0}, &menu, 0},
        {{1}, nullptr, -1},     // disabled
        {{2}, nullptr, -1},     // separator
        {{3}, nullptr, -1},     // a submenu title is no choice
        {{9}, nullptr, -1},     // outside
        {{3, 1}, menu.GetItem(3)->submenu.get(), 1},
    };
    for (const auto& c : cases)
    {
        // An empty path is not scripted at all, so the first case tests the answer given when no
        // script is waiting.
        if (!c.script.empty())
            Ui()->ScriptPopupPath(c.script);
        // Starts with a valid menu and index 5, so a refused choice passes only if the call itself
        // resets them to null and -1.
        tagIxoPlatformMenuChoice choice{&menu, 5};
        const bool chosen = Ui()->TrackPopupMenu(menu, {10, 20}, 2, choice);
        EXPECT_EQ(chosen, c.menu != nullptr);
        EXPECT_EQ(choice.menu, c.menu);
        EXPECT_EQ(choice.index, c.index);
    }
    // The last case logged the pop-up with the position and preselection it was given. The four
    // texts are the top-level entries, with the disabled one and the separator included and the
    // submenu's entries left out.
    const tagIxoHeadlessRequest& last = Ui()->GetRequests().back();
    EXPECT_EQ(last.kind, EIxoHeadlessRequest::Popup);
    EXPECT_EQ(last.point.y, 20);
    EXPECT_EQ(last.preselect, 2);
    EXPECT_EQ(last.texts.size(), 4u);
}

TEST_F(CHeadlessUiTest, AlertsAnswerTheScriptWithinTheirButtons)
{
    // Button answers count from 1, so with two buttons the valid answers are 1 and 2.
    tagIxoPlatformAlert alert{"Main", "More", EIxoPlatformAlertIcon::Caution, {"Yes", "No"}, 1, 2};
    EXPECT_EQ(Ui()->RunAlert(alert), 2);  // unscripted: the cancel button
    Ui()->ScriptAlert(1);
    EXPECT_EQ(Ui()->RunAlert(alert), 1);
    // Each scripted answer serves one alert. An answer beyond the buttons gives -1 and does not
    // fall back to the cancel button.
    Ui()->ScriptAlert(3);
    EXPECT_EQ(Ui()->RunAlert(alert), -1);  // no third button
    Ui()->ScriptAlert(-1);
    EXPECT_EQ(Ui()->RunAlert(alert), -1);
    // Nothing is scripted any more, and the cancel button 2 would exist among these four, so the
    // -1 comes from the number of buttons. An alert without buttons is refused in the same way.
    alert.buttons = {"1", "2", "3", "4"};
    EXPECT_EQ(Ui()->RunAlert(alert), -1);
    alert.buttons.clear();
    EXPECT_EQ(Ui()->RunAlert(alert), -1);
    // Requests are kept in call order, so front() is still the first alert although later ones
    // were refused.
    EXPECT_EQ(Ui()->GetRequests().front().icon, EIxoPlatformAlertIcon::Caution);
    EXPECT_EQ(Ui()->GetRequests().front().title, "Main");
}

// Follows a dialog through its whole life: the script types and clicks, the click sends a command
// to the listener, the listener stops the modal loop, and RunModal hands the listener's result
// back.
TEST_F(CHeadlessUiTest, ScriptedDialogRunsInsideTheModalLoop)
{
    tagIxoPlatformDialogDesc desc;
    desc.name = "DialogX";
    desc.items.push_back(DialogItem(EIxoPlatformDialogItemKind::EditText, 5));
    desc.items.push_back(DialogItem(EIxoPlatformDialogItemKind::PushButton, 1, Code("ok  ")));
    std::unique_ptr<CIxoPlatformDialog> dialog = Ui()->CreateDialog(desc);

    struct CListener : CIxoPlatformDialogListener
    {
        CIxoPlatform* platform = nullptr;
        void OnDialogCommand(uint32_t command, uint32_t, int32_t) override
        {
            // In this test nothing else stops the loop, so RunModal would not return if the click
            // failed to deliver this command.
            if (command == IxoPlatformFourCC("ok  "))
                platform->StopModal(1);
        }
    } listener;
    listener.platform = Platform();
    dialog->SetListener(&listener);
    // The script is found by the dialog's name, which must equal desc.name. It acts through the
    // item's signature and id, as a user would through the window.
    Ui()->ScriptDialog("DialogX", [](CIxoHeadlessDialog& d) {
        d.TypeText(IxoPlatformFourCC("X735"), 5, "typed");
        d.Click(IxoPlatformFourCC("X735"), 1);
    });
    ASSERT_TRUE(dialog->Show());
    Platform()->BeginAppModal(nullptr);
    EXPECT_EQ(Platform()->RunModal(), 1);
    Platform()->EndAppModal(nullptr);
    // Ending the loop neither hides the dialog nor clears its items: the typed text can still be
    // read, and the dialog counts as visible until it is destroyed.
    EXPECT_EQ(dialog->GetItemText(kX735, 5), "typed");
    EXPECT_EQ(Ui()->GetVisibleDialogs().size(), 1u);
    dialog.reset();
    EXPECT_TRUE(Ui()->GetVisibleDialogs().empty());
}

TEST_F(CHeadlessUiTest, OpenDialogOffersOnlyWhatTheFilterShows)
{
    // The process id keeps test runs going on at the same time out of each other's folders.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("ui-open-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "sub");
    // The filter below reads eight bytes. This file begins with the eight it looks for, while
    // bad.dat holds only seven, so there the read itself fails.
    std::ofstream(folder / "good.dat") << "30475AlD....";
    std::ofstream(folder / "bad.dat") << "nothing";
    tagIxoPlatformFileDialog request;
    // Folders pass without being opened, so they stay in the list. For a file, both a full read of
    // eight bytes and the right content are needed.
    request.filter = [](const std::string& path, bool isFolder) {
        if (isFolder)
            return true;
        std::ifstream in(path);
        std::string head(8, '\0');
        return static_cast<bool>(in.read(head.data(), 8)) && head == "30475AlD";
    };
    // Scripted files are used up in order, one for each dialog. The first names a file the filter
    // hides, which ends as a cancel and not as an accepted path.
    Ui()->ScriptOpenFile((folder / "bad.dat").string());
    Ui()->ScriptOpenFile((folder / "good.dat").string());
    EXPECT_EQ(Ui()->RunFileDialog(request).status, EIxoPlatformFileDialogStatus::Cancelled);
    const tagIxoPlatformFileDialogResult result = Ui()->RunFileDialog(request);
    EXPECT_EQ(result.status, EIxoPlatformFileDialogStatus::Accepted);
    EXPECT_EQ(result.path, (folder / "good.dat").string());
    // The log holds bare names without the folder, in this order, and bad.dat is missing because
    // the filter refused it.
    const std::vector<std::string> shown{"good.dat", "sub"};
    EXPECT_EQ(Ui()->GetRequests().back().shown, shown);
    std::filesystem::remove_all(folder);
}

// Saves four times and counts the logged requests, since a question about replacing is logged as
// an alert of its own after the file dialog.
TEST_F(CHeadlessUiTest, SaveDialogAsksBeforeReplacing)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("ui-save-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "old.txt") << "keep";
    tagIxoPlatformFileDialog request;
    request.save = true;

    Ui()->ScriptSaveFile((folder / "new.txt").string());
    EXPECT_EQ(Ui()->RunFileDialog(request).status, EIxoPlatformFileDialogStatus::Accepted);
    EXPECT_EQ(Ui()->GetRequests().size(), 1u);  // nothing to replace, nothing asked

    // Answer 2 declines the replacement, so the whole dialog is cancelled. The log grows from one
    // entry to three: the second file dialog and its alert.
    Ui()->ScriptSaveFile((folder / "old.txt").string());
    Ui()->ScriptAlert(2);
    EXPECT_EQ(Ui()->RunFileDialog(request).status, EIxoPlatformFileDialogStatus::Cancelled);
    // Asserted and not merely expected, because the next line reads index 2.
    ASSERT_EQ(Ui()->GetRequests().size(), 3u);
    EXPECT_EQ(Ui()->GetRequests()[2].kind, EIxoHeadlessRequest::Alert);

    Ui()->ScriptSaveFile((folder / "old.txt").string());  // unscripted question: not replaced
    EXPECT_EQ(Ui()->RunFileDialog(request).status, EIxoPlatformFileDialogStatus::Cancelled);

    Ui()->ScriptSaveFile((folder / "old.txt").string());
    // Answer 1 agrees to the replacement, and only then is the path of an existing file accepted.
    Ui()->ScriptAlert(1);
    EXPECT_EQ(Ui()->RunFileDialog(request).status, EIxoPlatformFileDialogStatus::Accepted);
    std::filesystem::remove_all(folder);
}

// Sends the same key in several states and records which presses become commands.
TEST_F(CHeadlessUiTest, ShortcutsReachTheCommandHandlerBeforeAnyWindow)
{
    // The test keeps its own pointer to the bar, so items it disables later change in the very bar
    // that the UI searches.
    auto bar = std::make_shared<CIxoPlatformMenuBar>("b");
    auto menu = std::make_shared<CIxoPlatformMenu>("File");
    tagIxoPlatformMenuItem item = Item("New");
    item.command = Code("new ");
    item.shortcut = "Ctrl+N";
    menu->InsertItem(0, item);
    bar->GetMenus().push_back(menu);
    Ui()->SetMenuBar(bar);
    std::vector<uint32_t> commands;
    Ui()->SetCommandHandler([&](uint32_t command) { commands.push_back(command); });

    // Of the four presses only this one counts. The second lacks Ctrl, the third falls inside an
    // app-modal section, and the fourth meets a disabled item, so exactly one command is recorded.
    Platform()->InjectKeyPress(EIxoPlatformNamedKey::None, 'n', kIxoPlatformModCtrl);
    Platform()->InjectKeyPress(EIxoPlatformNamedKey::None, 'n', 0);
    Platform()->BeginAppModal(nullptr);
    Platform()->InjectKeyPress(EIxoPlatformNamedKey::None, 'n', kIxoPlatformModCtrl);  // a dialog's key
    Platform()->EndAppModal(nullptr);
    bar->EnableCommand(Code("new "), false);
    Platform()->InjectKeyPress(EIxoPlatformNamedKey::None, 'n', kIxoPlatformModCtrl);
    EXPECT_EQ(commands, std::vector<uint32_t>{Code("new ")});

    // Choosing from the menu obeys the same enabled state as the shortcut and ends in the same
    // handler, which brings the count to two.
    EXPECT_FALSE(Ui()->ChooseMenuCommand(Code("new ")));
    bar->EnableCommand(Code("new "), true);
    EXPECT_TRUE(Ui()->ChooseMenuCommand(Code("new ")));
    EXPECT_EQ(commands.size(), 2u);
}
