#pragma once

#include "sounddata/DoviProgramAccessor.h"
#include "sounddata/X7358EffectParameter.h"

#include <cstdint>

class CX7358ProgramData;

// Rows that carry rules of their own.
inline constexpr uint32_t kX7358RowVoiceMode = 35;          // group 0
inline constexpr uint32_t kX7358RowTimbre2MidiCh = 41;
inline constexpr uint32_t kX7358RowSplitKey = 42;
inline constexpr uint32_t kX7358RowLongRibbonTimbre = 44;
inline constexpr uint32_t kX7358RowLongRibbonScaleType = 45;
inline constexpr uint32_t kX7358RowLongRibbonScaleRange = 46;
inline constexpr uint32_t kX7358RowLongRibbonScaleSw = 48;
inline constexpr uint32_t kX7358RowLongRibbonScaleKey = 49;
inline constexpr uint32_t kX7358RowUnisonVoices = 16;       // group 1
inline constexpr uint32_t kX7358RowUnisonDetune = 17;
inline constexpr uint32_t kX7358RowUnisonSpread = 18;
inline constexpr uint32_t kX7358RowOsc1Wave = 19;           // group 2
inline constexpr uint32_t kX7358RowOsc1Mod = 21;
inline constexpr uint32_t kX7358RowOsc1Control1 = 22;
inline constexpr uint32_t kX7358RowOsc1Control2 = 23;
inline constexpr uint32_t kX7358RowOsc1PcmWave = 24;
inline constexpr uint32_t kX7358RowFilterRouting = 33;
inline constexpr uint32_t kX7358RowDrivePosition = 48;
inline constexpr uint32_t kX7358RowDriveType = 50;
inline constexpr uint32_t kX7358RowDriveDepth = 51;
inline constexpr uint32_t kX7358RowLfo1Frequency = 81;
inline constexpr uint32_t kX7358RowLfo1BpmSync = 82;
inline constexpr uint32_t kX7358RowLfo1KeySync = 83;
inline constexpr uint32_t kX7358RowLfo1InitPhase = 84;
inline constexpr uint32_t kX7358RowLfo1SyncNote = 85;
inline constexpr uint32_t kX7358RowLfo2Frequency = 88;
inline constexpr uint32_t kX7358RowLfo2BpmSync = 89;
inline constexpr uint32_t kX7358RowLfo2KeySync = 90;
inline constexpr uint32_t kX7358RowLfo2InitPhase = 91;
inline constexpr uint32_t kX7358RowLfo2SyncNote = 92;
inline constexpr uint32_t kX7358RowLongRibbonFilterInt = 110;
inline constexpr uint32_t kX7358RowVocoderEfSens = 19;      // group 5
inline constexpr uint32_t kX7358RowFirstHoldData = 53;
inline constexpr uint32_t kX7358RowLastHoldData = 68;
inline constexpr uint32_t kX7358RowBpm = 0;                 // group 7
inline constexpr uint32_t kX7358RowArpLastStep = 4;         // group 8
inline constexpr uint32_t kX7358RowArpFirstStepSw = 9;
inline constexpr uint32_t kX7358RowArpLastStepSw = 16;

// The program accessor of the instrument: the descriptor rows of its block, the tempo and band hold
// words, the oscillator-control rules, the ribbon, voice-mode and step rules and the master effects.
class CX7358ProgramAccessor : public CDoviProgramAccessor
{
public:
	CX7358ProgramAccessor();
	~CX7358ProgramAccessor() override;

	using CDoviProgramAccessor::GetParameter;
	using CDoviProgramAccessor::SetParameter;
	using CDoviProgramAccessor::GetParameterDirect;
	using CDoviProgramAccessor::SetParameterDirect;
	using CDoviProgramAccessor::GetParameterMax;
	using CDoviProgramAccessor::IsEnable;
	using CDoviProgramAccessor::GetParameterValueString;

	int32_t GetParameter(CDoviProgramData* pData, const tagDoviCommonParamId& id) override;
	void SetParameter(CDoviProgramData* pData, const tagDoviCommonParamId& id, int32_t iValue) override;
	int32_t GetParameterDirect(CDoviProgramData* pData, const tagDoviCommonParamId& id) override;
	void SetParameterDirect(CDoviProgramData* pData, const tagDoviCommonParamId& id, int32_t iValue) override;
	bool GetParameterValueString(CDoviProgramData* pData, const tagDoviCommonParamId& id, int32_t iValue,
	                             char* pBuffer, int32_t iSize) override;
	int32_t GetParameterMin(CDoviProgramData* pData, const tagDoviCommonParamId& id) override;
	int32_t GetParameterMax(CDoviProgramData* pData, const tagDoviCommonParamId& id) override;
	int32_t GetParameterCenter(CDoviProgramData* pData, const tagDoviCommonParamId& id) override;
	const char* GetParameterName(CDoviProgramData* pData, const tagDoviCommonParamId& id) override;
	const char* GetStringTableKey(CDoviProgramData* pData, const tagDoviCommonParamId& id) override;
	uint32_t GetParameterType(CDoviProgramData* pData, const tagDoviCommonParamId& id) override;
	bool IsVisible(CDoviProgramData* pData, const tagDoviCommonParamId& id) override;
	bool IsEnable(CDoviProgramData* pData, const tagDoviCommonParamId& id) override;
	bool GetFxParamKnobAssignable(CDoviProgramData* pData, const tagDoviCommonParamId& id) override;
	int32_t CalcNumAllParameters() override;
	int32_t CalcNumAllAutomationParameters() override;

