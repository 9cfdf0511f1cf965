/*
 * Reads and writes files through a POSIX descriptor that is -1 while nothing is open. Open
 * resolves the path to a canonical reference, which MacOpen then opens. OpenForReplace instead
 * collects the new content in a temporary file beside the target, and CommitReplace syncs it and
 * renames it over the target. Closing or destroying the object without a commit deletes the
 * temporary and leaves the target as it was. The static helpers work on paths alone and need no
 * open file.
 */
#include "foundation/IxoFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kMaxFileNameLength = 255;
// The temporary file beside a replaced one is ".<stem>.XXXXXX"; the stem is cut so that the
// whole stays a valid name even for a target name of the full 255 bytes.
constexpr size_t kMaxTempStemLength = kMaxFileNameLength - 8;
constexpr size_t kMaxRecursivePathLength = 256;

// Bits outside kModeReadWrite are ignored. The result -1 tells MacOpen that no access was named,
// so it tries its default.
int FlagsForMode(int32_t iMode)
{
	switch (iMode & CIxoFile::kModeReadWrite) {
	case CIxoFile::kModeRead:
		return O_RDONLY;
	case CIxoFile::kModeWrite:
		return O_WRONLY;
	case CIxoFile::kModeReadWrite:
		return O_RDWR;
	default:
		return -1;
	}
}

std::string CanonicalPath(const char* pPath)
{
	char acResolved[PATH_MAX];
	// realpath fails for a path that doesn't exist, so an empty result means failure to the
	// callers.
	if (realpath(pPath, acResolved) == nullptr)
		return std::string();
	return acResolved;
}

// "/a/b.bin" gives "/a", "/b.bin" gives "/" and a bare "b.bin" gives ".", so the result can always
// be opened as a directory name.
std::string DirectoryOf(const std::string& sPath)
{
	const size_t uSlash = sPath.rfind('/');
	if (uSlash == std::string::npos)
		return ".";
	if (uSlash == 0)
		return "/";
	return sPath.substr(0, uSlash);
}

// A path ending in a slash gives an empty name, which OpenForReplace refuses.
std::string NameOf(const std::string& sPath)
{
	const size_t uSlash = sPath.rfind('/');
	return uSlash == std::string::npos ? sPath : sPath.substr(uSlash + 1);
}

mode_t NewFilePermissions()
{
	// umask can only be read by setting it, so the old mask is put back at once. A mask of 022
	// gives 0644.
	const mode_t uMask = umask(0);
	umask(uMask);
	return static_cast<mode_t>(0666 & ~uMask);
}

bool SyncDirectory(const std::string& sDirectory)
{
	const int iFd = ::open(sDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (iFd < 0)
		return false;
	// EINVAL comes from file systems that can't sync a directory and counts as success. errno is
	// looked at before close can change it.
	const bool bOk = ::fsync(iFd) == 0 || errno == EINVAL;
	::close(iFd);
	return bOk;
}

// At most kMaxTempStemLength bytes of the name, not cutting a UTF-8 character in two.
std::string TempStem(const std::string& sName)
{
	if (sName.size() <= kMaxTempStemLength)
		return sName;
	size_t uLength = kMaxTempStemLength;
	// Bytes of the form 10xxxxxx continue a character. If a three-byte character covers bytes 246
	// to 248, the cut at 247 moves back to 246 and the whole character is left out.
	while (uLength > 0 && (static_cast<unsigned char>(sName[uLength]) & 0xC0) == 0x80)
		--uLength;
	return sName.substr(0, uLength);
}

// Last "." of the path, or null when there is none or it is the path's first character.
const char* FindExtensionDot(const char* pPath)
{
	if (pPath == nullptr)
		return nullptr;
	const char* pDot = std::strrchr(pPath, '.');
	if (pDot == nullptr || pDot == pPath)
		return nullptr;
	return pDot;
}

} // namespace

