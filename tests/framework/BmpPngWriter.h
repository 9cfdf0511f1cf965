/*
 * Turns a plain description of an image into encoded PNG bytes. WriteTestPng passes the header,
 * palette, transparency and rows to libpng, whose write callback appends the output to a vector.
 * Rows are not converted, so the caller packs them to suit the bit depth and colour type.
 */
#pragma once

// Writes small PNG fixtures in memory with libpng, for the loader tests.

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <vector>

struct tagTestPng
{
	uint32_t iWidth = 0;
	uint32_t iHeight = 0;
	int iBitDepth = 8;
	int iColorType = PNG_COLOR_TYPE_RGB;
	bool bInterlaced = false;
	std::vector<std::vector<uint8_t>> rows;  // packed as the file stores them
	std::vector<png_color> palette;
	// May be shorter than the palette; the remaining entries are opaque.
	std::vector<uint8_t> trnsAlpha;  // palette alpha entries
	bool bGreyTrns = false;
	// Read only when bGreyTrns is set, since 0 is itself a valid grey.
	uint16_t iGreyTrns = 0;
};

inline void OnTestPngWrite(png_structp png, png_bytep pData, png_size_t iLength)
{
	// The vector registered through png_set_write_fn.
	auto* pOut = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
	pOut->insert(pOut->end(), pData, pData + iLength);
}

inline void OnTestPngFlush(png_structp)
{
}

// Empty when libpng refuses the description.
inline std::vector<uint8_t> WriteTestPng(const tagTestPng& spec)
{
	std::vector<uint8_t> out;
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop info = png_create_info_struct(png);
	std::vector<png_bytep> rows;
	for (const auto& row : spec.rows)
		rows.push_back(const_cast<png_bytep>(row.data()));
	// libpng reports errors by jumping back here. The vectors are declared above, so the jump
	// skips no destructor.
	if (setjmp(png_jmpbuf(png)))
	{
		png_destroy_write_struct(&png, &info);
		return {};
	}
	png_set_write_fn(png, &out, OnTestPngWrite, OnTestPngFlush);
	png_set_IHDR(png, info, spec.iWidth, spec.iHeight, spec.iBitDepth, spec.iColorType,
	             spec.bInterlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
	             PNG_FILTER_TYPE_DEFAULT);
	if (!spec.palette.empty())
		png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
	if (!spec.trnsAlpha.empty())
		png_set_tRNS(png, info, spec.trnsAlpha.data(), static_cast<int>(spec.trnsAlpha.size()), nullptr);
	if (spec.bGreyTrns)
	{
		png_color_16 colour{};
		colour.gray = spec.iGreyTrns;
		png_set_tRNS(png, info, nullptr, 0, &colour);
	}
	png_write_info(png, info);
	if (spec.bInterlaced)
		png_set_interlace_handling(png);
	// Reads iHeight row pointers, so rows must hold that many.
	png_write_image(png, rows.data());
	png_write_end(png, info);
	png_destroy_write_struct(&png, &info);
	return out;
}
