/*
 * Plays the part of a MIDI device for tests: it parses incoming SysEx, answers from its own
 * programs, edit buffer and global block, and misbehaves on demand. The transport's callback runs
 * OnBytes, which only assembles and queues messages; the worker thread in Run takes them out, and
 * Handle, NextBehaviour, Answer and SendNow produce the replies. m_mMutex guards the state these
 * threads share with the test, and m_mChanged wakes the worker and the Wait functions. OnHeadless
 * and OnJack build the transport, construct the object and then call Start.
 */
#include "tests/support/FakeInstrument.h"

#include "midi/IxoMidi.h"
#include "midi/MidiManager.h"
#include "platform/headless/HeadlessMidi.h"
#include "sounddata/DoviParamFunc.h"
#include "sounddata/DoviParameterId.h"
#include "sounddata/DoviProgramAccessor.h"
#include "sounddata/Program.h"
#include "sounddata/X7358IdConverter.h"

#include <RtMidi.h>

#include <algorithm>

namespace
{
using Bytes = CFakeInstrument::Bytes;

constexpr std::uint8_t kManufacturer = 0x7D;
constexpr std::uint8_t kFunctionCurrentRequest = 0x10;
constexpr std::uint8_t kFunctionProgramRequest = 0x1C;
constexpr std::uint8_t kFunctionGlobalRequest = 0x0E;
// The three dump codes work in both directions: sent as the answer to a request, and received as a
// write into the fake.
constexpr std::uint8_t kFunctionCurrentDump = 0x40;
constexpr std::uint8_t kFunctionProgramDump = 0x4C;
constexpr std::uint8_t kFunctionGlobalDump = 0x51;
constexpr std::uint8_t kFunctionParameterChange = 0x41;
constexpr std::uint8_t kFunctionSuccess = 0x23;
constexpr std::uint8_t kFunctionFailure = 0x24;

// Only the seed modulo 256 matters, so seeds 1 and 257 give equal blocks. Byte 8 with seed 1 is
// (232 + 101 + 1) & 0xFF = 78.
Bytes Pattern(std::size_t size, unsigned seed)
{
    Bytes vBlock(size);
    for (std::size_t i = 0; i < size; ++i)
        vBlock[i] = static_cast<std::uint8_t>((i * 29 + seed * 101 + (i >> 3) * seed) & 0xFF);
    return vBlock;
}

std::size_t PackedSize(std::size_t size)
{
    return CIxoMidi::CalcDumpMessageSize(static_cast<std::uint32_t>(size));
}
} // namespace

// Hides the MIDI backend behind three functions. m_fnStart takes the callback for incoming bytes;
// that callback holds a raw pointer to the fake, so m_fnStop has to end it before the object goes.
struct CFakeInstrument::tagTransport
{
    std::function<void(const Bytes &)> m_fnSend;
    std::function<void(std::function<void(const std::uint8_t *, std::size_t)>)> m_fnStart;
    std::function<void()> m_fnStop;
    std::string m_sSource;
    std::string m_sDestination;
};

std::unique_ptr<CFakeInstrument> CFakeInstrument::OnHeadless(CHeadlessMidiBackend &backend, const std::string &device)
{
    auto transport = std::make_unique<tagTransport>();
    // The port ids are known only after m_fnStart has run, so the lambdas share them through this
    // pair: first is the source the fake plays on, second the destination it listens on. The
    // backend is held by raw pointer and must outlive the fake.
    auto state = std::make_shared<std::pair<int, int>>(0, 0);
    CHeadlessMidiBackend *pBackend = &backend;
    transport->m_fnSend = [pBackend, state](const Bytes &bytes) { pBackend->Play(state->first, bytes.data(), bytes.size()); };
    transport->m_fnStart = [pBackend, state, device](std::function<void(const std::uint8_t *, std::size_t)> receive) {
        state->first = pBackend->AddSource(device, "MIDI Out");
        state->second = pBackend->AddDestination(device, "MIDI In", std::move(receive));
    };
    transport->m_fnStop = [pBackend, state] {
        pBackend->RemoveDestination(state->second);
        pBackend->RemoveSource(state->first);
    };
    transport->m_sSource = device + " - MIDI Out";
    transport->m_sDestination = device + " - MIDI In";
    std::unique_ptr<CFakeInstrument> pFake(new CFakeInstrument(std::move(transport)));
    pFake->Start();
    return pFake;
}

