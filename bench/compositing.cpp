// Compositing of a 794 x 600 window with three layers: a full recomposite and a 40 x 40 dirty
// rectangle, as time per frame and as the ratio to a memcpy of the same layer bytes in the same run.
#include "framework/IxoBmp.h"
#include "framework/IxoKey.h"
#include "framework/IxoMouse.h"
#include "framework/IxoOffscreenContext.h"
#include "framework/IxoWindow.h"
#include "framework/IxoWindowLayer.h"
#include "platform/headless/IxoHeadlessPlatform.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr int32_t kWidth = 794;
constexpr int32_t kHeight = 600;
constexpr int32_t kLayers = 3;
constexpr int32_t kDirtySide = 40;

// Fills a layer with a pattern of the given alpha range, so the blend does real work.
void FillLayer(CIxoWindowLayer& layer, uint32_t uBaseColor, uint32_t uAlphaMask, uint32_t uAlphaBase)
{
	CIxoBmp* pBmp = layer.GetOffscreenContext()->GetBmp();
	CIxoBmpLock lock(pBmp);
	for (int32_t y = 0; y < pBmp->GetHeight(); ++y)
	{
		uint32_t* pRow = lock.GetRow(y);
		for (int32_t x = 0; x < pBmp->GetWidth(); ++x)
		{
			// The XOR varies the alpha from pixel to pixel. Mask 0x00 with base 0xFF gives 255
			// everywhere, while mask 0x3F with base 0 stays within 0 to 63; the pixel at x 5, y 3
			// then gets 6.
			const uint32_t uAlpha = uAlphaBase | (static_cast<uint32_t>(x ^ y) & uAlphaMask);
			// The mask keeps a carry from the colour sum out of the alpha byte.
			pRow[x] = (uAlpha << 24) | ((uBaseColor + static_cast<uint32_t>(x * 3 + y)) & 0x00FFFFFF);
		}
	}
}

// Holds the headless platform, the window and its layers for the whole run. The scope is the first
// member, so the platform exists before the constructor body uses it and goes away only after the
// destructor body has finished.
struct tagScene
{
	tagScene() : scope(EIxoPlatformBackend::Headless)
	{
		scope.Get()->CreateFrame("Lyrant Durid Editor", tagIxoPlatformRect{0, 0, 1024, 768});
		CIxoMouse::Initialize(true);
		CIxoKey::Initialize();
		// The platform window owns the window object.
		window = new CIxoWindow;
		window->Create("bench", 0, 0, kWidth, kHeight, 0, nullptr, nullptr, nullptr);
		window->Show();
		for (int32_t i = 0; i < kLayers; ++i)
		{
			layers.push_back(std::make_unique<CIxoWindowLayer>());
			layers.back()->Create(0, 0, kWidth, kHeight, window);
			layers.back()->Show(false);
		}
		FillLayer(*layers[0], 0x203040, 0x00, 0xFF);  // opaque ground
		FillLayer(*layers[1], 0x806020, 0xFF, 0x00);  // every alpha
		FillLayer(*layers[2], 0x10A0F0, 0x3F, 0x00);  // mostly clear overlay
		// Works off the updates left by the setup, so they do not fall into the first timed frame.
		window->FlushUpdateRect();
	}
	~tagScene()
	{
		// The layers go first, while the window they were created on still exists; the key and
		// mouse services follow in reverse order of their start.
		layers.clear();
		window->Destroy();
		CIxoKey::Uninitialize();
		CIxoMouse::Uninitialize();
	}

	CIxoPlatformScope scope;
	CIxoWindow* window = nullptr;
	std::vector<std::unique_ptr<CIxoWindowLayer>> layers;
};

// Benchmark functions receive only a State, so the scene reaches them through this pointer. It is
// valid only between its two assignments in main.
tagScene* s_pScene = nullptr;

// Nanoseconds per memcpy of iBytes, measured now.
double MemcpyNs(size_t iBytes)
{
	std::vector<uint8_t> source(iBytes, 0x5A), target(iBytes);
	// The full frame is 3 * 794 * 600 * 4 = 5,716,800 bytes and gets 200 rounds; the dirty
	// rectangle is 3 * 40 * 40 * 4 = 19,200 bytes and gets 20000, enough to average out the
	// clock's resolution.
	const int kRounds = iBytes > (1u << 20) ? 200 : 20000;
	const auto start = std::chrono::steady_clock::now();
	for (int i = 0; i < kRounds; ++i)
	{
		// A changed source byte, together with the two barriers below, keeps the compiler from
		// merging or dropping the repeated copies.
		source[static_cast<size_t>(i) % iBytes] = static_cast<uint8_t>(i);
		std::memcpy(target.data(), source.data(), iBytes);
		benchmark::DoNotOptimize(target.data());
		benchmark::ClobberMemory();
	}
	const auto stop = std::chrono::steady_clock::now();
	return std::chrono::duration<double, std::nano>(stop - start).count() / kRounds;
}

void Report(benchmark::State& state, double dFrameNs, size_t iBytes)
{
	// Runs after the benchmark loop has ended, so the memcpy does not count towards the frame
	// time.
	const double dMemcpyNs = MemcpyNs(iBytes);
	state.counters["ns_per_frame"] = dFrameNs;
	state.counters["memcpy_ns"] = dMemcpyNs;
	state.counters["ratio_to_memcpy"] = dMemcpyNs > 0.0 ? dFrameNs / dMemcpyNs : 0.0;
}

void BM_FullRecomposite(benchmark::State& state)
{
	const auto start = std::chrono::steady_clock::now();
	for (auto _ : state)
		s_pScene->window->Update(nullptr);
	const auto stop = std::chrono::steady_clock::now();
	// An average over the whole loop. It is measured separately because the ratio needs the frame
	// time as a number inside the function.
	const double dFrameNs = std::chrono::duration<double, std::nano>(stop - start).count() /
	                        static_cast<double>(state.iterations());
	Report(state, dFrameNs, static_cast<size_t>(kLayers) * kWidth * kHeight * 4);
}

void BM_DirtyRectangle40(benchmark::State& state)
{
	// Centred in the window: (794 - 40) / 2 = 377 and (600 - 40) / 2 = 280.
	const tagIxoRect dirty{377, 280, 377 + kDirtySide, 280 + kDirtySide};
	const auto start = std::chrono::steady_clock::now();
	for (auto _ : state)
	{
		// Added again in every iteration, so that each flush has a dirty rectangle to redraw.
		s_pScene->window->AddUpdateRect(&dirty);
		s_pScene->window->FlushUpdateRect();
	}
	const auto stop = std::chrono::steady_clock::now();
	const double dFrameNs = std::chrono::duration<double, std::nano>(stop - start).count() /
	                        static_cast<double>(state.iterations());
	Report(state, dFrameNs, static_cast<size_t>(kLayers) * kDirtySide * kDirtySide * 4);
}

BENCHMARK(BM_FullRecomposite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirtyRectangle40)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	// Must exist before the benchmarks run, because they use the window without a null check. It
	// is destroyed when main returns, after the pointer has been cleared.
	tagScene scene;
	s_pScene = &scene;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	s_pScene = nullptr;
	return 0;
}
