#include "framework/IxoBmp.h"
#include "framework/IxoOffscreenContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace
{
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr float kPi = 3.14159265f;

// Every pixel of the bitmap as '#' (exactly the colour), '.' (untouched, 0) or '+' (partly).
std::string Picture(CIxoBmp& bmp, uint32_t uColor)
{
	std::string s;
	for (int32_t y = 0; y < bmp.GetHeight(); ++y)
	{
		for (int32_t x = 0; x < bmp.GetWidth(); ++x)
		{
			const uint32_t p = bmp.GetPixel(x, y);
			s += p == uColor ? '#' : p == 0 ? '.' : '+';
		}
		s += '\n';
	}
	return s;
}

std::string Rows(std::initializer_list<const char*> rows)
{
	std::string s;
	for (const char* r : rows)
		(s += r) += '\n';
	return s;
}
} // namespace

TEST(DrawContextShapes, FrameRectColoursExactlyTheBorderRing)
{
	CIxoOffscreenContext ctx(12, 12);
	ctx.SetPenColor(kRed);
	ctx.FrameRect(1, 1, 10, 10);
	const std::string expected = Rows({"............", ".##########.", ".#........#.", ".#........#.",
	                                   ".#........#.", ".#........#.", ".#........#.", ".#........#.",
	                                   ".#........#.", ".#........#.", ".##########.", "............"});
	EXPECT_EQ(Picture(*ctx.GetBmp(), kRed), expected);
}

TEST(DrawContextShapes, FillAndClearRectCoverWholePixelsAndClip)
{
	CIxoOffscreenContext ctx(6, 4);
	ctx.SetBrushColor(kRed);
	ctx.FillRect(tagIxoRect{-2, 1, 3, 9});
	ctx.ClearRect(1, 2, 1, 1);
	EXPECT_EQ(Picture(*ctx.GetBmp(), kRed), Rows({"......", "###...", "#.#...", "###..."}));
	// The whole bitmap cleared again is transparent black everywhere.
	ctx.ClearRect(0, 0, 6, 4);
	EXPECT_EQ(Picture(*ctx.GetBmp(), kRed), Rows({"......", "......", "......", "......"}));
}

TEST(DrawContextShapes, LinesRunBetweenPixelCentres)
{
	CIxoOffscreenContext ctx(8, 5);
	ctx.SetPenColor(kRed);
	ctx.MoveTo(1, 1);
	ctx.LineTo(6, 1);
	ctx.LineTo(6, 4);
	// Butt ends stop at the end points' centres: the end pixels are half covered.
	EXPECT_EQ(Picture(*ctx.GetBmp(), kRed), Rows({"........", ".+####+.", "......#.", "......#.", "......+."}));
	const uint32_t uEnd = ctx.GetBmp()->GetPixel(1, 1);
	EXPECT_EQ(uEnd & 0x00FFFFFFu, 0x00FF0000u);
	EXPECT_NEAR(static_cast<double>(uEnd >> 24), 128.0, 1.0);
}

TEST(DrawContextShapes, ThinAndThickPens)
{
	CIxoOffscreenContext ctx(10, 10);
	ctx.SetPenColor(kRed);
	ctx.SetPenWidth(0.5f);
	ctx.MoveTo(0, 2);
	ctx.LineTo(9, 2);
	// A half-pixel pen covers half of each pixel of its row.
	EXPECT_NEAR(static_cast<double>(ctx.GetBmp()->GetPixel(4, 2) >> 24), 128.0, 1.0);
	EXPECT_EQ(ctx.GetBmp()->GetPixel(4, 1), 0u);
	EXPECT_EQ(ctx.GetBmp()->GetPixel(4, 3), 0u);

	ctx.SetPenWidth(4.0f);
	ctx.MoveTo(5, 0);
	ctx.LineTo(5, 9);
	// Centre x 5.5, half width 2: columns 4 to 6 fully, 3 and 7 half.
	for (int32_t x = 4; x <= 6; ++x)
		EXPECT_EQ(ctx.GetBmp()->GetPixel(x, 5), kRed) << x;
	EXPECT_NEAR(static_cast<double>(ctx.GetBmp()->GetPixel(3, 5) >> 24), 128.0, 1.0);
	EXPECT_EQ(ctx.GetBmp()->GetPixel(2, 5), 0u);
	EXPECT_EQ(ctx.GetBmp()->GetPixel(8, 5), 0u);
}

