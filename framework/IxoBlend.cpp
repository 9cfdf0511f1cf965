/*
 * Blends rows of 32-bit pixels into a destination in place, and clips a copy to the bounds of two
 * bitmaps. The kernels check no bounds, so size and row strides must already fit both buffers;
 * IxoClipCopy yields such an area. The Over kernels pass each row to OverRow, which works through
 * it in blocks of eight, then four, then single pixels. These paths must agree bit for bit, or the
 * picture would depend on the processor and on a pixel's place in its row.
 */
#include "framework/IxoBlend.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
// Rows are blended 8 pixels at a time where the processor has AVX2.
#define IXO_BLEND_AVX2 1
#include <immintrin.h>
#endif

namespace
{
inline const uint32_t* SrcRow(const uint8_t* p, int32_t iRowBytes, int32_t y)
{
	// The product is formed in ptrdiff_t so that a large row offset does not overflow int32_t.
	return reinterpret_cast<const uint32_t*>(p + static_cast<ptrdiff_t>(y) * iRowBytes);
}

inline uint32_t* DstRow(uint8_t* p, int32_t iRowBytes, int32_t y)
{
	return reinterpret_cast<uint32_t*>(p + static_cast<ptrdiff_t>(y) * iRowBytes);
}

#if defined(__SSE2__)
// The colour lanes of Over for 2 pixels in 16-bit lanes: the high byte of the 32-bit sum
// (sx*S + dx*I), built from 16-bit partial products and the carry of their low halves.
inline __m128i OverLanes(__m128i s16, __m128i d16)
{
	const __m128i k00FF = _mm_set1_epi16(0x00FF);
	const __m128i kOne = _mm_set1_epi16(1);
	const __m128i kAll = _mm_set1_epi16(-1);
	// Widens each byte c to c*256+255, so 200 becomes 51455. In the alpha lane the same step
	// yields S itself, 33023 for alpha 128.
	const __m128i sx = _mm_or_si128(_mm_slli_epi16(s16, 8), k00FF);
	const __m128i dx = _mm_or_si128(_mm_slli_epi16(d16, 8), k00FF);
	// Broadcast each pixel's alpha lane (3 and 7) to its four lanes.
	__m128i sA = _mm_shufflelo_epi16(sx, _MM_SHUFFLE(3, 3, 3, 3));
	sA = _mm_shufflehi_epi16(sA, _MM_SHUFFLE(3, 3, 3, 3));
	const __m128i S = sA;
	const __m128i I = _mm_xor_si128(S, kAll);
	const __m128i lo1 = _mm_mullo_epi16(sx, S);
	const __m128i hi1 = _mm_mulhi_epu16(sx, S);
	const __m128i lo2 = _mm_mullo_epi16(dx, I);
	const __m128i hi2 = _mm_mulhi_epu16(dx, I);
	// The saturating and the wrapping sum differ exactly when the low halves carry. The mask is -1
	// without a carry, so adding kOne gives 0; with a carry it gives 1. Leaving the carry out
	// could make the final byte one too low.
	const __m128i noCarry = _mm_cmpeq_epi16(_mm_adds_epu16(lo1, lo2), _mm_add_epi16(lo1, lo2));
	const __m128i hi = _mm_add_epi16(_mm_add_epi16(hi1, hi2), _mm_add_epi16(kOne, noCarry));
	// hi holds bits 16 to 31 of the sum, so 8 more places complete the shift by 24. Source 200
	// over destination 100 at source alpha 128 sums to 2539796225 and ends as 151.
	return _mm_srli_epi16(hi, 8);
}

// Blends four pixels by widening them to 16-bit lanes in two pairs and packing the results back to
// bytes. OverLanes treats alpha like a colour, so its alpha lane is dropped and computed
// separately.
inline __m128i Over4(__m128i s, __m128i d)
{
	const __m128i kZero = _mm_setzero_si128();
	const __m128i kAlphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
	const __m128i kAlphaOne = _mm_set1_epi32(0x01000000);
	const __m128i lo = OverLanes(_mm_unpacklo_epi8(s, kZero), _mm_unpacklo_epi8(d, kZero));
	const __m128i hi = OverLanes(_mm_unpackhi_epi8(s, kZero), _mm_unpackhi_epi8(d, kZero));
	const __m128i colour = _mm_packus_epi16(lo, hi);
	// Saturating byte sums give min(dA + sA + 1, 255): 100 and 128 make 229, while 200 and 128
	// stop at 255. The masks keep the colour bytes at 0.
	const __m128i alpha = _mm_adds_epu8(_mm_adds_epu8(_mm_and_si128(d, kAlphaMask), _mm_and_si128(s, kAlphaMask)),
	                                    kAlphaOne);
	return _mm_or_si128(_mm_andnot_si128(kAlphaMask, colour), _mm_and_si128(alpha, kAlphaMask));
}
#endif

#if defined(__SSE2__)
// The source with its alpha replaced by trunc(sA x f), the same float product as the scalar path.
inline __m128i ScaleAlpha4(__m128i s, __m128 f)
{
	const __m128i kColourMask = _mm_set1_epi32(0x00FFFFFF);
	// The conversion truncates like the scalar cast. Rounding would turn 255 x 0.5 = 127.5 into
	// 128, where the scalar path gives 127.
	const __m128i a = _mm_cvttps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(_mm_srli_epi32(s, 24)), f));
	return _mm_or_si128(_mm_and_si128(s, kColourMask), _mm_slli_epi32(a, 24));
}
#endif

