#pragma once

#include "sounddata/Program.h"

#include <array>
#include <cstdint>

class CBankList;
class CIxoFile;
class CIxoInputStream;
class CIxoOutputStream;

// The 200 programs of one program bank.
class CProgramList
{
public:
	static constexpr int32_t kNumPrograms = 200;
	static constexpr int64_t kFileSize = 105632;

	CProgramList();
	CProgramList(const CProgramList&) = delete;
	CProgramList& operator=(const CProgramList&) = delete;

	void Clear();
	void Assign(const CProgramList& other);

	CProgram* GetProgram(int32_t iIndex);
	const CProgram* GetProgram(int32_t iIndex) const;

	int64_t GetFileSize() const { return kFileSize; }
	// The program-set chunk at the file's position. Throw CDoviFileException.
	bool LoadFromFile(CIxoFile* pFile, bool bHeader);
	bool SaveToFile(CIxoFile* pFile);
	bool ReadProgramSet(CIxoInputStream& input);
	bool WriteProgramSet(CIxoOutputStream& output);

	bool SaveReport(CIxoFile* pFile, CBankList* pBankList);

	// One Oxa program-set chunk at the position: programs 0 to count - 1.
	bool ImportX2736ProgramSet(CIxoFile* pFile);
	bool ImportX2736ProgramSet(CIxoInputStream& input);

private:
	std::array<CProgram, kNumPrograms> m_aPrograms;
};
