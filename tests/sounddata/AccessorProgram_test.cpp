/*
 * Checks the program accessor against the raw bytes of a program block, from single bit fields to
 * two-byte words and effect parameters. AllIds lists the addresses, the descriptor gives range and
 * position, and OwnBits turns that position into a mask, so that CheckRoundTrip can tell a row's
 * bits from its neighbours. Rows whose range depends on another setting are left out of the
 * general sweeps and get tests with a prepared program. The remaining tests use fixed byte values
 * to pin clamping, byte order, refused addresses and the self-test.
 */
#include "sounddata/X7358FxParameterTable.h"
#include "sounddata/X7358ParameterTable.h"
#include "sounddata/X7358ProgramAccessor.h"
#include "sounddata/X7358ProgramData.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// A program holding the initial sound. The block is copied before the oscillator control memory is
// set up, because that step reads the wave and control bytes from the block.
class CInitProgram : public CX7358ProgramData
{
public:
	CInitProgram()
	{
		std::memcpy(GetDataPtr(), s_aiInitProgramData, kX7358ProgramBlockSize);
		OnInitializeOscCtrlValue();
	}
};

bool IsTimbreGroup(uint32_t uGroup)
{
	// The range test relies on the timbre groups being numbered without a gap, from common to
	// insert effects.
	return uGroup >= kX7358GroupTimbreCommon && uGroup <= kX7358GroupTimbreIfx;
}

bool IsWordRow(uint32_t uGroup, uint32_t uIndex)
{
	// These rows fill two bytes, low byte first, so the mask and shift of their descriptor do not
	// describe all the bits they own.
	return (uGroup == kX7358GroupArpCommon && uIndex == kX7358RowBpm) ||
	       (uGroup == kX7358GroupVocoder && uIndex >= kX7358RowFirstHoldData && uIndex <= kX7358RowLastHoldData);
}

// Every id the program table describes, both timbres for the timbre groups.
std::vector<tagDoviCommonParamId> AllIds(const CDoviProgramAccessor& accessor)
{
	std::vector<tagDoviCommonParamId> ids;
	for (uint32_t group = 0; group < accessor.GetNumParameterGroups(); ++group) {
		// Timbre groups yield all rows for sub 0 and then all rows for sub 1; other groups are
		// listed once, with sub 0.
		const uint32_t timbres = IsTimbreGroup(group) ? 2 : 1;
		for (uint32_t sub = 0; sub < timbres; ++sub) {
			for (uint32_t index = 0; index < accessor.GetNumDescriptorsInGroup(group); ++index)
				ids.push_back(ComId(group, index, sub));
		}
	}
	return ids;
}

// Bits of the block that a row owns: its field, or the two bytes of a word.
std::array<uint8_t, kX7358ProgramBlockSize> OwnBits(const tagDoviCommonParamId& id,
                                                    const tagDoviParameterDescriptor& row)
{
	std::array<uint8_t, kX7358ProgramBlockSize> bits{};
	uint32_t area = 0;
	X7358GetGroupAreaOffset(id.group, id.sub, area);
	if (IsWordRow(id.group, id.index)) {
		bits[area + row.offset] = 0xFF;
		bits[area + row.offset + 1] = 0xFF;
	} else {
		// A field with mask 0x03 and shift 6, for example, owns 0xC0 of its byte, leaving the low
		// six bits to other rows.
		bits[area + row.offset] = static_cast<uint8_t>((row.mask << row.shift) & 0xFF);
	}
	return bits;
}

// Accepts a null row, and a row without a name, because the bad-address test labels ids that may
// have no descriptor.
std::string Describe(const tagDoviCommonParamId& id, const tagDoviParameterDescriptor* pRow)
{
	return std::to_string(id.group) + "/" + std::to_string(id.index) + "/" + std::to_string(id.sub) + " " +
	       (pRow != nullptr && pRow->name != nullptr ? pRow->name : "");
}

