#pragma once

#include <cstddef>
#include <cstdint>

// Milliseconds from the low 32 bits of a microsecond clock: restarts about every 71.6 minutes.
uint32_t IxoGetSystemTimeMs();
void GetSystemLocalTime(int32_t& iHour, int32_t& iMinute, int32_t& iSecond);

// The main display's bounds through the current platform; empty without one.
struct tagIxoRect;
void GetDesktopRect(tagIxoRect& rect);
// The modifier keys held now: 1 Shift, 2 Command, 4 Option; Control is not reported.
int32_t GetKeyModifiers();

bool IxoGetTempDirectory(char* pText, int32_t iSize);
bool IxoCreateTempFileName(const char* pPrefix, char* pText, int32_t iSize, const char* pSuffix = nullptr);
// The per-user (or system-wide) data folder, then company and product; nothing is written
// when the whole does not fit.
bool IxoGetAppDataDirectory(char* pText, int32_t iSize, const char* pCompany, const char* pProduct, bool bForUser);
bool IxoLaunchDefaultBrowser(const char* pUrl);

void* IxoMemAlloc(size_t uSize);
void* IxoMemRealloc(void* pData, size_t uSize);
void IxoMemFree(void* pData);
void IxoMemSet(void* pData, int iValue, size_t uSize);
// uSize zero bytes; null when they cannot be had.
void* IxoMemAllocZero(size_t uSize);
// uSize bytes at an address that is a multiple of uAlignment (a power of two); null for another
// alignment or when they cannot be had. Released with IxoMemFreeAligned.
void* IxoMemAllocAligned(size_t uSize, size_t uAlignment);
void IxoMemFreeAligned(void* pData);

// Registration slots of the editor framework; this application registers neither.
void RegistApplication(void* pApplication);
void RegistVst(void* pPlugin);
bool IsPlugin();
void* GetApplication();
void* GetVst();
void* GetVstEditor();
void* GetHost();
void* GetMessageManager();
void* GetDataManager();
void* GetTimerManager();
int32_t GetTimerInterval();

void VemoSetMacSignature(uint32_t uSignature);
uint32_t VemoGetMacSignature();
void VemoSetMacNibName(const char* pName);
const char* VemoGetMacNibName();

struct tagVemoMessage
{
	intptr_t m_iId;
	intptr_t m_iParam1;
	intptr_t m_iParam2;
	intptr_t m_iParam3;
	intptr_t m_iParam4;
};
void VemoMakeMessage(tagVemoMessage* pMessage, intptr_t iId, intptr_t iParam1, intptr_t iParam2, intptr_t iParam3,
                     intptr_t iParam4);
