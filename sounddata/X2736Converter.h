#pragma once

#include "sounddata/X7358ParameterTable.h"

#include <cstdint>

// Conversion of one Oxa program (1,820-byte parameter block) into this instrument's 352-byte block.

inline constexpr int kX2736ProgramDataSize = 1820;

extern const int s_aiKnobAssignConvertTable[48];
extern const int g_aiPcmConvertTable[64];
extern const bool g_abPcmConvertErrorTable[64];
extern const int cnb_fcmodseq[15];
extern const int cnb_frmntsft[10];

// What the conversion could not carry over exactly.
struct tagX2736ConvertResult
{
	bool m_bFilter = false;
	bool m_bWaveShaper = false;
	bool m_bKnobAssign = false;
	bool m_bVocoder = false;
	bool m_bPcm = false;
	// An Oxa value indexed past the end of a conversion table (it was mapped to 0).
	bool m_bOutOfRange = false;
};

// First-stage result: every byte moved into the block layout, plus what the second stage checks.
struct tagX2736Intermediate
{
	uint8_t m_abBlock[kX7358ProgramBlockSize] = {};
	uint8_t m_abKnobAssign[2][3] = {};  // the Oxa knob assignments, before their table
	uint8_t m_bVocoderMode = 0;         // Oxa byte 960
	bool m_bOutOfRange = false;
};

// Stage 1: the Oxa block into the intermediate (its block starts as the Oxa block's first 352 bytes).
void cnv_paramall_x9527kai_2_x2736(const uint8_t* pOxa, tagX2736Intermediate& intermediate);
void cnv_timbprm_x9527kai_2_x2736(int iTimbre, const uint8_t* pOxa, tagX2736Intermediate& intermediate);

// Stage 2: the intermediate into the block, with the checks that set the result flags and mark the name.
void ConvertProgram_x2736_to_x7358(const tagX2736Intermediate& intermediate, uint8_t* pBlock,
                                   tagX2736ConvertResult& result);
void ConvertTimbre(int iTimbre, const tagX2736Intermediate& intermediate, uint8_t* pBlock,
                   tagX2736ConvertResult& result);

// The fixed values of the fields the siblings lack (shared by the Kevra, Marnel and Oxa imports).
void ApplySiblingImportFixedValues(uint8_t* pBlock);
