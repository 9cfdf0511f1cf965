/*
 * Checks how program and global records are built, stored, loaded and compared, and how a program
 * remembers its oscillator controls. Most record tests save to a memory stream, read the bytes
 * back into a fresh record and compare block, info fields and MD5 digest, or damage the bytes
 * first and expect an exception that leaves the target unchanged. The oscillator tests change
 * wave, mode and controls through the accessor or the raw block and then look into the memory
 * places behind them.
 */
#include "foundation/IxoMd5.h"
#include "foundation/IxoStream.h"
#include "foundation/VemoMemoryBlock.h"
#include "sounddata/DoviException.h"
#include "sounddata/NativeChunk.h"
#include "sounddata/X7358GlobalData.h"
#include "sounddata/X7358ProgramAccessor.h"
#include "sounddata/X7358ProgramData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::string Md5Hex(const uint8_t* pData, size_t uLength)
{
	uint8_t digest[16];
	// A digest of 16 bytes becomes 32 hex characters plus the terminator.
	char text[33];
	IxoMd5Calc(pData, uLength, digest);
	IxoMd5ToCString(digest, text);
	return text;
}

std::string DigestHex(const uint8_t* pDigest)
{
	char text[33];
	IxoMd5ToCString(pDigest, text);
	return text;
}

std::vector<uint8_t> SaveToBytes(CDoviData& data)
{
	CIxoMemoryOutputStream output(0, 256);
	EXPECT_TRUE(data.SaveChunk(output));
	const uint8_t* pBytes = output.GetData();
	// The bytes are copied out while the stream that owns the buffer still exists.
	return std::vector<uint8_t>(pBytes, pBytes + output.GetDataSize());
}

tagDoviCommonParamId Synth(uint32_t uRow, uint32_t uTimbre)
{
	return ComId(kX7358GroupTimbreSynth, uRow, uTimbre);
}

class CInitProgram : public CX7358ProgramData
{
public:
	CInitProgram()
	{
		// The block has to be filled first, because OnInitializeOscCtrlValue takes the controls it
		// finds there into the oscillator memory.
		std::memcpy(GetDataPtr(), s_aiInitProgramData, kX7358ProgramBlockSize);
		OnInitializeOscCtrlValue();
	}
};
} // namespace

TEST(RecordTemplates, DigestsOfTheInitialBlocksAreTheKnownOnes)
{
	// A change to a single template byte gives another digest. The program digest is expected
	// again after a chunk load and after an import, so a new template means changing those strings
	// as well.
	EXPECT_EQ(Md5Hex(s_aiInitProgramData, kX7358ProgramBlockSize), "07c72395d944e3f40538ca921c1fdd63");
	EXPECT_EQ(Md5Hex(CX7358GlobalData::sm_mInitGlobalData, kX7358GlobalBlockSize), "5e53085d002806ae880b44b5822029dc");
}

TEST(RecordTemplates, InitialProgramReadsAsDescribed)
{
	CInitProgram program;
	CX7358ProgramAccessor accessor;
	EXPECT_STREQ(program.GetProgramNamePtr(), "INITPROG");
	EXPECT_EQ(accessor.GetParameter(&program, ComId(kX7358GroupArpCommon, kX7358RowBpm, 0)), 120);
	EXPECT_EQ(accessor.GetParameter(&program, ComId(kX7358GroupProgCommon, kX7358RowVoiceMode, 0)), 0);
}

TEST(RecordGlobal, ConstructionHoldsTheInitialDataWithAZeroDigestUntilInitialize)
{
	CX7358GlobalData global;
	EXPECT_EQ(std::memcmp(global.GetDataPtr(), CX7358GlobalData::sm_mInitGlobalData, kX7358GlobalBlockSize), 0);
	EXPECT_EQ(DigestHex(global.GetMd5()), std::string(32, '0'));
	// A byte that differs from the template shows that Initialize rewrites the block and does not
	// merely compute the digest.
	global.GetDataPtr()[0] = 0x12;
	global.Initialize();
	EXPECT_EQ(global.GetDataPtr()[0], 0x00);
	EXPECT_EQ(DigestHex(global.GetMd5()), "5e53085d002806ae880b44b5822029dc");
}

