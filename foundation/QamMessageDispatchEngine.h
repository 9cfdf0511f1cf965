#pragma once
// Brings work onto the main thread: messages posted from any thread are queued and delivered by the
// platform loop; a synchronous message sent on the main thread is delivered at once. Also runs the
// system's idle timers (ids 128 to 1151).
#include "platform/IxoPlatform.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class CQamMessageDispatchListener
{
public:
    CQamMessageDispatchListener() = default;
    CQamMessageDispatchListener(const CQamMessageDispatchListener&) = default;
    CQamMessageDispatchListener& operator=(const CQamMessageDispatchListener&) = default;
    // Drops the messages still queued for this listener and silences its timers.
    virtual ~CQamMessageDispatchListener();

    virtual void OnQamTimer(int32_t /*id*/) {}
    virtual void OnQamMessageReceived(int32_t /*p1*/, int32_t /*p2*/, int32_t /*p3*/, int32_t /*p4*/, void* /*data*/) {}
};

class CQamMessageDispatchEngine
{
public:
    static constexpr int32_t kFirstTimerId = 128;
    static constexpr int32_t kMaxTimers = 1024;

    // On the main thread, with a current platform (IxoGetPlatform) or the one given.
    explicit CQamMessageDispatchEngine(CIxoPlatform* platform = nullptr);
    virtual ~CQamMessageDispatchEngine();
    CQamMessageDispatchEngine(const CQamMessageDispatchEngine&) = delete;
    CQamMessageDispatchEngine& operator=(const CQamMessageDispatchEngine&) = delete;

    // Timers: main thread only.
    virtual bool CreateTimer(CQamMessageDispatchListener* listener, int32_t& id);
    virtual bool SetTimerPeriod(int32_t id, int32_t milliseconds);
    virtual bool DestroyTimer(int32_t id);
    // Any thread. Synchronous on the engine's thread: delivered before the call returns.
    virtual bool SendMessage(CQamMessageDispatchListener* listener, int32_t p1, int32_t p2, int32_t p3, int32_t p4,
                             void* data, bool async);

    bool isMessageThread() const { return std::this_thread::get_id() == m_thread; }
    // Delivers every queued message, oldest first, including those queued meanwhile. Main thread.
    void Flush();

    struct tagQueueItem
    {
        CQamMessageDispatchListener* listener;
        int32_t p1, p2, p3, p4;
        void* data;
    };
    // First in, first out, under a lock of its own that is never held while a listener runs.
    class CEventQueue
    {
    public:
        void Push(const tagQueueItem& item);
        bool Pop(tagQueueItem& item);
        void RemoveFor(const CQamMessageDispatchListener* listener);
        void Clear();

    private:
        std::mutex m_mutex;
        std::deque<tagQueueItem> m_lItems;
    };
    struct tagTimerEvent
    {
        CQamMessageDispatchListener* listener = nullptr;
        int32_t period = 0;  // milliseconds, 0 while stopped
    };
    struct tagState;

private:
    CIxoPlatform* m_pPlatform;
    std::thread::id m_thread;
    std::shared_ptr<tagState> m_pState;
};

// An auto-reset event on a mutex and a condition.
class CQamEvent
{
public:
    static constexpr uint32_t kInfinite = 0xFFFFFFFF;
    bool Create();
    void Destroy();
    bool IsNull() const { return !m_bCreated; }
    void Set();
    void Reset();
    // true when the event was set within the time (and resets it).
    bool Wait(uint32_t milliseconds);

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_bSignalled = false;
    bool m_bCreated = false;
};

class CQamThreadListener
{
public:
    virtual ~CQamThreadListener() = default;
    virtual void OnQamThreadRun() = 0;
};

class CQamThread
{
public:
    ~CQamThread();
    bool Run(CQamThreadListener* listener);
    void Wait();
    bool IsNull() const { return !m_thread.joinable(); }
    void SetPriority(int32_t priority);
    int32_t GetPriority() const { return m_iPriority; }

private:
    std::thread m_thread;
    int32_t m_iPriority = 2;
};
