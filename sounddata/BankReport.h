#pragma once

class CBankList;
class CIxoFile;

// The report of a document's program bank: a tab-separated text file, one header line and one line
// per program. Its default file name is "Report.txt".
inline constexpr const char* kBankReportDefaultName = "Report.txt";

// Formats printf-style into at most 1023 characters, turns every tab of the result into a blank and
// writes it followed by one tab; true when every byte was written.
bool FileWriteLineTab(CIxoFile* pFile, const char* pFormat, ...) __attribute__((format(printf, 2, 3)));

// The header line of the report.
bool WriteBankReportHeader(CIxoFile* pFile);

// Writes the report of the document's program bank through a temporary file; false (and the old file
// untouched) when the bank is missing or any write fails.
bool SaveBankReportToPath(CBankList& bankList, const char* pPath);
