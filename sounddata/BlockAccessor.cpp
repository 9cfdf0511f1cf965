/*
 * Copies parts of a bank list into self-describing blocks and writes such blocks back.
 * GetBlockData puts a header into a new block and lets the getter of the type append the payload;
 * SetBlockData checks type and payload size once and then passes a bare pointer to the matching
 * setter. Getter and setter of a type must therefore agree on the layout and on the entry in
 * kPayloadSizes. Program parts are reached by fixed byte offsets into the program's data. A single
 * process-wide accessor is kept here between CreateBlockAccessor and DestroyBlockAccessor.
 */
#include "sounddata/BlockAccessor.h"

#include "sounddata/BankList.h"
#include "sounddata/Global.h"
#include "sounddata/ProgramList.h"

#include <cstring>

// The row number is the block type, so the rows must keep the order of the kType values.
const char CBlockAccessor::m_asClipboardTypes[kNumTypes][CBlockData::kTypeNameSize] = {
	"X30475Null     ", "X30475ProgSet  ", "X30475Program  ", "X30475Timbre   ", "X30475Mfx      ",
	"X30475MfxSet   ", "X30475Vocoder  ", "X30475Arp      ", "X30475Global   ", "X30475Ribbon\t",
};

namespace
{
constexpr int32_t kTimbreAreaOffset = static_cast<int32_t>(kX7358TimbreAreaOffset);
constexpr int32_t kTimbreAreaSize = static_cast<int32_t>(kX7358TimbreAreaSize);
constexpr int32_t kMfxOffset = static_cast<int32_t>(kX7358MfxAreaOffset);
constexpr int32_t kMfxSize = 24;
constexpr int32_t kMfxSetSize = 48;
constexpr int32_t kVocoderOffset = static_cast<int32_t>(kX7358VocoderAreaOffset);
constexpr int32_t kVocoderSize = static_cast<int32_t>(kX7358VocoderAreaSize);
// The twelve arpeggiator bytes cover 334 to 345, and the five ribbon bytes follow directly at 346
// to 350.
constexpr int32_t kArpCommonOffset = 334;
constexpr int32_t kArpBytes = 12;
constexpr int32_t kRibbonOffset = 346;
constexpr int32_t kRibbonBytes = 5;
// "Long Ribbon (Filter) Intensity" inside a timbre area.
constexpr int32_t kRibbonFilterIntensity = 91;
constexpr int kVoiceByte = 8;
// Bits 4 and 5 of the voice byte hold the arpeggiator assignment; the other six bits do not belong
// to the arpeggiator block.
constexpr uint8_t kArpAssignMask = 0x30;

// Indexed by block type. The setters get no length, so these sizes are what keeps them from
// reading past the payload. The arpeggiator and ribbon entries count one extra byte for a value
// stored away from their main run: 12 + 1 = 13 and 5 + 1 = 6.
constexpr int32_t kPayloadSizes[CBlockAccessor::kNumTypes] = {
	0,
	CProgramList::kNumPrograms * kProgramRecordSize,
	kProgramRecordSize,
	kTimbreAreaSize,
	kMfxSize,
	kMfxSetSize,
	kVocoderSize,
	kArpBytes + 1,
	static_cast<int32_t>(kX7358GlobalBlockSize),
	kRibbonBytes + 1,
};

std::unique_ptr<CBlockAccessor> s_pBlockAccessor;

// Gives null for a missing list, a missing program bank or a number out of range. Since the number
// is unsigned, a converted -1 becomes a huge value and fails the same test.
CProgram* FindProgram(CBankList* pBankList, uint32_t uProgram)
{
	if (pBankList == nullptr || uProgram >= static_cast<uint32_t>(CProgramList::kNumPrograms))
		return nullptr;
	CProgramList* programs = pBankList->GetProgramList();
	return programs != nullptr ? programs->GetProgram(static_cast<int32_t>(uProgram)) : nullptr;
}

// Does no range check: callers test IsTimbre first, or loop below kX7358NumTimbres.
uint8_t* TimbreArea(CProgram* pProgram, uint32_t uTimbre)
{
	return pProgram->GetDataPtr() + kTimbreAreaOffset + kTimbreAreaSize * static_cast<int32_t>(uTimbre);
}

bool IsTimbre(uint32_t uTimbre)
{
	return uTimbre < kX7358NumTimbres;
}

void AppendBytes(CBlockData& block, const void* pData, int32_t iCount)
{
	block.Append(pData, iCount);
}
}  // namespace

