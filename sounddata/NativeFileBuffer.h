#pragma once

#include "foundation/IxoStream.h"
#include "sounddata/NativeChunk.h"

#include <cstdint>
#include <vector>

// The readers and writers of the formats make many small reads and writes; on a file each one would be
// a system call. These run them on memory instead: the rest of the file (up to a limit) is read at once,
// or the whole output is written at once, and the file's position ends where the stream's would.

inline constexpr uint64_t kNativeBufferedReadLimit = 64u * 1024u * 1024u;

template <class Parse>
bool NativeReadBuffered(CIxoFile* pFile, Parse&& parse)
{
	CIxoFileInputStream fileInput(pFile);
	const uint64_t start = fileInput.GetPosition();
	const uint64_t total = fileInput.GetTotalLength();
	const uint64_t remaining = total > start ? total - start : 0;
	if (remaining > kNativeBufferedReadLimit)
		return parse(static_cast<CIxoInputStream&>(fileInput));
	std::vector<uint8_t> buffer(static_cast<size_t>(remaining));
	const uint64_t read = remaining > 0 ? fileInput.Read(buffer.data(), static_cast<int32_t>(remaining)) : 0;
	CIxoMemoryInputStream input(buffer.data(), read);
	const bool result = parse(static_cast<CIxoInputStream&>(input));
	fileInput.SetPosition(start + input.GetPosition());
	return result;
}

template <class Write>
bool NativeWriteBuffered(CIxoFile* pFile, Write&& write)
{
	CIxoMemoryOutputStream output(0, 64 * 1024);
	const bool result = write(static_cast<CIxoOutputStream&>(output));
	CIxoFileOutputStream fileOutput(pFile);
	const uint8_t* data = output.GetData();
	if (data != nullptr)
		NativeWriteBytes(fileOutput, data, static_cast<int32_t>(output.GetDataSize()));
	return result;
}
