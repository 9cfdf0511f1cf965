#pragma once

#include "foundation/VemoObject.h"

#include <cstdint>
#include <memory>

class CIxoInputStream;
class CIxoOutputStream;
class CVemoMemoryBlock;

inline constexpr int kDoviMd5Size = 16;

// A sound-data object that holds one parameter block and the MD5 of it, and stores itself as a chunk.
class CDoviData : public CVemoData
{
public:
	CDoviData();
	~CDoviData() override;

	virtual bool LoadFromStream(CIxoInputStream& input);
	virtual bool SaveToStream(CIxoOutputStream& output);
	virtual uint64_t GetStreamSize() const;
	virtual bool LoadChunk(CIxoInputStream& input) = 0;
	virtual bool SaveChunk(CIxoOutputStream& output) = 0;
	virtual uint64_t GetChunkSize() const = 0;
	// The chunk in a block tagged with GetBlockId; null when SaveChunk fails.
	virtual std::unique_ptr<CVemoMemoryBlock> GetBlockData();
	// False for a null block or one whose identifier is not GetBlockId.
	virtual bool SetBlockData(const CVemoMemoryBlock* pBlock);
	virtual const char* GetBlockId() const = 0;
	virtual uint8_t* GetDataPtr() = 0;
	virtual uint64_t GetDataSize() const = 0;
	virtual void ClearMd5();
	virtual const uint8_t* CalcMd5();
	virtual const uint8_t* GetMd5() const;
	virtual void SetMd5(const uint8_t* pMd5);

	CDoviData(const CDoviData&) = default;

protected:
	// Where a record chunk lies and the versions its header holds.
	struct tagDoviChunkPlace
	{
		int64_t start;
		int16_t headerSize;
		int32_t bodySize;
		int16_t fileFormatVersion;
		int16_t parameterVersion;
		int16_t minorVersion;
	};

	// Reads the 32-byte header of a record chunk and goes to its body. The signature must be pId
	// (codes 2 and 5); a header shorter than 32 bytes together with a body shorter than
	// iBodySize, or a negative size, is code 8. Count and record size are read and ignored.
	static tagDoviChunkPlace ReadRecordChunkHeader(CIxoInputStream& input, const char* pId, int32_t iBodySize);
	// Goes to the end of the chunk that ReadRecordChunkHeader found.
	static void SeekRecordChunkEnd(CIxoInputStream& input, const tagDoviChunkPlace& place);
	void SetVersions(const tagDoviChunkPlace& place);
	// The header of a record chunk of one record of iBodySize bytes, with this object's versions.
	void WriteRecordChunkHeader(CIxoOutputStream& output, const char* pId, int32_t iBodySize);

private:
	uint8_t m_auMd5[kDoviMd5Size];
};

// The MD5 of a buffer into 16 bytes.
void VekCalcMd5(uint8_t* pDigest, const void* pData, uint64_t uLength);

inline constexpr int kDoviProgrammerNameLength = 24;
inline constexpr int kDoviCommentLength = 64;
inline constexpr int kDoviNumOscCtrlTimbres = 2;
inline constexpr int kDoviNumOscCtrlPlaces = 15;

// A program: the block plus programmer name, comment, priority, category and the memory of
// oscillator control values.
class CDoviProgramData : public CDoviData
{
public:
	CDoviProgramData();
	~CDoviProgramData() override;

	void Initialize() override;
	using CVemoData::Assign;

	virtual bool ImportChunk(CIxoInputStream& input);
	virtual bool ExportChunk(CIxoOutputStream& output);
	virtual uint64_t GetExportChunkSize() const;
	virtual const char* GetExportChunkId() const;
	virtual bool Assign(const CDoviProgramData* pOther);
	virtual CDoviProgramData& operator=(const CDoviProgramData& other);
	virtual const char* GetProgramNamePtr() = 0;
	virtual const char* GetProgrammerName() const;
	// Copies at most 24 bytes, stopping at a terminator, and terminates.
	virtual void SetProgrammerName(const char* pText);
	virtual const char* GetComment() const;
	// Copies at most 64 bytes, stopping at a terminator, and terminates.
	virtual void SetComment(const char* pText);
	virtual int32_t GetPriority() const;
	virtual void SetPriority(int32_t iPriority);
	virtual int32_t GetCategory() const;
	virtual void SetCategory(int32_t iCategory);

	CDoviProgramData(const CDoviProgramData&) = default;

protected:
	void ClearInfo();
	// Empties the programmer name and the comment (all zero bytes).
	void ClearInfoTexts();

	int32_t m_iSavedOscMode;
	int32_t m_aiOscCtrlValue[kDoviNumOscCtrlTimbres][kDoviNumOscCtrlPlaces];

private:
	char m_acProgrammerName[kDoviProgrammerNameLength + 1];
	char m_acComment[kDoviCommentLength + 1];
	int32_t m_iPriority;
	int32_t m_iCategory;
};

// The global settings: adds nothing to the data base; chunk operations answer false or 0.
class CDoviGlobalData : public CDoviData
{
public:
	CDoviGlobalData();
	~CDoviGlobalData() override;

	bool LoadChunk(CIxoInputStream& input) override;
	bool SaveChunk(CIxoOutputStream& output) override;
	uint64_t GetChunkSize() const override;

	CDoviGlobalData(const CDoviGlobalData&) = default;
};
