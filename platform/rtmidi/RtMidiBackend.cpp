/*
 * Lists, opens and watches MIDI ports through RtMidi, hiding the ports this process adds itself.
 * The backend, its clients and their ports hold one shared state: two listing objects, the
 * registry of own names and the handlers served by the poll thread. Incoming bytes go from
 * RtMidi's callback into a queue; outgoing bytes pass one locked send routine, directly for short
 * messages and through the sender queue for SysEx. Listing and opening take the shared mutex, so
 * the poll thread cannot see a port before its names are registered. Failures come back as false,
 * null or an empty list.
 */
#include "platform/rtmidi/RtMidiBackend.h"

#include "platform/MidiInputQueue.h"
#include "platform/MidiSenderQueue.h"

#include <RtMidi.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace
{
constexpr auto kPollPeriod = std::chrono::milliseconds(250);
// JACK makes a new connection effective only from a later process cycle, so bytes sent at once
// could go out on the old graph and be lost; a fresh JACK output holds its first sends this long.
constexpr auto kJackConnectionSettle = std::chrono::milliseconds(100);
constexpr unsigned int kInputQueueLimit = 1024;

RtMidi::Api ToRtApi(CRtMidiBackend::EApi api)
{
    return api == CRtMidiBackend::EApi::Alsa ? RtMidi::LINUX_ALSA : RtMidi::UNIX_JACK;
}

// RtMidi reports through this instead of throwing or printing once it is installed.
struct tagRtError
{
    bool m_bFailed = false;

    static void OnRtMidiError(RtMidiError::Type type, const std::string &, void *userData)
    {
        // An ordinary WARNING still counts as a failure. The flag stays set until it is cleared,
        // so a long-lived user resets it before the call it wants to judge.
        if (type == RtMidiError::DEBUG_WARNING)
            return;
        static_cast<tagRtError *>(userData)->m_bFailed = true;
    }
};

struct tagHandlerSlot
{
    // Held while the handler runs, so replacing or clearing the handler waits for a call in
    // progress. Being recursive, it lets a handler come back to its own client on the same thread
    // without deadlock.
    std::recursive_mutex m_mCall;
    std::function<void()> m_fnHandler;
};

bool IsAlsaAddress(const std::string &text)
{
    // Needs something on both sides of the first colon: "128:0" passes, ":0" and "128:" do not.
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ':' || std::isdigit(static_cast<unsigned char>(c)); });
}
} // namespace

tagMidiEndpoint RtMidiSplitPortName(const std::string &name, bool alsa)
{
    std::string sName = name;
    if (alsa)
    {
        // A port name may contain spaces, so the last one is tried and what follows must look like
        // an address. "Synth:MIDI 1 20:0" becomes "Synth:MIDI 1", then device "Synth" and endpoint
        // "MIDI 1"; "Synth:MIDI 1" itself is left whole, since "1" has no colon.
        const auto space = sName.rfind(' ');
        if (space != std::string::npos && IsAlsaAddress(sName.substr(space + 1)))
            sName.resize(space);
    }
    const auto colon = sName.find(':');
    if (colon == std::string::npos)
        return {std::string(), sName, name};
    return {sName.substr(0, colon), sName.substr(colon + 1), name};
}

struct CRtMidiBackend::tagShared
{
    EApi m_eApi;
    std::recursive_mutex m_mMutex; // enumeration, opening and the own-port registry
    std::unique_ptr<RtMidiIn> m_pSourceLister;
    std::unique_ptr<RtMidiOut> m_pDestinationLister;
    tagRtError m_mListerError;
    // A multiset, since two ports of ours may carry the same name: closing one must leave the
    // other hidden.
    std::multiset<std::string> m_sOwnIds;

    std::mutex m_mPollMutex;
    std::condition_variable m_mPollWake;
    std::vector<std::shared_ptr<tagHandlerSlot>> m_lHandlers;
    std::thread m_mPollThread;
    bool m_bPollStop = false;

    explicit tagShared(EApi api) : m_eApi(api) {}

    bool Alsa() const { return m_eApi == EApi::Alsa; }

