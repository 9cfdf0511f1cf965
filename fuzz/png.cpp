#include "framework/IxoBmp.h"
#include "framework/IxoOffscreenContext.h"

#include <cstddef>
#include <cstdint>

// Decodes arbitrary bytes as a PNG stream and draws whatever came out.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
	CIxoBmp bmp;
	if (!bmp.LoadPNGFromMemory(pData, uSize))
		return 0;
	// Every pixel is read once, and the result is blended like a skin bitmap.
	uint32_t uSum = 0;
	for (int32_t y = 0; y < bmp.GetHeight(); ++y)
		for (int32_t x = 0; x < bmp.GetWidth(); ++x)
			uSum += bmp.GetPixel(x, y);
	CIxoOffscreenContext ctx(16, 16);
	ctx.CopyBmp(-3, -3, bmp.GetWidth(), bmp.GetHeight(), &bmp, 1, 1);
	ctx.CopyBmpAlpha(0, 0, 16, 16, &bmp, 0.5f, 0, static_cast<int32_t>(uSum & 7));
	return 0;
}
