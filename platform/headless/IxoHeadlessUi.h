#pragma once
// User-interface services for tests: every question is answered from a script and recorded.
// Without a script a pop-up chooses nothing, an alert answers its cancel button (else its default
// button), a file dialog is cancelled, a drag is released at once at the mouse position, and a dialog
// is left alone (a modal one must be scripted, or its loop waits for ever).
#include "platform/IxoPlatformUi.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

enum class EIxoHeadlessRequest
{
    Popup,
    Alert,
    FileDialog,
    Dialog,
    Drag,
};

// What was asked.
struct tagIxoHeadlessRequest
{
    EIxoHeadlessRequest kind = EIxoHeadlessRequest::Popup;
    std::string title;                // alert main text, file-dialog or dialog title, dialog name in name
    std::string message;
    std::string name;
    std::vector<std::string> texts;   // pop-up item texts, alert buttons, file types
    std::vector<std::string> shown;   // file dialog: the names the filter let through, sorted
    tagIxoPlatformPoint point;        // pop-up position (global)
    int32_t preselect = -1;
    EIxoPlatformAlertIcon icon = EIxoPlatformAlertIcon::Note;
    bool save = false;
    std::string proposedName;
    int32_t answer = 0;               // pop-up index (-1 nothing), alert button, file-dialog status
};

class CIxoHeadlessDialog : public CIxoPlatformDialog
{
public:
    explicit CIxoHeadlessDialog(const tagIxoPlatformDialogDesc& desc);
    ~CIxoHeadlessDialog() override;

    bool Show() override;
    void Hide() override;
    bool IsVisible() const override { return m_bVisible; }

    // As the user: type into an edit text, choose a pop-up entry (0-based), click.
    bool TypeText(uint32_t signature, int32_t id, const std::string& text);
    bool ChoosePopupItem(uint32_t signature, int32_t id, int32_t index);
    bool Click(uint32_t signature, int32_t id) { return PressItem(signature, id); }

private:
    friend class CIxoHeadlessUi;

    bool m_bVisible = false;
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
    class CIxoHeadlessUi* m_pUi = nullptr;
};

struct tagIxoHeadlessDragStep
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t modifiers = 0;
    bool release = false;
};

class CIxoHeadlessUi : public CIxoPlatformUi
{
public:
    explicit CIxoHeadlessUi(CIxoPlatform& platform);
    ~CIxoHeadlessUi() override;

    // The current headless services; null when the current ones are not headless.
    static CIxoHeadlessUi* Get();

    // --- scripts, answered in order ---
    // The item of the root menu, or a path through submenus ({3, 1}: item 1 of root item 3's submenu);
    // -1 (or an item that cannot be chosen) answers nothing.
    void ScriptPopup(int32_t index) { m_qPopups.push_back({index}); }
    void ScriptPopupPath(std::vector<int32_t> path) { m_qPopups.push_back(std::move(path)); }
    // The 1-based button to press, or -1 for an alert that cannot be shown.
    void ScriptAlert(int32_t button) { m_qAlerts.push_back(button); }
    void ScriptOpenFile(const std::string& path) { m_qFiles.push_back({EIxoPlatformFileDialogStatus::Accepted, path}); }
    void ScriptSaveFile(const std::string& path) { m_qFiles.push_back({EIxoPlatformFileDialogStatus::Accepted, path}); }
    void ScriptFileCancel() { m_qFiles.push_back({EIxoPlatformFileDialogStatus::Cancelled, {}}); }
    void ScriptFileFailure() { m_qFiles.push_back({EIxoPlatformFileDialogStatus::Failed, {}}); }
    // Runs, posted, after the named dialog is shown (inside the caller's modal loop).
    void ScriptDialog(const std::string& name, std::function<void(CIxoHeadlessDialog&)> action);
    void ScriptDrag(std::vector<tagIxoHeadlessDragStep> steps) { m_qDrags.push_back(std::move(steps)); }

    // A click on a menu-bar item; false when the shown bar has no enabled item with that command.
    bool ChooseMenuCommand(uint32_t command) { return ChooseCommand(command); }

    const std::vector<tagIxoHeadlessRequest>& GetRequests() const { return m_vRequests; }
    void ClearRequests() { m_vRequests.clear(); }
    // Visible dialogs, oldest first.
    std::vector<CIxoHeadlessDialog*> GetVisibleDialogs() const;
    int32_t GetMenuBarChanges() const { return m_iMenuBarChanges; }

    void SetMenuBar(std::shared_ptr<CIxoPlatformMenuBar> bar) override;
    bool TrackPopupMenu(const CIxoPlatformMenu& menu, tagIxoPlatformPoint global, int32_t preselect,
                        tagIxoPlatformMenuChoice& choice) override;
    void Beep() override { ++m_iBeeps; }
    int32_t GetBeepCount() const { return m_iBeeps; }
    int32_t RunAlert(const tagIxoPlatformAlert& alert) override;
    tagIxoPlatformFileDialogResult RunFileDialog(const tagIxoPlatformFileDialog& dialog) override;
    std::unique_ptr<CIxoPlatformDialog> CreateDialog(const tagIxoPlatformDialogDesc& desc) override;
    void RunDragLoop(const tagIxoPlatformPixels* image, tagIxoPlatformPoint offset,
                     CIxoPlatformDragTracker& tracker) override;

private:
    friend class CIxoHeadlessDialog;

    struct tagFileAnswer
    {
        EIxoPlatformFileDialogStatus status;
        std::string path;
    };
    struct tagDialogScript
    {
        std::string name;
        std::function<void(CIxoHeadlessDialog&)> action;
    };

    void DialogShown(CIxoHeadlessDialog& dialog);
    void DialogGone(CIxoHeadlessDialog& dialog);
    std::vector<std::string> ListFolder(const tagIxoPlatformFileDialog& dialog, const std::string& folder) const;
    bool ConfirmReplace(const std::string& path);

    std::deque<std::vector<int32_t>> m_qPopups;
    std::deque<int32_t> m_qAlerts;
    std::deque<tagFileAnswer> m_qFiles;
    std::deque<tagDialogScript> m_qDialogs;
    std::deque<std::vector<tagIxoHeadlessDragStep>> m_qDrags;
    std::vector<tagIxoHeadlessRequest> m_vRequests;
    std::vector<CIxoHeadlessDialog*> m_vVisible;
    int32_t m_iMenuBarChanges = 0;
    int32_t m_iBeeps = 0;
};
