/*
 * Plays scripted answers to user-interface questions and keeps a record of each one. A pop-up,
 * alert, file dialog or drag takes the front entry of its own queue, while a dialog takes the
 * first script bearing its name, wherever that stands. Scripts must therefore be queued before the
 * call that asks. Answers are checked against what the question offered, so a script cannot pick a
 * disabled item or a button that is absent. Dialogs report showing and hiding back to the services
 * object, which lists them by raw pointer while they are visible.
 */
#include "platform/headless/IxoHeadlessUi.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace
{
std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }
}  // namespace

// --- CIxoHeadlessDialog ---

CIxoHeadlessDialog::CIxoHeadlessDialog(const tagIxoPlatformDialogDesc& desc) : CIxoPlatformDialog(desc) {}

// The alive flag is cleared before anything else, so a posted script action that runs later finds
// it false or expired and leaves the dialog alone. Hide() then takes the raw pointer out of the
// visible list before the object is gone.
CIxoHeadlessDialog::~CIxoHeadlessDialog()
{
    *m_pAlive = false;
    Hide();
}

bool CIxoHeadlessDialog::Show()
{
    // Showing a visible dialog again records no second request and uses up no further script;
    // after a Hide() it does both anew.
    if (m_bVisible)
        return true;
    m_bVisible = true;
    if (m_pUi != nullptr)
        m_pUi->DialogShown(*this);
    return true;
}

void CIxoHeadlessDialog::Hide()
{
    if (!m_bVisible)
        return;
    m_bVisible = false;
    if (m_pUi != nullptr)
        m_pUi->DialogGone(*this);
}

bool CIxoHeadlessDialog::TypeText(uint32_t signature, int32_t id, const std::string& text)
{
    // Unknown, disabled or non-edit items are refused with false and no notification, as a user
    // could not type there either.
    const int32_t index = IndexOf(signature, id);
    const tagItem* item = ItemAt(index);
    if (item == nullptr || !item->enabled || item->desc.kind != EIxoPlatformDialogItemKind::EditText)
        return false;
    NotifyText(index, text);
    return true;
}

bool CIxoHeadlessDialog::ChoosePopupItem(uint32_t signature, int32_t id, int32_t index)
{
    const int32_t item = IndexOf(signature, id);
    const tagItem* pItem = ItemAt(item);
    if (pItem == nullptr || !pItem->enabled || pItem->desc.kind != EIxoPlatformDialogItemKind::PopUp || index < 0 ||
        index >= static_cast<int32_t>(pItem->choices.size()))
        return false;
    // The entry index is 0-based but the item's value is 1-based: choosing index 0 reports value
    // 1.
    NotifyValue(item, index + 1);
    return true;
}

// --- CIxoHeadlessUi ---

CIxoHeadlessUi::CIxoHeadlessUi(CIxoPlatform& platform) : CIxoPlatformUi(platform) {}

CIxoHeadlessUi::~CIxoHeadlessUi()
{
    for (CIxoHeadlessDialog* dialog : m_vVisible)
        dialog->m_pUi = nullptr;
}

CIxoHeadlessUi* CIxoHeadlessUi::Get()
{
    CIxoPlatformUi* ui = IxoGetPlatformUi();
    if (ui == nullptr || ui->GetPlatform().GetBackend() != EIxoPlatformBackend::Headless)
        return nullptr;
    // The cast is unchecked; it relies on the headless backend being paired with this class of
    // services.
    return static_cast<CIxoHeadlessUi*>(ui);
}

void CIxoHeadlessUi::SetMenuBar(std::shared_ptr<CIxoPlatformMenuBar> bar)
{
    // Counts calls, not differences: setting the same bar twice adds two.
    ++m_iMenuBarChanges;
    CIxoPlatformUi::SetMenuBar(std::move(bar));
}

