/*
 * Passes MIDI packets from the pushing thread to a callback on a worker thread, in arrival order.
 * Push copies the bytes into a queue and wakes Run, which delivers one packet at a time. Stop
 * discards what is waiting and ends the worker.
 */
#include "platform/MidiInputQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace
{
// A stalled reader must not grow memory without bound.
constexpr std::size_t kMaxQueuedBytes = 4 * 1024 * 1024;
} // namespace

struct CMidiInputQueue::tagState
{
    MidiInputCallback m_fnCallback;
    std::mutex m_mMutex;
    std::condition_variable m_mWake;
    std::deque<std::vector<std::uint8_t>> m_lPackets;
    std::size_t m_nQueuedBytes = 0;
    bool m_bStopped = false;
    // Held while the callback runs, so that Stop from another thread waits for it.
    std::mutex m_mDelivery;
};

CMidiInputQueue::CMidiInputQueue(MidiInputCallback callback) : m_pState(std::make_shared<tagState>())
{
    m_pState->m_fnCallback = std::move(callback);
    // The thread gets its own shared pointer, so the state outlives this object if Stop detaches
    // the thread.
    m_mThread = std::thread(&CMidiInputQueue::Run, m_pState);
}

CMidiInputQueue::~CMidiInputQueue()
{
    Stop();
}

void CMidiInputQueue::Push(const std::uint8_t *bytes, std::size_t count)
{
    if (count == 0 || bytes == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(m_pState->m_mMutex);
        // A packet that does not fit is dropped whole: with 4,194,300 bytes queued, 4 more fit but
        // 5 do not.
        if (m_pState->m_bStopped || m_pState->m_nQueuedBytes + count > kMaxQueuedBytes)
            return;
        m_pState->m_lPackets.emplace_back(bytes, bytes + count);
        m_pState->m_nQueuedBytes += count;
    }
    m_pState->m_mWake.notify_one();
}

void CMidiInputQueue::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_pState->m_mMutex);
        m_pState->m_bStopped = true;
        m_pState->m_lPackets.clear();
        m_pState->m_nQueuedBytes = 0;
    }
    m_pState->m_mWake.notify_all();
    // A repeated Stop, such as the destructor's after an explicit one, ends here.
    if (!m_mThread.joinable())
        return;
    if (m_mThread.get_id() == std::this_thread::get_id())
    {
        // Inside the callback: the thread ends when the callback returns.
        m_mThread.detach();
        return;
    }
    // Waits for a running callback to return, so the caller must not hold a lock that the callback
    // needs.
    m_mThread.join();
}

void CMidiInputQueue::Run(std::shared_ptr<tagState> state)
{
    for (;;)
    {
        std::unique_lock<std::mutex> lock(state->m_mMutex);
        // The condition also catches packets pushed before the wait began and ignores spurious
        // wake-ups.
        state->m_mWake.wait(lock, [&] { return state->m_bStopped || !state->m_lPackets.empty(); });
        if (state->m_bStopped)
            return;
        std::vector<std::uint8_t> packet = std::move(state->m_lPackets.front());
        state->m_lPackets.pop_front();
        state->m_nQueuedBytes -= packet.size();
        // Unlocked for the callback, so Push can go on meanwhile and the callback can call Stop
        // without deadlock.
        lock.unlock();
        state->m_fnCallback(packet.data(), packet.size());
    }
}
