#pragma once

#include "foundation/IxoMemoryBlock.h"

// A memory block tagged with an identifier of up to 8 characters; parameter blocks and
// clipboard data travel in it.
class CVemoMemoryBlock : public CIxoMemoryBlock
{
public:
	static constexpr int kIdLength = 8;

	CVemoMemoryBlock();
	explicit CVemoMemoryBlock(const char* pId);
	CVemoMemoryBlock(const char* pId, int32_t iSize, bool bZero);
	CVemoMemoryBlock(const char* pId, const CIxoMemoryBlock& other);
	CVemoMemoryBlock(const char* pId, const void* pData, int32_t iSize);
	CVemoMemoryBlock(const CVemoMemoryBlock& other);
	~CVemoMemoryBlock() override;

	virtual void SetId(const char* pId);
	virtual const char* GetId() const;
	virtual bool IsId(const char* pId) const;

	CVemoMemoryBlock& operator=(const CVemoMemoryBlock& other);
	bool operator==(const CVemoMemoryBlock& other) const;
	bool operator!=(const CVemoMemoryBlock& other) const { return !(*this == other); }

private:
	char m_acId[kIdLength + 1];
};
