#pragma once

#include <cstdint>

// Text helpers of the value texts. Every writer keeps inside iSize bytes and terminates; with a null
// buffer or iSize below 1 nothing is written.

inline constexpr char kDoviDegreeGlyph = 9;     // the degree sign of the LCD fonts

void DoviPrintText(char* pBuffer, int32_t iSize, const char* pFormat, ...) __attribute__((format(printf, 3, 4)));
// Appends the degree glyph when the text is shorter than 31 characters and the glyph still fits.
void DoviAppendDegree(char* pBuffer, int32_t iSize);
// Name iIndex of key pKey from the value-name table; null when the table, key or index is missing.
const char* DoviGetValueName(const char* pKey, int32_t iIndex);
// The value name of a list value, or the index as a number when there is no name.
void DoviFormatListValue(const char* pKey, int32_t iIndex, char* pBuffer, int32_t iSize);

// The fixed rules shared by program parameters; false when pKey has no fixed rule.
// iMinimum is the parameter's current minimum.
bool DoviFormatProgramFixedValue(const char* pKey, int32_t iValue, int32_t iMinimum, char* pBuffer, int32_t iSize);
// The global rules; false when pKey has no fixed rule.
bool DoviFormatGlobalFixedValue(const char* pKey, int32_t iValue, int32_t iMinimum, char* pBuffer, int32_t iSize);
// Fixed rule first, else the list lookup (index v - minimum for a negative minimum).
void DoviFormatProgramValue(const char* pKey, int32_t iValue, int32_t iMinimum, char* pBuffer, int32_t iSize);
void DoviFormatGlobalValue(const char* pKey, int32_t iValue, int32_t iMinimum, char* pBuffer, int32_t iSize);
