/*
 * Turns interface XML into a CIxoPlatformInterfaceFile and hands out its menu bars, menus and
 * dialog layouts by name. LoadFromFile reads the text and passes it to LoadFromText, which parses
 * it and gives the root element to CIxoPlatformInterfaceReader::Read. That fills the three maps,
 * which the lookups at the end only read. Values are copied out of the XML, so nothing refers to
 * the parsed tree once loading returns. Bars and menus come out as clones, a dialog as a pointer
 * into the loaded object.
 */
#include "platform/IxoPlatformInterface.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>

namespace
{
constexpr const char* kDefaultSignature = "X735";

// The fallback applies only when the attribute is absent; one that is present but empty gives an
// empty string.
std::string Attr(const juce::XmlElement& e, const char* name, const char* fallback = "")
{
    return e.getStringAttribute(name, fallback).toStdString();
}

// A four-character "command", or a decimal "commandNumber".
uint32_t ReadCommand(const juce::XmlElement& e)
{
    // A command attribute wins even when its text is not four characters long: "Quit1" gives 0,
    // and commandNumber is not consulted.
    if (e.hasAttribute("command"))
        return IxoPlatformFourCC(Attr(e, "command"));
    if (e.hasAttribute("commandNumber"))
        return static_cast<uint32_t>(e.getIntAttribute("commandNumber"));
    return 0;
}

struct tagKindName
{
    const char* tag;
    EIxoPlatformDialogItemKind kind;
};

// ReadItem accepts a dialog child only if its tag has a row here, so a new item kind needs a row
// and a larger array size.
constexpr std::array<tagKindName, 6> kKinds{{
    {"PopUp", EIxoPlatformDialogItemKind::PopUp},
    {"CheckBox", EIxoPlatformDialogItemKind::CheckBox},
    {"EditText", EIxoPlatformDialogItemKind::EditText},
    {"StaticText", EIxoPlatformDialogItemKind::StaticText},
    {"ProgressBar", EIxoPlatformDialogItemKind::ProgressBar},
    {"PushButton", EIxoPlatformDialogItemKind::PushButton},
}};
}  // namespace

// Holds no state. CIxoPlatformInterfaceFile names it as a friend, which lets Read fill the private
// maps directly.
class CIxoPlatformInterfaceReader
{
public:
    // Items keep their order in the file. Nested menus are read by recursion.
    static std::shared_ptr<CIxoPlatformMenu> ReadMenu(const juce::XmlElement& e)
    {
        auto menu = std::make_shared<CIxoPlatformMenu>(Attr(e, "title"), e.getIntAttribute("id"));
        for (const juce::XmlElement* child : e.getChildIterator())
        {
            tagIxoPlatformMenuItem item;
            if (child->hasTagName("Separator"))
            {
                item.separator = true;
            }
            else if (child->hasTagName("Item"))
            {
                item.text = Attr(*child, "text");
                item.command = ReadCommand(*child);
                item.id = child->getIntAttribute("id");
                item.shortcut = Attr(*child, "shortcut");
                item.enabled = child->getBoolAttribute("enabled", true);
                item.checked = child->getBoolAttribute("checked", false);
                // Only the first Menu child of an item becomes its submenu; without one the
                // pointer stays null.
                if (const juce::XmlElement* sub = child->getChildByName("Menu"))
                    item.submenu = ReadMenu(*sub);
            }
            else
            {
                // Other tags insert nothing, so they do not shift the item indexes.
                continue;
            }
            menu->InsertItem(menu->GetNumItems(), std::move(item));
        }
        return menu;
    }

    static std::unique_ptr<CIxoPlatformMenuBar> ReadMenuBar(const juce::XmlElement& e)
    {
        auto bar = std::make_unique<CIxoPlatformMenuBar>(Attr(e, "name"));
        // These menus belong to the bar alone; CreateMenu finds only menus that stand directly
        // under the root.
        for (const juce::XmlElement* child : e.getChildWithTagNameIterator("Menu"))
            bar->GetMenus().push_back(ReadMenu(*child));
        return bar;
    }

    // Returns false for an unlisted tag before anything is written to item; ReadDialog then drops
    // that child.
    static bool ReadItem(const juce::XmlElement& e, tagIxoPlatformDialogItemDesc& item)
    {
        bool known = false;
        for (const tagKindName& k : kKinds)
        {
            if (e.hasTagName(k.tag))
            {
                item.kind = k.kind;
                known = true;
            }
        }
        if (!known)
            return false;
        item.signature = IxoPlatformFourCC(Attr(e, "signature", kDefaultSignature));
        item.id = e.getIntAttribute("id");
        const int x = e.getIntAttribute("x");
        const int y = e.getIntAttribute("y");
        item.bounds = IxoPlatformMakeRect(x, y, e.getIntAttribute("width"), e.getIntAttribute("height"));
        item.text = Attr(e, "text");
        item.command = ReadCommand(e);
        // Absent numbers read as 0, so an item without these attributes gets 0 for minimum,
        // maximum and value.
        item.minimum = e.getIntAttribute("minimum");
        item.maximum = e.getIntAttribute("maximum");
        item.value = e.getIntAttribute("value");
        item.enabled = e.getBoolAttribute("enabled", true);
        item.isDefault = e.getBoolAttribute("default", false);
        item.isCancel = e.getBoolAttribute("cancel", false);
        for (const juce::XmlElement* choice : e.getChildWithTagNameIterator("Choice"))
            item.choices.push_back(Attr(*choice, "text"));
        return true;
    }

