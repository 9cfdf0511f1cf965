/*
 * Reads, writes, names and formats the parameters in a program's 352-byte block. An id's group and
 * sub pick an area of the block, its index picks a descriptor row, and GetAccessibleRow and
 * GetArea together guard the access. The Direct methods handle values as stored, while
 * GetParameter and SetParameter handle values as shown, whose range and scaling depend on the
 * current oscillator wave and mode. Effect rows are handed to m_mEffect. Oscillator writes also
 * inform the program data, so their order matters.
 */
#include "sounddata/X7358ProgramAccessor.h"

#include "foundation/IxoDebug.h"
#include "foundation/IxoUtility.h"
#include "sounddata/DoviValueText.h"
#include "sounddata/X7358FxParameterTable.h"
#include "sounddata/X7358ParameterTable.h"
#include "sounddata/X7358ProgramData.h"

#include <cstring>

namespace
{
// Upper limit of the two-byte vocoder fields, used in place of the limits in their descriptor
// rows.
constexpr int32_t kHoldDataMaximum = 32767;
// Added to signed oscillator controls for storage: shown -63 to 63 becomes 1 to 127 in the block.
constexpr int32_t kOscCentredOffset = 64;
constexpr int32_t kVpmModeHarmonics = 3;
// The harmonics control is stored times four: shown 0 to 31 becomes 0 to 124, which still fits the
// 0 to 127 range of the byte.
constexpr int32_t kVpmHarmonicsScale = 4;
// Waves 0 to 3 are the ones that have a modulation mode. Higher waves keep mode 0.
constexpr int32_t kWaveVpmLast = 3;
constexpr int32_t kWaveFormant = 4;
constexpr int32_t kWaveNoise = 5;
constexpr int32_t kWavePcm = 6;
constexpr int32_t kWaveAudioIn = 7;
// Knob assignments 27 and 28 get another name while the LFO concerned runs in tempo sync.
constexpr int32_t kKnobAssignLfo1Frequency = 27;
constexpr int32_t kKnobAssignLfo2Frequency = 28;
constexpr int32_t kHoldingEfSens = 127;

// A null key matches no name, so callers can pass the result of GetStringTableKey unchecked.
bool IsKey(const char* pKey, const char* pName)
{
	return pKey != nullptr && std::strcmp(pKey, pName) == 0;
}

// Waves whose second control is stored around 64. Wave 7 is included although its second control
// has the range 0 to 0: shown 0 is then stored as 64 and read back as 0.
bool IsCentredWave(int32_t iWave)
{
	return iWave == kWaveFormant || iWave == kWaveNoise || iWave == kWaveAudioIn;
}

// Names of the two oscillator controls by wave and mode; null where the combination has none.
const char* OscControlName(uint32_t uRow, int32_t w, int32_t m)
{
	// Any row other than the first control counts as the second, so the caller has to make sure
	// that the row is one of the two.
	const bool control1 = uRow == kX7358RowOsc1Control1;
	if (w >= 0 && w <= kWaveVpmLast) {
		switch (m) {
		case 0:
			if (control1)
				return w == 1 ? "Pulse Width" : (w == 3 ? "Wave Shape" : "Waveform");
			return w == 3 ? "Wave Shape Mod Int" : "LFO 1 Mod Int";
		case 1:
			return control1 ? "Mod.Depth" : "LFO 1 Mod Int";
		case 2:
			return control1 ? "Detune" : "Unison Phase";
		case 3:
			return control1 ? "Mod.Depth" : "Mod.Harmonics";
		default:
			return nullptr;
		}
	}
	switch (w) {
	case kWaveFormant:
		return control1 ? "Formant Width" : "Formant Shift";
	case kWaveNoise:
		return control1 ? "Resonance" : "LPF/HPF Balance";
	case kWavePcm:
		// The dashes are a real name, unlike null, which makes GetParameterName fall back to the
		// name in the descriptor row.
		return "---";
	case kWaveAudioIn:
		return control1 ? "Gain" : "---";
	default:
		return nullptr;
	}
}
} // namespace

// The base class is constructed first and takes over both tables, so GetFxTable can be called for
// the effect member that follows.
CX7358ProgramAccessor::CX7358ProgramAccessor()
	: CDoviProgramAccessor(std::make_unique<CX7358ParameterTable>(), std::make_unique<CX7358FxParameterTable>()),
	  m_mEffect(GetFxTable())
{
}

CX7358ProgramAccessor::~CX7358ProgramAccessor() = default;

// Gives null for missing data and for data shorter than a program block. Code behind this check
// may therefore address all 352 bytes.
uint8_t* CX7358ProgramAccessor::GetBlock(CDoviProgramData* pData)
{
	if (pData == nullptr || pData->GetDataSize() < kX7358ProgramBlockSize)
		return nullptr;
	return pData->GetDataPtr();
}

// The result points into the program's own memory, so writes through it change the program. It is
// null if the block is unusable or the group and sub have no area.
uint8_t* CX7358ProgramAccessor::GetArea(CDoviProgramData* pData, const tagDoviCommonParamId& id)
{
	uint32_t offset = 0;
	uint8_t* pBlock = GetBlock(pData);
	if (pBlock == nullptr || !X7358GetGroupAreaOffset(id.group, id.sub, offset))
		return nullptr;
	return pBlock + offset;
}