namespace
{
struct tagJackPorts
{
    bool m_bFailed = false;
    std::unique_ptr<RtMidiIn> m_pIn;
    std::unique_ptr<RtMidiOut> m_pOut;
    std::mutex m_mSendMutex;
    std::function<void(const std::uint8_t *, std::size_t)> m_fnReceive;

    // Once this callback is set, RtMidi reports errors here instead of throwing, so failures are
    // collected in m_bFailed and checked later. Plain warnings count as failures too.
    static void OnError(RtMidiError::Type type, const std::string &, void *userData)
    {
        if (type != RtMidiError::DEBUG_WARNING)
            static_cast<tagJackPorts *>(userData)->m_bFailed = true;
    }

    static void OnInput(double, std::vector<unsigned char> *message, void *userData)
    {
        auto *pPorts = static_cast<tagJackPorts *>(userData);
        if (message != nullptr && !message->empty() && pPorts->m_fnReceive)
            pPorts->m_fnReceive(message->data(), message->size());
    }
};
} // namespace

std::unique_ptr<CFakeInstrument> CFakeInstrument::OnJack(const std::string &client)
{
    auto ports = std::make_shared<tagJackPorts>();
    try
    {
        ports->m_pOut = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, client);
        ports->m_pOut->setErrorCallback(&tagJackPorts::OnError, ports.get());
        ports->m_pOut->openVirtualPort("MIDI Out");
        ports->m_pIn = std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, client + " In");
        ports->m_pIn->setErrorCallback(&tagJackPorts::OnError, ports.get());
        // RtMidi drops SysEx, timing and active sensing by default; without this no request would
        // reach OnBytes.
        ports->m_pIn->ignoreTypes(false, false, false);
    }
    catch (const RtMidiError &)
    {
        return nullptr;
    }
    if (ports->m_bFailed)
        return nullptr;

    auto transport = std::make_unique<tagTransport>();
    transport->m_fnSend = [ports](const Bytes &bytes) {
        std::lock_guard<std::mutex> lock(ports->m_mSendMutex);
        ports->m_pOut->sendMessage(bytes.data(), bytes.size());
    };
    transport->m_fnStart = [ports](std::function<void(const std::uint8_t *, std::size_t)> receive) {
        // The receiver is stored before the callback is set and the port opened, so OnInput finds
        // it from the first message on.
        ports->m_fnReceive = std::move(receive);
        ports->m_pIn->setCallback(&tagJackPorts::OnInput, ports.get());
        ports->m_pIn->openVirtualPort("MIDI In");
    };
    transport->m_fnStop = [ports] {
        ports->m_pIn.reset(); // closes the client: no input callback after this
        std::lock_guard<std::mutex> lock(ports->m_mSendMutex);
        ports->m_pOut.reset();
    };
    transport->m_sSource = client + " - MIDI Out";
    // The input was opened as a second client with " In" added to its name, hence the different
    // prefix.
    transport->m_sDestination = client + " In - MIDI In";
    std::unique_ptr<CFakeInstrument> pFake(new CFakeInstrument(std::move(transport)));
    pFake->Start();
    // Opening the input port can fail inside Start. Returning here destroys pFake, whose
    // destructor stops the transport and joins the worker.
    if (ports->m_bFailed)
        return nullptr;
    return pFake;
}

