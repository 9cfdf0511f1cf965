/*
 * Computes MD5 digests of messages held whole in memory. IxoMd5Calc copies the message into a
 * padded buffer, feeds it in 64-byte blocks to TransformBlock and stores the four state words as
 * 16 bytes. The text variant measures its string and calls the same routine; a separate helper
 * prints a finished digest. No state survives a call, so a message can't be fed in pieces.
 */
#include "foundation/IxoMd5.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kStandardState[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};

constexpr uint32_t kSine[64] = {
	0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
	0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
	0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
	0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
	0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
	0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
	0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
	0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 5, 9,  14, 20, 5, 9,
                            14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            4,  11, 16, 23, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// iBits must lie in 1 to 31, since shifting by 32 is undefined; kShift holds 4 to 23.
uint32_t RotateLeft(uint32_t uValue, int iBits)
{
	return (uValue << iBits) | (uValue >> (32 - iBits));
}

// Assembled byte by byte, lowest first, so the host's byte order and the alignment of p don't
// matter.
uint32_t LoadWord(const uint8_t* p)
{
	return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
	       (static_cast<uint32_t>(p[3]) << 24);
}

void StoreWord(uint32_t uValue, uint8_t* p)
{
	p[0] = static_cast<uint8_t>(uValue);
	p[1] = static_cast<uint8_t>(uValue >> 8);
	p[2] = static_cast<uint8_t>(uValue >> 16);
	p[3] = static_cast<uint8_t>(uValue >> 24);
}

void TransformBlock(uint32_t* pState, const uint8_t* pBlock)
{
	uint32_t auWords[16];
	for (int i = 0; i < 16; ++i)
		auWords[i] = LoadWord(pBlock + i * 4);
	uint32_t a = pState[0], b = pState[1], c = pState[2], d = pState[3];
	for (int i = 0; i < 64; ++i) {
		uint32_t f = 0;
		int g = 0;
		if (i < 16) {
			f = (b & c) | (~b & d);
			g = i;
		} else if (i < 32) {
			f = (d & b) | (~d & c);
			// Later rounds take the words in another order: i = 16 gives 81 % 16 = 1, i = 17 gives
			// 86 % 16 = 6.
			g = (5 * i + 1) % 16;
		} else if (i < 48) {
			f = b ^ c ^ d;
			g = (3 * i + 5) % 16;
		} else {
			f = c ^ (b | ~d);
			g = (7 * i) % 16;
		}
		const uint32_t uNext = d;
		d = c;
		c = b;
		b = b + RotateLeft(a + f + kSine[i] + auWords[g], kShift[i]);
		a = uNext;
	}
	// Adding to the old state chains the blocks, so they must be processed in message order.
	pState[0] += a;
	pState[1] += b;
	pState[2] += c;
	pState[3] += d;
}

} // namespace

void IxoMd5Calc(const void* pData, size_t uLength, uint8_t* pDigest, const uint32_t* pInitialState)
{
	if (pDigest == nullptr)
		return;
	if (pData == nullptr)
		uLength = 0;
	const size_t uRest = uLength % 64;
	// Leaves room for the marker byte and stops 8 bytes short of a block end. 3 bytes take 53, 64
	// in all; 56 bytes take 64, 128 in all, because marker and length no longer fit in the first
	// block.
	const size_t uPad = uRest < 56 ? 56 - uRest : 120 - uRest;
	std::vector<uint8_t> buffer(uLength + uPad + 8, 0);
	if (uLength > 0)
		std::memcpy(buffer.data(), pData, uLength);
	buffer[uLength] = 0x80;
	const uint64_t uBits = static_cast<uint64_t>(uLength) * 8;
	StoreWord(static_cast<uint32_t>(uBits), &buffer[uLength + uPad]);
	StoreWord(static_cast<uint32_t>(uBits >> 32), &buffer[uLength + uPad + 4]);

	uint32_t auState[4];
	std::memcpy(auState, pInitialState != nullptr ? pInitialState : kStandardState, sizeof(auState));
	for (size_t uOffset = 0; uOffset < buffer.size(); uOffset += 64)
		TransformBlock(auState, &buffer[uOffset]);
	for (int i = 0; i < 4; ++i)
		StoreWord(auState[i], pDigest + i * 4);
}

void IxoMd5CalcFromCString(const char* pText, uint8_t* pDigest, const uint32_t* pInitialState)
{
	IxoMd5Calc(pText, pText != nullptr ? std::strlen(pText) : 0, pDigest, pInitialState);
}

void IxoMd5ToCString(const uint8_t* pDigest, char* pText)
{
	if (pDigest == nullptr || pText == nullptr)
		return;
	// Each terminator is overwritten by the next pair of digits.
	for (int i = 0; i < 16; ++i)
		std::snprintf(pText + i * 2, 3, "%02x", pDigest[i]);
	pText[32] = 0;
}
