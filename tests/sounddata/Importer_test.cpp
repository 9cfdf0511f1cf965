/*
 * Checks the import of foreign libraries into a bank list: two sibling families that share one
 * file layout, and the Oxa format, which needs a real conversion. Input files are assembled in
 * memory by the chunk writers, imported, and compared byte by byte with the resulting 352-byte
 * program blocks. The two paths report errors differently: sibling imports return a key string
 * that is empty on success, while the Oxa import throws a file exception. The Oxa conversion is
 * also tested alone, without a file around it.
 */
#include "foundation/IxoStream.h"
#include "sounddata/BankList.h"
#include "sounddata/DoviException.h"
#include "sounddata/Global.h"
#include "sounddata/ProgramList.h"
#include "sounddata/X2736Converter.h"
#include "tests/support/ChunkFileWriter.h"
#include "tests/support/SoundDataTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Each record has its own name and pattern, so a program landing in the wrong slot shows up.
// Record 3 carries category 0xFF, which the import is expected to turn into 0.
std::vector<tagTestProgramRecord> SiblingRecords(int count)
{
	std::vector<tagTestProgramRecord> records(static_cast<size_t>(count));
	for (int i = 0; i < count; ++i)
	{
		auto& record = records[static_cast<size_t>(i)];
		record.block = chunkfile::PatternBlock("S" + std::to_string(i), static_cast<uint8_t>(i));
		record.block[15] = 0x30;
		record.programmer = "Someone";
		record.comment = "Imported";
		record.priority = 2;
		record.category = i == 3 ? static_cast<int8_t>(0xFF) : 4;
	}
	return records;
}

// The unknown chunk sits between the programs and the global, so the global is found only if that
// chunk is skipped by its exact size.
std::vector<uint8_t> SiblingFile(const std::string& family, int programs = 128)
{
	return chunkfile::SiblingAllData(family, {chunkfile::SiblingProgramSet(family, SiblingRecords(programs)),
	                                          chunkfile::UnknownNativeChunk(family + "Misc", 10),
	                                          chunkfile::SiblingGlobal(family, chunkfile::PatternGlobal(5))})
	    .Data();
}

std::string Import(CBankList& list, const std::string& family, const std::vector<uint8_t>& bytes)
{
	CIxoMemoryInputStream input(bytes.data(), bytes.size());
	return family == "7358" ? list.ImportX7358Library(input) : list.ImportX7359Library(input);
}

// Values the import forces whatever the source held. The timbre areas are 96 bytes each and start
// at 16 and 112, so the first three checks hit bytes 105 to 107 and 201 to 203.
void ExpectSiblingFixedValues(const uint8_t* block)
{
	for (int timbre = 0; timbre < 2; ++timbre)
	{
		const uint8_t* area = block + 16 + 96 * timbre;
		EXPECT_EQ(12, area[89]);
		EXPECT_EQ(7, area[90]);
		EXPECT_EQ(127, area[91]);
	}
	const uint8_t ribbon[6] = {1, 0xA0, 1, 0x43, 0x43, 0};
	EXPECT_EQ(0, std::memcmp(block + 346, ribbon, 6));
	EXPECT_EQ(31, block[288]);
	EXPECT_EQ(0, block[289]);
	EXPECT_EQ(31, block[312]);
	EXPECT_EQ(0, block[313]);
}

class ImporterTest : public ::testing::TestWithParam<const char*>
{
protected:
	CParamEngineScope m_engine;
};

// Runs both conversion steps with a new intermediate and result each time, so no flag carries over
// between calls. The caller's block must hold 352 bytes.
tagX2736ConvertResult Convert(const std::vector<uint8_t>& oxa, uint8_t* block)
{
	tagX2736Intermediate intermediate;
	tagX2736ConvertResult result;
	cnv_paramall_x9527kai_2_x2736(oxa.data(), intermediate);
	ConvertProgram_x2736_to_x7358(intermediate, block, result);
	return result;
}

