#pragma once
// The user-interface services of a platform: the menu bar in the frame, synchronous pop-up menus,
// alerts, file dialogs, dialogs from the interface file and the modal drag loop.
#include "platform/IxoPlatform.h"
#include "platform/IxoPlatformDialog.h"
#include "platform/IxoPlatformMenu.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Height of the menu-bar strip at the top of the frame.
constexpr int32_t kIxoPlatformMenuBarHeight = 24;

enum class EIxoPlatformAlertIcon
{
    Plain,
    Note,
    Caution,
    Stop,
};

struct tagIxoPlatformAlert
{
    std::string title;    // the main text
    std::string message;  // the explanation below it
    EIxoPlatformAlertIcon icon = EIxoPlatformAlertIcon::Note;
    std::vector<std::string> buttons;  // 1 to 3 texts, first to third
    int32_t defaultButton = 1;         // Return; 0 none
    int32_t cancelButton = 0;          // Escape; 0 none
};

struct tagIxoPlatformFileDialog
{
    bool save = false;
    std::string title;
    std::string message;
    std::string clientName;
    std::string proposedName;  // save dialogs
    std::string folder;        // where it starts; empty for the home folder
    std::vector<std::string> fileTypes;
    int32_t fileTypeIndex = -1;
    // Shows a file or folder of the browser when it answers true; null shows everything.
    std::function<bool(const std::string& path, bool isFolder)> filter;
    std::function<void(int32_t index)> onFileTypeChanged;
};

enum class EIxoPlatformFileDialogStatus
{
    Accepted,
    Cancelled,
    Failed,  // could not be shown
};

struct tagIxoPlatformFileDialogResult
{
    EIxoPlatformFileDialogStatus status = EIxoPlatformFileDialogStatus::Failed;
    std::string path;
    int32_t fileTypeIndex = -1;
};

// What a modal drag hears, in global coordinates.
class CIxoPlatformDragTracker
{
public:
    virtual ~CIxoPlatformDragTracker() = default;
    virtual void OnDragMove(const tagIxoPlatformPoint& global, int32_t modifiers) = 0;
    virtual void OnDragRelease(const tagIxoPlatformPoint& global, int32_t modifiers) = 0;
};

class CIxoPlatformUi
{
public:
    // Becomes the platform's input filter: shortcuts of the shown bar, and the mouse during a drag.
    explicit CIxoPlatformUi(CIxoPlatform& platform);
    virtual ~CIxoPlatformUi();
    CIxoPlatformUi(const CIxoPlatformUi&) = delete;
    CIxoPlatformUi& operator=(const CIxoPlatformUi&) = delete;

    CIxoPlatform& GetPlatform() const { return m_platform; }

    // --- menu bar ---
    // Shows the bar in the frame's strip; null shows an empty strip.
    virtual void SetMenuBar(std::shared_ptr<CIxoPlatformMenuBar> bar);
    CIxoPlatformMenuBar* GetMenuBar() const { return m_pMenuBar.get(); }
    // The shown bar's texts or states changed.
    virtual void RefreshMenuBar() {}
    // Chosen menu-bar items and matched shortcuts arrive here as their command codes.
    void SetCommandHandler(std::function<void(uint32_t)> handler) { m_commandHandler = std::move(handler); }
    // A key press matching a shortcut of an enabled item of the shown bar: the command is delivered, true.
    bool DispatchShortcut(const tagIxoPlatformKeyEvent& event);
    // Delivers a command as if its menu item had been chosen; false when the bar has no such enabled item.
    bool ChooseCommand(uint32_t command);

    // --- pop-up menus ---
    // Shows the menu with its top-left corner at the global point and the item preselect (-1: none)
    // highlighted, and waits. true with the choice, false when nothing was chosen.
    virtual bool TrackPopupMenu(const CIxoPlatformMenu& menu, tagIxoPlatformPoint global, int32_t preselect,
                                tagIxoPlatformMenuChoice& choice) = 0;

    // --- alerts and dialogs ---
    // The short system sound that comes with an alert.
    virtual void Beep() = 0;
    // The 1-based button pressed; -1 when the alert cannot be shown (no buttons, more than three).
    virtual int32_t RunAlert(const tagIxoPlatformAlert& alert) = 0;
    virtual tagIxoPlatformFileDialogResult RunFileDialog(const tagIxoPlatformFileDialog& dialog) = 0;
    virtual std::unique_ptr<CIxoPlatformDialog> CreateDialog(const tagIxoPlatformDialogDesc& desc) = 0;

    // --- drag and drop ---
    // Runs until the button is released (OnDragRelease) or the loop is ended (no release notice).
    // image may be null; it is shown with its top-left corner at the mouse plus offset.
    virtual void RunDragLoop(const tagIxoPlatformPixels* image, tagIxoPlatformPoint offset,
                             CIxoPlatformDragTracker& tracker) = 0;

protected:
    void DeliverCommand(uint32_t command);
    // While set, every mouse event goes to the tracker and reaches no window; the release ends it
    // (EndDragCapture) and stops the innermost modal loop with 0.
    void BeginDragCapture(CIxoPlatformDragTracker* tracker) { m_pDragTracker = tracker; }
    void EndDragCapture() { m_pDragTracker = nullptr; }
    bool IsDragCaptured() const { return m_pDragTracker != nullptr; }

private:
    class CFilter : public CIxoPlatformInputFilter
    {
    public:
        explicit CFilter(CIxoPlatformUi& owner) : m_owner(owner) {}
        bool FilterMouse(const tagIxoPlatformMouseEvent& event) override;
        bool FilterKey(const tagIxoPlatformKeyEvent& event) override;

    private:
        CIxoPlatformUi& m_owner;
    };

    CIxoPlatform& m_platform;
    CFilter m_filter{*this};
    CIxoPlatformDragTracker* m_pDragTracker = nullptr;
    std::shared_ptr<CIxoPlatformMenuBar> m_pMenuBar;
    std::function<void(uint32_t)> m_commandHandler;
};

// Backend selection, like the platform's.
using IxoPlatformUiFactory = std::unique_ptr<CIxoPlatformUi> (*)(CIxoPlatform&);
void IxoRegisterPlatformUiBackend(EIxoPlatformBackend backend, IxoPlatformUiFactory factory);
// null when no services are registered for the platform's backend.
std::unique_ptr<CIxoPlatformUi> IxoCreatePlatformUi(CIxoPlatform& platform);

// The services the framework uses; null when none are set.
CIxoPlatformUi* IxoGetPlatformUi();
void IxoSetPlatformUi(CIxoPlatformUi* ui);

// Makes the services of a platform (the current one by default) current for its lifetime and keeps
// the menu-bar strip free in the frame.
class CIxoPlatformUiScope
{
public:
    explicit CIxoPlatformUiScope(CIxoPlatform* platform = IxoGetPlatform());
    ~CIxoPlatformUiScope();
    CIxoPlatformUiScope(const CIxoPlatformUiScope&) = delete;
    CIxoPlatformUiScope& operator=(const CIxoPlatformUiScope&) = delete;
    CIxoPlatformUi* Get() const { return m_pUi.get(); }

private:
    std::unique_ptr<CIxoPlatformUi> m_pUi;
    CIxoPlatformUi* m_pPrevious = nullptr;
};