// Fills the memory with repeatable patterns; program index 0 uses seed 1. No thread or port is
// started until Start, which the factories call on the finished object.
CFakeInstrument::CFakeInstrument(std::unique_ptr<tagTransport> transport) : m_pTransport(std::move(transport))
{
    m_sSourceName = m_pTransport->m_sSource;
    m_sDestinationName = m_pTransport->m_sDestination;
    for (int i = 0; i < kNumPrograms; ++i)
        m_lPrograms.push_back(Pattern(kProgramSize, static_cast<unsigned>(i + 1)));
    m_vEditBuffer = Pattern(kProgramSize, 777);
    m_vGlobal = Pattern(kGlobalSize, 555);
}

void CFakeInstrument::Start()
{
    m_mThread = std::thread(&CFakeInstrument::Run, this);
    m_pTransport->m_fnStart([this](const std::uint8_t *bytes, std::size_t count) { OnBytes(bytes, count); });
}

CFakeInstrument::~CFakeInstrument()
{
    m_pTransport->m_fnStop();
    {
        // Run tests m_bStop and begins to wait under this mutex, so setting the flag under it too
        // keeps the notification from falling between the two and being lost.
        std::lock_guard<std::mutex> lock(m_mMutex);
        m_bStop = true;
    }
    m_mChanged.notify_all();
    if (m_mThread.joinable())
        m_mThread.join();
}

// Assembles SysEx from a byte stream. m_vAssembly and m_bAssembling live across calls, so one
// message may come in several pieces and one call may carry several messages. Real-time bytes
// inside a message are skipped, so F0 7D F8 50 F7 is queued as F0 7D 50 F7. A new F0 discards an
// unfinished message, and any other status byte below F7 aborts it.
void CFakeInstrument::OnBytes(const std::uint8_t *bytes, std::size_t count)
{
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        for (std::size_t i = 0; i < count; ++i)
        {
            const std::uint8_t nByte = bytes[i];
            if (nByte == 0xF0)
            {
                m_vAssembly.assign(1, nByte);
                m_bAssembling = true;
            }
            else if (nByte >= 0xF8 || !m_bAssembling)
            {
                continue; // real-time and short messages do not concern the fake
            }
            else if (nByte == 0xF7)
            {
                m_vAssembly.push_back(nByte);
                m_lIncoming.push_back(m_vAssembly);
                m_lReceived.push_back(m_vAssembly);
                m_bAssembling = false;
            }
            else if (nByte >= 0x80)
            {
                m_bAssembling = false;
            }
            else
            {
                m_vAssembly.push_back(nByte);
            }
        }
    }
    m_mChanged.notify_all();
}

// Holds the mutex while it looks at the queues and releases it around SendNow and Handle, which
// lock it themselves; std::mutex is not recursive, so calling them locked would deadlock. Due late
// answers go before new requests, and each continue makes the loop test m_bStop again.
void CFakeInstrument::Run()
{
    std::unique_lock<std::mutex> lock(m_mMutex);
    for (;;)
    {
        if (m_bStop)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (!m_mLate.empty() && m_mLate.begin()->first <= now)
        {
            Bytes vMessage = std::move(m_mLate.begin()->second);
            m_mLate.erase(m_mLate.begin());
            lock.unlock();
            SendNow(vMessage);
            lock.lock();
            continue;
        }
        if (!m_lIncoming.empty())
        {
            Bytes vMessage = std::move(m_lIncoming.front());
            m_lIncoming.pop_front();
            lock.unlock();
            Handle(vMessage);
            lock.lock();
            continue;
        }
        // With no late answer pending, the worker waits for a notification; otherwise it also
        // wakes when the earliest one is due. A spurious wake-up just runs the loop again.
        if (m_mLate.empty())
            m_mChanged.wait(lock);
        else
            m_mChanged.wait_until(lock, m_mLate.begin()->first);
    }
}