    void MakeListers(const std::string &clientName)
    {
        // Both listers exist or neither does. They are made once and shared, so they carry the
        // name of the first client that succeeded.
        if (m_pSourceLister && m_pDestinationLister)
            return;
        try
        {
            m_pSourceLister = std::make_unique<RtMidiIn>(ToRtApi(m_eApi), clientName);
            m_pSourceLister->setErrorCallback(&tagRtError::OnRtMidiError, &m_mListerError);
            m_pDestinationLister = std::make_unique<RtMidiOut>(ToRtApi(m_eApi), clientName);
            m_pDestinationLister->setErrorCallback(&tagRtError::OnRtMidiError, &m_mListerError);
        }
        catch (const RtMidiError &)
        {
            // Dropping both lets the next client try again; until then the lists are simply empty.
            m_pSourceLister.reset();
            m_pDestinationLister.reset();
        }
    }

    std::vector<std::string> RawNames(RtMidi *lister)
    {
        std::vector<std::string> lNames;
        if (lister == nullptr)
            return lNames;
        try
        {
            const unsigned int nCount = lister->getPortCount();
            for (unsigned int i = 0; i < nCount; ++i)
                lNames.push_back(lister->getPortName(i));
        }
        catch (const RtMidiError &)
        {
            lNames.clear();
        }
        return lNames;
    }

    std::vector<std::string> RawSources() { return RawNames(m_pSourceLister.get()); }
    std::vector<std::string> RawDestinations() { return RawNames(m_pDestinationLister.get()); }

    MidiEndpointList Filtered(const std::vector<std::string> &names)
    {
        MidiEndpointList lList;
        for (const auto &name : names)
            if (m_sOwnIds.find(name) == m_sOwnIds.end() && !name.empty())
                lList.push_back(RtMidiSplitPortName(name, Alsa()));
        return lList;
    }

    // The names that a port of ours added to the other direction's list.
    std::vector<std::string> NewOwnNames(const std::vector<std::string> &before, const std::vector<std::string> &after,
                                         const std::string &portName)
    {
        std::vector<std::string> lOwn;
        for (const auto &name : after)
        {
            if (std::find(before.begin(), before.end(), name) != before.end())
                continue;
            // Another program's port may turn up between the two lists, so being new is not
            // enough: the endpoint must also be the name we opened with.
            if (RtMidiSplitPortName(name, Alsa()).m_sEndpoint == portName)
                lOwn.push_back(name);
        }
        for (const auto &name : lOwn)
            m_sOwnIds.insert(name);
        return lOwn;
    }

    void ForgetOwnNames(const std::vector<std::string> &names)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mMutex);
        for (const auto &name : names)
        {
            // Erasing by iterator takes out one entry; erasing by key would also drop the equal
            // names of ports still open.
            auto found = m_sOwnIds.find(name);
            if (found != m_sOwnIds.end())
                m_sOwnIds.erase(found);
        }
    }

    MidiEndpointList Snapshot()
    {
        std::lock_guard<std::recursive_mutex> lock(m_mMutex);
        MidiEndpointList lAll = Filtered(RawSources());
        MidiEndpointList lDestinations = Filtered(RawDestinations());
        lAll.insert(lAll.end(), lDestinations.begin(), lDestinations.end());
        return lAll;
    }

    void AddHandlerSlot(const std::shared_ptr<tagHandlerSlot> &slot, const std::shared_ptr<tagShared> &self)
    {
        std::lock_guard<std::mutex> lock(m_mPollMutex);
        m_lHandlers.push_back(slot);
        // The thread starts with the first handler and not before. After StopPolling the flag
        // keeps a surviving client from starting it anew.
        if (!m_mPollThread.joinable() && !m_bPollStop)
            m_mPollThread = std::thread(&tagShared::Poll, std::weak_ptr<tagShared>(self));
    }

    void RemoveHandlerSlot(const std::shared_ptr<tagHandlerSlot> &slot)
    {
        std::lock_guard<std::mutex> lock(m_mPollMutex);
        std::erase(m_lHandlers, slot);
    }

    void StopPolling()
    {
        {
            std::lock_guard<std::mutex> lock(m_mPollMutex);
            // Set under the mutex, so the poll thread cannot test the flag, miss the notification
            // and then sleep out its period.
            m_bPollStop = true;
        }
        m_mPollWake.notify_all();
        if (m_mPollThread.joinable())
        {
            // A handler may drop the last reference to the backend, which brings the destructor
            // onto the poll thread itself. Joining would then wait for itself; detached, the
            // thread sees the stop flag at its next wait and returns.
            if (m_mPollThread.get_id() == std::this_thread::get_id())
                m_mPollThread.detach();
            else
                m_mPollThread.join();
        }
    }

    // Polls the port list and tells every handler when it changed.
    static void Poll(std::weak_ptr<tagShared> weak)
    {
        MidiEndpointList lLast;
        if (auto shared = weak.lock())
            lLast = shared->Snapshot();
        for (;;)
        {
            auto shared = weak.lock();
            if (!shared)
                return;
            std::vector<std::shared_ptr<tagHandlerSlot>> lSlots;
            {
                std::unique_lock<std::mutex> lock(shared->m_mPollMutex);
                if (shared->m_mPollWake.wait_for(lock, kPollPeriod, [&] { return shared->m_bPollStop; }))
                    return;
                // Handlers run from this copy with the poll mutex released, so one of them can add
                // or remove a client's slot without deadlock.
                lSlots = shared->m_lHandlers;
            }
            MidiEndpointList lNow = shared->Snapshot();
            if (lNow == lLast)
                continue;
            lLast = std::move(lNow);
            for (auto &slot : lSlots)
            {
                std::lock_guard<std::recursive_mutex> call(slot->m_mCall);
                // A client destroyed after the copy was taken has emptied its handler, so the slot
                // is skipped here.
                if (slot->m_fnHandler)
                    slot->m_fnHandler();
            }
        }
    }
};