// Tells which fields take two bytes: the tempo and the vocoder hold data rows. The others are
// single bytes. The answer steers both the bounds check and the choice between word and byte
// access.
bool CX7358ProgramAccessor::IsWordField(const tagDoviCommonParamId& id)
{
	if (id.group == kX7358GroupArpCommon)
		return id.index == kX7358RowBpm;
	if (id.group == kX7358GroupVocoder)
		return id.index >= kX7358RowFirstHoldData && id.index <= kX7358RowLastHoldData;
	return false;
}

// Groups 1 to 4 exist once per timbre; in them the id's sub is the timbre number.
bool CX7358ProgramAccessor::IsTimbreGroup(uint32_t uGroup)
{
	return uGroup >= kX7358GroupTimbreCommon && uGroup <= kX7358GroupTimbreIfx;
}

// A negative parameter index means that the row is not an effect parameter, for instance a row
// that selects the type. The two output flags are required by the call but not needed here.
bool CX7358ProgramAccessor::IsFxParamRow(const tagDoviCommonParamId& id)
{
	bool effect2 = false;
	bool valid = false;
	return id.group == kX7358GroupMfx && FxCommonIdToParamIndex(id, effect2, valid) >= 0;
}

// Gate for all reads and writes: returns the row only if it exists, is supported, has an area and
// lies fully inside the block. Callers take null as "no access".
const tagDoviParameterDescriptor* CX7358ProgramAccessor::GetAccessibleRow(const tagDoviCommonParamId& id) const
{
	const tagDoviParameterDescriptor* pRow = GetDescriptor(id);
	uint32_t offset = 0;
	if (pRow == nullptr || pRow->supported == 0 || !X7358GetGroupAreaOffset(id.group, id.sub, offset)) {
		// The message is limited to groups 3 and 9, which have no area in the block.
		if (id.group == kX7358GroupTimbreModSeq || id.group == kX7358GroupReserved)
			IxoDebugPrintf("unsupported parameter...");
		return nullptr;
	}
	const uint32_t width = IsWordField(id) ? 2 : 1;
	// The width counts towards the end: a byte at position 351 passes because 351 + 1 = 352,
	// whereas a word there would reach 353 and is refused.
	if (offset + pRow->offset + width > kX7358ProgramBlockSize)
		return nullptr;
	return pRow;
}

// Returns the value as stored, without the shift or scaling that GetParameter applies. An
// inaccessible parameter gives 0, which can't be told apart from a stored 0.
int32_t CX7358ProgramAccessor::GetParameterDirect(CDoviProgramData* pData, const tagDoviCommonParamId& id)
{
	const tagDoviParameterDescriptor* pRow = GetAccessibleRow(id);
	uint8_t* pArea = GetArea(pData, id);
	if (pRow == nullptr || pArea == nullptr)
		return 0;
	switch (id.group) {
	case kX7358GroupProgCommon:
	case kX7358GroupArpCommon:
		return GetCommonParameter(pData, id);
	case kX7358GroupVocoder:
		return GetVocoderParameter(pData, id);
	case kX7358GroupMfx:
		return m_mEffect.GetFxParameterDirect(pArea, id);
	// Groups 1, 2, 4 and 8 arrive here. They hold plain fields that the descriptor row describes
	// completely.
	default:
		return GetParameterValue(pArea, *pRow);
	}
}

// Stores the value without the wave-dependent limits and without informing the program data about
// oscillator changes; SetParameter adds both. An inaccessible parameter is ignored silently.
void CX7358ProgramAccessor::SetParameterDirect(CDoviProgramData* pData, const tagDoviCommonParamId& id,
                                               int32_t iValue)
{
	const tagDoviParameterDescriptor* pRow = GetAccessibleRow(id);
	uint8_t* pArea = GetArea(pData, id);
	if (pRow == nullptr || pArea == nullptr)
		return;
	switch (id.group) {
	case kX7358GroupProgCommon:
	case kX7358GroupArpCommon:
		SetCommonParameter(pData, id, iValue);
		return;
	case kX7358GroupVocoder:
		SetVocoderParameter(pData, id, iValue);
		return;
	case kX7358GroupMfx:
		m_mEffect.SetFxParameterDirect(pArea, id, iValue);
		return;
	default:
		SetParameterValue(pArea, *pRow, iValue);
		return;
	}
}

// Joins two bytes, low byte first: 0xB0 and 0x04 give 176 + 1024 = 1200. The result is clipped, so
// an out-of-range word in the block is reported as the nearest limit while the block keeps its
// bytes.
int32_t CX7358ProgramAccessor::ReadWord(const uint8_t* pArea, const tagDoviParameterDescriptor& row, int32_t iMinimum,
                                        int32_t iMaximum)
{
	const int32_t word = pArea[row.offset] | (pArea[row.offset + 1] << 8);
	return ClipInt(word, iMinimum, iMaximum);
}

// Counterpart of ReadWord with the same byte order. Clipping comes before the split, so 40000 with
// a limit of 32767 is stored as 0xFF, 0x7F.
void CX7358ProgramAccessor::WriteWord(uint8_t* pArea, const tagDoviParameterDescriptor& row, int32_t iValue,
                                      int32_t iMinimum, int32_t iMaximum)
{
	const int32_t word = ClipInt(iValue, iMinimum, iMaximum);
	pArea[row.offset] = static_cast<uint8_t>(word & 0xFF);
	pArea[row.offset + 1] = static_cast<uint8_t>((word >> 8) & 0xFF);
}

