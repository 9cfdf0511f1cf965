#pragma once

#include <cstdint>
#include <string>

// Identity of a file on disk: its canonical path plus device and inode, so two references
// name the same file exactly when device and inode agree.
struct tagIxoFileRef
{
	std::string m_sPath;
	uint64_t m_uDevice = 0;
	uint64_t m_uInode = 0;
};

// A file that need not exist yet, named by its path.
struct tagIxoFileSpec
{
	std::string m_sPath;
};

// Fills ref for an existing file; false when the path cannot be resolved.
bool IxoMakeFileRef(const char* pPath, tagIxoFileRef& ref);
bool IxoIsSameFile(const tagIxoFileRef& a, const tagIxoFileRef& b);

// The data of one file, read and written at a movable position.
//
// Replacing a file: OpenForReplace (or MacCreateOpen) opens a new temporary file beside the
// target; CommitReplace flushes it and renames it over the target. Close, or destroying the
// object, before a successful CommitReplace throws the temporary file away and leaves the old
// file as it was.
class CIxoFile
{
public:
	enum : int32_t
	{
		kModeDefault = 0,
		kModeRead = 1,
		kModeWrite = 2,
		kModeReadWrite = 3,
	};
	enum : int32_t
	{
		kOriginCurrent = 0,
		kOriginEnd = 1,
		kOriginStart = 2,
	};

	CIxoFile();
	CIxoFile(const CIxoFile&) = delete;
	CIxoFile& operator=(const CIxoFile&) = delete;
	virtual ~CIxoFile();

	virtual bool Open(const char* pPath, int32_t iMode);
	virtual bool Close();
	virtual int32_t Read(void* pBuffer, int32_t iCount);
	virtual int32_t Write(const void* pBuffer, int32_t iCount);
	virtual bool SetPos(int32_t iOffset, int32_t iOrigin);
	virtual bool GetPos(int32_t& iPosition);
	virtual bool IsOpened();
	// Creates an empty replacement of directory/name (see OpenForReplace); type and creator
	// codes have no place on this system and are ignored.
	virtual bool MacCreateOpen(const char* pDirectory, const char* pName, int32_t iMode, uint32_t uCreator,
	                           uint32_t uType);
	virtual bool MacOpen(const tagIxoFileSpec& spec, int32_t iMode);
	virtual bool MacOpen(const tagIxoFileRef& ref, int32_t iMode);
	// Adopts an open descriptor; the file owns it from now on.
	virtual bool MacAttach(int iReference);

	bool OpenForReplace(const char* pPath, int32_t iMode);
	bool CommitReplace();
	bool IsReplacing() const { return !m_sTempPath.empty(); }

	int GetReference() const { return m_iReference; }
	// The path of the open file (the replaced target while replacing); empty after MacAttach.
	const std::string& GetPath() const { return m_sPath; }

	static bool GetFileSize(const char* pPath, int64_t& iSize);
	static bool MacChangeType(const tagIxoFileRef& file, uint32_t uType);
	static bool MacChangeCreator(const tagIxoFileRef& file, uint32_t uCreator);
	static bool RemoveExtension(char* pPath);
	static bool GetExtension(const char* pPath, char* pText, int32_t iSize);
	static bool AddExtension(char* pPath, const char* pExtension);
	static bool ReplaceExtension(char* pPath, const char* pExtension);
	static bool MakeDirectoryRecursively(const char* pPath);

protected:
	bool OpenDescriptor(const std::string& sPath, int iFlags);
	void DiscardReplace();

	int m_iReference;
	std::string m_sPath;
	std::string m_sTempPath;
};
