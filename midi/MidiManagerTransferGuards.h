#pragma once

#include "foundation/IxoSemaphore.h"

#include <utility>

// Runs its action when the scope ends, whatever ends it; an action that throws is swallowed,
// because the scope may already be unwinding.
template <class F>
class CScopeExit
{
public:
    explicit CScopeExit(F action) : m_fnAction(std::move(action)) {}
    ~CScopeExit()
    {
        try
        {
            m_fnAction();
        }
        catch (...)
        {
        }
    }
    CScopeExit(const CScopeExit &) = delete;
    CScopeExit &operator=(const CScopeExit &) = delete;

private:
    F m_fnAction;
};

// Holds a semaphore for the scope when it could be taken within the time.
class CSemaphoreHolder
{
public:
    CSemaphoreHolder(CIxoSemaphore &semaphore, int milliseconds)
        : m_rSemaphore(semaphore), m_bTaken(!semaphore.Wait(milliseconds))
    {
    }
    ~CSemaphoreHolder()
    {
        if (m_bTaken)
            m_rSemaphore.Signal();
    }
    CSemaphoreHolder(const CSemaphoreHolder &) = delete;
    CSemaphoreHolder &operator=(const CSemaphoreHolder &) = delete;
    bool IsTaken() const { return m_bTaken; }

private:
    CIxoSemaphore &m_rSemaphore;
    bool m_bTaken;
};
