/*
 * Keeps virtual MIDI endpoints in one shared state that the backend, its clients and their ports
 * all hold, so a port keeps working on it even after the backend object is gone. Bytes sent to an
 * output reach the destination's receiver first and then the looped-back sources, whose input
 * queues pass them on to the callbacks. The state mutex guards the lists and is not recursive, so
 * it is released before receivers, setup handlers or queue pushes run. Separate recursive call
 * locks let removal and client destruction wait for a call in progress on another thread.
 */
#include "platform/headless/HeadlessMidi.h"

#include "platform/MidiInputQueue.h"
#include "platform/MidiSenderQueue.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace
{
struct tagHeadlessSource
{
    int m_nId = 0;
    tagMidiEndpoint m_mEndpoint;
    // Weak, because the input port owns its queue: a source never keeps a closed port's queue
    // alive.
    std::vector<std::weak_ptr<CMidiInputQueue>> m_lInputs;
};

struct tagHeadlessDestination
{
    int m_nId = 0;
    tagMidiEndpoint m_mEndpoint;
    MidiInputCallback m_fnReceiver;
    std::vector<int> m_lLoopbackSources;
    bool m_bRefusing = false;
    // Atomic because Deliver reads it a second time while holding only m_mCall, not the state
    // mutex under which it is set.
    std::atomic<bool> m_bRemoved{false};
    // Serialises the receiver and lets removal wait for a call in progress.
    std::recursive_mutex m_mCall;
};

struct tagHandlerSlot
{
    // Recursive, so a handler that itself adds an endpoint can be notified again on the same
    // thread without deadlock.
    std::recursive_mutex m_mCall;
    std::function<void()> m_fnHandler;
};

// Builds the text that OpenInput compares; id 3 gives "source:3". The prefix differs from that of
// destinations, so the two kinds cannot be mistaken for each other.
std::string SourceId(int id)
{
    return "source:" + std::to_string(id);
}

std::string DestinationId(int id)
{
    return "destination:" + std::to_string(id);
}
} // namespace

struct CHeadlessMidiBackend::tagState
{
    std::mutex m_mMutex;
    // Sources and destinations draw from the same counter, which only goes up: a first source gets
    // 1 and a destination added next gets 2. The id of a removed endpoint is not handed out again.
    int m_nNextId = 1;
    std::vector<std::shared_ptr<tagHeadlessSource>> m_lSources;
    std::vector<std::shared_ptr<tagHeadlessDestination>> m_lDestinations;
    std::vector<std::shared_ptr<tagHandlerSlot>> m_lHandlers;

    // The caller must hold m_mMutex, as for FindDestination. The returned pointer keeps the entry
    // alive after the lock is released, even if it is removed from the list meanwhile.
    std::shared_ptr<tagHeadlessSource> FindSource(int id)
    {
        for (auto &source : m_lSources)
            if (source->m_nId == id)
                return source;
        return nullptr;
    }

    std::shared_ptr<tagHeadlessDestination> FindDestination(int id)
    {
        for (auto &destination : m_lDestinations)
            if (destination->m_nId == id)
                return destination;
        return nullptr;
    }

    // Must be called with m_mMutex free. The slots are copied under it and called without it, so a
    // handler can ask its client for the new lists, which takes the same mutex.
    void NotifySetupChanged()
    {
        std::vector<std::shared_ptr<tagHandlerSlot>> lSlots;
        {
            std::lock_guard<std::mutex> lock(m_mMutex);
            lSlots = m_lHandlers;
        }
        for (auto &slot : lSlots)
        {
            std::lock_guard<std::recursive_mutex> call(slot->m_mCall);
            if (slot->m_fnHandler)
                slot->m_fnHandler();
        }
    }

