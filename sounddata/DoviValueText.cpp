/*
 * Turns parameter values into display text. A value-name key first selects a fixed format, with
 * separate key sets for program and global parameters; a key not found there is looked up in the
 * string table, and failing that the number is printed. Output passes through DoviPrintText, which
 * keeps it inside the caller's buffer. The fixed formatters return whether they knew the key,
 * which is what triggers the list lookup.
 */
#include "sounddata/DoviValueText.h"

#include "foundation/VemoStringTable.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
// A text this long or longer gets no degree sign, so an appended result has at most 31 characters
// plus the terminator.
constexpr size_t kDegreeTextLimit = 31;

// Neither string may be null; the formatters test pKey before the first comparison.
bool IsKey(const char* pKey, const char* pName)
{
	return std::strcmp(pKey, pName) == 0;
}

bool CanWrite(const char* pBuffer, int32_t iSize)
{
	return pBuffer != nullptr && iSize > 0;
}
} // namespace

// Text that does not fit is cut and still terminated. The format must match the arguments, so
// outside text belongs in an argument, not in pFormat.
void DoviPrintText(char* pBuffer, int32_t iSize, const char* pFormat, ...)
{
	if (!CanWrite(pBuffer, iSize))
		return;
	va_list args;
	va_start(args, pFormat);
	if (std::vsnprintf(pBuffer, static_cast<size_t>(iSize), pFormat, args) < 0)
		pBuffer[0] = 0;
	va_end(args);
}

void DoviAppendDegree(char* pBuffer, int32_t iSize)
{
	if (!CanWrite(pBuffer, iSize))
		return;
	// The bounded length keeps an unterminated buffer from being read past its end; it then yields
	// iSize and fails the next test.
	const size_t length = strnlen(pBuffer, static_cast<size_t>(iSize));
	// Needs room for the glyph and the terminator: with iSize 8, six characters can be extended
	// but seven stay unchanged.
	if (length >= kDegreeTextLimit || length + 2 > static_cast<size_t>(iSize))
		return;
	pBuffer[length] = kDoviDegreeGlyph;
	pBuffer[length + 1] = 0;
}

const char* DoviGetValueName(const char* pKey, int32_t iIndex)
{
	CVemoStringTable* pTable = GetStringTable();
	if (pTable == nullptr || pKey == nullptr)
		return nullptr;
	return pTable->GetString(pKey, iIndex);
}

void DoviFormatListValue(const char* pKey, int32_t iIndex, char* pBuffer, int32_t iSize)
{
	// A missing table, a null key and a missing name all give null and lead to the number below.
	if (const char* pName = DoviGetValueName(pKey, iIndex)) {
		DoviPrintText(pBuffer, iSize, "%s", pName);
		return;
	}
	// Prints the list index, not the parameter value: -2 with minimum -3 arrives here as 1.
	DoviPrintText(pBuffer, iSize, "%d", iIndex);
}

// True means the key was recognised, even if the buffer could not be written. On false the buffer
// is untouched and the caller must format the value another way.
bool DoviFormatProgramFixedValue(const char* pKey, int32_t v, int32_t iMinimum, char* pBuffer, int32_t iSize)
{
	if (pKey == nullptr)
		return false;
	if (IsKey(pKey, "Value")) {
		// Parameters that can go negative show a plus sign, including "+0"; with a minimum of 0, 5
		// stays "5".
		DoviPrintText(pBuffer, iSize, (iMinimum < 0 && v >= 0) ? "+%d" : "%d", v);
	} else if (IsKey(pKey, "PanValue")) {
		// 64 is the middle, so 0 gives "L64" and 127 gives "R63".
		if (v == 64)
			DoviPrintText(pBuffer, iSize, "CNT");
		else if (v < 64)
			DoviPrintText(pBuffer, iSize, "L%d", 64 - v);
		else
			DoviPrintText(pBuffer, iSize, "R%d", v - 64);
	} else if (IsKey(pKey, "PercentValue")) {
		DoviPrintText(pBuffer, iSize, "%d%%", v);
	} else if (IsKey(pKey, "Bpm")) {
		// Stored in tenths: 1205 gives "120.5".
		DoviPrintText(pBuffer, iSize, "%.1f", v / 10.0);
	} else if (IsKey(pKey, "FxWetDry")) {
		// The dry share comes first: 30 gives "70:30".
		if (v == 0)
			DoviPrintText(pBuffer, iSize, "Dry");
		else if (v == 100)
			DoviPrintText(pBuffer, iSize, "Wet");
		else
			DoviPrintText(pBuffer, iSize, "%d:%d", 100 - v, v);
	} else if (IsKey(pKey, "FxLfoSpread")) {
		// The last zero is literal text, so 3 gives "+30" and -18 gives "-180"; 0 has its own case
		// to avoid "+00".
		if (v > 0)
			DoviPrintText(pBuffer, iSize, "+%d0", v);
		else if (v < 0)
			DoviPrintText(pBuffer, iSize, "%d0", v);
		else
			DoviPrintText(pBuffer, iSize, "+0");
	} else if (IsKey(pKey, "FxGainAdjust")) {
		if (v <= -41)
			DoviPrintText(pBuffer, iSize, "-Inf");
		else
			DoviPrintText(pBuffer, iSize, v <= 0 ? "%ddB" : "+%ddB", v);
	} else if (IsKey(pKey, "FxFineValue")) {
		DoviPrintText(pBuffer, iSize, v > 0 ? "+%d cent" : "%d cent", v);
	} else if (IsKey(pKey, "FxRotorBalance")) {
		// Above 0 the scale is linear: 1 gives "0.50" and 26 gives "1.00".
		if (v == 0)
			DoviPrintText(pBuffer, iSize, "Stop");
		else
			DoviPrintText(pBuffer, iSize, "%.2f", v * 0.02 + 0.48);
	} else if (IsKey(pKey, "FxRotorRatio")) {
		// Here the value itself comes first, the reverse of FxWetDry: 30 gives "30:70".
		if (v == 0)
			DoviPrintText(pBuffer, iSize, "Rotor");
		else if (v == 100)
			DoviPrintText(pBuffer, iSize, "Horn");
		else
			DoviPrintText(pBuffer, iSize, "%d:%d", v, 100 - v);
	} else if (IsKey(pKey, "FxVoiceCtrl")) {
		if (v == -63)
			DoviPrintText(pBuffer, iSize, "Bottom");
		else if (v == 63)
			DoviPrintText(pBuffer, iSize, "Top");
		else if (v == 0)
			DoviPrintText(pBuffer, iSize, "Center");
		else
			DoviPrintText(pBuffer, iSize, v < 0 ? "%d" : "+%d", v);
	} else if (IsKey(pKey, "FxdBValue")) {
		// Half-decibel steps: 3 gives "+1.5dB" and -3 gives "-1.5dB".
		DoviPrintText(pBuffer, iSize, v >= 0 ? "+%.1fdB" : "%.1fdB", v * 0.5);
	} else if (IsKey(pKey, "FxEqQ")) {
		DoviPrintText(pBuffer, iSize, "%.1f", v / 10.0 + 0.5);
	} else if (IsKey(pKey, "KHzValue")) {
		DoviPrintText(pBuffer, iSize, "%dKHz", v);
	} else {
		return false;
	}
	return true;
}

