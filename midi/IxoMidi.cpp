/*
 * Connects a platform MIDI client to a list of listeners. Create must succeed before a port can
 * open. Incoming packets go from the input port's callback to ParseMidiInPacket, which splits off
 * short messages and gathers SysEx across packets before calling the listeners; outgoing SysEx is
 * queued and reports back through OnPlatformSendComplete. m_mPortGuard covers the client and
 * ports, m_mListenerGuard the listener list, and m_mFlagGuard the transfer state. Ports are
 * destroyed with m_mPortGuard released, since their callbacks may need it.
 */
#include "midi/IxoMidi.h"

#include "foundation/IxoDebug.h"
#include "platform/MidiBackend.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::size_t kMaxNamePart = 255;

std::string CutPart(const std::string &part)
{
    // The limit counts bytes, not characters.
    return part.size() > kMaxNamePart ? part.substr(0, kMaxNamePart) : part;
}
} // namespace

namespace
{
bool InFailure(const char *reason)
{
    IxoDebugPrintf("CIxoMidi::MidiInOpen() - %s", reason);
    return false;
}

bool OutFailure(const char *reason)
{
    IxoDebugPrintf("CIxoMidi::MidiOutOpen() - %s", reason);
    return false;
}
} // namespace

CIxoMidi::CIxoMidi() = default;

CIxoMidi::~CIxoMidi()
{
    MidiOutClose();
    MidiInClose();
    Destroy();
}

bool CIxoMidi::Create(const char *name)
{
    // A second Create fails and keeps the existing client; after a failed attempt m_pClient is
    // still null, so Create can be tried again.
    std::lock_guard<std::mutex> lock(m_mPortGuard);
    if (m_pClient)
    {
        IxoDebugPrintf("CIxoMidi::Create() - %s", "Client is already created.");
        return false;
    }
    auto backend = MidiGetBackend();
    if (!backend)
        return false;
    m_pClient = backend->CreateClient(name == nullptr ? "" : name);
    if (!m_pClient)
    {
        IxoDebugPrintf("CIxoMidi::Create() - %s", "Failed to call MIDIClientCreate().");
        return false;
    }
    // The handler captures this object, so the client must not outlive it; the destructor sees to
    // that through Destroy.
    m_pClient->SetSetupChangedHandler([this] { OnPlatformSetupChanged(); });
    return true;
}

bool CIxoMidi::Destroy()
{
    // The ports go first because they were opened from this client.
    MidiOutClose();
    MidiInClose();
    std::unique_ptr<CMidiClient> pClient;
    {
        std::lock_guard<std::mutex> lock(m_mPortGuard);
        // The client is moved out under the lock but destroyed on return, after the lock is gone,
        // so a setup-change listener that asks for the device count cannot block against it.
        pClient = std::move(m_pClient);
    }
    if (!pClient)
    {
        IxoDebugPrintf("CIxoMidi::Destroy() - %s", "Client is not created yet.");
        return false;
    }
    return true;
}

void CIxoMidi::OnMidiInRecv(std::uint32_t, const std::uint8_t *)
{
}

void CIxoMidi::OnMidiInReceiving(std::uint32_t, const std::uint8_t *)
{
}

void CIxoMidi::OnMidiOutSysExSendComplete(std::uint32_t)
{
}

bool CIxoMidi::MidiInOpen(int index)
{
    std::lock_guard<std::mutex> lock(m_mPortGuard);
    // One message serves two cases: no client yet, or an input that is already open. An open port
    // is not replaced; the caller has to close it first.
    if (!m_pClient || m_pInput)
        return InFailure("MIDI IN already opened.");
    const MidiEndpointList lSources = m_pClient->GetSources();
    if (index < 0 || index >= static_cast<int>(lSources.size()))
        return InFailure("Not found MIDI IN device.");
    // No MIDI thread runs for this port now; a message cut off by an earlier close is gone.
    DropSysEx();
    // The callback runs the parser on the platform's MIDI thread and uses this object, so the port
    // has to be closed before the object goes away.
    m_pInput = m_pClient->OpenInput(kInPortName, lSources[static_cast<std::size_t>(index)],
                                    [this](const std::uint8_t *bytes, std::size_t count) {
                                        ParseMidiInPacket(bytes, count);
                                    });
    if (!m_pInput)
        return InFailure("Faild to MIDIPortConnectSource().");
    // Set only on success, so a failed open leaves the index as it was.
    m_nInIndex = index;
    return true;
}

