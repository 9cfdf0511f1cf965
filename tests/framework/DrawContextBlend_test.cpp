#include "framework/IxoBlend.h"
#include "framework/IxoBmp.h"
#include "framework/IxoOffscreenContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
	return (a << 24) | (r << 16) | (g << 8) | b;
}

void Fill(CIxoBmp& bmp, uint32_t uPixel)
{
	CIxoBmpLock lock(&bmp);
	for (int32_t y = 0; y < bmp.GetHeight(); ++y)
		for (int32_t x = 0; x < bmp.GetWidth(); ++x)
			lock.GetRow(y)[x] = uPixel;
}

void Set(CIxoBmp& bmp, int32_t x, int32_t y, uint32_t uPixel)
{
	CIxoBmpLock lock(&bmp);
	lock.GetRow(y)[x] = uPixel;
}

// Every pixel of a 5-wide row, so both the 4-pixel and the single-pixel paths are checked.
void ExpectRow(CIxoBmp& bmp, uint32_t uExpected, const char* pWhat)
{
	for (int32_t x = 0; x < bmp.GetWidth(); ++x)
		EXPECT_EQ(bmp.GetPixel(x, 0), uExpected) << pWhat << " at x " << x;
}

struct tagOverCase
{
	uint32_t sA, sC, dA, dC;
	float fAlpha;
	uint32_t outC, outA;
};

// Hand-computed with S = trunc(sA x alpha) x 256 + 255, I = 65535 - S,
// c = ((sC*256+255)*S + (dC*256+255)*I) >> 24, a = min(((dA*256+255)+S) >> 8, 255).
const tagOverCase s_aOverCases[] = {
    {255, 10, 255, 200, 1.0f, 10, 255},   // opaque source wins exactly
    {255, 10, 0, 200, 1.0f, 10, 255},
    {0, 0, 255, 255, 1.0f, 254, 255},     // transparent source still nudges by one
    {0, 100, 0, 0, 1.0f, 1, 1},
    {128, 200, 200, 50, 1.0f, 126, 255},
    {64, 255, 0, 0, 1.0f, 65, 65},
    {1, 0, 254, 128, 1.0f, 127, 255},
    {200, 30, 100, 220, 1.0f, 71, 255},
    {127, 128, 127, 128, 1.0f, 128, 255},
    {254, 255, 10, 0, 1.0f, 254, 255},
    {255, 200, 255, 0, 0.5f, 100, 255},
    {128, 200, 200, 50, 0.25f, 70, 233},
    {200, 100, 50, 0, 0.0f, 1, 51},
};
} // namespace

TEST(DrawContextBlend, OverMatchesTheIntegerFormula)
{
	for (const tagOverCase& c : s_aOverCases)
	{
		CIxoBmp src;
		ASSERT_TRUE(src.Create(5, 1));
		// Each colour channel gets its own value so a channel mix-up shows.
		Fill(src, Argb(c.sA, c.sC, c.sC, c.sC));
		CIxoOffscreenContext ctx(5, 1);
		Fill(*ctx.GetBmp(), Argb(c.dA, c.dC, c.dC, c.dC));
		if (c.fAlpha == 1.0f)
			ctx.CopyBmp(0, 0, 5, 1, &src, 0, 0);
		else
			ctx.CopyBmpAlpha(0, 0, 5, 1, &src, c.fAlpha, 0, 0);
		ExpectRow(*ctx.GetBmp(), Argb(c.outA, c.outC, c.outC, c.outC), "over");
	}
}

// Widths that reach every path of the row loops (8, 4 and single pixels).
TEST(DrawContextBlend, WideCopiesAgreeWithThePixelFormula)
{
	std::mt19937 random(7);
	for (float fAlpha : {1.0f, 0.3f, 0.0f})
		for (int32_t iWidth : {1, 3, 4, 7, 8, 13, 33})
		{
			CIxoBmp src;
			ASSERT_TRUE(src.Create(iWidth, 3));
			CIxoOffscreenContext ctx(iWidth, 3);
			std::vector<uint32_t> expected;
			for (int32_t y = 0; y < 3; ++y)
				for (int32_t x = 0; x < iWidth; ++x)
				{
					// Some opaque and some transparent sources among the random ones.
					uint32_t s = random();
					if (x % 5 == 0 || (y == 1 && x < 16))
						s |= 0xFF000000u;
					if (x % 7 == 1)
						s &= 0x00FFFFFFu;
					const uint32_t d = random();
					Set(src, x, y, s);
					Set(*ctx.GetBmp(), x, y, d);
					const auto sA = static_cast<uint32_t>(std::trunc(static_cast<float>(s >> 24) * fAlpha));
					expected.push_back(IxoBlendOverPixel((s & 0x00FFFFFFu) | (sA << 24), d));
				}
			if (fAlpha == 1.0f)
				ctx.CopyBmp(0, 0, iWidth, 3, &src, 0, 0);
			else
				ctx.CopyBmpAlpha(0, 0, iWidth, 3, &src, fAlpha, 0, 0);
			for (int32_t y = 0; y < 3; ++y)
				for (int32_t x = 0; x < iWidth; ++x)
					ASSERT_EQ(ctx.GetBmp()->GetPixel(x, y), expected[static_cast<size_t>(y * iWidth + x)])
					    << "alpha " << fAlpha << " width " << iWidth << " at " << x << "," << y;
		}
}