inline uint32_t ScaleAlpha(uint32_t s, float f)
{
	// f must lie in 0..1, which the callers ensure through ClampAlpha; a larger product would not
	// fit the 8 bits left after the shift.
	const auto a = static_cast<uint32_t>(static_cast<float>(s >> 24) * f);
	return (s & 0x00FFFFFFu) | (a << 24);
}

#if defined(IXO_BLEND_AVX2)

// The same as OverLanes on 4 pixels per 128-bit lane.
__attribute__((target("avx2"))) inline __m256i OverLanes8(__m256i s16, __m256i d16)
{
	const __m256i k00FF = _mm256_set1_epi16(0x00FF);
	const __m256i kOne = _mm256_set1_epi16(1);
	const __m256i kAll = _mm256_set1_epi16(-1);
	const __m256i sx = _mm256_or_si256(_mm256_slli_epi16(s16, 8), k00FF);
	const __m256i dx = _mm256_or_si256(_mm256_slli_epi16(d16, 8), k00FF);
	__m256i S = _mm256_shufflelo_epi16(sx, _MM_SHUFFLE(3, 3, 3, 3));
	S = _mm256_shufflehi_epi16(S, _MM_SHUFFLE(3, 3, 3, 3));
	const __m256i I = _mm256_xor_si256(S, kAll);
	const __m256i lo1 = _mm256_mullo_epi16(sx, S);
	const __m256i hi1 = _mm256_mulhi_epu16(sx, S);
	const __m256i lo2 = _mm256_mullo_epi16(dx, I);
	const __m256i hi2 = _mm256_mulhi_epu16(dx, I);
	const __m256i noCarry = _mm256_cmpeq_epi16(_mm256_adds_epu16(lo1, lo2), _mm256_add_epi16(lo1, lo2));
	const __m256i hi = _mm256_add_epi16(_mm256_add_epi16(hi1, hi2), _mm256_add_epi16(kOne, noCarry));
	return _mm256_srli_epi16(hi, 8);
}

