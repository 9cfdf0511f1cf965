#pragma once

#include <atomic>
#include <mutex>
#include <thread>

// Owner-tracking lock whose nested use never blocks: Lock() by the owning thread answers
// false and takes nothing, so callers unlock only when their own Lock() answered true.
class CIxoGuard
{
public:
	CIxoGuard();
	CIxoGuard(const CIxoGuard&) = delete;
	CIxoGuard& operator=(const CIxoGuard&) = delete;
	virtual ~CIxoGuard();

	bool Lock();
	// Releases the guard only when the calling thread owns it.
	void Unlock();
	bool IsOwnedByCurrentThread() const;

private:
	std::mutex m_mMutex;
	std::atomic<std::thread::id> m_idOwner;
};

// Scope holder: locks the guard and unlocks it at the end only when this holder took it.
class CIxoGuardHolder
{
public:
	explicit CIxoGuardHolder(CIxoGuard& guard) : m_rGuard(guard), m_bLocked(guard.Lock()) {}
	CIxoGuardHolder(const CIxoGuardHolder&) = delete;
	CIxoGuardHolder& operator=(const CIxoGuardHolder&) = delete;
	~CIxoGuardHolder()
	{
		if (m_bLocked)
			m_rGuard.Unlock();
	}
	bool IsLocked() const { return m_bLocked; }

private:
	CIxoGuard& m_rGuard;
	bool m_bLocked;
};
