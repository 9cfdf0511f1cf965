/*
 * Keeps the instrument's 164-byte global block and moves it to and from a chunk record. The block
 * starts as a copy of the initial table, and Initialize puts that table back later. Loading fills
 * the block from a stream and then takes a new digest. Saving writes the block, a run of fill
 * bytes and a digest calculated at that moment, so edits made through GetDataPtr are covered
 * without further steps.
 */
#include "sounddata/X7358GlobalData.h"

#include "foundation/IxoStream.h"
#include "sounddata/NativeChunk.h"

#include <cstring>

// clang-format off
const uint8_t CX7358GlobalData::sm_mInitGlobalData[kX7358GlobalBlockSize] = {
	0x00, 0x00, 0x04, 0x03, 0x00, 0x80, 0x12, 0x04, 0x01, 0x39, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // 0
	0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x64, 0x00, 0x00, // 16
	0x05, 0x03, 0x08, 0x09, 0x0F, 0x11, 0x12, 0x13, 0x14, 0x15, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x4A, // 32
	0x47, 0x4F, 0x1C, 0x1D, 0x1E, 0x44, 0x45, 0x52, 0x07, 0x0A, 0x53, 0x55, 0x56, 0x57, 0x58, 0x49, // 48
	0x4B, 0x46, 0x48, 0x59, 0x5A, 0x66, 0x4C, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x70, 0x6C, 0x6D, 0x6E, // 64
	0x73, 0x0C, 0x74, 0x0D, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, // 80
	0x00, 0x00, 0x00, 0x01, 0x00, 0x28, 0x41, 0x5A, 0x73, 0x82, 0x91, 0xAF, 0x00, 0x00, 0x00, 0x00, // 96
	// 112 to 163: zeros
};
// clang-format on

namespace
{
// The body is the 164-byte block, 12 fill bytes and a 16-byte MD5 digest: 164 + 12 + 16 = 192. A
// change to one part must be matched here.
constexpr int32_t kRecordBodySize = 192;
constexpr int32_t kRecordFillAfterBlock = 12;
} // namespace

CX7358GlobalData::CX7358GlobalData()
{
	std::memcpy(m_auData, sm_mInitGlobalData, sizeof(m_auData));
}

CX7358GlobalData::~CX7358GlobalData() = default;

void CX7358GlobalData::Initialize()
{
	// The digest is taken after the copy, so that it belongs to the restored bytes.
	std::memcpy(GetDataPtr(), sm_mInitGlobalData, kX7358GlobalBlockSize);
	CalcMd5();
}

bool CX7358GlobalData::Assign(const CVemoData* pOther)
{
	auto* pGlobal = dynamic_cast<const CDoviGlobalData*>(pOther);
	// The cast gives null for a null argument as well as for data of another kind, so both end
	// here with the block unchanged.
	if (pGlobal == nullptr)
		return false;
	// GetDataPtr is not const, hence the cast; the other object is only read. A larger block is
	// accepted, and its first 164 bytes are taken.
	auto* pMutable = const_cast<CDoviGlobalData*>(pGlobal);
	if (pMutable->GetDataSize() < kX7358GlobalBlockSize)
		return false;
	// Source and target must not overlap in memcpy, so assigning an object to itself skips the
	// copy and still succeeds.
	if (pMutable->GetDataPtr() != GetDataPtr())
		std::memcpy(GetDataPtr(), pMutable->GetDataPtr(), kX7358GlobalBlockSize);
	return true;
}

// Goes through Assign and so differs from the defaulted copy constructor, which copies the base
// class part too.
CX7358GlobalData& CX7358GlobalData::operator=(const CX7358GlobalData& other)
{
	if (this != &other)
		Assign(&other);
	return *this;
}

bool CX7358GlobalData::LoadChunk(CIxoInputStream& input)
{
	const tagDoviChunkPlace place = ReadRecordChunkHeader(input, kX7358GlobalChunkId, kRecordBodySize);

	// The record is read into local buffers first. If a read throws, the object still holds its
	// former block.
	uint8_t block[kX7358GlobalBlockSize];
	uint8_t md5[kDoviMd5Size];
	NativeReadBytes(input, block, sizeof(block));
	NativeSkip(input, kRecordFillAfterBlock);
	NativeReadBytes(input, md5, sizeof(md5));
	SeekRecordChunkEnd(input, place);

	std::memcpy(GetDataPtr(), block, sizeof(block));
	SetVersions(place);
	CalcMd5();
	return true;
}

bool CX7358GlobalData::SaveChunk(CIxoOutputStream& output)
{
	// The order and sizes of these writes must mirror the reads in LoadChunk.
	WriteRecordChunkHeader(output, kX7358GlobalChunkId, kRecordBodySize);
	NativeWriteBytes(output, GetDataPtr(), kX7358GlobalBlockSize);
	NativeWriteFill(output, 0xFF, kRecordFillAfterBlock);
	NativeWriteBytes(output, CalcMd5(), kDoviMd5Size);
	return true;
}

uint64_t CX7358GlobalData::GetChunkSize() const
{
	return kX7358GlobalChunkSize;
}

const char* CX7358GlobalData::GetBlockId() const
{
	return kX7358GlobalChunkId;
}

uint8_t* CX7358GlobalData::GetDataPtr()
{
	return m_auData;
}

uint64_t CX7358GlobalData::GetDataSize() const
{
	return kX7358GlobalBlockSize;
}