CBlockAccessor::CBlockAccessor(CBlockClipboardRegistry* pRegistry) : m_auClipboardTypes{}
{
	if (pRegistry == nullptr)
		return;
	for (uint32_t type = 0; type < kNumTypes; ++type)
		m_auClipboardTypes[type] = pRegistry->RegisterType(m_asClipboardTypes[type]);
}

// Returns 0 for an unknown type, which is also the answer for every type when no registry was
// given.
uintptr_t CBlockAccessor::GetClipboardType(uint32_t uType) const
{
	return uType < kNumTypes ? m_auClipboardTypes[uType] : 0;
}

bool CBlockAccessor::IsBlockType(const CBlockData* pBlock, uint32_t uType)
{
	// The header test has to stand beside the type test: a block that is too short reports type 0
	// and would otherwise pass as kTypeNull.
	return pBlock != nullptr && pBlock->HasHeader() && uType < kNumTypes && pBlock->GetBlockType() == uType;
}

int32_t CBlockAccessor::GetBlockPayloadSize(uint32_t uType)
{
	return uType < kNumTypes ? kPayloadSizes[uType] : -1;
}

// The program, timbre and index numbers go into the header as given, even when they turn out not
// to exist. Callers tell success by the payload size, since the returned pointer is not null in
// either case.
std::unique_ptr<CBlockData> CBlockAccessor::GetBlockData(CBankList* pBankList, uint32_t uType, uint32_t uProgram,
                                                         uint32_t uTimbre, uint32_t uIndex) const
{
	auto block = std::make_unique<CBlockData>();
	if (uType >= kNumTypes)
		return block;
	block->InitAndSetupHeader(m_asClipboardTypes[uType], uType, uProgram, uTimbre, uIndex);
	bool filled = true;
	switch (uType)
	{
	case kTypeProgramSet: filled = GetBlockProgramSet(*block, pBankList); break;
	case kTypeProgram: filled = GetBlockProgram(*block, pBankList, uProgram); break;
	case kTypeTimbre: filled = GetBlockTimbre(*block, pBankList, uProgram, uTimbre); break;
	// For an effect block the timbre argument carries the effect number, 0 or 1.
	case kTypeMfx: filled = GetBlockMfx(*block, pBankList, uProgram, uTimbre); break;
	case kTypeMfxSet: filled = GetBlockMfxSet(*block, pBankList, uProgram); break;
	case kTypeVocoder: filled = GetBlockVocoder(*block, pBankList, uProgram); break;
	case kTypeArpeggiator: filled = GetBlockArpeggiator(*block, pBankList, uProgram); break;
	case kTypeGlobal: filled = GetBlockGlobal(*block, pBankList); break;
	case kTypeRibbon: filled = GetBlockRibbon(*block, pBankList, uProgram, uTimbre); break;
	default: break;
	}
	// Cuts the block back to its 32 header bytes. SetBlockData then refuses it, because a payload
	// of 0 bytes does not match the size of the type.
	if (!filled)
		block->SetSize(CBlockData::kHeaderSize, false);
	return block;
}

