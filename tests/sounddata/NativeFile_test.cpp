/*
 * Checks the native file format from both sides: what saving writes, and what loading accepts,
 * converts or refuses. Files are nested chunks, each a 32-byte header and a body, with the
 * document chunk holding the program set, the global and the library settings. Some tests compare
 * saved bytes at absolute offsets, others patch a good file in one place and expect a certain
 * error code. Saving to disk is tested with a file that fails after a set number of bytes, to
 * prove that the old document survives.
 */
#include "foundation/IxoMd5.h"
#include "foundation/IxoStream.h"
#include "sounddata/Bank.h"
#include "sounddata/BankList.h"
#include "sounddata/DoviException.h"
#include "sounddata/Global.h"
#include "sounddata/ProgramList.h"
#include "sounddata/SafeSave.h"
#include "tests/support/ChunkFileWriter.h"
#include "tests/support/SoundDataTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{
// Reads two bytes, low byte first, whatever the byte order of the machine. The at() calls throw
// past the end, so a file that is too short fails the test.
int16_t I16At(const std::vector<uint8_t>& bytes, size_t offset)
{
	return static_cast<int16_t>(bytes.at(offset) | (bytes.at(offset + 1) << 8));
}

// Each byte is widened to unsigned before the shift, because shifting a high byte into the sign
// bit of an int is a trap. Four 0xFF bytes give -1.
int32_t I32At(const std::vector<uint8_t>& bytes, size_t offset)
{
	return static_cast<int32_t>(static_cast<uint32_t>(bytes.at(offset)) | (static_cast<uint32_t>(bytes.at(offset + 1)) << 8) |
	                            (static_cast<uint32_t>(bytes.at(offset + 2)) << 16) |
	                            (static_cast<uint32_t>(bytes.at(offset + 3)) << 24));
}

// The body size does not count the 32 header bytes.
struct tagExpectedHeader
{
	const char* signature;
	int32_t bodySize;
	int16_t versions[3];
	int32_t count;
	int32_t recordSize;
};

// The fields are packed without alignment: the signature at 0, the header size at 8, the body size
// at 10, three versions from 14, the count at 20, the record size at 24 and a final -1 at 28.
void ExpectHeader(const std::vector<uint8_t>& bytes, size_t offset, const tagExpectedHeader& expected)
{
	SCOPED_TRACE(expected.signature);
	EXPECT_EQ(0, std::memcmp(bytes.data() + offset, expected.signature, 8));
	EXPECT_EQ(32, I16At(bytes, offset + 8));
	EXPECT_EQ(expected.bodySize, I32At(bytes, offset + 10));
	for (int i = 0; i < 3; ++i)
		EXPECT_EQ(expected.versions[i], I16At(bytes, offset + 14 + 2 * i));
	EXPECT_EQ(expected.count, I32At(bytes, offset + 20));
	EXPECT_EQ(expected.recordSize, I32At(bytes, offset + 24));
	EXPECT_EQ(-1, I32At(bytes, offset + 28));
}

// Turns the outcome into a number for the case tables: the file error code, or -1 if loading did
// not throw. Other exceptions pass through and fail the test.
int LoadAllDataError(const std::vector<uint8_t>& bytes)
{
	CBankList list;
	CIxoMemoryInputStream input(bytes.data(), bytes.size());
	try
	{
		list.ReadAllData(input);
	}
	catch (const CDoviFileException& e)
	{
		return e.GetErrorCode();
	}
	return -1;
}

int LoadProgramError(const std::vector<uint8_t>& bytes)
{
	CProgram program;
	CIxoMemoryInputStream input(bytes.data(), bytes.size());
	try
	{
		program.ReadProgramChunk(input);
	}
	catch (const CDoviFileException& e)
	{
		return e.GetErrorCode();
	}
	return -1;
}