namespace
{
using tagShared = CRtMidiBackend::tagShared;

void OnRtMidiInput(double, std::vector<unsigned char> *message, void *userData)
{
    if (message == nullptr || message->empty())
        return;
    static_cast<CMidiInputQueue *>(userData)->Push(message->data(), message->size());
}

class CRtMidiInputPort : public CMidiInputPort
{
public:
    CRtMidiInputPort(std::shared_ptr<tagShared> shared, std::unique_ptr<tagRtError> error,
                     std::unique_ptr<RtMidiIn> midi, std::unique_ptr<CMidiInputQueue> queue,
                     std::vector<std::string> ownNames)
        : m_pShared(std::move(shared)), m_pError(std::move(error)), m_pMidi(std::move(midi)),
          m_pQueue(std::move(queue)), m_lOwnNames(std::move(ownNames))
    {
    }

    ~CRtMidiInputPort() override
    {
        // The RtMidi object first: once it is gone, nothing pushes into the queue any more.
        m_pMidi.reset();
        m_pQueue->Stop();
        // Last, when the port has left the system; forgotten earlier, its name could show up in a
        // snapshot as somebody else's port.
        m_pShared->ForgetOwnNames(m_lOwnNames);
    }

private:
    std::shared_ptr<tagShared> m_pShared;
    // RtMidi holds plain pointers to this flag and to the queue, so both must outlive m_pMidi.
    std::unique_ptr<tagRtError> m_pError;
    std::unique_ptr<RtMidiIn> m_pMidi;
    std::unique_ptr<CMidiInputQueue> m_pQueue;
    std::vector<std::string> m_lOwnNames;
};

class CRtMidiOutputPort : public CMidiOutputPort
{
public:
    CRtMidiOutputPort(std::shared_ptr<tagShared> shared, std::unique_ptr<tagRtError> error,
                      std::unique_ptr<RtMidiOut> midi, std::vector<std::string> ownNames)
        : m_pShared(std::move(shared)), m_pError(std::move(error)), m_pMidi(std::move(midi)),
          m_lOwnNames(std::move(ownNames)),
          m_tReady(std::chrono::steady_clock::now() +
                   (m_pShared->Alsa() ? std::chrono::milliseconds(0) : kJackConnectionSettle)),
          m_mSender([this](const std::vector<std::uint8_t> &bytes) { return Send(bytes.data(), bytes.size()); })
    {
    }

    ~CRtMidiOutputPort() override
    {
        // The sender's callback uses this object, so the queue stops before the port goes.
        m_mSender.Stop();
        {
            std::lock_guard<std::mutex> lock(m_mSendMutex);
            m_pMidi.reset();
        }
        m_pShared->ForgetOwnNames(m_lOwnNames);
    }

