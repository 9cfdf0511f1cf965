/*
 * Locates application folders and resource files on disk and opens resources for reading.
 * IxoGetResourceDirectory picks one folder from the set bundle folder, the environment or places
 * near the executable; IxoFindResource looks up a plain name there, and CIxoResourceFile::Open
 * passes the resulting path to its base class. Lookup by identifier is separate and walks the data
 * folders instead. The bundle folder is shared state behind a mutex and is read anew for each
 * lookup, so changing it affects later opens but not files already open.
 */
#include "foundation/IxoResourceFile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::mutex s_mBundleMutex;
std::string s_sBundleFolder;

bool IsDirectory(const fs::path& path)
{
	std::error_code error;
	return fs::is_directory(path, error);
}

fs::path ExecutableDirectory()
{
	std::error_code error;
	const fs::path executable = fs::read_symlink("/proc/self/exe", error);
	if (error)
		return fs::path();
	return executable.parent_path();
}

// Directory iteration has no defined order, so the matches are gathered and the smallest path
// wins: a/x beats b/x whichever turns up first. An iteration error ends the search with the
// matches found so far.
fs::path FindInSubfolders(const fs::path& root, const std::string& sName)
{
	std::error_code error;
	std::vector<fs::path> matches;
	fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
	for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
		if (it->path().filename() == sName && it->is_regular_file(error))
			matches.push_back(it->path());
	}
	if (matches.empty())
		return fs::path();
	return *std::min_element(matches.begin(), matches.end());
}

// Keeps a name to one path component, so joining it to a folder can't climb out of that folder or
// replace it.
bool IsPlainName(const char* pName)
{
	if (pName == nullptr || *pName == 0)
		return false;
	const std::string sName = pName;
	return sName.find('/') == std::string::npos && sName != "." && sName != "..";
}

std::vector<fs::path> DataFolders()
{
	std::vector<fs::path> folders;
	const fs::path executable = ExecutableDirectory();
	// The order of insertion is the priority: IxoMacGetBundleURLByID takes the first folder that
	// has the identifier.
	if (!executable.empty())
		folders.push_back(executable / ".." / "share");
	const char* pDataHome = std::getenv("XDG_DATA_HOME");
	const char* pHome = std::getenv("HOME");
	if (pDataHome != nullptr && *pDataHome == '/')
		folders.emplace_back(pDataHome);
	else if (pHome != nullptr && *pHome == '/')
		folders.push_back(fs::path(pHome) / ".local" / "share");
	const char* pDataDirs = std::getenv("XDG_DATA_DIRS");
	std::string sDirs = (pDataDirs != nullptr && *pDataDirs != 0) ? pDataDirs : "/usr/local/share:/usr/share";
	size_t uStart = 0;
	while (uStart <= sDirs.size()) {
		// For the last entry find gives npos, which min turns into the string's length. "/a::b:/c"
		// yields /a and /c; the empty and the relative entry are skipped.
		const size_t uEnd = std::min(sDirs.find(':', uStart), sDirs.size());
		const std::string sDir = sDirs.substr(uStart, uEnd - uStart);
		if (!sDir.empty() && sDir.front() == '/')
			folders.emplace_back(sDir);
		uStart = uEnd + 1;
	}
	return folders;
}

} // namespace

std::string IxoMacGetBundleURLByID(const char* pIdentifier)
{
	if (!IsPlainName(pIdentifier))
		return std::string();
	for (const fs::path& folder : DataFolders()) {
		const fs::path candidate = folder / pIdentifier;
		if (!IsDirectory(candidate))
			continue;
		std::error_code error;
		// Resolves the ".." of the executable's share folder, so that taking the parent later
		// gives a real location. Without symbolic links, /opt/bin/../share/demo becomes
		// /opt/share/demo.
		const fs::path canonical = fs::weakly_canonical(candidate, error);
		return error ? candidate.string() : canonical.string();
	}
	return std::string();
}

std::string IxoMacGetBundleDirectoryURLByID(const char* pIdentifier)
{
	const std::string sBundle = IxoMacGetBundleURLByID(pIdentifier);
	if (sBundle.empty())
		return std::string();
	return fs::path(sBundle).parent_path().string();
}

void IxoMacSetBundle(const char* pFolder)
{
	std::lock_guard<std::mutex> lock(s_mBundleMutex);
	s_sBundleFolder = pFolder != nullptr ? pFolder : "";
}

std::string IxoMacGetBundle()
{
	// The result is copied under the lock, so a later IxoMacSetBundle doesn't change the caller's
	// string.
	std::lock_guard<std::mutex> lock(s_mBundleMutex);
	return s_sBundleFolder;
}

std::string IxoGetResourceDirectory()
{
	const std::string sBundle = IxoMacGetBundle();
	// An explicit choice is final: when the set folder isn't a directory the answer is empty, with
	// no fallback to later candidates. The environment variable below is treated the same way.
	if (!sBundle.empty())
		return IsDirectory(sBundle) ? sBundle : std::string();
	const char* pEnvironment = std::getenv("LYRANT_RESOURCES");
	if (pEnvironment != nullptr && *pEnvironment != 0)
		return IsDirectory(pEnvironment) ? std::string(pEnvironment) : std::string();
	const fs::path executable = ExecutableDirectory();
	if (executable.empty())
		return std::string();
	const fs::path installed = executable / ".." / "share" / "lyrant-durid-editor";
	if (IsDirectory(installed))
		return fs::weakly_canonical(installed).string();
	const fs::path buildTree = executable / "resources";
	if (IsDirectory(buildTree))
		return buildTree.string();
	return std::string();
}

std::string IxoFindResource(const char* pFileName)
{
	if (pFileName == nullptr || *pFileName == 0)
		return std::string();
	const std::string sName = pFileName;
	// Names only: a resource never reaches outside its folder.
	if (sName.find('/') != std::string::npos || sName == "." || sName == "..")
		return std::string();
	const std::string sDirectory = IxoGetResourceDirectory();
	if (sDirectory.empty())
		return std::string();
	const fs::path direct = fs::path(sDirectory) / sName;
	std::error_code error;
	if (fs::is_regular_file(direct, error))
		return direct.string();
	return FindInSubfolders(sDirectory, sName).string();
}

CIxoResourceFile::CIxoResourceFile() = default;

CIxoResourceFile::~CIxoResourceFile()
{
	CIxoResourceFile::Close();
}

// The previous file is closed before the lookup, so a failed open leaves the object closed. The
// requested mode is ignored.
bool CIxoResourceFile::Open(const char*, const char* pFileName, int32_t)
{
	if (IsOpened())
		Close();
	const std::string sPath = IxoFindResource(pFileName);
	if (sPath.empty())
		return false;
	tagIxoFileRef ref;
	if (!IxoMakeFileRef(sPath.c_str(), ref))
		return false;
	// Resources are never written, and an installed folder is read-only.
	return MacOpen(ref, kModeRead);
}

bool CIxoResourceFile::Close()
{
	return CIxoFile::Close();
}

int32_t CIxoResourceFile::Read(void* pBuffer, int32_t iCount)
{
	return CIxoFile::Read(pBuffer, iCount);
}

int32_t CIxoResourceFile::Write(const void*, int32_t)
{
	return 0;
}

bool CIxoResourceFile::SetPos(int32_t iOffset, int32_t iOrigin)
{
	return CIxoFile::SetPos(iOffset, iOrigin);
}

bool CIxoResourceFile::GetPos(int32_t& iPosition)
{
	return CIxoFile::GetPos(iPosition);
}

bool CIxoResourceFile::IsOpened()
{
	return CIxoFile::IsOpened();
}
