/*
 * Tests how the manager opens and closes its input and output ports by list index and by name, and
 * which failures reach the host as alerts. Extra virtual devices with similar names stand beside
 * the fake instrument, so a match on part of a name would pick a wrong port or wrongly succeed.
 */
#include "tests/midi/TransferFixture.h"

namespace
{
class PortSelection : public TransferFixture
{
protected:
    void SetUp() override
    {
        // The base runs first because it creates the backend that the extra devices are added to.
        TransferFixture::SetUp();
        // Two more devices whose names share a prefix, listed before and after the instrument.
        m_pBackend->AddSource("Synth A", "Out");
        m_pBackend->AddDestination("Synth A", "In");
        m_pBackend->AddSource("Synth AB", "Out");
        m_pBackend->AddDestination("Synth AB", "In");
    }

    // Looks the port up by its full name, since list positions depend on what else is registered.
    // A missing name gives -1, which the open calls refuse.
    int IndexOf(bool input, const std::string &name) const
    {
        char szName[600];
        const int nCount = input ? m_pMidi->GetNumMidiInDevices() : m_pMidi->GetNumMidiOutDevices();
        for (int i = 0; i < nCount; ++i)
        {
            if (input)
                m_pMidi->GetMidiInDeviceName(i, szName, sizeof(szName));
            else
                m_pMidi->GetMidiOutDeviceName(i, szName, sizeof(szName));
            if (name == szName)
                return i;
        }
        return -1;
    }
};

// The manager counts as open only while both sides are. MidiInClose leaves the output open, and
// MidiDeviceClose then closes it. None of this may call the host.
TEST_F(PortSelection, PortsOpenOnlyWithBothSides)
{
    ASSERT_TRUE(m_pManager->MidiOutOpenByIndex(IndexOf(false, m_pFake->GetDestinationName())));
    EXPECT_FALSE(m_pManager->IsPortsOpen());
    EXPECT_FALSE(m_pManager->IsMidiEnabled());
    ASSERT_TRUE(m_pManager->MidiInOpenByIndex(IndexOf(true, m_pFake->GetSourceName())));
    EXPECT_TRUE(m_pManager->IsPortsOpen());
    EXPECT_TRUE(m_pManager->IsMidiEnabled());
    m_pManager->MidiInClose();
    EXPECT_FALSE(m_pManager->IsPortsOpen());
    EXPECT_TRUE(m_pMidi->MidiOutIsOpen());
    m_pManager->MidiDeviceClose();
    EXPECT_FALSE(m_pMidi->MidiOutIsOpen());
    EXPECT_TRUE(m_mHost.Calls().empty());
}

// One index is past the list and one is negative; each gives exactly one alert that names its own
// direction.
TEST_F(PortSelection, FailedOpenByIndexShowsOnlyTheAlert)
{
    EXPECT_FALSE(m_pManager->MidiInOpenByIndex(99));
    EXPECT_FALSE(m_pManager->MidiOutOpenByIndex(-1));
    EXPECT_EQ(m_mHost.Calls(), (std::vector<std::string>{"alert TitlePortOpen|MidiErrorOpenMidiInFailed|caution",
                                                         "alert TitlePortOpen|MidiErrorOpenMidiOutFailed|caution"}));
    EXPECT_FALSE(m_pManager->IsPortsOpen());
}

TEST_F(PortSelection, OpenByExactName)
{
    ASSERT_TRUE(m_pManager->MidiInOpenByName("Synth AB - Out"));
    EXPECT_EQ(m_pMidi->GetMidiInIndex(), IndexOf(true, "Synth AB - Out"));
    ASSERT_TRUE(m_pManager->MidiOutOpenByName("Synth A - In"));
    EXPECT_EQ(m_pMidi->GetMidiOutIndex(), IndexOf(false, "Synth A - In"));
    EXPECT_TRUE(m_pManager->IsPortsOpen());

    // No name leaves the port closed and is no failure; an unknown name fails without an alert.
    EXPECT_TRUE(m_pManager->MidiInOpenByName(""));
    EXPECT_TRUE(m_pManager->MidiOutOpenByName(nullptr));
    EXPECT_FALSE(m_pMidi->MidiInIsOpen());
    EXPECT_FALSE(m_pMidi->MidiOutIsOpen());
    // "Synth A" is the start of an existing port name but lacks the " - In" part, so it must not
    // match.
    EXPECT_FALSE(m_pManager->MidiInOpenByName("Synth - Out"));
    EXPECT_FALSE(m_pManager->MidiOutOpenByName("Synth A"));
    EXPECT_TRUE(m_mHost.Calls().empty());
}
} // namespace