    bool SendShort(const std::uint8_t *bytes, std::size_t count) override
    {
        return Send(bytes, count);
    }

    bool SendSysEx(std::vector<std::uint8_t> bytes, MidiSendCompletion completion) override
    {
        if (bytes.empty())
            return false;
        return m_mSender.Enqueue(std::move(bytes), std::move(completion));
    }

private:
    bool Send(const std::uint8_t *bytes, std::size_t count)
    {
        if (bytes == nullptr || count == 0)
            return false;
        // One lock for both paths, so a short message and a queued SysEx do not reach RtMidi at
        // once.
        std::lock_guard<std::mutex> lock(m_mSendMutex);
        if (!m_pMidi)
            return false;
        // Waits with the lock held, so other sends wait behind this one. A JACK send 30 ms after
        // opening sleeps about 70 ms; later ones, and ALSA sends, go straight through.
        std::this_thread::sleep_until(m_tReady);
        // The installed callback keeps RtMidi from throwing, so the flag tells of failure; an old
        // failure must not spoil this result.
        m_pError->m_bFailed = false;
        try
        {
            m_pMidi->sendMessage(bytes, count);
        }
        catch (const RtMidiError &)
        {
            return false;
        }
        return !m_pError->m_bFailed;
    }

    std::shared_ptr<tagShared> m_pShared;
    std::unique_ptr<tagRtError> m_pError;
    std::mutex m_mSendMutex;
    std::unique_ptr<RtMidiOut> m_pMidi;
    std::vector<std::string> m_lOwnNames;
    std::chrono::steady_clock::time_point m_tReady;
    // Declared last: its callback reaches the members above, which must be built before it and
    // destroyed after it.
    CMidiSenderQueue m_mSender;
};

// Compares the full raw name, ALSA address included, and takes the first match. The index holds
// good just for the present port list, so it is looked up right before opening.
template <class TMidi> int FindPort(TMidi &midi, const std::string &id)
{
    const unsigned int nCount = midi.getPortCount();
    for (unsigned int i = 0; i < nCount; ++i)
        if (midi.getPortName(i) == id)
            return static_cast<int>(i);
    return -1;
}

class CRtMidiClient : public CMidiClient
{
public:
    CRtMidiClient(std::shared_ptr<tagShared> shared, std::string name)
        : m_pShared(std::move(shared)), m_sName(std::move(name)), m_pSlot(std::make_shared<tagHandlerSlot>())
    {
        std::lock_guard<std::recursive_mutex> lock(m_pShared->m_mMutex);
        m_pShared->MakeListers(m_sName);
    }

    ~CRtMidiClient() override
    {
        // Out of the list first, so that no new round picks the slot up; the lock below then waits
        // for a handler still running on the poll thread.
        m_pShared->RemoveHandlerSlot(m_pSlot);
        std::lock_guard<std::recursive_mutex> call(m_pSlot->m_mCall);
        m_pSlot->m_fnHandler = nullptr;
    }

