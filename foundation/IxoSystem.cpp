/*
 * Wraps operating system services: clocks, display and key state, folders, the browser, memory and
 * a few registration slots. The functions that return a path build it whole in a std::string and
 * hand it to CopyIfFits, so the caller's buffer receives the complete text or stays untouched.
 * Display and key queries go through the current platform and give empty values without one. The
 * slots are process-wide variables holding what was last set; nothing here locks them or releases
 * what they point to.
 */
#include "foundation/IxoSystem.h"

#include "foundation/IxoGeometry.h"
#include "platform/IxoPlatform.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

// POSIX leaves this declaration to the program; passing it on gives the browser process the same
// environment.
extern char** environ;

namespace {

void* s_pApplication = nullptr;
void* s_pPlugin = nullptr;
uint32_t s_uMacSignature = 0;
char s_acNibName[257] = {};

bool CopyIfFits(const std::string& sText, char* pText, int32_t iSize)
{
	// The size counts the terminator: a text of 4 characters needs 5 bytes.
	if (pText == nullptr || iSize < 1 || sText.size() + 1 > static_cast<size_t>(iSize))
		return false;
	std::memcpy(pText, sText.c_str(), sText.size() + 1);
	return true;
}

} // namespace

uint32_t IxoGetSystemTimeMs()
{
	const auto micro =
		std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch());
	// The cut to 32 bits comes before the division, so the result runs from 0 to 4294967 and then
	// starts again at 0.
	const auto uLow = static_cast<uint32_t>(static_cast<uint64_t>(micro.count()));
	return uLow / 1000;
}

void GetSystemLocalTime(int32_t& iHour, int32_t& iMinute, int32_t& iSecond)
{
	const std::time_t now = std::time(nullptr);
	std::tm local {};
	localtime_r(&now, &local);
	iHour = local.tm_hour;
	iMinute = local.tm_min;
	iSecond = local.tm_sec;
}

void GetDesktopRect(tagIxoRect& rect)
{
	rect = tagIxoRect{0, 0, 0, 0};
	const CIxoPlatform* pPlatform = IxoGetPlatform();
	if (pPlatform == nullptr)
		return;
	const tagIxoPlatformRect bounds = pPlatform->GetMainDisplayBounds();
	rect = tagIxoRect{bounds.left, bounds.top, bounds.right, bounds.bottom};
}

int32_t GetKeyModifiers()
{
	constexpr int32_t kReported = kIxoPlatformModShift | kIxoPlatformModCtrl | kIxoPlatformModAlt;
	const CIxoPlatform* pPlatform = IxoGetPlatform();
	if (pPlatform == nullptr)
		return 0;
	return pPlatform->GetModifiers() & kReported;
}

bool IxoGetTempDirectory(char* pText, int32_t iSize)
{
	const char* pTmp = std::getenv("TMPDIR");
	std::string sDirectory = (pTmp != nullptr && *pTmp != 0) ? pTmp : "/tmp";
	// The closing slash lets a file name be appended directly; back() is valid because the text is
	// never empty here.
	if (sDirectory.back() != '/')
		sDirectory += '/';
	return CopyIfFits(sDirectory, pText, iSize);
}

bool IxoCreateTempFileName(const char* pPrefix, char* pText, int32_t iSize, const char* pSuffix)
{
	if (pPrefix == nullptr || pText == nullptr || iSize < 1)
		return false;
	char acDirectory[1024];
	if (!IxoGetTempDirectory(acDirectory, sizeof(acDirectory)))
		return false;
	char acStamp[16];
	// The time is padded to eight hex digits: prefix "abc" at 255 ms gives "abc_000000ff" in the
	// temporary folder. Only the name is made, no file is created.
	std::snprintf(acStamp, sizeof(acStamp), "_%08lx", static_cast<unsigned long>(IxoGetSystemTimeMs()));
	std::string sName = std::string(acDirectory) + pPrefix + acStamp;
	if (pSuffix != nullptr)
		sName += pSuffix;
	return CopyIfFits(sName, pText, iSize);
}

bool IxoGetAppDataDirectory(char* pText, int32_t iSize, const char* pCompany, const char* pProduct, bool bForUser)
{
	std::string sPath;
	if (bForUser) {
		const char* pData = std::getenv("XDG_DATA_HOME");
		const char* pHome = std::getenv("HOME");
		// A relative XDG_DATA_HOME is ignored, as the XDG rules ask, and the folder below HOME is
		// taken instead.
		if (pData != nullptr && *pData == '/')
			sPath = pData;
		else if (pHome != nullptr && *pHome != 0)
			sPath = std::string(pHome) + "/.local/share";
		else
			return false;
	} else {
		sPath = "/usr/local/share";
	}
	// The product is added only below a company and is ignored without one. The folder itself is
	// not created.
	if (pCompany != nullptr) {
		sPath += std::string("/") + pCompany;
		if (pProduct != nullptr)
			sPath += std::string("/") + pProduct;
	}
	return CopyIfFits(sPath, pText, iSize);
}

