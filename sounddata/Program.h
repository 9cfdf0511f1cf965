#pragma once

#include "sounddata/X7358ProgramData.h"

#include <cstddef>
#include <cstdint>

class CIxoFile;
class CIxoInputStream;
class CIxoOutputStream;
class CGlobal;

// One program as the library keeps it: the parameter block and the information that travels with it.
struct tagProgramRecord
{
	uint8_t m_auData[kX7358ProgramBlockSize];
	char m_acName[kX7358ProgramNameLength + 1];
	char m_acProgrammerName[kDoviProgrammerNameLength + 1];
	char m_acComment[kDoviCommentLength + 1];
	uint8_t m_uSpare;
	int32_t m_iPriority;  // 0 "Off", 1-5 "A" to "E"
	int32_t m_iCategory;  // 0-15
	uint8_t m_auReserved[184];
};
static_assert(sizeof(tagProgramRecord) == 644);
static_assert(offsetof(tagProgramRecord, m_acName) == 352);
static_assert(offsetof(tagProgramRecord, m_acProgrammerName) == 361);
static_assert(offsetof(tagProgramRecord, m_acComment) == 386);
static_assert(offsetof(tagProgramRecord, m_iPriority) == 452);
static_assert(offsetof(tagProgramRecord, m_iCategory) == 456);

inline constexpr int32_t kProgramRecordSize = static_cast<int32_t>(sizeof(tagProgramRecord));

class CProgram : public CX7358ProgramData
{
public:
	static constexpr int64_t kFileSize = 528;

	CProgram();
	~CProgram() override;
	CProgram(const CProgram&) = delete;
	CProgram& operator=(const CProgram&) = delete;

	void Clear() override;
	void ClearWithoutRestoreData();
	bool Restore();
	void AssignProgram(const CProgram& other);
	void AssignWithoutInfo(const CProgram& other);
	void SetProgramName(const char* pText);
	void InitializeOscCtrlValue();
	bool IsInitData() const;

	uint8_t* GetDataPtr() override { return m_record.m_auData; }
	uint64_t GetDataSize() const override { return kX7358ProgramBlockSize; }
	const char* GetProgramNamePtr() override { return m_record.m_acName; }
	const char* GetProgramName() const { return m_record.m_acName; }
	const char* GetProgrammerName() const override { return m_record.m_acProgrammerName; }
	void SetProgrammerName(const char* pText) override;
	const char* GetComment() const override { return m_record.m_acComment; }
	void SetComment(const char* pText) override;
	int32_t GetPriority() const override { return m_record.m_iPriority; }
	void SetPriority(int32_t iPriority) override { m_record.m_iPriority = iPriority; }
	int32_t GetCategory() const override { return m_record.m_iCategory; }
	void SetCategory(int32_t iCategory) override { m_record.m_iCategory = iCategory; }

	tagProgramRecord& GetRecord() { return m_record; }
	const tagProgramRecord& GetRecord() const { return m_record; }
	const tagProgramRecord& GetRestoreRecord() const { return m_restore; }
	// Replaces the record with bytes from outside (a data block): the texts are terminated again.
	void SetRecordBytes(const uint8_t* pRecord);
	bool GetRestoreOnLoad() const { return m_iRestoreOnLoad != 0; }
	void SetRestoreOnLoad(bool bRestore) { m_iRestoreOnLoad = bRestore ? 1 : 0; }
	// The name text again from the block's 8 name bytes.
	void ExtractName();
	void SetRecordAsRestore() { m_restore = m_record; }

	int64_t GetFileSize() const { return kFileSize; }
	// One program chunk at the file's position. Throw CDoviFileException.
	bool LoadFromFile(CIxoFile* pFile, bool bFlag);
	bool SaveToFile(CIxoFile* pFile);
	bool ReadProgramChunk(CIxoInputStream& input);
	bool WriteProgramChunk(CIxoOutputStream& output);

	bool SaveReport(CIxoFile* pFile, int32_t iNumber, const CGlobal* pGlobal);

	// One Oxa program record at the file's position, converted.
	bool ImportX2736Program(CIxoFile* pFile);
	bool ImportX2736Program(CIxoInputStream& input);

	// Imported sibling record (Kevra/Marnel): block, texts (fields of 24 and 64 bytes), priority, category,
	// then the fixed values of what the siblings lack.
	void ApplySiblingRecord(const uint8_t* pBlock, const char* pProgrammer, const char* pComment, int8_t iPriority,
	                        int8_t iCategory);

private:
	void ClearRecord();

	tagProgramRecord m_record;
	tagProgramRecord m_restore;
	int32_t m_iRestoreOnLoad;
};

// The initial program that IsInitData compares with: made at start-up, released at exit.
void StructInitialize();
void StructUninitialize();

// Turns the letters a-z of a name field into capitals, up to iLength characters or the terminator.
void ConvertAsciiToX7358Name(char* pText, int32_t iLength);

// The synth part of a timbre (timbre bytes 0-91; the EQ bytes 92-95 stay) between programs and timbre
// templates (raw timbre areas). False for a timbre outside 0-1 or a missing argument.
inline constexpr int32_t kTemplateTimbreSize = 92;
bool CopyTemplateTimbre(CProgram* pDestination, int32_t iDestinationTimbre, const CProgram* pSource,
                        int32_t iSourceTimbre);
bool CopyTemplateTimbre(CProgram* pDestination, int32_t iDestinationTimbre, const uint8_t* pTemplate);
bool CopyTemplateTimbre(uint8_t* pTemplate, const CProgram* pSource, int32_t iSourceTimbre);
bool CopyTemplateTimbre(uint8_t* pDestinationTemplate, const uint8_t* pSourceTemplate);
