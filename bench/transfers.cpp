// Receive All Programs from the fake instrument over a private JACK server, reported as the ratio
// to a raw round trip of the same inquiry, requests and dumps through the same server and port
// layer without the MIDI manager's logic, both timed in the same iterations. Also prints what 200
// programs take over a 31,250-baud DIN link, the wire limit of the real instrument.

#include "midi/IxoMidi.h"
#include "midi/IxoMidiListener.h"
#include "midi/IxoMidiMessage.h"
#include "midi/MidiManager.h"
#include "platform/MidiBackend.h"
#include "platform/rtmidi/RtMidiBackend.h"
#include "sounddata/Bank.h"
#include "sounddata/DoviParamFunc.h"
#include "sounddata/Program.h"
#include "tests/support/FakeInstrument.h"
#include "tests/support/JackServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr int kPrograms = 200;
constexpr double kDinBytesPerSecond = 31250.0 / 10.0; // a start bit, eight data bits, a stop bit

// Notes the last identity reply and the number of the last program dump that arrived, as little
// as the raw path needs to know that its answer came.
class CAnswerWatcher : public CIxoMidiListener
{
public:
    using CIxoMidiListener::OnIxoMidiInLongMessageReceived;
    void OnIxoMidiInLongMessageReceived(CIxoMidi *, const CIxoMidiMessage &message) override
    {
        const std::uint8_t *pBytes = message.GetData();
        const std::uint32_t nSize = message.GetSize();
        {
            std::lock_guard<std::mutex> lock(m_mMutex);
            if (nSize == CMidiManager::kIdentityReplySize && pBytes[1] == 0x7E)
                ++m_nIdentities;
            else if (nSize > 9 && pBytes[6] == 0x4C)
                m_nLastProgram = CMidiManager::Midi2BytesValueToIntValue(pBytes + 7);
        }
        m_mChanged.notify_all();
    }

    void ExpectProgram()
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        m_nLastProgram = -1;
    }

    bool WaitForProgram(int program)
    {
        std::unique_lock<std::mutex> lock(m_mMutex);
        return m_mChanged.wait_for(lock, std::chrono::seconds(5), [&] { return m_nLastProgram == program; });
    }

    bool WaitForIdentities(long count, std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(m_mMutex);
        return m_mChanged.wait_for(lock, timeout, [&] { return m_nIdentities >= count; });
    }

    long Identities()
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        return m_nIdentities;
    }

private:
    std::mutex m_mMutex;
    std::condition_variable m_mChanged;
    long m_nIdentities = 0;
    int m_nLastProgram = -1;
};

// Everything both paths share: the server, the instrument and the editor's port object, which the
// raw path uses too (as a second listener), so that both go through the same JACK client.
struct tagSetup
{
    CJackServer m_mServer;
    std::shared_ptr<CRtMidiBackend> m_pBackend;
    std::unique_ptr<CFakeInstrument> m_pFake;
    std::unique_ptr<CIxoMidi> m_pEditorMidi;
    std::unique_ptr<CMidiManager> m_pManager;
    CAnswerWatcher m_mRawAnswers;
    Bytes m_vInquiry;
    std::vector<Bytes> m_lRequests;

    bool Start()
    {
        ParamFuncInitialize();
        StructInitialize();
        if (!m_mServer.WaitUntilReady())
            return false;
        m_pBackend = std::make_shared<CRtMidiBackend>(CRtMidiBackend::EApi::Jack);
        MidiSetBackend(m_pBackend);
        m_pFake = CFakeInstrument::OnJack();
        if (!m_pFake)
            return false;
        m_pEditorMidi = std::make_unique<CIxoMidi>();
        m_pManager = std::make_unique<CMidiManager>(m_pEditorMidi.get());
        if (!m_pEditorMidi->Create("ZephRurerEdezud") || !m_pManager->Create() ||
            !m_pManager->MidiInOpenByName(m_pFake->GetSourceName().c_str()) ||
            !m_pManager->MidiOutOpenByName(m_pFake->GetDestinationName().c_str()))
            return false;
        m_pEditorMidi->AddListener(&m_mRawAnswers);
        m_vInquiry = m_pManager->BuildMessage(CMidiManager::kRowDeviceInquiry);
        for (int i = 0; i < kPrograms; ++i)
            m_lRequests.push_back(m_pManager->BuildMessage(CMidiManager::kRowProgramRequest, i));
        return Handshake();
    }

