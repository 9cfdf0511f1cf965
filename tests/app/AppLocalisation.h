#pragma once
// Localisation texts of a test: a LocalizableStrings.xml written into a temp folder and made the
// process's localisation resource for the fixture's lifetime.
#include "AppTestSupport.h"
#include "foundation/IxoResourceFile.h"
#include "foundation/MoxResource.h"

#include <fstream>
#include <string>
#include <utility>
#include <vector>

class CAppLocalisation
{
public:
    explicit CAppLocalisation(const std::vector<std::pair<std::string, std::string>>& texts)
    {
        std::ofstream out(m_folder.Path() / "LocalizableStrings.xml");
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Strings>\n";
        for (const auto& [sKey, sText] : texts)
            out << "  <" << sKey << " Text=\"" << sText << "\"/>\n";
        out << "</Strings>\n";
        out.close();
        IxoMacSetBundle(m_folder.Path().c_str());
        CMoxResource::CreateInstance();
    }
    ~CAppLocalisation()
    {
        CMoxResource::DestroyInstance();
        IxoMacSetBundle("");
    }
    CAppLocalisation(const CAppLocalisation&) = delete;
    CAppLocalisation& operator=(const CAppLocalisation&) = delete;

private:
    CAppTempFolder m_folder;
};
