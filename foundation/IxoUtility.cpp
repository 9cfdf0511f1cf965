/*
 * Collects small helpers that keep no state between calls: clamping, points and rectangles, 16-bit
 * Mac coordinates, text fields, file names and length-prefixed strings. The text field functions
 * work as a pair: FillSpaceString pads a text with blanks to a fixed width, and ExtractString cuts
 * them off again and terminates the result. CenteringString builds on ExtractString, so its buffer
 * also needs one byte more than the field.
 */
#include "foundation/IxoUtility.h"

#include "foundation/IxoFile.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

int32_t ClipInt(int32_t iValue, int32_t iLow, int32_t iHigh)
{
	// With the inverted range 10 to 3, the value 5 is raised to 10 and then lowered to 3.
	if (iValue < iLow)
		iValue = iLow;
	if (iValue > iHigh)
		iValue = iHigh;
	return iValue;
}

double ClipFloat(double dValue, double dLow, double dHigh)
{
	// A NaN fails both comparisons and comes back unchanged.
	if (dValue < dLow)
		dValue = dLow;
	if (dValue > dHigh)
		dValue = dHigh;
	return dValue;
}

int32_t MaxInt(int32_t a, int32_t b)
{
	return a > b ? a : b;
}

int32_t MinInt(int32_t a, int32_t b)
{
	return a < b ? a : b;
}

double MaxFloat(double a, double b)
{
	return a > b ? a : b;
}

double MixFloat(double a, double b)
{
	return a < b ? a : b;
}

bool IncludeInt(int32_t iValue, int32_t iLow, int32_t iHigh)
{
	return iLow <= iValue && iValue <= iHigh;
}

void IxoSetPoint(tagIxoPoint& point, int32_t x, int32_t y)
{
	point.x = x;
	point.y = y;
}

void IxoSetRect(tagIxoRect& rect, int32_t iLeft, int32_t iTop, int32_t iRight, int32_t iBottom)
{
	rect.left = iLeft;
	rect.top = iTop;
	rect.right = iRight;
	rect.bottom = iBottom;
}

tagIxoPoint& IxoAddPoint(const tagIxoPoint& a, tagIxoPoint& b)
{
	b.x += a.x;
	b.y += a.y;
	return b;
}

tagIxoPoint& IxoSubPoint(const tagIxoPoint& a, tagIxoPoint& b)
{
	b.x -= a.x;
	b.y -= a.y;
	return b;
}

bool IxoEqualPoint(const tagIxoPoint& a, const tagIxoPoint& b)
{
	return a.x == b.x && a.y == b.y;
}

void IxoUnionRect(tagIxoRect& result, const tagIxoRect& a, const tagIxoRect& b)
{
	// Built apart from the result, which may be one of the inputs. Joining the empty 0,0,0,0 with
	// 10,10,20,20 gives 0,0,20,20.
	const tagIxoRect joined = {MinInt(a.left, b.left), MinInt(a.top, b.top), MaxInt(a.right, b.right),
	                           MaxInt(a.bottom, b.bottom)};
	result = joined;
}

int32_t IxoGetRectWidth(const tagIxoRect& rect)
{
	return rect.right - rect.left;
}

int32_t IxoGetRectHeight(const tagIxoRect& rect)
{
	return rect.bottom - rect.top;
}

void MacPoint2IxoPoint(const tagMacPoint& mac, tagIxoPoint& point)
{
	point.x = mac.h;
	point.y = mac.v;
}

void IxoPoint2MacPoint(const tagIxoPoint& point, tagMacPoint& mac)
{
	// The target fields are filled as 16-bit values, so coordinates must lie within -32768 to
	// 32767 to survive.
	mac.h = static_cast<int16_t>(point.x);
	mac.v = static_cast<int16_t>(point.y);
}

void MacRect2IxoRect(const tagMacRect& mac, tagIxoRect& rect)
{
	IxoSetRect(rect, mac.left, mac.top, mac.right, mac.bottom);
}

