/*
 * Runs one thread that takes requests from the front of a deque, sends them through the supplied
 * function and reports each outcome to its completion. Queue object and thread share one state
 * block, guarded by a mutex that is released before a send or completion runs, so either may call
 * Enqueue. Stop only raises a flag and wakes the thread, which then drains the deque as cancelled.
 */
#include "platform/MidiSenderQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>

struct CMidiSenderQueue::tagState
{
    struct tagRequest
    {
        std::vector<std::uint8_t> m_vBytes;
        MidiSendCompletion m_fnCompletion;
    };

    SendFunction m_fnSend;
    std::mutex m_mMutex;
    std::condition_variable m_mWake;
    std::deque<tagRequest> m_lRequests;
    bool m_bStopping = false;
};

CMidiSenderQueue::CMidiSenderQueue(SendFunction send) : m_pState(std::make_shared<tagState>())
{
    m_pState->m_fnSend = std::move(send);
    m_mThread = std::thread(&CMidiSenderQueue::Run, m_pState);
}

CMidiSenderQueue::~CMidiSenderQueue()
{
    Stop();
}

bool CMidiSenderQueue::Enqueue(std::vector<std::uint8_t> bytes, MidiSendCompletion completion)
{
    {
        std::lock_guard<std::mutex> lock(m_pState->m_mMutex);
        if (m_pState->m_bStopping)
            return false;
        m_pState->m_lRequests.push_back({std::move(bytes), std::move(completion)});
    }
    m_pState->m_mWake.notify_one();
    return true;
}

void CMidiSenderQueue::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_pState->m_mMutex);
        m_pState->m_bStopping = true;
    }
    m_pState->m_mWake.notify_all();
    if (!m_mThread.joinable())
        return;
    // A thread cannot join itself, so this case detaches; Run holds its own reference to the
    // state, which therefore outlives the queue object.
    if (m_mThread.get_id() == std::this_thread::get_id())
    {
        // Inside a completion: cancel the rest here, so that none runs after Stop returns.
        std::deque<tagState::tagRequest> lRest;
        {
            std::lock_guard<std::mutex> lock(m_pState->m_mMutex);
            lRest.swap(m_pState->m_lRequests);
        }
        for (auto &request : lRest)
            if (request.m_fnCompletion)
                request.m_fnCompletion(0, false);
        m_mThread.detach();
        return;
    }
    m_mThread.join();
}

void CMidiSenderQueue::Run(std::shared_ptr<tagState> state)
{
    for (;;)
    {
        std::unique_lock<std::mutex> lock(state->m_mMutex);
        state->m_mWake.wait(lock, [&] { return state->m_bStopping || !state->m_lRequests.empty(); });
        // Empty after the wait means stopping; with requests left the loop goes on, so their
        // completions still run.
        if (state->m_lRequests.empty())
            return;
        tagState::tagRequest request = std::move(state->m_lRequests.front());
        state->m_lRequests.pop_front();
        // Read under the same lock as the pop: a request taken before Stop is sent, one taken
        // after it completes with (0, false).
        const bool bCancelled = state->m_bStopping;
        lock.unlock();

        const bool bSent = !bCancelled && state->m_fnSend(request.m_vBytes);
        if (request.m_fnCompletion)
            request.m_fnCompletion(bSent ? request.m_vBytes.size() : 0, bSent);
    }
}