    static tagIxoPlatformDialogDesc ReadDialog(const juce::XmlElement& e)
    {
        tagIxoPlatformDialogDesc dialog;
        dialog.name = Attr(e, "name");
        dialog.title = Attr(e, "title");
        // A missing, zero or negative size becomes 1: a width of -5 is stored as 1.
        dialog.width = std::max(e.getIntAttribute("width"), 1);
        dialog.height = std::max(e.getIntAttribute("height"), 1);
        for (const juce::XmlElement* child : e.getChildIterator())
        {
            // Declared inside the loop so that choices and flags of one item cannot carry over to
            // the next.
            tagIxoPlatformDialogItemDesc item;
            if (ReadItem(*child, item))
                dialog.items.push_back(std::move(item));
        }
        return dialog;
    }

    // pError may be null and is written only on failure, so after a success it still holds
    // whatever the caller had in it.
    static std::shared_ptr<CIxoPlatformInterfaceFile> Read(const juce::XmlElement& root, std::string* pError)
    {
        if (!root.hasTagName("Interface"))
        {
            if (pError != nullptr)
                *pError = "not an interface file";
            return nullptr;
        }
        auto file = std::make_shared<CIxoPlatformInterfaceFile>();
        file->m_sName = Attr(root, "name");
        for (const juce::XmlElement* child : root.getChildIterator())
        {
            // The name is the map key, so a later element of the same kind and name replaces the
            // earlier one. A menu bar, a menu and a dialog may share a name because each kind has
            // its own map.
            const std::string name = Attr(*child, "name");
            if (child->hasTagName("MenuBar"))
                file->m_mMenuBars[name] = ReadMenuBar(*child);
            else if (child->hasTagName("Menu"))
                file->m_mMenus[name] = ReadMenu(*child);
            else if (child->hasTagName("Dialog"))
                file->m_mDialogs[name] = ReadDialog(*child);
        }
        return file;
    }
};

std::shared_ptr<CIxoPlatformInterfaceFile> CIxoPlatformInterfaceFile::LoadFromText(const std::string& xml, std::string* pError)
{
    juce::XmlDocument document(juce::String::fromUTF8(xml.c_str()));
    const std::unique_ptr<juce::XmlElement> root = document.getDocumentElement();
    if (root == nullptr)
    {
        // The parser sets its error text during getDocumentElement, so it can be fetched only
        // after that call.
        if (pError != nullptr)
            *pError = document.getLastParseError().toStdString();
        return nullptr;
    }
    return CIxoPlatformInterfaceReader::Read(*root, pError);
}

std::shared_ptr<CIxoPlatformInterfaceFile> CIxoPlatformInterfaceFile::LoadFromFile(const std::string& path, std::string* pError)
{
    const juce::File file(juce::String::fromUTF8(path.c_str()));
    if (path.empty() || !file.existsAsFile())
    {
        if (pError != nullptr)
            *pError = "no such file: " + path;
        return nullptr;
    }
    // If reading fails here, the text is empty and LoadFromText reports the failure.
    return LoadFromText(file.loadFileAsString().toStdString(), pError);
}

std::unique_ptr<CIxoPlatformMenuBar> CIxoPlatformInterfaceFile::CreateMenuBar(const std::string& name) const
{
    const auto it = m_mMenuBars.find(name);
    // Cloned so that enabling, checking or renaming commands in the result leaves the loaded bar
    // as the file described it.
    return it == m_mMenuBars.end() ? nullptr : it->second->Clone();
}

std::shared_ptr<CIxoPlatformMenu> CIxoPlatformInterfaceFile::CreateMenu(const std::string& name) const
{
    const auto it = m_mMenus.find(name);
    return it == m_mMenus.end() ? nullptr : it->second->Clone();
}

const tagIxoPlatformDialogDesc* CIxoPlatformInterfaceFile::FindDialog(const std::string& name) const
{
    const auto it = m_mDialogs.find(name);
    // Points into the map, so the caller must keep this object alive while using the description.
    return it == m_mDialogs.end() ? nullptr : &it->second;
}

// Names come in the map's sorted order, not in file order.
std::vector<std::string> CIxoPlatformInterfaceFile::GetMenuBarNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, bar] : m_mMenuBars)
        names.push_back(name);
    return names;
}

std::vector<std::string> CIxoPlatformInterfaceFile::GetDialogNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, dialog] : m_mDialogs)
        names.push_back(name);
    return names;
}
