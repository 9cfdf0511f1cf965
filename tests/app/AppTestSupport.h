#pragma once
// A headless platform with the application's dispatch engine in g_sGlobal; the record is emptied again
// at the end so that tests do not see one another's services.
#include "app/Global.h"
#include "foundation/QamMessageDispatchEngine.h"
#include "platform/headless/IxoHeadlessPlatform.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class CAppTestEnvironment
{
public:
    CAppTestEnvironment() { g_sGlobal.m_pDispatchEngine = &m_engine; }
    ~CAppTestEnvironment() { g_sGlobal = tagGlobal{}; }
    CAppTestEnvironment(const CAppTestEnvironment&) = delete;
    CAppTestEnvironment& operator=(const CAppTestEnvironment&) = delete;

    // Delivers every posted message, also those posted during the deliveries.
    void Deliver() { m_scope.Get()->PumpPending(); }
    CIxoHeadlessPlatform& Platform() { return *static_cast<CIxoHeadlessPlatform*>(m_scope.Get()); }
    CQamMessageDispatchEngine& Engine() { return m_engine; }

private:
    CIxoPlatformScope m_scope{EIxoPlatformBackend::Headless};
    CQamMessageDispatchEngine m_engine;
};

// A fresh folder, removed with its contents at the end.
class CAppTempFolder
{
public:
    CAppTempFolder()
    {
        std::string sTemplate = (std::filesystem::temp_directory_path() / "lyrant-app-XXXXXX").string();
        if (::mkdtemp(sTemplate.data()) != nullptr)
            m_path = sTemplate;
    }
    ~CAppTempFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    CAppTempFolder(const CAppTempFolder&) = delete;
    CAppTempFolder& operator=(const CAppTempFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