// Fills ref only on success. The path must exist, since both realpath and stat need it.
bool IxoMakeFileRef(const char* pPath, tagIxoFileRef& ref)
{
	if (pPath == nullptr || *pPath == 0)
		return false;
	std::string sCanonical = CanonicalPath(pPath);
	if (sCanonical.empty())
		return false;
	struct stat st {};
	if (::stat(sCanonical.c_str(), &st) != 0)
		return false;
	ref.m_sPath = std::move(sCanonical);
	ref.m_uDevice = static_cast<uint64_t>(st.st_dev);
	ref.m_uInode = static_cast<uint64_t>(st.st_ino);
	return true;
}

// Compares device and inode rather than paths, so two hard links to one file count as the same.
// References with an empty path match nothing.
bool IxoIsSameFile(const tagIxoFileRef& a, const tagIxoFileRef& b)
{
	return a.m_uDevice == b.m_uDevice && a.m_uInode == b.m_uInode && !a.m_sPath.empty() && !b.m_sPath.empty();
}

CIxoFile::CIxoFile() : m_iReference(-1) {}

CIxoFile::~CIxoFile()
{
	// An owner that forgot to close must not leak the descriptor or leave a temporary file.
	if (m_iReference >= 0)
		CIxoFile::Close();
}

bool CIxoFile::OpenDescriptor(const std::string& sPath, int iFlags)
{
	const int iFd = ::open(sPath.c_str(), iFlags | O_CLOEXEC);
	if (iFd < 0)
		return false;
	// A directory can be opened read-only without an error, so its type is checked before the
	// descriptor is kept.
	struct stat st {};
	if (::fstat(iFd, &st) != 0 || S_ISDIR(st.st_mode)) {
		::close(iFd);
		return false;
	}
	m_iReference = iFd;
	m_sPath = sPath;
	return true;
}

bool CIxoFile::Open(const char* pPath, int32_t iMode)
{
	if (pPath == nullptr || *pPath == 0 || IsOpened())
		return false;
	// A missing file is created first because the reference below can only be made for an existing
	// path. An existing file keeps its content, as nothing here truncates it.
	if ((iMode & kModeWrite) != 0) {
		const int iFd = ::open(pPath, O_WRONLY | O_CREAT | O_CLOEXEC, NewFilePermissions());
		if (iFd < 0)
			return false;
		::close(iFd);
	}
	tagIxoFileRef ref;
	if (!IxoMakeFileRef(pPath, ref))
		return false;
	return MacOpen(ref, iMode);
}

bool CIxoFile::MacOpen(const tagIxoFileRef& ref, int32_t iMode)
{
	if (IsOpened() || ref.m_sPath.empty())
		return false;
	const int iFlags = FlagsForMode(iMode);
	if (iFlags >= 0)
		return OpenDescriptor(ref.m_sPath, iFlags);
	// The default permission: read and write where allowed, else read only.
	return OpenDescriptor(ref.m_sPath, O_RDWR) || OpenDescriptor(ref.m_sPath, O_RDONLY);
}

bool CIxoFile::MacOpen(const tagIxoFileSpec& spec, int32_t iMode)
{
	tagIxoFileRef ref;
	if (!IxoMakeFileRef(spec.m_sPath.c_str(), ref))
		return false;
	return MacOpen(ref, iMode);
}

// Takes over a descriptor opened elsewhere: this object closes it later. A file still open here is
// closed first, which also drops an uncommitted replacement.
bool CIxoFile::MacAttach(int iReference)
{
	if (IsOpened())
		Close();
	m_iReference = iReference;
	m_sPath.clear();
	return true;
}

bool CIxoFile::MacCreateOpen(const char* pDirectory, const char* pName, int32_t iMode, uint32_t, uint32_t)
{
	if (pDirectory == nullptr || pName == nullptr || *pName == 0)
		return false;
	// The name must be a single path component, so that the file lands directly in the given
	// directory.
	if (std::strlen(pName) > kMaxFileNameLength || std::strchr(pName, '/') != nullptr)
		return false;
	std::string sPath = pDirectory;
	if (sPath.empty() || sPath.back() != '/')
		sPath += '/';
	sPath += pName;
	return OpenForReplace(sPath.c_str(), iMode);
}

