/*
 * Puts the program's menus, dialogs, alerts, file chooser and drag image on screen with JUCE
 * widgets and carries the user's answers back to the toolkit-neutral classes. Calls that must
 * return an answer start an asynchronous JUCE menu or modal window, then run the platform's own
 * loop with RunModal until the completion callback stores the result and calls StopModal. Dialog
 * presses and value changes are deferred through JUCE's message queue, while menu bar commands are
 * posted to the platform. The menu bar, dialogs and alerts place themselves by the platform's desk
 * component, which is null while there is no frame.
 */
#include "platform/juce/IxoJuceUi.h"

#include "platform/juce/IxoJucePlatform.h"
#include "platform/juce/IxoJuceX11.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <deque>
#include <map>
#include <vector>

namespace
{
juce::String Text(const std::string& text) { return juce::String::fromUTF8(text.c_str()); }

// Keeps one notification from running inside the widget callback that caused it: the listener may
// destroy the dialog, widgets and all.
template <class Owner, class Action>
void Later(Owner* owner, Action action)
{
    // The pointer turns null when the owner is destroyed before the message arrives, and the
    // action is then dropped. An action may therefore also capture the dialog that has the owner
    // as a member, since the two die together.
    juce::Component::SafePointer<Owner> safe(owner);
    juce::MessageManager::callAsync([safe, action]() {
        if (safe != nullptr)
            action(*safe);
    });
}

// Menus map their JUCE item ids to (menu, index); ids start at 1.
struct tagMenuTarget
{
    const CIxoPlatformMenu* menu = nullptr;
    int32_t index = -1;
    // Copied when the menu is built, so a menu bar choice can be run without going back to the
    // menu item.
    uint32_t command = 0;
};

// Fills the popup depth first and appends one target per selectable item, so a menu and its
// submenus share a single run of ids. For Open, a submenu holding A and B, then Quit, the ids are
// 1, 2, 3 and 4, and targets[id - 1] finds the entry. Separators and submenu headings get no id.
// preselectId is left untouched when the preselected index names no selectable item.
juce::PopupMenu BuildMenu(const CIxoPlatformMenu& menu, std::vector<tagMenuTarget>& targets, int32_t preselect,
                          int& preselectId)
{
    juce::PopupMenu popup;
    for (int32_t i = 0; i < menu.GetNumItems(); ++i)
    {
        const tagIxoPlatformMenuItem& item = *menu.GetItem(i);
        if (item.separator)
        {
            popup.addSeparator();
            continue;
        }
        if (item.submenu)
        {
            // The preselected index counts within the outermost menu, so submenus are given -1,
            // which matches no item.
            int ignored = 0;
            popup.addSubMenu(Text(item.text), BuildMenu(*item.submenu, targets, -1, ignored), item.enabled);
            continue;
        }
        targets.push_back({&menu, i, item.command});
        juce::PopupMenu::Item entry(Text(item.text));
        entry.itemID = static_cast<int>(targets.size());
        entry.isEnabled = item.enabled;
        entry.isTicked = item.checked;
        entry.shortcutKeyDescription = Text(item.shortcut);
        if (i == preselect)
            preselectId = entry.itemID;
        popup.addItem(std::move(entry));
    }
    return popup;
}

juce::MessageBoxIconType IconOf(EIxoPlatformAlertIcon icon)
{
    switch (icon)
    {
    case EIxoPlatformAlertIcon::Plain: return juce::MessageBoxIconType::NoIcon;
    case EIxoPlatformAlertIcon::Note: return juce::MessageBoxIconType::InfoIcon;
    // JUCE has no separate stop icon, so both severities show the warning sign.
    case EIxoPlatformAlertIcon::Caution:
    case EIxoPlatformAlertIcon::Stop: return juce::MessageBoxIconType::WarningIcon;
    }
    return juce::MessageBoxIconType::NoIcon;
}

// GetOpenPopupWindow compares this name to tell the drag image from a popup menu.
constexpr const char* kDragImageName = "IxoDragImage";
}  // namespace

// ---------------------------------------------------------------------------------------------

class CIxoJuceUi::CImpl : public juce::MenuBarModel, private juce::ComponentListener
{
public:
    CImpl(CIxoJuceUi& owner, CIxoJucePlatform& platform) : m_owner(owner), m_platform(platform) {}

    ~CImpl() override
    {
        // The desk holds this object as a listener and the bar as a child, so both are withdrawn
        // first. The bar refers to this model in turn and has to be destroyed while the model
        // still exists.
        DetachBar();
        m_pBarComponent.reset();
    }

