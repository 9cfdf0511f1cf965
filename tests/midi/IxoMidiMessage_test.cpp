/*
 * Checks the MIDI message class on its own and, at the end, which messages a port agrees to send.
 * Messages are made from raw bytes, from a status byte with parameters and a time stamp, or as a
 * meta event from a type and text. A table runs every query against one message of each sort, and
 * the tests after it cover channel changes, the meta event layout and copying. Only the last test
 * needs a backend, whose destination callback collects what was really sent.
 */
#include "midi/IxoMidi.h"
#include "midi/IxoMidiMessage.h"
#include "platform/headless/HeadlessMidi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <ostream>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// What every query of a message answers; the flags are, in order: note, note on, note off,
// control change, pitch bend, program change, System Exclusive, clock, meta event.
struct tagQueryCase
{
    const char *m_pszName;
    Bytes m_vBytes;
    int m_nStatus;
    int m_nParam1;
    int m_nParam2;
    int m_nChannel;
    // One character per query, '1' for yes. Several can be set at once: a note on also counts as a
    // note, giving "110000000".
    const char *m_pszFlags;
};

// The test library finds this by the type's namespace and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const tagQueryCase &queryCase, std::ostream *out)
{
    *out << queryCase.m_pszName;
}

// Joins all the answers into one string, so a mismatch shows every flag at once. The order must
// stay that of the table.
std::string Flags(const CIxoMidiMessage &message)
{
    const bool aFlags[] = {message.IsNote(),          message.IsNoteOn(),       message.IsNoteOff(),
                           message.IsControlChange(), message.IsPitchBend(),    message.IsProgramChange(),
                           message.IsSysEx(),         message.IsClock(),        message.IsMetaEvent()};
    std::string sFlags;
    for (const bool bFlag : aFlags)
        sFlags += bFlag ? '1' : '0';
    return sFlags;
}

class MessageQueries : public testing::TestWithParam<tagQueryCase>
{
};

TEST_P(MessageQueries, AnswerByStatusByte)
{
    const tagQueryCase &mCase = GetParam();
    // The empty case passes a size of 0, and its data pointer may then be null.
    const CIxoMidiMessage mMessage(mCase.m_vBytes.data(), static_cast<std::uint32_t>(mCase.m_vBytes.size()));
    EXPECT_EQ(mMessage.GetSize(), mCase.m_vBytes.size());
    EXPECT_EQ(mMessage.GetTimeStamp(), 0);
    EXPECT_EQ(mMessage.GetStatusByte(), mCase.m_nStatus);
    EXPECT_EQ(mMessage.GetParam1(), mCase.m_nParam1);
    EXPECT_EQ(mMessage.GetParam2(), mCase.m_nParam2);
    EXPECT_EQ(mMessage.GetChannel(), mCase.m_nChannel);
    EXPECT_EQ(Flags(mMessage), mCase.m_pszFlags);
}

// The channel is the low half of the status byte, counted from 0: 0x93 gives 3 and 0x8F gives 15.
// System Exclusive has parameters but no channel, so 0xF0 answers 0. A 0xFF followed by a type and
// a length is a meta event and answers 0 to the status and parameter queries; with only two bytes
// it stays a plain status byte. The case names become parts of the test names, so they must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageQueries,
    testing::Values(tagQueryCase{"Empty", {}, 0, 0, 0, 0, "000000000"},
                    tagQueryCase{"NoteOn", {0x93, 0x3C, 0x40}, 0x93, 0x3C, 0x40, 3, "110000000"},
                    tagQueryCase{"NoteOff", {0x8F, 0x3C, 0x00}, 0x8F, 0x3C, 0x00, 15, "101000000"},
                    tagQueryCase{"ControlChange", {0xB1, 0x7B, 0x00}, 0xB1, 0x7B, 0x00, 1, "000100000"},
                    tagQueryCase{"PitchBend", {0xE2, 0x00, 0x40}, 0xE2, 0x00, 0x40, 2, "000010000"},
                    tagQueryCase{"ProgramChangeHasNoParam2", {0xC5, 0x07}, 0xC5, 0x07, 0, 5, "000001000"},
                    tagQueryCase{"SysExHasNoChannel", {0xF0, 0x7D, 0x35, 0xF7}, 0xF0, 0x7D, 0x35, 0, "000000100"},
                    tagQueryCase{"Clock", {0xF8}, 0xF8, 0, 0, 0, "000000010"},
                    tagQueryCase{"MetaEventAnswersNoChannelQuery", {0xFF, 0x01, 0x02, 'h', 'i'}, 0, 0, 0, 0,
                                 "000000001"},
                    tagQueryCase{"TwoByteFFIsNoMetaEvent", {0xFF, 0x01}, 0xFF, 0x01, 0, 0, "000000000"}),
    [](const testing::TestParamInfo<tagQueryCase> &info) { return std::string(info.param.m_pszName); });

