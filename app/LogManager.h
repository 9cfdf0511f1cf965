#pragma once
// The status log: a ring of the 50 newest lines, each stamped with the local time. Lines may be added
// from any thread (the MIDI thread too); every new line is announced as window message 15.
#include "app/WindowManager.h"

#include <cstdint>
#include <memory>

class CIxoSemaphore;

class CLogManager : public CWindowManagerListener
{
public:
    static constexpr int32_t kNumEntries = 50;
    static constexpr int32_t kEntrySize = 128;  // up to 127 characters and the terminator
    static constexpr int32_t kMessageLogAdded = kWindowMessageStatusLogAdded;

    CLogManager();
    virtual ~CLogManager();
    CLogManager(const CLogManager&) = delete;
    CLogManager& operator=(const CLogManager&) = delete;

    void ClearLog();
    void AddLog(const char* pText);
    // The newest line; false when there is none (or no room). Always terminated.
    bool GetLog(char* pBuffer, int32_t iSize);
    // The line iAge steps older than the newest; the age is clamped to 0..49.
    bool GetLog(char* pBuffer, int32_t iSize, int32_t iAge);

private:
    struct tagEntry
    {
        bool m_bUsed = false;
        char m_acText[kEntrySize] = {};
    };

    tagEntry m_asEntry[kNumEntries];
    int32_t m_iWriteIndex = 0;
    std::unique_ptr<CIxoSemaphore> m_pLock;
};