    // The bar sits in the desk's strip once there is a desk.
    void Attach()
    {
        juce::Component* desk = m_platform.GetDeskComponent();
        // Repeated calls do nothing while the desk stays the same. A new desk takes the bar over,
        // and without a desk the bar stays detached until a later call finds one.
        if (desk == m_pDesk)
            return;
        DetachBar();
        m_pDesk = desk;
        if (m_pDesk == nullptr)
            return;
        if (!m_pBarComponent)
            m_pBarComponent = std::make_unique<juce::MenuBarComponent>(this);
        m_pDesk->addAndMakeVisible(*m_pBarComponent);
        m_pDesk->addComponentListener(this);
        Layout();
    }

    void Changed()
    {
        // Menus may be set before there is a frame, so each change is another chance to attach.
        // Dropping the old targets makes a late selection fail the range check in menuItemSelected
        // instead of running an outdated command.
        Attach();
        m_vBarTargets.clear();
        menuItemsChanged();
    }

    // The component can outlast its desk, so it is handed out only while it is attached.
    juce::MenuBarComponent* GetBar() const { return m_pDesk != nullptr ? m_pBarComponent.get() : nullptr; }
    juce::Component* GetDesk() const { return m_platform.GetDeskComponent(); }
    CIxoJucePlatform& Platform() const { return m_platform; }

    tagIxoPlatformPoint ToScreen(const tagIxoPlatformPoint& global) const
    {
        // With the desk's origin at screen (100, 50), global (20, 30) becomes screen (120, 80).
        const tagIxoPlatformPoint origin = m_platform.GetDeskScreenOrigin();
        return {origin.x + global.x, origin.y + global.y};
    }

    // Set while TrackPopupMenu waits for an answer; a nested call sees it and returns false.
    bool m_bPopupOpen = false;

private:
    void DetachBar()
    {
        if (m_pDesk == nullptr)
            return;
        m_pDesk->removeComponentListener(this);
        if (m_pBarComponent)
            m_pDesk->removeChildComponent(m_pBarComponent.get());
        m_pDesk = nullptr;
    }

    void Layout()
    {
        if (m_pDesk != nullptr && m_pBarComponent)
            m_pBarComponent->setBounds(0, 0, m_pDesk->getWidth(), m_platform.GetMenuBarHeight());
    }

    void componentMovedOrResized(juce::Component&, bool, bool) override { Layout(); }
    void componentBeingDeleted(juce::Component& component) override
    {
        // Forgetting the desk here keeps DetachBar from touching a deleted component. It also lets
        // Attach recognise the next desk as new, even if it is allocated at the same address.
        if (&component == m_pDesk)
        {
            m_pDesk->removeComponentListener(this);
            m_pDesk = nullptr;
        }
    }

    juce::StringArray getMenuBarNames() override
    {
        juce::StringArray names;
        if (const CIxoPlatformMenuBar* bar = m_owner.GetMenuBar())
        {
            for (const auto& menu : bar->GetMenus())
                names.add(Text(menu->GetTitle()));
        }
        return names;
    }

    // Read afresh each time a menu opens, so enabled states, check marks and texts are current.
    juce::PopupMenu getMenuForIndex(int topLevelMenuIndex, const juce::String&) override
    {
        const CIxoPlatformMenuBar* bar = m_owner.GetMenuBar();
        if (bar == nullptr || topLevelMenuIndex < 0 || topLevelMenuIndex >= static_cast<int>(bar->GetMenus().size()))
            return {};
        // Ids start again at 1 for each menu, so the targets describe the menu that was opened
        // last.
        m_vBarTargets.clear();
        int ignored = 0;
        return BuildMenu(*bar->GetMenus()[static_cast<size_t>(topLevelMenuIndex)], m_vBarTargets, -1, ignored);
    }

    void menuItemSelected(int menuItemID, int) override
    {
        if (menuItemID < 1 || menuItemID > static_cast<int>(m_vBarTargets.size()))
            return;
        // Taken by value, because the targets may have been rebuilt by the time the posted call
        // runs.
        const uint32_t command = m_vBarTargets[static_cast<size_t>(menuItemID - 1)].command;
        // Commands run from the loop, not from inside the menu's own callback.
        CIxoJuceUi* owner = &m_owner;
        m_platform.Post([owner, command]() { owner->ChooseCommand(command); });
    }

    CIxoJuceUi& m_owner;
    CIxoJucePlatform& m_platform;
    // Borrowed from the platform; null while the bar is detached.
    juce::Component* m_pDesk = nullptr;
    std::unique_ptr<juce::MenuBarComponent> m_pBarComponent;
    std::vector<tagMenuTarget> m_vBarTargets;
};

// ---------------------------------------------------------------------------------------------

