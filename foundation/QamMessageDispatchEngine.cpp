/*
 * Carries messages and timer ticks to listeners through a state object that each engine shares, by
 * shared_ptr, with a global registry. SendMessage either calls the listener directly or queues the
 * message and posts a flush, which drains the queue on the platform loop. Timer callbacks look
 * their listener up by slot index when they fire. Both kinds of callback hold the state by
 * weak_ptr, so they do nothing once the engine is gone. CQamEvent and CQamThread stand apart as
 * small wrappers over the standard library.
 */
#include "foundation/QamMessageDispatchEngine.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <set>

void CQamMessageDispatchEngine::CEventQueue::Push(const tagQueueItem& item)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lItems.push_back(item);
}

// Copies the item out and releases the lock before the caller uses it, so a listener may send
// again without deadlock. On an empty queue, item is left untouched.
bool CQamMessageDispatchEngine::CEventQueue::Pop(tagQueueItem& item)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_lItems.empty())
        return false;
    item = m_lItems.front();
    m_lItems.pop_front();
    return true;
}

void CQamMessageDispatchEngine::CEventQueue::RemoveFor(const CQamMessageDispatchListener* listener)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lItems.erase(std::remove_if(m_lItems.begin(), m_lItems.end(),
                                  [&](const tagQueueItem& item) { return item.listener == listener; }),
                   m_lItems.end());
}

void CQamMessageDispatchEngine::CEventQueue::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lItems.clear();
}

struct CQamMessageDispatchEngine::tagState
{
    struct tagTimer
    {
        bool used = false;
        tagTimerEvent event;
        IxoPlatformTimerId platformTimer = 0;
    };

    CEventQueue queue;
    // Guards the timers' listeners, which a dying listener clears from any thread.
    std::mutex timerMutex;
    std::array<tagTimer, kMaxTimers> timers{};

    // Takes the queue's lock and the timer lock one after the other, never nested. Timer slots
    // stay in use with a null listener, so their ids are not handed out again until DestroyTimer.
    void Forget(const CQamMessageDispatchListener* listener)
    {
        queue.RemoveFor(listener);
        std::lock_guard<std::mutex> lock(timerMutex);
        for (tagTimer& timer : timers)
        {
            if (timer.event.listener == listener)
                timer.event.listener = nullptr;
        }
    }

    void Flush()
    {
        tagQueueItem item{};
        while (queue.Pop(item))
            item.listener->OnQamMessageReceived(item.p1, item.p2, item.p3, item.p4, item.data);
    }

    // Releases the lock on return, so OnQamTimer can create or destroy timers, which take the same
    // non-recursive mutex.
    CQamMessageDispatchListener* TimerListener(size_t index)
    {
        std::lock_guard<std::mutex> lock(timerMutex);
        return timers[index].used ? timers[index].event.listener : nullptr;
    }
};

namespace
{
// Every live engine, so that a dying listener can withdraw its messages from each.
std::mutex s_registryMutex;
std::set<std::shared_ptr<CQamMessageDispatchEngine::tagState>>& Registry()
{
    static std::set<std::shared_ptr<CQamMessageDispatchEngine::tagState>> s_engines;
    return s_engines;
}

// Id 128 maps to slot 0 and id 1151 to slot 1023. An id below 128 would wrap to a huge index, so
// callers check the range first.
size_t TimerIndex(int32_t id)
{
    return static_cast<size_t>(id - CQamMessageDispatchEngine::kFirstTimerId);
}

bool IsTimerIdInRange(int32_t id)
{
    return id >= CQamMessageDispatchEngine::kFirstTimerId &&
           id < CQamMessageDispatchEngine::kFirstTimerId + CQamMessageDispatchEngine::kMaxTimers;
}
}  // namespace

CQamMessageDispatchListener::~CQamMessageDispatchListener()
{
    std::lock_guard<std::mutex> lock(s_registryMutex);
    for (const auto& state : Registry())
        state->Forget(this);
}

CQamMessageDispatchEngine::CQamMessageDispatchEngine(CIxoPlatform* platform)
    : m_pPlatform(platform != nullptr ? platform : IxoGetPlatform()),
      m_thread(std::this_thread::get_id()),
      m_pState(std::make_shared<tagState>())
{
    std::lock_guard<std::mutex> lock(s_registryMutex);
    Registry().insert(m_pState);
}

CQamMessageDispatchEngine::~CQamMessageDispatchEngine()
{
    {
        // Leaves the registry first, so listeners dying from now on no longer reach this state.
        std::lock_guard<std::mutex> lock(s_registryMutex);
        Registry().erase(m_pState);
    }
    for (int32_t i = 0; i < kMaxTimers; ++i)
    {
        if (m_pState->timers[static_cast<size_t>(i)].used)
            DestroyTimer(kFirstTimerId + i);
    }
    // Queued messages are dropped; posted flushes find the state gone.
    m_pState->queue.Clear();
}