// Sends first and logs afterwards, so a message in GetSent has already been passed to the
// transport. The caller must not hold m_mMutex.
void CFakeInstrument::SendNow(const Bytes &message)
{
    m_pTransport->m_fnSend(message);
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        m_lSent.push_back(message);
    }
    m_mChanged.notify_all();
}

// Takes one scripted behaviour per request, then falls back to the lasting one, then to kNormal.
// With kEcho set for good and kSilent then scripted twice, two requests go unanswered and the
// third is echoed.
CFakeInstrument::EBehaviour CFakeInstrument::NextBehaviour(ERequest request)
{
    std::lock_guard<std::mutex> lock(m_mMutex);
    auto &lQueue = m_mScript[request];
    if (!lQueue.empty())
    {
        const EBehaviour eBehaviour = lQueue.front();
        lQueue.pop_front();
        return eBehaviour;
    }
    auto always = m_mAlways.find(request);
    return always == m_mAlways.end() ? EBehaviour::kNormal : always->second;
}

// Carries out the chosen behaviour on an answer the caller has already built. kForeignFamily has
// no case here: Handle puts the foreign byte into identity and search replies, so it leaves
// through default like a normal answer.
void CFakeInstrument::Answer(EBehaviour behaviour, const Bytes &answer, const Bytes &request)
{
    switch (behaviour)
    {
    case EBehaviour::kSilent:
        return;
    case EBehaviour::kEcho:
        SendNow(request);
        return;
    case EBehaviour::kFailureAck:
        SendNow(Acknowledgement(false));
        return;
    case EBehaviour::kLate:
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        // No notification is needed: Answer runs on the worker, which looks at m_mLate again
        // before it waits.
        m_mLate.emplace(std::chrono::steady_clock::now() + m_mLateDelay, answer);
        return;
    }
    case EBehaviour::kTwice:
        SendNow(answer);
        SendNow(answer);
        return;
    case EBehaviour::kShortDump:
    {
        Bytes vShort = answer;
        // Drops the last byte before the closing 0xF7, so the message is still terminated but one
        // byte short: 11 22 F7 becomes 11 F7.
        if (vShort.size() > 2)
            vShort.erase(vShort.end() - 2);
        SendNow(vShort);
        return;
    }
    default:
        SendNow(answer);
    }
}

// The seven bytes shared by dumps, acknowledgements and the header test; channel 2 gives 0x32 as
// the third byte. GetChannel locks m_mMutex, so this must not be called with it held.
Bytes CFakeInstrument::Header(std::uint8_t function) const
{
    return {0xF0, 0x7D, static_cast<std::uint8_t>(0x30 | GetChannel()), 0x00, 0x01, 0x6C, function};
}

// Header contains the current channel, so messages for another channel do not match. The size test
// demands at least one byte beyond the header and keeps std::equal in range.
bool CFakeInstrument::IsOwnHeader(const Bytes &message, std::uint8_t function) const
{
    const Bytes vHeader = Header(function);
    return message.size() > vHeader.size() && std::equal(vHeader.begin(), vHeader.end(), message.begin());
}

// number goes in unpacked, since its two bytes are already in MIDI form; a null number leaves it
// out, so the block starts at 7 instead of 9.
Bytes CFakeInstrument::Dump(std::uint8_t function, const Bytes *number, const Bytes &block) const
{
    Bytes vDump = Header(function);
    if (number != nullptr)
        vDump.insert(vDump.end(), number->begin(), number->end());
    const std::size_t nStart = vDump.size();
    vDump.resize(nStart + PackedSize(block.size()));
    CIxoMidi::MemoryToMidi(vDump.data() + nStart, block.data(), static_cast<std::uint32_t>(block.size()));
    vDump.push_back(0xF7);
    return vDump;
}

// The caller sizes block to what it expects. The message must hold offset + packed size + 1 bytes,
// the 1 being the closing 0xF7; longer ones pass, and a short one leaves block untouched.
bool CFakeInstrument::Unpack(const Bytes &message, std::size_t offset, Bytes &block) const
{
    if (message.size() < offset + PackedSize(block.size()) + 1)
        return false;
    CIxoMidi::MidiToMemory(block.data(), message.data() + offset, static_cast<std::uint32_t>(block.size()));
    return true;
}

