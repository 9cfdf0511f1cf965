/*
 * Checks the SysEx messages that CMidiManager builds, recognises and sends, comparing them with
 * literal bytes or with bytes assembled by small helpers. The building and parsing cases use a
 * manager made with a null port object, because they work on plain buffers alone. The last fixture
 * instead joins a manager to a CIxoMidi over the headless backend and collects what reaches a
 * virtual destination. There a send succeeds only after Create and with both an input and an
 * output port open.
 */
#include "midi/IxoMidi.h"
#include "midi/MidiManager.h"
#include "platform/headless/HeadlessMidi.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <numeric>
#include <ostream>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// The channel fills the low four bits of the third byte, so channel 5 gives 0x35. It must lie in 0
// to 15: 16 would only set a bit that 0x30 already has and come out as channel 0.
Bytes Header(int channel, std::uint8_t function)
{
    return {0xF0, 0x7D, static_cast<std::uint8_t>(0x30 | channel), 0x00, 0x01, 0x6C, function};
}

// Takes a by value and appends to that copy, so calls can be nested without changing the caller's
// bytes.
Bytes Join(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The buffer is sized first because MemoryToMidi writes through a bare pointer. For 352 bytes that
// is 50 full groups of 8 plus a last group of 3, or 403.
Bytes Packed(const Bytes &data)
{
    Bytes vPacked(CIxoMidi::CalcDumpMessageSize(static_cast<std::uint32_t>(data.size())));
    CIxoMidi::MemoryToMidi(vPacked.data(), data.data(), static_cast<std::uint32_t>(data.size()));
    return vPacked;
}

// The step of 37 is odd, so no value repeats within 256 neighbouring bytes and a shifted or
// swapped byte shows up. Values above 0x7F occur too (i = 4 gives 159), which gives the packing
// high bits to move.
Bytes Block(std::size_t n)
{
    Bytes vBlock(n);
    for (std::size_t i = 0; i < n; ++i)
        vBlock[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return vBlock;
}

// Each test body runs once per channel. SetUp sets that channel on the manager first, so
// Header(Channel(), ...) is the matching expectation.
class MidiManagerBuild : public testing::TestWithParam<int>
{
protected:
    CMidiManager m_mManager{nullptr};
    int Channel() const { return GetParam(); }
    void SetUp() override { m_mManager.SetChannel(Channel()); }
};

// The device inquiry has 0x7F where the others carry the channel, so it is the same for both
// parameters. Program numbers are split into seven-bit halves, low half first: 130 = 1 * 128 + 2
// becomes 0x02 0x01, and 199 = 1 * 128 + 71 becomes 0x47 0x01.
TEST_P(MidiManagerBuild, RequestsCarryTheChannel)
{
    const int n = Channel();
    EXPECT_EQ(m_mManager.BuildMessage(CMidiManager::kRowDeviceInquiry), (Bytes{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}));
    EXPECT_EQ(m_mManager.BuildMessage(CMidiManager::kRowCurrentProgramRequest), Join(Header(n, 0x10), {0xF7}));
    EXPECT_EQ(m_mManager.BuildMessage(CMidiManager::kRowGlobalRequest), Join(Header(n, 0x0E), {0xF7}));
    EXPECT_EQ(m_mManager.BuildMessage(CMidiManager::kRowProgramRequest, 130), Join(Header(n, 0x1C), {0x02, 0x01, 0xF7}));
    EXPECT_EQ(m_mManager.BuildMessage(CMidiManager::kRowProgramRequest, 0), Join(Header(n, 0x1C), {0x00, 0x00, 0xF7}));
    EXPECT_EQ(m_mManager.BuildMessage(CMidiManager::kRowProgramRequest, 199), Join(Header(n, 0x1C), {0x47, 0x01, 0xF7}));
}

// The lengths follow from the layout: 7 header bytes, 2 number bytes, 403 packed bytes and F7 make
// 413. Without the number it is 411, and a global of 164 bytes packs to 188 and gives 7 + 188 + 1
// = 196.
TEST_P(MidiManagerBuild, DumpsArePackedBetweenHeaderAndF7)
{
    const int n = Channel();
    const Bytes vProgram = Block(352);
    const Bytes vPackedProgram = Packed(vProgram);
    ASSERT_EQ(vPackedProgram.size(), 403u);

    const Bytes vWrite = m_mManager.BuildMessage(CMidiManager::kRowProgramDump, 199, vPackedProgram.data(), 403);
    ASSERT_EQ(vWrite.size(), 413u);
    EXPECT_EQ(vWrite, Join(Join(Header(n, 0x4C), {0x47, 0x01}), Join(vPackedProgram, {0xF7})));

    // This row has no number field, so the -1 must leave no trace and the packed data starts
    // directly after the header.
    const Bytes vCurrent = m_mManager.BuildMessage(CMidiManager::kRowCurrentProgramDump, -1, vPackedProgram.data(), 403);
    ASSERT_EQ(vCurrent.size(), 411u);
    EXPECT_EQ(vCurrent, Join(Header(n, 0x40), Join(vPackedProgram, {0xF7})));

    const Bytes vPackedGlobal = Packed(Block(164));
    ASSERT_EQ(vPackedGlobal.size(), 188u);
    const Bytes vGlobal = m_mManager.BuildMessage(CMidiManager::kRowGlobalDump, 0, vPackedGlobal.data(), 188);
    ASSERT_EQ(vGlobal.size(), 196u);
    EXPECT_EQ(vGlobal, Join(Header(n, 0x51), Join(vPackedGlobal, {0xF7})));
}

// Three two-byte fields follow the header, low seven bits first: section, number, value. The value
// is 14-bit two's complement, so -1 becomes 0x7F 0x7F, while 8191, the largest positive value,
// becomes 0x7F 0x3F.
TEST_P(MidiManagerBuild, ParameterChange)
{
    const int n = Channel();
    EXPECT_EQ(m_mManager.BuildParameterChange(0, 3, -1),
              Join(Header(n, 0x41), {0x00, 0x00, 0x03, 0x00, 0x7F, 0x7F, 0xF7}));
    EXPECT_EQ(m_mManager.BuildParameterChange(5, 200, 8191),
              Join(Header(n, 0x41), {0x05, 0x00, 0x48, 0x01, 0x7F, 0x3F, 0xF7}));
}

// The lowest and highest channel, which put 0x30 and 0x3F in the third header byte.
INSTANTIATE_TEST_SUITE_P(Channels, MidiManagerBuild, testing::Values(0, 15));

// Spelled out in full instead of going through Header, so a mistake in that helper cannot hide
// here.
TEST(MidiManagerBuildExample, ParameterChangeOnChannel2)
{
    CMidiManager mManager(nullptr);
    mManager.SetChannel(2);
    EXPECT_EQ(mManager.BuildParameterChange(0, 3, -1),
              (Bytes{0xF0, 0x7D, 0x32, 0x00, 0x01, 0x6C, 0x41, 0x00, 0x00, 0x03, 0x00, 0x7F, 0x7F, 0xF7}));
}

// Bit 13 is the sign of the two-byte form: -130 is 16384 - 130 = 16254, or 126 * 128 + 126, hence
// 0x7E 0x7E. The three-byte form has no sign, so all bits set reads back as 0x1FFFFF and not as
// -1.
TEST(MidiManagerValues, FourteenBitIsSignExtendedTwentyOneBitIsNot)
{
    const std::pair<int, Bytes> aCases[] = {{0, {0x00, 0x00}},     {1, {0x01, 0x00}},   {130, {0x02, 0x01}},
                                            {8191, {0x7F, 0x3F}},  {-1, {0x7F, 0x7F}},  {-8192, {0x00, 0x40}},
                                            {-130, {0x7E, 0x7E}}};
    for (const auto &[value, bytes] : aCases)
    {
        Bytes vOut(2);
        CMidiManager::IntValueTo2BytesMidiValue(value, vOut.data());
        EXPECT_EQ(vOut, bytes) << value;
        EXPECT_EQ(CMidiManager::Midi2BytesValueToIntValue(bytes.data()), value) << value;
    }
    Bytes v3(3);
    CMidiManager::IntValueTo3BytesMidiValue(0x1FFFFF, v3.data());
    EXPECT_EQ(v3, (Bytes{0x7F, 0x7F, 0x7F}));
    EXPECT_EQ(CMidiManager::Midi3BytesValueToIntValue(v3.data()), 0x1FFFFF);
    CMidiManager::IntValueTo3BytesMidiValue(20000, v3.data());
    EXPECT_EQ(CMidiManager::Midi3BytesValueToIntValue(v3.data()), 20000);
}

// 20000 does not fit the two-byte form, which ends at 8191. Split in three it is 1 * 16384 + 28 *
// 128 + 32, sent low part first as 0x20 0x1C 0x01.
TEST(MidiManagerValues, ThreeByteFormWidensTheValue)
{
    CMidiManager mManager(nullptr);
    const Bytes vMessage = mManager.BuildMessage3Bytes(CMidiManager::kRowProgramRequest, 20000, nullptr, 0);
    EXPECT_EQ(vMessage, Join(Header(0, 0x1C), {0x20, 0x1C, 0x01, 0xF7, 0xF7}));
}

// A row outside the table must give a refusal in the form each method has for it: false, -1 or an
// empty message. Row 16 is the first one past the end.
TEST(MidiManagerRows, OutOfRangeRowsAreRefused)
{
    CMidiManager mManager(nullptr);
    const Bytes vRequest = Join(Header(0, 0x1C), {0x02, 0x01, 0xF7});
    for (int row : {-1, -16, 16, 100})
    {
        EXPECT_FALSE(mManager.CheckMessage(row, vRequest.data(), 10, false)) << row;
        EXPECT_EQ(mManager.GetMessageValue(row, vRequest.data(), 10), -1) << row;
        EXPECT_TRUE(mManager.BuildMessage(row).empty()) << row;
    }
    EXPECT_EQ(mManager.GetMessageValue(CMidiManager::kRowProgramRequest, vRequest.data(), 10), 130);
    // The number occupies bytes 7 and 8, so a count of 8 cuts it in half and the result is -1
    // instead of a partial value.
    EXPECT_EQ(mManager.GetMessageValue(CMidiManager::kRowProgramRequest, vRequest.data(), 8), -1);
}

// The manager is still on channel 0 while the message carries 5. The last argument decides whether
// that difference counts: false ignores the channel, true demands a match.
TEST(MidiManagerRows, CheckMessageComparesTheTemplateWithOrWithoutChannel)
{
    CMidiManager mManager(nullptr);
    const Bytes vAck = Join(Header(5, 0x23), {0xF7});
    EXPECT_TRUE(mManager.CheckMessage(CMidiManager::kRowSuccess, vAck.data(), 8, false));
    EXPECT_FALSE(mManager.CheckMessage(CMidiManager::kRowSuccess, vAck.data(), 8, true));
    EXPECT_FALSE(mManager.CheckMessage(CMidiManager::kRowSuccess, vAck.data(), 7, false));
    EXPECT_FALSE(mManager.CheckMessage(CMidiManager::kRowFailure24, vAck.data(), 8, false));
    const Bytes vAck0 = Join(Header(0, 0x23), {0xF7});
    EXPECT_TRUE(mManager.CheckMessage(CMidiManager::kRowSuccess, vAck0.data(), 8, true));
}

// One incoming message with the verdict expected from each of the three checks, since the same
// bytes can answer one request and be irrelevant to another.
struct tagRecogniserCase
{
    // Also becomes part of the GoogleTest name, so it must be unique and hold only letters, digits
    // and underscores.
    const char *m_pszName;
    Bytes m_vBytes;
    CMidiManager::EVerdict m_eAck;
    CMidiManager::EVerdict m_eProgram;
    CMidiManager::EVerdict m_eGlobal;
    // Where the packed program data begins; compared only when m_eProgram is kSuccess, so other
    // rows leave it at 0.
    int m_nProgramOffset;
};

// Lets the test listing show the case by its name instead of its raw bytes.
void PrintTo(const tagRecogniserCase &recogniserCase, std::ostream *out)
{
    *out << recogniserCase.m_pszName;
}

// Builds a message of exactly length bytes, header and F7 included. The filler 0x11 stays below
// 0x80 as SysEx data must, and length has to be at least 8 or the resize would cut into the
// header.
Bytes Dump(std::uint8_t function, std::size_t length)
{
    Bytes vDump = Header(3, function);
    vDump.resize(length - 1, 0x11);
    vDump.push_back(0xF7);
    return vDump;
}

using V = CMidiManager::EVerdict;

class Recogniser : public testing::TestWithParam<tagRecogniserCase>
{
};

// The manager stays on channel 0 while the dumps and acknowledgements carry 3, so these verdicts
// must not depend on the channel.
TEST_P(Recogniser, JudgesTheAnswer)
{
    const auto &mCase = GetParam();
    CMidiManager mManager(nullptr);
    const int nCount = static_cast<int>(mCase.m_vBytes.size());
    EXPECT_EQ(mManager.CheckAcknowledgement(mCase.m_vBytes.data(), nCount), mCase.m_eAck);
    int nOffset = -1;
    EXPECT_EQ(mManager.CheckProgramDump(mCase.m_vBytes.data(), nCount, nOffset), mCase.m_eProgram);
    // The offset is read before CheckGlobalDump runs, because that call is handed the same
    // variable.
    if (mCase.m_eProgram == V::kSuccess)
    {
        EXPECT_EQ(nOffset, mCase.m_nProgramOffset);
    }
    EXPECT_EQ(mManager.CheckGlobalDump(mCase.m_vBytes.data(), nCount, nOffset), mCase.m_eGlobal);
}

// A refusal (0x24, 0x26) is a failure for all three checks, but the success code 0x23 answers only
// the acknowledgement check, as a dump request is answered by data. A dump of the right kind that
// is too short is a failure, not kNotAnAnswer; a longer program dump still passes. Offset 9 is 7
// header bytes plus 2 number bytes, and 7 applies where there is no number.
INSTANTIATE_TEST_SUITE_P(
    Answers, Recogniser,
    testing::Values(
        tagRecogniserCase{"Success23", Join(Header(3, 0x23), {0xF7}), V::kSuccess, V::kNotAnAnswer, V::kNotAnAnswer, 0},
        tagRecogniserCase{"Failure24", Join(Header(3, 0x24), {0xF7}), V::kFailure, V::kFailure, V::kFailure, 0},
        tagRecogniserCase{"Failure26", Join(Header(3, 0x26), {0xF7}), V::kFailure, V::kFailure, V::kFailure, 0},
        tagRecogniserCase{"Function21IsNoAnswer", Join(Header(3, 0x21), {0xF7}), V::kNotAnAnswer, V::kNotAnAnswer,
                          V::kNotAnAnswer, 0},
        tagRecogniserCase{"ForeignHeader", {0xF0, 0x7D, 0x30, 0x00, 0x02, 0x6C, 0x23, 0xF7}, V::kNotAnAnswer,
                          V::kNotAnAnswer, V::kNotAnAnswer, 0},
        tagRecogniserCase{"ProgramDump413", Dump(0x4C, 413), V::kNotAnAnswer, V::kSuccess, V::kNotAnAnswer, 9},
        tagRecogniserCase{"ProgramDumpLonger", Dump(0x4C, 420), V::kNotAnAnswer, V::kSuccess, V::kNotAnAnswer, 9},
        tagRecogniserCase{"ProgramDumpShort", Dump(0x4C, 412), V::kNotAnAnswer, V::kFailure, V::kNotAnAnswer, 0},
        tagRecogniserCase{"CurrentDump411", Dump(0x40, 411), V::kNotAnAnswer, V::kSuccess, V::kNotAnAnswer, 7},
        tagRecogniserCase{"CurrentDump410IsFailure", Dump(0x40, 410), V::kNotAnAnswer, V::kFailure, V::kNotAnAnswer, 0},
        tagRecogniserCase{"GlobalDump196", Dump(0x51, 196), V::kNotAnAnswer, V::kNotAnAnswer, V::kSuccess, 0},
        tagRecogniserCase{"GlobalDumpShort", Dump(0x51, 195), V::kNotAnAnswer, V::kNotAnAnswer, V::kFailure, 0}),
    [](const testing::TestParamInfo<tagRecogniserCase> &info) { return std::string(info.param.m_pszName); });

// The literal holds 15 bytes. A length of 14 drops the closing F7, and 16 adds a second one.
Bytes IdentityReply(std::size_t length, std::uint8_t device, std::uint8_t manufacturer)
{
    Bytes vReply = {0xF0, 0x7E, device, 0x06, 0x02, manufacturer, 0x6C, 0x01, 0x01, 0x00, 0x05, 0x00, 0x7F, 0x7F, 0xF7};
    vReply.resize(length, 0xF7);
    return vReply;
}

// The channel is the low four bits of the device byte, so 0x1F gives 15. The two-byte fields are
// sign-extended, which turns 0x7F 0x7F into version -1. Two different manufacturer bytes are both
// accepted.
TEST(MidiManagerIdentity, OnlyFifteenBytesAndAnyManufacturer)
{
    CMidiManager::tagIdentityReply mReply;
    EXPECT_FALSE(CMidiManager::ParseIdentityReply(IdentityReply(14, 0x04, 0x42).data(), 14, mReply));
    EXPECT_FALSE(CMidiManager::ParseIdentityReply(IdentityReply(16, 0x04, 0x42).data(), 16, mReply));
    ASSERT_TRUE(CMidiManager::ParseIdentityReply(IdentityReply(15, 0x04, 0x42).data(), 15, mReply));
    EXPECT_EQ(mReply.m_nChannel, 4);
    EXPECT_EQ(mReply.m_nFamily, CMidiManager::kIdentityFamily);
    EXPECT_EQ(mReply.m_nMember, 1);
    EXPECT_EQ(mReply.m_nVersionA, 5);
    EXPECT_EQ(mReply.m_nVersionB, -1);
    ASSERT_TRUE(CMidiManager::ParseIdentityReply(IdentityReply(15, 0x1F, 0x00).data(), 15, mReply));
    EXPECT_EQ(mReply.m_nChannel, 15);
    Bytes vWrongSub = IdentityReply(15, 0x00, 0x42);
    vWrongSub[4] = 0x01;
    EXPECT_FALSE(CMidiManager::ParseIdentityReply(vWrongSub.data(), 15, mReply));
}

// The request for 0 carries 1 and the one for 127 carries 0, which fits adding one and keeping
// seven bits. The reply agrees: its 0x03 corresponds to output index 2.
TEST(MidiManagerDeviceSearch, RequestAndReply)
{
    EXPECT_EQ(CMidiManager::MakeDeviceSearchRequest(0), (Bytes{0xF0, 0x7D, 0x50, 0x00, 0x01, 0xF7}));
    EXPECT_EQ(CMidiManager::MakeDeviceSearchRequest(127), (Bytes{0xF0, 0x7D, 0x50, 0x00, 0x00, 0xF7}));

    const Bytes vReply = {0xF0, 0x7D, 0x50, 0x01, 0x1A, 0x03, 0x6C, 0x01, 0x01, 0x00, 0x02, 0x01, 0x7F, 0x00, 0xF7};
    CMidiManager::tagDeviceSearchReply mReply;
    ASSERT_TRUE(CMidiManager::ParseDeviceSearchReply(vReply.data(), 15, mReply));
    EXPECT_EQ(mReply.m_nFamily, CMidiManager::kDeviceSearchFamily);
    EXPECT_EQ(mReply.m_nMember, CMidiManager::kDeviceSearchMember);
    EXPECT_EQ(mReply.m_nChannel, 0x0A);
    EXPECT_EQ(mReply.m_nFlag, 1);
    EXPECT_EQ(mReply.m_nOutputIndex, 2);
    // This pair is joined as whole bytes, 0x01 * 256 + 0x02 = 0x102; the seven-bit rule of the
    // other messages would give 130.
    EXPECT_EQ(mReply.m_nVersion1011, 0x102);
    EXPECT_EQ(mReply.m_nVersion1213, 0x7F);

    // The extra byte goes in before F7, so the message still ends correctly and its length is the
    // reason for the refusal.
    Bytes vLong = vReply;
    vLong.insert(vLong.end() - 1, 0x00);
    EXPECT_FALSE(CMidiManager::ParseDeviceSearchReply(vLong.data(), 16, mReply));
    // Byte 3 is 0x00 in a request and 0x01 in a reply, so a request that loops back is not taken
    // for an instrument's answer.
    Bytes vRequestEcho = vReply;
    vRequestEcho[3] = 0x00;
    EXPECT_FALSE(CMidiManager::ParseDeviceSearchReply(vRequestEcho.data(), 15, mReply));
}

// Builds and parses the same change to prove the two agree, including the sign of -40. The parser
// is static and so knows nothing of the manager's channel 9.
TEST(MidiManagerParameterChange, ReceivedOnlyInExactForm)
{
    CMidiManager mManager(nullptr);
    mManager.SetChannel(9);
    const Bytes vChange = mManager.BuildParameterChange(2, 17, -40);
    int nSection = 0, nNumber = 0, nValue = 0;
    ASSERT_TRUE(CMidiManager::ParseParameterChange(vChange.data(), 14, nSection, nNumber, nValue));
    EXPECT_EQ(nSection, 2);
    EXPECT_EQ(nNumber, 17);
    EXPECT_EQ(nValue, -40);
    EXPECT_FALSE(CMidiManager::ParseParameterChange(vChange.data(), 13, nSection, nNumber, nValue));
    Bytes vOther = vChange;
    vOther[6] = 0x42;
    EXPECT_FALSE(CMidiManager::ParseParameterChange(vOther.data(), 14, nSection, nNumber, nValue));
}

// Six bytes stop before the function byte and teach nothing, even though the channel byte is
// present. A message with another header is refused as well. Once 5 is learned, later requests
// carry 0x35, but the inquiry keeps its 0x7F.
TEST(MidiManagerChannel, LearnedFromInstrumentMessagesLongerThanSixBytes)
{
    CMidiManager mManager(nullptr);
    const Bytes vSix = {0xF0, 0x7D, 0x37, 0x00, 0x01, 0x6C};
    EXPECT_FALSE(mManager.LearnChannel(vSix.data(), 6));
    EXPECT_EQ(mManager.GetChannel(), 0);
    const Bytes vForeign = {0xF0, 0x7D, 0x37, 0x00, 0x02, 0x6C, 0x23, 0xF7};
    EXPECT_FALSE(mManager.LearnChannel(vForeign.data(), 8));
    const Bytes vAck = Join(Header(5, 0x23), {0xF7});
    EXPECT_TRUE(mManager.LearnChannel(vAck.data(), 8));
    EXPECT_EQ(mManager.GetChannel(), 5);
    EXPECT_EQ(mManager.BuildMessage(CMidiManager::kRowGlobalRequest)[2], 0x35);
    EXPECT_EQ(mManager.BuildMessage(CMidiManager::kRowDeviceInquiry)[2], 0x7F);
}

// What the manager sends reaches the destination byte for byte, and only with both ports open.
class MidiManagerSend : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pBackend = std::make_shared<CHeadlessMidiBackend>();
        MidiSetBackend(m_pBackend);
        m_nSource = m_pBackend->AddSource("Lyrant Durid", "MIDI Out");
        // The lambda takes the lock because WaitReceived reads the same list while it waits for
        // messages to arrive.
        m_nDestination = m_pBackend->AddDestination("Lyrant Durid", "MIDI In",
                                                    [this](const std::uint8_t *bytes, std::size_t count) {
                                                        std::lock_guard<std::mutex> lock(m_mMutex);
                                                        m_lReceived.emplace_back(bytes, bytes + count);
                                                        m_mChanged.notify_all();
                                                    });
        ASSERT_TRUE(m_mMidi.Create("ZephRurerEdezud"));
    }

    // Members die in reverse order, so the mutex and the list would go before m_mMidi. Destroying
    // the port here happens while they still exist and while the backend is still installed.
    void TearDown() override
    {
        m_mMidi.Destroy();
        MidiSetBackend(nullptr);
    }

    // Returns a copy of whatever has arrived, even if the ten seconds run out first, so the size
    // has to be checked before indexing.
    std::vector<Bytes> WaitReceived(std::size_t n)
    {
        std::unique_lock<std::mutex> lock(m_mMutex);
        m_mChanged.wait_for(lock, std::chrono::seconds(10), [&] { return m_lReceived.size() >= n; });
        return m_lReceived;
    }

    std::shared_ptr<CHeadlessMidiBackend> m_pBackend;
    int m_nSource = 0;
    int m_nDestination = 0;
    CIxoMidi m_mMidi;
    std::mutex m_mMutex;
    std::condition_variable m_mChanged;
    std::vector<Bytes> m_lReceived;
};

