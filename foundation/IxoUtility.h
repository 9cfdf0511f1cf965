#pragma once

#include "foundation/IxoGeometry.h"

#include <cstdint>
#include <string>

class CIxoFile;
struct tagIxoFileRef;

// ---- numbers ----
// Raised to low, then lowered to high: high wins when the range is inverted.
int32_t ClipInt(int32_t iValue, int32_t iLow, int32_t iHigh);
double ClipFloat(double dValue, double dLow, double dHigh);
int32_t MaxInt(int32_t a, int32_t b);
int32_t MinInt(int32_t a, int32_t b);
double MaxFloat(double a, double b);
// The smaller of two doubles.
double MixFloat(double a, double b);
bool IncludeInt(int32_t iValue, int32_t iLow, int32_t iHigh);

// ---- geometry ----
void IxoSetPoint(tagIxoPoint& point, int32_t x, int32_t y);
void IxoSetRect(tagIxoRect& rect, int32_t iLeft, int32_t iTop, int32_t iRight, int32_t iBottom);
// Adds a to b and returns b.
tagIxoPoint& IxoAddPoint(const tagIxoPoint& a, tagIxoPoint& b);
// Subtracts a from b and returns b.
tagIxoPoint& IxoSubPoint(const tagIxoPoint& a, tagIxoPoint& b);
bool IxoEqualPoint(const tagIxoPoint& a, const tagIxoPoint& b);
// Smallest rectangle holding both; an empty input takes part like any other.
void IxoUnionRect(tagIxoRect& result, const tagIxoRect& a, const tagIxoRect& b);
int32_t IxoGetRectWidth(const tagIxoRect& rect);
int32_t IxoGetRectHeight(const tagIxoRect& rect);
void MacPoint2IxoPoint(const tagMacPoint& mac, tagIxoPoint& point);
void IxoPoint2MacPoint(const tagIxoPoint& point, tagMacPoint& mac);
void MacRect2IxoRect(const tagMacRect& mac, tagIxoRect& rect);
void IxoRect2MacRect(const tagIxoRect& rect, tagMacRect& mac);

// ---- fixed-width text fields (blank padded, no terminator) ----
// pDestination holds iCount + 1 bytes; trailing blanks are cut and byte iCount is 0.
void ExtractString(char* pDestination, const char* pSource, int32_t iCount);
void ExtractString(char* pText, int32_t iCount);
// Copies up to the terminator and pads the rest of iCount bytes with blanks; writes no terminator.
void FillSpaceString(char* pDestination, const char* pSource, int32_t iCount);
void CenteringString(char* pText, int32_t iCount);
int StrCompareNCS(const char* a, const char* b, int32_t iCount);
void NoteNumberToStr(char* pText, int32_t iNote, int32_t iSize);
// The text after the last "."; null when there is none or the only dot starts the path.
const char* ExtractExtension(const char* pPath);

// ---- files ----
// Formats into at most 1023 characters and writes them without terminator; true when all were written.
bool FileWriteLine(CIxoFile* pFile, const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
// The file's name, "Untitled" when it has none.
void ExtractFileName(const tagIxoFileRef& file, char* pText, int32_t iSize);
std::string ExtractFileNameCFString(const tagIxoFileRef& file);
int64_t GetFileSize(const tagIxoFileRef& file);

// ---- length-prefixed texts ----
void IxoMacP2CStringCopy(char* pDestination, const unsigned char* pPascalText);
void IxoMacC2PStringCopy(unsigned char* pPascalDestination, const char* pText);
