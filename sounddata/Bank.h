/*
 * Declares a bank that holds one payload at most, picked by its type number, together with three
 * window values and a short text. The payload pointers are null unless the type matches, so
 * callers check the type or the pointer first.
 */
#pragma once

#include <cstdint>
#include <memory>

class CGlobal;
class CIxoFile;
class CProgramList;

// One bank of a library document: none, a program list or the global settings.
class CBank
{
public:
	enum : int32_t
	{
		kTypeNone = 0,
		kTypeProgramList = 1,
		kTypeGlobal = 2,
	};
	static constexpr int kTextSize = 33;

	CBank();
	// Defined in the source file, where the payload classes are complete; unique_ptr cannot delete
	// them here.
	~CBank();
	CBank(const CBank&) = delete;
	CBank& operator=(const CBank&) = delete;

	int32_t GetBankType() const { return m_iType; }
	void ChangeBankType(int32_t iType);
	void ClearWindowInfo();
	bool Copy(const CBank& other);
	bool Assign(const CBank& other);

	CProgramList* GetProgramList() { return m_pProgramList.get(); }
	const CProgramList* GetProgramList() const { return m_pProgramList.get(); }
	CGlobal* GetGlobal() { return m_pGlobal.get(); }
	const CGlobal* GetGlobal() const { return m_pGlobal.get(); }

	// No range check: the index must be 0, 1 or 2.
	int32_t GetWindowInfo(int iIndex) const { return m_aiWindowInfo[iIndex]; }
	void SetWindowInfo(int iIndex, int32_t iValue) { m_aiWindowInfo[iIndex] = iValue; }
	const char* GetText() const { return m_acText; }
	void SetText(const char* pText);

	int64_t GetFileSize() const;
	bool LoadFromFile(CIxoFile* /*pFile*/) { return false; }
	bool SaveToFile(CIxoFile* /*pFile*/) { return false; }
	bool SaveReport(CIxoFile* pFile);

private:
	int32_t m_iType;
	std::unique_ptr<CProgramList> m_pProgramList;
	std::unique_ptr<CGlobal> m_pGlobal;
	int32_t m_iReserved;
	int32_t m_aiWindowInfo[3];
	char m_acText[kTextSize];
};