namespace
{
class CJuceDialog;

// The dialog's content: one widget per item, placed as the layout says.
class CDialogContent : public juce::Component, private juce::Timer
{
public:
    // The content accepts the focus itself, so Escape and Return still work in a dialog where no
    // item has it.
    explicit CDialogContent(CJuceDialog& owner) : m_owner(owner) { setWantsKeyboardFocus(true); }
    ~CDialogContent() override { stopTimer(); }
    bool keyPressed(const juce::KeyPress& key) override;

    // The window is mapped some time after it is made visible; the keyboard focus follows once it is.
    void TakeFocusWhenShown(juce::Component* target)
    {
        // A new call replaces the earlier target and starts the count again, so the latest request
        // wins.
        m_pFocusTarget = target != nullptr ? target : this;
        m_iFocusTries = 0;
        startTimer(20);
    }

    CJuceDialog& m_owner;

private:
    void timerCallback() override
    {
        // If the target widget has been deleted in the meantime, the content takes its place.
        juce::Component* target = m_pFocusTarget != nullptr ? m_pFocusTarget.getComponent() : this;
        // At 20 ms a tick, 250 tries last about five seconds. The limit keeps a dialog that never
        // gets the focus from polling for as long as it lives.
        if (++m_iFocusTries > 250 || target == nullptr)
        {
            stopTimer();
            return;
        }
        if (!isShowing() || getPeer() == nullptr)
            return;
        // Passing true also accepts a focused child, which matters for widgets built from several
        // components.
        if (target->hasKeyboardFocus(true))
        {
            stopTimer();
            return;
        }
        // A widget receives keys only while its window has the focus, so the window is raised
        // first. The timer keeps running, and the next tick checks whether the request worked.
        if (!getPeer()->isFocused())
            getTopLevelComponent()->toFront(true);
        target->grabKeyboardFocus();
    }

    juce::Component::SafePointer<juce::Component> m_pFocusTarget;
    int m_iFocusTries = 0;
};

class CDialogWindow : public juce::DocumentWindow
{
public:
    CDialogWindow(const juce::String& title, CJuceDialog& owner)
        : juce::DocumentWindow(title,
                               juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId),
                               juce::DocumentWindow::closeButton, true),
          m_owner(owner)
    {
        setUsingNativeTitleBar(true);
        // The frame is a separate top-level window, and clicking it would otherwise raise it over
        // the dialog.
        setAlwaysOnTop(true);
    }
    void closeButtonPressed() override;
    // Escape and Return reach the window itself when the platform gave it the focus.
    bool keyPressed(const juce::KeyPress& key) override;
    // The focus the window gets on activation goes on to the dialog's focus item.
    void focusGained(FocusChangeType cause) override;

private:
    CJuceDialog& m_owner;
};

// Mirrors the base dialog's items in JUCE widgets. User actions travel from a widget to
// NotifyValue, NotifyText or NotifyPressed; item changes arrive in OnItemChanged, which updates
// the widget without a JUCE notification so that the two directions do not feed each other.
class CJuceDialog : public CIxoPlatformDialog
{
public:
    CJuceDialog(const tagIxoPlatformDialogDesc& desc, CIxoJuceUi::CImpl& ui)
        : CIxoPlatformDialog(desc), m_ui(ui), m_window(Text(desc.title), *this), m_content(*this)
    {
        // The content needs its size before it is handed over, because the window then fits itself
        // around it.
        m_content.setSize(desc.width, desc.height);
        for (size_t i = 0; i < GetItems().size(); ++i)
            MakeWidget(static_cast<int32_t>(i));
        m_window.setContentNonOwned(&m_content, true);
    }

    ~CJuceDialog() override
    {
        // Hiding comes first, so the focus returns to the frame while the window still exists. The
        // window is then told to let go of the content, which it does not own.
        Hide();
        m_window.clearContentComponent();
    }

    bool Show() override
    {
        if (juce::Component* desk = m_ui.GetDesk())
            m_window.centreAroundComponent(desk, m_window.getWidth(), m_window.getHeight());
        m_window.setVisible(true);
        m_window.toFront(true);
        // Without a focus item m_iFocus is -1, Widget returns null and the content takes the keys.
        m_content.TakeFocusWhenShown(Widget(m_iFocus));
        return true;
    }
    void Hide() override
    {
        // A second Hide, such as the destructor's, must not pull the focus away from whatever has
        // it by then.
        if (!m_window.isVisible())
            return;
        m_window.setVisible(false);
        // The keys go back to the frame.
        if (juce::Component* desk = m_ui.GetDesk())
        {
            desk->getTopLevelComponent()->toFront(true);
            desk->grabKeyboardFocus();
        }
    }
    bool IsVisible() const override { return m_window.isVisible(); }