// The target comes from the arguments; the program and timbre numbers in the header are not
// consulted, so a block cut from program 3 can be applied to program 10.
bool CBlockAccessor::SetBlockData(CBankList* pBankList, const CBlockData* pBlock, uint32_t uType, uint32_t uProgram,
                                  uint32_t uTimbre, uint32_t /*uIndex*/) const
{
	// The size must match exactly: a single effect needs 24 payload bytes, thus a block of 56
	// bytes with its header.
	if (!IsBlockType(pBlock, uType) || pBlock->GetBlockDataSize() != kPayloadSizes[uType])
		return false;
	const uint8_t* payload = pBlock->GetBlockDataPtr();
	switch (uType)
	{
	case kTypeProgramSet: return SetBlockProgramSet(payload, pBankList);
	case kTypeProgram: return SetBlockProgram(payload, pBankList, uProgram);
	case kTypeTimbre: return SetBlockTimbre(payload, pBankList, uProgram, uTimbre);
	case kTypeMfx: return SetBlockMfx(payload, pBankList, uProgram, uTimbre);
	case kTypeMfxSet: return SetBlockMfxSet(payload, pBankList, uProgram);
	case kTypeVocoder: return SetBlockVocoder(payload, pBankList, uProgram);
	case kTypeArpeggiator: return SetBlockArpeggiator(payload, pBankList, uProgram);
	case kTypeGlobal: return SetBlockGlobal(payload, pBankList);
	case kTypeRibbon: return SetBlockRibbon(payload, pBankList, uProgram, uTimbre);
	// A null block of just a header passes the size test with 0 bytes and ends here, as there is
	// nothing to apply.
	default: return false;
	}
}

bool CBlockAccessor::GetBlockProgramSet(CBlockData& block, CBankList* pBankList) const
{
	CProgramList* programs = pBankList != nullptr ? pBankList->GetProgramList() : nullptr;
	if (programs == nullptr)
		return false;
	// The records lie back to back in program order; SetBlockProgramSet finds record i at
	// kProgramRecordSize * i.
	for (int32_t i = 0; i < CProgramList::kNumPrograms; ++i)
		AppendBytes(block, &programs->GetProgram(i)->GetRecord(), kProgramRecordSize);
	return true;
}

bool CBlockAccessor::GetBlockProgram(CBlockData& block, CBankList* pBankList, uint32_t uProgram) const
{
	CProgram* program = FindProgram(pBankList, uProgram);
	if (program == nullptr)
		return false;
	AppendBytes(block, &program->GetRecord(), kProgramRecordSize);
	return true;
}

bool CBlockAccessor::GetBlockTimbre(CBlockData& block, CBankList* pBankList, uint32_t uProgram,
                                    uint32_t uTimbre) const
{
	CProgram* program = FindProgram(pBankList, uProgram);
	if (program == nullptr || !IsTimbre(uTimbre))
		return false;
	AppendBytes(block, TimbreArea(program, uTimbre), kTimbreAreaSize);
	return true;
}

bool CBlockAccessor::GetBlockMfx(CBlockData& block, CBankList* pBankList, uint32_t uProgram, uint32_t uEffect) const
{
	CProgram* program = FindProgram(pBankList, uProgram);
	if (program == nullptr || uEffect > 1)
		return false;
	// Effect 1 starts 24 bytes after effect 0, so the pair forms the 48-byte run that
	// GetBlockMfxSet copies in one piece.
	AppendBytes(block, program->GetDataPtr() + kMfxOffset + kMfxSize * static_cast<int32_t>(uEffect), kMfxSize);
	return true;
}

bool CBlockAccessor::GetBlockMfxSet(CBlockData& block, CBankList* pBankList, uint32_t uProgram) const
{
	CProgram* program = FindProgram(pBankList, uProgram);
	if (program == nullptr)
		return false;
	AppendBytes(block, program->GetDataPtr() + kMfxOffset, kMfxSetSize);
	return true;
}

bool CBlockAccessor::GetBlockVocoder(CBlockData& block, CBankList* pBankList, uint32_t uProgram) const
{
	CProgram* program = FindProgram(pBankList, uProgram);
	if (program == nullptr)
		return false;
	AppendBytes(block, program->GetDataPtr() + kVocoderOffset, kVocoderSize);
	return true;
}

