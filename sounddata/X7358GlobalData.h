#pragma once

#include "sounddata/DoviData.h"
#include "sounddata/X7358GlobalParameterTable.h"

#include <cstdint>

inline constexpr uint64_t kX7358GlobalChunkSize = 224;
inline constexpr const char* kX7358GlobalChunkId = "30475GbD";

// The instrument's global settings: the 164-byte global block, filled with the initial global
// data from construction on.
class CX7358GlobalData : public CDoviGlobalData
{
public:
	CX7358GlobalData();
	~CX7358GlobalData() override;

	void Initialize() override;
	using CDoviGlobalData::Assign;
	// Copies the other's block only; versions and MD5 stay.
	bool Assign(const CVemoData* pOther) override;
	CX7358GlobalData& operator=(const CX7358GlobalData& other);

	bool LoadChunk(CIxoInputStream& input) override;
	bool SaveChunk(CIxoOutputStream& output) override;
	uint64_t GetChunkSize() const override;
	const char* GetBlockId() const override;
	uint8_t* GetDataPtr() override;
	uint64_t GetDataSize() const override;

	CX7358GlobalData(const CX7358GlobalData& other) = default;

	static const uint8_t sm_mInitGlobalData[kX7358GlobalBlockSize];

private:
	uint8_t m_auData[kX7358GlobalBlockSize];
};
