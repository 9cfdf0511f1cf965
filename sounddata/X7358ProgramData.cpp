/*
 * Keeps one program as a flat parameter block and moves it through streams in two forms: a full
 * record with header, digest, texts, priority and category, and a bare export of the block alone.
 * Beside the block, each timbre has a memory of oscillator-control values, addressed by wave, mode
 * and control. OnBeforeSetOscWaveType has to run while the old wave is still in the block, and
 * OnStoreOscCtrlValue once the new wave and mode are there. Both loading paths rebuild this
 * memory, because its old values belong to the replaced program.
 */
#include "sounddata/X7358ProgramData.h"

#include "foundation/IxoDebug.h"
#include "foundation/IxoStream.h"
#include "foundation/IxoUtility.h"
#include "sounddata/DoviParamFunc.h"
#include "sounddata/NativeChunk.h"
#include "sounddata/X7358ProgramAccessor.h"

#include <cstring>

// clang-format off
const uint8_t s_aiInitProgramData[kX7358ProgramBlockSize] = {
	0x49, 0x4E, 0x49, 0x54, 0x50, 0x52, 0x4F, 0x47, 0x08, 0xFF, 0xFF, 0xFF, 0x00, 0x10, 0x48, 0xFF, // 0
	0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x40, 0x80, 0xFF, 0x05, 0x40, 0x40, 0x4C, 0x42, 0x00, 0xFF, // 16
	0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x40, 0x7F, 0x00, 0x00, 0xFF, 0x00, 0x20, 0x7F, 0x00, // 32
	0x40, 0x40, 0x40, 0x7F, 0x00, 0x40, 0x40, 0x40, 0x64, 0x00, 0x01, 0x00, 0x40, 0x40, 0x00, 0xFF, // 48
	0x00, 0x40, 0x7F, 0x00, 0x40, 0xFF, 0x00, 0x40, 0x7F, 0x00, 0x40, 0xFF, 0x00, 0x40, 0x7F, 0x00, // 64
	0x40, 0xFF, 0x02, 0x05, 0x00, 0x05, 0x02, 0x46, 0x00, 0x0D, 0x03, 0x00, 0x40, 0x04, 0x00, 0x40, // 80
	0x03, 0x07, 0x40, 0x04, 0x07, 0x40, 0x04, 0x0B, 0x40, 0x0C, 0x07, 0x7F, 0x18, 0x40, 0x0E, 0x40, // 96
	0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x40, 0x80, 0xFF, 0x05, 0x40, 0x40, 0x4C, 0x42, 0x00, 0xFF, // 112
	0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x40, 0x7F, 0x00, 0x00, 0xFF, 0x00, 0x20, 0x7F, 0x00, // 128
	0x40, 0x40, 0x40, 0x7F, 0x00, 0x40, 0x40, 0x40, 0x64, 0x00, 0x01, 0x00, 0x40, 0x40, 0x00, 0xFF, // 144
	0x00, 0x40, 0x7F, 0x00, 0x40, 0xFF, 0x00, 0x40, 0x7F, 0x00, 0x40, 0xFF, 0x00, 0x40, 0x7F, 0x00, // 160
	0x40, 0xFF, 0x02, 0x05, 0x00, 0x05, 0x02, 0x46, 0x00, 0x0D, 0x03, 0x00, 0x40, 0x04, 0x00, 0x40, // 176
	0x03, 0x07, 0x40, 0x04, 0x07, 0x40, 0x04, 0x0B, 0x40, 0x0C, 0x07, 0x7F, 0x18, 0x40, 0x0E, 0x40, // 192
	0x30, 0x64, 0x00, 0x00, 0x00, 0x7F, 0x00, 0x40, 0x01, 0x7F, 0x7F, 0x7F, 0x01, 0x7F, 0x7F, 0x7F, // 208
	0x01, 0x7F, 0x7F, 0x7F, 0x01, 0x7F, 0x7F, 0x7F, 0x01, 0x7F, 0x7F, 0x7F, 0x01, 0x7F, 0x7F, 0x7F, // 224
	0x01, 0x7F, 0x7F, 0x7F, 0x01, 0x7F, 0x7F, 0x7F, 0x43, 0x00, 0x40, 0x14, 0x40, 0x1E, 0x00, 0x00, // 240
	0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // 256
	0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xFF, // 272
	0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // 288
	0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xFF, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // 304
	0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x78, 0x00, // 320
	0x00, 0xFF, 0x20, 0x07, 0x50, 0x40, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0xA0, 0x01, 0x43, 0x43, 0x00, // 336
};
// clang-format on