// All zero apart from the name, so a test sets only the bytes it is about. The name fills its 8
// bytes without a terminator.
std::vector<uint8_t> OxaData()
{
	std::vector<uint8_t> data(1820, 0);
	std::memcpy(data.data(), "OXAPROG1", 8);
	return data;
}
}  // namespace

TEST_P(ImporterTest, SiblingLibraryReplacesTheDocument)
{
	const std::string family = GetParam();
	CBankList list;
	// Set beforehand so that the later check proves the import clears the flag.
	list.SetModified(true);
	ASSERT_EQ("", Import(list, family, SiblingFile(family)));
	EXPECT_FALSE(list.GetModified());

	CProgramList* programs = list.GetProgramList();
	ASSERT_NE(nullptr, programs);
	const auto records = SiblingRecords(128);
	for (int i = 0; i < 128; ++i)
	{
		SCOPED_TRACE(i);
		CProgram* program = programs->GetProgram(i);
		const uint8_t* block = program->GetDataPtr();
		ExpectSiblingFixedValues(block);
		// The import sets the two low bits of byte 8 and keeps the rest: 0x40 would become 0x43.
		EXPECT_EQ(records[static_cast<size_t>(i)].block[8] | 0x03, block[8]);
		EXPECT_EQ(("S" + std::to_string(i)), program->GetProgramName());
		EXPECT_EQ(i == 3 ? 0 : 4, program->GetCategory());
		EXPECT_EQ(2, program->GetPriority());
		// The restore copy must match too, so that restoring a program returns to the imported
		// state.
		EXPECT_EQ(0, std::memcmp(&program->GetRecord(), &program->GetRestoreRecord(), sizeof(tagProgramRecord)));
	}
	CProgram cleared;
	cleared.Clear();
	// The file holds 128 programs and the list 200; the remaining slots are cleared and keep
	// nothing of the previous document.
	for (int i = 128; i < 200; ++i)
		EXPECT_EQ(0, std::memcmp(&programs->GetProgram(i)->GetRecord(), &cleared.GetRecord(), sizeof(tagProgramRecord)));
	EXPECT_EQ(0, std::memcmp(list.GetGlobal()->GetDataPtr(), chunkfile::PatternGlobal(5).data(), 164));
}

TEST_P(ImporterTest, SiblingErrorsComeBackAsKeys)
{
	const std::string family = GetParam();
	const std::string other = family == "7358" ? "7359" : "7358";
	CBankList list;
	EXPECT_EQ("FileErrorInvalidId", Import(list, family, SiblingFile(other)));

	list.SetModified(true);
	// A set of 64 programs is refused, but the old document is gone by then: the list holds
	// initial programs, has a global and is marked unmodified.
	EXPECT_EQ("FileErrorDataSize", Import(list, family, SiblingFile(family, 64)));
	EXPECT_FALSE(list.GetModified());
	ASSERT_NE(nullptr, list.GetProgramList());
	ASSERT_NE(nullptr, list.GetGlobal());
	EXPECT_STREQ("INITPROG", list.GetProgramList()->GetProgram(0)->GetProgramName());

	const auto good = SiblingFile(family);
	// Cuts from an empty file up to one that ends inside the last chunk, the global. Each one must
	// be reported as a read error.
	for (size_t size : {size_t{0}, size_t{4}, size_t{40}, size_t{1000}, good.size() - 30})
		EXPECT_EQ("FileErrorReadData", Import(list, family, std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(size))))
		    << size;

	// A body size of -32 cancels the 32-byte header, so the chunk takes no space. With a count of
	// 0x7FFFFFFF a reader that accepted it would stay on the same bytes for about two billion
	// rounds.
	const auto spin =
	    chunkfile::SiblingAllData(family, {chunkfile::UnknownNativeChunk(family + "Misc", -32)}, 0x7FFFFFFF).Data();
	EXPECT_EQ("FileErrorDataSize", Import(list, family, spin));
}

INSTANTIATE_TEST_SUITE_P(KevraAndMarnel, ImporterTest, ::testing::Values("7358", "7359"));