// Adds one condition at a time: output only, then both ports, then Create, and the send is refused
// until the last is met. Constructing the manager already makes it the port's listener, and a
// second Create fails.
TEST_F(MidiManagerSend, NothingGoesOutUntilCreatedWithBothPortsOpen)
{
    CMidiManager mManager(&m_mMidi);
    EXPECT_EQ(m_mMidi.GetListener(), &mManager);
    ASSERT_TRUE(m_mMidi.MidiOutOpen("Lyrant Durid - MIDI In"));
    EXPECT_FALSE(mManager.SendDeviceInquiryRequest());
    // Port names read from the instrument's side, so its "MIDI Out" is opened as the input here.
    ASSERT_TRUE(m_mMidi.MidiInOpen("Lyrant Durid - MIDI Out"));
    EXPECT_FALSE(mManager.SendDeviceInquiryRequest()); // not created
    ASSERT_TRUE(mManager.Create());
    EXPECT_FALSE(mManager.Create());
    EXPECT_TRUE(mManager.IsMidiEnabled());

    mManager.SetChannel(15);
    const Bytes vPacked = Packed(Block(352));
    EXPECT_TRUE(mManager.SendDeviceInquiryRequest());
    EXPECT_TRUE(mManager.SendMessage(CMidiManager::kRowProgramRequest, 130));
    EXPECT_TRUE(mManager.SendMessage(CMidiManager::kRowProgramDump, 199, vPacked.data(), 403));
    EXPECT_TRUE(mManager.SendParameterChange(0, 3, -1));

    const auto lReceived = WaitReceived(4);
    ASSERT_EQ(lReceived.size(), 4u);
    EXPECT_EQ(lReceived[0], (Bytes{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}));
    EXPECT_EQ(lReceived[1], Join(Header(15, 0x1C), {0x02, 0x01, 0xF7}));
    EXPECT_EQ(lReceived[2], Join(Join(Header(15, 0x4C), {0x47, 0x01}), Join(vPacked, {0xF7})));
    EXPECT_EQ(lReceived[3], Join(Header(15, 0x41), {0x00, 0x00, 0x03, 0x00, 0x7F, 0x7F, 0xF7}));
}

