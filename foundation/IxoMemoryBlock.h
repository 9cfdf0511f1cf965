/*
 * Owns a byte buffer whose size is a signed 32-bit count, copies it deeply and releases it on
 * destruction.
 */
#pragma once

#include <cstdint>

// A resizable heap byte block. The data pointer is null whenever the size is 0.
class CIxoMemoryBlock
{
public:
	CIxoMemoryBlock();
	CIxoMemoryBlock(const void* pData, int32_t iSize);
	CIxoMemoryBlock(const CIxoMemoryBlock& other);
	CIxoMemoryBlock(int32_t iSize, bool bZero);
	virtual ~CIxoMemoryBlock();

	CIxoMemoryBlock& operator=(const CIxoMemoryBlock& other);
	bool operator==(const CIxoMemoryBlock& other) const;
	bool operator!=(const CIxoMemoryBlock& other) const { return !(*this == other); }

	// Reallocation may move the bytes, so pointers from GetData don't survive a size change.
	// bZeroNew clears just the added tail.
	void SetSize(int32_t iSize, bool bZeroNew);
	// Grows only: a block that is already large enough keeps its size.
	void EnsureSize(int32_t iSize, bool bZeroNew);
	void Append(const void* pData, int32_t iCount);
	void RemoveSection(int32_t iOffset, int32_t iCount);
	void CopyTo(void* pDestination, int32_t iOffset, int32_t iCount) const;
	void CopyFrom(const void* pSource, int32_t iOffset, int32_t iCount);

	void* GetData() { return m_pData; }
	const void* GetData() const { return m_pData; }
	int32_t GetSize() const { return m_iSize; }
	bool IsEmpty() const { return m_iSize <= 0; }

private:
	void Free();

	uint8_t* m_pData;
	int32_t m_iSize;
};
