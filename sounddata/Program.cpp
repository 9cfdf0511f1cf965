/*
 * Keeps one program as a record of parameter block, texts, priority and category, with a second
 * copy that Restore goes back to. Loading reads a chunk into locals, checks where it ends, and
 * only then fills the record, converts its parameters and refreshes what is derived from the
 * block. The name exists twice: the first 8 block bytes are what a chunk stores, and m_acName is
 * the text made from them, so a change to those bytes needs ExtractName afterwards.
 * StructInitialize must have run before IsInitData can return true.
 */
#include "sounddata/Program.h"

#include "foundation/IxoFile.h"
#include "foundation/IxoMd5.h"
#include "foundation/IxoStream.h"
#include "foundation/IxoUtility.h"
#include "sounddata/Global.h"
#include "sounddata/NativeChunk.h"
#include "sounddata/NativeFileBuffer.h"
#include "sounddata/ProgramParameterConverter.h"
#include "sounddata/X2736Converter.h"

#include <cstring>
#include <memory>

namespace
{
// 352 block + 16 fill + 16 MD5 + 24 programmer + 64 comment + 2 single bytes + 22 fill; with the
// 32-byte header this makes the 528 of kFileSize.
constexpr int32_t kProgramBodySize = 496;
constexpr int32_t kProgramHeaderMinimum = 32;
// "Patch 6 Source" and "Patch 6 Destination" of both timbres.
constexpr int kPatch6Offsets[2] = {16 + 89, 112 + 89};

void CopyText(char* pDestination, const char* pSource, int32_t iLength)
{
	// pDestination needs iLength + 1 bytes and must not overlap pSource, which would be wiped
	// first. Clearing the whole field supplies the terminator and removes the tail of a longer old
	// text, which would otherwise be saved and upset the byte comparison in IsInitData.
	std::memset(pDestination, 0, static_cast<size_t>(iLength) + 1);
	if (pSource != nullptr)
		std::memcpy(pDestination, pSource, strnlen(pSource, static_cast<size_t>(iLength)));
}

std::unique_ptr<CProgram> s_pInitProgram;
std::unique_ptr<CGlobal> s_pInitGlobal;

bool IsTimbre(int32_t iTimbre)
{
	return iTimbre >= 0 && iTimbre < static_cast<int32_t>(kX7358NumTimbres);
}

uint8_t* TimbreArea(uint8_t* pBlock, int32_t iTimbre)
{
	return pBlock + kX7358TimbreAreaOffset + kX7358TimbreAreaSize * static_cast<uint32_t>(iTimbre);
}

const uint8_t* TimbreArea(const uint8_t* pBlock, int32_t iTimbre)
{
	return pBlock + kX7358TimbreAreaOffset + kX7358TimbreAreaSize * static_cast<uint32_t>(iTimbre);
}
}  // namespace

// The record is only zeroed here; Clear must follow to get the initial program.
CProgram::CProgram() : m_record{}, m_restore{}, m_iRestoreOnLoad(1) {}

CProgram::~CProgram() = default;

void CProgram::ClearRecord()
{
	std::memcpy(m_record.m_auData, s_aiInitProgramData, kX7358ProgramBlockSize);
	ExtractName();
	CopyText(m_record.m_acProgrammerName, nullptr, kDoviProgrammerNameLength);
	CopyText(m_record.m_acComment, nullptr, kDoviCommentLength);
	m_record.m_iPriority = 0;
	m_record.m_iCategory = 0;
	SetFileFormatVersion(1);
	SetParameterVersion(3);
	SetParameterMinorVersion(0);
	OnInitializeOscCtrlValue();
}

void CProgram::Clear()
{
	ClearRecord();
	m_restore = m_record;
}

void CProgram::ClearWithoutRestoreData()
{
	ClearRecord();
}

bool CProgram::Restore()
{
	m_record = m_restore;
	return true;
}

void CProgram::AssignProgram(const CProgram& other)
{
	// m_restore is left alone, so Restore still returns to this program's own earlier data.
	m_record = other.m_record;
	SetParameterVersion(other.GetParameterVersion());
}

void CProgram::AssignWithoutInfo(const CProgram& other)
{
	// Programmer name, comment, priority and category stay, but the program name comes along
	// because it is part of the block.
	std::memcpy(m_record.m_auData, other.m_record.m_auData, kX7358ProgramBlockSize);
	ExtractName();
	SetParameterVersion(other.GetParameterVersion());
	SetParameterMinorVersion(other.GetParameterMinorVersion());
}

void CProgram::SetProgramName(const char* pText)
{
	const char* text = pText != nullptr ? pText : "";
	// Both copies of the name are set together; with only the text changed, the next ExtractName
	// would bring the old name back.
	FillSpaceString(reinterpret_cast<char*>(m_record.m_auData), text, kX7358ProgramNameLength);
	CopyText(m_record.m_acName, text, kX7358ProgramNameLength);
}

