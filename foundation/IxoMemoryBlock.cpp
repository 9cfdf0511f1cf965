/*
 * Keeps a byte buffer on the C heap and funnels growth and shrinking through SetSize, which
 * updates pointer and size together. Constructors, assignment, Append and RemoveSection build on
 * it and copy or move the bytes themselves. Copies are deep, so two blocks don't share storage.
 * CopyTo and CopyFrom clip to the current size instead of resizing.
 */
#include "foundation/IxoMemoryBlock.h"

#include <cstdlib>
#include <cstring>
#include <new>

CIxoMemoryBlock::CIxoMemoryBlock() : m_pData(nullptr), m_iSize(0) {}

// Delegates first so that SetSize starts from a null pointer and size 0, which realloc treats as a
// plain allocation.
CIxoMemoryBlock::CIxoMemoryBlock(const void* pData, int32_t iSize) : CIxoMemoryBlock()
{
	if (pData == nullptr || iSize < 1)
		return;
	SetSize(iSize, false);
	std::memcpy(m_pData, pData, static_cast<size_t>(iSize));
}

CIxoMemoryBlock::CIxoMemoryBlock(const CIxoMemoryBlock& other) : CIxoMemoryBlock(other.m_pData, other.m_iSize) {}

CIxoMemoryBlock::CIxoMemoryBlock(int32_t iSize, bool bZero) : CIxoMemoryBlock()
{
	SetSize(iSize, bZero);
}

CIxoMemoryBlock::~CIxoMemoryBlock()
{
	Free();
}

void CIxoMemoryBlock::Free()
{
	std::free(m_pData);
	m_pData = nullptr;
	m_iSize = 0;
}

CIxoMemoryBlock& CIxoMemoryBlock::operator=(const CIxoMemoryBlock& other)
{
	if (this == &other)
		return *this;
	if (other.m_iSize < 1) {
		Free();
		return *this;
	}
	SetSize(other.m_iSize, false);
	std::memcpy(m_pData, other.m_pData, static_cast<size_t>(m_iSize));
	return *this;
}

bool CIxoMemoryBlock::operator==(const CIxoMemoryBlock& other) const
{
	if (m_iSize != other.m_iSize)
		return false;
	if (m_iSize < 1)
		return true;
	return std::memcmp(m_pData, other.m_pData, static_cast<size_t>(m_iSize)) == 0;
}

void CIxoMemoryBlock::SetSize(int32_t iSize, bool bZeroNew)
{
	if (iSize == m_iSize)
		return;
	if (iSize < 1) {
		Free();
		return;
	}
	void* pNew = std::realloc(m_pData, static_cast<size_t>(iSize));
	// A failed realloc keeps the old memory, and both fields are still untouched, so the block
	// stays valid when this throws.
	if (pNew == nullptr)
		throw std::bad_alloc();
	m_pData = static_cast<uint8_t*>(pNew);
	if (bZeroNew && iSize > m_iSize)
		std::memset(m_pData + m_iSize, 0, static_cast<size_t>(iSize - m_iSize));
	m_iSize = iSize;
}

void CIxoMemoryBlock::EnsureSize(int32_t iSize, bool bZeroNew)
{
	if (m_iSize < iSize)
		SetSize(iSize, bZeroNew);
}

void CIxoMemoryBlock::Append(const void* pData, int32_t iCount)
{
	if (iCount < 1 || pData == nullptr)
		return;
	const int32_t iOldSize = m_iSize;
	SetSize(iOldSize + iCount, false);
	std::memcpy(m_pData + iOldSize, pData, static_cast<size_t>(iCount));
}

void CIxoMemoryBlock::RemoveSection(int32_t iOffset, int32_t iCount)
{
	if (iOffset <= 0 || iOffset >= m_iSize)
		return;
	// Summed in 64 bits so a huge iCount can't overflow; a section reaching the end needs only a
	// shrink.
	if (static_cast<int64_t>(iOffset) + iCount >= m_iSize) {
		SetSize(iOffset, false);
		return;
	}
	if (iCount < 1)
		return;
	// The ranges may overlap, hence memmove. With 10 bytes, offset 2 and count 3, bytes 5 to 9
	// move to 2 and the size becomes 7.
	std::memmove(m_pData + iOffset, m_pData + iOffset + iCount, static_cast<size_t>(m_iSize - iOffset - iCount));
	SetSize(m_iSize - iCount, false);
}

void CIxoMemoryBlock::CopyTo(void* pDestination, int32_t iOffset, int32_t iCount) const
{
	if (pDestination == nullptr || iCount < 1)
		return;
	auto* pOut = static_cast<uint8_t*>(pDestination);
	int64_t iAvailable = 0;
	if (iOffset >= 0 && iOffset < m_iSize)
		iAvailable = m_iSize - iOffset;
	// Whatever lies beyond the block is zero-filled: size 10, offset 8 and count 5 copy 2 bytes
	// and clear 3. A negative offset yields zeros only.
	const int64_t iCopied = iAvailable < iCount ? iAvailable : iCount;
	if (iCopied > 0)
		std::memcpy(pOut, m_pData + iOffset, static_cast<size_t>(iCopied));
	std::memset(pOut + iCopied, 0, static_cast<size_t>(iCount - iCopied));
}

void CIxoMemoryBlock::CopyFrom(const void* pSource, int32_t iOffset, int32_t iCount)
{
	if (pSource == nullptr || iCount < 1 || iOffset < 0 || iOffset >= m_iSize)
		return;
	const int64_t iRoom = m_iSize - iOffset;
	const int64_t iCopied = iRoom < iCount ? iRoom : iCount;
	std::memcpy(m_pData + iOffset, pSource, static_cast<size_t>(iCopied));
}