bool CBlockAccessor::GetBlockArpeggiator(CBlockData& block, CBankList* pBankList, uint32_t uProgram) const
{
	CProgram* program = FindProgram(pBankList, uProgram);
	if (program == nullptr)
		return false;
	const uint8_t* data = program->GetDataPtr();
	AppendBytes(block, data + kArpCommonOffset, kArpBytes);
	// The assignment is moved down to bits 0 and 1 and becomes payload byte 12: a voice byte of
	// 0x25 gives (0x25 & 0x30) >> 4 = 2.
	const uint8_t assign = static_cast<uint8_t>((data[kVoiceByte] & kArpAssignMask) >> 4);
	AppendBytes(block, &assign, 1);
	return true;
}

bool CBlockAccessor::GetBlockGlobal(CBlockData& block, CBankList* pBankList) const
{
	CGlobal* global = pBankList != nullptr ? pBankList->GetGlobal() : nullptr;
	if (global == nullptr)
		return false;
	AppendBytes(block, global->GetDataPtr(), static_cast<int32_t>(kX7358GlobalBlockSize));
	return true;
}

// Joins the five bytes common to the program with the filter intensity of the chosen timbre, which
// becomes payload byte 5.
bool CBlockAccessor::GetBlockRibbon(CBlockData& block, CBankList* pBankList, uint32_t uProgram,
                                    uint32_t uTimbre) const
{
	CProgram* program = FindProgram(pBankList, uProgram);
	if (program == nullptr || !IsTimbre(uTimbre))
		return false;
	AppendBytes(block, program->GetDataPtr() + kRibbonOffset, kRibbonBytes);
	AppendBytes(block, TimbreArea(program, uTimbre) + kRibbonFilterIntensity, 1);
	return true;
}

bool CBlockAccessor::SetBlockProgramSet(const uint8_t* pPayload, CBankList* pBankList) const
{
	CProgramList* programs = pBankList != nullptr ? pBankList->GetProgramList() : nullptr;
	if (programs == nullptr)
		return false;
	for (int32_t i = 0; i < CProgramList::kNumPrograms; ++i)
	{
		CProgram* program = programs->GetProgram(i);
		program->SetRecordBytes(pPayload + kProgramRecordSize * i);
		// Has to follow SetRecordBytes so that it works on the new record. The setters that
		// replace a record or a timbre area make this call; the effect, vocoder, arpeggiator and
		// ribbon setters do not.
		program->InitializeOscCtrlValue();
	}
	return true;
}

bool CBlockAccessor::SetBlockProgram(const uint8_t* pPayload, CBankList* pBankList, uint32_t uProgram) const
{
	CProgram* program = FindProgram(pBankList, uProgram);
	if (program == nullptr)
		return false;
	program->SetRecordBytes(pPayload);
	program->InitializeOscCtrlValue();
	return true;
}

// Replaces one timbre area but keeps the target's ribbon filter intensity instead of the one in
// the payload.
bool CBlockAccessor::SetBlockTimbre(const uint8_t* pPayload, CBankList* pBankList, uint32_t uProgram,
                                    uint32_t uTimbre) const
{
	CProgram* program = FindProgram(pBankList, uProgram);
	if (program == nullptr || !IsTimbre(uTimbre))
		return false;
	// Must be read before the copy, which overwrites this byte. With 70 in the target and 64 in
	// the payload, the copy puts in 64 and the loop then writes 70 back.
	const uint8_t intensity = TimbreArea(program, uTimbre)[kRibbonFilterIntensity];
	std::memcpy(TimbreArea(program, uTimbre), pPayload, kTimbreAreaSize);
	// The loop covers all timbres, not just the replaced one, so that they share one intensity, as
	// they do after SetBlockRibbon.
	for (uint32_t timbre = 0; timbre < kX7358NumTimbres; ++timbre)
		TimbreArea(program, timbre)[kRibbonFilterIntensity] = intensity;
	program->InitializeOscCtrlValue();
	return true;
}

