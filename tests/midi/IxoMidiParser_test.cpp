/*
 * Feeds raw packets straight into the input parser, with no backend or open port, and compares
 * what a recording listener hears. Short messages must be complete within one packet, while System
 * Exclusive may spread over several and is gathered up to a size cap. A finished message is
 * delivered in two forms, as an object and as raw bytes, and pieces of System Exclusive are also
 * reported as they come in. Delivery happens inside the parse call, so the results can be compared
 * right after it without waiting.
 */
#include "midi/IxoMidi.h"
#include "tests/midi/RecordingListener.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
using Bytes = std::vector<std::uint8_t>;
using Packets = std::vector<Bytes>;

// Order is checked within each kind of call only; the table says nothing about how short, long and
// receiving calls interleave.
struct tagParserCase
{
    const char *m_pszName;
    // Each entry is handed over in one parse call, so the way the bytes are cut is part of the
    // case.
    Packets m_lPackets;
    std::vector<Bytes> m_lShort;     // every short message, in order
    std::vector<Bytes> m_lLong;      // every complete System Exclusive message, in order
    std::vector<Bytes> m_lReceiving; // every receiving call, in order
};

// Lets the test listing show the case by its name instead of its raw bytes.
void PrintTo(const tagParserCase &parserCase, std::ostream *out)
{
    *out << parserCase.m_pszName;
}

class ParserTable : public testing::TestWithParam<tagParserCase>
{
};

TEST_P(ParserTable, DeliversWhatThePacketsHold)
{
    const tagParserCase &mCase = GetParam();
    // A fresh parser for each case keeps an unfinished message from running into the next one.
    CIxoMidi mMidi;
    CRecordingListener mListener;
    mMidi.AddListener(&mListener);
    for (const Bytes &packet : mCase.m_lPackets)
        mMidi.ParseMidiInPacket(packet.data(), packet.size());

    EXPECT_EQ(mListener.Of("short"), mCase.m_lShort);
    // Both forms are checked against the same list, so neither may be missing or come twice.
    EXPECT_EQ(mListener.Of("short-raw"), mCase.m_lShort);
    EXPECT_EQ(mListener.Of("long"), mCase.m_lLong);
    EXPECT_EQ(mListener.Of("long-raw"), mCase.m_lLong);
    EXPECT_EQ(mListener.Of("receiving"), mCase.m_lReceiving);
    // If no piece was reported, no message may be left open either. This covers the case where a
    // note interrupts System Exclusive inside a single packet.
    EXPECT_FALSE(mMidi.IsSysExReceiving() && mCase.m_lReceiving.empty());
}

// One complete message of eight bytes; the split case cuts it after the third and the sixth.
const Bytes kSysEx = {0xF0, 0x7D, 0x30, 0x00, 0x01, 0x6C, 0x23, 0xF7};