    // Gives null for -1 and for an item whose widget has not been made yet; callers rely on both.
    juce::Component* Widget(int32_t index) const
    {
        return index >= 0 && index < static_cast<int32_t>(m_vWidgets.size()) ? m_vWidgets[static_cast<size_t>(index)].get()
                                                                              : nullptr;
    }
    juce::DocumentWindow& Window() { return m_window; }

    void RestoreFocus() { m_content.TakeFocusWhenShown(Widget(m_iFocus)); }
    CDialogContent& Content() { return m_content; }

    using CIxoPlatformDialog::PressCloseBox;
    using CIxoPlatformDialog::PressEscape;
    using CIxoPlatformDialog::PressReturn;

private:
    // Runs once per item in item order, which keeps the widgets and progress indices parallel to
    // GetItems().
    void MakeWidget(int32_t index)
    {
        const tagItem& item = GetItems()[static_cast<size_t>(index)];
        const tagIxoPlatformRect& r = item.desc.bounds;
        std::unique_ptr<juce::Component> widget;
        switch (item.desc.kind)
        {
        case EIxoPlatformDialogItemKind::PopUp:
        {
            auto box = std::make_unique<juce::ComboBox>();
            box->onChange = [this, index, raw = box.get()]() {
                // The value is read now and reported later. The id is the 1-based number of the
                // choice, as OnItemChanged assigns it, so the first choice reports 1.
                const int value = raw->getSelectedId();
                Later(&m_content, [this, index, value](CDialogContent&) { NotifyValue(index, value); });
            };
            widget = std::move(box);
            break;
        }
        case EIxoPlatformDialogItemKind::CheckBox:
        {
            auto toggle = std::make_unique<juce::ToggleButton>(Text(item.text));
            toggle->onClick = [this, index, raw = toggle.get()]() {
                const int value = raw->getToggleState() ? 1 : 0;
                Later(&m_content, [this, index, value](CDialogContent&) { NotifyValue(index, value); });
            };
            widget = std::move(toggle);
            break;
        }
        case EIxoPlatformDialogItemKind::EditText:
        {
            auto editor = std::make_unique<juce::TextEditor>();
            // Text is passed on directly rather than through Later, so it reaches NotifyText
            // before a Return that is queued afterwards is handled.
            editor->onTextChange = [this, index, raw = editor.get()]() { NotifyText(index, raw->getText().toStdString()); };
            editor->onReturnKey = [this]() { Later(&m_content, [this](CDialogContent&) { PressReturn(); }); };
            editor->onEscapeKey = [this]() { Later(&m_content, [this](CDialogContent&) { PressEscape(); }); };
            widget = std::move(editor);
            break;
        }
        case EIxoPlatformDialogItemKind::StaticText: widget = std::make_unique<juce::Label>(); break;
        case EIxoPlatformDialogItemKind::ProgressBar:
            // The progress bar keeps a reference to its double. A deque leaves existing elements
            // in place when it grows at the end, where a vector could move them and leave the bars
            // with dangling references.
            widget = std::make_unique<juce::ProgressBar>(m_dProgress.emplace_back(0.0));
            break;
        case EIxoPlatformDialogItemKind::PushButton:
        {
            auto button = std::make_unique<juce::TextButton>(Text(item.text));
            button->onClick = [this, index]() { Later(&m_content, [this, index](CDialogContent&) { NotifyPressed(index); }); };
            widget = std::move(button);
            break;
        }
        }
        widget->setBounds(r.left, r.top, r.Width(), r.Height());
        m_content.addAndMakeVisible(*widget);
        // Items other than progress bars store -1: a label followed by two bars gives -1, 0, 1.
        m_vProgressIndex.push_back(item.desc.kind == EIxoPlatformDialogItemKind::ProgressBar
                                       ? static_cast<int32_t>(m_dProgress.size()) - 1
                                       : -1);
        m_vWidgets.push_back(std::move(widget));
        // The initial state is applied through the same path as later changes. This has to follow
        // the push, since OnItemChanged finds the widget by its index.
        OnItemChanged(index);
    }

