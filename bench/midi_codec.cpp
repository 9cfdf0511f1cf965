// 7-in-8 packing and the port object's parser, each reported with its ratio to a memcpy of the
// same bytes timed in the same iterations.

#include "midi/IxoMidi.h"
#include "midi/MidiManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kBlockSize = 352 * 200; // a whole bank of program blocks

Bytes RandomBytes(std::size_t n)
{
    std::mt19937 mRandom(1);
    Bytes vBytes(n);
    for (auto &byte : vBytes)
        byte = static_cast<std::uint8_t>(mRandom());
    return vBytes;
}

// Times work against a memcpy of `bytes` bytes and reports the ratio of the two.
void RunAgainstMemcpy(benchmark::State &state, std::size_t bytes, const std::function<void()> &work)
{
    const Bytes vFrom = RandomBytes(bytes);
    Bytes vTo(bytes);
    double dWork = 0.0;
    double dCopy = 0.0;
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        work();
        const auto t1 = Clock::now();
        std::memcpy(vTo.data(), vFrom.data(), bytes);
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        const double dThis = std::chrono::duration<double>(t1 - t0).count();
        dWork += dThis;
        dCopy += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(dThis);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
    state.counters["ratio_to_memcpy"] = dCopy > 0.0 ? dWork / dCopy : 0.0;
}

void BM_MemoryToMidi(benchmark::State &state)
{
    const Bytes vData = RandomBytes(kBlockSize);
    Bytes vPacked(CIxoMidi::CalcDumpMessageSize(kBlockSize));
    RunAgainstMemcpy(state, kBlockSize, [&] {
        CIxoMidi::MemoryToMidi(vPacked.data(), vData.data(), kBlockSize);
        benchmark::DoNotOptimize(vPacked.data());
    });
}

void BM_MidiToMemory(benchmark::State &state)
{
    const Bytes vData = RandomBytes(kBlockSize);
    Bytes vPacked(CIxoMidi::CalcDumpMessageSize(kBlockSize));
    CIxoMidi::MemoryToMidi(vPacked.data(), vData.data(), kBlockSize);
    Bytes vBack(kBlockSize);
    RunAgainstMemcpy(state, kBlockSize, [&] {
        CIxoMidi::MidiToMemory(vBack.data(), vPacked.data(), kBlockSize);
        benchmark::DoNotOptimize(vBack.data());
    });
}

// Counts what the parser delivers so the work is not optimised away.
class CCountingListener : public CIxoMidiListener
{
public:
    void OnIxoMidiInLongMessageReceived(CIxoMidi *, std::uint32_t count, const std::uint8_t *) override
    {
        m_nBytes += count;
    }
    std::uint64_t m_nBytes = 0;
};

// 200 program dumps of 413 bytes, as a device delivers them in packets of 64 bytes.
void BM_ParseDumpStream(benchmark::State &state)
{
    CMidiManager mBuilder(nullptr);
    const Bytes vBlock = RandomBytes(352);
    Bytes vPacked(403);
    CIxoMidi::MemoryToMidi(vPacked.data(), vBlock.data(), 352);
    Bytes vStream;
    for (int i = 0; i < 200; ++i)
    {
        const Bytes vDump = mBuilder.BuildMessage(CMidiManager::kRowProgramDump, i, vPacked.data(), 403);
        vStream.insert(vStream.end(), vDump.begin(), vDump.end());
    }
    CIxoMidi mMidi;
    CCountingListener mListener;
    mMidi.AddListener(&mListener);
    constexpr std::size_t kPacket = 64;
    RunAgainstMemcpy(state, vStream.size(), [&] {
        for (std::size_t i = 0; i < vStream.size(); i += kPacket)
            mMidi.ParseMidiInPacket(vStream.data() + i, std::min(kPacket, vStream.size() - i));
        benchmark::DoNotOptimize(mListener.m_nBytes);
    });
}
} // namespace

BENCHMARK(BM_MemoryToMidi)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MidiToMemory)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseDumpStream)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