	// Master effects (group 6).
	static int32_t FxCommonIdToParamIndex(const tagDoviCommonParamId& id, bool& bEffect2, bool& bValid);
	static void FxParamIndexToCommonId(tagDoviCommonParamId& id, int32_t iParam);
	const tagDoviFxTypeDescriptor* FxGetFxTypeDescriptor(CDoviProgramData* pData, const tagDoviCommonParamId& id,
	                                                     uint32_t& uType);
	const tagDoviFxParamDescriptor* FxGetFxParamDescriptor(CDoviProgramData* pData, const tagDoviCommonParamId& id);
	bool IsFxParameterEnable(CDoviProgramData* pData, const tagDoviCommonParamId& id);
	void InitializeFxParameters(CDoviProgramData* pData, const tagDoviCommonParamId& id);
	void SetFxParameter(CDoviProgramData* pData, const tagDoviCommonParamId& id, int32_t iValue);
	void FxSwapKnobAssign(CDoviProgramData* pData, const tagDoviCommonParamId& id, int32_t iDirection, uint32_t uRow,
	                      int32_t iA, int32_t iB);

	// The unclipped access of groups 0 and 7 (with the tempo word) and of group 5 (with the band hold
	// words), and the unclipped read of group 6 that the clipped read clamps. Ids of other groups
	// read 0 and write nothing.
	int32_t GetCommonParameter(CDoviProgramData* pData, const tagDoviCommonParamId& id);
	void SetCommonParameter(CDoviProgramData* pData, const tagDoviCommonParamId& id, int32_t iValue);
	int32_t GetVocoderParameter(CDoviProgramData* pData, const tagDoviCommonParamId& id);
	void SetVocoderParameter(CDoviProgramData* pData, const tagDoviCommonParamId& id, int32_t iValue);
	int32_t GetFxParameter(CDoviProgramData* pData, const tagDoviCommonParamId& id);

	// Program-effect hooks that this instrument does not use.
	int32_t InitMFxParameterOnFxManager(CDoviProgramData* pData);
	int32_t GetProgramFxType(CDoviProgramData* pData, int32_t iEffect);
	int32_t GetProgramFxTempoSync(CDoviProgramData* pData, int32_t iEffect);
	int32_t GetProgramFxTimeRatio(CDoviProgramData* pData, int32_t iEffect);
	int32_t SetProgramFxTimeRatio(CDoviProgramData* pData, int32_t iEffect, int32_t iValue);

	// Writes every row's name, range and a set-and-read-back verdict to the debug output.
	void TestParameters(CDoviProgramData* pData);
	bool TestOneParameter(CDoviProgramData* pData, const tagDoviCommonParamId& id);

private:
	// The block of a program that can hold the whole parameter block, else null.
	static uint8_t* GetBlock(CDoviProgramData* pData);
	// The area of the id's group, null for groups without an area and for an invalid timbre.
	static uint8_t* GetArea(CDoviProgramData* pData, const tagDoviCommonParamId& id);
	// The row of an id that may be read or written: supported, with an area and a field inside the block.
	const tagDoviParameterDescriptor* GetAccessibleRow(const tagDoviCommonParamId& id) const;
	static bool IsWordField(const tagDoviCommonParamId& id);
	// A little-endian 16-bit field, clamped on the way in and out.
	static int32_t ReadWord(const uint8_t* pArea, const tagDoviParameterDescriptor& row, int32_t iMinimum,
	                        int32_t iMaximum);
	static void WriteWord(uint8_t* pArea, const tagDoviParameterDescriptor& row, int32_t iValue, int32_t iMinimum,
	                      int32_t iMaximum);
	static bool IsTimbreGroup(uint32_t uGroup);
	static bool IsFxParamRow(const tagDoviCommonParamId& id);

	int32_t ReadSynth(CDoviProgramData* pData, uint32_t uTimbre, uint32_t uRow);
	bool IsEnableSynth(CDoviProgramData* pData, const tagDoviCommonParamId& id);
	bool IsEnableByGroup(CDoviProgramData* pData, const tagDoviCommonParamId& id);
	void SetOscillatorParameter(CDoviProgramData* pData, const tagDoviCommonParamId& id, int32_t iValue);
	int32_t CountParameters(bool bAutomationOnly) const;

	CX7358EffectParameter m_mEffect;
};

// Test entries kept for the debug build's menu; they do nothing.
void ParameterTest();
void TestSubId(int32_t iA, int32_t iB, CDoviProgramData* pFirst, CDoviProgramData* pSecond);
