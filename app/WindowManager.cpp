/*
 * Queues window messages and delivers them later through the dispatch engine. A send wraps the
 * message in a record, Post stores it in m_dPending and gives the engine its raw pointer, and
 * OnQamMessageReceived trades that pointer for the owning record before calling one target or all
 * listeners. Senders on different threads share m_dPending under m_mPendingMutex. The listener
 * list is used outside that mutex, so windows must be added and removed on the message thread.
 */
#include "app/WindowManager.h"

#include "app/Global.h"
#include "foundation/IxoDebug.h"

#include <algorithm>
#include <utility>

void SetWindowId(tagWindowId* pId, uint32_t uSerial, uint32_t uBank, uint32_t uProgram, uint32_t uTimbre,
                 uint32_t uKind, uint32_t uReserved)
{
    if (pId == nullptr)
        return;
    *pId = tagWindowId{uSerial, uBank, uProgram, uTimbre, uKind, uReserved};
}

CWindowManager::CWindowManager(CQamMessageDispatchEngine* pEngine) : m_pEngine(pEngine) {}

CWindowManager::~CWindowManager()
{
    // The base class withdraws our queued dispatch messages; the records are freed with the deque.
    Destroy();
}

bool CWindowManager::Create()
{
    // A second Create is refused, so it cannot wipe listeners that are already registered.
    if (m_bCreated)
        return false;
    m_listeners.Clear();
    m_bCreated = true;
    return true;
}

bool CWindowManager::Destroy()
{
    if (!m_bCreated)
        return false;
    // Pending records stay queued; when they arrive they find nobody, unless listeners have been
    // added again.
    m_listeners.Clear();
    m_bCreated = false;
    return true;
}

CQamMessageDispatchEngine* CWindowManager::GetEngine() const
{
    // Looked up at each call, so a manager built before the application's engine picks it up once
    // it exists.
    return m_pEngine != nullptr ? m_pEngine : g_sGlobal.m_pDispatchEngine;
}

void CWindowManager::CheckMessageThread() const
{
    const CQamMessageDispatchEngine* pEngine = GetEngine();
    // This only reports; the caller carries on with its change.
    if (pEngine != nullptr && !pEngine->isMessageThread())
        IxoDebugPrintf("[CWindowManager] This is not the message thread!!");
}

bool CWindowManager::AddWindow(CWindowManagerListener* /*pParent*/, CWindowManagerListener* pListener,
                               tagWindowId /*id*/)
{
    if (pListener == nullptr)
        return false;
    CheckMessageThread();
    m_listeners.Add(pListener);
    return true;
}

bool CWindowManager::DeleteWindow(CWindowManagerListener* pListener)
{
    if (pListener == nullptr)
        return false;
    CheckMessageThread();
    return m_listeners.Remove(pListener);
}

bool CWindowManager::IsRegistered(const CWindowManagerListener* pListener) const
{
    return m_listeners.Contains(pListener);
}

bool CWindowManager::SendMessageToAllWindow(tagWindowMessage message, CWindowManagerListener* pSender)
{
    auto pRecord = std::make_unique<tagQueuedMessage>();
    pRecord->message = message;
    pRecord->pSender = pSender;
    pRecord->bBroadcast = true;
    return Post(std::move(pRecord));
}

bool CWindowManager::SendMessage(CWindowManagerListener* pTarget, tagWindowMessage message,
                                 CWindowManagerListener* pSender)
{
    if (pTarget == nullptr)
        return false;
    auto pRecord = std::make_unique<tagQueuedMessage>();
    pRecord->message = message;
    pRecord->pTarget = pTarget;
    pRecord->pSender = pSender;
    return Post(std::move(pRecord));
}

bool CWindowManager::Post(std::unique_ptr<tagQueuedMessage> pRecord)
{
    CQamMessageDispatchEngine* pEngine = GetEngine();
    if (pEngine == nullptr)
        return false;
    // Taken before the move below empties pRecord. The engine gets the pointer as a key to the
    // record, not as ownership.
    tagQueuedMessage* pRaw = pRecord.get();
    {
        // The record must be in the deque before the engine learns of it, or delivery could not
        // find it. The lock ends before the engine call, so that call never runs with the mutex
        // held.
        std::lock_guard<std::mutex> lock(m_mPendingMutex);
        m_dPending.push_back(std::move(pRecord));
    }
    // Queued on the engine even when it answers false (no platform yet); the record stays ours.
    return pEngine->SendMessage(this, kDispatchMessage, 0, 0, 0, pRaw, true);
}

std::unique_ptr<CWindowManager::tagQueuedMessage> CWindowManager::TakeRecord(void* pRecord)
{
    std::lock_guard<std::mutex> lock(m_mPendingMutex);
    // The pointer is only compared, not dereferenced, so one that is no longer queued simply
    // yields null.
    auto it = std::find_if(m_dPending.begin(), m_dPending.end(),
                           [pRecord](const std::unique_ptr<tagQueuedMessage>& p) { return p.get() == pRecord; });
    if (it == m_dPending.end())
        return nullptr;
    std::unique_ptr<tagQueuedMessage> pTaken = std::move(*it);
    m_dPending.erase(it);
    return pTaken;
}

void CWindowManager::OnQamMessageReceived(int32_t iId, int32_t /*iA*/, int32_t /*iB*/, int32_t /*iC*/, void* pRecord)
{
    if (iId != kDispatchMessage)
        return;
    // The record has left the queue before any listener runs, and no lock is held, so a listener
    // may post new messages from its handler. The record is freed on return.
    std::unique_ptr<tagQueuedMessage> pMessage = TakeRecord(pRecord);
    if (!pMessage)
        return;
    if (pMessage->bBroadcast)
    {
        Broadcast(*pMessage);
        return;
    }
    CWindowManagerListener* pTarget = pMessage->pTarget;
    // The target may have deregistered between posting and delivery; its message is then dropped.
    if (!IsRegistered(pTarget))
        return;
    // Only the target is checked. The sender is passed on as posted, so a receiver may compare it
    // but cannot count on it still existing.
    m_listeners.CallOne([&] { pTarget->OnMessageReceived(this, pMessage->message, pMessage->pSender); });
}

void CWindowManager::Broadcast(const tagQueuedMessage& record)
{
    // The sender is not skipped: if it is registered, it receives its own broadcast.
    m_listeners.ForEachNewestFirst([&](CWindowManagerListener* pListener) {
        pListener->OnMessageReceived(this, record.message, record.pSender);
    });
}