bool CBlockAccessor::SetBlockMfx(const uint8_t* pPayload, CBankList* pBankList, uint32_t uProgram,
                                 uint32_t uEffect) const
{
	CProgram* program = FindProgram(pBankList, uProgram);
	if (program == nullptr || uEffect > 1)
		return false;
	std::memcpy(program->GetDataPtr() + kMfxOffset + kMfxSize * static_cast<int32_t>(uEffect), pPayload, kMfxSize);
	return true;
}

bool CBlockAccessor::SetBlockMfxSet(const uint8_t* pPayload, CBankList* pBankList, uint32_t uProgram) const
{
	CProgram* program = FindProgram(pBankList, uProgram);
	if (program == nullptr)
		return false;
	// Replaces both effects at once; the order of the two 24-byte halves is the one GetBlockMfxSet
	// copied.
	std::memcpy(program->GetDataPtr() + kMfxOffset, pPayload, kMfxSetSize);
	return true;
}

bool CBlockAccessor::SetBlockVocoder(const uint8_t* pPayload, CBankList* pBankList, uint32_t uProgram) const
{
	CProgram* program = FindProgram(pBankList, uProgram);
	if (program == nullptr)
		return false;
	std::memcpy(program->GetDataPtr() + kVocoderOffset, pPayload, kVocoderSize);
	return true;
}

// Applies only part of the 13 bytes: payload bytes 0, 1 and 3 are present in the block but are
// skipped.
bool CBlockAccessor::SetBlockArpeggiator(const uint8_t* pPayload, CBankList* pBankList, uint32_t uProgram) const
{
	CProgram* program = FindProgram(pBankList, uProgram);
	if (program == nullptr)
		return false;
	uint8_t* data = program->GetDataPtr();
	// The tempo (334-335) and byte 337 stay the target's.
	data[336] = pPayload[2];
	// Payload byte n belongs to data byte 334 + n, so bytes 4 to 11 land on 338 to 345.
	std::memcpy(data + 338, pPayload + 4, 8);
	// Only bits 4 and 5 change. A voice byte of 0xC5 with assignment 2 becomes 0xC5 | 0x20 = 0xE5;
	// the & 3 keeps a larger payload value from spilling into bits 6 and 7.
	data[kVoiceByte] = static_cast<uint8_t>((data[kVoiceByte] & ~kArpAssignMask) | ((pPayload[12] & 3) << 4));
	return true;
}

bool CBlockAccessor::SetBlockGlobal(const uint8_t* pPayload, CBankList* pBankList) const
{
	CGlobal* global = pBankList != nullptr ? pBankList->GetGlobal() : nullptr;
	if (global == nullptr)
		return false;
	std::memcpy(global->GetDataPtr(), pPayload, kX7358GlobalBlockSize);
	return true;
}

// The timbre argument has no effect here: the one intensity in the payload goes to every timbre of
// the program.
bool CBlockAccessor::SetBlockRibbon(const uint8_t* pPayload, CBankList* pBankList, uint32_t uProgram,
                                    uint32_t /*uTimbre*/) const
{
	CProgram* program = FindProgram(pBankList, uProgram);
	if (program == nullptr)
		return false;
	std::memcpy(program->GetDataPtr() + kRibbonOffset, pPayload, kRibbonBytes);
	for (uint32_t timbre = 0; timbre < kX7358NumTimbres; ++timbre)
		TimbreArea(program, timbre)[kRibbonFilterIntensity] = pPayload[kRibbonBytes];
	return true;
}

CBlockAccessor* CreateBlockAccessor(CBlockClipboardRegistry* pRegistry)
{
	// A second call replaces the accessor and destroys the earlier one, so pointers obtained
	// before it must no longer be used.
	s_pBlockAccessor = std::make_unique<CBlockAccessor>(pRegistry);
	return s_pBlockAccessor.get();
}

void DestroyBlockAccessor()
{
	s_pBlockAccessor.reset();
}

// Null before CreateBlockAccessor and again after DestroyBlockAccessor; the caller does not own
// the result.
CBlockAccessor* GetBlockAccessor()
{
	return s_pBlockAccessor.get();
}
