#pragma once

#include <cstddef>
#include <cstdint>

// MD5 digest (RFC 1321) of a whole message into 16 bytes. pInitialState, when given, holds
// four words that replace the standard start values; the padding is that of a whole message.
void IxoMd5Calc(const void* pData, size_t uLength, uint8_t* pDigest, const uint32_t* pInitialState = nullptr);
void IxoMd5CalcFromCString(const char* pText, uint8_t* pDigest, const uint32_t* pInitialState = nullptr);
// 32 lowercase hexadecimal digits and a terminator: pText holds at least 33 bytes.
void IxoMd5ToCString(const uint8_t* pDigest, char* pText);