// Prepares a replacement without touching the target. The mode is unused, since mkostemp opens the
// temporary for reading and writing.
bool CIxoFile::OpenForReplace(const char* pPath, int32_t)
{
	if (pPath == nullptr || *pPath == 0 || IsOpened())
		return false;
	std::string sTarget = pPath;
	mode_t uPermissions = NewFilePermissions();
	struct stat st {};
	if (::stat(pPath, &st) == 0) {
		// Directories, devices and pipes are refused, because the rename would put a regular file
		// in their place.
		if (!S_ISREG(st.st_mode))
			return false;
		// Replace what a link points at, not the link, and keep the old permissions.
		sTarget = CanonicalPath(pPath);
		if (sTarget.empty())
			return false;
		uPermissions = st.st_mode & 07777;
	}
	const std::string sName = NameOf(sTarget);
	if (sName.empty() || sName.size() > kMaxFileNameLength)
		return false;
	// The temporary lies in the target's own directory because rename can't move a file between
	// file systems. mkostemp overwrites the six X's with the name it chose, so this string is the
	// one to keep.
	std::string sTemplate = DirectoryOf(sTarget) + "/." + TempStem(sName) + ".XXXXXX";
	const int iFd = ::mkostemp(sTemplate.data(), O_CLOEXEC);
	if (iFd < 0)
		return false;
	// mkostemp creates the file with access for the owner only, so the wanted permissions are set
	// here.
	if (::fchmod(iFd, uPermissions) != 0) {
		::close(iFd);
		::unlink(sTemplate.c_str());
		return false;
	}
	m_iReference = iFd;
	m_sPath = sTarget;
	m_sTempPath = sTemplate;
	return true;
}

bool CIxoFile::CommitReplace()
{
	if (!IsOpened() || !IsReplacing())
		return false;
	// The data must reach the disk before the rename; otherwise a crash could leave the target's
	// name on a file with missing content.
	const bool bFlushed = ::fsync(m_iReference) == 0;
	const bool bClosed = ::close(m_iReference) == 0;
	m_iReference = -1;
	// If any step fails, the temporary is removed and the old target stays in place.
	if (!bFlushed || !bClosed || ::rename(m_sTempPath.c_str(), m_sPath.c_str()) != 0) {
		::unlink(m_sTempPath.c_str());
		m_sTempPath.clear();
		return false;
	}
	m_sTempPath.clear();
	// Makes the rename itself last through a crash. Its result doesn't change the answer, as the
	// new file is already in place.
	SyncDirectory(DirectoryOf(m_sPath));
	return true;
}

void CIxoFile::DiscardReplace()
{
	if (!IsReplacing())
		return;
	::unlink(m_sTempPath.c_str());
	m_sTempPath.clear();
}

bool CIxoFile::Close()
{
	if (!IsOpened())
		return false;
	// Linux releases the descriptor even when close reports an error, so it is always forgotten.
	const bool bClosed = ::close(m_iReference) == 0 || errno == EINTR;
	m_iReference = -1;
	// Runs for plain files too, where there is nothing to discard.
	DiscardReplace();
	return bClosed;
}

int32_t CIxoFile::Read(void* pBuffer, int32_t iCount)
{
	if (!IsOpened() || pBuffer == nullptr || iCount <= 0)
		return 0;
	auto* pOut = static_cast<uint8_t*>(pBuffer);
	int32_t iDone = 0;
	// A single read may return less than asked, so the loop goes on until the count is reached. A
	// signal leads to a retry; end of file or an error stops it, and the bytes read so far are
	// returned.
	while (iDone < iCount) {
		const ssize_t iRead = ::read(m_iReference, pOut + iDone, static_cast<size_t>(iCount - iDone));
		if (iRead < 0 && errno == EINTR)
			continue;
		if (iRead <= 0)
			break;
		iDone += static_cast<int32_t>(iRead);
	}
	return iDone;
}

int32_t CIxoFile::Write(const void* pBuffer, int32_t iCount)
{
	if (!IsOpened() || pBuffer == nullptr || iCount <= 0)
		return 0;
	const auto* pIn = static_cast<const uint8_t*>(pBuffer);
	int32_t iDone = 0;
	while (iDone < iCount) {
		const ssize_t iWritten = ::write(m_iReference, pIn + iDone, static_cast<size_t>(iCount - iDone));
		if (iWritten < 0 && errno == EINTR)
			continue;
		// A full disk or another error ends the loop, and callers notice it by a count smaller
		// than iCount.
		if (iWritten <= 0)
			break;
		iDone += static_cast<int32_t>(iWritten);
	}
	return iDone;
}