// Writes value into one row of a block filled with fill, and checks read-back and that no bit outside
// the row changed.
void CheckRoundTrip(CX7358ProgramAccessor& accessor, const tagDoviCommonParamId& id, int32_t value, uint8_t fill)
{
	// The id must have a descriptor, since it is dereferenced here without a check. A fatal
	// assertion in the byte loop ends only this helper, not the calling test, so the sweep goes on
	// with its next value.
	CX7358ProgramData program;
	std::memset(program.GetDataPtr(), fill, kX7358ProgramBlockSize);
	const std::array<uint8_t, kX7358ProgramBlockSize> own = OwnBits(id, *accessor.GetDescriptor(id));
	accessor.SetParameterDirect(&program, id, value);
	EXPECT_EQ(accessor.GetParameterDirect(&program, id), value) << "value " << value;
	for (uint32_t i = 0; i < kX7358ProgramBlockSize; ++i) {
		const uint8_t outside = static_cast<uint8_t>(~own[i]);
		ASSERT_EQ(program.GetDataPtr()[i] & outside, fill & outside) << "byte " << i << " value " << value;
	}
}
} // namespace

TEST(AccessorProgram, EverySupportedFieldRoundTripsAtItsLimitsAndTouchesOnlyItsBits)
{
	CX7358ProgramAccessor accessor;
	int checked = 0;
	for (const tagDoviCommonParamId& id : AllIds(accessor)) {
		const tagDoviParameterDescriptor* pRow = accessor.GetDescriptor(id);
		ASSERT_NE(pRow, nullptr);
		// Effect rows take their range from the selected effect type, so the table limits do not
		// apply; they have their own round trip below.
		if (pRow->supported == 0 || id.group == kX7358GroupMfx || id.group == kX7358GroupTimbreModSeq)
			continue;
		SCOPED_TRACE(Describe(id, pRow));
		// Starting from the minimum keeps the middle inside a signed range: -64 to 63 gives -64 +
		// 127 / 2 = -1.
		const int32_t middle = pRow->minimum + (pRow->maximum - pRow->minimum) / 2;
		for (const int32_t value : {pRow->minimum, middle, pRow->maximum}) {
			CheckRoundTrip(accessor, id, value, 0x00);
			CheckRoundTrip(accessor, id, value, 0xFF);
		}
		++checked;
	}
	// Without this the test would pass even if every row were skipped.
	EXPECT_GT(checked, 0);
}

TEST(AccessorProgram, EffectParametersRoundTripForEveryEffectType)
{
	CX7358ProgramAccessor accessor;
	for (uint32_t type = 0; type < kX7358NumFxTypes; ++type) {
		for (const uint32_t typeRow : {1u, 25u}) {
			// The two effects have their type in rows 1 and 25, and their parameters begin three
			// rows later, at 4 and 28.
			const uint32_t firstParam = typeRow + 3;
			for (uint32_t p = 0; p < kX7358NumFxParams; ++p) {
				const tagDoviFxParamDescriptor* pParam = accessor.GetFxParamDescriptor(type, p);
				ASSERT_NE(pParam, nullptr);
				if (pParam->visible == 0)
					continue;
				const tagDoviCommonParamId id = ComId(kX7358GroupMfx, firstParam + p, 0);
				SCOPED_TRACE(std::string(pParam->name) + " of type " + std::to_string(type));
				for (const int32_t value : {pParam->minimum, (pParam->minimum + pParam->maximum) / 2, pParam->maximum}) {
					CInitProgram program;
					// The type is chosen before the snapshot, because it decides the range and
					// bias of the parameter rows and its own write changes the block. Only the
					// parameter write is then compared with the snapshot.
					accessor.SetParameter(&program, ComId(kX7358GroupMfx, typeRow, 0), static_cast<int32_t>(type));
					std::array<uint8_t, kX7358ProgramBlockSize> before{};
					std::memcpy(before.data(), program.GetDataPtr(), before.size());
					accessor.SetParameterDirect(&program, id, value);
					EXPECT_EQ(accessor.GetParameterDirect(&program, id), value);
					EXPECT_EQ(accessor.GetParameterMin(&program, id), pParam->minimum);
					EXPECT_EQ(accessor.GetParameterMax(&program, id), pParam->maximum);
					const uint32_t byte = kX7358MfxAreaOffset + accessor.GetDescriptor(id)->offset;
					for (uint32_t i = 0; i < kX7358ProgramBlockSize; ++i) {
						// The parameter's byte is skipped as a whole, so this comparison covers
						// the other bytes of the block.
						if (i != byte) {
							ASSERT_EQ(program.GetDataPtr()[i], before[i]) << "byte " << i;
						}
					}
				}
			}
		}
	}
}

