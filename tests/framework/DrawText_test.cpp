#include "framework/IxoBmp.h"
#include "framework/IxoOffscreenContext.h"
#include "platform/IxoPlatformText.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t kInk = 0xFF102030u;

// A renderer that answers a fixed mask and records what it was asked.
class CFakeTextRenderer
{
public:
	CFakeTextRenderer()
	{
		IxoSetPlatformTextRenderer([this](const std::string& utf8, const tagIxoPlatformTextStyle& style,
		                                  tagIxoPlatformTextMask& mask) {
			m_asTexts.push_back(utf8);
			m_lastStyle = style;
			mask = m_mask;
			return m_bAnswer;
		});
	}
	~CFakeTextRenderer() { IxoSetPlatformTextRenderer(nullptr); }
	CFakeTextRenderer(const CFakeTextRenderer&) = delete;
	CFakeTextRenderer& operator=(const CFakeTextRenderer&) = delete;

	// Rows of '#' (255), '+' (128) and '.' (0).
	void SetMask(std::initializer_list<const char*> rows, int32_t iOriginX, int32_t iBaseline)
	{
		m_mask = tagIxoPlatformTextMask{};
		m_mask.height = static_cast<int32_t>(rows.size());
		for (const char* row : rows)
		{
			m_mask.width = static_cast<int32_t>(std::string(row).size());
			for (const char* p = row; *p != 0; ++p)
				m_mask.coverage.push_back(*p == '#' ? 255 : *p == '+' ? 128 : 0);
		}
		m_mask.originX = iOriginX;
		m_mask.baseline = iBaseline;
	}

	tagIxoPlatformTextMask m_mask;
	bool m_bAnswer = true;
	std::vector<std::string> m_asTexts;
	tagIxoPlatformTextStyle m_lastStyle;
};

// '#' the ink exactly, '+' the ink at half coverage, '.' untouched, '?' anything else.
std::string Picture(CIxoBmp& bmp)
{
	std::string s;
	for (int32_t y = 0; y < bmp.GetHeight(); ++y)
	{
		for (int32_t x = 0; x < bmp.GetWidth(); ++x)
		{
			const uint32_t p = bmp.GetPixel(x, y);
			s += p == kInk ? '#' : p == 0 ? '.' : p == ((kInk & 0x00FFFFFFu) | 0x80000000u) ? '+' : '?';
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

TEST(DrawText, WithoutARendererNothingIsDrawn)
{
	IxoSetPlatformTextRenderer(nullptr);
	CIxoOffscreenContext ctx(8, 8);
	ctx.SetBrushColor(kInk);
	ctx.DrawText(1.0f, 6.0f, "Hello", 5);
	EXPECT_EQ(Picture(*ctx.GetBmp()), Rows({"........", "........", "........", "........", "........", "........",
	                                        "........", "........"}));
}

TEST(DrawText, MaskLandsWithItsOriginOnThePenAndItsBaselineOnY)
{
	CFakeTextRenderer renderer;
	// The pen starts one column into the mask; the baseline is the top of row 3 (one descender row).
	renderer.SetMask({"#..", "#+.", "###", ".#."}, 1, 3);
	CIxoOffscreenContext ctx(7, 6);
	ctx.SetBrushColor(kInk);
	ctx.SetFont("DejaVu Sans", 9.0f);
	ctx.SetFontCharacterSpacing(0.5f);
	ctx.DrawText(3.0f, 4.0f, "Ab", 2);
	EXPECT_EQ(Picture(*ctx.GetBmp()), Rows({".......", "..#....", "..#+...", "..###..", "...#...", "......."}));
	ASSERT_EQ(renderer.m_asTexts.size(), 1u);
	EXPECT_EQ(renderer.m_asTexts[0], "Ab");
	EXPECT_EQ(renderer.m_lastStyle.font, "DejaVu Sans");
	EXPECT_EQ(renderer.m_lastStyle.size, 9.0f);
	EXPECT_EQ(renderer.m_lastStyle.spacing, 0.5f);
}

TEST(DrawText, TextIsCutAtItsLengthAndAtANulAndNonUtf8IsMacRoman)
{
	CFakeTextRenderer renderer;
	renderer.SetMask({"#"}, 0, 1);
	CIxoOffscreenContext ctx(4, 4);
	struct tagCase
	{
		const char* pText;
		int32_t iLength;
		const char* pExpected;
	};
	const tagCase aCases[] = {
		{"Volume", 3, "Vol"},
		{"ab\0cd", 5, "ab"},
		{"Caf\xC3\xA9", 5, "Caf\xC3\xA9"},          // UTF-8 stays as it is
		{"Caf\x8E", 4, "Caf\xC3\xA9"},              // Mac Roman e acute
		{"\xA5 \xDB \xD0", 5, "\xE2\x80\xA2 \xE2\x82\xAC \xE2\x80\x93"}, // bullet, euro, en dash
		{"\xC3", 1, "\xE2\x88\x9A"},                // a lone lead byte is not UTF-8: square root
	};
	for (const tagCase& c : aCases)
		ctx.DrawText(0.0f, 1.0f, c.pText, c.iLength);
	ASSERT_EQ(renderer.m_asTexts.size(), std::size(aCases));
	for (size_t i = 0; i < std::size(aCases); ++i)
		EXPECT_EQ(renderer.m_asTexts[i], aCases[i].pExpected) << "case " << i;

	// Nothing to draw asks for nothing.
	ctx.DrawText(0.0f, 1.0f, "", 4);
	ctx.DrawText(0.0f, 1.0f, "abc", 0);
	ctx.DrawText(0.0f, 1.0f, nullptr, 3);
	EXPECT_EQ(renderer.m_asTexts.size(), std::size(aCases));
}

TEST(DrawText, MaskIsClippedToTheBitmapAndBrokenMasksDrawNothing)
{
	CFakeTextRenderer renderer;
	renderer.SetMask({"####", "####", "####"}, 0, 3);
	CIxoOffscreenContext ctx(4, 3);
	ctx.SetBrushColor(kInk);
	// Half outside on the left and the top; far outside and invalid positions draw nothing.
	ctx.DrawText(-2.0f, 2.0f, "x", 1);
	ctx.DrawText(1.0e12f, 2.0f, "x", 1);
	ctx.DrawText(2.0f, -1.0e12f, "x", 1);
	EXPECT_EQ(Picture(*ctx.GetBmp()), Rows({"##..", "##..", "...."}));

	// A mask whose bytes do not match its size, or a failed rendering, is not drawn.
	ctx.ClearRect(0, 0, 4, 3);
	renderer.m_mask.coverage.resize(5);
	ctx.DrawText(0.0f, 3.0f, "x", 1);
	renderer.SetMask({"####"}, 0, 1);
	renderer.m_bAnswer = false;
	ctx.DrawText(0.0f, 3.0f, "x", 1);
	EXPECT_EQ(Picture(*ctx.GetBmp()), Rows({"....", "....", "...."}));
}
