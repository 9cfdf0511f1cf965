/*
 * Tests how the manager finds and opens its MIDI ports, either by searching for devices or by
 * saved port names. AddDevice places simulated devices beside the fixture's fake instrument, and a
 * device that answers the search does so on its own source. UseSettings has to come before
 * MidiDeviceOpen, because the host's settings choose the way and supply the names. The outcome is
 * read from the open ports and from the calls the host recorded.
 */
#include "midi/DeviceLister.h"
#include "tests/midi/TransferFixture.h"
#include <ostream>

namespace
{
// Another device on the system: answers the device search with the given family, member and
// echo byte (or not at all), and stays silent on everything else.
struct tagResponder
{
    int m_nFamily = CMidiManager::kDeviceSearchFamily;
    int m_nMember = 1;
    bool m_bAnswers = true;
    bool m_bEchoZero = false; // names no destination
};

class DeviceScan : public TransferFixture
{
protected:
    void AddDevice(const std::string &device, const tagResponder &responder)
    {
        const int nSource = m_pBackend->AddSource(device, "Out");
        CHeadlessMidiBackend *pBackend = m_pBackend.get();
        // The responder is copied because callers pass temporaries that are gone when a request
        // arrives. The backend goes in as a plain pointer, since it holds this callback itself.
        m_pBackend->AddDestination(device, "In", [pBackend, nSource, responder](const std::uint8_t *bytes, std::size_t count) {
            if (!responder.m_bAnswers || count != 6 || bytes[0] != 0xF0 || bytes[1] != 0x7D || bytes[2] != 0x50)
                return;
            const std::uint8_t nEcho = responder.m_bEchoZero ? 0 : bytes[4];
            // Data bytes carry seven bits, so each number is sent as its low seven bits and then
            // the bits from 8 up: 0x16C becomes 0x6C and 0x01. Bit 7 is dropped, so a family or
            // member used here must have it clear.
            const Bytes vReply = {0xF0, 0x7D, 0x50, 0x01, 0x13, nEcho,
                                  static_cast<std::uint8_t>(responder.m_nFamily & 0x7F),
                                  static_cast<std::uint8_t>((responder.m_nFamily >> 8) & 0x7F),
                                  static_cast<std::uint8_t>(responder.m_nMember & 0x7F),
                                  static_cast<std::uint8_t>((responder.m_nMember >> 8) & 0x7F), 0x01, 0x00, 0x02,
                                  0x00, 0xF7};
            pBackend->Play(nSource, vReply.data(), vReply.size());
        });
    }

    void UseSettings(bool autoScan, const std::string &in, const std::string &out)
    {
        m_mHost.m_sSettings.m_bAutoScan = autoScan;
        m_mHost.m_sSettings.m_sInDevice = in;
        m_mHost.m_sSettings.m_sOutDevice = out;
    }

    std::string OpenInputName() const
    {
        // Zeroed first, so a lookup that writes nothing gives an empty name.
        char szName[600] = {};
        m_pMidi->GetMidiInDeviceName(m_pMidi->GetMidiInIndex(), szName, sizeof(szName));
        return szName;
    }

