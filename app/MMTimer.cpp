/*
 * Turns the periods of a dispatch engine timer into calls on a list of listeners. Create must
 * succeed before Start has any effect; Stop and Start may then alternate until Destroy gives the
 * timers back.
 */
#include "app/MMTimer.h"

#include "app/Global.h"
#include "foundation/IxoDebug.h"


CMMTimer::CMMTimer(CQamMessageDispatchEngine* pEngine) : m_pEngine(pEngine) {}

CMMTimer::~CMMTimer()
{
    Destroy();
}

CQamMessageDispatchEngine* CMMTimer::GetEngine() const
{
    // Looked up on each call, so a timer built without an engine can be constructed before the
    // application's engine exists.
    return m_pEngine != nullptr ? m_pEngine : g_sGlobal.m_pDispatchEngine;
}

bool CMMTimer::Create()
{
    CQamMessageDispatchEngine* pEngine = GetEngine();
    if (m_bCreated || pEngine == nullptr)
        return false;
    int32_t iTick = 0;
    int32_t iIdle = 0;
    const bool bTick = pEngine->CreateTimer(this, iTick);
    // Both timers are requested before either result is tested, so the failure branch gives back
    // whichever one was made and leaves the object as if Create had not been called.
    const bool bIdle = pEngine->CreateTimer(this, iIdle);
    if (!bTick || !bIdle)
    {
        if (bTick)
            pEngine->DestroyTimer(iTick);
        if (bIdle)
            pEngine->DestroyTimer(iIdle);
        m_iTickTimer = 0;
        m_iIdleTimer = 0;
        return false;
    }
    m_iTickTimer = iTick;
    m_iIdleTimer = iIdle;
    m_bCreated = true;
    return true;
}

bool CMMTimer::Start(int32_t iPeriod)
{
    if (!m_bCreated)
        return false;
    return GetEngine()->SetTimerPeriod(m_iTickTimer, iPeriod);
}

void CMMTimer::Stop()
{
    // A period of 0 halts the tick but keeps the timer and its listeners, so Start can resume it.
    if (m_bCreated)
        GetEngine()->SetTimerPeriod(m_iTickTimer, 0);
}

bool CMMTimer::Destroy()
{
    if (!m_bCreated)
        return false;
    CQamMessageDispatchEngine* pEngine = GetEngine();
    if (pEngine != nullptr)
    {
        pEngine->SetTimerPeriod(m_iTickTimer, 0);
        pEngine->SetTimerPeriod(m_iIdleTimer, 0);
        pEngine->DestroyTimer(m_iTickTimer);
        pEngine->DestroyTimer(m_iIdleTimer);
    }
    m_iTickTimer = 0;
    m_iIdleTimer = 0;
    // Clearing the flag lets Create run again and makes a second Destroy, such as the
    // destructor's, return false without touching the engine.
    m_bCreated = false;
    return true;
}

void CMMTimer::AddListener(CMMTimerListener* pListener)
{
    if (pListener == nullptr)
        return;
    const CQamMessageDispatchEngine* pEngine = GetEngine();
    // Only a warning: the listener is added even from another thread.
    if (pEngine != nullptr && !pEngine->isMessageThread())
        IxoDebugPrintf("[CMMTimer] This is not the message thread!!");
    m_listeners.Add(pListener);
}

void CMMTimer::DeleteListener(CMMTimerListener* pListener)
{
    if (pListener != nullptr)
        m_listeners.Remove(pListener);
}

void CMMTimer::OnQamTimer(int32_t iId)
{
    // Listeners hear only the tick timer; the idle timer's id and late calls after Destroy are
    // dropped here.
    if (!m_bCreated || iId != m_iTickTimer)
        return;
    m_listeners.ForEachOldestFirst([this](CMMTimerListener* pListener) { pListener->OnMMTimer(this); });
}
