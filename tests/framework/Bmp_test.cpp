/*
 * Checks a bitmap's creation, locking, pixel access, PNG loading and colour filtering against
 * values worked out by hand. PngCases pairs image descriptions for WriteTestPng with the pixels a
 * load must give. One test loads the whole table, while the corruption test takes its last entry
 * and the file test its second, so reordering the table changes what those two check.
 */
#include "foundation/IxoResourceFile.h"
#include "framework/IxoBmp.h"

#include "BmpPngWriter.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace
{
// Components are not masked, so each must be at most 255. Argb(128, 0, 255, 0) gives 0x8000FF00.
uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
	return (a << 24) | (r << 16) | (g << 8) | b;
}

// Expected pixels run row by row: at width 3, index 5 is (2, 1). A failed ASSERT leaves only this
// helper, and the calling test carries on.
void ExpectPixels(CIxoBmp& bmp, const std::vector<uint32_t>& expected, const char* pWhat)
{
	const auto iWidth = static_cast<size_t>(bmp.GetWidth());
	// Also guards the division below: a zero width passes only with an empty list, and then the
	// loop never runs.
	ASSERT_EQ(iWidth * static_cast<size_t>(bmp.GetHeight()), expected.size()) << pWhat;
	for (size_t i = 0; i < expected.size(); ++i)
	{
		const auto x = static_cast<int32_t>(i % iWidth);
		const auto y = static_cast<int32_t>(i / iWidth);
		ASSERT_EQ(bmp.GetPixel(x, y), expected[i]) << pWhat << " at " << x << "," << y;
	}
}

// The pixel of an RGBA test image at (x, y): every value distinct.
uint32_t Pattern(uint32_t x, uint32_t y)
{
	// Each channel stays within a byte for the 9 x 7 image: the last pixel, (8, 6), is Argb(160,
	// 81, 140, 66).
	return Argb(40 + 20 * y, 10 * x + 1, 200 - 10 * y, 3 * x + 7 * y);
}
} // namespace

TEST(Bmp, CreateLockAndRowBytes)
{
	CIxoBmp bmp;
	EXPECT_TRUE(bmp.IsEmpty());
	// Locking an empty bitmap yields null and does not raise the count.
	EXPECT_EQ(bmp.LockPixels(), nullptr);
	EXPECT_EQ(bmp.GetLockCount(), 0);

	ASSERT_TRUE(bmp.Create(10, 10));
	// Ten pixels of four bytes need 40; the stride may be larger, so addresses must use
	// GetRowBytes.
	EXPECT_GE(bmp.GetRowBytes(), 40);
	for (int32_t y = 0; y < 10; ++y)
		for (int32_t x = 0; x < 10; ++x)
			ASSERT_EQ(bmp.GetPixel(x, y), 0u);
	// Coordinates outside the bitmap read as 0.
	EXPECT_EQ(bmp.GetPixel(-1, 0), 0u);
	EXPECT_EQ(bmp.GetPixel(10, 0), 0u);

	auto* pBits = static_cast<uint8_t*>(bmp.LockPixels());
	ASSERT_NE(pBits, nullptr);
	// Locks nest, and each one raises the count.
	EXPECT_NE(bmp.LockPixels(), nullptr);
	EXPECT_EQ(bmp.GetLockCount(), 2);
	// Bytes blue, green, red, alpha at the row's stride.
	uint8_t* p = pBits + 3 * bmp.GetRowBytes() + 2 * 4;
	p[0] = 0x11;
	p[1] = 0x22;
	p[2] = 0x33;
	p[3] = 0x44;
	EXPECT_EQ(bmp.GetPixel(2, 3), 0x44332211u);
	bmp.UnlockPixels();
	bmp.UnlockPixels();
	// One unlock more than there were locks; the count stops at 0 and does not go negative.
	bmp.UnlockPixels();
	EXPECT_EQ(bmp.GetLockCount(), 0);

	ASSERT_TRUE(bmp.Resize(3, 2));
	EXPECT_EQ(bmp.GetWidth(), 3);
	EXPECT_EQ(bmp.GetHeight(), 2);
	EXPECT_EQ(bmp.GetPixel(2, 1), 0u);
	// A refused size also discards the 3 x 2 image made above, as the IsEmpty check shows.
	EXPECT_FALSE(bmp.Create(0, 5));
	EXPECT_FALSE(bmp.Create(CIxoBmp::kMaxSide + 1, 1));
	EXPECT_TRUE(bmp.IsEmpty());
	EXPECT_FALSE(bmp.Load(128));
}

