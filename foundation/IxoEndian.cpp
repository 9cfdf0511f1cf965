/*
 * Reverses byte order by shifting and masking, with signed versions going through the unsigned
 * ones.
 */
#include "foundation/IxoEndian.h"

uint16_t ConvertEndian2Bytes(uint16_t uValue)
{
	// The operands are promoted to int, so the cast drops the bits above 16: 0x1234 gives
	// 0x123412, then 0x3412.
	return static_cast<uint16_t>((uValue >> 8) | (uValue << 8));
}

uint32_t ConvertEndian4Bytes(uint32_t uValue)
{
	return (uValue >> 24) | ((uValue >> 8) & 0x0000FF00u) | ((uValue << 8) & 0x00FF0000u) | (uValue << 24);
}

int16_t IxoSwapInt16(int16_t iValue)
{
	return static_cast<int16_t>(ConvertEndian2Bytes(static_cast<uint16_t>(iValue)));
}

int32_t IxoSwapInt32(int32_t iValue)
{
	return static_cast<int32_t>(ConvertEndian4Bytes(static_cast<uint32_t>(iValue)));
}

void IxoSwap32(uint32_t* pWord)
{
	if (pWord != nullptr)
		*pWord = ConvertEndian4Bytes(*pWord);
}

void IxoSwap32Array(uint32_t* pWords, int32_t iCount)
{
	if (pWords == nullptr)
		return;
	for (int32_t i = 0; i < iCount; ++i)
		IxoSwap32(&pWords[i]);
}