bool CIxoMidi::MidiOutOpen(int index)
{
    std::lock_guard<std::mutex> lock(m_mPortGuard);
    if (!m_pClient || m_pOutput)
        return OutFailure("MIDI OUT already opened.");
    const MidiEndpointList lDestinations = m_pClient->GetDestinations();
    if (index < 0 || index >= static_cast<int>(lDestinations.size()))
        return OutFailure("Not found MIDI Out device.");
    m_pOutput = m_pClient->OpenOutput(kOutPortName, lDestinations[static_cast<std::size_t>(index)]);
    if (!m_pOutput)
        return OutFailure("Faild to MIDIOutputPortCreate().");
    m_nOutIndex = index;
    return true;
}

bool CIxoMidi::MidiInOpen(const char *name)
{
    if (name == nullptr)
        return false;
    // No lock is held across the search, because the calls below each take m_mPortGuard and a
    // std::mutex cannot be locked twice by one thread. If the device list changes meanwhile,
    // MidiInOpen checks the index again.
    const int nCount = GetNumMidiInDevices();
    // The longest display name is 255 + 3 + 255 = 513 bytes plus the terminator, so names are
    // compared uncut. Of two devices with the same name, the first is opened.
    char szName[600];
    for (int i = 0; i < nCount; ++i)
        if (GetMidiInDeviceName(i, szName, sizeof(szName)) && std::strcmp(szName, name) == 0)
            return MidiInOpen(i);
    return false;
}

bool CIxoMidi::MidiOutOpen(const char *name)
{
    if (name == nullptr)
        return false;
    const int nCount = GetNumMidiOutDevices();
    char szName[600];
    for (int i = 0; i < nCount; ++i)
        if (GetMidiOutDeviceName(i, szName, sizeof(szName)) && std::strcmp(szName, name) == 0)
            return MidiOutOpen(i);
    return false;
}

void CIxoMidi::MidiInClose()
{
    std::unique_ptr<CMidiInputPort> pInput;
    {
        std::lock_guard<std::mutex> lock(m_mPortGuard);
        // Taking the port out under the lock and destroying it afterwards avoids a deadlock: the
        // destruction waits for a running callback, and a listener in that callback may call Out,
        // which needs m_mPortGuard.
        pInput = std::move(m_pInput);
        m_nInIndex = -1;
    }
    // Synchronous: once the port is gone no parser call runs or will run.
    pInput.reset();
}

void CIxoMidi::MidiOutClose()
{
    std::unique_ptr<CMidiOutputPort> pOutput;
    {
        std::lock_guard<std::mutex> lock(m_mPortGuard);
        // Moved out for the same reason as the input: a completion callback may reach a listener
        // that sends again.
        pOutput = std::move(m_pOutput);
        m_nOutIndex = -1;
    }
    // Completes or cancels what is still queued before it returns.
    pOutput.reset();
}

bool CIxoMidi::MidiInIsOpen() const
{
    std::lock_guard<std::mutex> lock(m_mPortGuard);
    return m_pInput != nullptr;
}

bool CIxoMidi::MidiOutIsOpen() const
{
    std::lock_guard<std::mutex> lock(m_mPortGuard);
    return m_pOutput != nullptr;
}

