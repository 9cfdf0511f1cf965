#pragma once
// Holds a semaphore for a scope: waits without time-out on entry, signals on exit. A null semaphore
// is held by nobody, so the scope does nothing.
#include "foundation/IxoSemaphore.h"

class CSemaphoreScope
{
public:
    explicit CSemaphoreScope(CIxoSemaphore* pSemaphore) : m_pSemaphore(pSemaphore)
    {
        if (m_pSemaphore != nullptr)
            m_pSemaphore->Wait();
    }
    ~CSemaphoreScope()
    {
        if (m_pSemaphore != nullptr)
            m_pSemaphore->Signal();
    }
    CSemaphoreScope(const CSemaphoreScope&) = delete;
    CSemaphoreScope& operator=(const CSemaphoreScope&) = delete;

private:
    CIxoSemaphore* m_pSemaphore;
};