int32_t CX7358ProgramAccessor::GetCommonParameter(CDoviProgramData* pData, const tagDoviCommonParamId& id)
{
	// Only groups 0 and 7 are served. For another group the row stays null and the method returns
	// 0.
	const bool common = id.group == kX7358GroupProgCommon || id.group == kX7358GroupArpCommon;
	const tagDoviParameterDescriptor* pRow = common ? GetAccessibleRow(id) : nullptr;
	uint8_t* pArea = GetArea(pData, id);
	if (pRow == nullptr || pArea == nullptr)
		return 0;
	// The tempo is the word field here, and its limits come from the descriptor row.
	if (IsWordField(id))
		return ReadWord(pArea, *pRow, pRow->minimum, pRow->maximum);
	return GetParameterValue(pArea, *pRow);
}

void CX7358ProgramAccessor::SetCommonParameter(CDoviProgramData* pData, const tagDoviCommonParamId& id,
                                               int32_t iValue)
{
	// Same group filter as in the getter, but here a wrong group leaves the block unchanged.
	const bool common = id.group == kX7358GroupProgCommon || id.group == kX7358GroupArpCommon;
	const tagDoviParameterDescriptor* pRow = common ? GetAccessibleRow(id) : nullptr;
	uint8_t* pArea = GetArea(pData, id);
	if (pRow == nullptr || pArea == nullptr)
		return;
	if (IsWordField(id)) {
		WriteWord(pArea, *pRow, iValue, pRow->minimum, pRow->maximum);
		return;
	}
	SetParameterValue(pArea, *pRow, iValue);
}

// Serves the vocoder group alone. Hold data words are clipped to 0 to 32767, the other rows are
// read as their descriptor says.
int32_t CX7358ProgramAccessor::GetVocoderParameter(CDoviProgramData* pData, const tagDoviCommonParamId& id)
{
	const tagDoviParameterDescriptor* pRow = id.group == kX7358GroupVocoder ? GetAccessibleRow(id) : nullptr;
	uint8_t* pArea = GetArea(pData, id);
	if (pRow == nullptr || pArea == nullptr)
		return 0;
	if (IsWordField(id))
		return ReadWord(pArea, *pRow, 0, kHoldDataMaximum);
	return GetParameterValue(pArea, *pRow);
}

void CX7358ProgramAccessor::SetVocoderParameter(CDoviProgramData* pData, const tagDoviCommonParamId& id,
                                                int32_t iValue)
{
	const tagDoviParameterDescriptor* pRow = id.group == kX7358GroupVocoder ? GetAccessibleRow(id) : nullptr;
	uint8_t* pArea = GetArea(pData, id);
	if (pRow == nullptr || pArea == nullptr)
		return;
	// The limits must stay the same as in GetVocoderParameter, or a value written here could read
	// back differently.
	if (IsWordField(id)) {
		WriteWord(pArea, *pRow, iValue, 0, kHoldDataMaximum);
		return;
	}
	SetParameterValue(pArea, *pRow, iValue);
}

// Stored value of an effect row, or 0 for a different group.
int32_t CX7358ProgramAccessor::GetFxParameter(CDoviProgramData* pData, const tagDoviCommonParamId& id)
{
	const tagDoviParameterDescriptor* pRow = id.group == kX7358GroupMfx ? GetAccessibleRow(id) : nullptr;
	uint8_t* pArea = GetArea(pData, id);
	if (pRow == nullptr || pArea == nullptr)
		return 0;
	return m_mEffect.GetFxParameterDirect(pArea, id);
}

// Shorthand for the stored value of a synth row in one timbre. Without usable data it gives 0, so
// callers then behave as for wave 0 and mode 0.
int32_t CX7358ProgramAccessor::ReadSynth(CDoviProgramData* pData, uint32_t uTimbre, uint32_t uRow)
{
	return GetParameterDirect(pData, ComId(kX7358GroupTimbreSynth, uRow, uTimbre));
}

// Turns the stored value into the shown one, undoing what SetOscillatorParameter did. With wave 7,
// a stored 74 in control 1 is shown as 10. With a wave up to 3 and mode 3, a stored 50 in control
// 2 is shown as 50 / 4 = 12.
int32_t CX7358ProgramAccessor::GetParameter(CDoviProgramData* pData, const tagDoviCommonParamId& id)
{
	if (GetAccessibleRow(id) == nullptr || GetBlock(pData) == nullptr)
		return 0;
	int32_t value = id.group == kX7358GroupMfx ? GetFxParameter(pData, id) : GetParameterDirect(pData, id);
	if (id.group == kX7358GroupTimbreSynth) {
		const int32_t wave = ReadSynth(pData, id.sub, kX7358RowOsc1Wave);
		if (id.index == kX7358RowOsc1Control1 && wave == kWaveAudioIn) {
			value -= kOscCentredOffset;
		} else if (id.index == kX7358RowOsc1Control2) {
			const int32_t mode = ReadSynth(pData, id.sub, kX7358RowOsc1Mod);
			if (wave <= kWaveVpmLast && mode == kVpmModeHarmonics)
				value /= kVpmHarmonicsScale;
			else if (IsCentredWave(wave))
				value -= kOscCentredOffset;
		}
	}
	// A stored 0 in a centred control would come out as -64, so the clip brings it to -63.
	return ClipInt(value, GetParameterMin(pData, id), GetParameterMax(pData, id));
}

