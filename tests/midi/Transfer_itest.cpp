/*
 * Runs transfers between the MIDI manager and a fake instrument over real JACK ports, with RtMidi
 * as the back end. The fixture brings up the server, the back end, the instrument and the manager,
 * but opens no ports: a test connects by port name or by a device scan and then calls Handshake
 * before the transfers it checks. Results are judged by comparing data blocks with what the
 * instrument holds and by the calls the recording host has kept.
 */
#include "midi/IxoMidi.h"
#include "midi/MidiManager.h"
#include "platform/rtmidi/RtMidiBackend.h"
#include "sounddata/Bank.h"
#include "sounddata/BankList.h"
#include "sounddata/DoviParamFunc.h"
#include "sounddata/Global.h"
#include "sounddata/Program.h"
#include "sounddata/ProgramList.h"
#include "tests/midi/TransferFixture.h"
#include "tests/support/FakeInstrument.h"
#include "tests/support/JackServer.h"
#include "tests/support/RecordingMidiHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace
{
using ERequest = CFakeInstrument::ERequest;
using EBehaviour = CFakeInstrument::EBehaviour;

// The MIDI manager and the fake instrument as separate clients of a private JACK server.
class TransferJack : public testing::Test
{
protected:
    // A failed assertion returns at once and leaves the later pointers null. GoogleTest still
    // calls TearDown, where resetting a null pointer does nothing.
    void SetUp() override
    {
        ParamFuncInitialize();
        StructInitialize();
        ASSERT_TRUE(m_mServer.WaitUntilReady()) << "jackd did not start, see " << m_mServer.GetLogPath();
        m_pBackend = std::make_shared<CRtMidiBackend>(CRtMidiBackend::EApi::Jack);
        MidiSetBackend(m_pBackend);
        m_pFake = CFakeInstrument::OnJack();
        ASSERT_NE(m_pFake, nullptr);
        m_pMidi = std::make_unique<CIxoMidi>();
        ASSERT_TRUE(m_pMidi->Create("ZephRurerEdezud"));
        m_pManager = std::make_unique<CMidiManager>(m_pMidi.get());
        ASSERT_TRUE(m_pManager->Create());
        m_pManager->SetHost(&m_mHost);
    }

    void TearDown() override
    {
        // The manager was given a raw pointer to the CIxoMidi, so it has to go first.
        m_pManager.reset();
        m_pMidi.reset();
        m_pOthers.clear();
        m_pFake.reset();
        MidiSetBackend(nullptr);
        m_pBackend.reset();
        StructUninitialize();
        ParamFuncUninitialize();
    }

    // JACK makes a new connection effective at a later cycle, so the first messages may be
    // lost: ask for the identity until the instrument answers, then restore the reply time.
    bool Handshake()
    {
        // A silent try costs about 500 ms, so some 40 of them fit into the 20 seconds before the
        // loop gives up.
        m_pManager->SetReplyTimeout(500);
        bool bOk = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!bOk && std::chrono::steady_clock::now() < deadline)
            bOk = m_pManager->DeviceInquiry();
        m_pManager->SetReplyTimeout(CMidiManager::kReplyTimeoutMs);
        // The calls made during the tries are dropped, so what a test wants to check from before
        // the handshake must be checked before it.
        m_mHost.ClearCalls();
        return bOk;
    }

    // Declared first and so destroyed last: the server outlives the clients held by the members
    // below.
    CJackServer m_mServer;
    CRecordingMidiHost m_mHost;
    std::shared_ptr<CRtMidiBackend> m_pBackend;
    std::unique_ptr<CFakeInstrument> m_pFake;
    std::vector<std::unique_ptr<CFakeInstrument>> m_pOthers;
    std::unique_ptr<CIxoMidi> m_pMidi;
    std::unique_ptr<CMidiManager> m_pManager;
};

TEST_F(TransferJack, ReceiveAllAndWriteAllOfAFullDocument)
{
    ASSERT_TRUE(m_pManager->MidiInOpenByName(m_pFake->GetSourceName().c_str()));
    ASSERT_TRUE(m_pManager->MidiOutOpenByName(m_pFake->GetDestinationName().c_str()));
    ASSERT_TRUE(Handshake());

    auto pDocument = MakeDocument(1);
    ASSERT_TRUE(m_pManager->ReceiveAllData(pDocument.get(), true)) << ::testing::PrintToString(m_mHost.Logs());
    for (int i = 0; i < CProgramList::kNumPrograms; ++i)
        ASSERT_EQ(BlockOf(*pDocument->GetProgramList()->GetProgram(i), 352), m_pFake->GetProgram(i)) << i;
    EXPECT_EQ(BlockOf(*pDocument->GetGlobal(), 164), m_pFake->GetGlobal());
    EXPECT_EQ(m_mHost.Alerts(), (std::vector<std::string>{"alert TitleReceiveAll|SuccessReceiveAll|note"}));

    // A newly made document is written, since sending back what was just received would leave the
    // instrument's memory as it was and prove nothing.
    auto pWrite = MakeDocument(2);
    ASSERT_TRUE(m_pManager->WriteAllData(pWrite.get())) << ::testing::PrintToString(m_mHost.Logs());
    for (int i = 0; i < CProgramList::kNumPrograms; ++i)
        ASSERT_EQ(m_pFake->GetProgram(i), BlockOf(*pWrite->GetProgramList()->GetProgram(i), 352)) << i;
    EXPECT_EQ(m_pFake->GetGlobal(), BlockOf(*pWrite->GetGlobal(), 164));
}

TEST_F(TransferJack, DeviceScanFindsTheInstrumentAmongSeveralClients)
{
    m_pOthers.push_back(CFakeInstrument::OnJack("Other Keys"));
    m_pOthers.push_back(CFakeInstrument::OnJack("Quiet Box"));
    ASSERT_NE(m_pOthers[0], nullptr);
    ASSERT_NE(m_pOthers[1], nullptr);
    // Neither of these two may be chosen: one answers with a foreign family, the other not at all.
    // They must keep this up over repeated scans, hence -1 instead of a number of requests.
    m_pOthers[0]->SetBehaviour(ERequest::kDeviceSearch, EBehaviour::kForeignFamily, -1);
    m_pOthers[1]->SetBehaviour(ERequest::kDeviceSearch, EBehaviour::kSilent, -1);
    m_mHost.m_sSettings.m_bAutoScan = true;
    m_pManager->SetDeviceScanTimeout(2000);

    // A scan's requests go out right after its ports connect, which JACK may not carry yet:
    // scan again until the instrument is found.
    bool bFound = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!bFound && std::chrono::steady_clock::now() < deadline)
        bFound = m_pManager->MidiDeviceOpen();
    ASSERT_TRUE(bFound) << ::testing::PrintToString(m_mHost.Logs());
    // The scan opens the ports itself and logs them. These lines are checked before Handshake,
    // which clears the recorded calls.
    EXPECT_TRUE(m_mHost.Has("log MIDI input port:  " + m_pFake->GetSourceName()));
    EXPECT_TRUE(m_mHost.Has("log MIDI output port:  " + m_pFake->GetDestinationName()));
    ASSERT_TRUE(Handshake());
    CProgram mProgram;
    EXPECT_TRUE(m_pManager->ReceiveProgram(&mProgram, 150));
    EXPECT_EQ(BlockOf(mProgram, 352), m_pFake->GetProgram(150));
}
} // namespace
