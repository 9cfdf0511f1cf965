/*
 * Pairs a mutex with an atomic owner id, set after locking and cleared before unlocking, so a
 * thread finds its own id only while holding it.
 */
#include "foundation/IxoGuard.h"

CIxoGuard::CIxoGuard() : m_idOwner(std::thread::id()) {}

CIxoGuard::~CIxoGuard() = default;

bool CIxoGuard::IsOwnedByCurrentThread() const
{
	return m_idOwner.load() == std::this_thread::get_id();
}

bool CIxoGuard::Lock()
{
	if (IsOwnedByCurrentThread())
		return false;
	m_mMutex.lock();
	m_idOwner.store(std::this_thread::get_id());
	return true;
}

void CIxoGuard::Unlock()
{
	if (!IsOwnedByCurrentThread())
		return;
	m_idOwner.store(std::thread::id());
	m_mMutex.unlock();
}