// Takes a shown value, clips it and sends it on to the right writer. The limits depend on the wave
// and mode already in the block, so these two have to be set before the controls: 100 for control
// 2 becomes 63 with wave 4 but 31 with wave 0 in mode 3.
void CX7358ProgramAccessor::SetParameter(CDoviProgramData* pData, const tagDoviCommonParamId& id, int32_t iValue)
{
	if (GetAccessibleRow(id) == nullptr || GetBlock(pData) == nullptr)
		return;
	const int32_t value = ClipInt(iValue, GetParameterMin(pData, id), GetParameterMax(pData, id));
	if (id.group == kX7358GroupMfx) {
		uint8_t* pArea = GetArea(pData, id);
		// Rows that select an effect type take their own path, separate from the parameters of
		// that effect.
		if (CX7358EffectParameter::IsTypeRow(id.index))
			m_mEffect.SetFxType(pArea, id, value);
		else
			m_mEffect.SetFxParameter(pArea, id, value);
		return;
	}
	if (id.group == kX7358GroupTimbreSynth) {
		switch (id.index) {
		case kX7358RowOsc1Wave:
		case kX7358RowOsc1Mod:
		case kX7358RowOsc1Control1:
		case kX7358RowOsc1Control2:
			SetOscillatorParameter(pData, id, value);
			return;
		// This setting is kept equal in both timbres, so the value goes to both whichever one the
		// id names.
		case kX7358RowLongRibbonFilterInt:
			for (uint32_t timbre = 0; timbre < kX7358NumTimbres; ++timbre)
				SetParameterDirect(pData, ComId(id.group, id.index, timbre), value);
			return;
		default:
			break;
		}
	}
	SetParameterDirect(pData, id, value);
}

// Stores one of the four oscillator rows and informs the program data. The value has been clipped
// by SetParameter and is still in shown form; the controls are converted to stored form here.
void CX7358ProgramAccessor::SetOscillatorParameter(CDoviProgramData* pData, const tagDoviCommonParamId& id,
                                                   int32_t iValue)
{
	// The oscillator memory lives in the instrument's own record; other data only gets the fields.
	auto* pProgram = dynamic_cast<CX7358ProgramData*>(pData);
	const auto timbre = static_cast<int32_t>(id.sub);
	const tagDoviCommonParamId waveId = ComId(kX7358GroupTimbreSynth, kX7358RowOsc1Wave, id.sub);
	const tagDoviCommonParamId modeId = ComId(kX7358GroupTimbreSynth, kX7358RowOsc1Mod, id.sub);
	// Only the two control cases use this wave, and they leave the wave itself alone, so it stays
	// valid for the conversion.
	const int32_t wave = GetParameterDirect(pData, waveId);
	int32_t stored = iValue;
	switch (id.index) {
	case kX7358RowOsc1Wave:
		// Must run before the wave is written: the program still holds the old wave while the call
		// receives the new one.
		if (pProgram != nullptr)
			pProgram->OnBeforeSetOscWaveType(timbre, iValue);
		SetParameterDirect(pData, waveId, iValue);
		// Waves above 3 have no modes and GetParameterMax allows them just 0, so a mode left from
		// the previous wave is cleared.
		if (iValue > kWaveVpmLast)
			SetParameterDirect(pData, modeId, 0);
		// Comes last so that the program data sees the new wave together with its final mode.
		if (pProgram != nullptr)
			pProgram->OnStoreOscCtrlValue(timbre);
		return;
	case kX7358RowOsc1Mod:
		SetParameterDirect(pData, modeId, iValue);
		if (pProgram != nullptr)
			pProgram->OnStoreOscCtrlValue(timbre);
		return;
	case kX7358RowOsc1Control1:
		if (wave == kWaveAudioIn)
			stored += kOscCentredOffset;
		SetParameterDirect(pData, id, stored);
		// The program data receives the stored form, for example 74 for a shown 10 with wave 7,
		// under control number 0.
		if (pProgram != nullptr)
			pProgram->OnSetOscCtrlValue(timbre, 0, stored);
		return;
	default:
		// Reverse of the conversion in GetParameter. In mode 3 a shown 31 is stored as 124; with
		// wave 4 a shown -63 is stored as 1. Both places must change together.
		if (wave <= kWaveVpmLast && GetParameterDirect(pData, modeId) == kVpmModeHarmonics)
			stored *= kVpmHarmonicsScale;
		else if (IsCentredWave(wave))
			stored += kOscCentredOffset;
		SetParameterDirect(pData, id, stored);
		if (pProgram != nullptr)
			pProgram->OnSetOscCtrlValue(timbre, 1, stored);
		return;
	}
}

