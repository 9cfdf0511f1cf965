/*
 * Turns PNG bytes into a bitmap through libpng and has helpers to find and load the file that
 * holds them. IxoDecodePng checks the signature, attaches a memory cursor, lets ReadPngHeader
 * settle the pixel layout, creates the bitmap and has ReadPngRows decode straight into its rows.
 * Errors arrive as long jumps, so the header and row calls sit in two small functions, each with
 * its own setjmp.
 */
#include "framework/IxoPngReader.h"

#include "framework/IxoBmp.h"
#include "foundation/IxoFile.h"
#include "foundation/IxoResourceFile.h"

#include <png.h>

#include <climits>
#include <csetjmp>
#include <cstring>
#include <memory>

namespace
{
// Deflate cannot shrink data by more than about 1032:1, so a stream shorter than the
// image's raw size over this ratio cannot hold the image; refusing it early keeps a
// forged header from making a huge bitmap.
constexpr uint64_t kMaxDeflateRatio = 1040;

struct tagPngCursor
{
	const uint8_t* pData;
	size_t iLength;
	size_t iPosition;
};

void OnPngRead(png_structp png, png_bytep pOut, png_size_t iCount)
{
	auto* pCursor = static_cast<tagPngCursor*>(png_get_io_ptr(png));
	// Compared by subtraction, since iPosition never exceeds iLength while a sum could overflow.
	// png_error does not return, so the copy runs just when enough bytes remain.
	if (iCount > pCursor->iLength - pCursor->iPosition)
		png_error(png, "truncated");
	std::memcpy(pOut, pCursor->pData + pCursor->iPosition, iCount);
	pCursor->iPosition += iCount;
}

void OnPngError(png_structp png, png_const_charp)
{
	// libpng needs its error handler not to return; the jump lands in the setjmp of the running
	// helper, which then answers false.
	png_longjmp(png, 1);
}

// With no handler given, libpng would print its warnings to stderr.
void OnPngWarning(png_structp, png_const_charp)
{
}

// Frees both libpng structs together. The info struct is made after png, so the unique_ptr holds
// this deleter by reference and sees pInfo once it is set.
struct tagPngReadDeleter
{
	png_infop pInfo = nullptr;
	void operator()(png_structp png)
	{
		png_destroy_read_struct(&png, pInfo != nullptr ? &pInfo : nullptr, nullptr);
	}
};

// The header and the conversions; no object with a destructor lives in this frame,
// so libpng's long jump out of it is harmless.
bool ReadPngHeader(png_structp png, png_infop info, size_t iLength, png_uint_32& iWidth, png_uint_32& iHeight)
{
	if (setjmp(png_jmpbuf(png)))
		return false;
	png_read_info(png, info);
	int iBitDepth = 0;
	int iColorType = 0;
	int iInterlace = 0;
	png_get_IHDR(png, info, &iWidth, &iHeight, &iBitDepth, &iColorType, &iInterlace, nullptr, nullptr);
	// A filter byte precedes each row. A 4000 x 4000 RGBA image with 8-bit samples has 16001 *
	// 4000 = 64004000 raw bytes, so a stream shorter than 61542 bytes is refused.
	const uint64_t iRawBytes = static_cast<uint64_t>(png_get_rowbytes(png, info) + 1) * iHeight;
	if (iRawBytes / kMaxDeflateRatio > iLength)
		return false;

	const bool bHasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
	if (bHasTrns)
		png_set_tRNS_to_alpha(png);
	if (iColorType == PNG_COLOR_TYPE_PALETTE)
		png_set_palette_to_rgb(png);
	if (iColorType == PNG_COLOR_TYPE_GRAY && iBitDepth < 8)
		png_set_expand_gray_1_2_4_to_8(png);
	if (iBitDepth == 16)
		png_set_strip_16(png);
	if (iColorType == PNG_COLOR_TYPE_GRAY || iColorType == PNG_COLOR_TYPE_GRAY_ALPHA)
		png_set_gray_to_rgb(png);
	if ((iColorType & PNG_COLOR_MASK_ALPHA) == 0 && !bHasTrns)
		png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
	png_set_bgr(png);
	png_set_interlace_handling(png);
	png_read_update_info(png, info);
	// The bitmap's rows hold 4 bytes a pixel; with a longer row libpng would write past them.
	return png_get_rowbytes(png, info) == static_cast<png_size_t>(iWidth) * 4;
}

bool ReadPngRows(png_structp png, png_bytepp ppRows)
{
	// The jump target set in ReadPngHeader ended with that call, so a new one is needed before
	// libpng runs again.
	if (setjmp(png_jmpbuf(png)))
		return false;
	png_read_image(png, ppRows);
	// Reads on to the end chunk, so a stream cut off after the pixel data fails too.
	png_read_end(png, nullptr);
	return true;
}
} // namespace