// The remainders vary priority and category from one record to the next: program 17 gets priority
// 5 and category 1.
std::vector<tagTestProgramRecord> PatternRecords(int count)
{
	std::vector<tagTestProgramRecord> records(static_cast<size_t>(count));
	for (int i = 0; i < count; ++i)
	{
		auto& record = records[static_cast<size_t>(i)];
		record.block = chunkfile::PatternBlock("P" + std::to_string(i), static_cast<uint8_t>(i));
		record.programmer = "Programmer " + std::to_string(i);
		record.comment = "Comment of program " + std::to_string(i);
		record.priority = static_cast<int8_t>(i % 6);
		record.category = static_cast<int8_t>(i % 16);
	}
	return records;
}

std::vector<uint8_t> PatternAllData()
{
	// The third value comes back as view mode 1 and the fourth as view mode 0, so four different
	// numbers reveal a swap.
	const int32_t settings[4] = {1, 2, 5, 99};
	return chunkfile::AllData({chunkfile::ProgramSetChunk(PatternRecords(200)),
	                           chunkfile::GlobalChunk(chunkfile::PatternGlobal(3), 2, 7, 1),
	                           chunkfile::LibrarySettingsChunk(settings)})
	    .Data();
}

class NativeFileTest : public ::testing::Test
{
protected:
	CParamEngineScope m_engine;
};
}  // namespace

TEST_F(NativeFileTest, NewDocumentSavesTheGoldenLayout)
{
	CBankList list;
	list.ResetToFreshBanks();
	const auto bytes = SaveAllDataToBytes(list);
	// The total is 32 for the document header, 105632 for the program set, 224 for the global and
	// 160 for the settings. GetFileSize has to predict the same number.
	ASSERT_EQ(106048u, bytes.size());
	ASSERT_EQ(106048, list.GetFileSize());

	ExpectHeader(bytes, 0, {"30475AlD", 106016, {1, 3, 0}, 3, 0});
	ExpectHeader(bytes, 32, {"30475PgS", 105600, {1, 3, 0}, 200, 528});
	for (size_t i = 0; i < 200; ++i)
	{
		// Programs start after the document and set headers at 64 and take 528 bytes each, so the
		// last one ends at 105664, where the global begins.
		const size_t chunk = 64 + 528 * i;
		ExpectHeader(bytes, chunk, {"30475PgD", 496, {1, 3, 0}, 1, 496});
		const uint8_t* block = bytes.data() + chunk + 32;
		EXPECT_EQ(0, std::memcmp(block, s_aiInitProgramData, 352));
		uint8_t md5[16];
		// The checksum covers only the 352 parameter bytes. It sits at offset 368 of the body, so
		// changes to other fields of the record do not alter it.
		IxoMd5Calc(block, 352, md5);
		EXPECT_EQ(0, std::memcmp(bytes.data() + chunk + 32 + 368, md5, 16)) << "program " << i;
	}
	ExpectHeader(bytes, 105664, {"30475GbD", 192, {1, 3, 0}, 1, 192});
	EXPECT_EQ(0, std::memcmp(bytes.data() + 105696, CX7358GlobalData::sm_mInitGlobalData, 164));
	ExpectHeader(bytes, 105888, {"30475LbP", 128, {1, 3, 0}, 1, 128});
	const int32_t settings[4] = {0, 0, 1, 127};
	for (int i = 0; i < 4; ++i)
		EXPECT_EQ(settings[i], I32At(bytes, 105920 + 4 * static_cast<size_t>(i)));
	// The four settings use 16 of the 128 body bytes. The other 112 are written as 0xFF up to the
	// end of the file.
	for (size_t i = 105936; i < bytes.size(); ++i)
		ASSERT_EQ(0xFF, bytes[i]);
}

