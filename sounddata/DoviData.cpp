/*
 * Carries sound data between objects, streams and tagged memory blocks. The stream and block
 * methods of CDoviData all end in LoadChunk, SaveChunk and GetChunkSize, so one chunk format
 * serves both files and memory. Helpers read and write the chunk header around a record, and an
 * MD5 digest is stored beside the data. CDoviProgramData adds programmer name, comment, priority
 * and category; CDoviGlobalData answers the chunk calls with false and 0.
 */
#include "sounddata/DoviData.h"

#include "foundation/IxoMd5.h"
#include "foundation/IxoStream.h"
#include "foundation/VemoMemoryBlock.h"
#include "sounddata/DoviException.h"
#include "sounddata/NativeChunk.h"

#include <cstring>
#include <limits>

namespace
{
constexpr uint64_t kBlockDataGranularity = 256;

// Copies a text of at most iCount bytes into a field of iCount + 1 bytes; the rest is zeros.
void CopyTerminated(char* pField, const char* pText, int iCount)
{
	std::memset(pField, 0, static_cast<size_t>(iCount) + 1);
	if (pText == nullptr)
		return;
	std::memcpy(pField, pText, strnlen(pText, static_cast<size_t>(iCount)));
}
} // namespace

CDoviData::CDoviData() : m_auMd5{}
{
}

CDoviData::~CDoviData() = default;

bool CDoviData::LoadFromStream(CIxoInputStream& input)
{
	return LoadChunk(input);
}

bool CDoviData::SaveToStream(CIxoOutputStream& output)
{
	return SaveChunk(output);
}

uint64_t CDoviData::GetStreamSize() const
{
	return GetChunkSize();
}