// Formats the given value, not the one in the block. The program data is used to find the text key
// and to check the LFO sync. Special keys are handled first and the rest goes to the base class.
bool CX7358ProgramAccessor::GetParameterValueString(CDoviProgramData* pData, const tagDoviCommonParamId& id,
                                                    int32_t iValue, char* pBuffer, int32_t iSize)
{
	if (pBuffer == nullptr || iSize < 1)
		return false;
	// The buffer holds a valid empty string from here on, whatever the later steps write.
	pBuffer[0] = 0;
	const char* pKey = GetStringTableKey(pData, id);
	const int32_t v = iValue;
	if (IsKey(pKey, "ArpSwing")) {
		// One step is two percent: 5 gives +10%, -3 gives -6%, and 0 is written with a plus sign.
		DoviPrintText(pBuffer, iSize, v >= 0 ? "+%d%%" : "%d%%", 2 * v);
		return true;
	}
	if (IsKey(pKey, "FxFineValue")) {
		// One step is two cents. Unlike the swing text, 0 has no sign here.
		DoviPrintText(pBuffer, iSize, v > 0 ? "+%d cent" : "%d cent", 2 * v);
		return true;
	}
	if (IsKey(pKey, "KnobAssign")) {
		// The name stays null if the LFO is not synced or no sync name is found; the normal text
		// for the assignment is then produced further down.
		const char* pName = nullptr;
		if (v == kKnobAssignLfo1Frequency && ReadSynth(pData, id.sub, kX7358RowLfo1BpmSync) != 0)
			pName = DoviGetValueName("KnobAssignLfoSync", 0);
		else if (v == kKnobAssignLfo2Frequency && ReadSynth(pData, id.sub, kX7358RowLfo2BpmSync) != 0)
			pName = DoviGetValueName("KnobAssignLfoSync", 1);
		if (pName != nullptr) {
			DoviPrintText(pBuffer, iSize, "%s", pName);
			return true;
		}
	}
	if (IsKey(pKey, "VpmHarmonics")) {
		// Harmonics count from 1 for the user, so shown values 0 to 31 appear as 1 to 32.
		DoviPrintText(pBuffer, iSize, "%d", v + 1);
		return true;
	}
	// The base class writes the number first, because the degree sign is appended to the text
	// already in the buffer.
	if (IsKey(pKey, "LfoInitPhase") || IsKey(pKey, "FxLfoSpread")) {
		CDoviProgramAccessor::GetParameterValueString(pData, id, v, pBuffer, iSize);
		DoviAppendDegree(pBuffer, iSize);
		return true;
	}
	return CDoviProgramAccessor::GetParameterValueString(pData, id, v, pBuffer, iSize);
}

// Effect parameters take their minimum from the effect's own descriptor if there is one. Signed
// oscillator controls start at -63: control 1 with wave 7, control 2 with waves 4 and 5.
int32_t CX7358ProgramAccessor::GetParameterMin(CDoviProgramData* pData, const tagDoviCommonParamId& id)
{
	if (id.group == kX7358GroupMfx && IsFxParamRow(id)) {
		if (const tagDoviFxParamDescriptor* pParam = FxGetFxParamDescriptor(pData, id))
			return pParam->minimum;
	}
	if (id.group == kX7358GroupTimbreSynth) {
		const int32_t wave = ReadSynth(pData, id.sub, kX7358RowOsc1Wave);
		if (id.index == kX7358RowOsc1Control1)
			return wave == kWaveAudioIn ? -63 : 0;
		if (id.index == kX7358RowOsc1Control2)
			return (wave == kWaveFormant || wave == kWaveNoise) ? -63 : 0;
	}
	return CDoviProgramAccessor::GetParameterMin(pData, id);
}

// Upper counterpart of GetParameterMin. Combinations without a usable control return 0, which
// together with the minimum of 0 pins the value.
int32_t CX7358ProgramAccessor::GetParameterMax(CDoviProgramData* pData, const tagDoviCommonParamId& id)
{
	if (id.group == kX7358GroupMfx && IsFxParamRow(id)) {
		if (const tagDoviFxParamDescriptor* pParam = FxGetFxParamDescriptor(pData, id))
			return pParam->maximum;
	}
	if (id.group == kX7358GroupTimbreSynth) {
		const int32_t wave = ReadSynth(pData, id.sub, kX7358RowOsc1Wave);
		const int32_t mode = ReadSynth(pData, id.sub, kX7358RowOsc1Mod);
		const bool vpm = wave >= 0 && wave <= kWaveVpmLast;
		switch (id.index) {
		case kX7358RowOsc1Mod:
			// With a wave above 3 the mode can only be 0, in line with the reset in
			// SetOscillatorParameter.
			return wave > kWaveVpmLast ? 0 : CDoviProgramAccessor::GetParameterMax(pData, id);
		case kX7358RowOsc1Control1:
			if (vpm)
				return mode <= kVpmModeHarmonics ? 127 : 0;
			if (wave == kWaveFormant || wave == kWaveNoise)
				return 127;
			return wave == kWaveAudioIn ? 63 : 0;
		case kX7358RowOsc1Control2:
			// Mode 3 stops at 31 because the value is stored times four: 31 gives 124, while 32
			// would give 128 and leave the 0 to 127 range.
			if (vpm)
				return mode < kVpmModeHarmonics ? 127 : (mode == kVpmModeHarmonics ? 31 : 0);
			return (wave == kWaveFormant || wave == kWaveNoise) ? 63 : 0;
		default:
			break;
		}
	}
	return CDoviProgramAccessor::GetParameterMax(pData, id);
}