namespace
{
struct tagPngCase
{
	const char* pName;
	tagTestPng png;
	std::vector<uint32_t> expected;
};

std::vector<tagPngCase> PngCases()
{
	std::vector<tagPngCase> cases;
	{
		tagPngCase c{"palette with transparency", {}, {}};
		c.png.iWidth = 3;
		c.png.iHeight = 2;
		c.png.iBitDepth = 2;
		c.png.iColorType = PNG_COLOR_TYPE_PALETTE;
		c.png.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}};
		// Covers only the first two palette entries; entries 2 and 3 are expected with alpha 255.
		c.png.trnsAlpha = {0, 128};
		// 2-bit indices 0 1 2 / 3 2 1, packed from the high bits.
		c.png.rows = {{0b00011000}, {0b11100100}};
		// The fully transparent pixel keeps its red, because loading must not multiply colour by
		// alpha.
		c.expected = {Argb(0, 255, 0, 0),   Argb(128, 0, 255, 0), Argb(255, 0, 0, 255),
		              Argb(255, 10, 20, 30), Argb(255, 0, 0, 255), Argb(128, 0, 255, 0)};
		cases.push_back(c);
	}
	{
		tagPngCase c{"rgb", {}, {}};
		c.png.iWidth = 2;
		c.png.iHeight = 1;
		c.png.rows = {{1, 2, 3, 250, 128, 0}};
		c.expected = {Argb(255, 1, 2, 3), Argb(255, 250, 128, 0)};
		cases.push_back(c);
	}
	{
		tagPngCase c{"rgba 16 bit", {}, {}};
		c.png.iWidth = 2;
		c.png.iHeight = 1;
		c.png.iBitDepth = 16;
		c.png.iColorType = PNG_COLOR_TYPE_RGB_ALPHA;
		// Samples are 16 bits, high byte first, and the expected result keeps just the high byte:
		// 0x12FF becomes 0x12, not a rounded 0x13.
		c.png.rows = {{0x12, 0xFF, 0x34, 0x00, 0x56, 0x80, 0x78, 0x01, 0xFF, 0xFF, 0x00, 0xFF, 0x80, 0x00, 0x00, 0x00}};
		c.expected = {Argb(0x78, 0x12, 0x34, 0x56), Argb(0x00, 0xFF, 0x00, 0x80)};
		cases.push_back(c);
	}
	{
		tagPngCase c{"grey 1 bit", {}, {}};
		c.png.iWidth = 9;
		c.png.iHeight = 1;
		c.png.iBitDepth = 1;
		c.png.iColorType = PNG_COLOR_TYPE_GRAY;
		// Nine pixels need a second byte, of which only the top bit is used.
		c.png.rows = {{0b10100000, 0b10000000}};
		const uint32_t w = Argb(255, 255, 255, 255), k = Argb(255, 0, 0, 0);
		c.expected = {w, k, w, k, k, k, k, k, w};
		cases.push_back(c);
	}
	{
		tagPngCase c{"grey 8 bit with a transparent grey", {}, {}};
		c.png.iWidth = 3;
		c.png.iHeight = 1;
		c.png.iColorType = PNG_COLOR_TYPE_GRAY;
		c.png.rows = {{0, 77, 255}};
		c.png.bGreyTrns = true;
		// The matching grey gets alpha 0 but keeps its colour value.
		c.png.iGreyTrns = 77;
		c.expected = {Argb(255, 0, 0, 0), Argb(0, 77, 77, 77), Argb(255, 255, 255, 255)};
		cases.push_back(c);
	}
	{
		tagPngCase c{"grey with alpha", {}, {}};
		c.png.iWidth = 2;
		c.png.iHeight = 1;
		c.png.iColorType = PNG_COLOR_TYPE_GRAY_ALPHA;
		c.png.rows = {{200, 50, 9, 255}};
		c.expected = {Argb(50, 200, 200, 200), Argb(255, 9, 9, 9)};
		cases.push_back(c);
	}
	{
		tagPngCase c{"interlaced rgba", {}, {}};
		// Large enough for all seven Adam7 passes to hold pixels, with neither side a multiple of
		// eight.
		c.png.iWidth = 9;
		c.png.iHeight = 7;
		c.png.iColorType = PNG_COLOR_TYPE_RGB_ALPHA;
		c.png.bInterlaced = true;
		for (uint32_t y = 0; y < 7; ++y)
		{
			std::vector<uint8_t> row;
			for (uint32_t x = 0; x < 9; ++x)
			{
				const uint32_t p = Pattern(x, y);
				// Reorders the packed ARGB value into the file's red, green, blue, alpha.
				row.insert(row.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
				                       static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24)});
				c.expected.push_back(p);
			}
			c.png.rows.push_back(row);
		}
		cases.push_back(c);
	}
	return cases;
}
} // namespace

