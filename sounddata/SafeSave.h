#pragma once

#include "foundation/IxoFile.h"
#include "sounddata/DoviException.h"

// Writes a file through a temporary file beside it and renames that over the old one only when every
// write succeeded: on any failure the old file stays as it was. The writer gets the open file and
// answers false (or throws) on failure. Throws file error 0 when the file cannot be created and 3 when
// it cannot be committed.
template <class Writer>
bool SafeSaveToPath(const char* pPath, Writer&& writer)
{
	CIxoFile file;
	if (pPath == nullptr || !file.OpenForReplace(pPath, CIxoFile::kModeWrite))
		throw CDoviFileException(CDoviFileException::kFileOpen);
	if (!writer(&file))
		return false;  // the destructor throws the temporary file away
	if (!file.CommitReplace())
		throw CDoviFileException(CDoviFileException::kWriteData);
	return true;
}