// Data bytes follow a status by fixed lengths: 0xF1, 0xF3 and 0xD0 take one, 0xE0 takes two, 0xF6
// none. Data bytes left over after that are skipped, so 0x3E 0x40 behind a full note yields
// nothing. Real-time bytes inside System Exclusive come out as short messages and are missing from
// the long one, yet remain in the receiving piece. Any other status byte drops the unfinished
// message. A receiving piece ends at 0xF7, and parsing goes on behind it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParserTable,
    testing::Values(
        tagParserCase{"SplitNoteIsDropped", {{0x90, 0x3C}}, {}, {}, {}},
        tagParserCase{"TwoNotesInOnePacket",
                      {{0x90, 0x3C, 0x40, 0x80, 0x3C, 0x00}},
                      {{0x90, 0x3C, 0x40}, {0x80, 0x3C, 0x00}},
                      {},
                      {}},
        tagParserCase{"NoRunningStatus", {{0x90, 0x3C, 0x40, 0x3E, 0x40}}, {{0x90, 0x3C, 0x40}}, {}, {}},
        tagParserCase{"LoneClock", {{0xF8}}, {{0xF8}}, {}, {}},
        tagParserCase{"ClockThenNote", {{0xF8, 0x90, 0x3C, 0x40}}, {{0xF8}, {0x90, 0x3C, 0x40}}, {}, {}},
        tagParserCase{"LeadingDataBytesSkipped", {{0x01, 0x02, 0x7F, 0xC0, 0x05}}, {{0xC0, 0x05}}, {}, {}},
        tagParserCase{"LengthRule",
                      {{0xF1, 0x10, 0xF6, 0xD0, 0x20, 0xF3, 0x01, 0xE0, 0x00, 0x40}},
                      {{0xF1, 0x10}, {0xF6}, {0xD0, 0x20}, {0xF3, 0x01}, {0xE0, 0x00, 0x40}},
                      {},
                      {}},
        tagParserCase{"SysExInOnePacket", {kSysEx}, {}, {kSysEx}, {kSysEx}},
        tagParserCase{"SysExOverThreePackets",
                      {{0xF0, 0x7D, 0x30}, {0x00, 0x01, 0x6C}, {0x23, 0xF7}},
                      {},
                      {kSysEx},
                      {{0xF0, 0x7D, 0x30}, {0x00, 0x01, 0x6C}, {0x23, 0xF7}}},
        tagParserCase{"RealTimeInsideSysEx",
                      {{0xF0, 0x7D, 0x30, 0xFE, 0x00, 0x01, 0x6C, 0xF8, 0x23, 0xF7}},
                      {{0xFE}, {0xF8}},
                      {kSysEx},
                      {{0xF0, 0x7D, 0x30, 0xFE, 0x00, 0x01, 0x6C, 0xF8, 0x23, 0xF7}}},
        tagParserCase{"StatusInterruptsSysEx", {{0xF0, 0x01, 0x02, 0x90, 0x3C, 0x40}}, {{0x90, 0x3C, 0x40}}, {}, {}},
        tagParserCase{"NewF0DropsUnfinished",
                      {{0xF0, 0x01, 0x02}, kSysEx},
                      {},
                      {kSysEx},
                      {{0xF0, 0x01, 0x02}, kSysEx}},
        tagParserCase{"BytesAfterF7AreParsed",
                      {{0xF0, 0x05, 0xF7, 0xB0, 0x7B, 0x00}},
                      {{0xB0, 0x7B, 0x00}},
                      {{0xF0, 0x05, 0xF7}},
                      {{0xF0, 0x05, 0xF7}}}),
    [](const testing::TestParamInfo<tagParserCase> &info) { return std::string(info.param.m_pszName); });

TEST(IxoMidiParser, OrderPerListenerIsReceivingThenBothReceivedForms)
{
    CIxoMidi mMidi;
    CRecordingListener mListener;
    mMidi.AddListener(&mListener);
    mMidi.ParseMidiInPacket(kSysEx.data(), kSysEx.size());
    const auto lEvents = mListener.Events();
    // One whole message in one packet makes exactly one receiving call and one delivery in each
    // form.
    ASSERT_EQ(lEvents.size(), 3u);
    EXPECT_EQ(lEvents[0].m_sKind, "receiving");
    EXPECT_EQ(lEvents[1].m_sKind, "long");
    EXPECT_EQ(lEvents[2].m_sKind, "long-raw");
}

TEST(IxoMidiParser, ReceivingFlagFollowsTheMessage)
{
    CIxoMidi mMidi;
    const Bytes vHead = {0xF0, 0x7D};
    mMidi.ParseMidiInPacket(vHead.data(), vHead.size());
    // The flag stays set between packets and is cleared by the closing 0xF7, here without any
    // listener attached.
    EXPECT_TRUE(mMidi.IsSysExReceiving());
    const Bytes vTail = {0x01, 0xF7};
    mMidi.ParseMidiInPacket(vTail.data(), vTail.size());
    EXPECT_FALSE(mMidi.IsSysExReceiving());
}