TEST(AccessorProgram, ClippedWritesClampToTheRange)
{
	CX7358ProgramAccessor accessor;
	for (const tagDoviCommonParamId& id : AllIds(accessor)) {
		const tagDoviParameterDescriptor* pRow = accessor.GetDescriptor(id);
		// Rows with rules of their own are covered by the rule tests.
		const bool ruled = id.group == kX7358GroupMfx ||
		                   (id.group == kX7358GroupTimbreSynth &&
		                    (id.index == kX7358RowOsc1Wave || id.index == kX7358RowOsc1Mod ||
		                     id.index == kX7358RowOsc1Control1 || id.index == kX7358RowOsc1Control2));
		if (pRow->supported == 0 || ruled || id.group == kX7358GroupTimbreModSeq)
			continue;
		SCOPED_TRACE(Describe(id, pRow));
		CInitProgram program;
		// SetParameter must clip to the row's limits: with a range of 0 to 127, 132 reads back as
		// 127 and -5 as 0.
		accessor.SetParameter(&program, id, pRow->maximum + 5);
		EXPECT_EQ(accessor.GetParameter(&program, id), pRow->maximum);
		accessor.SetParameter(&program, id, pRow->minimum - 5);
		EXPECT_EQ(accessor.GetParameter(&program, id), pRow->minimum);
	}
}

TEST(AccessorProgram, ReadsOfStoredOutOfRangeBytesAreClamped)
{
	CX7358ProgramAccessor accessor;
	CInitProgram program;
	uint8_t* pBlock = program.GetDataPtr();
	pBlock[334] = 0x10;  // BPM 16
	pBlock[335] = 0x00;
	// The bytes 0x10, 0x00 form 16, below the lowest tempo of 20, so even the direct read returns
	// 20.
	EXPECT_EQ(accessor.GetParameterDirect(&program, ComId(kX7358GroupArpCommon, kX7358RowBpm, 0)), 20);
	pBlock[kX7358VocoderAreaOffset + 46] = 0xFF;
	pBlock[kX7358VocoderAreaOffset + 47] = 0xFF;
	EXPECT_EQ(accessor.GetParameter(&program, ComId(kX7358GroupVocoder, kX7358RowFirstHoldData, 0)), 32767);
	// For a plain byte the two readers differ: GetParameter clamps 200 to 127, while
	// GetParameterDirect returns the stored 200.
	pBlock[14] = 0xC8;  // split key 200
	EXPECT_EQ(accessor.GetParameter(&program, ComId(kX7358GroupProgCommon, kX7358RowSplitKey, 0)), 127);
	EXPECT_EQ(accessor.GetParameterDirect(&program, ComId(kX7358GroupProgCommon, kX7358RowSplitKey, 0)), 200);
}

TEST(AccessorProgram, SpecialFieldsKeepTheirNeighbours)
{
	CX7358ProgramAccessor accessor;
	CInitProgram program;
	uint8_t* pBlock = program.GetDataPtr();
	const tagDoviCommonParamId bpm = ComId(kX7358GroupArpCommon, kX7358RowBpm, 0);
	accessor.SetParameter(&program, bpm, 300);
	// 300 is 0x012C, so the low byte 0x2C comes first and 0x01 follows. The direct write of 301
	// also reads back as 300.
	EXPECT_EQ(pBlock[334], 0x2C);
	EXPECT_EQ(pBlock[335], 0x01);
	accessor.SetParameterDirect(&program, bpm, 301);
	EXPECT_EQ(accessor.GetParameter(&program, bpm), 300);

	pBlock[8] = 0xC8;  // voice mode 3, octave 0
	accessor.SetParameter(&program, ComId(kX7358GroupProgCommon, 43, 0), -3);
	// The octave is stored with a bias of 8, so -3 becomes 5 in the low bits, and voice mode 3
	// keeps the top two bits at 0xC0.
	EXPECT_EQ(pBlock[8], 0xC5);

	const tagDoviCommonParamId lfoSync = ComId(kX7358GroupTimbreSynth, kX7358RowLfo1BpmSync, 1);
	// The second timbre starts at byte 112. The sync switch is bit 7 of byte 68 within it, so 0x55
	// becomes 0xD5 and the lower seven bits stay.
	pBlock[112 + 68] = 0x55;
	accessor.SetParameter(&program, lfoSync, 1);
	EXPECT_EQ(pBlock[112 + 68], 0xD5);
}

