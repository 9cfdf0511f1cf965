/*
 * Keeps the state of a dialog's items and turns presses and keys into listener calls, while a
 * derived class does the showing. Public calls look an item up by signature and id, change its
 * stored state and then pass its index to OnItemChanged so that the backend can redraw it. In the
 * other direction the Notify calls take an index from the backend, store what the user did and,
 * for some kinds, report the item's command. Both directions share the item vector, which is
 * filled in the constructor and keeps its size afterwards, so indices and item pointers stay valid
 * for the dialog's life.
 */
#include "platform/IxoPlatformDialog.h"

#include <algorithm>

CIxoPlatformDialog::CIxoPlatformDialog(const tagIxoPlatformDialogDesc& desc)
    : m_sName(desc.name), m_sTitle(desc.title), m_iWidth(desc.width), m_iHeight(desc.height)
{
    for (const tagIxoPlatformDialogItemDesc& itemDesc : desc.items)
    {
        // The live state is copied out of the description; later setters change these copies and
        // leave desc as the layout gave it.
        tagItem item;
        item.desc = itemDesc;
        item.text = itemDesc.text;
        item.minimum = itemDesc.minimum;
        item.maximum = itemDesc.maximum;
        item.enabled = itemDesc.enabled;
        item.choices = itemDesc.choices;
        // The range of a pop-up comes from its entries and that of a check box ends at 1, whatever
        // maximum the layout gave. Both must be set before the clamp below: a pop-up with minimum
        // 0, three choices and value 5 starts at 3.
        if (itemDesc.kind == EIxoPlatformDialogItemKind::PopUp)
            item.maximum = static_cast<int32_t>(item.choices.size());
        if (itemDesc.kind == EIxoPlatformDialogItemKind::CheckBox)
            item.maximum = 1;
        // std::clamp is undefined when its low bound exceeds the high one, so the bounds are
        // ordered first. With minimum 10, maximum 0 and value 15 the result is 10.
        item.value = std::clamp(itemDesc.value, std::min(item.minimum, item.maximum), std::max(item.minimum, item.maximum));
        m_vItems.push_back(std::move(item));
    }
}