TEST(DrawContextBlend, MaxAndSubtract)
{
	CIxoBmp src;
	ASSERT_TRUE(src.Create(5, 1));
	Fill(src, Argb(128, 10, 200, 0));
	CIxoOffscreenContext ctx(5, 1);
	Fill(*ctx.GetBmp(), Argb(200, 50, 50, 50));
	ctx.CopyBmpMax(0, 0, 5, 1, &src, 0, 0);
	ExpectRow(*ctx.GetBmp(), Argb(200, 50, 200, 50), "max");

	Fill(src, Argb(0, 255, 255, 255));
	ctx.CopyBmpMax(0, 0, 5, 1, &src, 0, 0);
	ExpectRow(*ctx.GetBmp(), Argb(200, 50, 200, 50), "max of a transparent source");

	Fill(src, Argb(60, 0, 0, 0));
	ctx.CopyBmpSubUsingAlpha(0, 0, 5, 1, &src, 0, 0);
	ExpectRow(*ctx.GetBmp(), Argb(140, 0, 140, 0), "subtract");

	Fill(src, Argb(255, 1, 2, 3));
	ctx.CopyBmpSubUsingAlpha(0, 0, 5, 1, &src, 0, 0);
	ExpectRow(*ctx.GetBmp(), 0, "subtract all");
}

namespace
{
// A source whose pixel (x, y) is opaque with red x and green y, onto a cleared 8 x 8 bitmap.
struct tagClipCase
{
	int32_t x, y, w, h, sx, sy;
	// The copied area on the destination and the source pixel that lands on its top-left.
	int32_t iLeft, iTop, iRight, iBottom, iSrcX, iSrcY;
};

const tagClipCase s_aClipCases[] = {
    {0, 0, 4, 4, 0, 0, 0, 0, 4, 4, 0, 0},
    {-3, 0, 5, 2, 0, 0, 0, 0, 2, 2, 3, 0},   // starts 3 columns into the source, 3 fewer columns
    {2, -3, 3, 5, 1, 1, 2, 0, 5, 2, 1, 4},
    {1, 1, 4, 4, -2, -1, 3, 2, 5, 5, 0, 0},  // negative source position moves the destination
    {6, 6, 9, 9, 0, 0, 6, 6, 8, 8, 0, 0},    // clipped by the destination
    {0, 0, 9, 9, 4, 5, 0, 0, 2, 1, 4, 5},    // clipped by the 6 x 6 source
    {0, 0, 3, 3, 6, 0, 0, 0, 0, 0, 0, 0},    // source wholly outside: nothing
    {0, 0, 3, 3, -3, 0, 0, 0, 0, 0, 0, 0},
    {8, 0, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0},    // destination wholly outside
    {-2147483647, 0, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0},
};
} // namespace

TEST(DrawContextBlend, CopiesClipToSourceAndDestination)
{
	CIxoBmp src;
	ASSERT_TRUE(src.Create(6, 6));
	for (int32_t y = 0; y < 6; ++y)
		for (int32_t x = 0; x < 6; ++x)
			Set(src, x, y, Argb(255, static_cast<uint32_t>(x), static_cast<uint32_t>(y), 1));
	for (const tagClipCase& c : s_aClipCases)
	{
		CIxoOffscreenContext ctx(8, 8);
		ctx.CopyBmp(c.x, c.y, c.w, c.h, &src, c.sx, c.sy);
		for (int32_t y = 0; y < 8; ++y)
			for (int32_t x = 0; x < 8; ++x)
			{
				const bool bInside = x >= c.iLeft && x < c.iRight && y >= c.iTop && y < c.iBottom;
				const uint32_t uExpected =
				    bInside ? Argb(255, static_cast<uint32_t>(c.iSrcX + x - c.iLeft),
				                   static_cast<uint32_t>(c.iSrcY + y - c.iTop), 1)
				            : 0;
				ASSERT_EQ(ctx.GetBmp()->GetPixel(x, y), uExpected)
				    << "copy at " << c.x << "," << c.y << " pixel " << x << "," << y;
			}
	}
}

