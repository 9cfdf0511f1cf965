/*
 * Wraps a recursive mutex and keeps one static instance that each CIxoUiLock holds from its
 * constructor to its destructor.
 */
#include "foundation/IxoCriticalSection.h"

CIxoCriticalSection CIxoUiLock::sm_mLock;

CIxoCriticalSection::CIxoCriticalSection() = default;

CIxoCriticalSection::~CIxoCriticalSection() = default;

void CIxoCriticalSection::Lock()
{
	m_mMutex.lock();
}

bool CIxoCriticalSection::TryLock()
{
	return m_mMutex.try_lock();
}

void CIxoCriticalSection::Unlock()
{
	m_mMutex.unlock();
}

CIxoUiLock::CIxoUiLock()
{
	sm_mLock.Lock();
}

CIxoUiLock::~CIxoUiLock()
{
	sm_mLock.Unlock();
}
