#pragma once
// The platform on JUCE under X11: the frame is one top-level window whose content component paints
// the child windows (title bars and backing stores) and takes all input. JUCE images serve only to
// show the backing stores.
#include "platform/IxoPlatformCore.h"

#include <memory>

namespace juce
{
class Component;
}

// Makes IxoCreatePlatform(EIxoPlatformBackend::Juce) available; call once before creating it.
void IxoRegisterJucePlatform();

class CIxoJucePlatform : public CIxoPlatformCore
{
public:
    CIxoJucePlatform();
    ~CIxoJucePlatform() override;

    EIxoPlatformBackend GetBackend() const override { return EIxoPlatformBackend::Juce; }
    uint64_t NowMs() const override;
    tagIxoPlatformRect GetMainDisplayBounds() const override;

    // Where global (0, 0) is on the X screen; for tests that click and look from outside.
    tagIxoPlatformPoint GetDeskScreenOrigin() const;
    // The frame's native window is mapped and has been painted at least once.
    bool IsFrameShowing() const;
    // The frame's content component (null without a frame); the menu bar goes into its top strip.
    juce::Component* GetDeskComponent() const;

    class CImpl;

protected:
    bool BackendDispatchPending() override;
    void BackendWaitForWork(uint64_t msUntilTimer, const std::function<bool()>& stop) override;
    void BackendWake() override;
    bool BackendCreateFrame(const std::string& title, const tagIxoPlatformRect& bounds) override;
    void BackendDestroyFrame() override;
    void BackendInvalidate(const tagIxoPlatformRect& global) override;
    void BackendWindowCreated(CIxoPlatformCoreWindow& window) override;
    void BackendWindowStoreResized(CIxoPlatformCoreWindow& window) override;
    void BackendPresent(CIxoPlatformCoreWindow& window, const tagIxoPlatformRect& local) override;
    void BackendSetCursor(int32_t themeId) override;

private:
    std::unique_ptr<CImpl> m_pImpl;
};
