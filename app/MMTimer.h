#pragma once
// The 60 ms tick: one timer of the dispatch engine whose every period calls each registered listener.
#include "app/ListenerList.h"
#include "foundation/QamMessageDispatchEngine.h"

#include <cstdint>

class CMMTimer;

class CMMTimerListener
{
public:
    virtual ~CMMTimerListener() = default;
    virtual void OnMMTimer(CMMTimer* /*pTimer*/) {}
    virtual void OnMMTimerIdle(CMMTimer* /*pTimer*/) {}
};

class CMMTimer : public CQamMessageDispatchListener
{
public:
    static constexpr int32_t kDefaultPeriod = 60;

    // Uses the given engine, or the application's when none is given.
    explicit CMMTimer(CQamMessageDispatchEngine* pEngine = nullptr);
    ~CMMTimer() override;
    CMMTimer(const CMMTimer&) = delete;
    CMMTimer& operator=(const CMMTimer&) = delete;

    bool Create();
    bool Start(int32_t iPeriod);
    void Stop();
    bool Destroy();
    bool IsCreated() const { return m_bCreated; }

    void AddListener(CMMTimerListener* pListener);
    void DeleteListener(CMMTimerListener* pListener);

    // The idle timer is never given a period, so OnMMTimerIdle is never called.
    bool IdleStart() { return true; }
    void IdleStop() {}

    void OnQamTimer(int32_t iId) override;

private:
    CQamMessageDispatchEngine* GetEngine() const;

    CQamMessageDispatchEngine* m_pEngine;
    // A listener may remove itself (or another) during its tick.
    CListenerList<CMMTimerListener> m_listeners;
    int32_t m_iTickTimer = 0;
    int32_t m_iIdleTimer = 0;
    bool m_bCreated = false;
};