    MidiEndpointList GetSources() override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pShared->m_mMutex);
        return m_pShared->Filtered(m_pShared->RawSources());
    }

    MidiEndpointList GetDestinations() override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pShared->m_mMutex);
        return m_pShared->Filtered(m_pShared->RawDestinations());
    }

    std::unique_ptr<CMidiInputPort> OpenInput(const std::string &portName, const tagMidiEndpoint &source,
                                              MidiInputCallback callback) override
    {
        // Held until the new port's names are registered; otherwise a poll in between would report
        // our own port as a change.
        std::lock_guard<std::recursive_mutex> lock(m_pShared->m_mMutex);
        try
        {
            auto error = std::make_unique<tagRtError>();
            auto midi = std::make_unique<RtMidiIn>(ToRtApi(m_pShared->m_eApi), m_sName, kInputQueueLimit);
            midi->setErrorCallback(&tagRtError::OnRtMidiError, error.get());
            const int nIndex = FindPort(*midi, source.m_sId);
            if (nIndex < 0 || error->m_bFailed)
                return nullptr;
            auto queue = std::make_unique<CMidiInputQueue>(std::move(callback));
            // RtMidi drops SysEx, timing and active sensing by default; three times false lets
            // them all in.
            midi->ignoreTypes(false, false, false);
            midi->setCallback(&OnRtMidiInput, queue.get());
            // An input of ours can appear among the destinations, so that list is compared before
            // and after opening.
            const auto lBefore = m_pShared->RawDestinations();
            midi->openPort(static_cast<unsigned int>(nIndex), portName);
            if (error->m_bFailed || !midi->isPortOpen())
                return nullptr;
            auto lOwn = m_pShared->NewOwnNames(lBefore, m_pShared->RawDestinations(), portName);
            return std::make_unique<CRtMidiInputPort>(m_pShared, std::move(error), std::move(midi), std::move(queue),
                                                      std::move(lOwn));
        }
        catch (const RtMidiError &)
        {
            return nullptr;
        }
    }

    std::unique_ptr<CMidiOutputPort> OpenOutput(const std::string &portName, const tagMidiEndpoint &destination) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pShared->m_mMutex);
        try
        {
            auto error = std::make_unique<tagRtError>();
            auto midi = std::make_unique<RtMidiOut>(ToRtApi(m_pShared->m_eApi), m_sName);
            midi->setErrorCallback(&tagRtError::OnRtMidiError, error.get());
            const int nIndex = FindPort(*midi, destination.m_sId);
            if (nIndex < 0 || error->m_bFailed)
                return nullptr;
            // The mirror of OpenInput: our output can appear among the sources.
            const auto lBefore = m_pShared->RawSources();
            midi->openPort(static_cast<unsigned int>(nIndex), portName);
            if (error->m_bFailed || !midi->isPortOpen())
                return nullptr;
            auto lOwn = m_pShared->NewOwnNames(lBefore, m_pShared->RawSources(), portName);
            return std::make_unique<CRtMidiOutputPort>(m_pShared, std::move(error), std::move(midi), std::move(lOwn));
        }
        catch (const RtMidiError &)
        {
            return nullptr;
        }
    }

    void SetSetupChangedHandler(std::function<void()> handler) override
    {
        {
            std::lock_guard<std::recursive_mutex> call(m_pSlot->m_mCall);
            m_pSlot->m_fnHandler = std::move(handler);
        }
        // The slot joins the poll list once; later calls just exchange the function in it, and an
        // empty one silences it.
        if (!m_bRegistered)
        {
            m_pShared->AddHandlerSlot(m_pSlot, m_pShared);
            m_bRegistered = true;
        }
    }

private:
    std::shared_ptr<tagShared> m_pShared;
    std::string m_sName;
    std::shared_ptr<tagHandlerSlot> m_pSlot;
    bool m_bRegistered = false;
};
} // namespace

CRtMidiBackend::CRtMidiBackend(EApi api) : m_pShared(std::make_shared<tagShared>(api))
{
}

CRtMidiBackend::~CRtMidiBackend()
{
    // Clients and ports may outlive the backend and keep the shared state alive, so the thread is
    // ended here and not by the state's destruction.
    m_pShared->StopPolling();
}

std::shared_ptr<CRtMidiBackend> CRtMidiBackend::CreateByName(const std::string &api)
{
    if (api == "alsa")
        return std::make_shared<CRtMidiBackend>(EApi::Alsa);
    if (api == "jack")
        return std::make_shared<CRtMidiBackend>(EApi::Jack);
    return std::make_shared<CRtMidiBackend>(IsAlsaAvailable() ? EApi::Alsa : EApi::Jack);
}

bool CRtMidiBackend::IsAlsaAvailable()
{
    try
    {
        RtMidiOut probe(RtMidi::LINUX_ALSA, "LyrantProbe");
        // RtMidi may fall back to another API when the one asked for is not built in, so success
        // of the constructor is not proof enough.
        return probe.getCurrentApi() == RtMidi::LINUX_ALSA;
    }
    catch (const RtMidiError &)
    {
        return false;
    }
}

std::unique_ptr<CMidiClient> CRtMidiBackend::CreateClient(const std::string &name)
{
    return std::make_unique<CRtMidiClient>(m_pShared, name);
}

std::string CRtMidiBackend::GetName() const
{
    return m_pShared->Alsa() ? "alsa" : "jack";
}
