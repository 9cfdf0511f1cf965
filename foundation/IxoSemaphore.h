#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// Counting semaphore: a lock with initial count 1, a reply signal with initial count 0.
class CIxoSemaphore
{
public:
	static const int32_t sm_aiMacPolicies[2];

	CIxoSemaphore(int32_t iPolicy, int32_t iInitialCount);
	CIxoSemaphore(const CIxoSemaphore&) = delete;
	CIxoSemaphore& operator=(const CIxoSemaphore&) = delete;
	virtual ~CIxoSemaphore();

	// Blocks until taken; true on success.
	bool Wait();
	// Waits at most iMilliseconds. Note the sense: false when the semaphore was taken,
	// true when the time ran out.
	bool Wait(int32_t iMilliseconds);
	bool Signal();

	int32_t GetPolicy() const { return m_iPolicy; }

private:
	std::mutex m_mMutex;
	std::condition_variable m_cvAvailable;
	int64_t m_iCount;
	int32_t m_iPolicy;
};