TEST(RecordGlobal, AssignCopiesTheBlockOnlyAndChunkRoundTrips)
{
	CX7358GlobalData source;
	source.GetDataPtr()[1] = 0xF4;
	source.SetParameterVersion(7);
	CX7358GlobalData target;
	// Different versions on both sides, 7 and 3, show that Assign leaves the version alone: the
	// target still has 3 afterwards, while loading the chunk brings over the 7.
	target.SetParameterVersion(3);
	ASSERT_TRUE(target.Assign(&source));
	EXPECT_EQ(target.GetDataPtr()[1], 0xF4);
	EXPECT_EQ(target.GetParameterVersion(), 3);

	CX7358ProgramData program;
	// A record of another type is refused by the return value, not by an exception.
	EXPECT_FALSE(target.Assign(&program));

	const std::vector<uint8_t> bytes = SaveToBytes(source);
	ASSERT_EQ(bytes.size(), kX7358GlobalChunkSize);
	EXPECT_EQ(std::memcmp(bytes.data(), "30475GbD", 8), 0);
	// The body starts after 32 header bytes and the digest lies 176 bytes into it. Its 16 bytes
	// end at 192, the full body size used in the chunk size test.
	EXPECT_EQ(DigestHex(bytes.data() + 32 + 176), DigestHex(source.GetMd5()));
	CX7358GlobalData loaded;
	CIxoMemoryInputStream input(bytes.data(), bytes.size());
	ASSERT_TRUE(loaded.LoadChunk(input));
	EXPECT_EQ(std::memcmp(loaded.GetDataPtr(), source.GetDataPtr(), kX7358GlobalBlockSize), 0);
	EXPECT_EQ(loaded.GetParameterVersion(), 7);
	// The expected digest is computed here from the block itself, so it does not depend on what
	// the source record holds as its digest.
	EXPECT_EQ(DigestHex(loaded.GetMd5()), Md5Hex(source.GetDataPtr(), kX7358GlobalBlockSize));
}

TEST(RecordProgram, ChunkRoundTripKeepsBlockInfoAndVersions)
{
	CInitProgram source;
	source.SetProgrammerName("Ada");
	source.SetComment("warm pad");
	source.SetPriority(3);
	source.SetCategory(5);
	source.SetParameterVersion(3);
	source.SetParameterMinorVersion(2);
	const std::vector<uint8_t> bytes = SaveToBytes(source);
	ASSERT_EQ(bytes.size(), kX7358ProgramChunkSize);
	// Priority and category are single bytes at 472 and 473 of the body, which is 504 and 505 of
	// the chunk.
	EXPECT_EQ(bytes[32 + 472], 3);
	EXPECT_EQ(bytes[32 + 473], 5);

	CX7358ProgramData loaded;
	CIxoMemoryInputStream input(bytes.data(), bytes.size());
	ASSERT_TRUE(loaded.LoadChunk(input));
	EXPECT_EQ(std::memcmp(loaded.GetDataPtr(), s_aiInitProgramData, kX7358ProgramBlockSize), 0);
	EXPECT_STREQ(loaded.GetProgrammerName(), "Ada");
	EXPECT_STREQ(loaded.GetComment(), "warm pad");
	EXPECT_EQ(loaded.GetPriority(), 3);
	EXPECT_EQ(loaded.GetCategory(), 5);
	EXPECT_EQ(loaded.GetParameterMinorVersion(), 2);
	EXPECT_EQ(DigestHex(loaded.GetMd5()), "07c72395d944e3f40538ca921c1fdd63");
	// Loading consumes the whole chunk, so a reader can go on with whatever follows it in the
	// stream.
	EXPECT_EQ(input.GetPosition(), kX7358ProgramChunkSize);
}

