/*
 * Turns an Oxa program block into this instrument's block in two stages joined by an intermediate.
 * The first moves bytes to their new offsets, the common part and then both timbres, and repacks
 * bit fields that differ. The second copies that block out, maps knob assignments and PCM waves
 * through tables and collects loss flags, some of which end up as letters in the name.
 * ApplySiblingImportFixedValues has to run after the second stage, which overwrites the whole
 * block.
 */
#include "sounddata/X2736Converter.h"

#include <algorithm>
#include <cstring>

const int s_aiKnobAssignConvertTable[48] = {
	0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
	24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 0,  0,  0,  0,  38, 37, 43, 44, 45, 0,  0,
};

const int g_aiPcmConvertTable[64] = {
	28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49,
	50, 51, 52, 53, 54, 55, 56, 3,  4,  2,  9,  11, 33, 12, 13, 5,  7,  17, 18, 19, 20, 21,
	22, 23, 24, 59, 57, 58, 25, 26, 26, 27, 27, 26, 60, 60, 61, 60, 61, 62, 62, 63,
};

// Runs parallel to g_aiPcmConvertTable and marks the waves that only get a substitute: Oxa waves 5
// and 34 both become 33, but only 34 is marked.
const bool g_abPcmConvertErrorTable[64] = {
	false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,
	false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, true,
	false, true,  true,  true,  false, true,  false, false, false, false, false, false, false, false, false, false,
	false, false, false, true,  false, true,  false, true,  false, true,  false, true,  true,  true,  false, false,
};

// Shorter than the range of a nibble: 15 here and 10 to 15 in cnb_frmntsft lie past the end, and
// LookUp turns them into 0 with a flag.
const int cnb_fcmodseq[15] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 9, 10, 11, 0, 0};
const int cnb_frmntsft[10] = {4, 5, 6, 3, 2, 0, 0, 0, 0, 0};

namespace
{
constexpr int kOxaTimbreStride = 228;
constexpr int kTimbreAreaStart = static_cast<int>(kX7358TimbreAreaOffset);
constexpr int kTimbreAreaSize = static_cast<int>(kX7358TimbreAreaSize);

// Table lookup indexed by file bytes: values past the table's end map to 0 and are flagged.
template <size_t N>
uint8_t LookUp(const int (&table)[N], unsigned index, bool& outOfRange)
{
	if (index < N)
		return static_cast<uint8_t>(table[index]);
	outOfRange = true;
	return 0;
}

uint8_t ConvertFilterType(uint8_t type, uint8_t next)
{
	const uint8_t low = type & 0x0F;
	// The next byte splits type 3 in two: with 0, 1 or 127 there it becomes 4, otherwise it stays
	// 3.
	if (low == 3 && (next == 127 || next < 2))
		return 4;
	return low;
}

uint8_t ConvertOscWave(uint8_t value)
{
	const uint8_t wave = value & 0x0F;
	// Waves 0 to 6 keep their number, 7 becomes 5 and 8 to 15 become 7. Bits 4 and 5 pass through,
	// so 0x17 gives 0x15.
	const uint8_t mapped = wave < 7 ? wave : (wave == 7 ? 5 : 7);
	return static_cast<uint8_t>((value & 0x30) | mapped);
}

void ConvertProgramPart(const uint8_t* o, uint8_t* b, bool& outOfRange)
{
	std::memcpy(b, o, 8);
	b[8] = o[17];
	std::memset(b + 9, 0, 4);
	b[13] = o[280];
	b[14] = o[20];
	b[15] = static_cast<uint8_t>((o[21] * 16) | (o[16] & 0x0F));

	// Keeps bits 7 and 5 and folds the two low bits into a single on/off bit: 0xA2 becomes 0xA1.
	b[208] = static_cast<uint8_t>((o[960] & 0xA0) | ((o[960] & 3) != 0 ? 1 : 0));
	std::memcpy(b + 209, o + 961, 7);
	std::memcpy(b + 216, o + 968, 32);
	b[248] = static_cast<uint8_t>(LookUp(cnb_frmntsft, o[1000] >> 4, outOfRange) * 16 +
	                              LookUp(cnb_fcmodseq, o[1000] & 0x0F, outOfRange));
	b[249] = 0;
	std::memcpy(b + 250, o + 1001, 4);
	std::memcpy(b + 254, o + 1006, 32);

	// Both master effects off.
	for (int offset : {286, 288, 289, 290, 310, 312, 313, 315})
		b[offset] = 0;

	// A 16-bit value, low byte first, is divided by 10 with the remainder dropped, then split the
	// same way: 1205 is stored as 120.
	const unsigned tempo = (o[1060] | (o[1061] << 8)) / 10;
	b[334] = static_cast<uint8_t>(tempo & 0xFF);
	b[335] = static_cast<uint8_t>(tempo >> 8);
	b[336] = o[1062];
	b[338] = o[1064];
	b[339] = o[1065];
	b[340] = static_cast<uint8_t>(std::min(o[1070] & 0x7F, 100));
	// Halves a signed byte and centres it on 64, so -128 to 127 becomes 0 to 127; -10 gives 59.
	b[341] = static_cast<uint8_t>(static_cast<int8_t>(o[1067]) / 2 + 64);
	uint8_t steps = 0;
	// Gathers bit 7 of eight consecutive bytes into one byte, the first in bit 0: first and third
	// set give 5.
	for (int i = 0; i < 8; ++i)
		if ((o[1070 + i] & 0x80) != 0)
			steps |= static_cast<uint8_t>(1 << i);
	b[342] = steps;
	b[343] = 0xFF;
	b[344] = 0;
	b[345] = 0;
}
}  // namespace

