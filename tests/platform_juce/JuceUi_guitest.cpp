// The frame's menu bar and pop-up menus on the real display: opened and chosen with real clicks.
#include "platform/IxoPlatformInterface.h"
#include "platform/juce/IxoJucePlatform.h"
#include "platform/juce/IxoJuceUi.h"
#include "tests/support/gui/XTestScreen.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace
{
constexpr int kTimeoutMs = 10000;

// Builds a JUCE platform with an open frame and the UI on top of it for each test, and collects
// the commands chosen from menus. Input goes through the X server while the test pumps the loop,
// or comes from a timer when the call under test blocks.
class CJuceUiTest : public ::testing::Test
{
protected:
    CJuceUiTest()
    {
        // Both registrations come before the scopes, which create their objects for the backend
        // asked for.
        IxoRegisterJucePlatform();
        IxoRegisterJuceUi();
        m_pPlatform = std::make_unique<CIxoPlatformScope>(EIxoPlatformBackend::Juce);
        Platform().CreateFrame("Lyrant Durid Editor", IxoPlatformMakeRect(40, 40, 900, 600));
        m_pUi = std::make_unique<CIxoPlatformUiScope>(m_pPlatform->Get());
        // The handler captures this, so the UI must not outlive m_vCommands; the destructor sees
        // to that.
        Ui().SetCommandHandler([this](uint32_t command) { m_vCommands.push_back(command); });
    }
    ~CJuceUiTest() override
    {
        // The UI was made from the platform and has to go first. Resetting both here, before any
        // member is destroyed, also keeps the command handler from reaching a dead vector.
        m_pUi.reset();
        m_pPlatform.reset();
    }

    // The casts hold because the constructor asks for the JUCE backend and registers the JUCE UI
    // for it.
    CIxoJucePlatform& Platform() const { return *static_cast<CIxoJucePlatform*>(m_pPlatform->Get()); }
    CIxoJuceUi& Ui() const { return *static_cast<CIxoJuceUi*>(m_pUi->Get()); }

    // Tests the condition after each pump and before looking at the clock, so a condition that
    // comes true in the last round still counts.
    bool WaitFor(const std::function<bool()>& condition, int timeoutMs = kTimeoutMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;)
        {
            Platform().PumpPending();
            if (condition())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // JUCE bounds go to the X server unscaled, which hits the centre only where JUCE's logical
    // pixels equal screen pixels.
    void ClickScreen(const juce::Rectangle<int>& screen) { m_screen.Click(screen.getCentreX(), screen.getCentreY()); }

    // The n-th item of the open pop-up window, once the window is showing and laid out.
    static juce::Component* PopupItem(juce::Component* window, int index)
    {
        // An index needs at least index + 1 children: index 2 is refused while the window has only
        // two. The pointer belongs to the pop-up and can die in any pump, so callers fetch it anew
        // instead of keeping it.
        if (window == nullptr || !window->isShowing() || window->getNumChildComponents() <= index)
            return nullptr;
        juce::Component* item = window->getChildComponent(index);
        // An item of 2 pixels or less is taken as not laid out yet, since a click on its centre
        // could miss.
        return item->isShowing() && item->getHeight() > 2 ? item : nullptr;
    }

    // The item is on screen: its pixels differ from the bare desk's.
    bool Drawn(juce::Component* item)
    {
        if (item == nullptr)
            return false;
        const tagIxoPlatformPoint origin = Platform().GetDeskScreenOrigin();
        const uint32_t desk = m_screen.Pixel(origin.x + 880, origin.y + 580);
        const juce::Rectangle<int> r = item->getScreenBounds();
        return m_screen.Pixel(r.getCentreX(), r.getCentreY()) != desk;
    }

    void Screenshot(const std::string& name)
    {
        const tagIxoPlatformPoint origin = Platform().GetDeskScreenOrigin();
        const tagIxoPlatformRect client = Platform().GetFrameClientRect();
        EXPECT_FALSE(m_screen.SavePng(name, origin.x, origin.y, client.Width(), client.Height()).empty()) << name;
    }

    std::unique_ptr<CIxoPlatformScope> m_pPlatform;
    std::unique_ptr<CIxoPlatformUiScope> m_pUi;
    CXTestScreen m_screen;
    std::vector<uint32_t> m_vCommands;
};

// Without LYRANT_RESOURCES the path is resources/ui/main.xml, relative to the working directory.
std::shared_ptr<CIxoPlatformInterfaceFile> MainFile()
{
    const char* folder = std::getenv("LYRANT_RESOURCES");
    return CIxoPlatformInterfaceFile::LoadFromFile(std::string(folder != nullptr ? folder : "resources") + "/ui/main.xml");
}

// Null if the file could not be loaded, so the caller has to check before using the bar.
std::shared_ptr<CIxoPlatformMenuBar> MainBar()
{
    const auto file = MainFile();
    return file != nullptr ? std::shared_ptr<CIxoPlatformMenuBar>(file->CreateMenuBar("MainMenuBar")) : nullptr;
}

// Ends the modal loop with the command's code.
class CStopListener : public CIxoPlatformDialogListener
{
public:
    explicit CStopListener(CIxoPlatform& platform) : m_platform(platform) {}
    // Commands other than these two are ignored and the dialog stays open. The code "ok  " needs
    // its two trailing spaces to fill four characters.
    void OnDialogCommand(uint32_t command, uint32_t, int32_t) override
    {
        if (command == IxoPlatformFourCC("not!"))
            m_platform.StopModal(-1);
        else if (command == IxoPlatformFourCC("ok  "))
            m_platform.StopModal(1);
    }

private:
    CIxoPlatform& m_platform;
};
}  // namespace

TEST_F(CJuceUiTest, MenuOpenedWithAClickDeliversTheChosenCommand)
{
    ASSERT_TRUE(m_screen.IsOpen()) << "no X display";
    const std::shared_ptr<CIxoPlatformMenuBar> bar = MainBar();
    ASSERT_NE(bar, nullptr);
    Ui().SetMenuBar(bar);
    juce::MenuBarComponent* barComponent = Ui().GetMenuBarComponent();
    ASSERT_NE(barComponent, nullptr);
    // The bar's items are its children, in menu order: File, Edit, ...
    ASSERT_TRUE(WaitFor([&] {
        // The number of children is checked before child 1 is asked for its width, as JUCE answers
        // null for an index out of range.
        return Platform().IsFrameShowing() && barComponent->isShowing() && barComponent->getNumChildComponents() >= 2 &&
               barComponent->getChildComponent(1)->getWidth() > 0;
    }));
    Screenshot("juce-ui-menu-bar");

    const uint32_t copy = IxoPlatformFourCC("copy");
    bool chosen = false;
    // Clicks can be lost while a menu is opening or closing, so the whole sequence is tried up to
    // five times. A round that gets no menu also uses up an attempt.
    for (int attempt = 0; attempt < 5 && !chosen; ++attempt)
    {
        // A menu left open by the round before is used as it is; only a closed one is opened again
        // with a click on Edit.
        if (Ui().GetOpenPopupWindow() == nullptr)
        {
            ClickScreen(barComponent->getChildComponent(1)->getScreenBounds());
            if (!WaitFor([&] { return Drawn(PopupItem(Ui().GetOpenPopupWindow(), 1)); }))
                continue;
            if (attempt == 0)
                Screenshot("juce-ui-edit-menu-open");
        }
        // Fetched anew after the wait and the screenshot, as the menu may have closed in the
        // meantime.
        juce::Component* item = PopupItem(Ui().GetOpenPopupWindow(), 1);  // Cut, Copy, ...
        if (item == nullptr)
            continue;
        ClickScreen(item->getScreenBounds());
        // A click the menu was not ready for leaves it open or closed; either way it is tried again.
        chosen = WaitFor([&] { return !m_vCommands.empty(); }, 3000);
    }
    ASSERT_TRUE(chosen);
    // Compares the whole list, so a retry that delivered the command twice fails here as well.
    EXPECT_EQ(m_vCommands, std::vector<uint32_t>{copy});
    EXPECT_TRUE(WaitFor([&] { return Ui().GetOpenPopupWindow() == nullptr; }));
}

TEST_F(CJuceUiTest, PopupMenuAnswersTheClickedItemOrNothing)
{
    ASSERT_TRUE(m_screen.IsOpen()) << "no X display";
    ASSERT_TRUE(WaitFor([&] { return Platform().IsFrameShowing(); }));
    CIxoPlatformMenu menu("values");
    for (const char* text : {"Zero", "One", "Two", "Three"})
    {
        tagIxoPlatformMenuItem item;
        item.text = text;
        // Inserting at the current count appends, so the texts get the indices 0 to 3 in this
        // order.
        menu.InsertItem(menu.GetNumItems(), item);
    }
    menu.GetItem(3)->checked = true;

    // Clicks come from the loop while the menu is tracked; they retry until the menu has answered.
    int32_t clicks = 0;
    bool screenshot = false;
    // TrackPopupMenu does not return until the menu has answered, so the click has to come from a
    // timer that fires inside it. Each tick does nothing until item 2 is on screen, and clicks
    // again if the earlier click had no effect.
    const IxoPlatformTimerId timer = Platform().CreateTimer(
        [&] {
            juce::Component* item = PopupItem(Ui().GetOpenPopupWindow(), 2);
            if (!Drawn(item))
                return;
            if (!screenshot)
            {
                Screenshot("juce-ui-popup-open");
                screenshot = true;
            }
            ++clicks;
            ClickScreen(item->getScreenBounds());
        },
        false);
    Platform().StartTimer(timer, 300, 700);
    tagIxoPlatformMenuChoice choice;
    const bool picked = Ui().TrackPopupMenu(menu, {200, 150}, 3, choice);
    // The callback refers to locals of this test and would go on clicking, so the timer ends as
    // soon as the menu has answered.
    Platform().DestroyTimer(timer);
    ASSERT_TRUE(picked) << clicks << " clicks";
    // The choice names the menu object itself and the index of "Two", counted from 0.
    EXPECT_EQ(choice.menu, &menu);
    EXPECT_EQ(choice.index, 2);

    // A click outside every menu dismisses it: nothing.
    const IxoPlatformTimerId outside = Platform().CreateTimer(
        [&] {
            // Waits for the menu to be drawn: a click sent before that would dismiss nothing.
            if (!Drawn(PopupItem(Ui().GetOpenPopupWindow(), 0)))
                return;
            const tagIxoPlatformPoint far = Platform().GetDeskScreenOrigin();
            m_screen.Click(far.x + 700, far.y + 500);
        },
        false);
    Platform().StartTimer(outside, 300, 700);
    // Filled with a menu and an index on purpose, so the checks below show that a dismissed menu
    // resets both to null and -1 and does not just leave them alone.
    tagIxoPlatformMenuChoice none{&menu, 7};
    EXPECT_FALSE(Ui().TrackPopupMenu(menu, {200, 150}, -1, none));
    Platform().DestroyTimer(outside);
    EXPECT_EQ(none.menu, nullptr);
    EXPECT_EQ(none.index, -1);
}

TEST_F(CJuceUiTest, DialogFromTheInterfaceFileIsCancelledWithEscape)
{
    ASSERT_TRUE(m_screen.IsOpen()) << "no X display";
    ASSERT_TRUE(WaitFor([&] { return Platform().IsFrameShowing(); }));
    const auto file = MainFile();
    ASSERT_NE(file, nullptr);
    // desc is a plain pointer from the file object, which stays in scope until the dialog is done.
    const tagIxoPlatformDialogDesc* desc = file->FindDialog("DialogPreferences");
    ASSERT_NE(desc, nullptr);
    std::unique_ptr<CIxoPlatformDialog> dialog = Ui().CreateDialog(*desc);
    const uint32_t x735 = IxoPlatformFourCC("X735");
    // The popup gets its entries before a value is set, so the value 1 has entries to refer to.
    for (const char* text : {"Not use MIDI IN device", "Port 1"})
        dialog->AddPopupItem(x735, 2000, text);
    dialog->SetItemValue(x735, 2000, 1);
    dialog->SetItemValue(x735, 2002, 1);
    dialog->SetItemEnabled(x735, 2000, false);
    CStopListener listener(Platform());
    dialog->SetListener(&listener);
    ASSERT_TRUE(dialog->Show());

    // Escape goes in once the dialog is on screen; it is pressed again until the loop has ended.
    bool screenshot = false;
    const IxoPlatformTimerId timer = Platform().CreateTimer(
        [&] {
            if (!dialog->IsVisible() || !Platform().IsFrameShowing())
                return;
            if (!screenshot)
            {
                Screenshot("juce-ui-preferences-dialog");
                screenshot = true;
            }
            // Escape is expected to reach the listener as the command "not!", which stops the loop
            // with -1. A key pressed before the dialog has the keyboard is lost, hence the repeat
            // on each tick.
            m_screen.PressKeysym(CXTestScreen::KeysymFor(EIxoPlatformNamedKey::Escape, 0));
        },
        false);
    Platform().StartTimer(timer, 500, 1500);
    // The begin and end calls enclose the loop and get the same argument. RunModal() blocks until
    // StopModal() and returns the code given there.
    Platform().BeginAppModal(nullptr);
    const int32_t result = Platform().RunModal();
    Platform().EndAppModal(nullptr);
    Platform().DestroyTimer(timer);
    EXPECT_EQ(result, -1);
    int32_t value = 0;
    // The dialog can still be read after the loop has ended, and cancelling has not changed the
    // item. value starts at 0, so the 1 has to come from the dialog.
    EXPECT_TRUE(dialog->GetItemValue(x735, 2002, value));
    EXPECT_EQ(value, 1);
    // The listener was declared after the dialog and would be destroyed first; this reset ends the
    // dialog while its listener still exists.
    dialog.reset();
}

TEST_F(CJuceUiTest, AlertAnswersItsDefaultButtonOnReturn)
{
    ASSERT_TRUE(m_screen.IsOpen()) << "no X display";
    ASSERT_TRUE(WaitFor([&] { return Platform().IsFrameShowing(); }));
    // RunAlert blocks, so Return comes from the timer. The callback does not check whether the
    // alert is up; a key sent too early is made good by the next tick.
    const IxoPlatformTimerId timer = Platform().CreateTimer(
        [&] { m_screen.PressKeysym(CXTestScreen::KeysymFor(EIxoPlatformNamedKey::Return, 0)); }, false);
    Platform().StartTimer(timer, 700, 1500);
    const tagIxoPlatformAlert alert{"Save changes?", "The document was changed.", EIxoPlatformAlertIcon::Caution,
                                    {"Yes", "Cancel", "No"}, 1, 2};
    EXPECT_EQ(Ui().RunAlert(alert), 1);
    Platform().DestroyTimer(timer);
    // An alert without buttons has to answer -1 by itself: the timer is gone, so no key would come
    // to close it.
    EXPECT_EQ(Ui().RunAlert(tagIxoPlatformAlert{"t", "m", EIxoPlatformAlertIcon::Note, {}, 1, 0}), -1);
}

namespace
{
// Searches depth first, starting with the root itself, and asks match only about components that
// really are a T. A null root gives null, so a window that was not found can be passed in
// directly. Callers have to name T, since it cannot be deduced from a lambda.
template <class T>
T* FindChild(juce::Component* root, const std::function<bool(T&)>& match)
{
    if (root == nullptr)
        return nullptr;
    if (auto* found = dynamic_cast<T*>(root); found != nullptr && match(*found))
        return found;
    for (int i = 0; i < root->getNumChildComponents(); ++i)
    {
        if (T* found = FindChild<T>(root->getChildComponent(i), match))
            return found;
    }
    return nullptr;
}

// Goes through the top-level components on the JUCE desktop and returns the first visible one with
// this name; null until the window is up.
juce::Component* FindShowingWindow(const juce::String& name)
{
    juce::Desktop& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        juce::Component* component = desktop.getComponent(i);
        if (component != nullptr && component->isShowing() && component->getName() == name)
            return component;
    }
    return nullptr;
}
}  // namespace