int CIxoMidi::GetNumMidiInDevices() const
{
    std::lock_guard<std::mutex> lock(m_mPortGuard);
    return m_pClient ? static_cast<int>(m_pClient->GetSources().size()) : 0;
}

int CIxoMidi::GetNumMidiOutDevices() const
{
    std::lock_guard<std::mutex> lock(m_mPortGuard);
    return m_pClient ? static_cast<int>(m_pClient->GetDestinations().size()) : 0;
}

std::string CIxoMidi::DisplayName(const tagMidiEndpoint &endpoint)
{
    return CutPart(endpoint.m_sDevice) + " - " + CutPart(endpoint.m_sEndpoint);
}

bool CIxoMidi::CopyName(const std::string &name, char *text, std::size_t size)
{
    if (text == nullptr || size == 0)
        return true;
    // One byte is kept for the terminator: a size of 4 turns "Piano" into "Pia". The result is
    // true even when the text is cut or there is no buffer.
    const std::size_t nCopy = std::min(name.size(), size - 1);
    std::memcpy(text, name.data(), nCopy);
    text[nCopy] = '\0';
    return true;
}

bool CIxoMidi::GetMidiInDeviceName(int index, char *text, std::size_t size) const
{
    // Stays at its default without a client or with an index out of range. The function still
    // returns true then, so callers must check the index themselves.
    tagMidiEndpoint mEndpoint;
    {
        std::lock_guard<std::mutex> lock(m_mPortGuard);
        if (m_pClient)
        {
            const MidiEndpointList lSources = m_pClient->GetSources();
            if (index >= 0 && index < static_cast<int>(lSources.size()))
                mEndpoint = lSources[static_cast<std::size_t>(index)];
        }
    }
    return CopyName(DisplayName(mEndpoint), text, size);
}

bool CIxoMidi::GetMidiOutDeviceName(int index, char *text, std::size_t size) const
{
    tagMidiEndpoint mEndpoint;
    {
        std::lock_guard<std::mutex> lock(m_mPortGuard);
        if (m_pClient)
        {
            const MidiEndpointList lDestinations = m_pClient->GetDestinations();
            if (index >= 0 && index < static_cast<int>(lDestinations.size()))
                mEndpoint = lDestinations[static_cast<std::size_t>(index)];
        }
    }
    return CopyName(DisplayName(mEndpoint), text, size);
}

// Gives the full length including the status byte, which must be 0x80 or above. Program change and
// channel pressure (0xC0 to 0xDF) take one data byte, as do 0xF1 and 0xF3; tune request and the
// real-time bytes stand alone. Thus 0xC5 gives 2, 0x90 gives 3 and 0xF8 gives 1.
std::size_t CIxoMidi::ShortMessageLength(std::uint8_t status)
{
    if (status >= 0xC0 && status <= 0xDF)
        return 2;
    if (status == 0xF1 || status == 0xF3)
        return 2;
    if (status == 0xF6 || status >= 0xF8)
        return 1;
    return 3;
}

bool CIxoMidi::Out(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    // All three bytes are filled, but only as many as the status calls for are sent.
    const std::uint8_t aBytes[3] = {status, data1, data2};
    std::lock_guard<std::mutex> lock(m_mPortGuard);
    if (!m_pOutput)
        return false;
    // A refused send is reported to the caller, not only traced.
    if (m_pOutput->SendShort(aBytes, ShortMessageLength(status)))
        return true;
    IxoDebugPrintf("%s", "Faild to send MIDI Short Message.");
    return false;
}

bool CIxoMidi::Out(int channel, std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    // The channel replaces the low four bits of the status: status 0x95 with channel 3 sends 0x93.
    // Channels count from 0, and 16 wraps to 0.
    return Out(static_cast<std::uint8_t>((status & 0xF0) | (channel & 0x0F)), data1, data2);
}

