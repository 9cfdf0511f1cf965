/*
 * Upgrades a program's data block in place and then stamps the new version, so a step that has run
 * refuses to run again. The 2 to 3 step copies bytes inside the block; the 1 to 2 step works
 * through the program accessor and the Oxa PCM table. Convert1To2 has to be called before Execute
 * if both are wanted, because version 3 makes it return false.
 */
#include "sounddata/ProgramParameterConverter.h"

#include "sounddata/DoviParamFunc.h"
#include "sounddata/DoviProgramAccessor.h"
#include "sounddata/Program.h"
#include "sounddata/X2736Converter.h"

namespace
{
constexpr uint32_t kTimbreSynthGroup = 2;
constexpr uint32_t kOsc1WaveRow = 19;
constexpr uint32_t kOsc1PcmWaveRow = 24;
constexpr int32_t kPcmWave = 6;
constexpr int32_t kNumOxaPcmWaves = 64;
}  // namespace

bool CProgramParameterConverter::Execute()
{
	if (m_pProgram == nullptr)
		return false;
	return Convert2To3();
}

bool CProgramParameterConverter::Convert2To3()
{
	if (m_pProgram->GetParameterVersion() > 2)
		return false;
	uint8_t* block = m_pProgram->GetDataPtr();
	block[348] = block[9];
	block[349] = block[10];
	block[350] = block[11];
	block[347] = block[15];
	block[346] = 1;
	block[351] = 0;
	m_pProgram->SetParameterVersion(3);
	return true;
}

bool CProgramParameterConverter::Convert1To2()
{
	m_bPcmLoss = false;
	CDoviProgramAccessor* accessor = DoviGetProgramAccessor();
	if (m_pProgram == nullptr || accessor == nullptr || m_pProgram->GetParameterVersion() > 1)
		return false;
	for (uint32_t timbre = 0; timbre < kX7358NumTimbres; ++timbre)
	{
		if (accessor->GetParameter(m_pProgram, ComId(kTimbreSynthGroup, kOsc1WaveRow, timbre)) != kPcmWave)
			continue;
		const auto id = ComId(kTimbreSynthGroup, kOsc1PcmWaveRow, timbre);
		const int32_t wave = accessor->GetParameter(m_pProgram, id);
		// Checked before indexing, as both PCM tables have 64 entries. The timbre then keeps its
		// wave, but the version still moves to 2.
		if (wave < 0 || wave >= kNumOxaPcmWaves)
			continue;
		if (g_abPcmConvertErrorTable[wave])
			m_bPcmLoss = true;
		accessor->SetParameter(m_pProgram, id, g_aiPcmConvertTable[wave]);
	}
	m_pProgram->SetParameterVersion(2);
	return true;
}