    void OnItemChanged(int32_t index) override
    {
        // A negative index means the dialog itself rather than an item, and refreshes the title.
        if (index < 0)
        {
            m_window.setName(Text(GetTitle()));
            return;
        }
        juce::Component* widget = Widget(index);
        if (widget == nullptr)
            return;  // still being made
        const tagItem& item = GetItems()[static_cast<size_t>(index)];
        widget->setEnabled(item.enabled);
        switch (item.desc.kind)
        {
        case EIxoPlatformDialogItemKind::PopUp:
        {
            auto* box = static_cast<juce::ComboBox*>(widget);
            // The choices are rebuilt on each change. Clearing also drops the selection, so the
            // value is applied again once the entries are back; 0 matches no entry and leaves the
            // box without a selection.
            box->clear(juce::dontSendNotification);
            for (size_t i = 0; i < item.choices.size(); ++i)
                box->addItem(Text(item.choices[i]), static_cast<int>(i) + 1);
            box->setSelectedId(item.value, juce::dontSendNotification);
            break;
        }
        case EIxoPlatformDialogItemKind::CheckBox:
            static_cast<juce::ToggleButton*>(widget)->setToggleState(item.value != 0, juce::dontSendNotification);
            static_cast<juce::ToggleButton*>(widget)->setButtonText(Text(item.text));
            break;
        case EIxoPlatformDialogItemKind::EditText:
        {
            auto* editor = static_cast<juce::TextEditor*>(widget);
            // An editor that already shows this text is left alone, which keeps the user's caret
            // and selection.
            if (editor->getText().toStdString() != item.text)
                editor->setText(Text(item.text), false);
            break;
        }
        case EIxoPlatformDialogItemKind::StaticText:
            static_cast<juce::Label*>(widget)->setText(Text(item.text), juce::dontSendNotification);
            break;
        case EIxoPlatformDialogItemKind::ProgressBar:
        {
            // With minimum 10, maximum 50 and value 20 the bar shows 10 / 40 = 0.25. An empty or
            // reversed range shows 0, and a value outside the range is clamped to an end of the
            // bar.
            const int32_t span = item.maximum - item.minimum;
            const double fraction = span > 0 ? static_cast<double>(item.value - item.minimum) / span : 0.0;
            m_dProgress[static_cast<size_t>(m_vProgressIndex[static_cast<size_t>(index)])] = std::clamp(fraction, 0.0, 1.0);
            widget->repaint();
            break;
        }
        case EIxoPlatformDialogItemKind::PushButton:
            static_cast<juce::TextButton*>(widget)->setButtonText(Text(item.text));
            break;
        }
    }

    void OnFocusChanged(int32_t index) override
    {
        // Remembered even while the dialog is hidden, so that Show can apply it.
        m_iFocus = index;
        if (m_window.isVisible())
            m_content.TakeFocusWhenShown(Widget(index));
    }

    CIxoJuceUi::CImpl& m_ui;
    CDialogWindow m_window;
    CDialogContent m_content;
    // Destroyed before m_content, so each widget leaves its parent while the parent still exists.
    std::vector<std::unique_ptr<juce::Component>> m_vWidgets;
    std::deque<double> m_dProgress;  // the progress bars read these in place
    std::vector<int32_t> m_vProgressIndex;
    // Index of the item that should have the keyboard focus, or -1 for the content itself.
    int32_t m_iFocus = -1;
};

// JUCE offers a key to the focused component and then to its parents, so this sees what the
// focused widget did not use. Only the key code is compared, which makes Shift+Return count as
// Return. Returning true stops the key from going further.
bool CDialogContent::keyPressed(const juce::KeyPress& key)
{
    if (key.isKeyCode(juce::KeyPress::escapeKey))
    {
        Later(this, [](CDialogContent& self) { self.m_owner.PressEscape(); });
        return true;
    }
    if (key.isKeyCode(juce::KeyPress::returnKey))
    {
        Later(this, [](CDialogContent& self) { self.m_owner.PressReturn(); });
        return true;
    }
    return false;
}

bool CDialogWindow::keyPressed(const juce::KeyPress& key)
{
    return m_owner.Content().keyPressed(key) || juce::DocumentWindow::keyPressed(key);
}

void CDialogWindow::focusGained(FocusChangeType cause)
{
    juce::DocumentWindow::focusGained(cause);
    // Handing the focus on goes through the timer again, so it also works when the window is
    // activated before it is fully shown.
    m_owner.RestoreFocus();
}

void CDialogWindow::closeButtonPressed()
{
    CJuceDialog* owner = &m_owner;
    // The plain owner pointer is covered by the window's own lifetime: the window is a member of
    // the dialog, so when the dialog is gone Later drops the call.
    Later(this, [owner](CDialogWindow&) { owner->PressCloseBox(); });
}