void CProgram::ExtractName()
{
	ExtractString(m_record.m_acName, reinterpret_cast<const char*>(m_record.m_auData), kX7358ProgramNameLength);
}

void CProgram::InitializeOscCtrlValue()
{
	OnInitializeOscCtrlValue();
}

bool CProgram::IsInitData() const
{
	if (!s_pInitProgram)
		return false;
	// The whole record is compared, so a different comment or priority is enough to make this
	// false.
	return std::memcmp(&m_record, &s_pInitProgram->m_record, sizeof(m_record)) == 0;
}

void CProgram::SetProgrammerName(const char* pText)
{
	CopyText(m_record.m_acProgrammerName, pText, kDoviProgrammerNameLength);
}

void CProgram::SetComment(const char* pText)
{
	CopyText(m_record.m_acComment, pText, kDoviCommentLength);
}

void CProgram::SetRecordBytes(const uint8_t* pRecord)
{
	std::memcpy(&m_record, pRecord, sizeof(m_record));
	// The incoming name text is replaced by the one from the block, so the two cannot disagree.
	// pRecord must supply all 644 bytes of the record.
	ExtractName();
	m_record.m_acProgrammerName[kDoviProgrammerNameLength] = '\0';
	m_record.m_acComment[kDoviCommentLength] = '\0';
}

bool CProgram::LoadFromFile(CIxoFile* pFile, bool /*bFlag*/)
{
	return NativeReadBuffered(pFile, [this](CIxoInputStream& input) { return ReadProgramChunk(input); });
}

bool CProgram::SaveToFile(CIxoFile* pFile)
{
	return NativeWriteBuffered(pFile, [this](CIxoOutputStream& output) { return WriteProgramChunk(output); });
}

bool CProgram::WriteProgramChunk(CIxoOutputStream& output)
{
	uint8_t md5[kDoviMd5Size];
	IxoMd5Calc(m_record.m_auData, kX7358ProgramBlockSize, md5);
	SetMd5(md5);

	NativeWriteChunkHeader(output, kX7358ProgramChunkId, kProgramBodySize, 1, 3, 0, 1, kProgramBodySize);
	NativeWriteBytes(output, m_record.m_auData, kX7358ProgramBlockSize);
	NativeWriteFill(output, 0xFF, 16);
	NativeWriteBytes(output, md5, kDoviMd5Size);
	// Both texts are written as full fields without their terminators, which the reader puts back.
	NativeWriteBytes(output, m_record.m_acProgrammerName, kDoviProgrammerNameLength);
	NativeWriteBytes(output, m_record.m_acComment, kDoviCommentLength);
	NativeWriteByte(output, static_cast<uint8_t>(m_record.m_iPriority & 0xFF));
	NativeWriteByte(output, static_cast<uint8_t>(m_record.m_iCategory & 0xFF));
	NativeWriteFill(output, 0xFF, 22);

	// Writing also moves the restore point: Restore now returns to the data just written.
	m_restore = m_record;
	return true;
}

bool CProgram::ReadProgramChunk(CIxoInputStream& input)
{
	CNativeChunkCursor cursor(input);
	const int64_t start = cursor.Begin();
	NativeReadSignature(input, kX7358ProgramChunkId);
	const int16_t headerSize = NativeReadShort(input);
	const int32_t bodySize = NativeReadInt(input);
	// A short header is usable as long as the body size is; negative sizes never are.
	if ((headerSize < kProgramHeaderMinimum && bodySize < kProgramBodySize) || headerSize < 0 || bodySize < 0)
		NativeThrowFileError(kDoviFileErrorDataSize);
	const int16_t fileFormat = NativeReadShort(input);
	const int16_t parameter = NativeReadShort(input);
	const int16_t minor = NativeReadShort(input);
	NativeReadInt(input);
	NativeReadInt(input);
	// The block is found through the stored header size, not the current position, so a header of
	// 40 bytes has its 8 extra bytes skipped.
	NativeSeek(input, start + headerSize);

	// Everything is read into locals first, so a short read or a bad size throws while the record
	// is still unchanged.
	uint8_t block[kX7358ProgramBlockSize];
	uint8_t md5[kDoviMd5Size];
	char programmer[kDoviProgrammerNameLength];
	char comment[kDoviCommentLength];
	NativeReadBytes(input, block, sizeof(block));
	NativeSkip(input, 16);
	NativeReadBytes(input, md5, sizeof(md5));
	NativeReadBytes(input, programmer, sizeof(programmer));
	NativeReadBytes(input, comment, sizeof(comment));
	const int8_t priority = NativeReadByte(input);
	const int8_t category = NativeReadByte(input);
	NativeSkip(input, 22);
	// A body of 500 bytes is accepted and its last 4 are skipped; one of 490 is rejected, as 496
	// have been consumed by then.
	cursor.End(start + headerSize + bodySize);

	std::memcpy(m_record.m_auData, block, sizeof(block));
	std::memcpy(m_record.m_acProgrammerName, programmer, sizeof(programmer));
	m_record.m_acProgrammerName[kDoviProgrammerNameLength] = '\0';
	std::memcpy(m_record.m_acComment, comment, sizeof(comment));
	m_record.m_acComment[kDoviCommentLength] = '\0';
	m_record.m_iPriority = priority;
	// The byte is signed, so stored values from 128 up arrive negative and become category 0.
	m_record.m_iCategory = category < 0 ? 0 : category;
	SetFileFormatVersion(fileFormat);
	SetParameterVersion(parameter);
	SetParameterMinorVersion(minor);

	// The converter is given nothing but this program, so block and versions must be in place
	// before it runs.
	CProgramParameterConverter converter(this);
	converter.Execute();

	ExtractName();
	for (int offset : kPatch6Offsets)
	{
		// Set after the conversion and before the restore copy, so these bytes (105, 106, 201 and
		// 202) are the same in both records whatever the file held.
		m_record.m_auData[offset] = 12;
		m_record.m_auData[offset + 1] = 7;
	}
	OnInitializeOscCtrlValue();
	// With this switched off, Restore goes back to the data from before the load.
	if (GetRestoreOnLoad())
		m_restore = m_record;
	return true;
}