TEST_F(NativeFileTest, AllDataRoundTripIsByteExact)
{
	CBankList first;
	const auto source = PatternAllData();
	CIxoMemoryInputStream input(source.data(), source.size());
	ASSERT_TRUE(first.ReadAllData(input));
	EXPECT_EQ(5, first.GetListInformation(CBankList::kListInfoMaskViewMode1));
	EXPECT_EQ(7, first.GetGlobal()->GetParameterVersion());
	// The name has 13 characters and is padded with 11 spaces to 24, so comparing with the bare
	// text would fail.
	EXPECT_EQ(std::string("Programmer 17").append(11, ' '), first.GetProgramList()->GetProgram(17)->GetProgrammerName());

	const auto saved = SaveAllDataToBytes(first);
	CBankList second;
	CIxoMemoryInputStream again(saved.data(), saved.size());
	ASSERT_TRUE(second.ReadAllData(again));
	// Compares the first save with the second, not with the source bytes, so it proves that a
	// saved document reloads without loss.
	EXPECT_EQ(saved, SaveAllDataToBytes(second));
}

TEST_F(NativeFileTest, ProgramAndGlobalFilesRoundTripThroughRealFiles)
{
	CTempFolder folder;
	CBankList list;
	const auto source = PatternAllData();
	CIxoMemoryInputStream input(source.data(), source.size());
	list.ReadAllData(input);
	// The list owns both objects, so it has to outlive the save callbacks that use these pointers.
	CProgram* program = list.GetProgramList()->GetProgram(42);
	CGlobal* global = list.GetGlobal();

	const std::string programPath = folder.Path("one.lyrant_prog");
	const std::string globalPath = folder.Path("one.lyrant_glob");
	ASSERT_TRUE(SafeSaveToPath(programPath.c_str(), [&](CIxoFile* f) { return program->SaveToFile(f); }));
	ASSERT_TRUE(SafeSaveToPath(globalPath.c_str(), [&](CIxoFile* f) { return global->SaveToFile(f); }));
	const auto programBytes = ReadWholeFile(programPath);
	const auto globalBytes = ReadWholeFile(globalPath);
	// A single program or global file is just its chunk: 32 + 496 and 32 + 192 bytes, with no
	// document header around it.
	ASSERT_EQ(528u, programBytes.size());
	ASSERT_EQ(224u, globalBytes.size());

	CProgram loadedProgram;
	CGlobal loadedGlobal;
	CIxoFile file;
	ASSERT_TRUE(file.Open(programPath.c_str(), CIxoFile::kModeRead));
	ASSERT_TRUE(loadedProgram.LoadFromFile(&file, true));
	// The same file object is opened again for the global, so it is closed first.
	file.Close();
	ASSERT_TRUE(file.Open(globalPath.c_str(), CIxoFile::kModeRead));
	ASSERT_TRUE(loadedGlobal.LoadFromFile(&file));
	file.Close();
	EXPECT_EQ(0, std::memcmp(&loadedProgram.GetRecord(), &program->GetRecord(), sizeof(tagProgramRecord)));

	const std::string again = folder.Path("again.lyrant_prog");
	const std::string againGlobal = folder.Path("again.lyrant_glob");
	SafeSaveToPath(again.c_str(), [&](CIxoFile* f) { return loadedProgram.SaveToFile(f); });
	SafeSaveToPath(againGlobal.c_str(), [&](CIxoFile* f) { return loadedGlobal.SaveToFile(f); });
	// The record comparison covers memory only; saving once more shows that the headers and the
	// checksum come out the same as well.
	EXPECT_EQ(programBytes, ReadWholeFile(again));
	EXPECT_EQ(globalBytes, ReadWholeFile(againGlobal));
}

