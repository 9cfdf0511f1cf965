#pragma once

#include "foundation/VemoSemaphore.h"
#include "midi/IxoMidiListener.h"
#include "midi/MidiManager.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CIxoMidi;
class CMidiManagerHost;

// The answers of one device scan, one record per device-search reply, in arrival order.
class CDeviceList
{
public:
    static constexpr int kNameSize = 256;

    // Family, member, the two words, channel, flag and the output index (reply byte 5 minus 1,
    // the destination the request went to) as the reply carries them, and what the scan adds.
    struct tagDeviceInfo : CMidiManager::tagDeviceSearchReply
    {
        std::int32_t m_nInputIndex = -1; // the source the reply arrived on
        char m_szInputName[kNameSize] = {};
        char m_szOutputName[kNameSize] = {};
    };

    virtual ~CDeviceList() = default;

    int GetNumDevices() const { return static_cast<int>(m_lDevices.size()); }
    void AddDeviceInfo(const tagDeviceInfo &info) { m_lDevices.push_back(info); }
    bool GetDeviceInfo(int index, tagDeviceInfo &info) const;
    void Clear() { m_lDevices.clear(); }

private:
    std::vector<tagDeviceInfo> m_lDevices;
};

// Finds instruments on every port at once: opens every source and destination through port
// objects of its own, sends the device-search request to every destination and collects the
// replies until every destination answered or the time ran out.
class CDeviceLister : public CIxoMidiListener
{
public:
    explicit CDeviceLister(int timeoutMs, CMidiManagerHost *host = nullptr);
    ~CDeviceLister() override;

    CDeviceLister(const CDeviceLister &) = delete;
    CDeviceLister &operator=(const CDeviceLister &) = delete;

    // One scan into list; every temporary port is closed and deleted before it returns.
    void Execute(CDeviceList &list);
    // Ends the collection at once (the progress dialog's cancel, any thread).
    void Cancel();

    using CIxoMidiListener::OnIxoMidiInLongMessageReceived;
    void OnIxoMidiInLongMessageReceived(CIxoMidi *port, const CIxoMidiMessage &message) override;

private:
    void OpenPorts();
    void SendRequests();
    void ClosePorts();
    void NameReplies(const CIxoMidi &probe);

    int m_nTimeoutMs;
    CMidiManagerHost *m_pHost;
    int m_nNumSources = 0;
    int m_nNumDestinations = 0;
    std::vector<std::unique_ptr<CIxoMidi>> m_lInputs;
    std::vector<std::unique_ptr<CIxoMidi>> m_lOutputs;
    std::unique_ptr<CVemoSemaphore> m_pSemaphore;

    std::mutex m_mMutex; // the reply count and the replies, written by several MIDI threads
    int m_nReplyCount = 0;
    bool m_bCollecting = false;
    std::vector<CDeviceList::tagDeviceInfo> m_lReplies;
};
