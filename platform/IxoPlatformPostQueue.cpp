/*
 * Numbers closures as they are queued and runs them in that order on the thread that calls
 * RunUntil. A caller takes Mark first and passes it on, which bounds the run.
 */
#include "platform/IxoPlatformPostQueue.h"

void CIxoPlatformPostQueue::Push(std::function<void()> closure)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back({++m_uLastSeq, std::move(closure)});
    }
    m_cond.notify_all();
}

uint64_t CIxoPlatformPostQueue::Mark() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_uLastSeq;
}

size_t CIxoPlatformPostQueue::RunUntil(uint64_t mark)
{
    size_t count = 0;
    for (;;)
    {
        std::function<void()> closure;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_queue.empty() || m_queue.front().seq > mark)
                return count;
            // Closures pushed by this one get numbers above a mark taken earlier, so they stay
            // queued and the loop ends.
            closure = std::move(m_queue.front().closure);
            m_queue.pop_front();
        }
        if (closure)
            closure();
        ++count;
    }
}

bool CIxoPlatformPostQueue::IsEmpty() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.empty();
}

void CIxoPlatformPostQueue::WaitForWork(const std::function<bool()>& stop)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const uint64_t interrupts = m_uInterrupts;
    // The predicate runs with the lock held, so it must not call back into this queue.
    m_cond.wait(lock, [&] { return !m_queue.empty() || m_uInterrupts != interrupts || (stop && stop()); });
}

void CIxoPlatformPostQueue::Interrupt()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_uInterrupts;
    }
    m_cond.notify_all();
}

void CIxoPlatformPostQueue::Clear()
{
    // Swapped out so that the closures are destroyed after the lock is released.
    std::deque<tagEntry> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        dropped.swap(m_queue);
    }
}