TEST(RecordProgram, ShortOrForeignChunksThrowAndLeaveTheBlock)
{
	CInitProgram source;
	std::vector<uint8_t> bytes = SaveToBytes(source);
	struct tagCase
	{
		const char* what;
		size_t length;
		int signatureByte;
		int code;
	};
	// The first two cases differ in how far reading gets. 100 bytes end 68 bytes into the block,
	// while 32 + 420 bytes contain the complete block, so a block that was read successfully must
	// still not be applied when a later field is cut off. The third case keeps its full length,
	// which leaves the signature as the only cause. A signatureByte of -1 leaves the signature as
	// it is.
	const tagCase cases[] = {
		{"cut inside the block", 100, -1, CDoviFileException::kReadData},
		{"cut inside the comment", 32 + 420, -1, CDoviFileException::kReadData},
		{"wrong signature", bytes.size(), 'X', CDoviFileException::kInvalidId},
	};
	for (const tagCase& c : cases) {
		SCOPED_TRACE(c.what);
		std::vector<uint8_t> input = bytes;
		input.resize(c.length);
		if (c.signatureByte >= 0)
			input[5] = static_cast<uint8_t>(c.signatureByte);
		CX7358ProgramData target;
		CIxoMemoryInputStream stream(input.data(), input.size());
		try {
			target.LoadChunk(stream);
			ADD_FAILURE() << "no exception";
		} catch (const CDoviFileException& e) {
			EXPECT_EQ(e.GetErrorCode(), c.code);
		}
		// Byte 0 of a new record is zero, so zero here means that nothing was applied.
		EXPECT_EQ(target.GetDataPtr()[0], 0);
	}
}

TEST(RecordProgram, BlockDataOnlyAcceptsItsOwnIdentifier)
{
	CInitProgram source;
	// The caller owns the returned block, and it must outlive the block built from its data below.
	std::unique_ptr<CVemoMemoryBlock> pBlock = source.GetBlockData();
	ASSERT_NE(pBlock, nullptr);
	EXPECT_TRUE(pBlock->IsId("30475PgD"));
	EXPECT_EQ(pBlock->GetSize(), static_cast<int32_t>(kX7358ProgramChunkSize));

	CX7358ProgramData target;
	// Data and size are those of a valid program block; only the identifier differs, so the
	// refusal can come from nothing else.
	CVemoMemoryBlock foreign("30475GbD", pBlock->GetData(), pBlock->GetSize());
	EXPECT_FALSE(target.SetBlockData(&foreign));
	EXPECT_FALSE(target.SetBlockData(nullptr));
	EXPECT_EQ(target.GetDataPtr()[0], 0);
	EXPECT_TRUE(target.SetBlockData(pBlock.get()));
	EXPECT_STREQ(target.GetProgramNamePtr(), "INITPROG");
}

namespace
{
// A record whose store always fails, as a full or broken stream makes it.
class CFailingProgram : public CInitProgram
{
public:
	bool SaveChunk(CIxoOutputStream&) override { throw CDoviFileException(kDoviFileErrorWriteData); }
};
} // namespace

TEST(RecordProgram, BlockDataOfAFailingStoreIsNull)
{
	CFailingProgram program;
	// GetBlockData catches the exception of the store and answers null, so callers have to test
	// the pointer.
	EXPECT_EQ(program.GetBlockData(), nullptr);
}

TEST(RecordProgram, ImportAndExportCarryTheBareBlock)
{
	CInitProgram source;
	CIxoMemoryOutputStream output(0, 256);
	ASSERT_TRUE(source.ExportChunk(output));
	ASSERT_EQ(output.GetDataSize(), kX7358ProgramBlockSize);

	CX7358ProgramData target;
	// A name set beforehand shows that importing clears it: the bare block carries no info texts,
	// and the old ones would otherwise stay with the new sound.
	target.SetProgrammerName("Someone");
	CIxoMemoryInputStream input(output.GetData(), output.GetDataSize());
	ASSERT_TRUE(target.ImportChunk(input));
	EXPECT_STREQ(target.GetProgrammerName(), "");
	EXPECT_EQ(DigestHex(target.GetMd5()), "07c72395d944e3f40538ca921c1fdd63");

	// One byte less than the block is enough to make the import throw.
	CIxoMemoryInputStream shortInput(output.GetData(), 351);
	EXPECT_THROW(target.ImportChunk(shortInput), CDoviFileException);
}

TEST(RecordProgram, InfoTextsAreBoundedAndTerminated)
{
	CX7358ProgramData program;
	// An untouched name is 24 spaces, not an empty string.
	EXPECT_EQ(std::string(program.GetProgrammerName()), std::string(24, ' '));
	const std::string longText(100, 'x');
	program.SetProgrammerName(longText.c_str());
	program.SetComment(longText.c_str());
	EXPECT_EQ(std::string(program.GetProgrammerName()), std::string(24, 'x'));
	EXPECT_EQ(std::string(program.GetComment()), std::string(64, 'x'));
	// A short text after a long one must end at its own terminator, with no x left over from the
	// previous name.
	program.SetProgrammerName("Bo");
	EXPECT_STREQ(program.GetProgrammerName(), "Bo");
}