TEST_F(NativeFileTest, FailedSaveLeavesTheOldFile)
{
	CTempFolder folder;
	const std::string path = folder.Path("doc.lyrant_all");
	CBankList list;
	list.ResetToFreshBanks();
	ASSERT_TRUE(list.SaveToPath(path.c_str()));
	const auto before = ReadWholeFile(path);

	// The document in memory now differs from the file, so a save that got through would change
	// the bytes compared below.
	list.GetProgramList()->GetProgram(0)->SetProgramName("Changed");
	// Fails inside the 0xFF padding of the library settings, the last bytes written.
	for (int64_t limit : {int64_t{0}, int64_t{40}, int64_t{106000}})
	{
		// Each round has its own file object, which goes out of scope without finishing the
		// replacement. That must leave neither a changed document nor a leftover file.
		CFailingFile file(limit);
		ASSERT_TRUE(file.OpenForReplace(path.c_str(), CIxoFile::kModeWrite));
		try
		{
			list.SaveToFile(&file);
			// Reached only if the save did not throw, which would mean that the write error was
			// lost.
			ADD_FAILURE() << "save with limit " << limit << " reported success";
		}
		catch (const CDoviFileException& e)
		{
			EXPECT_EQ(CDoviFileException::kWriteData, e.GetErrorCode());
		}
	}
	EXPECT_EQ(before, ReadWholeFile(path));
	// One entry is the old document itself, so no temporary file remains next to it.
	EXPECT_EQ(1u, folder.CountEntries());

	const std::string missing = folder.Path("no/such/folder/doc.lyrant_all");
	EXPECT_THROW(list.SaveToPath(missing.c_str()), CDoviFileException);
}

TEST_F(NativeFileTest, DocumentWithoutBanksReadsBack)
{
	CBankList list;
	const auto bytes = SaveAllDataToBytes(list);
	// With no banks only the settings are written: 32 for the document header, then 32 and 128.
	// The count in the header is therefore 1.
	ASSERT_EQ(192u, bytes.size());
	ExpectHeader(bytes, 0, {"30475AlD", 160, {1, 3, 0}, 1, 0});
	EXPECT_EQ(-1, LoadAllDataError(bytes));
}

TEST_F(NativeFileTest, DamagedAllDataFilesGiveTheFileError)
{
	const auto good = PatternAllData();
	// The helpers each work on a copy of the good file, so a case contains exactly one kind of
	// damage.
	auto truncated = [&](size_t size) { return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(size)); };
	auto patched16 = [&](size_t offset, int16_t value) {
		CChunkFileWriter w;
		w.Bytes(good);
		w.PatchI16(offset, value);
		return w.Data();
	};
	auto patched32 = [&](size_t offset, int32_t value) {
		CChunkFileWriter w;
		w.Bytes(good);
		w.PatchI32(offset, value);
		return w.Data();
	};
	auto patchedByte = [&](size_t offset, uint8_t value) {
		auto bytes = good;
		bytes.at(offset) = value;
		return bytes;
	};
	const int32_t settings[4] = {0, 0, 1, 127};
	struct tagCase
	{
		const char* name;
		std::vector<uint8_t> bytes;
		int code;
	};
	// Offsets follow the saved layout: the program set at 32, the first program at 64, the global
	// at 105664 and the settings at 105888. In each header the size is at 8, the body size at 10
	// and the count at 20. Most cuts give 2, but a cut in the settings padding gives 8: the four
	// values end at 105936 and are complete, and only the rest of the claimed body is absent.
	const tagCase cases[] = {
		{"empty", {}, 2},
		{"signature only", truncated(8), 2},
		{"inside the first program", truncated(300), 2},
		{"inside the global", truncated(105700), 2},
		{"inside the settings padding", truncated(106000), 8},
		{"wrong signature", patchedByte(0, 'X'), 5},
		{"wrong program signature", patchedByte(64 + 528 * 5, 'X'), 5},
		{"header size 16", patched16(8, 16), 8},
		{"negative header size", patched16(8, -32), 8},
		{"program set header size 16", patched16(32 + 8, 16), 8},
		{"201 programs", patched32(32 + 20, 201), 8},
		{"negative program count", patched32(32 + 20, -1), 8},
		{"program body size before its data", patched32(64 + 10, 100), 8},
		{"program set body past the end", patched32(32 + 10, 200000), 8},
		{"global body backwards", patched32(105664 + 10, -32), 8},
		{"library header size 31", patched16(105888 + 8, 31), 8},
		{"a fourth chunk that is missing", patched32(20, 4), 2},
		{"zero-size chunks with a huge count",
		 chunkfile::AllData({chunkfile::UnknownNativeChunk("30475Zzz", -32)}, 0x7FFFFFFF).Data(), 8},
		{"unknown chunk before the settings",
		 chunkfile::AllData({chunkfile::UnknownNativeChunk("30475Zzz", 64), chunkfile::LibrarySettingsChunk(settings)})
		     .Data(),
		 -1},
	};
	for (const auto& c : cases)
		EXPECT_EQ(c.code, LoadAllDataError(c.bytes)) << c.name;

	auto oversized = chunkfile::AllData({chunkfile::UnknownNativeChunk("30475Zzz", 64)}).Data();
	CChunkFileWriter w;
	w.Bytes(oversized);
	// The inner chunk starts at 32, so this patches its body size. It claims 5000 bytes where 64
	// follow.
	w.PatchI32(32 + 10, 5000);
	EXPECT_EQ(8, LoadAllDataError(w.Data())) << "unknown chunk claiming more than remains";
}