void CProgram::ApplySiblingRecord(const uint8_t* pBlock, const char* pProgrammer, const char* pComment,
                                  int8_t iPriority, int8_t iCategory)
{
	// Unlike a chunk load, this runs no converter, leaves the versions alone and sets the restore
	// data regardless of GetRestoreOnLoad. The fixed values must come after this copy, which would
	// overwrite them.
	std::memcpy(m_record.m_auData, pBlock, kX7358ProgramBlockSize);
	std::memcpy(m_record.m_acProgrammerName, pProgrammer, kDoviProgrammerNameLength);
	m_record.m_acProgrammerName[kDoviProgrammerNameLength] = '\0';
	std::memcpy(m_record.m_acComment, pComment, kDoviCommentLength);
	m_record.m_acComment[kDoviCommentLength] = '\0';
	m_record.m_iPriority = iPriority;
	m_record.m_iCategory = iCategory < 0 ? 0 : iCategory;
	ExtractName();
	ApplySiblingImportFixedValues(m_record.m_auData);
	OnInitializeOscCtrlValue();
	m_restore = m_record;
}

void ConvertAsciiToX7358Name(char* pText, int32_t iLength)
{
	if (pText == nullptr)
		return;
	// Only a-z change: 'g' is 103 - 97 + 65 = 71, 'G'. Other characters and the length stay.
	for (int32_t i = 0; i < iLength && pText[i] != '\0'; ++i)
		if (pText[i] >= 'a' && pText[i] <= 'z')
			pText[i] = static_cast<char>(pText[i] - 'a' + 'A');
}

bool CopyTemplateTimbre(CProgram* pDestination, int32_t iDestinationTimbre, const CProgram* pSource,
                        int32_t iSourceTimbre)
{
	// The index is checked before TimbreArea, which does no check of its own. The overloads taking
	// programs resolve their areas and end in the raw copy below.
	if (pSource == nullptr || !IsTimbre(iSourceTimbre))
		return false;
	const uint8_t* source = TimbreArea(pSource->GetRecord().m_auData, iSourceTimbre);
	return CopyTemplateTimbre(pDestination, iDestinationTimbre, source);
}

bool CopyTemplateTimbre(CProgram* pDestination, int32_t iDestinationTimbre, const uint8_t* pTemplate)
{
	if (pDestination == nullptr || !IsTimbre(iDestinationTimbre))
		return false;
	return CopyTemplateTimbre(TimbreArea(pDestination->GetRecord().m_auData, iDestinationTimbre), pTemplate);
}

bool CopyTemplateTimbre(uint8_t* pTemplate, const CProgram* pSource, int32_t iSourceTimbre)
{
	if (pSource == nullptr || !IsTimbre(iSourceTimbre))
		return false;
	return CopyTemplateTimbre(pTemplate, TimbreArea(pSource->GetRecord().m_auData, iSourceTimbre));
}

bool CopyTemplateTimbre(uint8_t* pDestinationTemplate, const uint8_t* pSourceTemplate)
{
	if (pDestinationTemplate == nullptr || pSourceTemplate == nullptr)
		return false;
	// memmove allows source and destination to be the same area, as when a timbre is copied onto
	// itself.
	std::memmove(pDestinationTemplate, pSourceTemplate, kTemplateTimbreSize);
	return true;
}

void StructInitialize()
{
	s_pInitProgram = std::make_unique<CProgram>();
	// Needed because the constructor leaves a zeroed record, not the initial data that IsInitData
	// compares with.
	s_pInitProgram->Clear();
	s_pInitGlobal = std::make_unique<CGlobal>();
	s_pInitGlobal->Clear();
}

void StructUninitialize()
{
	s_pInitProgram.reset();
	s_pInitGlobal.reset();
}