    std::string OpenOutputName() const
    {
        char szName[600] = {};
        m_pMidi->GetMidiOutDeviceName(m_pMidi->GetMidiOutIndex(), szName, sizeof(szName));
        return szName;
    }
};

TEST_F(DeviceScan, ListsEveryReplyWithItsPorts)
{
    AddDevice("Synth A", {0, 0, false, false});
    AddDevice("Vocal Box", {CMidiManager::kDeviceSearchFamily, 2, true, false});
    // Differs from the 3 expected for the other device, so mixed-up entries would show.
    m_pFake->SetChannel(6);
    CDeviceList mList;
    CDeviceLister mLister(3000, &m_mHost);
    mLister.Execute(mList);

    // The silent device leaves no entry. The list does not filter by member, so number 2 appears
    // here although the automatic scan passes it over.
    ASSERT_EQ(mList.GetNumDevices(), 2);
    bool bSawFake = false, bSawBox = false;
    for (int i = 0; i < mList.GetNumDevices(); ++i)
    {
        CDeviceList::tagDeviceInfo mInfo;
        ASSERT_TRUE(mList.GetDeviceInfo(i, mInfo));
        EXPECT_EQ(mInfo.m_nFamily, 0x16C);
        // Entries are told apart by member number, so the test does not depend on the order of the
        // replies.
        if (mInfo.m_nMember == 1)
        {
            bSawFake = true;
            EXPECT_EQ(std::string(mInfo.m_szInputName), m_pFake->GetSourceName());
            EXPECT_EQ(std::string(mInfo.m_szOutputName), m_pFake->GetDestinationName());
            EXPECT_EQ(mInfo.m_nChannel, 6);
        }
        else
        {
            bSawBox = true;
            EXPECT_EQ(mInfo.m_nMember, 2);
            EXPECT_EQ(std::string(mInfo.m_szInputName), "Vocal Box - Out");
            EXPECT_EQ(std::string(mInfo.m_szOutputName), "Vocal Box - In");
            EXPECT_EQ(mInfo.m_nChannel, 3);
            EXPECT_EQ(mInfo.m_nFlag, 1);
        }
    }
    EXPECT_TRUE(bSawFake && bSawBox);
    CDeviceList::tagDeviceInfo mOutside;
    // Index 2 equals the count and is one past the last entry.
    EXPECT_FALSE(mList.GetDeviceInfo(2, mOutside));
    EXPECT_EQ(m_mHost.CallsStartingWith("progress open"), (std::vector<std::string>{"progress open TitleDeviceScan"}));
    EXPECT_FALSE(m_mHost.ProgressOpen());
    EXPECT_EQ(m_mHost.OpenModalDialogs(), 0);
}

TEST_F(DeviceScan, AutomaticScanOpensTheInstrumentByName)
{
    AddDevice("Synth A", {0, 0, false, false});
    AddDevice("Vocal Box", {CMidiManager::kDeviceSearchFamily, 2, true, false});
    // Family and member are those of the wanted instrument, but the echo of 0 gives no output port
    // to pair with its input.
    AddDevice("Broken Echo", {CMidiManager::kDeviceSearchFamily, 1, true, true});
    // With automatic scan on, the saved names must have no effect.
    UseSettings(true, "ignored", "ignored");
    m_pManager->SetDeviceScanTimeout(3000);
    ASSERT_TRUE(m_pManager->MidiDeviceOpen());

    EXPECT_TRUE(m_pManager->IsPortsOpen());
    EXPECT_EQ(OpenInputName(), m_pFake->GetSourceName());
    EXPECT_EQ(OpenOutputName(), m_pFake->GetDestinationName());
    EXPECT_EQ(m_mHost.Logs(), (std::vector<std::string>{"log MIDI input port:  " + m_pFake->GetSourceName(),
                                                        "log MIDI output port:  " + m_pFake->GetDestinationName()}));
    CProgram mProgram;
    // Fetching a program needs a request out and data back, so it proves that both ports lead to
    // the same instrument.
    EXPECT_TRUE(m_pManager->ReceiveProgram(&mProgram, 11));
    EXPECT_EQ(BlockOf(mProgram, 352), m_pFake->GetProgram(11));
}

// Each flag adds one kind of device that must not be accepted; with all of them false there are no
// ports at all.
struct tagNotFoundCase
{
    const char *m_pLabel;
    bool m_bSilentDevice;
    bool m_bMemberTwo;
    bool m_bForeignInstrument;
    bool m_bOutputOnly;
};

// CTest names the cases by their label instead of their bytes.
void PrintTo(const tagNotFoundCase &c, std::ostream *pOut)
{
    *pOut << c.m_pLabel;
}


class DeviceScanNotFound : public DeviceScan, public testing::WithParamInterface<tagNotFoundCase>
{
};

TEST_P(DeviceScanNotFound, LeavesBothPortsClosed)
{
    const tagNotFoundCase &mCase = GetParam();
    // The fixture's own instrument would be found, so it has to go first.
    m_pFake.reset();
    if (mCase.m_bSilentDevice)
        AddDevice("Synth A", {0, 0, false, false});
    if (mCase.m_bMemberTwo)
        AddDevice("Vocal Box", {CMidiManager::kDeviceSearchFamily, 2, true, false});
    // One below the wanted family 0x16C, with the right member, so the family alone rules it out.
    if (mCase.m_bForeignInstrument)
        AddDevice("Other Keys", {0x16B, 1, true, false});
    if (mCase.m_bOutputOnly)
        m_pBackend->AddDestination("Sound Module", "In");
    UseSettings(true, "", "");
    // A silent device never ends the wait with an answer, so that case gets a short limit.
    m_pManager->SetDeviceScanTimeout(mCase.m_bSilentDevice ? 200 : 5000);
    EXPECT_FALSE(m_pManager->MidiDeviceOpen());
    EXPECT_FALSE(m_pManager->IsPortsOpen());
    EXPECT_FALSE(m_pMidi->MidiInIsOpen());
    EXPECT_FALSE(m_pMidi->MidiOutIsOpen());
    // A failed scan leaves one log line and raises no alert.
    EXPECT_EQ(m_mHost.Logs(), (std::vector<std::string>{"log MidiErrorDeviceNotFoundLog"}));
    EXPECT_TRUE(m_mHost.Alerts().empty());
}

// GoogleTest builds test names from the labels, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DeviceScanNotFound,
                         testing::Values(tagNotFoundCase{"Silence", true, false, false, false},
                                         tagNotFoundCase{"MemberTwoOnly", false, true, false, false},
                                         tagNotFoundCase{"ForeignFamily", false, false, true, false},
                                         tagNotFoundCase{"OutputsWithoutInputs", false, false, false, true},
                                         tagNotFoundCase{"NoPortsAtAll", false, false, false, false}),
                         [](const testing::TestParamInfo<tagNotFoundCase> &info) { return info.param.m_pLabel; });

