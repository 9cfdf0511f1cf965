/*
 * Tests the conversion between 8-bit data and the 7-bit bytes that SysEx allows. Each group of up
 * to seven bytes is sent as one header byte with their high bits, followed by the bytes without
 * them.
 */
#include "midi/IxoMidi.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// The lengths 0 to 400 cover every size of last group as well as the block sizes 164 and 352. The
// fixed seed repeats the same data on each run of a build.
TEST(MidiPacking, RoundTripOfRandomDataUpTo400Bytes)
{
    std::mt19937 mRandom(7358);
    std::uniform_int_distribution<int> mByte(0, 255);
    for (std::uint32_t n = 0; n <= 400; ++n)
    {
        Bytes vData(n);
        for (auto &byte : vData)
            byte = static_cast<std::uint8_t>(mByte(mRandom));
        const std::uint32_t nPacked = CIxoMidi::CalcDumpMessageSize(n);
        Bytes vPacked(nPacked + 1, 0xEE); // one guard byte
        EXPECT_EQ(CIxoMidi::MemoryToMidi(vPacked.data(), vData.data(), n), nPacked) << n;
        EXPECT_EQ(vPacked.back(), 0xEE) << "wrote past the packed size for " << n;
        vPacked.pop_back();
        for (std::uint32_t i = 0; i < nPacked; ++i)
            ASSERT_LT(vPacked[i], 0x80) << "byte " << i << " of " << n;

        Bytes vBack(n + 1, 0xEE);
        // The count is the unpacked size n, not nPacked.
        CIxoMidi::MidiToMemory(vBack.data(), vPacked.data(), n);
        EXPECT_EQ(vBack.back(), 0xEE) << n;
        vBack.pop_back();
        EXPECT_EQ(vBack, vData) << n;
    }
}

// The packed size is n plus one header per started group of seven: 15 bytes need 3 headers and
// give 18.
TEST(MidiPacking, SizeRule)
{
    const std::pair<std::uint32_t, std::uint32_t> aCases[] = {{0, 0},   {1, 2},     {6, 7},    {7, 8},
                                                              {8, 10},  {14, 16},   {15, 18},  {164, 188},
                                                              {352, 403}, {400, 458}};
    for (const auto &[n, packed] : aCases)
        EXPECT_EQ(CIxoMidi::CalcDumpMessageSize(n), packed) << n;
}

// Bit 0 belongs to the first byte and bit 6 to the seventh, so 0x80 and 0xFF at the two ends give
// 0x01 + 0x40 = 0x41.
TEST(MidiPacking, HeaderHoldsTheHighBitsOfItsGroup)
{
    const Bytes vData = {0x80, 0x01, 0x02, 0x03, 0x04, 0x05, 0xFF};
    Bytes vPacked(8);
    CIxoMidi::MemoryToMidi(vPacked.data(), vData.data(), 7);
    EXPECT_EQ(vPacked, (Bytes{0x41, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x7F}));
}

TEST(MidiPacking, ProgramBlockHeadersEveryEightBytes)
{
    Bytes vData(352, 0xFF);
    Bytes vPacked(403);
    CIxoMidi::MemoryToMidi(vPacked.data(), vData.data(), 352);
    for (std::size_t i = 0; i < 400; i += 8)
        EXPECT_EQ(vPacked[i], 0x7F) << i;
    EXPECT_EQ(vPacked[400], 0x03); // the last group holds 2 bytes
}
} // namespace