TEST(IxoMidiParser, MessageOverTheCapIsDroppedAndTheNextOneArrives)
{
    CIxoMidi mMidi;
    CRecordingListener mListener;
    mMidi.AddListener(&mListener);

    // Ten bytes over the cap, with 0x11 as filler because anything from 0x80 up would end the
    // message early.
    Bytes vHuge(CSysExBuffer::kMaxSize + 10, 0x11);
    vHuge.front() = 0xF0;
    vHuge.back() = 0xF7;
    // In chunks, as a device would deliver it.
    for (std::size_t i = 0; i < vHuge.size(); i += 1000)
    {
        // The last chunk is usually shorter, and reading a full 1000 bytes there would run past
        // the end.
        const std::size_t n = std::min<std::size_t>(1000, vHuge.size() - i);
        mMidi.ParseMidiInPacket(vHuge.data() + i, n);
    }
    EXPECT_EQ(mListener.Count("long"), 0u);
    // The flag must be clear as well, or the parser would seem stuck in the dropped message.
    EXPECT_FALSE(mMidi.IsSysExReceiving());

    // A message of exactly the cap still arrives.
    Bytes vFull(CSysExBuffer::kMaxSize, 0x22);
    vFull.front() = 0xF0;
    vFull.back() = 0xF7;
    mMidi.ParseMidiInPacket(vFull.data(), vFull.size());
    mMidi.ParseMidiInPacket(kSysEx.data(), kSysEx.size());
    const auto lLong = mListener.Of("long");
    // Two and not three: the oversized message leaves nothing behind, and the cap itself is still
    // an allowed size.
    ASSERT_EQ(lLong.size(), 2u);
    EXPECT_EQ(lLong[0], vFull);
    EXPECT_EQ(lLong[1], kSysEx);
}

// A listener that removes itself and adds another from inside a call must not break delivery.
class CSelfRemovingListener : public CRecordingListener
{
public:
    // Keeps references only, so the port and the next listener have to outlive this object.
    CSelfRemovingListener(CIxoMidi &midi, CIxoMidiListener &next) : m_rMidi(midi), m_rNext(next) {}
    void OnIxoMidiInShortMessage(CIxoMidi *port, const CIxoMidiMessage &message) override
    {
        // Recorded before the lists change, so the call that causes the swap is counted too.
        CRecordingListener::OnIxoMidiInShortMessage(port, message);
        m_rMidi.RemoveListener(this);
        m_rMidi.AddListener(&m_rNext);
    }

private:
    CIxoMidi &m_rMidi;
    CIxoMidiListener &m_rNext;
};

TEST(IxoMidiParser, ListenerMayChangeTheListFromInsideACall)
{
    CIxoMidi mMidi;
    CRecordingListener mNext;
    CSelfRemovingListener mFirst(mMidi, mNext);
    // From here on mFirst is the listener that swaps itself for mNext during the first note.
    mMidi.SetListener(&mFirst);
    const Bytes vNotes = {0x90, 0x3C, 0x40, 0x80, 0x3C, 0x00};
    mMidi.ParseMidiInPacket(vNotes.data(), vNotes.size());
    EXPECT_EQ(mFirst.Count("short"), 1u);
    // The raw form of the first note still reaches the listener that removed itself while handling
    // the object form. Changes to the list take effect with the next message.
    EXPECT_EQ(mFirst.Count("short-raw"), 1u);
    EXPECT_EQ(mNext.Of("short"), (std::vector<Bytes>{{0x80, 0x3C, 0x00}}));
    // The listener that came in gets each message in both forms or not at all.
    EXPECT_EQ(mNext.Of("short-raw"), (std::vector<Bytes>{{0x80, 0x3C, 0x00}}));
    EXPECT_EQ(mMidi.GetListener(), &mNext);
}
} // namespace