// Runs on the worker without the mutex and tries the message forms in turn; one that fits none
// gets no answer. Request sizes are exact: 8 is the header plus 0xF7, 10 adds a two-byte program
// number.
void CFakeInstrument::Handle(const Bytes &message)
{
    static const Bytes kInquiry = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
    if (message == kInquiry)
    {
        const EBehaviour eBehaviour = NextBehaviour(ERequest::kDeviceInquiry);
        Answer(eBehaviour, IdentityReply(eBehaviour == EBehaviour::kForeignFamily), message);
        return;
    }
    // This form has no channel test, so the fake answers whatever its channel is and hands byte 4
    // back in the reply.
    if (message.size() == 6 && message[1] == 0x7D && message[2] == 0x50 && message[3] == 0x00)
    {
        const EBehaviour eBehaviour = NextBehaviour(ERequest::kDeviceSearch);
        Answer(eBehaviour, DeviceSearchReply(message[4], eBehaviour == EBehaviour::kForeignFamily), message);
        return;
    }
    if (message.size() == 8 && IsOwnHeader(message, kFunctionCurrentRequest))
    {
        Answer(NextBehaviour(ERequest::kCurrentProgram), CurrentProgramDump(), message);
        return;
    }
    if (message.size() == 10 && IsOwnHeader(message, kFunctionProgramRequest))
    {
        const int nProgram = CMidiManager::Midi2BytesValueToIntValue(message.data() + 7);
        const EBehaviour eBehaviour = NextBehaviour(ERequest::kProgram);
        if (nProgram < 0 || nProgram >= kNumPrograms)
            Answer(eBehaviour, Acknowledgement(false), message);
        else
            Answer(eBehaviour, ProgramDump(nProgram), message);
        return;
    }
    if (message.size() == 8 && IsOwnHeader(message, kFunctionGlobalRequest))
    {
        Answer(NextBehaviour(ERequest::kGlobal), GlobalDump(), message);
        return;
    }
    if (IsOwnHeader(message, kFunctionCurrentDump))
    {
        const EBehaviour eBehaviour = NextBehaviour(ERequest::kCurrentProgramWrite);
        Bytes vBlock(kProgramSize);
        const bool bOk = Unpack(message, 7, vBlock);
        // kSilent drops the write as if it never arrived. With the other behaviours, kFailureAck
        // included, a readable block is stored, whatever the reply says.
        if (bOk && eBehaviour != EBehaviour::kSilent)
        {
            std::lock_guard<std::mutex> lock(m_mMutex);
            m_vEditBuffer = vBlock;
        }
        Answer(eBehaviour, Acknowledgement(bOk), message);
        return;
    }
    // Nine bytes are needed before the program number at 7 and 8 can be read; the packed block
    // follows at 9.
    if (IsOwnHeader(message, kFunctionProgramDump) && message.size() >= 9)
    {
        const EBehaviour eBehaviour = NextBehaviour(ERequest::kProgramWrite);
        const int nProgram = CMidiManager::Midi2BytesValueToIntValue(message.data() + 7);
        Bytes vBlock(kProgramSize);
        const bool bOk = nProgram >= 0 && nProgram < kNumPrograms && Unpack(message, 9, vBlock);
        if (bOk && eBehaviour != EBehaviour::kSilent)
        {
            std::lock_guard<std::mutex> lock(m_mMutex);
            m_lPrograms[static_cast<std::size_t>(nProgram)] = vBlock;
        }
        Answer(eBehaviour, Acknowledgement(bOk), message);
        return;
    }
    if (IsOwnHeader(message, kFunctionGlobalDump))
    {
        const EBehaviour eBehaviour = NextBehaviour(ERequest::kGlobalWrite);
        Bytes vBlock(kGlobalSize);
        const bool bOk = Unpack(message, 7, vBlock);
        if (bOk && eBehaviour != EBehaviour::kSilent)
        {
            std::lock_guard<std::mutex> lock(m_mMutex);
            m_vGlobal = vBlock;
        }
        Answer(eBehaviour, Acknowledgement(bOk), message);
        return;
    }
    int nSection = 0, nNumber = 0, nValue = 0;
    if (IsOwnHeader(message, kFunctionParameterChange) &&
        CMidiManager::ParseParameterChange(message.data(), static_cast<int>(message.size()), nSection, nNumber, nValue))
    {
        // Parameter changes get no acknowledgement. kSilent neither records nor applies the
        // change, kEcho returns the message and then does both, and other behaviours act like
        // kNormal.
        const EBehaviour eBehaviour = NextBehaviour(ERequest::kParameterChange);
        if (eBehaviour == EBehaviour::kEcho)
            SendNow(message);
        if (eBehaviour == EBehaviour::kSilent)
            return;
        {
            std::lock_guard<std::mutex> lock(m_mMutex);
            m_lParameterChanges.push_back({nSection, nNumber, nValue});
            ApplyToEditBuffer(nSection, nNumber, nValue);
        }
        m_mChanged.notify_all();
    }
}