void cnv_timbprm_x9527kai_2_x2736(int iTimbre, const uint8_t* pOxa, tagX2736Intermediate& intermediate)
{
	// The offsets below count from the start of the block for timbre 0, so s[76] is byte 76 there
	// and byte 304 for timbre 1.
	const uint8_t* s = pOxa + kOxaTimbreStride * iTimbre;
	uint8_t* t = intermediate.m_abBlock + kTimbreAreaStart + kTimbreAreaSize * iTimbre;
	bool& outOfRange = intermediate.m_bOutOfRange;

	std::memcpy(intermediate.m_abKnobAssign[iTimbre], s + 76, 3);
	std::memcpy(t, s + 76, 3);  // mapped by the second stage
	t[3] = 0;
	// Bit 7 is the switch. Adding 1 keeps 0 free for off: 0x81 gives 2, and low nibbles above 2
	// are capped to give 3.
	t[4] = (s[56] & 0x80) != 0 ? static_cast<uint8_t>(std::min(s[56] & 0x0F, 2) + 1) : 0;
	t[5] = s[57];
	t[6] = s[58];
	t[7] = (s[80] & 0x80) != 0 ? 0x80 : ((s[80] & 0x40) != 0 ? 0x40 : 0);
	for (int offset : {8, 15, 27, 47, 53, 59, 65})
		t[offset] = 0xFF;
	std::memcpy(t + 9, s + 82, 4);
	t[13] = s[59];
	t[14] = s[60];
	t[16] = ConvertOscWave(s[86]);
	std::memcpy(t + 17, s + 87, 3);
	t[20] = 0;
	t[21] = s[91] & 0x33;
	std::memcpy(t + 22, s + 92, 4);
	t[26] = s[96];
	t[28] = s[97] & 0x33;
	std::memcpy(t + 29, s + 98, 3);
	std::memcpy(t + 32, s + 101, 9);
	t[41] = s[110] & 0x30;
	const uint8_t mode = s[110] & 3;
	t[42] = mode == 0 ? 0 : (mode == 1 ? 1 : static_cast<uint8_t>((s[111] & 0x0F) + 2));
	std::memcpy(t + 43, s + 112, 4);
	std::memcpy(t + 48, s + 116, 4);
	t[52] = s[121];
	std::memcpy(t + 54, s + 124, 4);
	t[58] = s[129];
	std::memcpy(t + 60, s + 132, 4);
	t[64] = s[137];
	t[66] = ConvertFilterType(s[140], s[141]);
	t[67] = s[142];
	t[68] = s[143] & 0xE0;
	t[69] = s[144] & 0x1F;
	t[70] = ConvertFilterType(s[145], s[146]);
	t[71] = s[147];
	t[72] = s[148] & 0xE0;
	t[73] = s[149] & 0x1F;
	std::memcpy(t + 74, s + 150, 16);
	// Every third byte of the 16 just copied, from t[74] to t[89], is a table index and is
	// replaced; the bytes between stay as copied.
	for (int k = 0; k < 16; k += 3)
		t[74 + k] = LookUp(cnb_fcmodseq, s[150 + k], outOfRange);
	t[90] = s[166];
	t[91] = s[167];
	std::memcpy(t + 92, s + 216, 4);
}

