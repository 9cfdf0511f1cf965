/*
 * Builds and reads the 32-byte header in front of a block's payload. InitAndSetupHeader starts the
 * block afresh, and payload bytes are appended after it. The readers first ask HasHeader, so a
 * shorter block counts as plain data with header words of 0.
 */
#include "sounddata/BlockData.h"

#include <algorithm>
#include <cstring>

void CBlockData::InitAndSetupHeader(const char* pName, uint32_t uType, uint32_t uProgram, uint32_t uTimbre,
                                    uint32_t uIndex)
{
	uint8_t header[kHeaderSize];
	// Blanks go in first, so a name shorter than 16 bytes is padded and a name of 16 has no
	// terminator.
	std::memset(header, ' ', kTypeNameSize);
	if (pName != nullptr)
		std::memcpy(header, pName, strnlen(pName, kTypeNameSize));
	const uint32_t words[4] = {uType, uProgram, uTimbre, uIndex};
	// Shifting fixes the byte order on any host: program 300 (0x12C) is stored as 2C 01 00 00.
	for (int w = 0; w < 4; ++w)
		for (int b = 0; b < 4; ++b)
			header[kTypeNameSize + 4 * w + b] = static_cast<uint8_t>(words[w] >> (8 * b));
	SetSize(0, false);
	Append(header, kHeaderSize);
}

uint32_t CBlockData::GetHeaderWord(int32_t iOffset) const
{
	if (!HasHeader())
		return 0;
	const uint8_t* p = static_cast<const uint8_t*>(GetData()) + iOffset;
	return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
	       (static_cast<uint32_t>(p[3]) << 24);
}

bool CBlockData::GetBlockTypeString(char* pBuffer, int32_t iSize) const
{
	if (pBuffer == nullptr || iSize < 1)
		return false;
	pBuffer[0] = '\0';
	if (!HasHeader())
		return false;
	const char* name = static_cast<const char*>(GetData());
	int32_t length = kTypeNameSize;
	while (length > 0 && (name[length - 1] == ' ' || name[length - 1] == '\0'))
		--length;
	// A small buffer shortens the name, and the result is still true.
	length = std::min(length, iSize - 1);
	std::memcpy(pBuffer, name, static_cast<size_t>(length));
	pBuffer[length] = '\0';
	return true;
}

uint8_t* CBlockData::GetBlockDataPtr()
{
	uint8_t* data = static_cast<uint8_t*>(GetData());
	return HasHeader() ? data + kHeaderSize : data;
}

const uint8_t* CBlockData::GetBlockDataPtr() const
{
	const uint8_t* data = static_cast<const uint8_t*>(GetData());
	return HasHeader() ? data + kHeaderSize : data;
}

int32_t CBlockData::GetBlockDataSize() const
{
	return HasHeader() ? GetSize() - kHeaderSize : GetSize();
}
