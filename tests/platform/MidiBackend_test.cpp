/*
 * Checks how the process-wide MIDI backend is chosen: an installed backend comes first, then the
 * environment variable, then the setting, and finally an automatic choice. The choice is shared by
 * the whole process, so the fixture clears the variable, the setting and the backend around each
 * case.
 */
#include "platform/MidiBackend.h"
#include "platform/headless/HeadlessMidi.h"
#include "platform/rtmidi/RtMidiBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Restores the environment and the process-wide backend after each case.
class MidiBackendChoice : public testing::Test
{
protected:
    void SetUp() override
    {
        // Copied before unsetenv, which may invalidate the pointer that getenv returned.
        if (const char *pszApi = std::getenv("LYRANT_MIDI_API"))
            m_sSavedApi = pszApi;
        unsetenv("LYRANT_MIDI_API");
        MidiSetApiSetting("");
        MidiSetBackend(nullptr);
    }

    void TearDown() override
    {
        if (m_sSavedApi.empty())
            unsetenv("LYRANT_MIDI_API");
        else
            setenv("LYRANT_MIDI_API", m_sSavedApi.c_str(), 1);
        MidiSetApiSetting("");
        MidiSetBackend(nullptr);
    }

    std::string m_sSavedApi;
};

TEST_F(MidiBackendChoice, AutomaticPrefersTheAlsaSequencer)
{
    EXPECT_EQ(MidiGetBackend()->GetName(), CRtMidiBackend::IsAlsaAvailable() ? "alsa" : "jack");
}

TEST_F(MidiBackendChoice, SettingChoosesAndTheEnvironmentWins)
{
    MidiSetApiSetting("jack");
    EXPECT_EQ(MidiGetBackend()->GetName(), "jack");
    MidiSetApiSetting("alsa");
    EXPECT_EQ(MidiGetBackend()->GetName(), "alsa");

    setenv("LYRANT_MIDI_API", "jack", 1);
    // Setting the variable does not notify the backend code. Dropping the current backend makes
    // the next MidiGetBackend choose again, while a new setting above took effect without this.
    MidiSetBackend(nullptr);
    EXPECT_EQ(MidiGetBackend()->GetName(), "jack");
}

TEST_F(MidiBackendChoice, AnInstalledBackendStaysUntilCleared)
{
    auto pHeadless = std::make_shared<CHeadlessMidiBackend>();
    MidiSetBackend(pHeadless);
    MidiSetApiSetting("jack");
    EXPECT_EQ(MidiGetBackend(), pHeadless);
    MidiSetBackend(nullptr);
    EXPECT_EQ(MidiGetBackend()->GetName(), "jack");
}
} // namespace