TEST_F(NativeFileTest, DamagedProgramFilesGiveTheFileError)
{
	tagTestProgramRecord record;
	record.block = chunkfile::PatternBlock("ONE", 1);
	const auto good = chunkfile::ProgramChunk(record).Data();
	// Applies one change to a copy of the good chunk and returns the bytes, leaving the original
	// for the next check.
	auto with = [&](const std::function<void(CChunkFileWriter&)>& change) {
		CChunkFileWriter w;
		w.Bytes(good);
		change(w);
		return w.Data();
	};
	EXPECT_EQ(-1, LoadProgramError(good));
	// The whole file has 528 bytes, so 400 ends inside the record.
	EXPECT_EQ(2, LoadProgramError(std::vector<uint8_t>(good.begin(), good.begin() + 400)));
	// Byte 5 is the P of the signature, and one wrong letter is enough for the invalid id error.
	EXPECT_EQ(5, LoadProgramError(with([](CChunkFileWriter& w) { w.PatchU8(5, 'g'); })));
	// A short header alone is accepted, as shown below. Here the body of 100 bytes is too small
	// for the record of 496, and that is what gives 8.
	EXPECT_EQ(8, LoadProgramError(with([](CChunkFileWriter& w) {
		          w.PatchI16(8, 20);
		          w.PatchI32(10, 100);
	          })));
	EXPECT_EQ(8, LoadProgramError(with([](CChunkFileWriter& w) { w.PatchI16(8, -4000); })));

	// A short header is still read when the body size is usable.
	CChunkFileWriter shortHeader;
	// Keeps the first 20 header bytes, which end after the three versions, and drops the count,
	// record size and final field. The body then follows at 20, and the patched header size tells
	// the loader so.
	shortHeader.Bytes(good.data(), 20).Bytes(good.data() + 32, good.size() - 32);
	shortHeader.PatchI16(8, 20);
	CProgram program;
	CIxoMemoryInputStream input(shortHeader.Data().data(), shortHeader.Size());
	ASSERT_TRUE(program.ReadProgramChunk(input));
	EXPECT_STREQ("ONE", program.GetProgramName());
}

