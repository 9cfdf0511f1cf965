/*
 * Drops trace text, prints plain text, or appends formatted text to a log.
 */
#include "foundation/IxoDebug.h"

#include <cstdarg>
#include <cstdio>

void IxoDebugPrintf(const char*, ...) {}

void IxoDebugStr(const char* pText)
{
	std::printf("%s\n", pText != nullptr ? pText : "");
}

void DebugFilePrintf(const char* pFormat, ...)
{
	if (pFormat == nullptr)
		return;
	std::FILE* pFile = std::fopen("VemoDebug.txt", "a");
	if (pFile == nullptr)
		return;
	va_list args;
	va_start(args, pFormat);
	std::vfprintf(pFile, pFormat, args);
	va_end(args);
	std::fputc('\n', pFile);
	// Closing after each call flushes the line to the file.
	std::fclose(pFile);
}