TEST(DrawContextBlend, EmptyBitmapsAndNullSourcesAreHarmless)
{
	CIxoBmp empty;
	CIxoOffscreenContext ctx(4, 4);
	ctx.CopyBmp(0, 0, 4, 4, &empty, 0, 0);
	ctx.CopyBmpAlpha(0, 0, 4, 4, nullptr, 0.5f, 0, 0);
	ctx.CopyBmpMax(0, 0, 4, 4, &empty, 0, 0);
	EXPECT_EQ(ctx.GetBmp()->GetPixel(0, 0), 0u);

	CIxoOffscreenContext none(0, 0);
	EXPECT_EQ(none.GetBmp(), nullptr);
	none.CopyBmp(0, 0, 4, 4, ctx.GetBmp(), 0, 0);
	none.FillRect(0, 0, 4, 4);
	EXPECT_TRUE(none.Resize(3, 2));
	ASSERT_NE(none.GetBmp(), nullptr);
	EXPECT_EQ(none.GetBmp()->GetWidth(), 3);
}

namespace
{
struct tagMoveCase
{
	int32_t dx, dy;
};
} // namespace

// Moving a marked 4 x 4 block by one pixel in every direction overlaps source and destination.
TEST(DrawContextBlend, MoveRectHandlesOverlapInEveryDirection)
{
	const tagMoveCase aCases[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {2, 3}, {-3, -2}, {-1, 2}, {3, -1}};
	for (const tagMoveCase& c : aCases)
	{
		CIxoOffscreenContext ctx(10, 10);
		CIxoBmp& bmp = *ctx.GetBmp();
		for (int32_t y = 0; y < 10; ++y)
			for (int32_t x = 0; x < 10; ++x)
				Set(bmp, x, y, Argb(255, static_cast<uint32_t>(x), static_cast<uint32_t>(y), 0));
		ctx.MoveRect(tagIxoRect{3, 3, 7, 7}, c.dx, c.dy);
		for (int32_t y = 0; y < 10; ++y)
			for (int32_t x = 0; x < 10; ++x)
			{
				const bool bMoved = x >= 3 + c.dx && x < 7 + c.dx && y >= 3 + c.dy && y < 7 + c.dy;
				// Moved pixels carry their old coordinates; everything else keeps its own.
				const uint32_t uExpected = bMoved ? Argb(255, static_cast<uint32_t>(x - c.dx),
				                                         static_cast<uint32_t>(y - c.dy), 0)
				                                  : Argb(255, static_cast<uint32_t>(x), static_cast<uint32_t>(y), 0);
				ASSERT_EQ(bmp.GetPixel(x, y), uExpected) << "move " << c.dx << "," << c.dy << " at " << x << "," << y;
			}
	}
}

TEST(DrawContextBlend, MoveRectClipsAtTheEdges)
{
	CIxoOffscreenContext ctx(6, 1);
	CIxoBmp& bmp = *ctx.GetBmp();
	for (int32_t x = 0; x < 6; ++x)
		Set(bmp, x, 0, static_cast<uint32_t>(x + 1));
	// Off the left edge: the source starts further in.
	ctx.MoveRect(tagIxoRect{-4, 0, 4, 1}, -2, 0);
	const uint32_t aLeft[] = {3, 4, 3, 4, 5, 6};
	for (int32_t x = 0; x < 6; ++x)
		EXPECT_EQ(bmp.GetPixel(x, 0), aLeft[x]) << x;
	// Off the right edge: less is moved.
	ctx.MoveRect(tagIxoRect{2, 0, 9, 1}, 3, 0);
	const uint32_t aRight[] = {3, 4, 3, 4, 5, 3};
	for (int32_t x = 0; x < 6; ++x)
		EXPECT_EQ(bmp.GetPixel(x, 0), aRight[x]) << x;
	ctx.MoveRect(tagIxoRect{0, 0, 6, 1}, 100, 0);
	ctx.MoveRect(tagIxoRect{0, 0, 6, 1}, -2147483647, 0);
	EXPECT_EQ(bmp.GetPixel(0, 0), 3u);
}