TEST(AccessorProgram, BadAddressesReadZeroAndWriteNothing)
{
	CX7358ProgramAccessor accessor;
	const tagDoviCommonParamId ids[] = {
		ComId(kX7358GroupTimbreSynth, 36, 2),       // timbre past the second
		ComId(kX7358GroupTimbreCommon, 17, 0xFFFFFFFF),
		ComId(kX7358GroupTimbreIfx, 0, 7),
		ComId(kX7358GroupTimbreModSeq, 3, 0),       // group not present
		ComId(kX7358GroupReserved, 0, 0),
		ComId(10, 0, 0),
		ComId(kX7358GroupProgCommon, 54, 0),        // past the last row
		ComId(kX7358GroupTimbreCommon, 0, 0),       // unsupported row
		ComId(kX7358GroupArpCommon, 4, 0),          // unsupported row beyond the block
	};
	for (const tagDoviCommonParamId& id : ids) {
		SCOPED_TRACE(Describe(id, accessor.GetDescriptor(id)));
		CInitProgram program;
		// A fill that is neither 0 nor 1 exposes both errors: a write of 1 that got through would
		// alter the pattern, and a read of real data would not give 0.
		std::memset(program.GetDataPtr(), 0x5A, kX7358ProgramBlockSize);
		accessor.SetParameter(&program, id, 1);
		accessor.SetParameterDirect(&program, id, 1);
		for (uint32_t i = 0; i < kX7358ProgramBlockSize; ++i)
			ASSERT_EQ(program.GetDataPtr()[i], 0x5A) << "byte " << i;
		EXPECT_EQ(accessor.GetParameter(&program, id), 0);
		EXPECT_EQ(accessor.GetParameterDirect(&program, id), 0);
		char text[16];
		// Asking for the text of a bad address still returns true, so the result cannot be used to
		// detect one.
		EXPECT_TRUE(accessor.GetParameterValueString(&program, id, text, sizeof(text)));
	}
	// A null program follows the same rule as a bad address: reads give 0, writes do nothing, and
	// nothing is visible.
	EXPECT_EQ(accessor.GetParameter(nullptr, ComId(kX7358GroupProgCommon, 0, 0)), 0);
	accessor.SetParameter(nullptr, ComId(kX7358GroupProgCommon, 0, 0), 1);
	EXPECT_FALSE(accessor.IsVisible(nullptr, ComId(kX7358GroupTimbreCommon, 0, 0)));
}

TEST(AccessorProgram, CountsOfAllAndAutomatableParameters)
{
	CX7358ProgramAccessor accessor;
	// Fixed totals make an accidental change to the tables or to the automation rule show up; an
	// intended one must update these numbers.
	EXPECT_EQ(accessor.GetNumAllParameters(), 783);
	EXPECT_EQ(accessor.GetNumAllAutomationParameters(), 274);
}

TEST(AccessorProgram, FloatConversionUsesTheMaximum)
{
	CX7358ProgramAccessor accessor;
	CInitProgram program;
	const tagDoviCommonParamId cutoff = ComId(kX7358GroupTimbreSynth, 36, 0);
	accessor.SetParameterByFloat(&program, cutoff, 0.5f);
	// 0.5 * 127 = 63.5 is cut down to 63, not rounded up, so reading back gives 63 / 127, about
	// 0.496, instead of 0.5.
	EXPECT_EQ(accessor.GetParameter(&program, cutoff), 63);
	EXPECT_FLOAT_EQ(accessor.GetParameterByFloat(&program, cutoff), 63.0f / 127.0f);
	// A PCM wave gives the first control the range 0 to 0: no division by zero.
	accessor.SetParameter(&program, ComId(kX7358GroupTimbreSynth, kX7358RowOsc1Wave, 0), 6);
	EXPECT_FLOAT_EQ(accessor.GetParameterByFloat(&program, ComId(kX7358GroupTimbreSynth, kX7358RowOsc1Control1, 0)),
	                0.0f);
}