TEST_F(CJuceUiTest, OpenDialogChoosesOnlyFilesTheFilterAccepts)
{
    ASSERT_TRUE(m_screen.IsOpen()) << "no X display";
    ASSERT_TRUE(WaitFor([&] { return Platform().IsFrameShowing(); }));
    const juce::File folder = juce::File::createTempFile("ui-open");
    ASSERT_TRUE(folder.createDirectory());
    folder.getChildFile("good.dat").replaceWithText("30475AlD and more");
    folder.getChildFile("bad.dat").replaceWithText("something else");
    tagIxoPlatformFileDialog request;
    request.title = "Open Test";
    request.message = "Choose a file.";
    request.folder = folder.getFullPathName().toStdString();
    // Folders pass, so they stay reachable in the browser; a file passes only if its text begins
    // with the marker, whatever its name is.
    request.filter = [](const std::string& path, bool isFolder) {
        return isFolder || juce::File(juce::String::fromUTF8(path.c_str())).loadFileAsString().startsWith("30475AlD");
    };

    for (const char* name : {"good.dat", "bad.dat"})
    {
        SCOPED_TRACE(name);
        bool screenshot = false;
        const IxoPlatformTimerId timer = Platform().CreateTimer(
            [&] {
                // Looked up again on each tick, because the window belongs to the running dialog
                // and is a new one in the second round.
                juce::Component* box = FindShowingWindow("Open Test");
                auto* browser = FindChild<juce::FileBrowserComponent>(box, [](auto&) { return true; });
                auto* open = FindChild<juce::TextButton>(box, [](juce::TextButton& b) { return b.getButtonText() == "Open"; });
                if (browser == nullptr || open == nullptr || !Drawn(open))
                    return;
                if (!screenshot)
                {
                    Screenshot("juce-ui-open-dialog");
                    screenshot = true;
                }
                // The name is set on each tick just before the click, so a repeated click does not
                // depend on what the previous one left in the field.
                browser->setFileName(name);
                ClickScreen(open->getScreenBounds());
            },
            false);
        Platform().StartTimer(timer, 300, 1000);
        // Blocks until the dialog is over, with the timer above working it from inside.
        const tagIxoPlatformFileDialogResult result = Ui().RunFileDialog(request);
        Platform().DestroyTimer(timer);
        // Turned into a std::string so that the text is compared and not two pointers.
        if (std::string(name) == "good.dat")
        {
            EXPECT_EQ(result.status, EIxoPlatformFileDialogStatus::Accepted);
            EXPECT_EQ(result.path, folder.getChildFile("good.dat").getFullPathName().toStdString());
        }
        else
        {
            // No tick presses a cancel button, so this status has to come from choosing a file
            // that the filter refuses.
            EXPECT_EQ(result.status, EIxoPlatformFileDialogStatus::Cancelled);
        }
    }
    // The checks inside the loop are EXPECTs, which do not leave the test, so the folder is
    // removed even if one of them fails.
    folder.deleteRecursively();
}