namespace
{
// Bytes after the header: the 352-byte block, 16 and 22 bytes of fill, one byte each for priority
// and category, and 104 for the digest and the two texts. LoadChunk and SaveChunk must pass the
// same fields in the same order, and this sum has to follow any change to them.
constexpr int16_t kRecordBodySize = 496;
constexpr int32_t kRecordFillAfterBlock = 16;
constexpr int32_t kRecordFillAtEnd = 22;

// Place of control 1 and control 2 for each wave (0 to 7) and mode (0 to 3).
constexpr int8_t s_aiOscCtrlPlace[8][4][2] = {
	{{0, 1}, {2, 3}, {4, 5}, {6, 7}},
	{{0, 1}, {2, 3}, {4, 5}, {6, 7}},
	{{0, 1}, {2, 3}, {4, 5}, {6, 7}},
	{{0, 1}, {2, 3}, {4, 5}, {6, 7}},
	{{8, 9}, {0, 0}, {0, 0}, {0, 0}},
	{{10, 11}, {0, 0}, {0, 0}, {0, 0}},
	{{-1, 12}, {0, 0}, {0, 0}, {0, 0}},
	{{13, 14}, {0, 0}, {0, 0}, {0, 0}},
};

// Start value of places 9, 11 and 13, which are control 2 of waves 4 and 5 and control 1 of wave
// 7. The other places start at 0.
constexpr int32_t kOscCtrlCentredDefault = 64;

bool IsOscTimbre(int32_t iTimbre)
{
	return iTimbre >= 0 && iTimbre < kDoviNumOscCtrlTimbres;
}

tagDoviCommonParamId SynthId(int32_t iTimbre, uint32_t uRow)
{
	return ComId(kX7358GroupTimbreSynth, uRow, static_cast<uint32_t>(iTimbre));
}

// The process-wide accessor, or a private one while the engine is not started, so a record can
// always reach its oscillator rows.
CDoviProgramAccessor& OscAccessor()
{
	if (CDoviProgramAccessor* pAccessor = DoviGetProgramAccessor())
		return *pAccessor;
	// Built on the first call that needs it and kept until the process ends, so the returned
	// reference stays valid.
	static CX7358ProgramAccessor s_mFallback;
	return s_mFallback;
}
} // namespace

CX7358ProgramData::CX7358ProgramData() : m_auData{}, m_acName{}
{
}

CX7358ProgramData::~CX7358ProgramData() = default;

void CX7358ProgramData::Initialize()
{
	CDoviProgramData::Initialize();
	// Clears through the virtual GetDataPtr() instead of m_auData, so a derived record that
	// redirects the block has its own bytes zeroed.
	std::memset(GetDataPtr(), 0, kX7358ProgramBlockSize);
	CalcMd5();
}

bool CX7358ProgramData::Assign(const CDoviProgramData* pOther)
{
	if (!CDoviProgramData::Assign(pOther))
		return false;
	// The other's data pointer is reached through a non-const virtual; it is only read.
	auto* pSource = const_cast<CDoviProgramData*>(pOther)->GetDataPtr();
	// A redirected GetDataPtr() could give both records the same block, and memcpy must not be
	// given overlapping ranges. The source has to supply at least 352 bytes.
	if (pSource != GetDataPtr())
		std::memcpy(GetDataPtr(), pSource, kX7358ProgramBlockSize);
	return true;
}

CX7358ProgramData& CX7358ProgramData::operator=(const CX7358ProgramData& other)
{
	if (this != &other)
		Assign(&other);
	return *this;
}

bool CX7358ProgramData::LoadChunk(CIxoInputStream& input)
{
	const tagDoviChunkPlace place = ReadRecordChunkHeader(input, kX7358ProgramChunkId, kRecordBodySize);

	// The fields are read into locals first; this object is changed only after the last read and
	// the seek to the end of the record.
	uint8_t block[kX7358ProgramBlockSize];
	uint8_t md5[kDoviMd5Size];
	char programmer[kDoviProgrammerNameLength];
	char comment[kDoviCommentLength];
	NativeReadBytes(input, block, sizeof(block));
	NativeSkip(input, kRecordFillAfterBlock);
	NativeReadBytes(input, md5, sizeof(md5));
	NativeReadBytes(input, programmer, sizeof(programmer));
	NativeReadBytes(input, comment, sizeof(comment));
	// Held as signed bytes, so a stored 0xFF comes back as -1.
	const int8_t priority = NativeReadByte(input);
	const int8_t category = NativeReadByte(input);
	NativeSkip(input, kRecordFillAtEnd);
	SeekRecordChunkEnd(input, place);

	std::memcpy(GetDataPtr(), block, sizeof(block));
	// One zeroed byte more than the comment length, so a text that fills its whole field still
	// ends in a terminator.
	char text[kDoviCommentLength + 1] = {};
	std::memcpy(text, programmer, sizeof(programmer));
	SetProgrammerName(text);
	std::memset(text, 0, sizeof(text));
	std::memcpy(text, comment, sizeof(comment));
	SetComment(text);
	SetPriority(priority);
	SetCategory(category);
	SetVersions(place);
	// Has to follow the copy of the block, because it takes the current wave, mode and control
	// values from there. The digest is then calculated anew instead of being taken from the
	// record.
	OnInitializeOscCtrlValue();
	CalcMd5();
	return true;
}

