#pragma once

// The diagnostic trace every part calls; it shows nothing.
void IxoDebugPrintf(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));
// Writes the text and a line end to the standard output.
void IxoDebugStr(const char* pText);
// Appends the text and a line end to "VemoDebug.txt" in the current directory.
void DebugFilePrintf(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));