// All rows with an effect area are answered by the effect object, not just the parameter rows as
// in the minimum and maximum.
int32_t CX7358ProgramAccessor::GetParameterCenter(CDoviProgramData* pData, const tagDoviCommonParamId& id)
{
	if (id.group == kX7358GroupMfx) {
		if (uint8_t* pArea = GetArea(pData, id))
			return m_mEffect.GetFxParameterCenter(pArea, id);
	}
	return CDoviProgramAccessor::GetParameterCenter(pData, id);
}

// Prefers the name from the effect's descriptor, then the name that fits the wave and mode, then
// the fixed name of the row. The result for an oscillator control can thus change after a wave or
// mode change.
const char* CX7358ProgramAccessor::GetParameterName(CDoviProgramData* pData, const tagDoviCommonParamId& id)
{
	if (id.group == kX7358GroupMfx && IsFxParamRow(id)) {
		const tagDoviFxParamDescriptor* pParam = FxGetFxParamDescriptor(pData, id);
		if (pParam != nullptr && pParam->name != nullptr)
			return pParam->name;
	}
	if (id.group == kX7358GroupTimbreSynth &&
	    (id.index == kX7358RowOsc1Control1 || id.index == kX7358RowOsc1Control2)) {
		const int32_t wave = ReadSynth(pData, id.sub, kX7358RowOsc1Wave);
		const int32_t mode = ReadSynth(pData, id.sub, kX7358RowOsc1Mod);
		// A wave outside the instrument's (possible from a file) keeps the row's own name.
		if (const char* pName = OscControlName(id.index, wave, mode))
			return pName;
	}
	return CDoviProgramAccessor::GetParameterName(pData, id);
}

// The key decides how GetParameterValueString writes a value. The second oscillator control
// changes its key with the wave and mode, since the same row then means something different.
const char* CX7358ProgramAccessor::GetStringTableKey(CDoviProgramData* pData, const tagDoviCommonParamId& id)
{
	if (id.group == kX7358GroupMfx && IsFxParamRow(id)) {
		const tagDoviFxParamDescriptor* pParam = FxGetFxParamDescriptor(pData, id);
		if (pParam != nullptr && pParam->key != nullptr)
			return pParam->key;
	}
	if (id.group == kX7358GroupTimbreSynth && id.index == kX7358RowOsc1Control2) {
		const int32_t wave = ReadSynth(pData, id.sub, kX7358RowOsc1Wave);
		if (wave <= kWaveVpmLast && ReadSynth(pData, id.sub, kX7358RowOsc1Mod) == kVpmModeHarmonics)
			return "VpmHarmonics";
		if (wave == kWaveNoise)
			return "NoiseFltBalance";
	}
	return CDoviProgramAccessor::GetStringTableKey(pData, id);
}

uint32_t CX7358ProgramAccessor::GetParameterType(CDoviProgramData* pData, const tagDoviCommonParamId& id)
{
	if (id.group == kX7358GroupMfx && IsFxParamRow(id)) {
		if (const tagDoviFxParamDescriptor* pParam = FxGetFxParamDescriptor(pData, id))
			return pParam->kind;
	}
	return CDoviProgramAccessor::GetParameterType(pData, id);
}

bool CX7358ProgramAccessor::IsVisible(CDoviProgramData* pData, const tagDoviCommonParamId& id)
{
	if (id.group == kX7358GroupMfx && IsFxParamRow(id)) {
		const tagDoviFxParamDescriptor* pParam = FxGetFxParamDescriptor(pData, id);
		// A parameter row without a descriptor is hidden; it does not fall back to the base class
		// as the name and the limits do.
		return pParam != nullptr && pParam->visible != 0;
	}
	return CDoviProgramAccessor::IsVisible(pData, id);
}

// Decides whether a synth row has an effect under the current settings of the same timbre. Rows
// that depend on nothing else are enabled.
bool CX7358ProgramAccessor::IsEnableSynth(CDoviProgramData* pData, const tagDoviCommonParamId& id)
{
	const uint32_t t = id.sub;
	const int32_t wave = ReadSynth(pData, t, kX7358RowOsc1Wave);
	switch (id.index) {
	case kX7358RowOsc1Control1:
		return wave != kWavePcm;
	case kX7358RowOsc1Control2:
		return wave != kWavePcm && wave != kWaveAudioIn;
	case kX7358RowOsc1PcmWave:
		return wave == kWavePcm;
	case kX7358RowDrivePosition:
	case kX7358RowDriveDepth:
		// Position and depth have no use while the drive type is 0.
		return ReadSynth(pData, t, kX7358RowDriveType) != 0;
	case kX7358RowLfo1Frequency:
		// Frequency and sync note swap roles: with tempo sync 0 the frequency is enabled, with 1
		// the note. The second LFO follows the same pattern.
		return ReadSynth(pData, t, kX7358RowLfo1BpmSync) != 1;
	case kX7358RowLfo1InitPhase:
		return ReadSynth(pData, t, kX7358RowLfo1KeySync) != 0;
	case kX7358RowLfo1SyncNote:
		return ReadSynth(pData, t, kX7358RowLfo1BpmSync) != 0;
	case kX7358RowLfo2Frequency:
		return ReadSynth(pData, t, kX7358RowLfo2BpmSync) != 1;
	case kX7358RowLfo2InitPhase:
		return ReadSynth(pData, t, kX7358RowLfo2KeySync) != 0;
	case kX7358RowLfo2SyncNote:
		return ReadSynth(pData, t, kX7358RowLfo2BpmSync) != 0;
	default:
		break;
	}
	// Filter 2 rows 41 to 46 follow the routing.
	if (id.index >= 41 && id.index <= 46)
		return ReadSynth(pData, t, kX7358RowFilterRouting) != 0;
	return true;
}

