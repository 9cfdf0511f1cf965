/*
 * Tests a resizable byte block, its variant carrying a short identifier, and the byte-swapping
 * helpers. The cases centre on the edges: empty or negative sizes, null sources, offsets outside
 * the block and copies that run past its end. In these cases out-of-range requests are clipped or
 * ignored and no error is reported, so callers have to check sizes themselves.
 */
#include "foundation/IxoEndian.h"
#include "foundation/IxoMemoryBlock.h"
#include "foundation/VemoMemoryBlock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// An empty block has a null data pointer, which must not be handed to the string constructor;
// hence the early return.
std::string Contents(const CIxoMemoryBlock& block)
{
	if (block.GetSize() <= 0)
		return std::string();
	return std::string(static_cast<const char*>(block.GetData()), static_cast<size_t>(block.GetSize()));
}

} // namespace

TEST(MemoryBlock, ConstructionCopiesOrStaysEmpty)
{
	EXPECT_EQ(CIxoMemoryBlock("abc", 3).GetSize(), 3);
	// Without a source there is nothing to copy, so the block stays empty even though a size of 3
	// was asked for.
	EXPECT_EQ(CIxoMemoryBlock(nullptr, 3).GetData(), nullptr);
	EXPECT_EQ(CIxoMemoryBlock("abc", 0).GetData(), nullptr);
	EXPECT_EQ(CIxoMemoryBlock(-5, true).GetData(), nullptr);
	CIxoMemoryBlock zeroed(4, true);
	EXPECT_EQ(Contents(zeroed), std::string(4, '\0'));
	const CIxoMemoryBlock copy(CIxoMemoryBlock("xy", 2));
	EXPECT_EQ(Contents(copy), "xy");
}

TEST(MemoryBlock, SetSizeKeepsBytesAndZeroesGrowthOnRequest)
{
	CIxoMemoryBlock block("abcd", 4);
	block.SetSize(6, true);
	// The explicit length is needed because the two added zero bytes would otherwise end the
	// literal after "abcd".
	EXPECT_EQ(Contents(block), std::string("abcd\0\0", 6));
	block.SetSize(2, false);
	EXPECT_EQ(Contents(block), "ab");
	// EnsureSize can only grow the block: asking for 1 leaves the size at 2, where SetSize would
	// have cut it.
	block.EnsureSize(1, false);
	EXPECT_EQ(block.GetSize(), 2);
	block.SetSize(0, false);
	EXPECT_EQ(block.GetData(), nullptr);
	block.Append("hi", 2);
	block.Append("x", 0);
	EXPECT_EQ(Contents(block), "hi");
}

TEST(MemoryBlock, RemoveSectionCases)
{
	struct tagCase
	{
		int32_t m_iOffset;
		int32_t m_iCount;
		const char* m_pExpected;
	};
	// An offset of zero removes nothing, just like a negative one, one at the end, or a count of
	// zero. Otherwise the count is clipped: 100 bytes from offset 2 leave "01", and 3 bytes from
	// there drop "234".
	const tagCase cases[] = {
		{0, 3, "0123456789"}, {2, 100, "01"}, {2, 3, "0156789"}, {9, 1, "012345678"},
		{10, 1, "0123456789"}, {-1, 2, "0123456789"}, {3, 0, "0123456789"},
	};
	for (const auto& c : cases) {
		CIxoMemoryBlock block("0123456789", 10);
		block.RemoveSection(c.m_iOffset, c.m_iCount);
		EXPECT_EQ(Contents(block), c.m_pExpected) << c.m_iOffset << "," << c.m_iCount;
	}
}

TEST(MemoryBlock, CopyToZeroFillsBeyondTheEndAndCopyFromNeverGrows)
{
	const CIxoMemoryBlock block("0123456789", 10);
	char acOut[8];
	// The question marks prove that the tail is really written. From offset 6 four bytes remain,
	// and the other four of the eight requested must become zero.
	std::memset(acOut, '?', sizeof(acOut));
	block.CopyTo(acOut, 6, 8);
	EXPECT_EQ(std::string(acOut, 8), std::string("6789\0\0\0\0", 8));

	CIxoMemoryBlock target("abcdef", 6);
	// Two bytes fit between offset 4 and the end at 6, so "XY" is stored and "ZW" dropped. An
	// offset of 6 leaves no room at all.
	target.CopyFrom("XYZW", 4, 4);
	EXPECT_EQ(Contents(target), "abcdXY");
	target.CopyFrom("Q", 6, 1);
	EXPECT_EQ(Contents(target), "abcdXY");
}

TEST(MemoryBlock, AssignmentAndEquality)
{
	CIxoMemoryBlock a("abc", 3);
	CIxoMemoryBlock b;
	EXPECT_NE(a, b);
	b = a;
	EXPECT_EQ(a, b);
	// Assigning a block to itself must not free the bytes before they are copied.
	b = b;
	EXPECT_EQ(Contents(b), "abc");
	b = CIxoMemoryBlock();
	EXPECT_EQ(b.GetData(), nullptr);
	EXPECT_EQ(b, CIxoMemoryBlock());
}

TEST(VemoMemoryBlock, IdentifierKeepsEightCharactersAndTakesPartInEquality)
{
	CVemoMemoryBlock a("X30475Program", "data", 4);
	EXPECT_STREQ(a.GetId(), "X30475Pr");
	EXPECT_TRUE(a.IsId("X30475Pr"));
	// The argument is cut to eight characters before the comparison, so a longer name with the
	// same beginning matches as well. Identifiers must therefore differ within their first eight
	// characters.
	EXPECT_TRUE(a.IsId("X30475PrXYZ"));
	EXPECT_FALSE(a.IsId(nullptr));
	const CVemoMemoryBlock b("X30475PrOther", "data", 4);
	EXPECT_EQ(a, b);
	// Same bytes as the first block but a different eighth character, so the identifier alone
	// makes them unequal.
	const CVemoMemoryBlock c("X30475Pg", "data", 4);
	EXPECT_NE(a, c);
	CVemoMemoryBlock d;
	d = c;
	EXPECT_EQ(d, c);
	d.SetId(nullptr);
	EXPECT_STREQ(d.GetId(), "");
}

TEST(Endian, SwapFunctions)
{
	EXPECT_EQ(IxoSwapInt16(0x1234), 0x3412);
	EXPECT_EQ(IxoSwapInt32(0x01020304), 0x04030201);
	EXPECT_EQ(ConvertEndian2Bytes(0xFF00), 0x00FF);
	EXPECT_EQ(ConvertEndian4Bytes(0xAABBCCDDu), 0xDDCCBBAAu);
	uint32_t auWords[2] = {0x11223344u, 0x55667788u};
	// The array is swapped in place and the count is in words, not bytes.
	IxoSwap32Array(auWords, 2);
	EXPECT_EQ(auWords[0], 0x44332211u);
	EXPECT_EQ(auWords[1], 0x88776655u);
}