TEST(RecordOscMemory, PlacesFollowWaveModeAndControl)
{
	struct tagCase
	{
		int32_t wave, mode, control, place;
	};
	// For waves 0 to 3 the rows fit mode * 2 + control, whatever the wave: mode 3 with control 1
	// gives 7, mode 1 with control 0 gives 2. In mode 0, wave 4 control 1 has place 9 and wave 5
	// starts at 10. The answer -1 means no place, as for the first control of wave 6 or for a
	// wave, mode or control out of range.
	const tagCase cases[] = {
		{0, 0, 0, 0}, {3, 3, 1, 7}, {2, 1, 0, 2}, {4, 0, 1, 9}, {5, 0, 0, 10}, {6, 0, 0, -1},
		{6, 0, 1, 12}, {7, 0, 1, 14}, {4, 2, 0, 0}, {8, 0, 0, -1}, {0, 4, 0, -1}, {0, 0, 2, -1}, {-1, 0, 0, -1},
	};
	for (const tagCase& c : cases) {
		EXPECT_EQ(CX7358ProgramData::GetOscControlValueTableIndex(c.wave, c.mode, c.control), c.place)
			<< c.wave << "," << c.mode << "," << c.control;
	}
}

TEST(RecordOscMemory, WaveChangeAwayAndBackRestoresModeAndControls)
{
	CInitProgram program;
	CX7358ProgramAccessor accessor;
	const uint32_t timbre = 1;
	accessor.SetParameter(&program, Synth(kX7358RowOsc1Wave, timbre), 0);
	accessor.SetParameter(&program, Synth(kX7358RowOsc1Mod, timbre), 2);
	accessor.SetParameter(&program, Synth(kX7358RowOsc1Control1, timbre), 90);
	// Leaving wave 0 must not lose mode 2 and the 90. Wave 4 has places of its own, so its second
	// control reads 0, which is the stored centre value 64, and the 33 set next does not overwrite
	// the 90.
	accessor.SetParameter(&program, Synth(kX7358RowOsc1Wave, timbre), 4);
	EXPECT_EQ(accessor.GetParameter(&program, Synth(kX7358RowOsc1Mod, timbre)), 0);
	EXPECT_EQ(accessor.GetParameter(&program, Synth(kX7358RowOsc1Control2, timbre)), 0) << "place 9 starts centred";
	accessor.SetParameter(&program, Synth(kX7358RowOsc1Control1, timbre), 33);

	accessor.SetParameter(&program, Synth(kX7358RowOsc1Wave, timbre), 0);
	EXPECT_EQ(accessor.GetParameter(&program, Synth(kX7358RowOsc1Mod, timbre)), 2);
	EXPECT_EQ(accessor.GetParameter(&program, Synth(kX7358RowOsc1Control1, timbre)), 90);
	accessor.SetParameter(&program, Synth(kX7358RowOsc1Wave, timbre), 4);
	EXPECT_EQ(accessor.GetParameter(&program, Synth(kX7358RowOsc1Control1, timbre)), 33);
	EXPECT_EQ(accessor.GetParameter(&program, Synth(kX7358RowOsc1Wave, 0)), 0) << "timbre 1 untouched";
}

TEST(RecordOscMemory, PcmWaveRemembersOnlyTheSecondControl)
{
	CInitProgram program;
	CX7358ProgramAccessor accessor;
	accessor.SetParameter(&program, Synth(kX7358RowOsc1Wave, 0), 6);
	const int32_t before = program.GetOscCtrlMemory(0, 0);
	// Control 0 of wave 6 has no place, so the 77 is dropped; control 1 goes to place 12.
	program.OnSetOscCtrlValue(0, 0, 77);
	program.OnSetOscCtrlValue(0, 1, 55);
	EXPECT_EQ(program.GetOscCtrlMemory(0, 0), before);
	EXPECT_EQ(program.GetOscCtrlMemory(0, 12), 55);
	// Timbre 2 and control 2 do not exist. Both calls are ignored and place 12 keeps its 55.
	program.OnSetOscCtrlValue(2, 0, 1);
	program.OnSetOscCtrlValue(0, 2, 1);
	EXPECT_EQ(program.GetOscCtrlMemory(0, 12), 55);
}