// Applies the rules inside one group. The descriptor row is used without a null check, so the
// caller has to have established that it exists, as IsEnable does.
bool CX7358ProgramAccessor::IsEnableByGroup(CDoviProgramData* pData, const tagDoviCommonParamId& id)
{
	const tagDoviParameterDescriptor* pRow = GetDescriptor(id);
	switch (id.group) {
	case kX7358GroupProgCommon: {
		const int32_t voiceMode = GetParameterDirect(pData, ComId(id.group, kX7358RowVoiceMode, 0));
		const bool scale = GetParameterDirect(pData, ComId(id.group, kX7358RowLongRibbonScaleSw, 0)) == 1;
		switch (id.index) {
		case kX7358RowTimbre2MidiCh:
			return voiceMode == 3;
		case kX7358RowSplitKey:
			return voiceMode == 2;
		case kX7358RowLongRibbonTimbre:
		case kX7358RowLongRibbonScaleType:
		case kX7358RowLongRibbonScaleRange:
		case kX7358RowLongRibbonScaleKey:
			return scale;
		default:
			return true;
		}
	}
	case kX7358GroupTimbreCommon:
		// Detune and spread need unison, so they are disabled while the unison voices setting is
		// 0.
		if (id.index == kX7358RowUnisonDetune || id.index == kX7358RowUnisonSpread)
			return GetParameterDirect(pData, ComId(id.group, kX7358RowUnisonVoices, id.sub)) != 0;
		return true;
	case kX7358GroupTimbreSynth:
		return IsEnableSynth(pData, id);
	case kX7358GroupVocoder:
		if (id.index >= kX7358RowFirstHoldData && id.index <= kX7358RowLastHoldData)
			return GetParameterDirect(pData, ComId(id.group, kX7358RowVocoderEfSens, 0)) == kHoldingEfSens;
		return true;
	case kX7358GroupArpParam:
		if (id.index >= kX7358RowArpFirstStepSw && id.index <= kX7358RowArpLastStepSw) {
			// Steps count from 0 and the last step is included: with a last step of 3, steps 0 to
			// 3 are enabled and step 4 is not.
			const auto step = static_cast<int32_t>(id.index - kX7358RowArpFirstStepSw);
			return step <= GetParameterDirect(pData, ComId(id.group, kX7358RowArpLastStep, 0));
		}
		return pRow->supported != 0;
	default:
		return pRow->supported != 0;
	}
}

// Combines the conditions from general to specific. The descriptor test has to come first because
// IsEnableByGroup relies on it, and the effect group is answered entirely by the effect object.
bool CX7358ProgramAccessor::IsEnable(CDoviProgramData* pData, const tagDoviCommonParamId& id)
{
	if (GetDescriptor(id) == nullptr || (IsTimbreGroup(id.group) && id.sub >= kX7358NumTimbres))
		return false;
	if (id.group == kX7358GroupMfx)
		return IsFxParameterEnable(pData, id);
	if (!IsEnableByGroup(pData, id))
		return false;
	// The second timbre is unused in voice mode 0, so all its rows are disabled there, even those
	// that passed the group rules.
	if (IsTimbreGroup(id.group) && id.sub == 1)
		return GetParameterDirect(pData, ComId(kX7358GroupProgCommon, kX7358RowVoiceMode, 0)) != 0;
	return true;
}

bool CX7358ProgramAccessor::GetFxParamKnobAssignable(CDoviProgramData* pData, const tagDoviCommonParamId& id)
{
	uint8_t* pArea = id.group == kX7358GroupMfx ? GetArea(pData, id) : nullptr;
	return pArea != nullptr && m_mEffect.GetFxParamKnobAssignable(pArea, id);
}

// Counts rows over all groups, with timbre rows counted once per timbre: 26 rows add 52.
// Unsupported rows are included, since only the automation flag can exclude a row.
int32_t CX7358ProgramAccessor::CountParameters(bool bAutomationOnly) const
{
	int32_t count = 0;
	for (uint32_t group = 0; group < GetNumParameterGroups(); ++group) {
		const int32_t copies = IsTimbreGroup(group) ? static_cast<int32_t>(kX7358NumTimbres) : 1;
		for (uint32_t index = 0; index < GetNumDescriptorsInGroup(group); ++index) {
			const tagDoviParameterDescriptor* pRow = GetDescriptor(group, index, 0);
			if (pRow != nullptr && (!bAutomationOnly || pRow->automation != 0))
				count += copies;
		}
	}
	return count;
}

int32_t CX7358ProgramAccessor::CalcNumAllParameters()
{
	return CountParameters(false);
}

int32_t CX7358ProgramAccessor::CalcNumAllAutomationParameters()
{
	return CountParameters(true);
}

