#include "framework/IxoBmp.h"
#include "framework/IxoOffscreenContext.h"
#include "platform/IxoPlatformText.h"
#include "platform/juce/IxoJucePlatform.h"
#include "platform/juce/IxoJuceText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace
{
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

struct tagInkBox
{
	int32_t iLeft = INT32_MAX;
	int32_t iTop = INT32_MAX;
	int32_t iRight = INT32_MIN;
	int32_t iBottom = INT32_MIN;
	int32_t iCount = 0;
};

// The box around every pixel darker than mid grey.
tagInkBox FindInk(CIxoBmp& bmp)
{
	tagInkBox box;
	for (int32_t y = 0; y < bmp.GetHeight(); ++y)
		for (int32_t x = 0; x < bmp.GetWidth(); ++x)
		{
			const uint32_t p = bmp.GetPixel(x, y);
			if (((p >> 16) & 0xFF) >= 128)
				continue;
			box.iLeft = std::min(box.iLeft, x);
			box.iTop = std::min(box.iTop, y);
			box.iRight = std::max(box.iRight, x);
			box.iBottom = std::max(box.iBottom, y);
			++box.iCount;
		}
	return box;
}

class JuceText : public ::testing::Test
{
protected:
	void SetUp() override { IxoRegisterJuceText(); }
	void TearDown() override { IxoSetPlatformTextRenderer(nullptr); }

	// Dark text on white, baseline at (x, y).
	tagInkBox Draw(const char* pText, float x, float y, const char* pFont = "DejaVu Sans", float fSize = 20.0f)
	{
		CIxoOffscreenContext ctx(240, 80);
		EXPECT_NE(ctx.GetBmp(), nullptr);
		ctx.SetBrushColor(kWhite);
		ctx.FillRect(0, 0, 240, 80);
		ctx.SetBrushColor(kBlack);
		ctx.SetFont(pFont, fSize);
		ctx.DrawText(x, y, pText, static_cast<int32_t>(std::char_traits<char>::length(pText)));
		return FindInk(*ctx.GetBmp());
	}

	// The toolkit is initialised the way the application runs it.
	CIxoJucePlatform m_platform;
};
} // namespace

TEST_F(JuceText, DarkTextOnWhiteSitsOnTheBaselineRightOfThePen)
{
	const tagInkBox box = Draw("Hello", 20.0f, 50.0f);
	ASSERT_GT(box.iCount, 60) << "no text was drawn";
	// Capitals of a 20-pixel em rise about 15 pixels above the baseline; nothing hangs below it.
	EXPECT_GE(box.iLeft, 20);
	EXPECT_LE(box.iLeft, 24);
	EXPECT_GE(box.iTop, 50 - 18);
	EXPECT_LE(box.iTop, 50 - 12);
	EXPECT_GE(box.iBottom, 48);
	EXPECT_LE(box.iBottom, 50);
	// Five letters of a 20-pixel font: wider than 40, far narrower than the bitmap.
	EXPECT_GE(box.iRight, 20 + 40);
	EXPECT_LE(box.iRight, 20 + 70);
}

TEST_F(JuceText, DescendersReachBelowTheBaselineAndTextFollowsThePen)
{
	const tagInkBox plain = Draw("Hello", 20.0f, 50.0f);
	const tagInkBox descending = Draw("gy", 20.0f, 50.0f);
	EXPECT_GT(descending.iBottom, 50 + 2);
	EXPECT_LE(descending.iBottom, 50 + 7);

	// The same text drawn 30 pixels right and 10 up moves by exactly that.
	const tagInkBox moved = Draw("Hello", 50.0f, 40.0f);
	EXPECT_EQ(moved.iLeft, plain.iLeft + 30);
	EXPECT_EQ(moved.iRight, plain.iRight + 30);
	EXPECT_EQ(moved.iTop, plain.iTop - 10);
	EXPECT_EQ(moved.iBottom, plain.iBottom - 10);
	EXPECT_EQ(moved.iCount, plain.iCount);
}

TEST_F(JuceText, UnknownFontFallsBackAndSpacingWidensTheText)
{
	const tagInkBox fallback = Draw("Hello", 20.0f, 50.0f, "No Such Font Family");
	EXPECT_GT(fallback.iCount, 60);

	CIxoOffscreenContext ctx(240, 80);
	ctx.SetBrushColor(kWhite);
	ctx.FillRect(0, 0, 240, 80);
	ctx.SetBrushColor(kBlack);
	ctx.SetFont("DejaVu Sans", 20.0f);
	ctx.SetFontCharacterSpacing(6.0f);
	ctx.DrawText(20.0f, 50.0f, "Hello", 5);
	const tagInkBox spaced = FindInk(*ctx.GetBmp());
	const tagInkBox plain = Draw("Hello", 20.0f, 50.0f);
	// Four gaps of 6 pixels each.
	EXPECT_GE(spaced.iRight - plain.iRight, 4 * 6 - 1);
	EXPECT_LE(spaced.iRight - plain.iRight, 4 * 6 + 1);
	EXPECT_EQ(spaced.iLeft, plain.iLeft);
}

TEST_F(JuceText, MaskDescribesOriginAndBaseline)
{
	tagIxoPlatformTextStyle style;
	style.font = "DejaVu Sans";
	style.size = 20.0f;
	tagIxoPlatformTextMask mask;
	ASSERT_TRUE(IxoPlatformRenderText("H", style, mask));
	ASSERT_EQ(mask.coverage.size(), static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height));
	ASSERT_GT(mask.baseline, 10);
	ASSERT_LT(mask.baseline, mask.height);
	// No ink of a capital H below the row just under the baseline.
	for (int32_t y = mask.baseline + 1; y < mask.height; ++y)
		for (int32_t x = 0; x < mask.width; ++x)
			EXPECT_EQ(mask.coverage[static_cast<size_t>(y * mask.width + x)], 0) << x << "," << y;
	EXPECT_FALSE(IxoPlatformRenderText("", style, mask));
}
