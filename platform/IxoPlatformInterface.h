#pragma once
// The interface file (resources/ui/*.xml): named menu bars, named menus and dialog layouts.
#include "platform/IxoPlatformMenu.h"
#include "platform/IxoPlatformTypes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

enum class EIxoPlatformDialogItemKind
{
    PopUp,
    CheckBox,
    EditText,
    StaticText,
    ProgressBar,
    PushButton,
};

struct tagIxoPlatformDialogItemDesc
{
    EIxoPlatformDialogItemKind kind = EIxoPlatformDialogItemKind::StaticText;
    uint32_t signature = 0;  // "X735" unless the file says otherwise
    int32_t id = 0;          // 0: not addressable
    tagIxoPlatformRect bounds;  // dialog content coordinates
    std::string text;
    uint32_t command = 0;    // reported when pressed, toggled or chosen
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t value = 0;
    bool enabled = true;
    bool isDefault = false;  // pressed by Return
    bool isCancel = false;   // pressed by Escape
    std::vector<std::string> choices;  // pop-up entries
};

struct tagIxoPlatformDialogDesc
{
    std::string name;
    std::string title;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<tagIxoPlatformDialogItemDesc> items;
};

class CIxoPlatformInterfaceFile
{
public:
    // null with the reason in *pError when the file cannot be read or is not an interface file.
    static std::shared_ptr<CIxoPlatformInterfaceFile> LoadFromFile(const std::string& path, std::string* pError = nullptr);
    static std::shared_ptr<CIxoPlatformInterfaceFile> LoadFromText(const std::string& xml, std::string* pError = nullptr);

    const std::string& GetName() const { return m_sName; }
    // A fresh copy of the named bar or menu, null when the file has none of that name.
    std::unique_ptr<CIxoPlatformMenuBar> CreateMenuBar(const std::string& name) const;
    std::shared_ptr<CIxoPlatformMenu> CreateMenu(const std::string& name) const;
    // null when unknown.
    const tagIxoPlatformDialogDesc* FindDialog(const std::string& name) const;
    std::vector<std::string> GetMenuBarNames() const;
    std::vector<std::string> GetDialogNames() const;

private:
    friend class CIxoPlatformInterfaceReader;

    std::string m_sName;
    std::map<std::string, std::unique_ptr<CIxoPlatformMenuBar>> m_mMenuBars;
    std::map<std::string, std::shared_ptr<CIxoPlatformMenu>> m_mMenus;
    std::map<std::string, tagIxoPlatformDialogDesc> m_mDialogs;
};