    // False only for an unknown source; one without open inputs still returns true. The strong
    // pointers taken under the lock keep the queues alive for the pushes, and a queue stopped in
    // between drops the bytes.
    bool PlayInto(int sourceId, const std::uint8_t *bytes, std::size_t count)
    {
        std::vector<std::shared_ptr<CMidiInputQueue>> lInputs;
        {
            std::lock_guard<std::mutex> lock(m_mMutex);
            auto source = FindSource(sourceId);
            if (!source)
                return false;
            for (auto &weak : source->m_lInputs)
                if (auto input = weak.lock())
                    lInputs.push_back(std::move(input));
        }
        for (auto &input : lInputs)
            input->Push(bytes, count);
        return true;
    }

    // The result tells only whether the destination accepted the bytes. With loopback to sources 1
    // and 3, of which 1 has been removed, PlayInto(1) fails unnoticed, 3 still gets the bytes, and
    // the result is true.
    bool Deliver(const std::shared_ptr<tagHeadlessDestination> &destination, const std::uint8_t *bytes,
                 std::size_t count)
    {
        std::vector<int> lLoopback;
        {
            std::lock_guard<std::mutex> lock(m_mMutex);
            if (destination->m_bRemoved || destination->m_bRefusing)
                return false;
            lLoopback = destination->m_lLoopbackSources;
        }
        {
            std::lock_guard<std::recursive_mutex> call(destination->m_mCall);
            // Tested again because the destination may have been removed after the state mutex was
            // released and before this call lock was taken.
            if (destination->m_fnReceiver && !destination->m_bRemoved)
                destination->m_fnReceiver(bytes, count);
        }
        for (int sourceId : lLoopback)
            PlayInto(sourceId, bytes, count);
        return true;
    }
};

namespace
{
using tagState = CHeadlessMidiBackend::tagState;

class CHeadlessMidiInputPort : public CMidiInputPort
{
public:
    CHeadlessMidiInputPort(std::shared_ptr<tagState> state, std::shared_ptr<CMidiInputQueue> queue)
        : m_pState(std::move(state)), m_pQueue(std::move(queue))
    {
    }

    ~CHeadlessMidiInputPort() override
    {
        {
            std::lock_guard<std::mutex> lock(m_pState->m_mMutex);
            // The port does not remember its source, so all sources are searched; entries whose
            // queue has already gone are dropped on the way.
            for (auto &source : m_pState->m_lSources)
                std::erase_if(source->m_lInputs, [&](const std::weak_ptr<CMidiInputQueue> &weak) {
                    auto input = weak.lock();
                    return !input || input == m_pQueue;
                });
        }
        // After the state mutex is released: Stop waits for a running callback, and that callback
        // may need the mutex, for example to send to a headless destination.
        m_pQueue->Stop();
    }

private:
    std::shared_ptr<tagState> m_pState;
    std::shared_ptr<CMidiInputQueue> m_pQueue;
};

class CHeadlessMidiOutputPort : public CMidiOutputPort
{
public:
    CHeadlessMidiOutputPort(std::shared_ptr<tagState> state, std::shared_ptr<tagHeadlessDestination> destination)
        : m_pState(std::move(state)), m_pDestination(std::move(destination)),
          m_mSender([this](const std::vector<std::uint8_t> &bytes) {
              return m_pState->Deliver(m_pDestination, bytes.data(), bytes.size());
          })
    {
    }

    ~CHeadlessMidiOutputPort() override
    {
        m_mSender.Stop();
    }

    // Runs the receiver on the calling thread before it returns. Null or empty input is refused
    // here and never reaches the destination.
    bool SendShort(const std::uint8_t *bytes, std::size_t count) override
    {
        if (bytes == nullptr || count == 0)
            return false;
        return m_pState->Deliver(m_pDestination, bytes, count);
    }

