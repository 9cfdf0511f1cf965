#pragma once
// A dialog built from an interface-file layout. The item states live here; a backend shows them and
// reports presses, toggles and choices back through the Notify* calls. No loop runs in here: the caller
// shows the dialog and runs the platform's modal loop itself.
#include "platform/IxoPlatformInterface.h"

#include <cstdint>
#include <string>
#include <vector>

class CIxoPlatformDialogListener
{
public:
    virtual ~CIxoPlatformDialogListener() = default;
    // A push button was pressed, a check box toggled or a pop-up entry chosen (the value has changed).
    virtual void OnDialogCommand(uint32_t /*command*/, uint32_t /*signature*/, int32_t /*id*/) {}
    // The window's close box.
    virtual void OnDialogClose() {}
    // Escape; false lets the dialog press its cancel item (or report a close when it has none).
    virtual bool OnDialogEscape() { return false; }
};

class CIxoPlatformDialog
{
public:
    explicit CIxoPlatformDialog(const tagIxoPlatformDialogDesc& desc);
    virtual ~CIxoPlatformDialog() = default;
    CIxoPlatformDialog(const CIxoPlatformDialog&) = delete;
    CIxoPlatformDialog& operator=(const CIxoPlatformDialog&) = delete;

    const std::string& GetName() const { return m_sName; }
    int32_t GetWidth() const { return m_iWidth; }
    int32_t GetHeight() const { return m_iHeight; }
    void SetListener(CIxoPlatformDialogListener* pListener) { m_pListener = pListener; }

    // Centred on the frame, with the keyboard focus. false when the backend cannot show it.
    virtual bool Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;

    void SetTitle(const std::string& title);
    const std::string& GetTitle() const { return m_sTitle; }

    bool HasItem(uint32_t signature, int32_t id) const { return Find(signature, id) != nullptr; }
    bool GetItemKind(uint32_t signature, int32_t id, EIxoPlatformDialogItemKind& kind) const;
    std::string GetItemText(uint32_t signature, int32_t id) const;
    bool SetItemText(uint32_t signature, int32_t id, const std::string& text);
    // Check box 0 or 1; pop-up the 1-based entry (0 none); progress bar and others their value,
    // clamped to the item's range.
    bool GetItemValue(uint32_t signature, int32_t id, int32_t& value) const;
    bool SetItemValue(uint32_t signature, int32_t id, int32_t value);
    bool GetItemMinimum(uint32_t signature, int32_t id, int32_t& value) const;
    bool GetItemMaximum(uint32_t signature, int32_t id, int32_t& value) const;
    bool SetItemMinimum(uint32_t signature, int32_t id, int32_t value);
    bool SetItemMaximum(uint32_t signature, int32_t id, int32_t value);
    bool SetItemEnabled(uint32_t signature, int32_t id, bool enabled);
    bool IsItemEnabled(uint32_t signature, int32_t id) const;

    // Pop-up entries; the maximum follows the count.
    bool ClearPopupItems(uint32_t signature, int32_t id);
    bool AddPopupItem(uint32_t signature, int32_t id, const std::string& text);
    int32_t GetPopupItemCount(uint32_t signature, int32_t id) const;
    bool GetPopupItemText(uint32_t signature, int32_t id, int32_t index, std::string& text) const;

    bool SetFocus(uint32_t signature, int32_t id);
    bool GetFocus(uint32_t& signature, int32_t& id) const;

    // As a click on the item: a push button reports its command, a check box toggles, a pop-up reports
    // its current choice. false for a missing or disabled item.
    bool PressItem(uint32_t signature, int32_t id);
    // The keys the dialog answers itself.
    void PressEscape();
    void PressReturn();
    void PressCloseBox();

    struct tagItem
    {
        tagIxoPlatformDialogItemDesc desc;
        std::string text;
        int32_t value = 0;
        int32_t minimum = 0;
        int32_t maximum = 0;
        bool enabled = true;
        std::vector<std::string> choices;
    };
    const std::vector<tagItem>& GetItems() const { return m_vItems; }

protected:
    // A backend shows the new state of item index (or the title with -1).
    virtual void OnItemChanged(int32_t /*index*/) {}
    virtual void OnFocusChanged(int32_t /*index*/) {}
    // The user changed an item through the backend's widget: store it and report it.
    void NotifyText(int32_t index, const std::string& text);
    void NotifyValue(int32_t index, int32_t value);
    void NotifyPressed(int32_t index);

    tagItem* ItemAt(int32_t index);
    int32_t IndexOf(uint32_t signature, int32_t id) const;

private:
    const tagItem* Find(uint32_t signature, int32_t id) const;
    tagItem* Find(uint32_t signature, int32_t id);
    void Changed(const tagItem* pItem);
    void Report(const tagItem& item);

    std::string m_sName;
    std::string m_sTitle;
    int32_t m_iWidth;
    int32_t m_iHeight;
    std::vector<tagItem> m_vItems;
    int32_t m_iFocus = -1;
    CIxoPlatformDialogListener* m_pListener = nullptr;
};
