// Every parameter of a program read and written back through the program accessor, reported as
// nanoseconds per parameter and as the ratio to a plain copy of the 352-byte block, timed in the
// same iterations.

#include "sounddata/DoviParamFunc.h"
#include "sounddata/X7358ParameterTable.h"
#include "sounddata/X7358ProgramAccessor.h"
#include "sounddata/X7358ProgramData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// Groups from kX7358GroupTimbreCommon through kX7358GroupTimbreIfx are listed twice, with sub 0
// and then sub 1, and other groups once with sub 0. A timbre group of 10 descriptors thus adds 20
// ids.
std::vector<tagDoviCommonParamId> AllIds(const CDoviProgramAccessor& accessor)
{
	std::vector<tagDoviCommonParamId> ids;
	for (uint32_t group = 0; group < accessor.GetNumParameterGroups(); ++group) {
		const uint32_t timbres = (group >= kX7358GroupTimbreCommon && group <= kX7358GroupTimbreIfx) ? 2 : 1;
		for (uint32_t sub = 0; sub < timbres; ++sub) {
			for (uint32_t index = 0; index < accessor.GetNumDescriptorsInGroup(group); ++index)
				ids.push_back(ComId(group, index, sub));
		}
	}
	return ids;
}

void ReadWriteEveryParameter(benchmark::State& state)
{
	ParamFuncInitialize();
	CDoviProgramAccessor* pAccessor = DoviGetProgramAccessor();
	CX7358ProgramData program;
	std::memcpy(program.GetDataPtr(), s_aiInitProgramData, kX7358ProgramBlockSize);
	program.OnInitializeOscCtrlValue();
	// Built once before the loop, so that collecting the ids costs nothing in the timed part.
	const std::vector<tagDoviCommonParamId> ids = AllIds(*pAccessor);
	uint8_t copy[kX7358ProgramBlockSize];

	double work_s = 0.0;
	double copy_s = 0.0;
	for (auto _ : state) {
		const auto t0 = Clock::now();
		for (const tagDoviCommonParamId& id : ids)
			pAccessor->SetParameter(&program, id, pAccessor->GetParameter(&program, id));
		// Makes the compiler assume memory is read here, so that the parameter writes are finished
		// before t1 is taken.
		benchmark::ClobberMemory();
		const auto t1 = Clock::now();
		std::memcpy(copy, program.GetDataPtr(), sizeof(copy));
		benchmark::DoNotOptimize(copy);
		benchmark::ClobberMemory();
		const auto t2 = Clock::now();
		const double thisWork = std::chrono::duration<double>(t1 - t0).count();
		work_s += thisWork;
		copy_s += std::chrono::duration<double>(t2 - t1).count();
		// Only the parameter work counts as the iteration's time; the block copy between t1 and t2
		// is left out.
		state.SetIterationTime(thisWork);
	}
	// Each iteration visits each id once: 1,000 iterations over 300 ids make 300,000 parameters,
	// and 0.003 s of work then comes to 10 ns each.
	const double parameters = static_cast<double>(state.iterations()) * static_cast<double>(ids.size());
	state.counters["ns_per_parameter"] = parameters > 0.0 ? work_s * 1e9 / parameters : 0.0;
	state.counters["ratio_to_block_copy"] = copy_s > 0.0 ? work_s / copy_s : 0.0;
	ParamFuncUninitialize();
}
} // namespace

BENCHMARK(ReadWriteEveryParameter)->UseManualTime();

BENCHMARK_MAIN();
