/*
 * Creates platform backends and keeps the pointer to the current platform. The headless backend is
 * built directly, while the other one comes from a factory that must be registered before
 * creation. A scope owns its platform, makes it current and later puts the previous one back; the
 * current pointer itself owns nothing.
 */
#include "platform/IxoPlatform.h"

#include "platform/headless/IxoHeadlessPlatform.h"

#include <array>
#include <atomic>
#include <mutex>

namespace
{
std::mutex s_factoryMutex;
std::array<IxoPlatformFactory, 2> s_aFactories{};
std::atomic<CIxoPlatform*> s_pCurrent{nullptr};

size_t BackendIndex(EIxoPlatformBackend backend) { return backend == EIxoPlatformBackend::Headless ? 0 : 1; }
}  // namespace

void CIxoPlatformAppListener::OnAppQuitRequest()
{
    if (CIxoPlatform* platform = IxoGetPlatform())
        platform->Quit();
}

void IxoRegisterPlatformBackend(EIxoPlatformBackend backend, IxoPlatformFactory factory)
{
    std::lock_guard<std::mutex> lock(s_factoryMutex);
    s_aFactories[BackendIndex(backend)] = factory;
}

std::unique_ptr<CIxoPlatform> IxoCreatePlatform(EIxoPlatformBackend backend)
{
    if (backend == EIxoPlatformBackend::Headless)
        return std::make_unique<CIxoHeadlessPlatform>();
    IxoPlatformFactory factory = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_factoryMutex);
        // Copied under the lock but called after its release, so a factory may itself register a
        // backend without deadlocking.
        factory = s_aFactories[BackendIndex(backend)];
    }
    return factory != nullptr ? factory() : nullptr;
}

CIxoPlatform* IxoGetPlatform() { return s_pCurrent.load(); }

void IxoSetPlatform(CIxoPlatform* platform) { s_pCurrent.store(platform); }

CIxoPlatformScope::CIxoPlatformScope(EIxoPlatformBackend backend) : CIxoPlatformScope(IxoCreatePlatform(backend)) {}

CIxoPlatformScope::CIxoPlatformScope(std::unique_ptr<CIxoPlatform> platform)
    : m_pPlatform(std::move(platform)), m_pPrevious(IxoGetPlatform())
{
    // When creation gave null, the current platform stays as it was.
    if (m_pPlatform)
        IxoSetPlatform(m_pPlatform.get());
}

CIxoPlatformScope::~CIxoPlatformScope()
{
    // Restores only while this scope's platform is still current, so a platform set later is not
    // overwritten. This runs before the member is destroyed, so the current pointer does not
    // dangle.
    if (m_pPlatform && IxoGetPlatform() == m_pPlatform.get())
        IxoSetPlatform(m_pPrevious);
}
