#pragma once
// The user-interface services on JUCE: the menu bar in the frame's strip, pop-up menus, alerts, dialogs
// from the interface file, the file browser of our own with a content filter, and the drag image.
#include "platform/IxoPlatformUi.h"

#include <memory>

namespace juce
{
class Component;
class MenuBarComponent;
}  // namespace juce

// Makes CIxoPlatformUiScope find the JUCE services; call once (after IxoRegisterJucePlatform).
void IxoRegisterJuceUi();

class CIxoJuceUi : public CIxoPlatformUi
{
public:
    explicit CIxoJuceUi(CIxoPlatform& platform);
    ~CIxoJuceUi() override;

    void SetMenuBar(std::shared_ptr<CIxoPlatformMenuBar> bar) override;
    void RefreshMenuBar() override;
    bool TrackPopupMenu(const CIxoPlatformMenu& menu, tagIxoPlatformPoint global, int32_t preselect,
                        tagIxoPlatformMenuChoice& choice) override;
    void Beep() override;
    int32_t RunAlert(const tagIxoPlatformAlert& alert) override;
    tagIxoPlatformFileDialogResult RunFileDialog(const tagIxoPlatformFileDialog& dialog) override;
    std::unique_ptr<CIxoPlatformDialog> CreateDialog(const tagIxoPlatformDialogDesc& desc) override;
    void RunDragLoop(const tagIxoPlatformPixels* image, tagIxoPlatformPoint offset,
                     CIxoPlatformDragTracker& tracker) override;

    // For tests that click from outside: the bar in the strip (null before there is a frame), and the
    // window of the pop-up menu being tracked (null when none is up).
    juce::MenuBarComponent* GetMenuBarComponent() const;
    juce::Component* GetOpenPopupWindow() const;
    // Screen position of a global point.
    tagIxoPlatformPoint GlobalToScreen(const tagIxoPlatformPoint& global) const;

    class CImpl;

private:
    std::unique_ptr<CImpl> m_pImpl;
};