    // A removed or refusing destination is turned down here, without a completion. If it changes
    // after the request was accepted, Deliver fails on the sender thread and the completion gets
    // (0, false).
    bool SendSysEx(std::vector<std::uint8_t> bytes, MidiSendCompletion completion) override
    {
        {
            std::lock_guard<std::mutex> lock(m_pState->m_mMutex);
            if (m_pDestination->m_bRemoved || m_pDestination->m_bRefusing)
                return false;
        }
        return m_mSender.Enqueue(std::move(bytes), std::move(completion));
    }

private:
    std::shared_ptr<tagState> m_pState;
    std::shared_ptr<tagHeadlessDestination> m_pDestination;
    // Declared last, since its thread reads the two members above through the captured this: they
    // must be built before the thread starts and destroyed after it.
    CMidiSenderQueue m_mSender;
};

class CHeadlessMidiClient : public CMidiClient
{
public:
    explicit CHeadlessMidiClient(std::shared_ptr<tagState> state)
        : m_pState(std::move(state)), m_pSlot(std::make_shared<tagHandlerSlot>())
    {
        std::lock_guard<std::mutex> lock(m_pState->m_mMutex);
        m_pState->m_lHandlers.push_back(m_pSlot);
    }

    ~CHeadlessMidiClient() override
    {
        {
            std::lock_guard<std::mutex> lock(m_pState->m_mMutex);
            // Unregistering comes first, so no new notification picks up the slot. One that copied
            // it earlier either finishes before the call lock below is granted or finds an empty
            // handler.
            std::erase(m_pState->m_lHandlers, m_pSlot);
        }
        std::lock_guard<std::recursive_mutex> call(m_pSlot->m_mCall);
        m_pSlot->m_fnHandler = nullptr;
    }

    MidiEndpointList GetSources() override
    {
        std::lock_guard<std::mutex> lock(m_pState->m_mMutex);
        MidiEndpointList lList;
        for (auto &source : m_pState->m_lSources)
            lList.push_back(source->m_mEndpoint);
        return lList;
    }

    MidiEndpointList GetDestinations() override
    {
        std::lock_guard<std::mutex> lock(m_pState->m_mMutex);
        MidiEndpointList lList;
        for (auto &destination : m_pState->m_lDestinations)
            lList.push_back(destination->m_mEndpoint);
        return lList;
    }

    // Only the id decides the match; the device and endpoint names and the port name are ignored.
    // Null when no source has that id, for example when it was removed after the caller listed it.
    std::unique_ptr<CMidiInputPort> OpenInput(const std::string &, const tagMidiEndpoint &source,
                                              MidiInputCallback callback) override
    {
        std::lock_guard<std::mutex> lock(m_pState->m_mMutex);
        for (auto &candidate : m_pState->m_lSources)
        {
            if (candidate->m_mEndpoint.m_sId != source.m_sId)
                continue;
            auto queue = std::make_shared<CMidiInputQueue>(std::move(callback));
            candidate->m_lInputs.push_back(queue);
            return std::make_unique<CHeadlessMidiInputPort>(m_pState, std::move(queue));
        }
        return nullptr;
    }

    std::unique_ptr<CMidiOutputPort> OpenOutput(const std::string &, const tagMidiEndpoint &destination) override
    {
        std::lock_guard<std::mutex> lock(m_pState->m_mMutex);
        for (auto &candidate : m_pState->m_lDestinations)
            if (candidate->m_mEndpoint.m_sId == destination.m_sId)
                return std::make_unique<CHeadlessMidiOutputPort>(m_pState, candidate);
        return nullptr;
    }

    // Waits for a handler that is running on another thread, so the old one is no longer in use
    // when this returns. An empty function turns notifications off.
    void SetSetupChangedHandler(std::function<void()> handler) override
    {
        std::lock_guard<std::recursive_mutex> call(m_pSlot->m_mCall);
        m_pSlot->m_fnHandler = std::move(handler);
    }

private:
    std::shared_ptr<tagState> m_pState;
    std::shared_ptr<tagHandlerSlot> m_pSlot;
};
} // namespace

CHeadlessMidiBackend::CHeadlessMidiBackend() : m_pState(std::make_shared<tagState>())
{
}

CHeadlessMidiBackend::~CHeadlessMidiBackend() = default;

