/*
 * Routes input and commands for the user-interface services and selects the backend that supplies
 * them. The constructor installs a filter on the platform, which sends keys to DispatchShortcut
 * and, while a drag tracker is set, mouse events to that tracker. Matched shortcuts and
 * ChooseCommand both end in DeliverCommand. CIxoPlatformUiScope creates the services, makes them
 * current and later restores the previous ones.
 */
#include "platform/IxoPlatformUi.h"

#include "platform/headless/IxoHeadlessUi.h"

#include <array>
#include <mutex>

namespace
{
std::mutex s_factoryMutex;
std::array<IxoPlatformUiFactory, 2> s_aFactories{};
CIxoPlatformUi* s_pCurrent = nullptr;

// Every backend other than the headless one shares slot 1, so a later registration replaces an
// earlier one.
size_t BackendIndex(EIxoPlatformBackend backend) { return backend == EIxoPlatformBackend::Headless ? 0 : 1; }
}  // namespace

CIxoPlatformUi::CIxoPlatformUi(CIxoPlatform& platform) : m_platform(platform) { m_platform.SetInputFilter(&m_filter); }

// The filter is a member of this object, so the platform has to drop its pointer here and must
// still exist.
CIxoPlatformUi::~CIxoPlatformUi() { m_platform.SetInputFilter(nullptr); }

bool CIxoPlatformUi::CFilter::FilterMouse(const tagIxoPlatformMouseEvent& event)
{
    CIxoPlatformDragTracker* tracker = m_owner.m_pDragTracker;
    if (tracker == nullptr)
        return false;
    switch (event.kind)
    {
    case EIxoPlatformMouseKind::Move:
    case EIxoPlatformMouseKind::Drag: tracker->OnDragMove(event.global, event.modifiers); break;
    case EIxoPlatformMouseKind::Up:
        // Capture ends first, so mouse events arriving while the release handler runs no longer
        // reach this tracker; the local pointer keeps it callable.
        m_owner.EndDragCapture();
        tracker->OnDragRelease(event.global, event.modifiers);
        m_owner.m_platform.StopModal(0);
        break;
    default: break;
    }
    // Presses and wheel turns are consumed too, though the tracker does not hear them.
    return true;
}

bool CIxoPlatformUi::CFilter::FilterKey(const tagIxoPlatformKeyEvent& event)
{
    return m_owner.DispatchShortcut(event);
}

void CIxoPlatformUi::SetMenuBar(std::shared_ptr<CIxoPlatformMenuBar> bar) { m_pMenuBar = std::move(bar); }

void CIxoPlatformUi::DeliverCommand(uint32_t command)
{
    // A copy: the handler may replace itself.
    const std::function<void(uint32_t)> handler = m_commandHandler;
    if (handler && command != 0)
        handler(command);
}

bool CIxoPlatformUi::DispatchShortcut(const tagIxoPlatformKeyEvent& event)
{
    // While a dialog holds the application modal, keys are the dialog's.
    if (!m_pMenuBar || !m_commandHandler || m_platform.IsAppModal())
        return false;
    const uint32_t command = m_pMenuBar->MatchShortcut(event);
    // 0 means no match, and the key stays unconsumed.
    if (command == 0)
        return false;
    DeliverCommand(command);
    return true;
}

bool CIxoPlatformUi::ChooseCommand(uint32_t command)
{
    if (!m_pMenuBar || !m_pMenuBar->IsCommandEnabled(command))
        return false;
    DeliverCommand(command);
    return true;
}

void IxoRegisterPlatformUiBackend(EIxoPlatformBackend backend, IxoPlatformUiFactory factory)
{
    std::lock_guard<std::mutex> lock(s_factoryMutex);
    s_aFactories[BackendIndex(backend)] = factory;
}

std::unique_ptr<CIxoPlatformUi> IxoCreatePlatformUi(CIxoPlatform& platform)
{
    // The headless services are built directly and need no registration.
    if (platform.GetBackend() == EIxoPlatformBackend::Headless)
        return std::make_unique<CIxoHeadlessUi>(platform);
    IxoPlatformUiFactory factory = nullptr;
    {
        // The lock covers only the lookup, so a factory may itself register a backend without
        // deadlock.
        std::lock_guard<std::mutex> lock(s_factoryMutex);
        factory = s_aFactories[BackendIndex(platform.GetBackend())];
    }
    return factory != nullptr ? factory(platform) : nullptr;
}

CIxoPlatformUi* IxoGetPlatformUi() { return s_pCurrent; }

void IxoSetPlatformUi(CIxoPlatformUi* ui) { s_pCurrent = ui; }

CIxoPlatformUiScope::CIxoPlatformUiScope(CIxoPlatform* platform) : m_pPrevious(IxoGetPlatformUi())
{
    // Without a platform or services, Get returns null and the current services stay as they were.
    if (platform == nullptr)
        return;
    m_pUi = IxoCreatePlatformUi(*platform);
    if (!m_pUi)
        return;
    platform->SetMenuBarHeight(kIxoPlatformMenuBarHeight);
    IxoSetPlatformUi(m_pUi.get());
}

CIxoPlatformUiScope::~CIxoPlatformUiScope()
{
    // Services set by someone else in the meantime are left in place. This runs before m_pUi is
    // destroyed, so the current pointer does not outlast its object.
    if (m_pUi && IxoGetPlatformUi() == m_pUi.get())
        IxoSetPlatformUi(m_pPrevious);
}