TEST(Bmp, LoadsEveryPngKindAsStraightBgra)
{
	for (const tagPngCase& c : PngCases())
	{
		const std::vector<uint8_t> data = WriteTestPng(c.png);
		// An empty result means libpng rejected the fixture itself, not that the loader failed.
		ASSERT_FALSE(data.empty()) << c.pName;
		CIxoBmp bmp;
		ASSERT_TRUE(bmp.LoadPNGFromMemory(data.data(), data.size())) << c.pName;
		EXPECT_EQ(bmp.GetWidth(), static_cast<int32_t>(c.png.iWidth)) << c.pName;
		EXPECT_EQ(bmp.GetLockCount(), 0) << c.pName;
		EXPECT_FALSE(bmp.IsAlphaPreMultiplied()) << c.pName;
		ExpectPixels(bmp, c.expected, c.pName);
	}
}

TEST(Bmp, TruncatedOrCorruptPngFailsAndLeavesTheBitmapEmpty)
{
	const std::vector<uint8_t> data = WriteTestPng(PngCases().back().png);
	ASSERT_FALSE(data.empty());
	CIxoBmp bmp;
	// Every proper prefix of the stream: the image data or its end chunk is missing.
	for (size_t n = 0; n + 1 < data.size(); ++n)
	{
		// A copy of exactly n bytes, so a read past it would be caught by the sanitizer build.
		const std::vector<uint8_t> prefix(data.begin(), data.begin() + static_cast<ptrdiff_t>(n));
		// Refilled each round, so the IsEmpty check proves that the failed load cleared an
		// existing image.
		ASSERT_TRUE(bmp.Create(2, 2));
		ASSERT_FALSE(bmp.LoadPNGFromMemory(prefix.data(), prefix.size())) << n;
		ASSERT_TRUE(bmp.IsEmpty()) << n;
		ASSERT_EQ(bmp.GetWidth(), 0);
	}
	// A flipped bit in the image data breaks its checksum.
	std::vector<uint8_t> corrupt = data;
	// The stream ends with the 12-byte end chunk, preceded by the data chunk's 4-byte CRC, so 20
	// bytes from the end still lies within the data.
	corrupt[data.size() - 20] ^= 0x10;
	EXPECT_FALSE(bmp.LoadPNGFromMemory(corrupt.data(), corrupt.size()));
	EXPECT_FALSE(bmp.LoadPNGFromMemory(nullptr, 100));

	// A header that claims a 16384 x 16384 image backed by a few bytes is refused before
	// anything that size is made.
	tagTestPng big;
	big.iWidth = 4;
	big.iHeight = 1;
	big.rows = {std::vector<uint8_t>(12, 0)};
	std::vector<uint8_t> forged = WriteTestPng(big);
	// The signature takes 8 bytes and the header chunk 25, so the patches below stay inside the
	// header.
	ASSERT_GT(forged.size(), 33u);
	// Width and height sit at bytes 16 and 20; the header's checksum follows at 29.
	const uint8_t aSide[] = {0, 0, 0x40, 0};
	std::copy(aSide, aSide + 4, forged.begin() + 16);
	std::copy(aSide, aSide + 4, forged.begin() + 20);
	// A PNG checksum covers the chunk's type and data, here 4 + 13 bytes from offset 12. Without a
	// matching one, the file could be refused for its checksum and the size limit would go
	// untested.
	const uint32_t uCrc = static_cast<uint32_t>(crc32(0, forged.data() + 12, 17));
	// Stored high byte first.
	for (int i = 0; i < 4; ++i)
		forged[29 + static_cast<size_t>(i)] = static_cast<uint8_t>(uCrc >> (24 - 8 * i));
	EXPECT_FALSE(bmp.LoadPNGFromMemory(forged.data(), forged.size()));
	EXPECT_TRUE(bmp.IsEmpty());
}

