/*
 * Writes a document's programs as a tab-separated text table. SaveBankReportToPath finds the
 * program list and hands SafeSaveToPath a callback, which writes the header and then one row per
 * program, each row put together from cells written by FileWriteLineTab. The steps report by bool,
 * so the first failed write ends the report and reaches the caller as false.
 */
#include "sounddata/BankReport.h"

#include "foundation/IxoFile.h"
#include "foundation/IxoUtility.h"
#include "sounddata/Bank.h"
#include "sounddata/BankList.h"
#include "sounddata/DoviParamFunc.h"
#include "sounddata/DoviProgramAccessor.h"
#include "sounddata/Global.h"
#include "sounddata/ProgramList.h"
#include "sounddata/SafeSave.h"
#include "sounddata/X7358StringTable.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int kValueTextSize = 256;
constexpr int kProgramsPerLetter = 16;

bool WriteValueText(CIxoFile* pFile, CProgram* pProgram, const tagDoviCommonParamId& id)
{
	char text[kValueTextSize] = {};
	// Without an accessor the zeroed buffer still yields an empty cell, so the columns after it
	// stay in place.
	if (CDoviProgramAccessor* accessor = DoviGetProgramAccessor())
		accessor->GetParameterValueString(pProgram, id, text, kValueTextSize);
	return FileWriteLineTab(pFile, "%s", text);
}
}  // namespace

bool FileWriteLineTab(CIxoFile* pFile, const char* pFormat, ...)
{
	char line[1025];
	va_list args;
	va_start(args, pFormat);
	const int formatted = std::vsnprintf(line, 1024, pFormat, args);
	va_end(args);
	// Only a negative result is a failure; a text cut at 1023 characters is written as it is.
	if (formatted < 0 || pFile == nullptr)
		return false;
	size_t length = strnlen(line, 1023);
	for (size_t i = 0; i < length; ++i)
		if (line[i] == '\t')
			line[i] = ' ';
	// The tab overwrites the terminator, at index 1023 at the latest, so the write below goes by
	// length and not by string end.
	line[length++] = '\t';
	return pFile->Write(line, static_cast<int32_t>(length)) == static_cast<int32_t>(length);
}

bool WriteBankReportHeader(CIxoFile* pFile)
{
	return FileWriteLine(pFile, "No.\tProgram Name\tCategory\tProgrammer Name\tPriority\tComment\t") &&
	       FileWriteLine(pFile, "Voice Mode\t") && FileWriteLine(pFile, "Arp SW\tArp Assign\n");
}

bool CProgram::SaveReport(CIxoFile* pFile, int32_t iNumber, const CGlobal* /*pGlobal*/)
{
	// The fields follow the header line's order.
	const char letter = static_cast<char>('A' + iNumber / kProgramsPerLetter);
	// Sixteen programs share a letter: number 0 gives A01, number 17 gives B02 (17 / 16 = 1, 17 %
	// 16 + 1 = 2).
	return FileWriteLineTab(pFile, "%c%02d", letter, iNumber % kProgramsPerLetter + 1) &&
	       FileWriteLineTab(pFile, "%s", GetProgramName()) &&
	       FileWriteLineTab(pFile, "%s", X7358GetCategoryName(GetCategory())) &&
	       FileWriteLineTab(pFile, "%s", GetProgrammerName()) &&
	       FileWriteLineTab(pFile, "%s", X7358GetPriorityName(GetPriority())) &&
	       FileWriteLineTab(pFile, "%s", GetComment()) && WriteValueText(pFile, this, ComId(0, 35, 0)) &&
	       WriteValueText(pFile, this, ComId(7, 1, 0)) && WriteValueText(pFile, this, ComId(0, 36, 0)) &&
	       FileWriteLine(pFile, "\n");
}

bool CProgramList::SaveReport(CIxoFile* pFile, CBankList* pBankList)
{
	const CGlobal* global = pBankList != nullptr ? pBankList->GetGlobal() : nullptr;
	if (!WriteBankReportHeader(pFile))
		return false;
	for (int32_t i = 0; i < kNumPrograms; ++i)
		if (!m_aPrograms[static_cast<size_t>(i)].SaveReport(pFile, i, global))
			return false;
	return true;
}

bool SaveBankReportToPath(CBankList& bankList, const char* pPath)
{
	CProgramList* programs = bankList.GetProgramList();
	if (programs == nullptr)
		return false;
	try
	{
		return SafeSaveToPath(pPath, [&](CIxoFile* pFile) { return programs->SaveReport(pFile, &bankList); });
	}
	catch (const CDoviFileException&)
	{
		return false;
	}
}