bool CIxoMidi::Out(std::uint32_t count, const std::uint8_t *bytes)
{
    std::lock_guard<std::mutex> lock(m_mPortGuard);
    if (!m_pOutput || bytes == nullptr || count == 0)
        return false;
    {
        CIxoGuardHolder flags(m_mFlagGuard);
        // Counted before the send, because the completion may run on another thread before
        // SendSysEx returns. A refused send takes the count back below.
        ++m_nSending;
    }
    // The request owns its bytes, so the caller's buffer may go once this call returns.
    std::vector<std::uint8_t> vRequest(bytes, bytes + count);
    const bool bQueued = m_pOutput->SendSysEx(std::move(vRequest), [this](std::size_t sent, bool) {
        OnPlatformSendComplete(sent);
    });
    if (!bQueued)
    {
        CIxoGuardHolder flags(m_mFlagGuard);
        --m_nSending;
    }
    return bQueued;
}

bool CIxoMidi::Out(const CIxoMidiMessage &message)
{
    // SysEx has to be sorted out first, since the short form below can carry at most two data
    // bytes.
    if (message.IsSysEx())
        return Out(message.GetSize(), message.GetData());
    // A meta event or bare data bytes are no MIDI message: nothing may reach the wire.
    if (message.GetStatusByte() < 0x80)
        return false;
    return Out(message.GetStatusByte(), message.GetParam1(), message.GetParam2());
}

void CIxoMidi::OnPlatformSendComplete(std::size_t count)
{
    const auto nCount = static_cast<std::uint32_t>(count);
    OnMidiOutSysExSendComplete(nCount);
    {
        CIxoGuardHolder lock(m_mListenerGuard);
        for (std::size_t i = 0; i < m_lListeners.size(); ++i)
            m_lListeners[i]->OnIxoMidiOutSysExSendComplete(this, nCount);
    }
    // Lowered after the listeners have run, so IsSysExTransmitting still counts this message
    // during their callbacks.
    CIxoGuardHolder flags(m_mFlagGuard);
    if (m_nSending > 0)
        --m_nSending;
}

void CIxoMidi::OnPlatformSetupChanged()
{
    CIxoGuardHolder lock(m_mListenerGuard);
    for (std::size_t i = 0; i < m_lListeners.size(); ++i)
        m_lListeners[i]->OnIxoMidiNotification(this, 0, 0);
}

void CIxoMidi::AddListener(CIxoMidiListener *listener)
{
    CIxoGuardHolder lock(m_mListenerGuard);
    // Duplicates are not filtered: a listener added twice is called twice and needs two removals.
    m_lListeners.push_back(listener);
}

void CIxoMidi::RemoveListener(CIxoMidiListener *listener)
{
    CIxoGuardHolder lock(m_mListenerGuard);
    auto found = std::find(m_lListeners.begin(), m_lListeners.end(), listener);
    if (found != m_lListeners.end())
        m_lListeners.erase(found);
}

void CIxoMidi::ClearListeners()
{
    CIxoGuardHolder lock(m_mListenerGuard);
    m_lListeners.clear();
}

void CIxoMidi::SetListener(CIxoMidiListener *listener)
{
    CIxoGuardHolder lock(m_mListenerGuard);
    // Clearing and adding under one lock means no delivery finds the list empty in between.
    m_lListeners.clear();
    m_lListeners.push_back(listener);
}

CIxoMidiListener *CIxoMidi::GetListener() const
{
    CIxoGuardHolder lock(m_mListenerGuard);
    return m_lListeners.empty() ? nullptr : m_lListeners.front();
}

bool CIxoMidi::IsSysExTransmitting() const
{
    CIxoGuardHolder flags(m_mFlagGuard);
    return m_nSending > 0;
}

bool CIxoMidi::IsSysExReceiving() const
{
    CIxoGuardHolder flags(m_mFlagGuard);
    return m_bReceiving;
}

