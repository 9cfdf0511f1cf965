// Load and save of a full all-data document, each reported with its ratio to reading and writing the
// same 106,048 bytes raw plus a memcpy, timed in the same iterations; and the import of a full Oxa
// library against the same raw baseline over its bytes.

#include "foundation/IxoFile.h"
#include "foundation/IxoStream.h"
#include "sounddata/BankList.h"
#include "sounddata/DoviParamFunc.h"
#include "sounddata/Program.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

std::string TempPath(const char* name)
{
	return (std::filesystem::temp_directory_path() / name).string();
}

// Returns false when the file can't be opened or when fewer bytes were written than asked, since
// Write reports a short count rather than an error.
bool WriteFile(const std::string& path, const Bytes& bytes)
{
	CIxoFile file;
	if (!file.Open(path.c_str(), CIxoFile::kModeWrite))
		return false;
	const bool written = file.Write(bytes.data(), static_cast<int32_t>(bytes.size())) == static_cast<int32_t>(bytes.size());
	file.Close();
	return written;
}

// The baseline: the bytes read from one file, copied, and written to another.
void RawReadWriteCopy(const std::string& from, const std::string& to, Bytes& buffer, Bytes& copy)
{
	CIxoFile in;
	in.Open(from.c_str(), CIxoFile::kModeRead);
	in.Read(buffer.data(), static_cast<int32_t>(buffer.size()));
	in.Close();
	std::memcpy(copy.data(), buffer.data(), buffer.size());
	benchmark::ClobberMemory();
	CIxoFile out;
	out.Open(to.c_str(), CIxoFile::kModeWrite);
	out.Write(copy.data(), static_cast<int32_t>(copy.size()));
	out.Close();
}

// Times work() and then the raw copy in each iteration, so that both meet the same machine load.
// The file must already hold the given number of bytes, because the raw path reads it into a
// buffer of that size. Both buffers are allocated before the loop and stay out of the timing.
void RunAgainstRaw(benchmark::State& state, const std::string& file, size_t bytes, const std::function<void()>& work)
{
	const std::string copyPath = TempPath("lyrant-bench-raw-copy");
	Bytes buffer(bytes);
	Bytes copy(bytes);
	double work_s = 0.0;
	double raw_s = 0.0;
	for (auto _ : state)
	{
		const auto t0 = Clock::now();
		work();
		const auto t1 = Clock::now();
		RawReadWriteCopy(file, copyPath, buffer, copy);
		const auto t2 = Clock::now();
		const double thisWork = std::chrono::duration<double>(t1 - t0).count();
		work_s += thisWork;
		raw_s += std::chrono::duration<double>(t2 - t1).count();
		// Only work() makes up the reported time; the raw copy shows up in the ratio alone.
		state.SetIterationTime(thisWork);
	}
	std::remove(copyPath.c_str());
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
	state.counters["ratio_to_raw"] = raw_s > 0.0 ? work_s / raw_s : 0.0;
}

Bytes DocumentBytes()
{
	CBankList list;
	list.ResetToFreshBanks();
	CIxoMemoryOutputStream output(0, 4096);
	list.WriteAllData(output);
	// The bytes are copied out here because the stream is a local object and ends with this
	// function.
	return Bytes(output.GetData(), output.GetData() + output.GetDataSize());
}

// Appends the value with its lowest byte first: 2304, or 0x900, becomes 00 09 00 00. The cast to
// unsigned keeps the shift free of sign bits for negative values.
void Put32(Bytes& bytes, int32_t value)
{
	for (int i = 0; i < 4; ++i)
		bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}

// An Oxa library of 200 programs laid out as the importer reads it.
Bytes OxaLibraryBytes()
{
	Bytes bytes{'2', '7', '3', 'L'};
	Put32(bytes, 64);
	// Each resize pads with zeros up to a fixed offset, so the next Put32 lands there: here the
	// value 1 at offset 16. The header then ends at 64, the number stored at its offset 4.
	bytes.resize(16, 0);
	Put32(bytes, 1);
	bytes.resize(64, 0);
	const size_t set = bytes.size();
	bytes.insert(bytes.end(), {'2', '7', '3', 'P'});
	Put32(bytes, 128);
	// The size of all program records together: 200 * 2,336 = 467,200 bytes. With the 64-byte and
	// 128-byte headers the library is 467,392 bytes long.
	Put32(bytes, 200 * (32 + 2304));
	// Offsets inside the set count from its own start, so the program count sits at set + 44 and
	// the first program at set + 128.
	bytes.resize(set + 44, 0);
	Put32(bytes, 200);
	bytes.resize(set + 128, 0);
	for (int program = 0; program < 200; ++program)
	{
		const size_t start = bytes.size();
		bytes.insert(bytes.end(), {'2', '7', '3', 'p'});
		Put32(bytes, 32);
		Put32(bytes, 2304);
		bytes.resize(start + 32, 0);
		// The mask keeps each byte within 0 to 127, and adding the program number makes
		// neighbouring programs differ: byte 10 of program 3 is 133 & 127 = 5.
		for (int i = 0; i < 2304; ++i)
			bytes.push_back(static_cast<uint8_t>((i * 13 + program) & 0x7F));
	}
	return bytes;
}

// Ties the parameter functions to a scope. Each benchmark declares it first, so it is destroyed
// last, after the bank list.
class CEngine
{
public:
	CEngine() { ParamFuncInitialize(); }
	~CEngine() { ParamFuncUninitialize(); }
};

void BM_LoadAllData(benchmark::State& state)
{
	CEngine engine;
	const Bytes bytes = DocumentBytes();
	const std::string path = TempPath("lyrant-bench-load.lyrant_all");
	WriteFile(path, bytes);
	CBankList list;
	// Opening and closing belong to the timed work because the raw baseline opens and closes its
	// files too. The same list is loaded anew in each iteration.
	RunAgainstRaw(state, path, bytes.size(), [&] {
		CIxoFile file;
		file.Open(path.c_str(), CIxoFile::kModeRead);
		list.LoadFromFile(&file);
		file.Close();
	});
	std::remove(path.c_str());
}

void BM_SaveAllData(benchmark::State& state)
{
	CEngine engine;
	const Bytes bytes = DocumentBytes();
	// The baseline reads this file while the save writes to the other path, so the saved document
	// never replaces the baseline's input.
	const std::string source = TempPath("lyrant-bench-source.lyrant_all");
	const std::string path = TempPath("lyrant-bench-save.lyrant_all");
	WriteFile(source, bytes);
	CBankList list;
	list.ResetToFreshBanks();
	RunAgainstRaw(state, source, bytes.size(), [&] {
		CIxoFile file;
		file.Open(path.c_str(), CIxoFile::kModeWrite);
		list.SaveToFile(&file);
		file.Close();
	});
	std::remove(source.c_str());
	std::remove(path.c_str());
}

void BM_ImportOxaLibrary(benchmark::State& state)
{
	CEngine engine;
	const Bytes bytes = OxaLibraryBytes();
	const std::string path = TempPath("lyrant-bench-import.oxal");
	WriteFile(path, bytes);
	// One list takes all the imports, so each iteration starts from the state the one before left.
	CBankList list;
	RunAgainstRaw(state, path, bytes.size(), [&] {
		CIxoFile file;
		file.Open(path.c_str(), CIxoFile::kModeRead);
		list.ImportX2736Library(&file);
		file.Close();
	});
	std::remove(path.c_str());
}
}  // namespace

// UseManualTime makes the library use the times given to SetIterationTime instead of the whole
// loop body.
BENCHMARK(BM_LoadAllData)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveAllData)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImportOxaLibrary)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