bool IxoLaunchDefaultBrowser(const char* pUrl)
{
	if (pUrl == nullptr || *pUrl == 0)
		return false;
	char acProgram[] = "xdg-open";
	std::string sUrl = pUrl;
	// The address is an argument of its own, so no shell splits or expands it on the way to
	// xdg-open.
	char* apArgs[] = {acProgram, sUrl.data(), nullptr};
	pid_t iChild = 0;
	if (posix_spawnp(&iChild, acProgram, nullptr, nullptr, apArgs, environ) != 0)
		return false;
	int iStatus = 0;
	// Blocks until xdg-open ends, which also keeps the finished child from staying behind as a
	// zombie. Success needs a normal exit with code 0.
	if (waitpid(iChild, &iStatus, 0) < 0)
		return false;
	return WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0;
}

void* IxoMemAlloc(size_t uSize)
{
	return std::malloc(uSize);
}

void* IxoMemRealloc(void* pData, size_t uSize)
{
	// When this fails for lack of memory, the old block stays valid and still has to be freed, so
	// the caller must keep its pointer until the result is checked.
	return std::realloc(pData, uSize);
}

void IxoMemFree(void* pData)
{
	std::free(pData);
}

void IxoMemSet(void* pData, int iValue, size_t uSize)
{
	if (pData != nullptr)
		std::memset(pData, iValue, uSize);
}

void* IxoMemAllocZero(size_t uSize)
{
	return std::calloc(uSize, 1);
}

void* IxoMemAllocAligned(size_t uSize, size_t uAlignment)
{
	// A power of two has a single bit set, so 16 & 15 is 0, while 24 & 23 leaves 16 and is
	// refused. Zero needs its own test because it would pass the bit test.
	if (uAlignment == 0 || (uAlignment & (uAlignment - 1)) != 0)
		return nullptr;
	void* pData = nullptr;
	// posix_memalign wants at least the alignment of a pointer.
	const size_t uEffective = uAlignment < sizeof(void*) ? sizeof(void*) : uAlignment;
	if (posix_memalign(&pData, uEffective, uSize) != 0)
		return nullptr;
	return pData;
}

void IxoMemFreeAligned(void* pData)
{
	std::free(pData);
}

void RegistApplication(void* pApplication)
{
	s_pApplication = pApplication;
}

void RegistVst(void* pPlugin)
{
	s_pPlugin = pPlugin;
}

bool IsPlugin()
{
	// Depends solely on RegistVst; registering null turns it off again.
	return s_pPlugin != nullptr;
}

void* GetApplication()
{
	return s_pApplication;
}

void* GetVst()
{
	return s_pPlugin;
}

// No host object exists in this application, so neither a plug-in editor nor the host's managers do.
void* GetVstEditor()
{
	return nullptr;
}

void* GetHost()
{
	return nullptr;
}

void* GetMessageManager()
{
	return nullptr;
}

void* GetDataManager()
{
	return nullptr;
}

void* GetTimerManager()
{
	return nullptr;
}

int32_t GetTimerInterval()
{
	return 50;
}

void VemoSetMacSignature(uint32_t uSignature)
{
	s_uMacSignature = uSignature;
}

uint32_t VemoGetMacSignature()
{
	return s_uMacSignature;
}

void VemoSetMacNibName(const char* pName)
{
	// Null becomes an empty name, and a name above 256 characters is cut to leave room for the
	// terminator.
	std::snprintf(s_acNibName, sizeof(s_acNibName), "%s", pName != nullptr ? pName : "");
}

const char* VemoGetMacNibName()
{
	return s_acNibName;
}

void VemoMakeMessage(tagVemoMessage* pMessage, intptr_t iId, intptr_t iParam1, intptr_t iParam2, intptr_t iParam3,
                     intptr_t iParam4)
{
	if (pMessage == nullptr)
		return;
	pMessage->m_iId = iId;
	pMessage->m_iParam1 = iParam1;
	pMessage->m_iParam2 = iParam2;
	pMessage->m_iParam3 = iParam3;
	pMessage->m_iParam4 = iParam4;
}
