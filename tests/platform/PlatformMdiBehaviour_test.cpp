/*
 * Runs the shared MDI behaviour checks against the headless platform. The driver turns the checks'
 * clicks, keys and pixel reads into injected input and reads of the simulated screen, so no real
 * display or waiting is involved.
 */
#include "tests/support/PlatformMdiBehaviour.h"
#include "platform/headless/IxoHeadlessPlatform.h"

#include <gtest/gtest.h>

namespace
{
class CHeadlessDriver : public CPlatformTestDriver
{
public:
    CIxoPlatform& Platform() override { return m_platform; }
    void Click(const tagIxoPlatformPoint& global) override
    {
        // Far enough apart in time that clicks never pair into double clicks.
        m_platform.AdvanceClock(1000);
        m_platform.InjectClick(global.x, global.y);
    }
    void PressKey(EIxoPlatformNamedKey key, int32_t character) override { m_platform.InjectKeyPress(key, character); }
    // The timeout is unused: one pump delivers what is queued, and the condition is then tested
    // once.
    bool WaitUntil(const std::function<bool()>& condition, int /*timeoutMs*/) override
    {
        m_platform.PumpPending();
        return condition();
    }
    uint32_t ScreenPixel(const tagIxoPlatformPoint& global) override
    {
        // Masks off the top byte so that just the lower 24 bits are compared.
        return m_platform.ScreenPixel(global.x, global.y) & 0x00FFFFFF;
    }

private:
    CIxoHeadlessPlatform m_platform;
};

TEST(PlatformMdiBehaviour, Headless)
{
    CHeadlessDriver driver;
    IxoRunMdiBehaviour(driver);
}
}  // namespace
