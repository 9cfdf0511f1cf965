#pragma once

#include <mutex>

// Recursive mutex: the owning thread may lock again and unlocks as often.
class CIxoCriticalSection
{
public:
	CIxoCriticalSection();
	CIxoCriticalSection(const CIxoCriticalSection&) = delete;
	CIxoCriticalSection& operator=(const CIxoCriticalSection&) = delete;
	virtual ~CIxoCriticalSection();

	void Lock();
	bool TryLock();
	void Unlock();

	// Lets std::lock_guard and std::unique_lock hold it.
	void lock() { Lock(); }
	bool try_lock() { return TryLock(); }
	void unlock() { Unlock(); }

private:
	std::recursive_mutex m_mMutex;
};

// Scoped holder of the one process-wide user-interface lock.
class CIxoUiLock
{
public:
	CIxoUiLock();
	CIxoUiLock(const CIxoUiLock&) = delete;
	CIxoUiLock& operator=(const CIxoUiLock&) = delete;
	virtual ~CIxoUiLock();

	static CIxoCriticalSection sm_mLock;
};
