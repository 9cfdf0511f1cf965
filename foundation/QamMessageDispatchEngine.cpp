#include "foundation/QamMessageDispatchEngine.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <set>

struct CQamMessageDispatchEngine::tagState
{
    struct tagMessage
    {
        CQamMessageDispatchListener* listener;
        int32_t p1, p2, p3, p4;
        void* data;
    };
    struct tagTimer
    {
        bool used = false;
        CQamMessageDispatchListener* listener = nullptr;
        IxoPlatformTimerId platformTimer = 0;
    };

    // Guards the queue and the listener fields of the timers; never held while a listener runs.
    std::mutex mutex;
    std::deque<tagMessage> queue;
    std::array<tagTimer, kMaxTimers> timers{};

    bool Pop(tagMessage& message)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (queue.empty())
            return false;
        message = queue.front();
        queue.pop_front();
        return true;
    }

    void Forget(const CQamMessageDispatchListener* listener)
    {
        std::lock_guard<std::mutex> lock(mutex);
        queue.erase(std::remove_if(queue.begin(), queue.end(), [&](const tagMessage& m) { return m.listener == listener; }),
                    queue.end());
        for (tagTimer& timer : timers)
        {
            if (timer.listener == listener)
                timer.listener = nullptr;
        }
    }

    void Flush()
    {
        tagMessage message{};
        while (Pop(message))
            message.listener->OnQamMessageReceived(message.p1, message.p2, message.p3, message.p4, message.data);
    }

    CQamMessageDispatchListener* TimerListener(size_t index)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return timers[index].used ? timers[index].listener : nullptr;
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
        std::lock_guard<std::mutex> lock(s_registryMutex);
        Registry().erase(m_pState);
    }
    for (int32_t i = 0; i < kMaxTimers; ++i)
    {
        if (m_pState->timers[static_cast<size_t>(i)].used)
            DestroyTimer(kFirstTimerId + i);
    }
    // Queued messages are dropped; posted flushes find the state gone.
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    m_pState->queue.clear();
}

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
            std::lock_guard<std::mutex> lock(m_pState->mutex);
            timer.used = true;
            timer.listener = listener;
            timer.platformTimer = platformTimer;
        }
        id = newId;
        return true;
    }
    return false;
}

bool CQamMessageDispatchEngine::SetTimerPeriod(int32_t id, int32_t milliseconds)
{
    if (!IsTimerIdInRange(id) || !m_pState->timers[TimerIndex(id)].used)
        return false;
    const IxoPlatformTimerId platformTimer = m_pState->timers[TimerIndex(id)].platformTimer;
    if (milliseconds < 1)
        return m_pPlatform->StopTimer(platformTimer);
    const auto period = static_cast<uint32_t>(milliseconds);
    return m_pPlatform->StartTimer(platformTimer, period, period);
}

bool CQamMessageDispatchEngine::DestroyTimer(int32_t id)
{
    if (!IsTimerIdInRange(id) || !m_pState->timers[TimerIndex(id)].used)
        return false;
    tagState::tagTimer& timer = m_pState->timers[TimerIndex(id)];
    if (m_pPlatform != nullptr)
        m_pPlatform->DestroyTimer(timer.platformTimer);
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    timer = tagState::tagTimer{};
    return true;
}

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
    {
        std::lock_guard<std::mutex> lock(m_pState->mutex);
        m_pState->queue.push_back({listener, p1, p2, p3, p4, data});
    }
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
        m_bSignalled = true;
    }
    m_cond.notify_one();
}

void CQamEvent::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bSignalled = false;
}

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

CQamThread::~CQamThread() { Wait(); }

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

void CQamThread::SetPriority(int32_t priority) { m_iPriority = std::clamp(priority, 0, 4); }