// Takes the first free slot; the period stays 0 until SetTimerPeriod starts the timer. Fails
// without a platform, when the platform returns 0, or when all 1024 slots are in use, and then
// leaves id unchanged.
bool CQamMessageDispatchEngine::CreateTimer(CQamMessageDispatchListener* listener, int32_t& id)
{
    if (m_pPlatform == nullptr)
        return false;
    for (size_t index = 0; index < m_pState->timers.size(); ++index)
    {
        tagState::tagTimer& timer = m_pState->timers[index];
        if (timer.used)
            continue;
        const int32_t newId = kFirstTimerId + static_cast<int32_t>(index);
        std::weak_ptr<tagState> weak = m_pState;
        const IxoPlatformTimerId platformTimer = m_pPlatform->CreateTimer(
            [weak, index, newId] {
                auto state = weak.lock();
                if (!state)
                    return;
                if (CQamMessageDispatchListener* target = state->TimerListener(index))
                    target->OnQamTimer(newId);
            },
            true);
        if (platformTimer == 0)
            return false;
        {
            std::lock_guard<std::mutex> lock(m_pState->timerMutex);
            timer.used = true;
            timer.event = {listener, 0};
            timer.platformTimer = platformTimer;
        }
        id = newId;
        return true;
    }
    return false;
}

// A period below 1 stops the timer but keeps its slot and id. If the platform cannot start it, the
// recorded period stays as it was.
bool CQamMessageDispatchEngine::SetTimerPeriod(int32_t id, int32_t milliseconds)
{
    if (!IsTimerIdInRange(id) || !m_pState->timers[TimerIndex(id)].used)
        return false;
    tagState::tagTimer& timer = m_pState->timers[TimerIndex(id)];
    if (milliseconds < 1)
    {
        timer.event.period = 0;
        return m_pPlatform->StopTimer(timer.platformTimer);
    }
    const auto period = static_cast<uint32_t>(milliseconds);
    if (!m_pPlatform->StartTimer(timer.platformTimer, period, period))
        return false;
    timer.event.period = milliseconds;
    return true;
}

bool CQamMessageDispatchEngine::DestroyTimer(int32_t id)
{
    if (!IsTimerIdInRange(id) || !m_pState->timers[TimerIndex(id)].used)
        return false;
    // The platform timer goes first, because resetting the slot discards its handle.
    tagState::tagTimer& timer = m_pState->timers[TimerIndex(id)];
    if (m_pPlatform != nullptr)
        m_pPlatform->DestroyTimer(timer.platformTimer);
    std::lock_guard<std::mutex> lock(m_pState->timerMutex);
    timer = tagState::tagTimer{};
    return true;
}

// A direct call overtakes messages still queued. A synchronous send from another thread is queued
// and does not wait, so data must stay valid until delivery. Without a platform the result is
// false, yet the message stays queued for an explicit Flush.
bool CQamMessageDispatchEngine::SendMessage(CQamMessageDispatchListener* listener, int32_t p1, int32_t p2, int32_t p3,
                                            int32_t p4, void* data, bool async)
{
    if (listener == nullptr)
        return false;
    if (!async && isMessageThread())
    {
        listener->OnQamMessageReceived(p1, p2, p3, p4, data);
        return true;
    }
    m_pState->queue.Push({listener, p1, p2, p3, p4, data});
    if (m_pPlatform == nullptr)
        return false;
    std::weak_ptr<tagState> weak = m_pState;
    m_pPlatform->Post([weak] {
        if (auto state = weak.lock())
            state->Flush();
    });
    return true;
}

void CQamMessageDispatchEngine::Flush() { m_pState->Flush(); }

// ---------------------------------------------------------------------------------------------

bool CQamEvent::Create()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bCreated = true;
    m_bSignalled = false;
    return true;
}

void CQamEvent::Destroy()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bCreated = false;
    m_bSignalled = false;
}

void CQamEvent::Set()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_bCreated)
            return;
        // Set under the lock so that a waiter cannot miss it between testing the flag and
        // sleeping. Several sets before a wait count as one.
        m_bSignalled = true;
    }
    m_cond.notify_one();
}

void CQamEvent::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bSignalled = false;
}

// The predicate guards against spurious wake-ups, and a time of 0 only tests the flag. Clearing it
// under the lock lets one waiter through per signal.
bool CQamEvent::Wait(uint32_t milliseconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_bCreated)
        return false;
    const auto ready = [this] { return m_bSignalled; };
    if (milliseconds == kInfinite)
        m_cond.wait(lock, ready);
    else if (!m_cond.wait_for(lock, std::chrono::milliseconds(milliseconds), ready))
        return false;
    m_bSignalled = false;
    return true;
}

// Joins first, because destroying a joinable std::thread terminates the program.
CQamThread::~CQamThread() { Wait(); }

// A finished thread stays joinable until Wait, so a second Run before that fails. The listener
// must outlive the run.
bool CQamThread::Run(CQamThreadListener* listener)
{
    if (listener == nullptr || m_thread.joinable())
        return false;
    m_thread = std::thread([listener] { listener->OnQamThreadRun(); });
    return true;
}

void CQamThread::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

// Out-of-range values are clamped: 7 becomes 4 and -1 becomes 0.
void CQamThread::SetPriority(int32_t priority) { m_iPriority = std::clamp(priority, 0, 4); }
