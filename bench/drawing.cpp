// Bitmap copies of a whole 794 x 600 panel, each reported with its ratio to a memcpy of the
// same bytes timed in the same iterations.

#include "framework/IxoBmp.h"
#include "framework/IxoOffscreenContext.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace
{
constexpr int32_t kWidth = 794;
constexpr int32_t kHeight = 600;

enum class ESourceKind
{
	Mixed,   // alpha varies per pixel, like antialiased skin edges and shadows
	Opaque,  // a background
};

void FillSource(CIxoBmp& bmp, ESourceKind kind)
{
	// The fixed seed gives the same pixels in every run, which keeps timings comparable.
	std::mt19937 random(1);
	CIxoBmpLock lock(&bmp);
	for (int32_t y = 0; y < kHeight; ++y)
		for (int32_t x = 0; x < kWidth; ++x)
		{
			uint32_t p = random();
			// Forces alpha to 255 and leaves the random colour as it is.
			if (kind == ESourceKind::Opaque)
				p |= 0xFF000000u;
			lock.GetRow(y)[x] = p;
		}
}

// Shared body of the three benchmarks; the callback is the copy under test. Timing both copies
// back to back in one iteration exposes them to the same machine load, which makes their ratio
// steadier than either time alone.
void RunAgainstMemcpy(benchmark::State& state, ESourceKind kind,
                      const std::function<void(CIxoOffscreenContext&, CIxoBmp&)>& copy)
{
	CIxoBmp source;
	source.Create(kWidth, kHeight);
	FillSource(source, kind);
	CIxoOffscreenContext target(kWidth, kHeight);
	// Uses the real row size, so any row padding counts too. Without padding, at 4 bytes a pixel,
	// this is 794 * 4 * 600 = 1,905,600 bytes.
	const size_t nBytes = static_cast<size_t>(source.GetRowBytes()) * kHeight;
	// Filling both buffers touches their memory before the loop, so first-use page faults do not
	// slow the first memcpy.
	std::vector<uint8_t> from(nBytes, 1);
	std::vector<uint8_t> to(nBytes, 0);
	using clock = std::chrono::steady_clock;
	double dCopySeconds = 0.0;
	double dMemcpySeconds = 0.0;
	for (auto _ : state)
	{
		const auto t0 = clock::now();
		copy(target, source);
		const auto t1 = clock::now();
		std::memcpy(to.data(), from.data(), nBytes);
		// The target buffer is never read, so without this barrier the compiler could drop the
		// memcpy.
		benchmark::ClobberMemory();
		const auto t2 = clock::now();
		const double dCopy = std::chrono::duration<double>(t1 - t0).count();
		dCopySeconds += dCopy;
		dMemcpySeconds += std::chrono::duration<double>(t2 - t1).count();
		// Only the copy under test is reported as iteration time; this needs UseManualTime at the
		// registration.
		state.SetIterationTime(dCopy);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(nBytes));
	// A ratio of sums, not a mean of ratios: 3 ms of copies against 1.5 ms of memcpy gives 2.
	state.counters["ratio_to_memcpy"] = dMemcpySeconds > 0.0 ? dCopySeconds / dMemcpySeconds : 0.0;
}

void BM_CopyBmp(benchmark::State& state)
{
	RunAgainstMemcpy(state, ESourceKind::Mixed,
	                 [](CIxoOffscreenContext& ctx, CIxoBmp& src) { ctx.CopyBmp(0, 0, kWidth, kHeight, &src, 0, 0); });
}

void BM_CopyBmpOpaque(benchmark::State& state)
{
	RunAgainstMemcpy(state, ESourceKind::Opaque,
	                 [](CIxoOffscreenContext& ctx, CIxoBmp& src) { ctx.CopyBmp(0, 0, kWidth, kHeight, &src, 0, 0); });
}

void BM_CopyBmpAlpha(benchmark::State& state)
{
	// Uses the same mixed source as BM_CopyBmp, so the difference between the two shows the cost
	// of the 0.5 opacity.
	RunAgainstMemcpy(state, ESourceKind::Mixed, [](CIxoOffscreenContext& ctx, CIxoBmp& src) {
		ctx.CopyBmpAlpha(0, 0, kWidth, kHeight, &src, 0.5f, 0, 0);
	});
}
} // namespace

BENCHMARK(BM_CopyBmp)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyBmpOpaque)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyBmpAlpha)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
