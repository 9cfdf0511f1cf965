#pragma once
// The thread-safe FIFO of closures posted to the main thread. The lock is held only while a
// closure is queued or taken out, never while it runs, so a running closure may post and pump.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

class CIxoPlatformPostQueue
{
public:
    void Push(std::function<void()> closure);
    // Sequence number of the last closure pushed so far; RunUntil(mark) runs no later ones.
    uint64_t Mark() const;
    // Runs queued closures in order while their sequence number is at most mark. Returns how many ran.
    size_t RunUntil(uint64_t mark);
    bool IsEmpty() const;
    // Blocks until a closure is queued, Interrupt is called, or the predicate holds.
    void WaitForWork(const std::function<bool()>& stop);
    void Interrupt();
    void Clear();

private:
    struct tagEntry
    {
        uint64_t seq;
        std::function<void()> closure;
    };

    mutable std::mutex m_mutex;
    std::condition_variable m_cond;
    std::deque<tagEntry> m_queue;
    uint64_t m_uLastSeq = 0;
    uint64_t m_uInterrupts = 0;
};