// Saves the chunk into memory and wraps the bytes under GetBlockId. An oversized chunk, a failed
// save, a file exception and an empty result all come back as null.
std::unique_ptr<CVemoMemoryBlock> CDoviData::GetBlockData()
{
	const uint64_t size = GetChunkSize();
	// The stream and the block take their sizes as int32_t, so a larger value must be refused
	// before the casts.
	if (size > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
		return nullptr;
	CIxoMemoryOutputStream output(static_cast<int32_t>(size), kBlockDataGranularity);
	try {
		if (!SaveChunk(output))
			return nullptr;
	} catch (const CDoviFileException&) {
		return nullptr;
	}
	const uint8_t* pData = output.GetData();
	// The block gets the number of bytes really written; GetChunkSize only set the size the stream
	// was created with.
	const auto count = static_cast<int32_t>(output.GetDataSize());
	if (pData == nullptr || count <= 0)
		return nullptr;
	return std::make_unique<CVemoMemoryBlock>(GetBlockId(), pData, count);
}

bool CDoviData::SetBlockData(const CVemoMemoryBlock* pBlock)
{
	// The id is compared before loading, so a block of another kind leaves this object unchanged.
	if (pBlock == nullptr || !pBlock->IsId(GetBlockId()))
		return false;
	CIxoMemoryInputStream input(static_cast<const uint8_t*>(pBlock->GetData()),
	                            static_cast<uint64_t>(pBlock->GetSize()));
	return LoadChunk(input);
}

void CDoviData::ClearMd5()
{
	std::memset(m_auMd5, 0, sizeof(m_auMd5));
}

// Stores the digest as well as returning it. The pointer leads to the member, so a later CalcMd5,
// SetMd5 or ClearMd5 changes what it shows. GetMd5 returns the stored digest without
// recalculating, even if the data has changed since.
const uint8_t* CDoviData::CalcMd5()
{
	IxoMd5Calc(GetDataPtr(), static_cast<size_t>(GetDataSize()), m_auMd5);
	return m_auMd5;
}

const uint8_t* CDoviData::GetMd5() const
{
	return m_auMd5;
}

void CDoviData::SetMd5(const uint8_t* pMd5)
{
	if (pMd5 != nullptr)
		std::memcpy(m_auMd5, pMd5, sizeof(m_auMd5));
}

CDoviData::tagDoviChunkPlace CDoviData::ReadRecordChunkHeader(CIxoInputStream& input, const char* pId,
                                                            int32_t iBodySize)
{
	tagDoviChunkPlace place{};
	// The start is noted before the signature is read, because the body and the end of the chunk
	// are both located from it.
	place.start = NativeGetPosition(input);
	NativeReadSignature(input, pId);
	place.headerSize = NativeReadShort(input);
	place.bodySize = NativeReadInt(input);
	// A short header is usable as long as the body size is; a negative size would move backwards.
	if ((place.headerSize < kNativeChunkHeaderSize && place.bodySize < iBodySize) || place.headerSize < 0 ||
	    place.bodySize < 0)
		NativeThrowFileError(kDoviFileErrorDataSize);
	place.fileFormatVersion = NativeReadShort(input);
	place.parameterVersion = NativeReadShort(input);
	place.minorVersion = NativeReadShort(input);
	// These two values are read and dropped.
	NativeReadInt(input);
	NativeReadInt(input);
	// Jumps by the stored header size instead of relying on the bytes read so far, so extra fields
	// of a longer header are skipped.
	NativeSeek(input, place.start + place.headerSize);
	return place;
}

void CDoviData::SeekRecordChunkEnd(CIxoInputStream& input, const tagDoviChunkPlace& place)
{
	// Counts from the chunk's start, not from the current position, so body bytes that were not
	// read are passed over. With start 100, header 40 and body 500 the stream lands on 640.
	NativeSeek(input, place.start + place.headerSize + place.bodySize);
}

void CDoviData::SetVersions(const tagDoviChunkPlace& place)
{
	SetFileFormatVersion(place.fileFormatVersion);
	SetParameterVersion(place.parameterVersion);
	SetParameterMinorVersion(place.minorVersion);
}

void CDoviData::WriteRecordChunkHeader(CIxoOutputStream& output, const char* pId, int32_t iBodySize)
{
	NativeWriteChunkHeader(output, pId, iBodySize, static_cast<int16_t>(GetFileFormatVersion()),
	                       static_cast<int16_t>(GetParameterVersion()), static_cast<int16_t>(GetParameterMinorVersion()),
	                       1, iBodySize);
}

void VekCalcMd5(uint8_t* pDigest, const void* pData, uint64_t uLength)
{
	IxoMd5Calc(pData, static_cast<size_t>(uLength), pDigest);
}

CDoviProgramData::CDoviProgramData()
	: m_iSavedOscMode(0), m_aiOscCtrlValue{}, m_acProgrammerName{}, m_acComment{}, m_iPriority(0), m_iCategory(0)
{
	ClearInfo();
}

CDoviProgramData::~CDoviProgramData() = default;

// Fills both texts with blanks to their full length, so they are terminated strings of blanks and
// not empty strings.
void CDoviProgramData::ClearInfo()
{
	std::memset(m_acProgrammerName, ' ', kDoviProgrammerNameLength);
	m_acProgrammerName[kDoviProgrammerNameLength] = 0;
	std::memset(m_acComment, ' ', kDoviCommentLength);
	m_acComment[kDoviCommentLength] = 0;
	m_iPriority = 0;
	m_iCategory = 0;
}

// Makes both texts empty strings and, unlike ClearInfo, leaves priority and category alone.
void CDoviProgramData::ClearInfoTexts()
{
	std::memset(m_acProgrammerName, 0, sizeof(m_acProgrammerName));
	std::memset(m_acComment, 0, sizeof(m_acComment));
}

void CDoviProgramData::Initialize()
{
	ClearInfo();
}

bool CDoviProgramData::ImportChunk(CIxoInputStream&)
{
	return false;
}

bool CDoviProgramData::ExportChunk(CIxoOutputStream&)
{
	return false;
}

uint64_t CDoviProgramData::GetExportChunkSize() const
{
	return 0;
}

const char* CDoviProgramData::GetExportChunkId() const
{
	return "----";
}

bool CDoviProgramData::Assign(const CDoviProgramData* pOther)
{
	// The base class copies first; if it refuses, the fields below keep their old values.
	if (!CVemoData::Assign(pOther))
		return false;
	std::memcpy(m_acProgrammerName, pOther->m_acProgrammerName, sizeof(m_acProgrammerName));
	std::memcpy(m_acComment, pOther->m_acComment, sizeof(m_acComment));
	m_iPriority = pOther->m_iPriority;
	// The digest is taken over from the other object, not calculated again.
	SetMd5(pOther->GetMd5());
	m_iCategory = pOther->m_iCategory;
	return true;
}

CDoviProgramData& CDoviProgramData::operator=(const CDoviProgramData& other)
{
	// Assigning an object to itself is skipped, as memcpy must not be given overlapping ranges.
	if (this != &other)
		Assign(&other);
	return *this;
}

const char* CDoviProgramData::GetProgrammerName() const
{
	return m_acProgrammerName;
}

void CDoviProgramData::SetProgrammerName(const char* pText)
{
	// A longer name is cut at kDoviProgrammerNameLength bytes, a null text gives an empty name,
	// and the rest is filled with zeros, not with the blanks of ClearInfo.
	CopyTerminated(m_acProgrammerName, pText, kDoviProgrammerNameLength);
}

const char* CDoviProgramData::GetComment() const
{
	return m_acComment;
}

void CDoviProgramData::SetComment(const char* pText)
{
	CopyTerminated(m_acComment, pText, kDoviCommentLength);
}

int32_t CDoviProgramData::GetPriority() const
{
	return m_iPriority;
}

void CDoviProgramData::SetPriority(int32_t iPriority)
{
	m_iPriority = iPriority;
}

int32_t CDoviProgramData::GetCategory() const
{
	return m_iCategory;
}

void CDoviProgramData::SetCategory(int32_t iCategory)
{
	m_iCategory = iCategory;
}

CDoviGlobalData::CDoviGlobalData() = default;

CDoviGlobalData::~CDoviGlobalData() = default;

bool CDoviGlobalData::LoadChunk(CIxoInputStream&)
{
	return false;
}

bool CDoviGlobalData::SaveChunk(CIxoOutputStream&)
{
	return false;
}

uint64_t CDoviGlobalData::GetChunkSize() const
{
	return 0;
}