TEST(IxoMidiMessage, SetChannelChangesOnlyChannelMessages)
{
    CIxoMidiMessage mNote(0x90, 0x3C, 0x40, 0);
    // Only the low four bits count: 0x1A becomes 0x0A, and 0x90 turns into 0x9A.
    mNote.SetChannel(0x1A);
    EXPECT_EQ(mNote.GetStatusByte(), 0x9A);
    EXPECT_EQ(mNote.GetChannel(), 10);

    CIxoMidiMessage mClock(0xF8, 0);
    // In a system message the low half is part of the message kind, so changing it would make a
    // different message.
    mClock.SetChannel(5);
    EXPECT_EQ(mClock.GetStatusByte(), 0xF8);

    const std::uint8_t aText[] = {'a', 'b'};
    // The type loses its top bit, so 0x81 is stored as 0x01 behind the leading 0xFF.
    CIxoMidiMessage mMeta(0x81, aText, 2);
    mMeta.SetChannel(5);
    EXPECT_EQ(*mMeta[0], 0xFF);
    EXPECT_EQ(*mMeta[1], 0x01);
}

TEST(IxoMidiMessage, MetaEventLayoutAndText)
{
    const std::uint8_t aText[] = {'T', 'r', 'a', 'c', 'k'};
    const CIxoMidiMessage mMeta(0x83, aText, 5);
    // Three bytes come before the text, namely 0xFF, the type 0x83 & 0x7F = 0x03 and the length 5,
    // which makes 8 in all.
    ASSERT_EQ(mMeta.GetSize(), 8u);
    EXPECT_EQ(Bytes(mMeta.GetData(), mMeta.GetData() + 8), (Bytes{0xFF, 0x03, 0x05, 'T', 'r', 'a', 'c', 'k'}));
    EXPECT_EQ(mMeta.GetMetaEventType(), 3);
    EXPECT_EQ(mMeta.GetMetaEventSize(), 5);
    ASSERT_NE(mMeta.GetMetaEventData(), nullptr);
    EXPECT_EQ(mMeta.GetMetaEventData()[0], 'T');

    char szText[4];
    // A buffer of 4 takes three characters and the terminator. Cutting the text short still counts
    // as success.
    EXPECT_TRUE(mMeta.GetMetaEventString(szText, 4));
    EXPECT_STREQ(szText, "Tra");
    char szWide[16];
    // Filled with 'x' so that the comparison works only if the call writes the terminator itself.
    std::memset(szWide, 'x', sizeof(szWide));
    EXPECT_TRUE(mMeta.GetMetaEventString(szWide, 16));
    EXPECT_STREQ(szWide, "Track");

    // A null text is allowed with length 0. The message is still a meta event but has no data
    // pointer, and the string call empties the buffer that held "Tra".
    const CIxoMidiMessage mEmptyMeta(0x01, nullptr, 0);
    EXPECT_TRUE(mEmptyMeta.IsMetaEvent());
    EXPECT_EQ(mEmptyMeta.GetMetaEventData(), nullptr);
    EXPECT_TRUE(mEmptyMeta.GetMetaEventString(szText, 4));
    EXPECT_STREQ(szText, "");

    const CIxoMidiMessage mNote(0x90, 0x3C, 0x40, 0);
    // -1 marks "no meta event", since 0 is a valid type.
    EXPECT_EQ(mNote.GetMetaEventType(), -1);
    EXPECT_EQ(mNote.GetMetaEventSize(), 0);
    EXPECT_EQ(mNote.GetMetaEventData(), nullptr);
}