// Blends as many whole groups of eight as fit and returns the number of pixels done, 16 for a
// width of 21. The target attribute allows AVX2 code in a build for older processors, so call it
// only after HasAvx2 returned true.
template <bool kScaled>
__attribute__((target("avx2"))) int32_t OverRowAvx2(uint32_t* pDst, const uint32_t* pSrc, int32_t w, float f)
{
	const __m256i kZero = _mm256_setzero_si256();
	const __m256i kAlphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
	const __m256i kAlphaOne = _mm256_set1_epi32(0x01000000);
	const __m256i kColourMask = _mm256_set1_epi32(0x00FFFFFF);
	const __m256 vf = _mm256_set1_ps(f);
	int32_t x = 0;
	for (; x + 8 <= w; x += 8)
	{
		__m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pSrc + x));
		if constexpr (kScaled)
		{
			const __m256i a = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(s, 24)), vf));
			s = _mm256_or_si256(_mm256_and_si256(s, kColourMask), _mm256_slli_epi32(a, 24));
		}
		if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, kAlphaMask), kAlphaMask)) == -1)
		{
			_mm256_storeu_si256(reinterpret_cast<__m256i*>(pDst + x), s);
			continue;
		}
		const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pDst + x));
		// Unpacking and packing both stay within each 128-bit half, so the pixels return to their
		// original order without a permute.
		const __m256i lo = OverLanes8(_mm256_unpacklo_epi8(s, kZero), _mm256_unpacklo_epi8(d, kZero));
		const __m256i hi = OverLanes8(_mm256_unpackhi_epi8(s, kZero), _mm256_unpackhi_epi8(d, kZero));
		const __m256i colour = _mm256_packus_epi16(lo, hi);
		const __m256i alpha = _mm256_adds_epu8(
		    _mm256_adds_epu8(_mm256_and_si256(d, kAlphaMask), _mm256_and_si256(s, kAlphaMask)), kAlphaOne);
		_mm256_storeu_si256(reinterpret_cast<__m256i*>(pDst + x),
		                    _mm256_or_si256(_mm256_andnot_si256(kAlphaMask, colour),
		                                    _mm256_and_si256(alpha, kAlphaMask)));
	}
	return x;
}

bool HasAvx2()
{
	// The processor is queried on the first call and the answer kept for later rows.
	static const bool s_bAvx2 = __builtin_cpu_supports("avx2");
	return s_bAvx2;
}
#endif

// One row of Over; with kScaled every source alpha first becomes trunc(sA x f).
template <bool kScaled>
void OverRow(uint32_t* pDst, const uint32_t* pSrc, int32_t w, float f)
{
	// x carries over between the stages: for a width of 21 with AVX2, 16 pixels are done there, 4
	// by SSE2 and the last by the scalar loop.
	int32_t x = 0;
#if defined(IXO_BLEND_AVX2)
	if (HasAvx2())
		x = OverRowAvx2<kScaled>(pDst, pSrc, w, f);
#endif
#if defined(__SSE2__)
	const __m128i kAlphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
	const __m128 vf = _mm_set1_ps(f);
	for (; x + 4 <= w; x += 4)
	{
		__m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + x));
		if constexpr (kScaled)
			s = ScaleAlpha4(s, vf);
		// Four opaque source pixels are the result as they are.
		if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, kAlphaMask), kAlphaMask)) == 0xFFFF)
		{
			_mm_storeu_si128(reinterpret_cast<__m128i*>(pDst + x), s);
			continue;
		}
		// Transparent source pixels get no shortcut, because the formula still changes the
		// destination: at source alpha 0 its alpha rises by 1, and black lowers a colour of 255 to
		// 254.
		const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pDst + x));
		_mm_storeu_si128(reinterpret_cast<__m128i*>(pDst + x), Over4(s, d));
	}
#endif
	for (; x < w; ++x)
		pDst[x] = IxoBlendOverPixel(kScaled ? ScaleAlpha(pSrc[x], f) : pSrc[x], pDst[x]);
}

float ClampAlpha(float fAlpha)
{
	// NaN needs its own test, since std::clamp would pass it through and converting it to an
	// integer is undefined.
	return std::isnan(fAlpha) ? 0.0f : std::clamp(fAlpha, 0.0f, 1.0f);
}

