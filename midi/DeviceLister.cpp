/*
 * Scans for devices by asking every MIDI destination at once and listening on every source.
 * Execute opens the ports, sends the requests, sleeps on the semaphore, closes the ports, and only
 * then names the replies and copies them to the caller's list. Replies arrive on MIDI threads, so
 * m_mMutex guards the reply list, its count and the collecting flag.
 */
#include "midi/DeviceLister.h"

#include "midi/IxoMidi.h"
#include "midi/IxoMidiMessage.h"
#include "midi/MidiManager.h"
#include "midi/MidiManagerHost.h"

#include <cstring>

bool CDeviceList::GetDeviceInfo(int index, tagDeviceInfo &info) const
{
    if (index < 0 || index >= GetNumDevices())
        return false;
    // On a bad index the function returns earlier and leaves info untouched.
    info = m_lDevices[static_cast<std::size_t>(index)];
    return true;
}

CDeviceLister::CDeviceLister(int timeoutMs, CMidiManagerHost *host)
    : m_nTimeoutMs(timeoutMs), m_pHost(host),
      m_pSemaphore(std::make_unique<CVemoSemaphore>(0, 0, "DeviceLister::Semaphore"))
{
}

CDeviceLister::~CDeviceLister()
{
    ClosePorts();
}

void CDeviceLister::Execute(CDeviceList &list)
{
    CMidiManagerHost &rHost = m_pHost != nullptr ? *m_pHost : MidiManagerDefaultHost();
    rHost.OpenProgress(rHost.GetLocalizedString("TitleDeviceScan"), false);
    // Cleans up on every way out, including the early returns below; ClosePorts does nothing
    // harmful when no port is open.
    struct tagCloser
    {
        CDeviceLister &m_rLister;
        CMidiManagerHost &m_rHost;
        ~tagCloser()
        {
            m_rLister.ClosePorts();
            m_rHost.CloseProgress();
        }
    } mCloser{*this, rHost};

    // A client of its own counts and names the ports; the scan's port objects are only ports.
    CIxoMidi mProbe;
    if (!mProbe.Create("DeviceLister"))
        return;
    m_nNumSources = mProbe.GetNumMidiInDevices();
    m_nNumDestinations = mProbe.GetNumMidiOutDevices();
    if (m_nNumSources == 0 || m_nNumDestinations == 0)
        return;

    OpenPorts();
    rHost.SetProgressMax(1);
    rHost.SetProgress(0);
    rHost.ProcessMessage();
    SendRequests();
    // The result is not needed: a full set of replies, a cancel and a timeout all continue with
    // whatever has been collected.
    m_pSemaphore->Wait(m_nTimeoutMs);
    rHost.SetProgress(1);

    // Closing is synchronous: once the inputs are closed no reply can arrive any more.
    ClosePorts();
    NameReplies(mProbe);
    std::lock_guard<std::mutex> lock(m_mMutex);
    for (const CDeviceList::tagDeviceInfo &info : m_lReplies)
        list.AddDeviceInfo(info);
    m_lReplies.clear();
}

void CDeviceLister::Cancel()
{
    // Only wakes the waiting scan; replies received so far still reach the list.
    m_pSemaphore->Signal();
}

void CDeviceLister::OpenPorts()
{
    for (int i = 0; i < m_nNumSources; ++i)
    {
        auto pPort = std::make_unique<CIxoMidi>();
        pPort->Create("DeviceListerIn");
        pPort->AddListener(this);
        pPort->MidiInOpen(i);
        m_lInputs.push_back(std::move(pPort));
    }
    // A port that fails to open keeps its place, so position j in m_lOutputs is always destination
    // j.
    for (int j = 0; j < m_nNumDestinations; ++j)
    {
        auto pPort = std::make_unique<CIxoMidi>();
        pPort->Create("DeviceListerOut");
        pPort->AddListener(this);
        pPort->MidiOutOpen(j);
        m_lOutputs.push_back(std::move(pPort));
    }
}

void CDeviceLister::SendRequests()
{
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        m_nReplyCount = 0;
        // Must be set before the first request goes out, because a reply can arrive while the loop
        // is still sending.
        m_bCollecting = true;
    }
    for (int j = 0; j < static_cast<int>(m_lOutputs.size()); ++j)
    {
        const std::vector<std::uint8_t> vRequest = CMidiManager::MakeDeviceSearchRequest(j);
        m_lOutputs[static_cast<std::size_t>(j)]->Out(
            CIxoMidiMessage(vRequest.data(), static_cast<std::uint32_t>(vRequest.size())));
    }
}

void CDeviceLister::ClosePorts()
{
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        // Late replies are refused from here on. The lock is released before the ports close,
        // because closing an input waits for a running callback, and that callback may be waiting
        // for this mutex.
        m_bCollecting = false;
    }
    for (auto &pPort : m_lInputs)
    {
        pPort->MidiInClose();
        pPort->RemoveListener(this);
        pPort->Destroy();
    }
    m_lInputs.clear();
    for (auto &pPort : m_lOutputs)
    {
        pPort->MidiOutClose();
        pPort->RemoveListener(this);
        pPort->Destroy();
    }
    m_lOutputs.clear();
}

void CDeviceLister::NameReplies(const CIxoMidi &probe)
{
    std::lock_guard<std::mutex> lock(m_mMutex);
    // Names longer than 255 bytes are cut to fit the record.
    for (CDeviceList::tagDeviceInfo &info : m_lReplies)
    {
        // The output index comes from the reply: a foreign value names no port.
        if (info.m_nInputIndex >= 0 && info.m_nInputIndex < m_nNumSources)
            probe.GetMidiInDeviceName(info.m_nInputIndex, info.m_szInputName, sizeof(info.m_szInputName));
        if (info.m_nOutputIndex >= 0 && info.m_nOutputIndex < m_nNumDestinations)
            probe.GetMidiOutDeviceName(info.m_nOutputIndex, info.m_szOutputName, sizeof(info.m_szOutputName));
    }
}

void CDeviceLister::OnIxoMidiInLongMessageReceived(CIxoMidi *port, const CIxoMidiMessage &message)
{
    // No exception may leave this callback, which runs on a MIDI thread; a reply that cannot be
    // stored is dropped.
    try
    {
        CMidiManager::tagDeviceSearchReply mReply;
        if (port == nullptr ||
            !CMidiManager::ParseDeviceSearchReply(message.GetData(), static_cast<int>(message.GetSize()), mReply))
            return;
        CDeviceList::tagDeviceInfo mInfo;
        // Fills just the inherited reply part of the record; the input index follows, and the
        // names are added after the scan.
        static_cast<CMidiManager::tagDeviceSearchReply &>(mInfo) = mReply;
        mInfo.m_nInputIndex = port->GetMidiInIndex();
        std::lock_guard<std::mutex> lock(m_mMutex);
        if (!m_bCollecting)
            return;
        m_lReplies.push_back(mInfo);
        // Equality makes the signal fire once per scan: with 3 destinations the third reply
        // signals, while a fourth is stored without signalling again.
        if (++m_nReplyCount == m_nNumDestinations)
            m_pSemaphore->Signal();
    }
    catch (...)
    {
    }
}
