#pragma once

#include "sounddata/DoviData.h"
#include "sounddata/X7358ParameterTable.h"

#include <cstdint>

inline constexpr int kX7358ProgramNameLength = 8;
inline constexpr uint64_t kX7358ProgramChunkSize = 528;
inline constexpr const char* kX7358ProgramChunkId = "30475PgD";

// The initial program block, named "INITPROG".
extern const uint8_t s_aiInitProgramData[kX7358ProgramBlockSize];

// One program of the instrument: the 352-byte parameter block and the memory that gives the two
// oscillator controls back their values when the wave or mode returns to an earlier choice.
// Everything reaches the block through GetDataPtr(), which a derived record may redirect.
class CX7358ProgramData : public CDoviProgramData
{
public:
	CX7358ProgramData();
	~CX7358ProgramData() override;

	void Initialize() override;
	using CDoviProgramData::Assign;
	bool Assign(const CDoviProgramData* pOther) override;
	CX7358ProgramData& operator=(const CX7358ProgramData& other);

	bool LoadChunk(CIxoInputStream& input) override;
	bool SaveChunk(CIxoOutputStream& output) override;
	uint64_t GetChunkSize() const override;
	const char* GetBlockId() const override;
	uint8_t* GetDataPtr() override;
	uint64_t GetDataSize() const override;

	bool ImportChunk(CIxoInputStream& input) override;
	bool ExportChunk(CIxoOutputStream& output) override;
	uint64_t GetExportChunkSize() const override;
	const char* GetProgramNamePtr() override;

	// Place of (wave, mode, control) in a timbre's memory, -1 when not remembered or out of range.
	static int32_t GetOscControlValueTableIndex(int32_t iWave, int32_t iMode, int32_t iControl);

	virtual void OnSetOscCtrlValue(int32_t iTimbre, int32_t iControl, int32_t iStoredValue);
	virtual void OnStoreOscCtrlValue(int32_t iTimbre);
	virtual void OnBeforeSetOscWaveType(int32_t iTimbre, int32_t iNewWave);
	virtual void OnInitializeOscCtrlValue();

	virtual void OnSetFxTimeRatioValue();
	virtual void OnStoreFxTimeRatioValue();
	virtual void OnInitializeFxTimeRatioValue();
	virtual void OnInitializeFxTimeRatioValueByFxTypeChanged();

	int32_t GetOscCtrlMemory(int32_t iTimbre, int32_t iPlace) const;
	int32_t GetSavedOscMode() const { return m_iSavedOscMode; }

	CX7358ProgramData(const CX7358ProgramData& other) = default;

private:
	void ReadOscState(int32_t iTimbre, int32_t& iWave, int32_t& iMode);

	uint8_t m_auData[kX7358ProgramBlockSize];
	char m_acName[kX7358ProgramNameLength + 1];
};