void IxoRect2MacRect(const tagIxoRect& rect, tagMacRect& mac)
{
	mac.top = static_cast<int16_t>(rect.top);
	mac.left = static_cast<int16_t>(rect.left);
	mac.bottom = static_cast<int16_t>(rect.bottom);
	mac.right = static_cast<int16_t>(rect.right);
}

namespace {

// Clears trailing blanks and 0 bytes of the first iCount bytes, from the end backwards.
void TrimField(char* pText, int32_t iCount)
{
	for (int32_t i = iCount - 1; i >= 0; --i) {
		// The first other byte from the end stops the loop, so blanks inside the text survive: "A
		// B  " becomes "A B".
		if (pText[i] != ' ' && pText[i] != 0)
			break;
		pText[i] = 0;
	}
}

} // namespace

void ExtractString(char* pDestination, const char* pSource, int32_t iCount)
{
	if (pDestination == nullptr || iCount < 0)
		return;
	// Clearing comes before the copy, so source and destination must not overlap; the version with
	// one buffer works in place. At most iCount source bytes are read, so a source that fills the
	// field needs no terminator.
	std::memset(pDestination, 0, static_cast<size_t>(iCount) + 1);
	if (pSource != nullptr) {
		for (int32_t i = 0; i < iCount && pSource[i] != 0; ++i)
			pDestination[i] = pSource[i];
	}
	TrimField(pDestination, iCount);
	pDestination[iCount] = 0;
}

void ExtractString(char* pText, int32_t iCount)
{
	if (pText == nullptr || iCount < 0)
		return;
	// Bytes behind the first 0 are leftovers, cleared so that the trim can pass them. With "AB ",
	// a 0 and "X" in a field of 5, the X would otherwise stop it and keep the blank.
	const char* pZero = static_cast<const char*>(std::memchr(pText, 0, static_cast<size_t>(iCount)));
	if (pZero != nullptr)
		std::memset(pText + (pZero - pText), 0, static_cast<size_t>(iCount - (pZero - pText)));
	TrimField(pText, iCount);
	pText[iCount] = 0;
}

void FillSpaceString(char* pDestination, const char* pSource, int32_t iCount)
{
	if (pDestination == nullptr)
		return;
	int32_t i = 0;
	if (pSource != nullptr) {
		for (; i < iCount && pSource[i] != 0; ++i)
			pDestination[i] = pSource[i];
	}
	// Goes on where the copy stopped: "AB" in a field of 5 gets three blanks, and a null source
	// gives blanks alone.
	for (; i < iCount; ++i)
		pDestination[i] = ' ';
}

void CenteringString(char* pText, int32_t iCount)
{
	if (pText == nullptr || iCount < 0)
		return;
	ExtractString(pText, iCount);
	// The copy is needed because the field is blanked before the text goes back in.
	const std::string sTrimmed = pText;
	std::memset(pText, ' ', static_cast<size_t>(iCount));
	const int32_t iLength = static_cast<int32_t>(sTrimmed.size());
	// An odd blank ends up on the right: "AB" in 5 starts at (5 - 2) / 2 = 1 and gives " AB  ".
	// Leading blanks count as text, since the trim works from the end.
	std::memcpy(pText + (iCount - iLength) / 2, sTrimmed.data(), sTrimmed.size());
	pText[iCount] = 0;
}

int StrCompareNCS(const char* a, const char* b, int32_t iCount)
{
	// A null text sorts before any other, and two nulls are equal.
	if (a == nullptr || b == nullptr)
		return (a == nullptr ? 0 : 1) - (b == nullptr ? 0 : 1);
	for (int32_t i = 0; i < iCount; ++i) {
		// tolower accepts only unsigned char values and EOF, so a negative char must be converted
		// first.
		const int ca = std::tolower(static_cast<unsigned char>(a[i]));
		const int cb = std::tolower(static_cast<unsigned char>(b[i]));
		if (ca != cb)
			return ca - cb;
		if (ca == 0)
			break;
	}
	return 0;
}