void CIxoMidi::SetReceiving(bool receiving)
{
    // Only the MIDI thread writes the flag, so an unchanged value needs no lock.
    if (m_bReceivingSeen == receiving)
        return;
    // m_bReceivingSeen is the parser's own copy, compared without a lock for each byte;
    // m_bReceiving is the one other threads read.
    m_bReceivingSeen = receiving;
    CIxoGuardHolder flags(m_mFlagGuard);
    m_bReceiving = receiving;
}

// Packs 8-bit data into 7-bit bytes: each group of up to seven is preceded by a header whose bit j
// holds the top bit of byte j. For 81 02 83 the header is 05, giving 05 01 02 03. The output needs
// room for CalcDumpMessageSize(n) bytes.
std::uint32_t CIxoMidi::MemoryToMidi(std::uint8_t *packed, const std::uint8_t *data, std::uint32_t n)
{
    std::uint32_t nOut = 0;
    for (std::uint32_t nGroup = 0; nGroup < n; nGroup += 7)
    {
        const std::uint32_t nLength = std::min<std::uint32_t>(7, n - nGroup);
        std::uint8_t nHeader = 0;
        for (std::uint32_t j = 0; j < nLength; ++j)
            nHeader |= static_cast<std::uint8_t>((data[nGroup + j] >> 7) << j);
        packed[nOut++] = nHeader;
        for (std::uint32_t j = 0; j < nLength; ++j)
            packed[nOut++] = data[nGroup + j] & 0x7F;
    }
    return nOut;
}

// Reverses MemoryToMidi. Here n counts the unpacked bytes, and CalcDumpMessageSize(n) bytes are
// read from packed without a check, so the caller must know they are there.
void CIxoMidi::MidiToMemory(std::uint8_t *data, const std::uint8_t *packed, std::uint32_t n)
{
    std::uint8_t nHeader = 0;
    std::uint32_t nIn = 0;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        const std::uint32_t j = i % 7;
        // Every seventh output byte starts a group, so a header is read first.
        if (j == 0)
            nHeader = packed[nIn++];
        data[i] = static_cast<std::uint8_t>((((nHeader >> j) & 1) << 7) | packed[nIn++]);
    }
}

std::uint32_t CIxoMidi::CalcDumpMessageSize(std::uint32_t n)
{
    // A partial group still costs a header: 8 bytes make one full group of 8 plus 1 + 1, which is
    // 10.
    const std::uint32_t nRest = n % 7;
    return 8 * (n / 7) + (nRest != 0 ? nRest + 1 : 0);
}

// Splits one packet into messages. Only SysEx may continue in the next packet, so an unfinished
// message is looked at before anything else. F0 7E followed by 01 F7 in a second packet yields one
// message of four bytes.
void CIxoMidi::ParseMidiInPacket(const std::uint8_t *bytes, std::size_t count)
{
    if (bytes == nullptr)
        return;
    std::size_t i = 0;
    while (i < count)
    {
        if (m_mSysEx.IsAssembling())
        {
            i = Assemble(bytes, count, i);
            continue;
        }
        const std::uint8_t nByte = bytes[i];
        if (nByte < 0x80)
        {
            ++i; // no running status
            continue;
        }
        if (nByte == 0xF0)
        {
            SetReceiving(false);
            // Assemble accepts F0 only into an empty buffer, so old content has to go first.
            m_mSysEx.Clear();
            i = Assemble(bytes, count, i);
            continue;
        }
        const std::size_t nLength = ShortMessageLength(nByte);
        // The stub is dropped, and any data bytes that open the next packet are skipped for lack
        // of a status byte.
        if (count - i < nLength)
            return; // cut off by the end of the packet
        DeliverShort(bytes + i, nLength);
        i += nLength;
    }
}

