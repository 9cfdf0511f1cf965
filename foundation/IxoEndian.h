#pragma once

#include <cstdint>

// Byte-order helpers; the machine and every stored format are little-endian.
int16_t IxoSwapInt16(int16_t iValue);
int32_t IxoSwapInt32(int32_t iValue);
void IxoSwap32(uint32_t* pWord);
void IxoSwap32Array(uint32_t* pWords, int32_t iCount);
uint32_t ConvertEndian4Bytes(uint32_t uValue);
uint16_t ConvertEndian2Bytes(uint16_t uValue);