TEST_F(NativeFileTest, LoadingAppliesTheFixedPatchAndConvertsVersionTwo)
{
	tagTestProgramRecord record;
	record.block = chunkfile::PatternBlock("OLD", 9);
	// Bytes 9, 10, 11 and 15 get distinct values so that each can be traced to its new place:
	// version 2 moves them to 348, 349, 350 and 347.
	record.block[9] = 0x11;
	record.block[10] = 0x22;
	record.block[11] = 0x33;
	record.block[15] = 0x44;
	// The conversion must reset this byte to 0, while the version 3 load below must keep the 5.
	record.block[351] = 5;
	// As a signed byte this is negative, and the loaded category is expected to be 0.
	record.category = static_cast<int8_t>(0x90);
	const auto bytes = chunkfile::ProgramChunk(record, 2).Data();
	CProgram program;
	CIxoMemoryInputStream input(bytes.data(), bytes.size());
	ASSERT_TRUE(program.ReadProgramChunk(input));

	const uint8_t* block = program.GetDataPtr();
	EXPECT_EQ(0x11, block[348]);
	EXPECT_EQ(0x22, block[349]);
	EXPECT_EQ(0x33, block[350]);
	EXPECT_EQ(0x44, block[347]);
	EXPECT_EQ(1, block[346]);
	EXPECT_EQ(0, block[351]);
	// The loaded program reports version 3, so saving and loading it again will not convert it a
	// second time.
	EXPECT_EQ(3, program.GetParameterVersion());
	EXPECT_EQ(0, program.GetCategory());
	// These are offset 89 in the two timbre areas, 16 + 89 and 112 + 89, where loading forces 12
	// and 7.
	for (int offset : {105, 201})
	{
		EXPECT_EQ(12, block[offset]);
		EXPECT_EQ(7, block[offset + 1]);
	}

	// Version 3 is left alone.
	const auto current = chunkfile::ProgramChunk(record, 3).Data();
	CIxoMemoryInputStream again(current.data(), current.size());
	// Loads into the same program object, so the converted values from before have to be
	// overwritten by this record.
	program.ReadProgramChunk(again);
	EXPECT_EQ(5, program.GetDataPtr()[351]);
	EXPECT_EQ(record.block[348], program.GetDataPtr()[348]);
}

TEST_F(NativeFileTest, PartialProgramSetKeepsTheOtherPrograms)
{
	CProgramList list;
	// Slot 10 is the first one past the ten programs in the file and slot 199 the last of the
	// list. Unlike a sibling library import, reading a set leaves the slots it does not cover as
	// they were.
	list.GetProgram(10)->SetProgramName("Keep");
	list.GetProgram(199)->SetProgramName("KeepToo");
	const auto bytes = chunkfile::ProgramSetChunk(PatternRecords(10)).Data();
	CIxoMemoryInputStream input(bytes.data(), bytes.size());
	ASSERT_TRUE(list.ReadProgramSet(input));
	EXPECT_STREQ("P9", list.GetProgram(9)->GetProgramName());
	EXPECT_STREQ("Keep", list.GetProgram(10)->GetProgramName());
	EXPECT_STREQ("KeepToo", list.GetProgram(199)->GetProgramName());
}

TEST_F(NativeFileTest, UnknownChunkIsSkippedBySizes)
{
	const int32_t settings[4] = {3, 1, 7, 9};
	// The odd body size of 77 shows that chunks are not aligned. If the skip were off by even one
	// byte, the settings behind it would not be recognised.
	const auto bytes = chunkfile::AllData({chunkfile::GlobalChunk(chunkfile::PatternGlobal(1)),
	                                       chunkfile::UnknownNativeChunk("30475Xyz", 77),
	                                       chunkfile::LibrarySettingsChunk(settings)})
	                       .Data();
	CBankList list;
	CIxoMemoryInputStream input(bytes.data(), bytes.size());
	ASSERT_TRUE(list.ReadAllData(input));
	// The fourth setting, stored after the unknown chunk, is the one that comes back as view mode
	// 0.
	EXPECT_EQ(9, list.GetListInformation(CBankList::kListInfoMaskViewMode0));
	EXPECT_EQ(chunkfile::PatternGlobal(1)[10], list.GetGlobal()->GetDataPtr()[10]);
	// Loading fills the document but does not count as a change by the user.
	EXPECT_FALSE(list.GetModified());
}