TEST(IxoMidiMessage, CopiesOwnTheirBytes)
{
    const std::uint8_t aBytes[] = {0xF0, 0x01, 0x02, 0xF7};
    CIxoMidiMessage mOriginal(aBytes, 4);
    // The original is changed after this copy, so shared storage would show up as 0x55 in the
    // copy.
    const CIxoMidiMessage mCopy(mOriginal);
    *mOriginal[1] = 0x55;
    EXPECT_EQ(*mCopy[1], 0x01);
    // An index equal to the size gives null instead of a pointer past the end.
    EXPECT_EQ(mCopy[4], nullptr);

    CIxoMidiMessage mAssigned(0x90, 0x3C, 0x40, 7);
    // Goes from three bytes to four, so the target has to take over the size along with the bytes.
    mAssigned = mCopy;
    EXPECT_EQ(Bytes(mAssigned.GetData(), mAssigned.GetData() + mAssigned.GetSize()), (Bytes{0xF0, 0x01, 0x02, 0xF7}));
    // Assigning an empty message drops the old bytes and leaves a null data pointer.
    mAssigned = CIxoMidiMessage();
    EXPECT_EQ(mAssigned.GetSize(), 0u);
    EXPECT_EQ(mAssigned.GetData(), nullptr);

    const CIxoMidiMessage mStamped(0xB0, 0x7B, 0x00, 1234);
    EXPECT_EQ(mStamped.GetTimeStamp(), 1234);
}

// Out(message) sends channel and System Exclusive messages; a meta event or bare data bytes have
// no status byte to send and go nowhere.
TEST(IxoMidiMessage, OutSendsOnlyRealMidiMessages)
{
    auto pBackend = std::make_shared<CHeadlessMidiBackend>();
    MidiSetBackend(pBackend);
    // Guards the list, which the destination callback fills while the test waits on it.
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<Bytes> lReceived;
    pBackend->AddDestination("Lyrant Durid", "MIDI In", [&](const std::uint8_t *bytes, std::size_t count) {
        std::lock_guard<std::mutex> lock(mMutex);
        lReceived.emplace_back(bytes, bytes + count);
        mChanged.notify_all();
    });
    {
        // This inner scope ends the port object before the backend is taken away.
        CIxoMidi mMidi;
        ASSERT_TRUE(mMidi.Create("ZephRurerEdezud"));
        ASSERT_TRUE(mMidi.MidiOutOpen("Lyrant Durid - MIDI In"));

        const std::uint8_t aText[] = {'x'};
        EXPECT_FALSE(mMidi.Out(CIxoMidiMessage(0x01, aText, 1)));
        const std::uint8_t aData[] = {0x3C, 0x40};
        // The first byte is below 0x80, so there is no status byte to tell what to send.
        EXPECT_FALSE(mMidi.Out(CIxoMidiMessage(aData, 2)));
        EXPECT_FALSE(mMidi.Out(CIxoMidiMessage()));
        EXPECT_TRUE(mMidi.Out(CIxoMidiMessage(0xC3, 0x05, 0)));
        const std::uint8_t aSysEx[] = {0xF0, 0x7D, 0x30, 0xF7};
        EXPECT_TRUE(mMidi.Out(CIxoMidiMessage(aSysEx, 4)));

        // Declared after mMidi and so released before it is destroyed; the callback is never kept
        // waiting for the mutex during that step.
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait_for(lock, std::chrono::seconds(10), [&] { return lReceived.size() >= 2; });
        // Exactly two: a refused message that went out after all would have been queued ahead of
        // these.
        ASSERT_EQ(lReceived.size(), 2u);
        EXPECT_EQ(lReceived[0], (Bytes{0xC3, 0x05}));
        EXPECT_EQ(lReceived[1], (Bytes{0xF0, 0x7D, 0x30, 0xF7}));
    }
    MidiSetBackend(nullptr);
}
} // namespace