// The drag image: follows the pointer, never takes input.
class CDragImage : public juce::Component
{
public:
    CDragImage(const tagIxoPlatformPixels& pixels) : juce::Component(kDragImageName)
    {
        // The pixels are copied into an image of its own, so the caller's buffer is not needed for
        // painting.
        m_image = juce::Image(juce::Image::ARGB, std::max(pixels.width, 1), std::max(pixels.height, 1), true);
        {
            juce::Image::BitmapData bits(m_image, juce::Image::BitmapData::writeOnly);
            for (int32_t y = 0; y < pixels.height; ++y)
            {
                for (int32_t x = 0; x < pixels.width; ++x)
                {
                    const uint32_t p = pixels.Row(y)[x];
                    // JUCE reads the value as alpha, red, green, blue from the top byte down.
                    // Alpha is cut to three quarters, about 191 for an opaque pixel, so the drop
                    // target stays visible underneath.
                    bits.setPixelColour(x, y, juce::Colour(p).withMultipliedAlpha(0.75f));
                }
            }
        }
        setSize(m_image.getWidth(), m_image.getHeight());
        // The image sits under the pointer, so it must let input through to the windows below. The
        // peer flag asks for the same at the level of the native window.
        setInterceptsMouseClicks(false, false);
        setAlwaysOnTop(true);
        setOpaque(false);
        addToDesktop(juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresMouseClicks);
    }
    void paint(juce::Graphics& g) override { g.drawImageAt(m_image, 0, 0); }

private:
    juce::Image m_image;
};

// Moves the image along, then tells the session.
class CImageTracker : public CIxoPlatformDragTracker
{
public:
    CImageTracker(CIxoPlatformDragTracker& inner, CIxoJuceUi& ui, CDragImage* image, tagIxoPlatformPoint offset)
        : m_inner(inner), m_ui(ui), m_pImage(image), m_offset(offset)
    {
    }
    void OnDragMove(const tagIxoPlatformPoint& global, int32_t modifiers) override
    {
        Place(global);
        m_inner.OnDragMove(global, modifiers);
    }
    void OnDragRelease(const tagIxoPlatformPoint& global, int32_t modifiers) override
    {
        // Hidden before the session hears of the release, so the image does not linger while the
        // drop is being handled.
        if (m_pImage != nullptr)
            m_pImage->setVisible(false);
        m_inner.OnDragRelease(global, modifiers);
    }
    void Place(const tagIxoPlatformPoint& global)
    {
        if (m_pImage == nullptr)
            return;
        const tagIxoPlatformPoint screen = m_ui.GlobalToScreen(global);
        // The offset leads from the pointer to the image's top left corner: a pointer at screen
        // (200, 150) with offset (-16, -8) places it at (184, 142). The first call also makes the
        // image visible.
        m_pImage->setTopLeftPosition(screen.x + m_offset.x, screen.y + m_offset.y);
        m_pImage->setVisible(true);
    }

private:
    // Borrowed for a single drag, as is the image below; RunDragLoop keeps the image alive longer
    // than this object.
    CIxoPlatformDragTracker& m_inner;
    CIxoJuceUi& m_ui;
    CDragImage* m_pImage;
    tagIxoPlatformPoint m_offset;
};

// A file filter over the caller's test.
class CContentFilter : public juce::FileFilter
{
public:
    explicit CContentFilter(const std::function<bool(const std::string&, bool)>& filter)
        : juce::FileFilter("Suitable files"), m_filter(filter)
    {
    }
    bool isFileSuitable(const juce::File& file) const override
    {
        // An empty filter accepts everything. The second argument is false for a file and true for
        // a folder.
        return !m_filter || m_filter(file.getFullPathName().toStdString(), false);
    }
    bool isDirectorySuitable(const juce::File& folder) const override
    {
        return !m_filter || m_filter(folder.getFullPathName().toStdString(), true);
    }

private:
    // Held by reference, so the caller's function must outlive this object; RunFileDialog uses
    // both within one call.
    const std::function<bool(const std::string&, bool)>& m_filter;
};
}  // namespace

// ---------------------------------------------------------------------------------------------

void IxoRegisterJuceUi()
{
    IxoRegisterPlatformUiBackend(EIxoPlatformBackend::Juce, [](CIxoPlatform& platform) -> std::unique_ptr<CIxoPlatformUi> {
        return std::make_unique<CIxoJuceUi>(platform);
    });
}

// The registration pairs this class with the Juce backend. The cast is unchecked and depends on
// the platform being a CIxoJucePlatform.
CIxoJuceUi::CIxoJuceUi(CIxoPlatform& platform)
    : CIxoPlatformUi(platform), m_pImpl(std::make_unique<CImpl>(*this, static_cast<CIxoJucePlatform&>(platform)))
{
}

CIxoJuceUi::~CIxoJuceUi() = default;

void CIxoJuceUi::SetMenuBar(std::shared_ptr<CIxoPlatformMenuBar> bar)
{
    // The base takes the new bar first, because the model reads it through GetMenuBar once the
    // component refreshes.
    CIxoPlatformUi::SetMenuBar(std::move(bar));
    m_pImpl->Changed();
}

void CIxoJuceUi::RefreshMenuBar() { m_pImpl->Changed(); }

