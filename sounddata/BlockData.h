#pragma once

#include "foundation/IxoMemoryBlock.h"

#include <cstdint>

// A typed data block of the clipboard and of drag and drop: a 32-byte header (type name blank-padded
// to 16 bytes, then type, program, timbre and index as little-endian u32) followed by the payload.
class CBlockData : public CIxoMemoryBlock
{
public:
	static constexpr int32_t kHeaderSize = 32;
	static constexpr int32_t kTypeNameSize = 16;

	CBlockData() = default;
	CBlockData(const void* pData, int32_t iSize) : CIxoMemoryBlock(pData, iSize) {}

	void InitAndSetupHeader(const char* pName, uint32_t uType, uint32_t uProgram, uint32_t uTimbre, uint32_t uIndex);

	uint32_t GetBlockType() const { return GetHeaderWord(16); }
	uint32_t GetBlockProgramNumber() const { return GetHeaderWord(20); }
	uint32_t GetBlockTimbreNumber() const { return GetHeaderWord(24); }
	uint32_t GetBlockIndex() const { return GetHeaderWord(28); }
	// The type name without its trailing blanks, terminated within iSize bytes.
	bool GetBlockTypeString(char* pBuffer, int32_t iSize) const;

	// The payload; the whole block when it is shorter than the header.
	uint8_t* GetBlockDataPtr();
	const uint8_t* GetBlockDataPtr() const;
	int32_t GetBlockDataSize() const;

	bool HasHeader() const { return GetSize() >= kHeaderSize; }

private:
	uint32_t GetHeaderWord(int32_t iOffset) const;
};