bool CX7358ProgramData::SaveChunk(CIxoOutputStream& output)
{
	// Calculated before writing, so the stored digest matches the block even when parameters have
	// changed since the last calculation.
	const uint8_t* pMd5 = CalcMd5();
	WriteRecordChunkHeader(output, kX7358ProgramChunkId, kRecordBodySize);
	NativeWriteBytes(output, GetDataPtr(), kX7358ProgramBlockSize);
	NativeWriteFill(output, 0xFF, kRecordFillAfterBlock);
	NativeWriteBytes(output, pMd5, kDoviMd5Size);
	NativeWriteBytes(output, GetProgrammerName(), kDoviProgrammerNameLength);
	NativeWriteBytes(output, GetComment(), kDoviCommentLength);
	NativeWriteByte(output, static_cast<uint8_t>(GetPriority() & 0xFF));
	NativeWriteByte(output, static_cast<uint8_t>(GetCategory() & 0xFF));
	NativeWriteFill(output, 0xFF, kRecordFillAtEnd);
	return true;
}

uint64_t CX7358ProgramData::GetChunkSize() const
{
	return kX7358ProgramChunkSize;
}

const char* CX7358ProgramData::GetBlockId() const
{
	return kX7358ProgramChunkId;
}

uint8_t* CX7358ProgramData::GetDataPtr()
{
	return m_auData;
}

uint64_t CX7358ProgramData::GetDataSize() const
{
	return kX7358ProgramBlockSize;
}

bool CX7358ProgramData::ImportChunk(CIxoInputStream& input)
{
	uint8_t block[kX7358ProgramBlockSize];
	NativeReadBytes(input, block, sizeof(block));
	std::memcpy(GetDataPtr(), block, sizeof(block));
	// A bare block brings no texts with it, so those of the previous program must not stay
	// attached to the imported one.
	ClearInfoTexts();
	OnInitializeOscCtrlValue();
	CalcMd5();
	return true;
}

bool CX7358ProgramData::ExportChunk(CIxoOutputStream& output)
{
	NativeWriteBytes(output, GetDataPtr(), kX7358ProgramBlockSize);
	return true;
}

uint64_t CX7358ProgramData::GetExportChunkSize() const
{
	return kX7358ProgramBlockSize;
}

const char* CX7358ProgramData::GetProgramNamePtr()
{
	// The name is the first 8 bytes of the block, which need not end in a zero; m_acName has a
	// ninth byte for that. Each call refills the same buffer, so callers must copy a name they
	// want to keep.
	ExtractString(m_acName, reinterpret_cast<const char*>(GetDataPtr()), kX7358ProgramNameLength);
	return m_acName;
}

int32_t CX7358ProgramData::GetOscControlValueTableIndex(int32_t iWave, int32_t iMode, int32_t iControl)
{
	// Waves 0 to 3 share their places per mode: mode 1, control 1 gives place 3 for each of them,
	// so switching among these waves keeps the control values. Waves 4 to 7 have places of their
	// own in mode 0.
	if (iWave < 0 || iWave >= 8 || iMode < 0 || iMode >= 4 || iControl < 0 || iControl >= 2)
		return -1;
	return s_aiOscCtrlPlace[iWave][iMode][iControl];
}

void CX7358ProgramData::ReadOscState(int32_t iTimbre, int32_t& iWave, int32_t& iMode)
{
	CDoviProgramAccessor& accessor = OscAccessor();
	iWave = accessor.GetParameter(this, SynthId(iTimbre, kX7358RowOsc1Wave));
	iMode = accessor.GetParameter(this, SynthId(iTimbre, kX7358RowOsc1Mod));
}

// Files the value under the wave and mode now in the block, so those two must be up to date before
// this is called.
void CX7358ProgramData::OnSetOscCtrlValue(int32_t iTimbre, int32_t iControl, int32_t iStoredValue)
{
	if (!IsOscTimbre(iTimbre) || iControl < 0 || iControl > 1) {
		IxoDebugPrintf("illegal ctrl number.");
		return;
	}
	int32_t wave = 0;
	int32_t mode = 0;
	ReadOscState(iTimbre, wave, mode);
	// Control 1 of wave 6 has place -1, so its value is not remembered.
	const int32_t place = GetOscControlValueTableIndex(wave, mode, iControl);
	if (place >= 0)
		m_aiOscCtrlValue[iTimbre][place] = iStoredValue;
}

