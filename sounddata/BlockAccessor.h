#pragma once

#include "sounddata/BlockData.h"

#include <cstdint>
#include <memory>

class CBankList;

// The clipboard's type registry as the block accessor needs it; the framework's clipboard implements
// it. Type ids are pointer-sized handles.
class CBlockClipboardRegistry
{
public:
	virtual ~CBlockClipboardRegistry() = default;
	virtual uintptr_t RegisterType(const char* pName) = 0;
};

// Cuts typed data blocks out of a bank list and puts them back.
class CBlockAccessor
{
public:
	enum : uint32_t
	{
		kTypeNull = 0,
		kTypeProgramSet = 1,
		kTypeProgram = 2,
		kTypeTimbre = 3,
		kTypeMfx = 4,
		kTypeMfxSet = 5,
		kTypeVocoder = 6,
		kTypeArpeggiator = 7,
		kTypeGlobal = 8,
		kTypeRibbon = 9,
		kNumTypes = 10,
	};
	static const char m_asClipboardTypes[kNumTypes][CBlockData::kTypeNameSize];

	// Registers the ten type names with the registry (none: every clipboard type is 0).
	explicit CBlockAccessor(CBlockClipboardRegistry* pRegistry = nullptr);
	CBlockAccessor(const CBlockAccessor&) = delete;
	CBlockAccessor& operator=(const CBlockAccessor&) = delete;

	// A new block: the header and the payload cut from the bank list; the header alone when the bank,
	// program, timbre or effect is missing; an empty block for an unknown type.
	std::unique_ptr<CBlockData> GetBlockData(CBankList* pBankList, uint32_t uType, uint32_t uProgram,
	                                         uint32_t uTimbre, uint32_t uIndex) const;
	// Applies a block of that type when its payload has the type's size and the target exists; true
	// when applied. The modified flag and the window messages are the caller's.
	bool SetBlockData(CBankList* pBankList, const CBlockData* pBlock, uint32_t uType, uint32_t uProgram,
	                  uint32_t uTimbre, uint32_t uIndex) const;

	uintptr_t GetClipboardType(uint32_t uType) const;
	static bool IsBlockType(const CBlockData* pBlock, uint32_t uType);
	// Payload size of a type; -1 for an unknown one.
	static int32_t GetBlockPayloadSize(uint32_t uType);

	// One pair per type: the payload of a block that already holds its header.
	bool GetBlockProgramSet(CBlockData& block, CBankList* pBankList) const;
	bool GetBlockProgram(CBlockData& block, CBankList* pBankList, uint32_t uProgram) const;
	bool GetBlockTimbre(CBlockData& block, CBankList* pBankList, uint32_t uProgram, uint32_t uTimbre) const;
	bool GetBlockMfx(CBlockData& block, CBankList* pBankList, uint32_t uProgram, uint32_t uEffect) const;
	bool GetBlockMfxSet(CBlockData& block, CBankList* pBankList, uint32_t uProgram) const;
	bool GetBlockVocoder(CBlockData& block, CBankList* pBankList, uint32_t uProgram) const;
	bool GetBlockArpeggiator(CBlockData& block, CBankList* pBankList, uint32_t uProgram) const;
	bool GetBlockGlobal(CBlockData& block, CBankList* pBankList) const;
	bool GetBlockRibbon(CBlockData& block, CBankList* pBankList, uint32_t uProgram, uint32_t uTimbre) const;

	bool SetBlockProgramSet(const uint8_t* pPayload, CBankList* pBankList) const;
	bool SetBlockProgram(const uint8_t* pPayload, CBankList* pBankList, uint32_t uProgram) const;
	bool SetBlockTimbre(const uint8_t* pPayload, CBankList* pBankList, uint32_t uProgram, uint32_t uTimbre) const;
	bool SetBlockMfx(const uint8_t* pPayload, CBankList* pBankList, uint32_t uProgram, uint32_t uEffect) const;
	bool SetBlockMfxSet(const uint8_t* pPayload, CBankList* pBankList, uint32_t uProgram) const;
	bool SetBlockVocoder(const uint8_t* pPayload, CBankList* pBankList, uint32_t uProgram) const;
	bool SetBlockArpeggiator(const uint8_t* pPayload, CBankList* pBankList, uint32_t uProgram) const;
	bool SetBlockGlobal(const uint8_t* pPayload, CBankList* pBankList) const;
	bool SetBlockRibbon(const uint8_t* pPayload, CBankList* pBankList, uint32_t uProgram, uint32_t uTimbre) const;

private:
	uintptr_t m_auClipboardTypes[kNumTypes];
};

// The one block accessor of the process, made at start-up and released at exit.
CBlockAccessor* CreateBlockAccessor(CBlockClipboardRegistry* pRegistry);
void DestroyBlockAccessor();
CBlockAccessor* GetBlockAccessor();