TEST(AccessorProgram, GroupReadersHandleTheWordsAndRefuseOtherGroups)
{
	CX7358ProgramAccessor accessor;
	CInitProgram program;
	uint8_t* pBlock = program.GetDataPtr();
	const tagDoviCommonParamId bpm = ComId(kX7358GroupArpCommon, kX7358RowBpm, 0);
	pBlock[334] = 0x10;
	pBlock[335] = 0x27;  // 10000
	// 0x2710 is 10000, which the read clamps to 300; writing 5 is clamped to 20, which leaves the
	// high byte at 0.
	EXPECT_EQ(accessor.GetCommonParameter(&program, bpm), 300);
	accessor.SetCommonParameter(&program, bpm, 5);
	EXPECT_EQ(pBlock[334], 20);
	EXPECT_EQ(pBlock[335], 0);
	accessor.SetCommonParameter(&program, ComId(kX7358GroupProgCommon, 0, 0), 'Z');
	EXPECT_EQ(pBlock[0], 'Z');

	const tagDoviCommonParamId hold = ComId(kX7358GroupVocoder, kX7358RowFirstHoldData + 3, 0);
	// Hold rows are two bytes apart, so the fourth one (index 3) starts at 46 + 6 = 52 in the
	// vocoder area.
	const uint32_t holdByte = kX7358VocoderAreaOffset + 46 + 2 * 3;
	pBlock[holdByte] = 0xFF;
	pBlock[holdByte + 1] = 0xFF;
	EXPECT_EQ(accessor.GetVocoderParameter(&program, hold), 32767);
	accessor.SetVocoderParameter(&program, hold, 0x1234);
	EXPECT_EQ(pBlock[holdByte], 0x34);
	EXPECT_EQ(pBlock[holdByte + 1], 0x12);
	EXPECT_EQ(accessor.GetParameter(&program, hold), 0x1234);

	// The effect read takes the bias of the current type's row: "Mod Intensity" of the filter.
	accessor.SetParameter(&program, ComId(kX7358GroupMfx, 1, 0), kX7358FxTypeFilter);
	pBlock[kX7358MfxAreaOffset + 10] = 70;
	// The row's bias is 64, so the stored 70 reads as 70 - 64 = 6. The type has to be set first,
	// since another type may give this row a different bias.
	EXPECT_EQ(accessor.GetFxParameter(&program, ComId(kX7358GroupMfx, 10, 0)), 6);

	// Each reader answers only for its own groups, and never writes elsewhere.
	std::array<uint8_t, kX7358ProgramBlockSize> before{};
	// The snapshot follows the valid writes above, so only the refused calls below can make a
	// difference. By now the tempo holds 20 and the hold row 0x1234, so a result of 0 for them
	// means refusal.
	std::memcpy(before.data(), pBlock, before.size());
	const tagDoviCommonParamId cutoff = ComId(kX7358GroupTimbreSynth, 36, 0);
	EXPECT_EQ(accessor.GetCommonParameter(&program, cutoff), 0);
	EXPECT_EQ(accessor.GetVocoderParameter(&program, bpm), 0);
	EXPECT_EQ(accessor.GetFxParameter(&program, hold), 0);
	accessor.SetCommonParameter(&program, cutoff, 1);
	accessor.SetVocoderParameter(&program, bpm, 100);
	EXPECT_EQ(std::memcmp(before.data(), pBlock, before.size()), 0);
	EXPECT_EQ(accessor.GetCommonParameter(nullptr, bpm), 0);
}

TEST(AccessorProgram, SelfTestPassesEveryRowAndLeavesTheProgram)
{
	CX7358ProgramAccessor accessor;
	CInitProgram program;
	// Choosing two different effect types makes the self-test run on real parameter rows of both
	// effects. The snapshot comes afterwards, so these writes are not taken for changes made by
	// the self-test.
	accessor.SetParameter(&program, ComId(kX7358GroupMfx, 1, 0), kX7358FxTypeFilter);
	accessor.SetParameter(&program, ComId(kX7358GroupMfx, 25, 0), kX7358FxTypeGrainShifter);
	std::array<uint8_t, kX7358ProgramBlockSize> before{};
	std::memcpy(before.data(), program.GetDataPtr(), before.size());
	for (uint32_t group = 0; group < accessor.GetNumParameterGroups(); ++group) {
		const uint32_t timbres = IsTimbreGroup(group) ? 2 : 1;
		for (uint32_t sub = 0; sub < timbres; ++sub) {
			for (uint32_t index = 0; index < accessor.GetNumDescriptorsInGroup(group); ++index)
				EXPECT_TRUE(accessor.TestOneParameter(&program, ComId(group, index, sub)))
					<< group << "/" << index << "/" << sub;
		}
	}
	// Runs the whole test once more through the single entry point; the comparison after it covers
	// both passes, so whatever either one wrote must have been put back.
	accessor.TestParameters(&program);
	EXPECT_EQ(std::memcmp(before.data(), program.GetDataPtr(), before.size()), 0);
}