void cnv_paramall_x9527kai_2_x2736(const uint8_t* pOxa, tagX2736Intermediate& intermediate)
{
	intermediate = tagX2736Intermediate{};
	std::memcpy(intermediate.m_abBlock, pOxa, kX7358ProgramBlockSize);
	// Kept raw because ConvertProgramPart drops bit 6, which the vocoder check of the second stage
	// needs.
	intermediate.m_bVocoderMode = pOxa[960];
	ConvertProgramPart(pOxa, intermediate.m_abBlock, intermediate.m_bOutOfRange);
	for (int timbre = 0; timbre < 2; ++timbre)
		cnv_timbprm_x9527kai_2_x2736(timbre, pOxa, intermediate);
}

void ConvertTimbre(int iTimbre, const tagX2736Intermediate& intermediate, uint8_t* pBlock,
                   tagX2736ConvertResult& result)
{
	uint8_t* t = pBlock + kTimbreAreaStart + kTimbreAreaSize * iTimbre;
	for (int i = 0; i < 3; ++i)
	{
		const uint8_t source = intermediate.m_abKnobAssign[iTimbre][i];
		// An index past the table sets the knob flag rather than m_bOutOfRange, so it does not
		// mark the name.
		t[i] = LookUp(s_aiKnobAssignConvertTable, source, result.m_bKnobAssign);
		// Plain renumbering counts as well: Oxa assignment 41 becomes 38 and sets the flag.
		if (t[i] != source)
			result.m_bKnobAssign = true;
	}
	if ((t[16] & 0x0F) == 6 && t[19] < 64)
	{
		if (g_abPcmConvertErrorTable[t[19]])
			result.m_bPcm = true;
		t[19] = static_cast<uint8_t>(g_aiPcmConvertTable[t[19]]);
	}
	// With both bits set they are cleared and the loss is flagged: 0x31 becomes 0x01.
	if ((t[28] & 0x30) == 0x30)
	{
		t[28] &= 3;
		result.m_bFilter = true;
	}
	// Tested before 12 is renumbered to 11, or a converted 12 would be flagged as well.
	if ((t[42] & 0x0F) == 11)
		result.m_bWaveShaper = true;
	if ((t[42] & 0x0F) == 12)
		t[42] = 11;
}

void ConvertProgram_x2736_to_x7358(const tagX2736Intermediate& intermediate, uint8_t* pBlock,
                                   tagX2736ConvertResult& result)
{
	std::memcpy(pBlock, intermediate.m_abBlock, kX7358ProgramBlockSize);
	// Flags are only ever set, never cleared, so each program needs a fresh result.
	result.m_bOutOfRange = result.m_bOutOfRange || intermediate.m_bOutOfRange;
	for (int timbre = 0; timbre < 2; ++timbre)
		ConvertTimbre(timbre, intermediate, pBlock, result);
	if ((intermediate.m_bVocoderMode & 0xC0) == 0xC0)
		result.m_bVocoder = true;

	if (!(result.m_bFilter || result.m_bWaveShaper || result.m_bVocoder || result.m_bPcm || result.m_bOutOfRange))
		return;
	// The marks replace the first eight bytes of the block: filter and PCM losses together give
	// F**P****.
	std::memset(pBlock, '*', 8);
	if (result.m_bFilter)
		pBlock[0] = 'F';
	if (result.m_bWaveShaper)
		pBlock[1] = 'W';
	if (result.m_bVocoder)
		pBlock[2] = 'V';
	if (result.m_bPcm)
		pBlock[3] = 'P';
	if (result.m_bOutOfRange)
		pBlock[4] = 'R';
}

void ApplySiblingImportFixedValues(uint8_t* pBlock)
{
	for (int timbre = 0; timbre < 2; ++timbre)
	{
		uint8_t* t = pBlock + kTimbreAreaStart + kTimbreAreaSize * timbre;
		t[89] = 12;
		t[90] = 7;
		t[91] = 127;
	}
	pBlock[8] = static_cast<uint8_t>(pBlock[8] | (pBlock[15] >> 4));
	const uint8_t ribbon[6] = {1, 0xA0, 1, 0x43, 0x43, 0};
	// Fills bytes 346 to 351, the same six that Convert2To3 fills for older programs.
	std::memcpy(pBlock + 346, ribbon, sizeof(ribbon));
	pBlock[288] = 31;
	pBlock[289] = 0;
	pBlock[312] = 31;
	pBlock[313] = 0;
}