TEST(RecordOscMemory, InitializeTakesTheCurrentControlsAndCentredDefaults)
{
	CInitProgram program;
	uint8_t* pTimbre = program.GetDataPtr() + kX7358TimbreAreaOffset;
	// Writing the raw bytes goes round the accessor, so the memory learns of them only through the
	// call below. Wave 5 in mode 0 owns places 10 and 11, which take 21 and 99; place 13 is not in
	// use by this timbre and gets the centre value 64.
	pTimbre[16] = 0x05;  // wave 5, mode 0
	pTimbre[17] = 21;
	pTimbre[18] = 99;
	program.OnInitializeOscCtrlValue();
	EXPECT_EQ(program.GetOscCtrlMemory(0, 10), 21);
	EXPECT_EQ(program.GetOscCtrlMemory(0, 11), 99);
	EXPECT_EQ(program.GetOscCtrlMemory(0, 13), 64);
	EXPECT_EQ(program.GetOscCtrlMemory(1, 9), 64);
	EXPECT_EQ(program.GetOscCtrlMemory(1, 3), 0);
	EXPECT_GE(program.GetSavedOscMode(), 0);
	EXPECT_LE(program.GetSavedOscMode(), 3);
}

TEST(RecordChunkSizes, HeaderAndBodySizesAreCheckedTogetherAndNeverNegative)
{
	CInitProgram program;
	CX7358GlobalData global;
	const std::vector<uint8_t> programBytes = SaveToBytes(program);
	const std::vector<uint8_t> globalBytes = SaveToBytes(global);
	struct tagCase
	{
		bool global;
		int16_t headerSize;
		int32_t bodySize;
		bool accepted;
	};
	// A header shorter than 32 passes with a full body, and a short body passes with a full
	// header, but both short are refused: 20 with 495 for a program, 20 with 191 for a global
	// record. A negative size is refused even when the other one is full.
	const tagCase cases[] = {
		{false, 20, 496, true},  {false, 32, 100, true},  {false, 20, 495, false},
		{false, -32, 496, false}, {false, 32, -1, false}, {true, 20, 192, true},
		{true, 20, 191, false},  {true, -1, 192, false},  {true, 32, -192, false},
	};
	for (const tagCase& c : cases) {
		SCOPED_TRACE(testing::Message() << (c.global ? "global" : "program") << " header " << c.headerSize << " body "
		                                << c.bodySize);
		std::vector<uint8_t> input = c.global ? globalBytes : programBytes;
		// Sizes are stored low byte first, the header size in bytes 8 and 9 and the body size in
		// bytes 10 to 13. A header size of -32 becomes E0 FF, and a body size of 495 becomes EF 01
		// 00 00.
		input[8] = static_cast<uint8_t>(c.headerSize & 0xFF);
		input[9] = static_cast<uint8_t>((c.headerSize >> 8) & 0xFF);
		for (int i = 0; i < 4; ++i)
			input[10 + i] = static_cast<uint8_t>((static_cast<uint32_t>(c.bodySize) >> (8 * i)) & 0xFF);
		CIxoMemoryInputStream stream(input.data(), input.size());
		CX7358ProgramData programTarget;
		CX7358GlobalData globalTarget;
		// The cast gives both branches the common base type; without it the conditional has no
		// type to settle on.
		CDoviData& target = c.global ? static_cast<CDoviData&>(globalTarget) : programTarget;
		// The copy is taken before the load, so a refused chunk can be shown to have changed no
		// byte of the block.
		std::vector<uint8_t> before(target.GetDataPtr(), target.GetDataPtr() + target.GetDataSize());
		try {
			EXPECT_TRUE(target.LoadChunk(stream));
			EXPECT_TRUE(c.accepted) << "loaded";
		} catch (const CDoviFileException& e) {
			EXPECT_FALSE(c.accepted) << "refused with " << e.GetErrorCode();
			EXPECT_EQ(e.GetErrorCode(), CDoviFileException::kDataSize);
			EXPECT_EQ(std::memcmp(before.data(), target.GetDataPtr(), before.size()), 0) << "nothing applied";
		}
	}
}
