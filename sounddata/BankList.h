#pragma once

#include "foundation/IxoFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBank;
class CGlobal;
class CIxoInputStream;
class CIxoOutputStream;
class CProgramList;

// One library document: its banks, four view settings, file reference, file name and modified flag.
class CBankList
{
public:
	static constexpr int kNumListInformation = 4;
	enum : int
	{
		kListViewMode = 0,
		kListCategoryHold = 1,
		kListInfoMaskViewMode1 = 2,
		kListInfoMaskViewMode0 = 3,
	};
	static constexpr int64_t kAllDataHeaderSize = 32;
	static constexpr int64_t kLibrarySettingsSize = 160;

	CBankList();
	~CBankList();
	CBankList(const CBankList&) = delete;
	CBankList& operator=(const CBankList&) = delete;

	int32_t GetNumBanks() const { return static_cast<int32_t>(m_aBanks.size()); }
	CBank* GetBankAt(int32_t iIndex);
	CBank* GetBank(int32_t iType);
	const CBank* GetBank(int32_t iType) const;
	CBank* AddBank(int32_t iType);
	CBank* InsertBank(int32_t iIndex, int32_t iType);
	bool DeleteBank(int32_t iIndex);
	bool MoveBank(int32_t iTo, int32_t iFrom);
	void Clear();
	void ClearListInformation();
	bool Copy(const CBankList& other);
	bool Assign(const CBankList& other);

	// The first program bank's list and the first global bank's settings; null when missing.
	CProgramList* GetProgramList();
	CGlobal* GetGlobal();

	int32_t GetListInformation(int iIndex) const { return m_aiListInformation[iIndex]; }
	void SetListInformation(int iIndex, int32_t iValue) { m_aiListInformation[iIndex] = iValue; }

	void SetModified(bool bModified) { m_bModified = bModified; }
	bool GetModified() const { return m_bModified; }
	// The display name: "Untitled" without a file, long names cut to 29 characters and "...".
	std::string GetFileName() const;
	const std::string& GetRawFileName() const { return m_sFileName; }
	void SetFileName(const std::string& sName) { m_sFileName = sName; }
	const tagIxoFileRef& GetFileRef() const { return m_fileRef; }
	void SetFileRef(const tagIxoFileRef& ref) { m_fileRef = ref; }

	int64_t GetFileSize() const;
	// The all-data file at the file's position. Throw CDoviFileException.
	bool SaveToFile(CIxoFile* pFile);
	bool LoadFromFile(CIxoFile* pFile);
	bool WriteAllData(CIxoOutputStream& output);
	bool ReadAllData(CIxoInputStream& input);
	bool WriteLibrarySettings(CIxoOutputStream& output);
	bool ReadLibrarySettings(CIxoInputStream& input);
	// Replaces the file at pPath through a temporary file; the old file stays when anything fails.
	bool SaveToPath(const char* pPath);

	// Sibling imports: the error key, empty on success. A file error (a short read included) comes back
	// as its key too, so that it always reaches the user as a file error.
	std::string ImportX7358Library(CIxoFile* pFile);
	std::string ImportX7359Library(CIxoFile* pFile);
	std::string ImportX7358Library(CIxoInputStream& input);
	std::string ImportX7359Library(CIxoInputStream& input);
	// Oxa import. Throw CDoviFileException.
	bool ImportX2736Library(CIxoFile* pFile);
	bool ImportX2736Library(CIxoInputStream& input);
	bool CheckFileType() const { return false; }

	// The fresh document of a load or an import: a cleared program bank and global bank.
	void ResetToFreshBanks();

private:
	std::vector<std::unique_ptr<CBank>> m_aBanks;
	int32_t m_aiListInformation[kNumListInformation];
	int32_t m_iListInformationReserved;
	tagIxoFileRef m_fileRef;
	bool m_bModified;
	std::string m_sFileName;
};