TEST(ImporterOxaConversion, ProgramPartByTable)
{
	auto oxa = OxaData();
	// Low byte first this is 0x04B0, or 1200, and the block is expected to hold a tenth of it,
	// 120, at bytes 334 and 335.
	oxa[1060] = 0xB0;
	oxa[1061] = 0x04;
	oxa[1067] = static_cast<uint8_t>(-7);
	oxa[1070] = 0x80 | 120;
	oxa[1072] = 0x80;
	oxa[1000] = 0x12;  // formant shift 1, patch source 2
	// The same offsets are checked in the block below and must be 0, which shows that these source
	// bytes are not simply copied across.
	for (int offset : {286, 288, 289, 290, 310, 312, 313, 315})
		oxa[static_cast<size_t>(offset)] = 0x55;
	uint8_t block[352];
	const auto result = Convert(oxa, block);
	EXPECT_EQ(120, block[334] | (block[335] << 8));
	EXPECT_EQ(100, block[340]);
	EXPECT_EQ(61, block[341]);
	EXPECT_EQ(0x05, block[342]);
	// The low nibble, 2, is kept while the high nibble goes from 1 to 5, giving 82.
	EXPECT_EQ(5 * 16 + 2, block[248]);
	for (int offset : {286, 288, 289, 290, 310, 312, 313, 315})
		EXPECT_EQ(0, block[offset]) << offset;
	EXPECT_EQ(0, std::memcmp(block, "OXAPROG1", 8));
	EXPECT_FALSE(result.m_bPcm || result.m_bFilter || result.m_bVocoder || result.m_bOutOfRange);
}