// Adds bytes from start to the current SysEx and returns the position where the caller goes on. It
// stops after F7, at a status byte that breaks the message off, or at the end of the packet.
std::size_t CIxoMidi::Assemble(const std::uint8_t *bytes, std::size_t count, std::size_t start)
{
    for (std::size_t i = start; i < count; ++i)
    {
        const std::uint8_t nByte = bytes[i];
        if (nByte < 0x80 || (nByte == 0xF0 && m_mSysEx.IsEmpty()))
        {
            m_mSysEx.Append(nByte);
            SetReceiving(true);
            m_mSysEx.SetAssembling(true);
            continue;
        }
        if (nByte >= 0xF8)
        {
            // Real-time bytes may fall inside a SysEx. They are delivered at once and kept out of
            // the buffer, though the raw run passed to listeners still contains them: F0 01 F8 02
            // F7 makes a run of 5 but a message of 4.
            DeliverShort(bytes + i, 1);
            continue;
        }
        if (nByte == 0xF7)
        {
            m_mSysEx.Append(nByte);
            m_mSysEx.SetAssembling(false);
            // An overflowed message is still followed to its F7, so its remaining bytes are not
            // taken for something else, but it is not delivered.
            if (!m_mSysEx.IsOverflowed())
                DeliverLong(bytes + start, i + 1 - start);
            m_mSysEx.Clear();
            SetReceiving(false);
            return i + 1;
        }
        // Another status byte, even a new F0, cancels the unfinished message. The returned
        // position points at that byte, so the caller parses it as the start of the next message.
        DropSysEx();
        return i;
    }
    // The message goes on in a later packet; listeners get this packet's part as progress.
    if (m_mSysEx.IsAssembling() && !m_mSysEx.IsOverflowed())
        DeliverReceiving(bytes + start, count - start);
    return count;
}

void CIxoMidi::DropSysEx()
{
    SetReceiving(false);
    m_mSysEx.Clear();
    m_mSysEx.SetAssembling(false);
}

void CIxoMidi::DeliverShort(const std::uint8_t *bytes, std::size_t count)
{
    const CIxoMidiMessage mMessage(bytes, static_cast<std::uint32_t>(count));
    CIxoGuardHolder lock(m_mListenerGuard);
    for (std::size_t i = 0; i < m_lListeners.size(); ++i)
    {
        // Both forms go to the same listener, also when the first call changes the list.
        CIxoMidiListener *pListener = m_lListeners[i];
        pListener->OnIxoMidiInShortMessage(this, mMessage);
        pListener->OnIxoMidiInShortMessage(this, static_cast<std::uint32_t>(count), bytes);
    }
}

void CIxoMidi::DeliverLong(const std::uint8_t *run, std::size_t runCount)
{
    // Each listener gets the last raw run first, then the whole message in both forms. A listener
    // that handles both forms therefore sees the message twice.
    const auto nSize = static_cast<std::uint32_t>(m_mSysEx.GetSize());
    const CIxoMidiMessage mMessage(m_mSysEx.GetData(), nSize);
    CIxoGuardHolder lock(m_mListenerGuard);
    for (std::size_t i = 0; i < m_lListeners.size(); ++i)
    {
        CIxoMidiListener *pListener = m_lListeners[i];
        pListener->OnIxoMidiInLongMessageReceiving(this, static_cast<std::uint32_t>(runCount), run);
        pListener->OnIxoMidiInLongMessageReceived(this, mMessage);
        // The local pointer holds the buffer until the callback has returned.
        const auto pCopy = m_mSysEx.GetBufferPtr();
        pListener->OnIxoMidiInLongMessageReceived(this, nSize, pCopy.get());
    }
}

void CIxoMidi::DeliverReceiving(const std::uint8_t *run, std::size_t runCount)
{
    CIxoGuardHolder lock(m_mListenerGuard);
    // Looping by index rereads the size each time, so no iterator can go stale if a callback
    // changes the list.
    for (std::size_t i = 0; i < m_lListeners.size(); ++i)
        m_lListeners[i]->OnIxoMidiInLongMessageReceiving(this, static_cast<std::uint32_t>(runCount), run);
}