// The caller holds m_mMutex, so m_vEditBuffer is used directly and no locking getter may be called
// here. The change is made on a temporary CProgram and copied back; an id that cannot be converted
// leaves the buffer alone.
void CFakeInstrument::ApplyToEditBuffer(int section, int number, int value)
{
    // Only while the parameter engine runs; otherwise the change is just recorded.
    CDoviIdConverter *pConverter = DoviGetIdConverter();
    CDoviProgramAccessor *pAccessor = DoviGetProgramAccessor();
    if (pConverter == nullptr || pAccessor == nullptr)
        return;
    tagDoviDeviceParamId mDevice = DevId(static_cast<std::uint32_t>(section), static_cast<std::uint32_t>(number));
    tagDoviCommonParamId mId{};
    if (!pConverter->DeviceToCommon(mDevice, mId))
        return;
    CProgram mProgram;
    std::copy(m_vEditBuffer.begin(), m_vEditBuffer.end(), mProgram.GetDataPtr());
    pAccessor->SetParameter(&mProgram, mId, value);
    std::copy(mProgram.GetDataPtr(), mProgram.GetDataPtr() + kProgramSize, m_vEditBuffer.begin());
}

void CFakeInstrument::SetChannel(int channel)
{
    std::lock_guard<std::mutex> lock(m_mMutex);
    m_nChannel = channel & 0x0F;
}

int CFakeInstrument::GetChannel() const
{
    std::lock_guard<std::mutex> lock(m_mMutex);
    return m_nChannel;
}

// A negative times makes the behaviour lasting and clears what was scripted for that request.
// Otherwise it is queued that many times behind earlier entries, and 0 changes nothing.
void CFakeInstrument::SetBehaviour(ERequest request, EBehaviour behaviour, int times)
{
    std::lock_guard<std::mutex> lock(m_mMutex);
    if (times < 0)
    {
        m_mScript[request].clear();
        m_mAlways[request] = behaviour;
        return;
    }
    for (int i = 0; i < times; ++i)
        m_mScript[request].push_back(behaviour);
}

void CFakeInstrument::SetLateDelay(std::chrono::milliseconds delay)
{
    std::lock_guard<std::mutex> lock(m_mMutex);
    m_mLateDelay = delay;
}

Bytes CFakeInstrument::GetProgram(int index) const
{
    std::lock_guard<std::mutex> lock(m_mMutex);
    return index >= 0 && index < kNumPrograms ? m_lPrograms[static_cast<std::size_t>(index)] : Bytes();
}