bool DoviFormatGlobalFixedValue(const char* pKey, int32_t v, int32_t iMinimum, char* pBuffer, int32_t iSize)
{
	if (pKey == nullptr)
		return false;
	if (IsKey(pKey, "Value")) {
		DoviPrintText(pBuffer, iSize, (iMinimum < 0 && v >= 0) ? "+%d" : "%d", v);
	} else if (IsKey(pKey, "UserScaleValue")) {
		// The sign is printed apart from the magnitude to stay in the first column: 5 gives "+ 5"
		// and -12 gives "-12".
		if (v > 0)
			DoviPrintText(pBuffer, iSize, "+%2d", v);
		else if (v < 0)
			DoviPrintText(pBuffer, iSize, "-%2d", -v);
		else
			DoviPrintText(pBuffer, iSize, "%3d", 0);
	} else if (IsKey(pKey, "MasterTune")) {
		// Tenths of a hertz around 440: -25 gives "437.5 Hz".
		DoviPrintText(pBuffer, iSize, "%3.1f Hz", v / 10.0 + 440.0);
	} else if (IsKey(pKey, "MidiCtrlSource")) {
		// Values 2 to 97 map to CC 0 to 95, and 98 to 115 jump to CC 102 to 119. Test order
		// matters only at the end, where the open-ended branch must leave negatives to the plain
		// number.
		if (v == 0)
			DoviPrintText(pBuffer, iSize, "Pitch Bend");
		else if (v == 1)
			DoviPrintText(pBuffer, iSize, "After Touch");
		else if (v >= 2 && v <= 97)
			DoviPrintText(pBuffer, iSize, "CC#%02d", v - 2);
		else if (v >= 98 && v <= 115)
			DoviPrintText(pBuffer, iSize, "CC#%02d", v + 4);
		else if (v >= 116 && v <= 117)
			DoviPrintText(pBuffer, iSize, "CC#%02d +/-", v - 100);
		else if (v >= 118)
			DoviPrintText(pBuffer, iSize, "CC#%02d +/-", v - 99);
		else
			DoviPrintText(pBuffer, iSize, "%d", v);
	} else if (IsKey(pKey, "CcMapNumber")) {
		if (v >= 0 && v <= 95)
			DoviPrintText(pBuffer, iSize, "CC#%02d", v);
		else
			DoviPrintText(pBuffer, iSize, "Off");
	} else {
		return false;
	}
	return true;
}

void DoviFormatProgramValue(const char* pKey, int32_t iValue, int32_t iMinimum, char* pBuffer, int32_t iSize)
{
	if (DoviFormatProgramFixedValue(pKey, iValue, iMinimum, pBuffer, iSize))
		return;
	// List entries count from 0, so a negative minimum is shifted out: -3 with minimum -3 is entry
	// 0. A positive minimum is not subtracted.
	DoviFormatListValue(pKey, iMinimum < 0 ? iValue - iMinimum : iValue, pBuffer, iSize);
}

// Keys known only to the program formatter, such as "PanValue", are treated as list keys here.
void DoviFormatGlobalValue(const char* pKey, int32_t iValue, int32_t iMinimum, char* pBuffer, int32_t iSize)
{
	if (DoviFormatGlobalFixedValue(pKey, iValue, iMinimum, pBuffer, iSize))
		return;
	DoviFormatListValue(pKey, iMinimum < 0 ? iValue - iMinimum : iValue, pBuffer, iSize);
}