TEST(Bmp, LoadsFromFileAndResourceName)
{
	// The process id keeps parallel runs out of each other's folder.
	const std::filesystem::path folder =
	    std::filesystem::temp_directory_path() / ("lyrant-bmp-test-" + std::to_string(::getpid()));
	std::filesystem::create_directories(folder);
	const std::vector<uint8_t> data = WriteTestPng(PngCases()[1].png);
	{
		FILE* pFile = std::fopen((folder / "BG_ArpEdit.png").c_str(), "wb");
		ASSERT_NE(pFile, nullptr);
		std::fwrite(data.data(), 1, data.size(), pFile);
		std::fclose(pFile);
	}
	CIxoBmp bmp;
	// A caller's buffer that is too small is not used.
	uint8_t acSmall[8];
	ASSERT_TRUE(bmp.LoadPNGFromFile((folder / "BG_ArpEdit.png").c_str(), acSmall, sizeof acSmall));
	EXPECT_EQ(bmp.GetPixel(1, 0), Argb(255, 250, 128, 0));
	std::vector<uint8_t> large(4096);
	ASSERT_TRUE(bmp.LoadPNGFromFile((folder / "BG_ArpEdit.png").c_str(), large.data(), 4096));
	EXPECT_FALSE(bmp.LoadPNGFromFile((folder / "missing.png").c_str(), nullptr, 0));

	IxoMacSetBundle(folder.c_str());
	// The name is given without folder or extension, and resolves to the PNG written above.
	EXPECT_TRUE(bmp.LoadPNG("BG_ArpEdit", nullptr, 0));
	EXPECT_EQ(bmp.GetPixel(0, 0), Argb(255, 1, 2, 3));
	EXPECT_TRUE(bmp.Load("BG_ArpEdit"));
	EXPECT_FALSE(bmp.LoadPNG("BG_Missing", nullptr, 0));
	EXPECT_TRUE(bmp.IsEmpty());
	IxoMacSetBundle("");
	std::filesystem::remove_all(folder);
}

TEST(Bmp, FilterColorAndPremultiply)
{
	CIxoBmp src;
	ASSERT_TRUE(src.Create(2, 2));
	{
		// The inner block ends the lock before the bitmap is used as a source.
		CIxoBmpLock lock(&src);
		lock.GetRow(1)[1] = Argb(255, 200, 100, 10);
	}
	CIxoBmp dst;
	ASSERT_TRUE(dst.Create(2, 2));
	dst.FilterColor(Argb(128, 255, 0, 64), &src, 1, 1);
	// Source pixel (1, 1) lands on (0, 0). Each channel is multiplied by the filter's and shifted
	// right by 8: 255 * 128 gives 127, 200 * 255 gives 199, and 10 * 64 gives 2. A filter value of
	// 255 therefore still darkens slightly.
	EXPECT_EQ(dst.GetPixel(0, 0), Argb(127, 199, 0, 2));
	// Pixels beyond the source are transparent rather than read from outside it.
	EXPECT_EQ(dst.GetPixel(1, 0), 0u);
	EXPECT_EQ(dst.GetPixel(0, 1), 0u);

	dst.MakeAlphaPreMultiplied();
	EXPECT_TRUE(dst.IsAlphaPreMultiplied());
	// Colours are scaled by alpha plus one, here 128, giving red 99 and blue 1, while alpha itself
	// stays 127.
	EXPECT_EQ(dst.GetPixel(0, 0), Argb(127, (199 * 128) >> 8, 0, (2 * 128) >> 8));
}