TEST(ImporterOxaConversion, TimbreValuesAndNameMarksByTable)
{
	struct tagCase
	{
		const char* name;
		int timbre;
		size_t oxaOffset;  // inside the Oxa timbre
		uint8_t oxaValue;
		size_t blockOffset;  // inside the timbre area
		uint8_t expected;
		const char* mark;  // expected first five name bytes
	};
	// Marks overwrite the start of the name: F, W, V and P have one position each, and the others
	// become asterisks. An unmapped patch source gives four asterisks; the R after them is the
	// fifth letter of the name itself. A knob past its table also becomes 0 but leaves the name
	// alone.
	const tagCase cases[] = {
		{"wave 7 becomes 5", 0, 86, 0x27, 16, 0x25, "OXAPR"},
		{"wave 9 becomes 7", 1, 86, 0x09, 16, 0x07, "OXAPR"},
		{"knob 41 becomes 38", 0, 76, 41, 0, 38, "OXAPR"},
		{"knob past the table", 1, 77, 200, 1, 0, "OXAPR"},
		{"patch source mapped", 0, 153, 10, 77, 9, "OXAPR"},
		{"patch source past the table", 1, 150, 40, 74, 0, "****R"},
		{"filter bits dropped", 0, 97, 0x31, 28, 0x01, "F****"},
		{"wave shaper 11", 1, 111, 9, 42, 11, "*W***"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		auto oxa = OxaData();
		const size_t timbre = 228 * static_cast<size_t>(c.timbre);
		oxa[timbre + c.oxaOffset] = c.oxaValue;
		// The wave shaper row needs a second source byte, so its expected 11 belongs to the pair 2
		// and 9.
		if (c.oxaOffset == 111)
			oxa[timbre + 110] = 2;
		uint8_t block[352];
		Convert(oxa, block);
		// Timbre 1 starts at 112, so offset 74 there is byte 186 of the block.
		EXPECT_EQ(c.expected, block[16 + 96 * c.timbre + c.blockOffset]);
		EXPECT_EQ(0, std::memcmp(block, c.mark, 5));
	}
}

TEST(ImporterOxaConversion, PcmWavesAndVocoderMarks)
{
	auto oxa = OxaData();
	// Wave 6 of the second timbre takes its PCM number from byte 89. Number 31 becomes 2 and is
	// flagged, while number 5 below becomes 33 with no flag.
	oxa[228 + 86] = 6;
	oxa[228 + 89] = 31;
	uint8_t block[352];
	auto result = Convert(oxa, block);
	EXPECT_EQ(2, block[112 + 19]);
	EXPECT_TRUE(result.m_bPcm);
	EXPECT_EQ(0, std::memcmp(block, "***P****", 8));

	oxa[228 + 89] = 5;
	// The block is reused, so this also shows that the name is written anew and the earlier mark
	// does not linger.
	result = Convert(oxa, block);
	EXPECT_EQ(33, block[112 + 19]);
	EXPECT_EQ(0, std::memcmp(block, "OXAPROG1", 8));

	oxa[960] = 0xC0;
	result = Convert(oxa, block);
	EXPECT_TRUE(result.m_bVocoder);
	EXPECT_EQ(0, std::memcmp(block, "**V*****", 8));
}

TEST(ImporterOxa, LibraryImportAndErrors)
{
	CParamEngineScope engine;
	chunkfile::tagOxaProgram first;
	first.data = OxaData();
	first.programmer = "Oxa person";
	first.comment = "From the Oxa";
	first.category = 6;
	first.parameterVersion = 4;
	// A copy of the first program that differs only in the flagged PCM wave, so the two names show
	// that marks are set program by program.
	chunkfile::tagOxaProgram second = first;
	second.data[228 + 86] = 6;
	second.data[228 + 89] = 31;
	const auto library = chunkfile::OxaLibrary(
	    {chunkfile::UnknownOxaChunk("273X", 20), chunkfile::OxaProgramSet({first, second})});

	CBankList list;
	CIxoMemoryInputStream input(library.Data().data(), library.Size());
	ASSERT_TRUE(list.ImportX2736Library(input));
	CProgram* one = list.GetProgramList()->GetProgram(0);
	CProgram* two = list.GetProgramList()->GetProgram(1);
	EXPECT_STREQ("OXAPROG1", one->GetProgramName());
	EXPECT_STREQ("***P****", two->GetProgramName());
	EXPECT_EQ(6, one->GetCategory());
	EXPECT_EQ(4, one->GetParameterVersion());
	// Only the ten letters of the name are compared, so padding after them does not matter.
	EXPECT_EQ(0, std::strncmp("Oxa person", one->GetProgrammerName(), 10));
	// The bare conversion leaves byte 288 at 0, while the library import must end with 31 there,
	// so the import applies the forced values after converting.
	ExpectSiblingFixedValues(one->GetDataPtr());
	EXPECT_STREQ("INITPROG", list.GetProgramList()->GetProgram(2)->GetProgramName());

	// Each call uses a new list. The result is the error code, or -1 when nothing was thrown.
	auto codeOf = [](const std::vector<uint8_t>& bytes) {
		CBankList target;
		CIxoMemoryInputStream in(bytes.data(), bytes.size());
		try
		{
			target.ImportX2736Library(in);
		}
		catch (const CDoviFileException& e)
		{
			return e.GetErrorCode();
		}
		return -1;
	};
	auto bytes = library.Data();
	// Two programs need 3640 bytes of data alone, so the second is incomplete at 3000.
	EXPECT_EQ(2, codeOf(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 3000)));
	auto wrong = bytes;
	wrong[0] = 'X';
	EXPECT_EQ(5, codeOf(wrong));
	CChunkFileWriter header;
	header.Bytes(bytes);
	// Claims 60 bytes for a header that takes 64 in this file.
	header.PatchI32(4, 60);
	EXPECT_EQ(8, codeOf(header.Data()));
	// Start of the program set: the 64-byte file header, then the unknown chunk with 16 bytes of
	// header and 20 of body, so 100.
	const size_t set = 64 + 16 + 20;
	CChunkFileWriter tooMany;
	tooMany.Bytes(bytes);
	// One more program than the 200 slots of the list.
	tooMany.PatchI32(set + 44, 201);
	EXPECT_EQ(8, codeOf(tooMany.Data()));
	// In this format the chunk header has 16 bytes, so a body of -16 gives the zero-size chunk
	// that would never move the reader on.
	EXPECT_EQ(8, codeOf(chunkfile::OxaLibrary({chunkfile::UnknownOxaChunk("273X", -16)}, 0x7FFFFFFF).Data()));
}
