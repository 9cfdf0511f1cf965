#include "framework/IxoBlend.h"
#include "framework/IxoBmp.h"
#include "framework/IxoBmpFont.h"
#include "framework/IxoOffscreenContext.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// A strip of 128 cells whose pixels carry their character code in blue and their row
// inside the cell in green, fully opaque.
void MakeStrip(CIxoBmp& strip, int32_t iCellWidth, int32_t iCellHeight)
{
	ASSERT_TRUE(strip.Create(iCellWidth, iCellHeight * kIxoBmpFontCells));
	CIxoBmpLock lock(&strip);
	for (int32_t y = 0; y < strip.GetHeight(); ++y)
		for (int32_t x = 0; x < iCellWidth; ++x)
			lock.GetRow(y)[x] = 0xFF000000u | static_cast<uint32_t>((y % iCellHeight) << 8) |
			                    static_cast<uint32_t>(y / iCellHeight);
}

uint32_t Glyph(int32_t c, int32_t iRow)
{
	return 0xFF000000u | static_cast<uint32_t>(iRow << 8) | static_cast<uint32_t>(c);
}
} // namespace

TEST(Font, DrawBmpTextUsesDefaultCellsAndSkipsHighCodes)
{
	CIxoBmp strip;
	MakeStrip(strip, 6, 9);
	ASSERT_EQ(strip.GetHeight(), 1152);
	CIxoOffscreenContext ctx(40, 12);
	const char acText[] = {'A', static_cast<char>(0xC1), 'z', 'q', 0};
	// Three characters at most; a cell height of 0 means 1152 / 128 = 9.
	ctx.DrawBmpText(2, 1, acText, 3, &strip, 0, 0);
	CIxoBmp& bmp = *ctx.GetBmp();
	EXPECT_EQ(bmp.GetPixel(2, 1), Glyph('A', 0));
	EXPECT_EQ(bmp.GetPixel(7, 9), Glyph('A', 8));
	EXPECT_EQ(bmp.GetPixel(2, 10), 0u);
	// The code above 127 leaves its cell empty but takes its place.
	for (int32_t x = 8; x < 14; ++x)
		EXPECT_EQ(bmp.GetPixel(x, 4), 0u) << x;
	EXPECT_EQ(bmp.GetPixel(14, 1), Glyph('z', 0));
	EXPECT_EQ(bmp.GetPixel(19, 1), Glyph('z', 0));
	EXPECT_EQ(bmp.GetPixel(20, 1), 0u);

	// The text's NUL ends it before the maximum length.
	CIxoOffscreenContext shortText(40, 12);
	shortText.DrawBmpText(0, 0, "B", 10, &strip, 6, 9);
	EXPECT_EQ(shortText.GetBmp()->GetPixel(0, 0), Glyph('B', 0));
	EXPECT_EQ(shortText.GetBmp()->GetPixel(6, 0), 0u);
}

TEST(Font, CharTextOutDrawsExactlyTheGivenLength)
{
	CIxoBmp strip;
	MakeStrip(strip, 4, 5);
	const tagIxoCharTextParam param{&strip, 4, 5};
	CIxoOffscreenContext ctx(24, 5);
	// A length beyond the NUL draws glyph 0 for it.
	const char acText[] = {'a', 0, 'b'};
	ctx.CharTextOut(param, 0, 0, acText, 3);
	EXPECT_EQ(ctx.GetBmp()->GetPixel(0, 0), Glyph('a', 0));
	EXPECT_EQ(ctx.GetBmp()->GetPixel(4, 2), Glyph(0, 2));
	EXPECT_EQ(ctx.GetBmp()->GetPixel(8, 4), Glyph('b', 4));
	EXPECT_EQ(ctx.GetBmp()->GetPixel(12, 0), 0u);

	// Length 0 is the text's own length.
	CIxoOffscreenContext whole(24, 5);
	whole.CharTextOut(param, 0, 0, "xyz", 0);
	EXPECT_EQ(whole.GetBmp()->GetPixel(8, 0), Glyph('z', 0));
	EXPECT_EQ(whole.GetBmp()->GetPixel(12, 0), 0u);

	// Half alpha over transparent black: alpha trunc(255 x 0.5) = 127 gives 128.
	CIxoOffscreenContext faded(8, 5);
	faded.CharTextOutAlpha(param, 0, 0, "a", 1, 0.5f);
	EXPECT_EQ(faded.GetBmp()->GetPixel(0, 0) >> 24, 128u);
}

TEST(Font, ProportionalTextAndWidth)
{
	CIxoBmp strip;
	MakeStrip(strip, 5, 3);
	tagIxoBmpFontInfo info{};
	info.pBmp = &strip;
	info.iHeight = 3;
	for (int32_t c = 0; c < kIxoBmpFontCells; ++c)
	{
		info.aiWidth[c] = 2;
		info.aiAdvance[c] = 3;
	}
	EXPECT_EQ(IxoGetBmpTextWidth(&info, ""), 0);
	EXPECT_EQ(IxoGetBmpTextWidth(&info, "abcd"), 12);
	EXPECT_EQ(IxoGetBmpTextWidth(nullptr, "abcd"), 0);
	const char acHigh[] = {'a', static_cast<char>(0xFF), 0};
	EXPECT_EQ(IxoGetBmpTextWidth(&info, acHigh), 3);

	CIxoOffscreenContext ctx(20, 3);
	// White keeps the glyph's channels at (c x 255) >> 8; the text stops once 7 pixels are used up.
	ctx.DrawBmpTextProportional(1, 0, "abcd", 7, &info, 0xFFFFFFFFu);
	CIxoBmp& bmp = *ctx.GetBmp();
	const uint32_t uA = 0xFE000000u | static_cast<uint32_t>(('a' * 255) >> 8);
	EXPECT_EQ(bmp.GetPixel(1, 0), IxoBlendOverPixel(uA, 0));
	EXPECT_NE(bmp.GetPixel(2, 0), 0u);
	EXPECT_EQ(bmp.GetPixel(3, 0), 0u);
	EXPECT_NE(bmp.GetPixel(4, 0), 0u);
	EXPECT_NE(bmp.GetPixel(7, 0), 0u);
	EXPECT_EQ(bmp.GetPixel(8, 0), 0u);
	EXPECT_EQ(bmp.GetPixel(10, 0), 0u);
}