// Copies from the memory into the block, the reverse of OnSetOscCtrlValue. With wave 5 and mode 0,
// control 1 gets the value of place 10 and control 2 that of place 11. A control without a place
// keeps what the block holds.
void CX7358ProgramData::OnStoreOscCtrlValue(int32_t iTimbre)
{
	if (!IsOscTimbre(iTimbre))
		return;
	int32_t wave = 0;
	int32_t mode = 0;
	ReadOscState(iTimbre, wave, mode);
	CDoviProgramAccessor& accessor = OscAccessor();
	const uint32_t rows[2] = {kX7358RowOsc1Control1, kX7358RowOsc1Control2};
	for (int32_t control = 0; control < 2; ++control) {
		const int32_t place = GetOscControlValueTableIndex(wave, mode, control);
		if (place >= 0)
			accessor.SetParameterDirect(this, SynthId(iTimbre, rows[control]), m_aiOscCtrlValue[iTimbre][place]);
	}
}

void CX7358ProgramData::OnBeforeSetOscWaveType(int32_t iTimbre, int32_t iNewWave)
{
	if (!IsOscTimbre(iTimbre) || iNewWave < 0 || iNewWave > 7) {
		IxoDebugPrintf("illegal wave type.");
		return;
	}
	CDoviProgramAccessor& accessor = OscAccessor();
	int32_t wave = 0;
	int32_t mode = 0;
	ReadOscState(iTimbre, wave, mode);
	// Only waves 0 to 3 have a mode worth keeping. Going from wave 2, mode 3 to wave 5 saves 3;
	// going on from 5 to 1 skips this line, so the 3 survives and is put back below.
	if (wave < 4)
		m_iSavedOscMode = mode;
	if (iNewWave > 3) {
		// Waves 4 to 7 have their places in mode 0 only. The new wave itself is not written on
		// this path and is left to the caller.
		accessor.SetParameterDirect(this, SynthId(iTimbre, kX7358RowOsc1Mod), 0);
		return;
	}
	accessor.SetParameterDirect(this, SynthId(iTimbre, kX7358RowOsc1Wave), iNewWave);
	accessor.SetParameterDirect(this, SynthId(iTimbre, kX7358RowOsc1Mod), m_iSavedOscMode);
}

void CX7358ProgramData::OnInitializeOscCtrlValue()
{
	for (auto& timbre : m_aiOscCtrlValue) {
		// Defaults go in first, so combinations the program is not using have a value when they
		// are chosen later.
		for (int32_t place = 0; place < kDoviNumOscCtrlPlaces; ++place)
			timbre[place] = (place == 9 || place == 11 || place == 13) ? kOscCtrlCentredDefault : 0;
	}
	CDoviProgramAccessor& accessor = OscAccessor();
	const uint32_t rows[2] = {kX7358RowOsc1Control1, kX7358RowOsc1Control2};
	for (int32_t timbre = 0; timbre < kDoviNumOscCtrlTimbres; ++timbre) {
		// The direct values may lie outside the table; the lookup then returns -1 and the defaults
		// stay.
		const int32_t wave = accessor.GetParameterDirect(this, SynthId(timbre, kX7358RowOsc1Wave));
		const int32_t mode = accessor.GetParameterDirect(this, SynthId(timbre, kX7358RowOsc1Mod));
		for (int32_t control = 0; control < 2; ++control) {
			const int32_t place = GetOscControlValueTableIndex(wave, mode, control);
			if (place >= 0)
				m_aiOscCtrlValue[timbre][place] = accessor.GetParameterDirect(this, SynthId(timbre, rows[control]));
		}
	}
	// Only used when a wave above 3 goes back below 4 before any wave below 4 was left: mode 0 is valid.
	m_iSavedOscMode = 0;
}

// The four time-ratio hooks do nothing, since this class keeps no time ratios to restore.
void CX7358ProgramData::OnSetFxTimeRatioValue()
{
}

void CX7358ProgramData::OnStoreFxTimeRatioValue()
{
}

void CX7358ProgramData::OnInitializeFxTimeRatioValue()
{
}

void CX7358ProgramData::OnInitializeFxTimeRatioValueByFxTypeChanged()
{
}

int32_t CX7358ProgramData::GetOscCtrlMemory(int32_t iTimbre, int32_t iPlace) const
{
	// An index out of range reads as 0, which a caller can't tell from a remembered 0.
	if (!IsOscTimbre(iTimbre) || iPlace < 0 || iPlace >= kDoviNumOscCtrlPlaces)
		return 0;
	return m_aiOscCtrlValue[iTimbre][iPlace];
}