juce::MenuBarComponent* CIxoJuceUi::GetMenuBarComponent() const
{
    // Attaching on demand picks up a frame that was created after the last menu change.
    m_pImpl->Attach();
    return m_pImpl->GetBar();
}

juce::Component* CIxoJuceUi::GetOpenPopupWindow() const
{
    juce::Desktop& desktop = juce::Desktop::getInstance();
    // Walks from the front of the desktop to the back, so with several popups open the frontmost
    // one is found. Skipping TopLevelWindow rules out dialogs and alerts.
    for (int i = desktop.getNumComponents(); --i >= 0;)
    {
        juce::Component* component = desktop.getComponent(i);
        if (component == nullptr || !component->isShowing() || component->getName() == kDragImageName ||
            dynamic_cast<juce::TopLevelWindow*>(component) != nullptr)
            continue;
        return component;
    }
    return nullptr;
}

tagIxoPlatformPoint CIxoJuceUi::GlobalToScreen(const tagIxoPlatformPoint& global) const { return m_pImpl->ToScreen(global); }

bool CIxoJuceUi::TrackPopupMenu(const CIxoPlatformMenu& menu, tagIxoPlatformPoint global, int32_t preselect,
                                tagIxoPlatformMenuChoice& choice)
{
    // Cleared before the first return, so a false result comes with an empty choice.
    choice = {};
    if (m_pImpl->m_bPopupOpen || menu.GetNumItems() == 0)
        return false;
    std::vector<tagMenuTarget> targets;
    int preselectId = 0;
    juce::PopupMenu popup = BuildMenu(menu, targets, preselect, preselectId);
    const tagIxoPlatformPoint screen = GlobalToScreen(global);
    juce::PopupMenu::Options options =
        juce::PopupMenu::Options().withTargetScreenArea({screen.x, screen.y, 1, 1}).withPreferredPopupDirection(
            juce::PopupMenu::Options::PopupDirection::downwards);
    // An id of 0 means that the preselected index named no selectable item.
    if (preselectId != 0)
        options = options.withInitiallySelectedItem(preselectId).withItemThatMustBeVisible(preselectId);

    // Shared with the callback rather than kept as plain locals, because a dismissed menu may
    // report only after this function has returned.
    auto result = std::make_shared<int>(0);
    auto done = std::make_shared<bool>(false);
    CIxoPlatform& platform = GetPlatform();
    m_pImpl->m_bPopupOpen = true;
    popup.showMenuAsync(options, [result, done, &platform](int chosen) {
        *result = chosen;
        *done = true;
        platform.StopModal(0);
    });
    // If the callback has already run, its StopModal is past and waiting in the loop could miss
    // it.
    if (!*done)
        platform.RunModal();
    // The loop can end for another reason while the menu is still open, so the menu is closed
    // here.
    if (!*done)
        juce::PopupMenu::dismissAllActiveMenus();
    m_pImpl->m_bPopupOpen = false;
    // JUCE reports 0 for a menu closed without a choice, which this range check turns into false.
    if (*result < 1 || *result > static_cast<int>(targets.size()))
        return false;
    const tagMenuTarget& target = targets[static_cast<size_t>(*result - 1)];
    choice = {target.menu, target.index};
    return true;
}

void CIxoJuceUi::Beep()
{
    IxoJuceX11Bell();
}

int32_t CIxoJuceUi::RunAlert(const tagIxoPlatformAlert& alert)
{
    const int32_t count = static_cast<int32_t>(alert.buttons.size());
    if (count < 1 || count > 3)
        return -1;
    auto window = std::make_unique<juce::AlertWindow>(Text(alert.title), Text(alert.message), IconOf(alert.icon));
    for (int32_t i = 0; i < count; ++i)
    {
        juce::KeyPress key;
        // Buttons are numbered from 1, so a default or cancel number of 0 matches none. A button
        // named as both gets Return.
        if (i + 1 == alert.defaultButton)
            key = juce::KeyPress(juce::KeyPress::returnKey);
        else if (i + 1 == alert.cancelButton)
            key = juce::KeyPress(juce::KeyPress::escapeKey);
        window->addButton(Text(alert.buttons[static_cast<size_t>(i)]), i + 1, key);
    }
    // With a cancel button, that button's shortcut handles Escape. Otherwise JUCE closes the alert
    // itself and reports 0.
    window->setEscapeKeyCancels(alert.cancelButton == 0);
    if (juce::Component* desk = m_pImpl->GetDesk())
        window->centreAroundComponent(desk, window->getWidth(), window->getHeight());
    window->setAlwaysOnTop(true);

    auto result = std::make_shared<int>(-1);
    auto done = std::make_shared<bool>(false);
    CIxoPlatform& platform = GetPlatform();
    // Begin and End have to pair up on each path, so the check for a missing answer waits until
    // after EndAppModal.
    platform.BeginAppModal(nullptr);
    window->enterModalState(true, juce::ModalCallbackFunction::create([result, done, &platform](int button) {
                                *result = button;
                                *done = true;
                                platform.StopModal(0);
                            }),
                            false);
    if (!*done)
        platform.RunModal();
    platform.EndAppModal(nullptr);
    if (!*done)
        return -1;
    // Escape on an alert without a cancel button answers the first button.
    return *result == 0 ? 1 : *result;
}

