// Writes the fuzz seeds from the same field-by-field writers the tests use. Run by hand:
//   LYRANT_SEED_DIR=fuzz/seeds sounddata_unit --gtest_also_run_disabled_tests --gtest_filter='*FuzzSeeds*'
#include "sounddata/BankList.h"
#include "sounddata/BlockAccessor.h"
#include "tests/support/ChunkFileWriter.h"
#include "tests/support/SoundDataTestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace
{
// Puts each seed in a folder named after its fuzz target. The environment variable must be set,
// which the test checks before its first call. A failed assertion leaves only this helper, so the
// remaining seeds are still written.
void WriteSeed(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes)
{
	const std::filesystem::path folder = std::filesystem::path(std::getenv("LYRANT_SEED_DIR")) / target;
	std::filesystem::create_directories(folder);
	CChunkFileWriter w;
	w.Bytes(bytes);
	ASSERT_TRUE(w.WriteFile((folder / name).string()));
}

// Names and patterns follow the index and nothing is random, so a new run builds the same records.
std::vector<tagTestProgramRecord> Records(int count)
{
	std::vector<tagTestProgramRecord> records(static_cast<size_t>(count));
	for (int i = 0; i < count; ++i)
	{
		records[static_cast<size_t>(i)].block = chunkfile::PatternBlock("SEED" + std::to_string(i), static_cast<uint8_t>(i));
		records[static_cast<size_t>(i)].programmer = "Seed";
	}
	return records;
}
}  // namespace

TEST(NativeFileFuzzSeeds, DISABLED_WriteFuzzSeeds)
{
	if (std::getenv("LYRANT_SEED_DIR") == nullptr)
		GTEST_SKIP() << "LYRANT_SEED_DIR is not set";
	CParamEngineScope engine;
	const int32_t settings[4] = {0, 0, 1, 127};

	// This list also supplies the blocks for the paste seeds at the end, so it has to live until
	// then.
	CBankList fresh;
	fresh.ResetToFreshBanks();
	WriteSeed("all_data_loader", "new_document", SaveAllDataToBytes(fresh));
	// Puts an unknown chunk between known ones, which gives the fuzzer an input that reaches the
	// skipping code.
	WriteSeed("all_data_loader", "two_programs",
	          chunkfile::AllData({chunkfile::ProgramSetChunk(Records(2)), chunkfile::GlobalChunk(chunkfile::PatternGlobal(1)),
	                              chunkfile::UnknownNativeChunk("30475Xyz", 8), chunkfile::LibrarySettingsChunk(settings)})
	              .Data());
	// Not reset to fresh banks, so the saved document has no program set and no global.
	CBankList empty;
	WriteSeed("all_data_loader", "empty_document", SaveAllDataToBytes(empty));

	WriteSeed("program_loader", "program", chunkfile::ProgramChunk(Records(1)[0]).Data());
	// The older version number sends the loader through its conversion of version 2 data.
	WriteSeed("program_loader", "version_two", chunkfile::ProgramChunk(Records(1)[0], 2).Data());
	WriteSeed("program_loader", "program_set", chunkfile::ProgramSetChunk(Records(3)).Data());
	WriteSeed("global_loader", "global", chunkfile::GlobalChunk(chunkfile::PatternGlobal(2)).Data());

	for (const auto& [target, family] : {std::pair{"kevra_importer", "7358"}, std::pair{"marnel_importer", "7359"}})
	{
		WriteSeed(target, "library",
		          chunkfile::SiblingAllData(family, {chunkfile::SiblingProgramSet(family, Records(128)),
		                                             chunkfile::SiblingGlobal(family, chunkfile::PatternGlobal(3))})
		              .Data());
		// Differs from the full library in two ways: the global comes before the programs, and the
		// set holds 2 programs instead of 128.
		WriteSeed(target, "short_set",
		          chunkfile::SiblingAllData(family, {chunkfile::SiblingGlobal(family, chunkfile::PatternGlobal(4)),
		                                             chunkfile::SiblingProgramSet(family, Records(2))})
		              .Data());
	}

	chunkfile::tagOxaProgram oxa;
	std::memcpy(oxa.data.data(), "OXASEED1", 8);
	// Wave 6 with PCM number 31 in the second timbre is the case that is flagged and marks the
	// name, so the seed covers that branch.
	oxa.data[228 + 86] = 6;
	oxa.data[228 + 89] = 31;
	WriteSeed("oxa_importer", "library",
	          chunkfile::OxaLibrary({chunkfile::UnknownOxaChunk("273X", 8), chunkfile::OxaProgramSet({oxa, oxa})}).Data());

	CBlockAccessor accessor;
	for (uint32_t type = 0; type < CBlockAccessor::kNumTypes; ++type)
	{
		// The program set type gets no seed; the loop covers every other type number below
		// kNumTypes.
		if (type == CBlockAccessor::kTypeProgramSet)
			continue;
		auto block = accessor.GetBlockData(&fresh, type, 3, 1, 0);
		const auto* data = static_cast<const uint8_t*>(block->GetData());
		// The bytes are copied into a vector while the block that owns them is still alive.
		WriteSeed("block_paste", "type" + std::to_string(type),
		          std::vector<uint8_t>(data, data + block->GetSize()));
	}
}
