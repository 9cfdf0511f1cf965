#pragma once
// The deterministic backend for tests: windows and framebuffers in memory, input injected by the
// test, timers on a manual clock. The "screen" is composed from what each window presented.
#include "platform/IxoPlatformCore.h"

#include <vector>

class CIxoHeadlessPlatform : public CIxoPlatformCore
{
public:
    CIxoHeadlessPlatform();
    ~CIxoHeadlessPlatform() override;

    EIxoPlatformBackend GetBackend() const override { return EIxoPlatformBackend::Headless; }
    uint64_t NowMs() const override { return m_uClock.load(); }
    tagIxoPlatformRect GetMainDisplayBounds() const override { return m_rcDisplay; }

    // --- manual clock (main thread) ---
    // Moves the clock forward, firing every timer at its due time on the way.
    void AdvanceClock(uint64_t ms);
    void SetMainDisplayBounds(const tagIxoPlatformRect& bounds) { m_rcDisplay = bounds; }

    // --- injected input (main thread), global points ---
    void InjectMouseDown(int32_t x, int32_t y, int32_t button = kIxoPlatformButtonLeft, int32_t modifiers = 0);
    void InjectMouseUp(int32_t x, int32_t y, int32_t button = kIxoPlatformButtonLeft, int32_t modifiers = 0);
    void InjectMouseMove(int32_t x, int32_t y, int32_t modifiers = 0);
    void InjectClick(int32_t x, int32_t y, int32_t button = kIxoPlatformButtonLeft, int32_t modifiers = 0);
    void InjectWheel(int32_t x, int32_t y, int32_t axis, int32_t delta, int32_t modifiers = 0);
    void InjectKey(EIxoPlatformKeyKind kind, EIxoPlatformNamedKey key, int32_t character, int32_t modifiers = 0);
    // Down then up of a printable character or a named key.
    void InjectKeyPress(EIxoPlatformNamedKey key, int32_t character, int32_t modifiers = 0);
    void InjectQuitRequest() { DeliverQuitRequest(); }
    // Gestures on a window's title bar, through the same routing as real presses.
    void ClickCloseBox(const CIxoPlatformWindow& window);
    void ClickCollapseBox(const CIxoPlatformWindow& window);
    void DragTitleBar(const CIxoPlatformWindow& window, int32_t dx, int32_t dy);

    // --- what is shown ---
    // The frame's client area as shown: desk, menu-bar strip, windows with their title bars and the
    // pixels each one presented. Row-major, GetFrameClientRect() size.
    std::vector<uint32_t> CaptureScreen() const;
    uint32_t ScreenPixel(int32_t x, int32_t y) const;
    int32_t GetPresentCount() const { return m_iPresentCount; }
    tagIxoPlatformRect GetLastPresentRect() const { return m_rcLastPresent; }
    // Union of the areas invalidated since the last call.
    tagIxoPlatformRect TakeInvalidArea();

protected:
    bool BackendDispatchPending() override { return false; }
    void BackendWaitForWork(uint64_t msUntilTimer, const std::function<bool()>& stop) override;
    void BackendWake() override {}
    bool BackendCreateFrame(const std::string& title, const tagIxoPlatformRect& bounds) override;
    void BackendDestroyFrame() override {}
    void BackendInvalidate(const tagIxoPlatformRect& global) override;
    void BackendWindowCreated(CIxoPlatformCoreWindow& window) override;
    void BackendWindowStoreResized(CIxoPlatformCoreWindow& window) override;
    void BackendPresent(CIxoPlatformCoreWindow& window, const tagIxoPlatformRect& local) override;
    void BackendSetCursor(int32_t /*themeId*/) override {}

private:
    std::atomic<uint64_t> m_uClock{0};
    tagIxoPlatformRect m_rcDisplay{0, 0, 1600, 1200};
    int32_t m_iPresentCount = 0;
    tagIxoPlatformRect m_rcLastPresent;
    tagIxoPlatformRect m_rcInvalid;
};
