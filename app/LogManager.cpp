/*
 * Keeps stamped status lines in a fixed ring under one lock. AddLog writes at the write index and
 * moves it on, and GetLog counts back from that index. Windows are told of a new line only after
 * the lock has been given up.
 */
#include "app/LogManager.h"

#include "app/Global.h"
#include "app/SemaphoreScope.h"
#include "foundation/IxoSemaphore.h"
#include "foundation/IxoSystem.h"
#include "foundation/IxoUtility.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// iSize must be at least 1, since iSize - 1 becomes an unsigned length. Both callers ensure this.
void CopyTerminated(char* pBuffer, int32_t iSize, const char* pText)
{
    const size_t uLength = std::min(std::strlen(pText), static_cast<size_t>(iSize - 1));
    std::memcpy(pBuffer, pText, uLength);
    pBuffer[uLength] = 0;
}
}  // namespace

CLogManager::CLogManager() : m_pLock(std::make_unique<CIxoSemaphore>(0, 1))
{
    ClearLog();
}

CLogManager::~CLogManager() = default;

void CLogManager::ClearLog()
{
    CSemaphoreScope hold(m_pLock.get());
    for (tagEntry& entry : m_asEntry)
        entry = tagEntry{};
    m_iWriteIndex = 0;
}

void CLogManager::AddLog(const char* pText)
{
    if (pText == nullptr)
        pText = "";
    {
        CSemaphoreScope hold(m_pLock.get());
        int32_t iHour = 0;
        int32_t iMinute = 0;
        int32_t iSecond = 0;
        GetSystemLocalTime(iHour, iMinute, iSecond);
        char acStamp[32];
        std::snprintf(acStamp, sizeof(acStamp), "%02d:%02d:%02d  ", static_cast<int>(iHour), static_cast<int>(iMinute),
                      static_cast<int>(iSecond));
        // The stamp takes 10 characters, so of the 127 that fit in an entry 117 are left for the
        // text; the rest is cut.
        const std::string sLine = std::string(acStamp) + pText;
        tagEntry& entry = m_asEntry[m_iWriteIndex];
        CopyTerminated(entry.m_acText, kEntrySize, sLine.c_str());
        entry.m_bUsed = true;
        m_iWriteIndex = (m_iWriteIndex + 1) % kNumEntries;
    }
    // Sent outside the locked block, so a window that answers by calling GetLog does not wait for
    // a lock its own caller holds.
    if (CWindowManager* pManager = g_sGlobal.m_pWindowManager)
        pManager->SendMessageToAllWindow(tagWindowMessage{kMessageLogAdded, 0, 0, 0, 0}, this);
}

bool CLogManager::GetLog(char* pBuffer, int32_t iSize)
{
    return GetLog(pBuffer, iSize, 0);
}

bool CLogManager::GetLog(char* pBuffer, int32_t iSize, int32_t iAge)
{
    if (pBuffer == nullptr || iSize <= 0)
        return false;
    pBuffer[0] = 0;
    const int32_t iClampedAge = ClipInt(iAge, 0, kNumEntries - 1);
    CSemaphoreScope hold(m_pLock.get());
    // Adding two ring lengths keeps the value positive before the remainder. With the write index
    // at 0, age 0 gives 99 % 50 = 49, the entry just written, and age 49 gives 50 % 50 = 0, the
    // oldest.
    const int32_t iIndex = (m_iWriteIndex - 1 - iClampedAge + 2 * kNumEntries) % kNumEntries;
    const tagEntry& entry = m_asEntry[iIndex];
    if (!entry.m_bUsed)
        return false;
    CopyTerminated(pBuffer, iSize, entry.m_acText);
    return true;
}