TEST_F(DeviceScan, SavedNamesOpenThePorts)
{
    AddDevice("Synth A", {0, 0, false, false});
    UseSettings(false, m_pFake->GetSourceName(), m_pFake->GetDestinationName());
    ASSERT_TRUE(m_pManager->MidiDeviceOpen());
    EXPECT_EQ(OpenInputName(), m_pFake->GetSourceName());
    EXPECT_EQ(OpenOutputName(), m_pFake->GetDestinationName());
    EXPECT_EQ(m_mHost.Logs(), (std::vector<std::string>{"log MIDI input port:  " + m_pFake->GetSourceName(),
                                                        "log MIDI output port:  " + m_pFake->GetDestinationName()}));
    // No progress display was opened, as would happen during a scan.
    EXPECT_TRUE(m_mHost.CallsStartingWith("progress").empty());
}

TEST_F(DeviceScan, StaleSavedNamesFailInTheLogOnly)
{
    UseSettings(false, "Gone - Out", "Gone - In");
    EXPECT_FALSE(m_pManager->MidiDeviceOpen());
    // Both failures are logged: a missing input does not stop the attempt on the output.
    EXPECT_EQ(m_mHost.Logs(), (std::vector<std::string>{"log Failed to open MIDI input port. (Gone - Out)",
                                                        "log Failed to open MIDI output port. (Gone - In)"}));
    EXPECT_TRUE(m_mHost.Alerts().empty());
    EXPECT_FALSE(m_pManager->IsPortsOpen());

    // Drops the lines logged so far, so the next comparison sees only those of the second attempt.
    m_mHost.ClearCalls();
    UseSettings(false, "", "");
    EXPECT_FALSE(m_pManager->MidiDeviceOpen());
    // Empty names are logged like opened ports, but the call returns false and the input stays
    // closed.
    EXPECT_EQ(m_mHost.Logs(), (std::vector<std::string>{"log MIDI input port:  ", "log MIDI output port:  "}));
    EXPECT_FALSE(m_pMidi->MidiInIsOpen());
}

TEST_F(DeviceScan, ReopeningClosesThePortsFirst)
{
    UseSettings(false, m_pFake->GetSourceName(), m_pFake->GetDestinationName());
    ASSERT_TRUE(m_pManager->MidiDeviceOpen());
    // Only the input name goes stale. If the old ports were not closed first, the earlier input
    // would still be open after this failure.
    UseSettings(false, "Gone - Out", m_pFake->GetDestinationName());
    EXPECT_FALSE(m_pManager->MidiDeviceOpen());
    EXPECT_FALSE(m_pMidi->MidiInIsOpen());
    EXPECT_TRUE(m_pMidi->MidiOutIsOpen());
    // One open port is not enough to enable MIDI.
    EXPECT_FALSE(m_pManager->IsMidiEnabled());
}
} // namespace