// A refusal by the backend must come back through the manager's SysEx send and both forms of Out,
// not just be dropped.
TEST_F(MidiManagerSend, RefusedSendIsReported)
{
    CMidiManager mManager(&m_mMidi);
    ASSERT_TRUE(mManager.Create());
    ASSERT_TRUE(m_mMidi.MidiOutOpen("Lyrant Durid - MIDI In"));
    ASSERT_TRUE(m_mMidi.MidiInOpen("Lyrant Durid - MIDI Out"));
    m_pBackend->SetRefusing(m_nDestination, true);
    EXPECT_FALSE(mManager.SendMessage(CMidiManager::kRowGlobalRequest));
    // A failed SysEx must not leave the port marked as busy.
    EXPECT_FALSE(m_mMidi.IsSysExTransmitting());
    EXPECT_FALSE(m_mMidi.Out(0xB0, 0x7B, 0x00));
    EXPECT_FALSE(m_mMidi.Out(CIxoMidiMessage(0x90, 0x3C, 0x40, 0)));
    m_pBackend->SetRefusing(m_nDestination, false);
    EXPECT_TRUE(m_mMidi.Out(CIxoMidiMessage(0x90, 0x3C, 0x40, 0)));
    // The first message to arrive is the one sent after refusal ended, which shows that the
    // refused ones were not queued and delivered later.
    EXPECT_EQ(WaitReceived(1).front(), (Bytes{0x90, 0x3C, 0x40}));
}
} // namespace