// trunc(sA x alpha) for every source alpha.
void MakeAlphaTable(float fAlpha, uint8_t aTable[256])
{
	const float f = ClampAlpha(fAlpha);
	for (int a = 0; a < 256; ++a)
		aTable[a] = static_cast<uint8_t>(std::min(255.0f, std::trunc(static_cast<float>(a) * f)));
}
} // namespace

// Works in 64 bits so that sums and differences of 32-bit positions and sizes cannot overflow. The
// area is written only on success.
bool IxoClipCopy(int32_t iDstWidth, int32_t iDstHeight, int32_t iSrcWidth, int32_t iSrcHeight, int64_t x, int64_t y,
                 int64_t w, int64_t h, int64_t sx, int64_t sy, tagIxoCopyArea& area)
{
	// Cutting the left edge moves the source start by the same amount to keep pixels paired: x =
	// -3, w = 10, sx = 0 becomes x = 0, w = 7, sx = 3.
	if (x < 0)
	{
		w += x;
		sx -= x;
		x = 0;
	}
	if (y < 0)
	{
		h += y;
		sy -= y;
		y = 0;
	}
	// Runs after the destination cut, which may already have raised sx. This step only increases
	// x, so x stays at 0 or above and needs no second check.
	if (sx < 0)
	{
		w += sx;
		x -= sx;
		sx = 0;
	}
	if (sy < 0)
	{
		h += sy;
		y -= sy;
		sy = 0;
	}
	// A start beyond either bitmap makes the remainder negative, which the next test rejects along
	// with empty sizes.
	w = std::min({w, static_cast<int64_t>(iDstWidth) - x, static_cast<int64_t>(iSrcWidth) - sx});
	h = std::min({h, static_cast<int64_t>(iDstHeight) - y, static_cast<int64_t>(iSrcHeight) - sy});
	if (w <= 0 || h <= 0)
		return false;
	area = {static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(w),
	        static_cast<int32_t>(h), static_cast<int32_t>(sx), static_cast<int32_t>(sy)};
	return true;
}

void IxoBlendOver(uint8_t* pDst, int32_t iDstRowBytes, const uint8_t* pSrc, int32_t iSrcRowBytes, int32_t w, int32_t h)
{
	for (int32_t y = 0; y < h; ++y)
		OverRow<false>(DstRow(pDst, iDstRowBytes, y), SrcRow(pSrc, iSrcRowBytes, y), w, 1.0f);
}

void IxoBlendOverAlpha(uint8_t* pDst, int32_t iDstRowBytes, const uint8_t* pSrc, int32_t iSrcRowBytes, int32_t w,
                       int32_t h, float fAlpha)
{
	const float f = ClampAlpha(fAlpha);
	for (int32_t y = 0; y < h; ++y)
		OverRow<true>(DstRow(pDst, iDstRowBytes, y), SrcRow(pSrc, iSrcRowBytes, y), w, f);
}