int32_t CX7358ProgramAccessor::FxCommonIdToParamIndex(const tagDoviCommonParamId& id, bool& bEffect2, bool& bValid)
{
	return CX7358EffectParameter::FxCommonIdToParamIndex(id, bEffect2, bValid);
}

void CX7358ProgramAccessor::FxParamIndexToCommonId(tagDoviCommonParamId& id, int32_t iParam)
{
	CX7358EffectParameter::FxParamIndexToCommonId(id, iParam);
}

// Without an effect area the result is null and uType keeps the value the caller gave it.
const tagDoviFxTypeDescriptor* CX7358ProgramAccessor::FxGetFxTypeDescriptor(CDoviProgramData* pData,
                                                                           const tagDoviCommonParamId& id,
                                                                           uint32_t& uType)
{
	uint8_t* pArea = id.group == kX7358GroupMfx ? GetArea(pData, id) : nullptr;
	return pArea != nullptr ? m_mEffect.FxGetFxTypeDescriptor(pArea, id, uType) : nullptr;
}

const tagDoviFxParamDescriptor* CX7358ProgramAccessor::FxGetFxParamDescriptor(CDoviProgramData* pData,
                                                                             const tagDoviCommonParamId& id)
{
	uint8_t* pArea = id.group == kX7358GroupMfx ? GetArea(pData, id) : nullptr;
	return pArea != nullptr ? m_mEffect.FxGetFxParamDescriptor(pArea, id) : nullptr;
}

bool CX7358ProgramAccessor::IsFxParameterEnable(CDoviProgramData* pData, const tagDoviCommonParamId& id)
{
	uint8_t* pArea = id.group == kX7358GroupMfx ? GetArea(pData, id) : nullptr;
	return pArea != nullptr && m_mEffect.IsFxParameterEnable(pArea, id);
}

void CX7358ProgramAccessor::InitializeFxParameters(CDoviProgramData* pData, const tagDoviCommonParamId& id)
{
	if (uint8_t* pArea = id.group == kX7358GroupMfx ? GetArea(pData, id) : nullptr)
		m_mEffect.InitializeFxParameters(pArea, id);
}

// Passes the value on unclipped, while SetParameter limits it to the descriptor's range before
// making the same call.
void CX7358ProgramAccessor::SetFxParameter(CDoviProgramData* pData, const tagDoviCommonParamId& id, int32_t iValue)
{
	if (uint8_t* pArea = id.group == kX7358GroupMfx ? GetArea(pData, id) : nullptr)
		m_mEffect.SetFxParameter(pArea, id, iValue);
}

void CX7358ProgramAccessor::FxSwapKnobAssign(CDoviProgramData* pData, const tagDoviCommonParamId& id,
                                             int32_t iDirection, uint32_t uRow, int32_t iA, int32_t iB)
{
	if (uint8_t* pArea = id.group == kX7358GroupMfx ? GetArea(pData, id) : nullptr)
		m_mEffect.FxSwapKnobAssign(pArea, id, iDirection, uRow, iA, iB);
}

int32_t CX7358ProgramAccessor::InitMFxParameterOnFxManager(CDoviProgramData*)
{
	return 0;
}

int32_t CX7358ProgramAccessor::GetProgramFxType(CDoviProgramData*, int32_t)
{
	return 0;
}

int32_t CX7358ProgramAccessor::GetProgramFxTempoSync(CDoviProgramData*, int32_t)
{
	return 0;
}

int32_t CX7358ProgramAccessor::GetProgramFxTimeRatio(CDoviProgramData*, int32_t)
{
	return 0;
}

int32_t CX7358ProgramAccessor::SetProgramFxTimeRatio(CDoviProgramData*, int32_t, int32_t)
{
	return 0;
}

// Writes the maximum, reads it back and restores the saved value. The Direct methods are used so
// that the program data is not informed about the trial value. An unsupported parameter counts as
// passed, as its writes have no effect.
bool CX7358ProgramAccessor::TestOneParameter(CDoviProgramData* pData, const tagDoviCommonParamId& id)
{
	const int32_t minimum = GetParameterMin(pData, id);
	const int32_t maximum = GetParameterMax(pData, id);
	const int32_t saved = GetParameterDirect(pData, id);
	SetParameterDirect(pData, id, maximum);
	const bool ok = !IsSupportedParameter(id) || GetParameterDirect(pData, id) == maximum;
	SetParameterDirect(pData, id, saved);
	const char* pName = GetParameterName(pData, id);
	// The name is replaced by an empty text if null, because a null pointer must not be printed
	// with %s.
	IxoDebugPrintf("%s (%d ~ %d) %s", pName != nullptr ? pName : "", minimum, maximum, ok ? "ok" : "[[ NG ]]");
	return ok;
}

// Runs the test over every row with sub 0, so of the timbre groups only the first timbre is
// covered. The results appear in the debug output; the return values are not collected.
void CX7358ProgramAccessor::TestParameters(CDoviProgramData* pData)
{
	for (uint32_t group = 0; group < GetNumParameterGroups(); ++group) {
		for (uint32_t index = 0; index < GetNumDescriptorsInGroup(group); ++index)
			TestOneParameter(pData, ComId(group, index, 0));
	}
}

void ParameterTest()
{
}

void TestSubId(int32_t, int32_t, CDoviProgramData*, CDoviProgramData*)
{
}