std::unique_ptr<CMidiClient> CHeadlessMidiBackend::CreateClient(const std::string &)
{
    return std::make_unique<CHeadlessMidiClient>(m_pState);
}

std::string CHeadlessMidiBackend::GetName() const
{
    return "headless";
}

int CHeadlessMidiBackend::AddSource(const std::string &device, const std::string &endpoint)
{
    int nId = 0;
    {
        std::lock_guard<std::mutex> lock(m_pState->m_mMutex);
        nId = m_pState->m_nNextId++;
        auto source = std::make_shared<tagHeadlessSource>();
        source->m_nId = nId;
        source->m_mEndpoint = {device, endpoint, SourceId(nId)};
        m_pState->m_lSources.push_back(std::move(source));
    }
    // Outside the block above, because NotifySetupChanged locks the same mutex again.
    m_pState->NotifySetupChanged();
    return nId;
}

int CHeadlessMidiBackend::AddDestination(const std::string &device, const std::string &endpoint,
                                         MidiInputCallback receiver)
{
    int nId = 0;
    {
        std::lock_guard<std::mutex> lock(m_pState->m_mMutex);
        nId = m_pState->m_nNextId++;
        auto destination = std::make_shared<tagHeadlessDestination>();
        destination->m_nId = nId;
        destination->m_mEndpoint = {device, endpoint, DestinationId(nId)};
        destination->m_fnReceiver = std::move(receiver);
        m_pState->m_lDestinations.push_back(std::move(destination));
    }
    m_pState->NotifySetupChanged();
    return nId;
}

// Open input ports on the source stay valid but receive nothing new. Its id may remain in loopback
// lists, where PlayInto finds no source and does nothing.
bool CHeadlessMidiBackend::RemoveSource(int id)
{
    {
        std::lock_guard<std::mutex> lock(m_pState->m_mMutex);
        const auto count = std::erase_if(m_pState->m_lSources, [&](const auto &source) { return source->m_nId == id; });
        if (count == 0)
            return false;
    }
    m_pState->NotifySetupChanged();
    return true;
}

bool CHeadlessMidiBackend::RemoveDestination(int id)
{
    std::shared_ptr<tagHeadlessDestination> destination;
    {
        std::lock_guard<std::mutex> lock(m_pState->m_mMutex);
        destination = m_pState->FindDestination(id);
        if (!destination)
            return false;
        // Open output ports still hold the destination after it leaves the list, so this flag is
        // what makes their later sends fail.
        destination->m_bRemoved = true;
        std::erase(m_pState->m_lDestinations, destination);
    }
    {
        // Waits for a receiver call in progress; none starts after the flag.
        std::lock_guard<std::recursive_mutex> call(destination->m_mCall);
        destination->m_fnReceiver = nullptr;
    }
    m_pState->NotifySetupChanged();
    return true;
}

bool CHeadlessMidiBackend::Play(int sourceId, const std::uint8_t *bytes, std::size_t count)
{
    return m_pState->PlayInto(sourceId, bytes, count);
}

// Both ends must exist at the time of the call. Pairs are not checked for duplicates: linking the
// same two twice plays every send twice into that source.
bool CHeadlessMidiBackend::Loopback(int destinationId, int sourceId)
{
    std::lock_guard<std::mutex> lock(m_pState->m_mMutex);
    auto destination = m_pState->FindDestination(destinationId);
    if (!destination || !m_pState->FindSource(sourceId))
        return false;
    destination->m_lLoopbackSources.push_back(sourceId);
    return true;
}

// Takes effect for ports already open and for requests still queued. While refusing, neither the
// receiver nor the looped-back sources get the bytes.
bool CHeadlessMidiBackend::SetRefusing(int destinationId, bool refusing)
{
    std::lock_guard<std::mutex> lock(m_pState->m_mMutex);
    auto destination = m_pState->FindDestination(destinationId);
    if (!destination)
        return false;
    destination->m_bRefusing = refusing;
    return true;
}
