/*
 * Sets up a complete editor side, with port object, MIDI manager, recording host and parameter
 * engine, against a fake instrument on a headless backend. It also has helpers that fill and read
 * data blocks and build a document to transfer. SetUp leaves the ports closed; a test that needs
 * the connection calls OpenFake first.
 */
#pragma once

#include "foundation/QamMessageDispatchEngine.h"
#include "midi/IxoMidi.h"
#include "midi/IxoMidiMessage.h"
#include "midi/MidiManager.h"
#include "platform/IxoPlatform.h"
#include "platform/headless/HeadlessMidi.h"
#include "sounddata/Bank.h"
#include "sounddata/BankList.h"
#include "sounddata/DoviParamFunc.h"
#include "sounddata/Global.h"
#include "sounddata/Program.h"
#include "sounddata/ProgramList.h"
#include "tests/support/FakeInstrument.h"
#include "tests/support/RecordingMidiHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Copies size bytes, so the result can be compared after data changes. size must not exceed the
// block.
inline Bytes BlockOf(CDoviData &data, std::size_t size)
{
    return Bytes(data.GetDataPtr(), data.GetDataPtr() + size);
}

// Raising the seed by one shifts each byte by 57, so neighbouring seeds never give equal blocks;
// seeds 256 apart do.
inline void FillBlock(CDoviData &data, std::size_t size, unsigned seed)
{
    for (std::size_t i = 0; i < size; ++i)
        data.GetDataPtr()[i] = static_cast<std::uint8_t>((i * 13 + seed * 57 + 3) & 0xFF);
}

// A document whose programs and global differ from everything the fake instrument holds.
inline std::unique_ptr<CBankList> MakeDocument(unsigned seed)
{
    auto pList = std::make_unique<CBankList>();
    CBank *pPrograms = pList->AddBank(CBank::kTypeProgramList);
    CBank *pGlobal = pList->AddBank(CBank::kTypeGlobal);
    for (int i = 0; i < CProgramList::kNumPrograms; ++i)
    {
        CProgram *pProgram = pPrograms->GetProgramList()->GetProgram(i);
        // With seed 1, program 0 uses 1000 and starts with byte 171, and program 1 uses 1001 and
        // starts with 228. The fill comes before the naming calls because it overwrites the whole
        // block.
        FillBlock(*pProgram, CMidiManager::kProgramBlockSize, seed * 1000 + static_cast<unsigned>(i));
        pProgram->SetProgrammerName("Library");
        pProgram->ExtractName();
    }
    FillBlock(*pGlobal->GetGlobal(), CMidiManager::kGlobalBlockSize, seed);
    // Comes last, so a modified flag seen later stems from the test and not from this filling.
    pList->SetModified(false);
    return pList;
}

// The editor's port object and MIDI manager talking to the fake instrument over headless
// virtual MIDI, with a recording host, a headless platform and the parameter engine.
class TransferFixture : public testing::Test
{
protected:
    // The backend is installed before the instrument and the port object are created. The manager
    // holds plain pointers to the port and the host, and the host one to the engine.
    void SetUp() override
    {
        ParamFuncInitialize();
        StructInitialize();
        m_pBackend = std::make_shared<CHeadlessMidiBackend>();
        MidiSetBackend(m_pBackend);
        m_pFake = CFakeInstrument::OnHeadless(*m_pBackend);
        m_pMidi = std::make_unique<CIxoMidi>();
        ASSERT_TRUE(m_pMidi->Create("ZephRurerEdezud"));
        m_pManager = std::make_unique<CMidiManager>(m_pMidi.get());
        ASSERT_TRUE(m_pManager->Create());
        m_pManager->SetHost(&m_mHost);
        m_pEngine = std::make_unique<CQamMessageDispatchEngine>(m_mPlatform.Get());
        m_mHost.m_pEngine = m_pEngine.get();
    }

    // The manager goes first because it points to the port and, through the host, to the engine.
    void TearDown() override
    {
        m_pManager.reset();
        m_pEngine.reset();
        m_pMidi.reset();
        m_pFake.reset();
        MidiSetBackend(nullptr);
        StructUninitialize();
        ParamFuncUninitialize();
    }

    // Clears the host's record at the end, so a test sees only the calls it causes itself. A
    // failed ASSERT leaves just this helper, not the calling test.
    void OpenFake()
    {
        ASSERT_TRUE(m_pManager->MidiInOpenByName(m_pFake->GetSourceName().c_str()));
        ASSERT_TRUE(m_pManager->MidiOutOpenByName(m_pFake->GetDestinationName().c_str()));
        ASSERT_TRUE(m_pManager->IsMidiEnabled());
        m_mHost.ClearCalls();
    }

    // The last `count` System Exclusive messages the fake instrument received.
    std::vector<Bytes> FakeReceivedTail(std::size_t count) const
    {
        const auto lAll = m_pFake->GetReceived();
        // With 5 messages and a count of 2 this is 3. The test avoids an unsigned wrap when fewer
        // have arrived, and all of them are returned.
        const std::size_t nFrom = lAll.size() > count ? lAll.size() - count : 0;
        return std::vector<Bytes>(lAll.begin() + static_cast<std::ptrdiff_t>(nFrom), lAll.end());
    }

    // Declared first, so it exists before the other members and outlives them.
    CIxoPlatformScope m_mPlatform{EIxoPlatformBackend::Headless};
    CRecordingMidiHost m_mHost;
    std::shared_ptr<CHeadlessMidiBackend> m_pBackend;
    std::unique_ptr<CFakeInstrument> m_pFake;
    std::unique_ptr<CIxoMidi> m_pMidi;
    std::unique_ptr<CQamMessageDispatchEngine> m_pEngine;
    std::unique_ptr<CMidiManager> m_pManager;
};