bool CIxoHeadlessUi::TrackPopupMenu(const CIxoPlatformMenu& menu, tagIxoPlatformPoint global, int32_t preselect,
                                    tagIxoPlatformMenuChoice& choice)
{
    choice = {};
    tagIxoHeadlessRequest request;
    request.kind = EIxoHeadlessRequest::Popup;
    request.title = menu.GetTitle();
    request.point = global;
    request.preselect = preselect;
    for (int32_t i = 0; i < menu.GetNumItems(); ++i)
        request.texts.push_back(menu.GetItem(i)->text);
    request.answer = -1;

    std::vector<int32_t> path;
    // The script is used up even if its path turns out not to lead to a choosable item. With no
    // script the path stays empty, the walk below does not run and nothing is chosen.
    if (!m_qPopups.empty())
    {
        path = std::move(m_qPopups.front());
        m_qPopups.pop_front();
    }
    const CIxoPlatformMenu* current = &menu;
    for (size_t step = 0; step < path.size() && current != nullptr; ++step)
    {
        const tagIxoPlatformMenuItem* item = current->GetItem(path[step]);
        if (item == nullptr || item->separator || !item->enabled)
            break;
        const bool last = step + 1 == path.size();
        // Only a final step on an item without a submenu is a choice. If the path ends on an item
        // that has one, or goes on past an item that has none, current becomes null and the walk
        // ends with no choice.
        if (last && !item->submenu)
        {
            choice = {current, path[step]};
            break;
        }
        current = last ? nullptr : item->submenu.get();
    }
    // choice.menu is the menu holding the item, possibly a submenu, so the recorded index alone
    // does not tell which level it came from.
    if (choice.menu != nullptr)
        request.answer = choice.index;
    m_vRequests.push_back(std::move(request));
    return choice.menu != nullptr;
}

int32_t CIxoHeadlessUi::RunAlert(const tagIxoPlatformAlert& alert)
{
    tagIxoHeadlessRequest request;
    request.kind = EIxoHeadlessRequest::Alert;
    request.title = alert.title;
    request.message = alert.message;
    request.texts = alert.buttons;
    request.icon = alert.icon;
    const int32_t count = static_cast<int32_t>(alert.buttons.size());
    int32_t answer = -1;
    // An alert with no buttons or more than three answers -1 and leaves the queued script for the
    // next alert.
    if (count >= 1 && count <= 3)
    {
        // Buttons count from 1, so 0 means none is set: with cancelButton 0 and defaultButton 0
        // the answer is 1.
        answer = alert.cancelButton >= 1 ? alert.cancelButton : std::max(alert.defaultButton, 1);
        if (!m_qAlerts.empty())
        {
            answer = m_qAlerts.front();
            m_qAlerts.pop_front();
        }
        // With two buttons, a scripted 3 becomes -1.
        if (answer != -1 && (answer < 1 || answer > count))
            answer = -1;
    }
    request.answer = answer;
    m_vRequests.push_back(std::move(request));
    return answer;
}

std::vector<std::string> CIxoHeadlessUi::ListFolder(const tagIxoPlatformFileDialog& dialog, const std::string& folder) const
{
    std::vector<std::string> shown;
    std::error_code error;
    // With the error code, a folder that cannot be opened yields an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        const std::string path = entry.path().string();
        const bool isFolder = entry.is_directory(error);
        if (!dialog.filter || dialog.filter(path, isFolder))
            shown.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting makes the recorded names repeatable.
    std::sort(shown.begin(), shown.end());
    return shown;
}

bool CIxoHeadlessUi::ConfirmReplace(const std::string& path)
{
    tagIxoPlatformAlert alert;
    alert.title = "\"" + FileName(path) + "\" already exists. Do you want to replace it?";
    alert.message = "A file with the same name already exists. Replacing it overwrites its contents.";
    alert.icon = EIxoPlatformAlertIcon::Caution;
    alert.buttons = {"Replace", "Cancel"};
    alert.defaultButton = 2;
    alert.cancelButton = 2;
    // Without a scripted alert the answer is button 2, so nothing is replaced. A test that saves
    // over an existing file needs ScriptAlert(1) as well as ScriptSaveFile().
    return RunAlert(alert) == 1;
}

