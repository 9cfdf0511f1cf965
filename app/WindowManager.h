#pragma once
// The window-message bus: windows and layers never call one another to report a change; they post a
// message here and every registered listener (or one target) receives it later on the main thread.
#include "app/ListenerList.h"
#include "foundation/QamMessageDispatchEngine.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

struct tagWindowMessage
{
    int32_t m_iMessage = 0;
    int32_t m_iP1 = 0;
    int32_t m_iP2 = 0;
    int32_t m_iP3 = 0;
    int32_t m_iP4 = 0;
};

// The message numbers of the bus. "Serial" is the library-window serial of tagWindowId.
enum EWindowMessage : int32_t
{
    kWindowMessageFileNameChanged = 0,       // p1 0, p2 0
    kWindowMessageProgramReceived = 1,       // p1 program, p2 -1
    kWindowMessageProgramReplaced = 2,       // p1 program, p2 -1, p3 serial (-1: the instrument changed it)
    kWindowMessageProgramReplacedAlso = 3,   // handled as 2; nothing posts it
    kWindowMessageTimbreEdit = 4,            // handled by the timbre edit window; nothing posts it
    kWindowMessageParameterChanged = 7,      // p1 program, p2 0x8000 or -1, p3 serial (-1: the instrument)
    kWindowMessageValueLayerToggled = 12,    // p1 new state, p2 0
    kWindowMessageValueDisplay = 13,         // handled by the value display; nothing posts it
    kWindowMessageModified = 14,             // handled, nothing posts it
    kWindowMessageStatusLogAdded = 15,       // p1 0, p2 0; sent by the status log
    kWindowMessageBankReplacedAlso = 16,     // handled as 18; nothing posts it
    kWindowMessageGlobalChanged = 17,        // p1 serial, p2 -1, p3 -1
    kWindowMessageBankReplaced = 18,         // p1 serial, p2 -1
    kWindowMessageTargetMoved = 19,          // p1 serial, p2 1, p3 old program, p4 new program
    kWindowMessageTargetChanging = 20,       // p1 serial, p2 0 before / 1 after
    kWindowMessageBlockDropped = 21,         // p1 serial, p2 program
    kWindowMessagePageButton = 24,           // p1 page, p2 -1; the page selector to itself
    kWindowMessageGlobalPage = 25,           // p1 serial, p2 page, p3 -1; never posted
    kWindowMessageRedrawProgramList = 26,    // handled, nothing posts it
    kWindowMessageTipsText = 29,             // the tips balloon to every listener
};

// Window kinds of tagWindowId.
enum EWindowKind : uint32_t
{
    kWindowKindNone = 0,
    kWindowKindLibrary = 1,
    kWindowKindProgramEdit = 4,
    kWindowKindTimbreEdit = 6,
    kWindowKindTimbreEqEdit = 9,
    kWindowKindVocoderEdit = 10,
    kWindowKindMasterFxEdit = 11,
    kWindowKindArpeggiatorEdit = 12,
    kWindowKindMidiMonitor = 15,
    kWindowKindStatusLog = 19,
    kWindowKindVersion = 21,
};

struct tagWindowId
{
    uint32_t m_uSerial = 0;
    uint32_t m_uBank = 0;
    uint32_t m_uProgram = 0;
    uint32_t m_uTimbre = 0;
    uint32_t m_uKind = 0;
    uint32_t m_uReserved = 0;
};

void SetWindowId(tagWindowId* pId, uint32_t uSerial, uint32_t uBank, uint32_t uProgram, uint32_t uTimbre,
                 uint32_t uKind, uint32_t uReserved);

class CWindowManager;

class CWindowManagerListener
{
public:
    virtual void OnMessageReceived(CWindowManager* /*pManager*/, tagWindowMessage /*message*/,
                                   CWindowManagerListener* /*pSender*/)
    {
    }

protected:
    // Objects are deleted through their main class.
    ~CWindowManagerListener() = default;
};

class CWindowManager : public CQamMessageDispatchListener
{
public:
    static constexpr int32_t kDispatchMessage = 7358;

    // Posts through the given engine, or through the application's when none is given.
    explicit CWindowManager(CQamMessageDispatchEngine* pEngine = nullptr);
    ~CWindowManager() override;
    CWindowManager(const CWindowManager&) = delete;
    CWindowManager& operator=(const CWindowManager&) = delete;

    bool Create();
    bool Destroy();
    bool IsCreated() const { return m_bCreated; }

    // The parent and the identity are accepted and not kept.
    bool AddWindow(CWindowManagerListener* pParent, CWindowManagerListener* pListener, tagWindowId id);
    bool DeleteWindow(CWindowManagerListener* pListener);
    bool IsRegistered(const CWindowManagerListener* pListener) const;

    // Any thread; delivery always happens later from the main loop.
    bool SendMessageToAllWindow(tagWindowMessage message, CWindowManagerListener* pSender);
    bool SendMessage(CWindowManagerListener* pTarget, tagWindowMessage message, CWindowManagerListener* pSender);

    void OnQamMessageReceived(int32_t iId, int32_t iA, int32_t iB, int32_t iC, void* pRecord) override;

    // The serial that the next library or auxiliary window takes; increments.
    uint32_t TakeNextWindowSerial() { return m_uNextWindowSerial++; }
    uint32_t GetNextWindowSerial() const { return m_uNextWindowSerial; }

private:
    struct tagQueuedMessage
    {
        tagWindowMessage message;
        CWindowManagerListener* pTarget = nullptr;
        CWindowManagerListener* pSender = nullptr;
        bool bBroadcast = false;
    };
    bool Post(std::unique_ptr<tagQueuedMessage> pRecord);
    std::unique_ptr<tagQueuedMessage> TakeRecord(void* pRecord);
    CQamMessageDispatchEngine* GetEngine() const;
    void CheckMessageThread() const;
    void Broadcast(const tagQueuedMessage& record);

    CQamMessageDispatchEngine* m_pEngine;
    // Listeners may deregister (or be destroyed) while a message is being delivered.
    CListenerList<CWindowManagerListener> m_listeners;
    bool m_bCreated = false;
    uint32_t m_uNextWindowSerial = 0;
    // Records posted and not yet delivered; the manager owns them, so none leaks when the engine
    // drops its queue.
    mutable std::mutex m_mPendingMutex;
    std::deque<std::unique_ptr<tagQueuedMessage>> m_dPending;
};