void IxoBlendOverAlphaPremultipliedSource(uint8_t* pDst, int32_t iDstRowBytes, const uint8_t* pSrc,
                                          int32_t iSrcRowBytes, int32_t w, int32_t h, float fAlpha)
{
	uint8_t aTable[256];
	MakeAlphaTable(fAlpha, aTable);
	const float f = ClampAlpha(fAlpha);
	// The colour weight comes from the overall alpha alone, as the source colours already contain
	// their own alpha. An alpha of 0.5 gives 32767.
	const uint32_t W = static_cast<uint32_t>(std::trunc(f * 65535.0f));
	for (int32_t y = 0; y < h; ++y)
	{
		uint32_t* pOut = DstRow(pDst, iDstRowBytes, y);
		const uint32_t* pIn = SrcRow(pSrc, iSrcRowBytes, y);
		for (int32_t x = 0; x < w; ++x)
		{
			const uint32_t s = pIn[x];
			const uint32_t d = pOut[x];
			const uint32_t sA = aTable[s >> 24];
			const uint32_t I = 65535 - (sA * 256 + 255);
			uint32_t out = 0;
			for (int c = 0; c < 24; c += 8)
			{
				const uint64_t sc = (s >> c) & 0xFF;
				const uint64_t dc = (d >> c) & 0xFF;
				// The two weights can add up to more than 65535, for instance with a bright colour
				// at source alpha 0. The sum therefore needs 64 bits and the result is capped at
				// 255.
				const uint64_t v = ((sc * 256 + 255) * W + (dc * 256 + 255) * I) >> 24;
				out |= static_cast<uint32_t>(std::min<uint64_t>(v, 255)) << c;
			}
			pOut[x] = out | (std::min(255u, (d >> 24) + sA + 1) << 24);
		}
	}
}

void IxoBlendMax(uint8_t* pDst, int32_t iDstRowBytes, const uint8_t* pSrc, int32_t iSrcRowBytes, int32_t w, int32_t h)
{
	for (int32_t y = 0; y < h; ++y)
	{
		uint32_t* pOut = DstRow(pDst, iDstRowBytes, y);
		const uint32_t* pIn = SrcRow(pSrc, iSrcRowBytes, y);
		int32_t x = 0;
#if defined(__SSE2__)
		const __m128i kAlphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
		for (; x + 4 <= w; x += 4)
		{
			const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pIn + x));
			const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pOut + x));
			// All ones for pixels with source alpha 0, which selects the untouched destination
			// below, like the scalar loop's continue.
			const __m128i keep = _mm_cmpeq_epi32(_mm_and_si128(s, kAlphaMask), _mm_setzero_si128());
			const __m128i mx = _mm_max_epu8(s, d);
			_mm_storeu_si128(reinterpret_cast<__m128i*>(pOut + x),
			                 _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, mx)));
		}
#endif
		for (; x < w; ++x)
		{
			const uint32_t s = pIn[x];
			if ((s >> 24) == 0)
				continue;
			const uint32_t d = pOut[x];
			uint32_t out = 0;
			for (int c = 0; c < 32; c += 8)
				out |= std::max((s >> c) & 0xFF, (d >> c) & 0xFF) << c;
			pOut[x] = out;
		}
	}
}

void IxoBlendSubAlpha(uint8_t* pDst, int32_t iDstRowBytes, const uint8_t* pSrc, int32_t iSrcRowBytes, int32_t w,
                      int32_t h)
{
	for (int32_t y = 0; y < h; ++y)
	{
		uint32_t* pOut = DstRow(pDst, iDstRowBytes, y);
		const uint32_t* pIn = SrcRow(pSrc, iSrcRowBytes, y);
		int32_t x = 0;
#if defined(__SSE2__)
		for (; x + 4 <= w; x += 4)
		{
			const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pIn + x));
			const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pOut + x));
			// Copies the alpha into all four bytes, 0x40 to 0x4040 to 0x40404040, so one
			// saturating subtraction covers the whole pixel, alpha included. A channel of 100
			// becomes 36 and one of 50 becomes 0.
			__m128i a = _mm_srli_epi32(s, 24);
			a = _mm_or_si128(a, _mm_slli_epi32(a, 8));
			a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
			_mm_storeu_si128(reinterpret_cast<__m128i*>(pOut + x), _mm_subs_epu8(d, a));
		}
#endif
		for (; x < w; ++x)
		{
			const uint32_t sA = pIn[x] >> 24;
			const uint32_t d = pOut[x];
			uint32_t out = 0;
			for (int c = 0; c < 32; c += 8)
			{
				const uint32_t v = (d >> c) & 0xFF;
				out |= (v > sA ? v - sA : 0) << c;
			}
			pOut[x] = out;
		}
	}
}