bool IxoDecodePng(const uint8_t* pData, size_t iLength, CIxoBmp& bmp)
{
	if (pData == nullptr || iLength < 8 || png_sig_cmp(pData, 0, 8) != 0)
		return false;
	tagPngReadDeleter deleter;
	std::unique_ptr<png_struct, tagPngReadDeleter&> png(
	    png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning), deleter);
	if (png == nullptr)
		return false;
	deleter.pInfo = png_create_info_struct(png.get());
	if (deleter.pInfo == nullptr)
		return false;
	// Has to precede the header read: a larger image then raises a libpng error before any bitmap
	// is made.
	png_set_user_limits(png.get(), CIxoBmp::kMaxSide, CIxoBmp::kMaxSide);

	tagPngCursor cursor{pData, iLength, 0};
	png_set_read_fn(png.get(), &cursor, OnPngRead);
	png_uint_32 iWidth = 0;
	png_uint_32 iHeight = 0;
	if (!ReadPngHeader(png.get(), deleter.pInfo, iLength, iWidth, iHeight))
		return false;
	if (!bmp.Create(static_cast<int32_t>(iWidth), static_cast<int32_t>(iHeight)))
		return false;

	CIxoBmpLock lock(&bmp);
	if (!lock)
		return false;
	std::unique_ptr<png_bytep[]> ppRows(new png_bytep[iHeight]);
	for (png_uint_32 y = 0; y < iHeight; ++y)
		ppRows[y] = reinterpret_cast<png_bytep>(lock.GetRow(static_cast<int32_t>(y)));
	// A failure here leaves bmp already recreated, possibly with part of the rows decoded.
	return ReadPngRows(png.get(), ppRows.get());
}

// The result points into pBuffer or storage and lives as long as that does. With a 4096-byte
// buffer, a 5000-byte file goes to storage. An empty file succeeds with iLength 0, and pData may
// then be null.
bool IxoReadWholeFile(const char* pPath, void* pBuffer, int32_t iSize, std::vector<uint8_t>& storage,
                      const uint8_t*& pData, size_t& iLength)
{
	int64_t iFileSize = 0;
	if (pPath == nullptr || !CIxoFile::GetFileSize(pPath, iFileSize) || iFileSize < 0 || iFileSize > INT32_MAX)
		return false;
	uint8_t* pTarget = static_cast<uint8_t*>(pBuffer);
	if (pTarget == nullptr || iFileSize > iSize)
	{
		storage.resize(static_cast<size_t>(iFileSize));
		pTarget = storage.data();
	}
	CIxoFile file;
	if (!file.Open(pPath, CIxoFile::kModeRead))
		return false;
	const int32_t iWanted = static_cast<int32_t>(iFileSize);
	const int32_t iRead = iWanted > 0 ? file.Read(pTarget, iWanted) : 0;
	file.Close();
	// The size was taken before opening, so a file that shrank in between gives a short read and
	// fails.
	if (iRead != iWanted)
		return false;
	pData = pTarget;
	iLength = static_cast<size_t>(iFileSize);
	return true;
}

bool IxoFindPngResource(const char* pName, std::string& sPath)
{
	// The limit includes the extension, so the name itself may have at most 251 bytes.
	constexpr size_t kMaxFileName = 255;
	if (pName == nullptr || *pName == 0)
		return false;
	const std::string sFileName = std::string(pName) + ".png";
	if (sFileName.size() > kMaxFileName)
		return false;
	sPath = IxoFindResource(sFileName.c_str());
	return !sPath.empty();
}