void NoteNumberToStr(char* pText, int32_t iNote, int32_t iSize)
{
	static const char* const s_apNoteNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
	if (pText == nullptr || iSize < 1)
		return;
	// Floor division keeps negative notes in the right octave.
	const int32_t iOctave = (iNote >= 0 ? iNote / 12 : (iNote - 11) / 12);
	// Note 60 gives octave 5 and name 0, printed as C4. Note -1 gives (-1 - 11) / 12 = -1 and name
	// 11, printed as B-2; plain division would lead to index -1, outside the table.
	const int32_t iName = iNote - iOctave * 12;
	std::snprintf(pText, static_cast<size_t>(iSize), "%s%d", s_apNoteNames[iName], iOctave - 1);
}

const char* ExtractExtension(const char* pPath)
{
	if (pPath == nullptr)
		return nullptr;
	const char* pDot = std::strrchr(pPath, '.');
	if (pDot == nullptr || pDot == pPath)
		return nullptr;
	// Points into pPath and lives as long as it does; a path ending in a dot gives an empty text,
	// not null.
	return pDot + 1;
}

bool FileWriteLine(CIxoFile* pFile, const char* pFormat, ...)
{
	if (pFile == nullptr || pFormat == nullptr)
		return false;
	char acLine[1024];
	va_list args;
	va_start(args, pFormat);
	const int iFormatted = std::vsnprintf(acLine, sizeof(acLine), pFormat, args);
	va_end(args);
	if (iFormatted < 0)
		return false;
	// vsnprintf reports the length the full text would have had, so the possibly cut text is
	// measured anew.
	const int32_t iLength = static_cast<int32_t>(std::strlen(acLine));
	if (iLength == 0)
		return true;
	return pFile->Write(acLine, iLength) == iLength;
}

std::string ExtractFileNameCFString(const tagIxoFileRef& file)
{
	const size_t uSlash = file.m_sPath.rfind('/');
	std::string sName = uSlash == std::string::npos ? file.m_sPath : file.m_sPath.substr(uSlash + 1);
	return sName.empty() ? std::string("Untitled") : sName;
}

void ExtractFileName(const tagIxoFileRef& file, char* pText, int32_t iSize)
{
	if (pText == nullptr || iSize < 1)
		return;
	std::snprintf(pText, static_cast<size_t>(iSize), "%s", ExtractFileNameCFString(file).c_str());
}

int64_t GetFileSize(const tagIxoFileRef& file)
{
	int64_t iSize = 0;
	// A file that cannot be measured gives 0, just as an empty one does.
	if (!CIxoFile::GetFileSize(file.m_sPath.c_str(), iSize))
		return 0;
	return iSize;
}

void IxoMacP2CStringCopy(char* pDestination, const unsigned char* pPascalText)
{
	if (pDestination == nullptr)
		return;
	if (pPascalText == nullptr) {
		pDestination[0] = 0;
		return;
	}
	// The first byte is the length, so the destination may need 256 bytes: 3, a, b, c becomes
	// "abc" with its terminator.
	const size_t uLength = pPascalText[0];
	std::memcpy(pDestination, pPascalText + 1, uLength);
	pDestination[uLength] = 0;
}

void IxoMacC2PStringCopy(unsigned char* pPascalDestination, const char* pText)
{
	if (pPascalDestination == nullptr)
		return;
	size_t uLength = pText != nullptr ? std::strlen(pText) : 0;
	// The length has to fit in one byte, so longer texts are cut; the destination may need 256
	// bytes and gets no terminator.
	if (uLength > 255)
		uLength = 255;
	pPascalDestination[0] = static_cast<unsigned char>(uLength);
	if (uLength > 0)
		std::memcpy(pPascalDestination + 1, pText, uLength);
}