TEST(DrawContextShapes, CirclesAndPies)
{
	CIxoOffscreenContext ctx(20, 20);
	ctx.SetBrushColor(kRed);
	// Centred on the pixel corner (10, 10), radius 5.
	ctx.FillCircle(10, 10, 5);
	CIxoBmp& bmp = *ctx.GetBmp();
	for (auto [x, y] : {std::pair{9, 9}, {10, 10}, {6, 9}, {13, 10}, {9, 6}, {10, 13}})
		EXPECT_EQ(bmp.GetPixel(x, y), kRed) << x << "," << y;
	for (auto [x, y] : {std::pair{4, 10}, {15, 10}, {10, 4}, {10, 15}, {5, 5}, {14, 14}})
		EXPECT_EQ(bmp.GetPixel(x, y), 0u) << x << "," << y;
	// Symmetric about both axes through the centre.
	for (int32_t y = 0; y < 10; ++y)
		for (int32_t x = 0; x < 10; ++x)
		{
			ASSERT_EQ(bmp.GetPixel(x, y), bmp.GetPixel(19 - x, y)) << x << "," << y;
			ASSERT_EQ(bmp.GetPixel(x, y), bmp.GetPixel(x, 19 - y)) << x << "," << y;
		}

	// Clearing the quarter from 0 (right) clockwise by pi/2 empties the lower right quarter.
	ctx.ClearArc(10, 10, 8, 0.0f, kPi / 2);
	EXPECT_EQ(bmp.GetPixel(11, 11), 0u);
	EXPECT_EQ(bmp.GetPixel(12, 12), 0u);
	EXPECT_EQ(bmp.GetPixel(11, 8), kRed);
	EXPECT_EQ(bmp.GetPixel(8, 11), kRed);
	EXPECT_EQ(bmp.GetPixel(8, 8), kRed);

	// A counterclockwise pie from 0 to pi/2 is the upper right quarter.
	CIxoOffscreenContext pie(20, 20);
	pie.SetBrushColor(kRed);
	pie.FillArc(10, 10, 6, 0.0f, kPi / 2, false);
	EXPECT_EQ(pie.GetBmp()->GetPixel(12, 7), kRed);
	EXPECT_EQ(pie.GetBmp()->GetPixel(7, 7), 0u);
	EXPECT_EQ(pie.GetBmp()->GetPixel(12, 12), 0u);
	// The same quarter as a negative sweep.
	CIxoOffscreenContext sweep(20, 20);
	sweep.SetBrushColor(kRed);
	sweep.FillArc(10, 10, 6, 0.0f, -kPi / 2);
	EXPECT_EQ(Picture(*sweep.GetBmp(), kRed), Picture(*pie.GetBmp(), kRed));
}

TEST(DrawContextShapes, FrameCircleIsARingAroundThePixelCentre)
{
	CIxoOffscreenContext ctx(21, 21);
	ctx.SetPenColor(kRed);
	ctx.FrameCircle(10, 10, 6);
	CIxoBmp& bmp = *ctx.GetBmp();
	// Centre (10.5, 10.5): the ring crosses the pixel rows and columns through the centre at distance 6.
	EXPECT_EQ(bmp.GetPixel(16, 10), kRed);
	EXPECT_EQ(bmp.GetPixel(4, 10), kRed);
	EXPECT_EQ(bmp.GetPixel(10, 4), kRed);
	EXPECT_EQ(bmp.GetPixel(10, 16), kRed);
	EXPECT_EQ(bmp.GetPixel(10, 10), 0u);
	EXPECT_EQ(bmp.GetPixel(13, 10), 0u);
	EXPECT_EQ(bmp.GetPixel(18, 10), 0u);
	// Half an arc: the upper half from 0 counterclockwise to pi.
	CIxoOffscreenContext half(21, 21);
	half.SetPenColor(kRed);
	half.FrameArc(10, 10, 6, 0.0f, kPi, false);
	EXPECT_EQ(half.GetBmp()->GetPixel(10, 4), kRed);
	EXPECT_EQ(half.GetBmp()->GetPixel(10, 16), 0u);
}

TEST(DrawContextShapes, DrawingStaysInsideTheBitmap)
{
	CIxoOffscreenContext ctx(4, 4);
	ctx.SetBrushColor(kRed);
	ctx.SetPenColor(kRed);
	ctx.SetPenWidth(4.0f);
	ctx.FillCircle(-100, -100, 1e6f);
	ctx.MoveTo(-50, 2);
	ctx.LineTo(50, 2);
	ctx.FrameRect(-10, -10, 100, 100);
	ctx.FillArc(2, 2, 1e9f, 0.0f, NAN);
	EXPECT_EQ(ctx.GetBmp()->GetPixel(3, 3), kRed);
}

TEST(DrawContextShapes, GlobalAlphaAndBlendingOverExistingPixels)
{
	CIxoOffscreenContext ctx(2, 1);
	ctx.SetBrushColor(0xFF0000FFu);
	ctx.FillRect(0, 0, 2, 1);
	ctx.SetAlpha(0.5f);
	ctx.SetBrushColor(kRed);
	ctx.FillRect(1, 0, 1, 1);
	const uint32_t p = ctx.GetBmp()->GetPixel(1, 0);
	EXPECT_EQ(p >> 24, 255u);
	EXPECT_NEAR(static_cast<double>((p >> 16) & 0xFF), 128.0, 1.0);
	EXPECT_NEAR(static_cast<double>(p & 0xFF), 128.0, 1.0);
	EXPECT_EQ(ctx.GetBmp()->GetPixel(0, 0), 0xFF0000FFu);
}
