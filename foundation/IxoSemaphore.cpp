#include "foundation/IxoSemaphore.h"

#include <chrono>

// 0 first in, first out; 1 fixed priority. Waiters are woken by the condition variable in
// either case; the policy is kept for callers that ask.
const int32_t CIxoSemaphore::sm_aiMacPolicies[2] = {0, 1};

CIxoSemaphore::CIxoSemaphore(int32_t iPolicy, int32_t iInitialCount)
	: m_iCount(iInitialCount > 0 ? iInitialCount : 0),
	  m_iPolicy(iPolicy == 1 ? sm_aiMacPolicies[1] : sm_aiMacPolicies[0])
{
}

CIxoSemaphore::~CIxoSemaphore() = default;

bool CIxoSemaphore::Wait()
{
	std::unique_lock<std::mutex> lock(m_mMutex);
	m_cvAvailable.wait(lock, [this] { return m_iCount > 0; });
	--m_iCount;
	return true;
}

bool CIxoSemaphore::Wait(int32_t iMilliseconds)
{
	const auto timeout = std::chrono::seconds(iMilliseconds / 1000) + std::chrono::milliseconds(iMilliseconds % 1000);
	std::unique_lock<std::mutex> lock(m_mMutex);
	if (!m_cvAvailable.wait_for(lock, timeout, [this] { return m_iCount > 0; }))
		return true;
	--m_iCount;
	return false;
}

bool CIxoSemaphore::Signal()
{
	{
		std::lock_guard<std::mutex> lock(m_mMutex);
		++m_iCount;
	}
	m_cvAvailable.notify_one();
	return true;
}
