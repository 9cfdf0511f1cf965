#pragma once

#include <cstdint>

// The clipped area of a copy between two bitmaps: w x h pixels from (sx, sy) of the source
// to (x, y) of the destination.
struct tagIxoCopyArea
{
	int32_t x;
	int32_t y;
	int32_t w;
	int32_t h;
	int32_t sx;
	int32_t sy;
};

// Clips a copy to the destination and to the source (negative positions cut off on either
// side); false when nothing is left.
bool IxoClipCopy(int32_t iDstWidth, int32_t iDstHeight, int32_t iSrcWidth, int32_t iSrcHeight, int64_t x, int64_t y,
                 int64_t w, int64_t h, int64_t sx, int64_t sy, tagIxoCopyArea& area);

// Pixel kernels over w x h pixels of straight BGRA rows. All are bit exact:
// Over: S = sA*256+255, I = 65535-S, out_c = ((s_c*256+255)*S + (d_c*256+255)*I) >> 24,
//       out_A = min(dA + sA + 1, 255) (which is ((dA*256+255) + S) >> 8 saturated).
void IxoBlendOver(uint8_t* pDst, int32_t iDstRowBytes, const uint8_t* pSrc, int32_t iSrcRowBytes, int32_t w, int32_t h);
// Over with every source alpha replaced by trunc(sA x alpha); alpha is taken in 0..1.
void IxoBlendOverAlpha(uint8_t* pDst, int32_t iDstRowBytes, const uint8_t* pSrc, int32_t iSrcRowBytes, int32_t w,
                       int32_t h, float fAlpha);
// A premultiplied source: colours weighted by trunc(alpha x 65535), I and the alpha rule as in
// IxoBlendOverAlpha.
void IxoBlendOverAlphaPremultipliedSource(uint8_t* pDst, int32_t iDstRowBytes, const uint8_t* pSrc,
                                          int32_t iSrcRowBytes, int32_t w, int32_t h, float fAlpha);
// Per-channel maximum where the source alpha is not 0.
void IxoBlendMax(uint8_t* pDst, int32_t iDstRowBytes, const uint8_t* pSrc, int32_t iSrcRowBytes, int32_t w, int32_t h);
// Every destination channel becomes max(channel - sA, 0).
void IxoBlendSubAlpha(uint8_t* pDst, int32_t iDstRowBytes, const uint8_t* pSrc, int32_t iSrcRowBytes, int32_t w,
                      int32_t h);

// The reference form of one Over pixel; the kernels match it bit for bit.
inline uint32_t IxoBlendOverPixel(uint32_t s, uint32_t d)
{
	const uint32_t sA = s >> 24;
	const uint32_t S = sA * 256 + 255;
	const uint32_t I = 65535 - S;
	uint32_t out = 0;
	for (int c = 0; c < 24; c += 8)
	{
		const uint32_t sc = (s >> c) & 0xFF;
		const uint32_t dc = (d >> c) & 0xFF;
		out |= (((sc * 256 + 255) * S + (dc * 256 + 255) * I) >> 24) << c;
	}
	const uint32_t dA = d >> 24;
	const uint32_t a = dA + sA + 1;
	return out | ((a > 255 ? 255 : a) << 24);
}