bool CIxoFile::SetPos(int32_t iOffset, int32_t iOrigin)
{
	if (!IsOpened())
		return false;
	int iWhence = 0;
	switch (iOrigin) {
	case kOriginCurrent:
		iWhence = SEEK_CUR;
		break;
	case kOriginEnd:
		iWhence = SEEK_END;
		break;
	case kOriginStart:
		iWhence = SEEK_SET;
		break;
	default:
		return true;
	}
	return ::lseek(m_iReference, static_cast<off_t>(iOffset), iWhence) >= 0;
}

bool CIxoFile::GetPos(int32_t& iPosition)
{
	if (!IsOpened())
		return false;
	// Seeking by 0 from the current place reports the position without moving it. Positions above
	// 2,147,483,647 don't fit the result and fail, leaving iPosition unchanged.
	const off_t iPos = ::lseek(m_iReference, 0, SEEK_CUR);
	if (iPos < 0 || iPos > INT32_MAX)
		return false;
	iPosition = static_cast<int32_t>(iPos);
	return true;
}

bool CIxoFile::IsOpened()
{
	return m_iReference >= 0;
}

// Needs no open file. iSize is set only for an existing regular file, with links followed.
bool CIxoFile::GetFileSize(const char* pPath, int64_t& iSize)
{
	if (pPath == nullptr)
		return false;
	struct stat st {};
	if (::stat(pPath, &st) != 0 || !S_ISREG(st.st_mode))
		return false;
	iSize = static_cast<int64_t>(st.st_size);
	return true;
}

// The type code is ignored and the file isn't touched; the result only tells whether the reference
// has a path.
bool CIxoFile::MacChangeType(const tagIxoFileRef& file, uint32_t)
{
	return !file.m_sPath.empty();
}

bool CIxoFile::MacChangeCreator(const tagIxoFileRef& file, uint32_t)
{
	return !file.m_sPath.empty();
}

bool CIxoFile::RemoveExtension(char* pPath)
{
	char* pDot = const_cast<char*>(FindExtensionDot(pPath));
	if (pDot == nullptr)
		return false;
	*pDot = 0;
	return true;
}

// The extension is returned with its dot and cut to fit the buffer: "bank.syx" with a size of 4
// gives ".sy".
bool CIxoFile::GetExtension(const char* pPath, char* pText, int32_t iSize)
{
	const char* pDot = FindExtensionDot(pPath);
	if (pDot == nullptr || pText == nullptr || iSize < 1)
		return false;
	std::strncpy(pText, pDot, static_cast<size_t>(iSize));
	// strncpy writes no end mark when the text fills the buffer, so the last byte is set here.
	pText[iSize - 1] = 0;
	return true;
}

bool CIxoFile::AddExtension(char* pPath, const char* pExtension)
{
	if (pPath == nullptr || pExtension == nullptr)
		return false;
	std::strcat(pPath, pExtension);
	return true;
}

bool CIxoFile::ReplaceExtension(char* pPath, const char* pExtension)
{
	if (!RemoveExtension(pPath))
		return false;
	return AddExtension(pPath, pExtension);
}

bool CIxoFile::MakeDirectoryRecursively(const char* pPath)
{
	if (pPath == nullptr)
		return false;
	const size_t uLength = std::strlen(pPath);
	if (uLength == 0 || uLength > kMaxRecursivePathLength)
		return false;
	const std::string sPath = pPath;
	// Creates each parent before its child: "/a/b" makes "/a" and then "/a/b". Starting at 1 skips
	// the leading slash, and running up to uLength includes the last part.
	for (size_t i = 1; i <= uLength; ++i) {
		if (i < uLength && sPath[i] != '/')
			continue;
		const std::string sPart = sPath.substr(0, i);
		if (::mkdir(sPart.c_str(), 0755) != 0 && errno != EEXIST)
			return false;
	}
	// EEXIST is also reported when a plain file has the name, so the final path is checked to be a
	// directory.
	struct stat st {};
	return ::stat(pPath, &st) == 0 && S_ISDIR(st.st_mode);
}