// Ignores a bad index or size, because dumps are built from the stored size and would otherwise
// have the wrong length.
void CFakeInstrument::SetProgram(int index, const Bytes &block)
{
    std::lock_guard<std::mutex> lock(m_mMutex);
    if (index >= 0 && index < kNumPrograms && block.size() == kProgramSize)
        m_lPrograms[static_cast<std::size_t>(index)] = block;
}

Bytes CFakeInstrument::GetEditBuffer() const
{
    std::lock_guard<std::mutex> lock(m_mMutex);
    return m_vEditBuffer;
}

Bytes CFakeInstrument::GetGlobal() const
{
    std::lock_guard<std::mutex> lock(m_mMutex);
    return m_vGlobal;
}

std::vector<CFakeInstrument::tagParameterChange> CFakeInstrument::GetParameterChanges() const
{
    std::lock_guard<std::mutex> lock(m_mMutex);
    return m_lParameterChanges;
}

std::vector<Bytes> CFakeInstrument::GetReceived() const
{
    std::lock_guard<std::mutex> lock(m_mMutex);
    return m_lReceived;
}

// count is the total since construction, not the number of new messages. Messages are logged
// before the worker handles them, so a true result does not mean that the reply is out or a write
// stored.
bool CFakeInstrument::WaitForReceived(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_mMutex);
    return m_mChanged.wait_for(lock, timeout, [&] { return m_lReceived.size() >= count; });
}

std::vector<Bytes> CFakeInstrument::GetSent() const
{
    std::lock_guard<std::mutex> lock(m_mMutex);
    return m_lSent;
}

bool CFakeInstrument::WaitForSent(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_mMutex);
    return m_mChanged.wait_for(lock, timeout, [&] { return m_lSent.size() >= count; });
}

// A change is logged and applied under one lock, so after a true result the edit buffer already
// reflects it where it could be applied.
bool CFakeInstrument::WaitForParameterChanges(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_mMutex);
    return m_mChanged.wait_for(lock, timeout, [&] { return m_lParameterChanges.size() >= count; });
}

// A foreign reply differs in one byte, 0x6B instead of the 0x6C that Header also carries.
Bytes CFakeInstrument::IdentityReply(bool foreign) const
{
    return {0xF0, 0x7E, static_cast<std::uint8_t>(GetChannel()), 0x06, 0x02, kManufacturer,
            static_cast<std::uint8_t>(foreign ? 0x6B : 0x6C), 0x01, 0x01, 0x00, 0x01, 0x00, 0x02, 0x00, 0xF7};
}

Bytes CFakeInstrument::DeviceSearchReply(std::uint8_t echo, bool foreign) const
{
    return {0xF0, 0x7D, 0x50, 0x01, static_cast<std::uint8_t>(GetChannel()), echo,
            static_cast<std::uint8_t>(foreign ? 0x6B : 0x6C), 0x01, 0x01, 0x00, 0x01, 0x00, 0x02, 0x00, 0xF7};
}

// The index must be valid: GetProgram returns an empty block otherwise and the dump would carry no
// program data.
Bytes CFakeInstrument::ProgramDump(int index) const
{
    Bytes vNumber(2);
    CMidiManager::IntValueTo2BytesMidiValue(index, vNumber.data());
    return Dump(kFunctionProgramDump, &vNumber, GetProgram(index));
}

Bytes CFakeInstrument::CurrentProgramDump() const
{
    return Dump(kFunctionCurrentDump, nullptr, GetEditBuffer());
}

Bytes CFakeInstrument::GlobalDump() const
{
    return Dump(kFunctionGlobalDump, nullptr, GetGlobal());
}

// Eight bytes: the header with 0x23 or 0x24 as its function, then 0xF7.
Bytes CFakeInstrument::Acknowledgement(bool success) const
{
    Bytes vAck = Header(success ? kFunctionSuccess : kFunctionFailure);
    vAck.push_back(0xF7);
    return vAck;
}
