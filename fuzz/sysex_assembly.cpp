/*
 * Feeds the input to CIxoMidi in packets and hands every completed SysEx message to the
 * CMidiManager recognisers. The listener, its manager and the parser are new for each input, but
 * within one input the manager keeps its state from message to message.
 */
#include "midi/IxoMidi.h"
#include "midi/MidiManager.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace
{
// Runs every recogniser over each message the parser completes, as the MIDI manager would.
class CCheckingListener : public CIxoMidiListener
{
public:
    void OnIxoMidiInLongMessageReceived(CIxoMidi *, std::uint32_t count, const std::uint8_t *bytes) override
    {
        const int nCount = static_cast<int>(count);
        CMidiManager::tagIdentityReply mIdentity;
        CMidiManager::ParseIdentityReply(bytes, nCount, mIdentity);
        CMidiManager::tagDeviceSearchReply mSearch;
        CMidiManager::ParseDeviceSearchReply(bytes, nCount, mSearch);
        int nSection = 0, nNumber = 0, nValue = 0;
        CMidiManager::ParseParameterChange(bytes, nCount, nSection, nNumber, nValue);
        m_mManager.LearnChannel(bytes, nCount);
        m_mManager.CheckAcknowledgement(bytes, nCount);
        int nOffset = 0;
        // Unpacking waits for kSuccess, since MidiToMemory does no length check of its own. The
        // size passed is that of the unpacked block; the packed data read is longer.
        if (m_mManager.CheckProgramDump(bytes, nCount, nOffset) == CMidiManager::EVerdict::kSuccess)
            CIxoMidi::MidiToMemory(m_aProgram, bytes + nOffset, sizeof(m_aProgram));
        if (m_mManager.CheckGlobalDump(bytes, nCount, nOffset) == CMidiManager::EVerdict::kSuccess)
            CIxoMidi::MidiToMemory(m_aGlobal, bytes + nOffset, sizeof(m_aGlobal));
        // The rows run from -1 to kNumMessages inclusive, to cover both ends of the table.
        for (int row = -1; row <= CMidiManager::kNumMessages; ++row)
            m_mManager.GetMessageValue(row, bytes, nCount);
    }

private:
    CMidiManager m_mManager{nullptr};
    std::uint8_t m_aProgram[CMidiManager::kProgramBlockSize] = {};
    std::uint8_t m_aGlobal[CMidiManager::kGlobalBlockSize] = {};
};
} // namespace

// The first byte cuts the input into packets of that size, as a transport would deliver it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // A first byte of 2 gives packets of 3, so 8 input bytes arrive as 3, 3 and 1. Adding one
    // rules out a packet size of zero, which would never advance the loop.
    const std::size_t nPacket = static_cast<std::size_t>(data[0]) + 1;
    CIxoMidi mMidi;
    CCheckingListener mListener;
    mMidi.AddListener(&mListener);
    for (std::size_t i = 1; i < size; i += nPacket)
        mMidi.ParseMidiInPacket(data + i, std::min(nPacket, size - i));
    return 0;
}