tagIxoPlatformFileDialogResult CIxoJuceUi::RunFileDialog(const tagIxoPlatformFileDialog& dialog)
{
    tagIxoPlatformFileDialogResult result;
    // The type index is handed back unchanged, since this dialog offers no control for it.
    result.fileTypeIndex = dialog.fileTypeIndex;
    const int flags = (dialog.save ? juce::FileBrowserComponent::saveMode : juce::FileBrowserComponent::openMode) |
                      juce::FileBrowserComponent::canSelectFiles;
    juce::File start = dialog.folder.empty() ? juce::File::getSpecialLocation(juce::File::userHomeDirectory)
                                             : juce::File(Text(dialog.folder));
    // Given a path that is not a folder, the browser opens its parent and presets the file name,
    // so a proposed name appears ready to save.
    if (dialog.save && !dialog.proposedName.empty())
        start = start.getChildFile(Text(dialog.proposedName));
    // The browser uses the filter and the box uses the browser by reference. This order of
    // declaration destroys each user before the object it depends on.
    CContentFilter filter(dialog.filter);
    juce::FileBrowserComponent browser(flags, start, &filter, nullptr);
    juce::FileChooserDialogBox box(Text(dialog.title), Text(dialog.message), browser, dialog.save,
                                   juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId),
                                   nullptr);
    if (juce::Component* desk = m_pImpl->GetDesk())
        box.centreAroundComponent(desk, 640, 480);
    else
        box.setSize(640, 480);
    box.setAlwaysOnTop(true);
    box.setVisible(true);

    auto answer = std::make_shared<int>(0);
    auto done = std::make_shared<bool>(false);
    CIxoPlatform& platform = GetPlatform();
    platform.BeginAppModal(nullptr);
    box.enterModalState(true, juce::ModalCallbackFunction::create([answer, done, &platform](int value) {
                            *answer = value;
                            *done = true;
                            platform.StopModal(0);
                        }),
                        false);
    if (!*done)
        platform.RunModal();
    platform.EndAppModal(nullptr);
    // Without an answer the box is still modal, so that state is ended before the locals are
    // destroyed.
    if (!*done)
        box.exitModalState(0);
    result.status = EIxoPlatformFileDialogStatus::Cancelled;
    const juce::File chosen = browser.getSelectedFile(0);
    // A name typed into an open dialog is held to the same filter as the list.
    const bool suitable = dialog.save || (chosen.existsAsFile() && filter.isFileSuitable(chosen));
    // The result stays Cancelled unless the callback ran, a confirming button was pressed and a
    // usable path was chosen.
    if (*done && *answer != 0 && chosen != juce::File() && suitable)
    {
        result.status = EIxoPlatformFileDialogStatus::Accepted;
        result.path = chosen.getFullPathName().toStdString();
    }
    return result;
}

std::unique_ptr<CIxoPlatformDialog> CIxoJuceUi::CreateDialog(const tagIxoPlatformDialogDesc& desc)
{
    return std::make_unique<CJuceDialog>(desc, *m_pImpl);
}

void CIxoJuceUi::RunDragLoop(const tagIxoPlatformPixels* image, tagIxoPlatformPoint offset, CIxoPlatformDragTracker& tracker)
{
    std::unique_ptr<CDragImage> pImage;
    // Without usable pixels the drag still runs; the tracker then gets a null image and merely
    // forwards events.
    if (image != nullptr && image->pixels != nullptr && image->width > 0 && image->height > 0)
        pImage = std::make_unique<CDragImage>(*image);
    CImageTracker follower(tracker, *this, pImage.get(), offset);
    CIxoPlatform& platform = GetPlatform();
    // The button may be up already: the drag ends where it is.
    if (!platform.IsButtonHeld())
    {
        follower.OnDragRelease(platform.GetMousePosition(), platform.GetModifiers());
        return;
    }
    follower.Place(platform.GetMousePosition());
    // The capture refers to an object on this stack frame, so it has to end before the function
    // returns.
    BeginDragCapture(&follower);
    platform.RunModal();
    EndDragCapture();
}