    // JACK carries a new connection only from a later cycle on: ask until both paths answer.
    bool Handshake()
    {
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        m_pManager->SetReplyTimeout(500);
        bool bEditor = false;
        while (!bEditor && Clock::now() < deadline)
            bEditor = m_pManager->DeviceInquiry();
        m_pManager->SetReplyTimeout(CMidiManager::kReplyTimeoutMs);
        bool bRaw = false;
        while (bEditor && !bRaw && Clock::now() < deadline)
        {
            const long nBefore = m_mRawAnswers.Identities();
            Send(m_vInquiry);
            bRaw = m_mRawAnswers.WaitForIdentities(nBefore + 1, std::chrono::milliseconds(500));
        }
        // Let late handshake answers arrive before anything is timed.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return bEditor && bRaw;
    }

    void Send(const Bytes &bytes) { m_pEditorMidi->Out(static_cast<std::uint32_t>(bytes.size()), bytes.data()); }

    // The same exchange without the manager's logic: one inquiry, then each request and its dump.
    bool RawRoundTrip()
    {
        const long nIdentities = m_mRawAnswers.Identities();
        Send(m_vInquiry);
        if (!m_mRawAnswers.WaitForIdentities(nIdentities + 1, std::chrono::seconds(5)))
            return false;
        for (int i = 0; i < kPrograms; ++i)
        {
            m_mRawAnswers.ExpectProgram();
            Send(m_lRequests[static_cast<std::size_t>(i)]);
            if (!m_mRawAnswers.WaitForProgram(i))
                return false;
        }
        return true;
    }

    ~tagSetup()
    {
        m_pManager.reset();
        m_pEditorMidi.reset();
        m_pFake.reset();
        MidiSetBackend(nullptr);
        m_pBackend.reset();
        StructUninitialize();
        ParamFuncUninitialize();
    }
};

// Seconds the transfer took, or -1 when it failed.
template <class F>
double TimeOf(F transfer)
{
    const auto t0 = Clock::now();
    const bool bOk = transfer();
    return bOk ? std::chrono::duration<double>(Clock::now() - t0).count() : -1.0;
}

void BM_ReceiveAllPrograms(benchmark::State &state)
{
    tagSetup mSetup;
    if (!mSetup.Start())
    {
        state.SkipWithError("no JACK server or fake instrument");
        return;
    }
    CBank mBank;
    mBank.ChangeBankType(CBank::kTypeProgramList);
    double dEditor = 0.0;
    double dRaw = 0.0;
    int nIteration = 0;
    for (auto _ : state)
    {
        // The two paths take turns in going first, so that neither gains from the other's wake.
        const bool bRawFirst = (nIteration++ % 2) == 1;
        double dRawThis = 0.0;
        if (bRawFirst)
            dRawThis = TimeOf([&] { return mSetup.RawRoundTrip(); });
        const double dThis = TimeOf([&] { return mSetup.m_pManager->ReceiveAllProgram(&mBank); });
        if (!bRawFirst)
            dRawThis = TimeOf([&] { return mSetup.RawRoundTrip(); });
        if (dThis < 0.0 || dRawThis < 0.0)
        {
            state.SkipWithError("a transfer failed");
            return;
        }
        dEditor += dThis;
        dRaw += dRawThis;
        state.SetIterationTime(dThis);
    }
    const std::size_t nWireBytes = mSetup.m_vInquiry.size() + CMidiManager::kIdentityReplySize +
                                   kPrograms * (mSetup.m_lRequests[0].size() + mSetup.m_pFake->ProgramDump(0).size());
    state.counters["ratio_to_raw_round_trip"] = dRaw > 0.0 ? dEditor / dRaw : 0.0;
    state.counters["din_seconds"] = static_cast<double>(nWireBytes) / kDinBytesPerSecond;
    std::printf("200 programs over a 31,250-baud DIN link: %.2f s (%zu bytes on the wire)\n",
                static_cast<double>(nWireBytes) / kDinBytesPerSecond, nWireBytes);
}
BENCHMARK(BM_ReceiveAllPrograms)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
