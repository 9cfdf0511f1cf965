/*
 * Adds an identifier to CIxoMemoryBlock: constructors hand size and data to the base and store the
 * identifier through SetId. Copying, assigning and comparing cover both the base contents and the
 * identifier.
 */
#include "foundation/VemoMemoryBlock.h"

#include <cstring>

CVemoMemoryBlock::CVemoMemoryBlock() : m_acId{} {}

CVemoMemoryBlock::CVemoMemoryBlock(const char* pId) : m_acId{}
{
	SetId(pId);
}

CVemoMemoryBlock::CVemoMemoryBlock(const char* pId, int32_t iSize, bool bZero) : CIxoMemoryBlock(iSize, bZero), m_acId{}
{
	SetId(pId);
}

CVemoMemoryBlock::CVemoMemoryBlock(const char* pId, const CIxoMemoryBlock& other) : CIxoMemoryBlock(other), m_acId{}
{
	SetId(pId);
}

CVemoMemoryBlock::CVemoMemoryBlock(const char* pId, const void* pData, int32_t iSize)
	: CIxoMemoryBlock(pData, iSize), m_acId{}
{
	SetId(pId);
}

CVemoMemoryBlock::CVemoMemoryBlock(const CVemoMemoryBlock& other) : CIxoMemoryBlock(other), m_acId{}
{
	std::memcpy(m_acId, other.m_acId, sizeof(m_acId));
}

CVemoMemoryBlock::~CVemoMemoryBlock() = default;

// Clearing the array first leaves short names zero-padded, and the ninth byte ends a full one:
// ABCDEFGHIJ is stored as ABCDEFGH. Null gives an empty identifier.
void CVemoMemoryBlock::SetId(const char* pId)
{
	std::memset(m_acId, 0, sizeof(m_acId));
	if (pId != nullptr)
		std::strncpy(m_acId, pId, kIdLength);
	m_acId[kIdLength] = 0;
}

const char* CVemoMemoryBlock::GetId() const
{
	return m_acId;
}

// Only the first 8 characters count, so a longer pId matches its shortened form.
bool CVemoMemoryBlock::IsId(const char* pId) const
{
	if (pId == nullptr)
		return false;
	return std::strncmp(m_acId, pId, kIdLength) == 0;
}

CVemoMemoryBlock& CVemoMemoryBlock::operator=(const CVemoMemoryBlock& other)
{
	if (this == &other)
		return *this;
	CIxoMemoryBlock::operator=(other);
	std::memcpy(m_acId, other.m_acId, sizeof(m_acId));
	return *this;
}

bool CVemoMemoryBlock::operator==(const CVemoMemoryBlock& other) const
{
	return CIxoMemoryBlock::operator==(other) && std::strncmp(m_acId, other.m_acId, kIdLength) == 0;
}