// Items with id 0 cannot be found this way, though they can still be reached by index. When two
// items share signature and id, the first in layout order wins.
int32_t CIxoPlatformDialog::IndexOf(uint32_t signature, int32_t id) const
{
    if (id == 0)
        return -1;
    for (size_t i = 0; i < m_vItems.size(); ++i)
    {
        if (m_vItems[i].desc.signature == signature && m_vItems[i].desc.id == id)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// Accepts any index, including the -1 of a failed IndexOf, and answers nullptr when it is out of
// range.
CIxoPlatformDialog::tagItem* CIxoPlatformDialog::ItemAt(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(m_vItems.size()))
        return nullptr;
    return &m_vItems[static_cast<size_t>(index)];
}

const CIxoPlatformDialog::tagItem* CIxoPlatformDialog::Find(uint32_t signature, int32_t id) const
{
    const int32_t index = IndexOf(signature, id);
    return index < 0 ? nullptr : &m_vItems[static_cast<size_t>(index)];
}

CIxoPlatformDialog::tagItem* CIxoPlatformDialog::Find(uint32_t signature, int32_t id)
{
    return ItemAt(IndexOf(signature, id));
}

// Gets the index from the pointer's distance to the start of the vector, so pItem must point into
// m_vItems and not to a copy.
void CIxoPlatformDialog::Changed(const tagItem* pItem)
{
    OnItemChanged(static_cast<int32_t>(pItem - m_vItems.data()));
}

void CIxoPlatformDialog::SetTitle(const std::string& title)
{
    m_sTitle = title;
    OnItemChanged(-1);
}

// As with the other getters that fill a reference, the output is left untouched when the item is
// missing.
bool CIxoPlatformDialog::GetItemKind(uint32_t signature, int32_t id, EIxoPlatformDialogItemKind& kind) const
{
    const tagItem* item = Find(signature, id);
    if (item == nullptr)
        return false;
    kind = item->desc.kind;
    return true;
}

std::string CIxoPlatformDialog::GetItemText(uint32_t signature, int32_t id) const
{
    const tagItem* item = Find(signature, id);
    if (item == nullptr)
        return {};
    if (item->desc.kind == EIxoPlatformDialogItemKind::PopUp)
    {
        // The value counts entries from 1: value 2 reads choices[1], while 0 gives index -1 and so
        // an empty string.
        const int32_t index = item->value - 1;
        return index >= 0 && index < static_cast<int32_t>(item->choices.size()) ? item->choices[static_cast<size_t>(index)]
                                                                                 : std::string();
    }
    return item->text;
}

bool CIxoPlatformDialog::SetItemText(uint32_t signature, int32_t id, const std::string& text)
{
    tagItem* item = Find(signature, id);
    if (item == nullptr)
        return false;
    item->text = text;
    Changed(item);
    return true;
}

bool CIxoPlatformDialog::GetItemValue(uint32_t signature, int32_t id, int32_t& value) const
{
    const tagItem* item = Find(signature, id);
    if (item == nullptr)
        return false;
    value = item->value;
    return true;
}

// The backend is told of the change but the listener is not, so setting a value from a listener
// call does not report back into it.
bool CIxoPlatformDialog::SetItemValue(uint32_t signature, int32_t id, int32_t value)
{
    tagItem* item = Find(signature, id);
    if (item == nullptr)
        return false;
    item->value = std::clamp(value, std::min(item->minimum, item->maximum), std::max(item->minimum, item->maximum));
    Changed(item);
    return true;
}

bool CIxoPlatformDialog::GetItemMinimum(uint32_t signature, int32_t id, int32_t& value) const
{
    const tagItem* item = Find(signature, id);
    if (item == nullptr)
        return false;
    value = item->minimum;
    return true;
}

bool CIxoPlatformDialog::GetItemMaximum(uint32_t signature, int32_t id, int32_t& value) const
{
    const tagItem* item = Find(signature, id);
    if (item == nullptr)
        return false;
    value = item->maximum;
    return true;
}

// The bounds may be set one at a time in either order, because the clamps cope with a minimum that
// is briefly above the maximum.
bool CIxoPlatformDialog::SetItemMinimum(uint32_t signature, int32_t id, int32_t value)
{
    tagItem* item = Find(signature, id);
    if (item == nullptr)
        return false;
    item->minimum = value;
    Changed(item);
    return true;
}

bool CIxoPlatformDialog::SetItemMaximum(uint32_t signature, int32_t id, int32_t value)
{
    tagItem* item = Find(signature, id);
    if (item == nullptr)
        return false;
    item->maximum = value;
    Changed(item);
    return true;
}

bool CIxoPlatformDialog::SetItemEnabled(uint32_t signature, int32_t id, bool enabled)
{
    tagItem* item = Find(signature, id);
    if (item == nullptr)
        return false;
    item->enabled = enabled;
    Changed(item);
    return true;
}

bool CIxoPlatformDialog::IsItemEnabled(uint32_t signature, int32_t id) const
{
    const tagItem* item = Find(signature, id);
    return item != nullptr && item->enabled;
}

bool CIxoPlatformDialog::ClearPopupItems(uint32_t signature, int32_t id)
{
    tagItem* item = Find(signature, id);
    if (item == nullptr || item->desc.kind != EIxoPlatformDialogItemKind::PopUp)
        return false;
    item->choices.clear();
    item->maximum = 0;
    item->value = 0;
    Changed(item);
    return true;
}

// The selection is not moved. After ClearPopupItems and two additions the maximum is 2 but the
// value is still 0, so no entry is chosen until a value is set.
bool CIxoPlatformDialog::AddPopupItem(uint32_t signature, int32_t id, const std::string& text)
{
    tagItem* item = Find(signature, id);
    if (item == nullptr || item->desc.kind != EIxoPlatformDialogItemKind::PopUp)
        return false;
    item->choices.push_back(text);
    item->maximum = static_cast<int32_t>(item->choices.size());
    Changed(item);
    return true;
}

int32_t CIxoPlatformDialog::GetPopupItemCount(uint32_t signature, int32_t id) const
{
    const tagItem* item = Find(signature, id);
    return item == nullptr ? 0 : static_cast<int32_t>(item->choices.size());
}

// The index counts from 0, unlike the item's value: the entry chosen by value 3 is index 2 here.
bool CIxoPlatformDialog::GetPopupItemText(uint32_t signature, int32_t id, int32_t index, std::string& text) const
{
    const tagItem* item = Find(signature, id);
    if (item == nullptr || index < 0 || index >= static_cast<int32_t>(item->choices.size()))
        return false;
    text = item->choices[static_cast<size_t>(index)];
    return true;
}

bool CIxoPlatformDialog::SetFocus(uint32_t signature, int32_t id)
{
    const int32_t index = IndexOf(signature, id);
    if (index < 0)
        return false;
    // Stored before the hook runs, so GetFocus already names the new item inside OnFocusChanged.
    m_iFocus = index;
    OnFocusChanged(index);
    return true;
}

bool CIxoPlatformDialog::GetFocus(uint32_t& signature, int32_t& id) const
{
    if (m_iFocus < 0)
        return false;
    signature = m_vItems[static_cast<size_t>(m_iFocus)].desc.signature;
    id = m_vItems[static_cast<size_t>(m_iFocus)].desc.id;
    return true;
}

// Callers store and show the new state first and make this their last use of the item.
void CIxoPlatformDialog::Report(const tagItem& item)
{
    // The listener may destroy the dialog: nothing of this object is used afterwards.
    CIxoPlatformDialogListener* listener = m_pListener;
    if (listener != nullptr)
        listener->OnDialogCommand(item.desc.command, item.desc.signature, item.desc.id);
}

// Typed text is stored without OnItemChanged, as it came from the widget, and without a report to
// the listener.
void CIxoPlatformDialog::NotifyText(int32_t index, const std::string& text)
{
    if (tagItem* item = ItemAt(index))
        item->text = text;
}

void CIxoPlatformDialog::NotifyValue(int32_t index, int32_t value)
{
    tagItem* item = ItemAt(index);
    if (item == nullptr || !item->enabled)
        return;
    item->value = std::clamp(value, std::min(item->minimum, item->maximum), std::max(item->minimum, item->maximum));
    // Other kinds, such as a progress bar, only have their value stored.
    if (item->desc.kind == EIxoPlatformDialogItemKind::CheckBox || item->desc.kind == EIxoPlatformDialogItemKind::PopUp)
        Report(*item);
}

void CIxoPlatformDialog::NotifyPressed(int32_t index)
{
    const tagItem* item = ItemAt(index);
    if (item != nullptr && item->enabled && item->desc.kind == EIxoPlatformDialogItemKind::PushButton)
        Report(*item);
}

bool CIxoPlatformDialog::PressItem(uint32_t signature, int32_t id)
{
    const int32_t index = IndexOf(signature, id);
    tagItem* item = ItemAt(index);
    if (item == nullptr || !item->enabled)
        return false;
    switch (item->desc.kind)
    {
    case EIxoPlatformDialogItemKind::PushButton: NotifyPressed(index); return true;
    case EIxoPlatformDialogItemKind::CheckBox:
        item->value = item->value != 0 ? 0 : 1;
        // The backend must show the toggle before the report, since the dialog may be gone once
        // Report returns.
        Changed(item);
        Report(*item);
        return true;
    case EIxoPlatformDialogItemKind::PopUp: Report(*item); return true;
    default: return false;
    }
}

// The listener is asked first, and when it answers true nothing more is done here. When it answers
// false the dialog must still exist, because its items are searched next.
void CIxoPlatformDialog::PressEscape()
{
    CIxoPlatformDialogListener* listener = m_pListener;
    if (listener != nullptr && listener->OnDialogEscape())
        return;
    for (size_t i = 0; i < m_vItems.size(); ++i)
    {
        // A disabled cancel item is passed over, so Escape then falls through to the close report.
        if (m_vItems[i].desc.isCancel && m_vItems[i].enabled)
        {
            NotifyPressed(static_cast<int32_t>(i));
            return;
        }
    }
    PressCloseBox();
}

// Unlike Escape this has no fallback: without an enabled default item the key does nothing.
void CIxoPlatformDialog::PressReturn()
{
    for (size_t i = 0; i < m_vItems.size(); ++i)
    {
        if (m_vItems[i].desc.isDefault && m_vItems[i].enabled)
        {
            NotifyPressed(static_cast<int32_t>(i));
            return;
        }
    }
}

// Only tells the listener; hiding or destroying the dialog is not done here.
void CIxoPlatformDialog::PressCloseBox()
{
    CIxoPlatformDialogListener* listener = m_pListener;
    if (listener != nullptr)
        listener->OnDialogClose();
}