tagIxoPlatformFileDialogResult CIxoHeadlessUi::RunFileDialog(const tagIxoPlatformFileDialog& dialog)
{
    tagIxoHeadlessRequest request;
    request.kind = EIxoHeadlessRequest::FileDialog;
    request.title = dialog.title;
    request.message = dialog.message;
    request.texts = dialog.fileTypes;
    request.save = dialog.save;
    request.proposedName = dialog.proposedName;

    tagFileAnswer answer{EIxoPlatformFileDialogStatus::Cancelled, {}};
    if (!m_qFiles.empty())
    {
        answer = m_qFiles.front();
        m_qFiles.pop_front();
    }
    tagIxoPlatformFileDialogResult result;
    result.status = answer.status;
    // The caller's file type comes back unchanged, also when the dialog is cancelled.
    result.fileTypeIndex = dialog.fileTypeIndex;
    if (answer.status == EIxoPlatformFileDialogStatus::Accepted)
    {
        const std::string folder = std::filesystem::path(answer.path).parent_path().string();
        request.shown = ListFolder(dialog, folder.empty() ? dialog.folder : folder);
        result.path = answer.path;
        const bool exists = std::filesystem::exists(answer.path);
        if (!dialog.save)
        {
            // Only what the browser shows can be chosen.
            const bool shown = std::find(request.shown.begin(), request.shown.end(), FileName(answer.path)) != request.shown.end();
            if (!exists || !shown)
                result = {EIxoPlatformFileDialogStatus::Cancelled, {}, dialog.fileTypeIndex};
        }
        else if (exists)
        {
            // The dialog is recorded first, then its question.
            const size_t at = m_vRequests.size();
            // ConfirmReplace() appends its own request and may reallocate the vector, so this
            // entry is reached again by index, not by reference. With an empty record the dialog
            // is entry 0 and the alert entry 1; the final status then goes into entry 0.
            m_vRequests.push_back(request);
            if (!ConfirmReplace(answer.path))
                result = {EIxoPlatformFileDialogStatus::Cancelled, {}, dialog.fileTypeIndex};
            m_vRequests[at].answer = static_cast<int32_t>(result.status);
            return result;
        }
    }
    request.answer = static_cast<int32_t>(result.status);
    m_vRequests.push_back(std::move(request));
    return result;
}

std::unique_ptr<CIxoPlatformDialog> CIxoHeadlessUi::CreateDialog(const tagIxoPlatformDialogDesc& desc)
{
    auto dialog = std::make_unique<CIxoHeadlessDialog>(desc);
    // This link is what makes Show() and Hide() report here; with it null they only change the
    // visible flag.
    dialog->m_pUi = this;
    return dialog;
}

void CIxoHeadlessUi::ScriptDialog(const std::string& name, std::function<void(CIxoHeadlessDialog&)> action)
{
    m_qDialogs.push_back({name, std::move(action)});
}

void CIxoHeadlessUi::DialogShown(CIxoHeadlessDialog& dialog)
{
    m_vVisible.push_back(&dialog);
    tagIxoHeadlessRequest request;
    request.kind = EIxoHeadlessRequest::Dialog;
    request.name = dialog.GetName();
    request.title = dialog.GetTitle();
    m_vRequests.push_back(std::move(request));

    const auto it = std::find_if(m_qDialogs.begin(), m_qDialogs.end(),
                                 [&](const tagDialogScript& script) { return script.name == dialog.GetName(); });
    if (it == m_qDialogs.end())
        return;
    // The action is moved out before erase() destroys its entry. Each script serves one showing,
    // so a dialog shown twice needs two.
    std::function<void(CIxoHeadlessDialog&)> action = std::move(it->action);
    m_qDialogs.erase(it);
    std::weak_ptr<bool> alive = dialog.m_pAlive;
    CIxoHeadlessDialog* target = &dialog;
    // Posted rather than called, so that Show() can return first. The dialog may be destroyed in
    // between, hence the weak pointer and the flag are both tested before target is touched.
    GetPlatform().Post([alive, target, action]() {
        const std::shared_ptr<bool> lock = alive.lock();
        if (lock && *lock && action)
            action(*target);
    });
}

void CIxoHeadlessUi::DialogGone(CIxoHeadlessDialog& dialog)
{
    m_vVisible.erase(std::remove(m_vVisible.begin(), m_vVisible.end(), &dialog), m_vVisible.end());
}

std::vector<CIxoHeadlessDialog*> CIxoHeadlessUi::GetVisibleDialogs() const { return m_vVisible; }

void CIxoHeadlessUi::RunDragLoop(const tagIxoPlatformPixels* /*image*/, tagIxoPlatformPoint /*offset*/,
                                 CIxoPlatformDragTracker& tracker)
{
    tagIxoHeadlessRequest request;
    request.kind = EIxoHeadlessRequest::Drag;
    request.point = GetPlatform().GetMousePosition();
    m_vRequests.push_back(request);

    if (m_qDrags.empty())
    {
        tracker.OnDragRelease(request.point, GetPlatform().GetModifiers());
        return;
    }
    // Taken off the queue before the tracker is called, so a drag started from within a callback
    // would get the next script.
    const std::vector<tagIxoHeadlessDragStep> steps = std::move(m_qDrags.front());
    m_qDrags.pop_front();
    for (const tagIxoHeadlessDragStep& step : steps)
    {
        // A release ends the drag; steps after it are not played.
        if (step.release)
        {
            tracker.OnDragRelease({step.x, step.y}, step.modifiers);
            return;
        }
        tracker.OnDragMove({step.x, step.y}, step.modifiers);
    }
}
