/*
 * Checked reads, writes and moves on the foundation streams, which turn a short read, a failed
 * write or an unusable size into a CDoviFileException. The typed readers and signature checks go
 * through NativeReadBytes, and explicit moves go through NativeSeek. A loop over chunks calls
 * Begin, reads the chunk, then calls End with the end computed from the file's own sizes; the two
 * SkipBySizes methods call End themselves.
 */
#include "sounddata/NativeChunk.h"

#include "foundation/IxoStream.h"
#include "sounddata/DoviException.h"

#include <algorithm>
#include <cstring>

void NativeThrowFileError(int iCode)
{
	throw CDoviFileException(iCode);
}

void NativeWriteBytes(CIxoOutputStream& output, const void* pData, int32_t iCount)
{
	if (iCount <= 0)
		return;
	if (!output.Write(pData, iCount))
		NativeThrowFileError(kDoviFileErrorWriteData);
}

void NativeWriteFill(CIxoOutputStream& output, uint8_t uValue, int32_t iCount)
{
	// One write per run instead of the stream's unchecked byte-by-byte fill: padding must fail a save too.
	uint8_t buffer[128];
	std::memset(buffer, uValue, sizeof(buffer));
	// 300 bytes go out as runs of 128, 128 and 44; a count of zero or less writes nothing.
	while (iCount > 0)
	{
		const int32_t chunk = std::min<int32_t>(iCount, static_cast<int32_t>(sizeof(buffer)));
		NativeWriteBytes(output, buffer, chunk);
		iCount -= chunk;
	}
}

void NativeWriteByte(CIxoOutputStream& output, uint8_t uValue)
{
	if (!output.WriteByte(uValue))
		NativeThrowFileError(kDoviFileErrorWriteData);
}

void NativeWriteShort(CIxoOutputStream& output, int16_t iValue)
{
	if (!output.WriteShort(iValue))
		NativeThrowFileError(kDoviFileErrorWriteData);
}

void NativeWriteInt(CIxoOutputStream& output, int32_t iValue)
{
	if (!output.WriteInt(iValue))
		NativeThrowFileError(kDoviFileErrorWriteData);
}

void NativeWriteChunkHeader(CIxoOutputStream& output, const char* pSignature, int32_t iBodySize,
                            int16_t iFileFormatVersion, int16_t iParameterVersion, int16_t iMinorVersion,
                            int32_t iCount, int32_t iRecordSize)
{
	NativeWriteBytes(output, pSignature, kNativeSignatureLength);
	// The fields add up to 8 + 2 + 4 + 2 + 2 + 2 + 4 + 4 + 4 = 32 bytes, the size stored here, so
	// a new field has to come out of the fill.
	NativeWriteShort(output, kNativeChunkHeaderSize);
	NativeWriteInt(output, iBodySize);
	NativeWriteShort(output, iFileFormatVersion);
	NativeWriteShort(output, iParameterVersion);
	NativeWriteShort(output, iMinorVersion);
	NativeWriteInt(output, iCount);
	NativeWriteInt(output, iRecordSize);
	NativeWriteFill(output, 0xFF, 4);
}

void NativeReadBytes(CIxoInputStream& input, void* pBuffer, int32_t iCount)
{
	if (iCount <= 0)
		return;
	if (input.Read(pBuffer, iCount) != static_cast<uint64_t>(iCount))
		NativeThrowFileError(kDoviFileErrorReadData);
}

int8_t NativeReadByte(CIxoInputStream& input)
{
	int8_t value = 0;
	NativeReadBytes(input, &value, 1);
	return value;
}

int16_t NativeReadShort(CIxoInputStream& input)
{
	uint8_t bytes[2];
	NativeReadBytes(input, bytes, 2);
	// Low byte first; FF FF gives 65535, which the cast turns into -1.
	return static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
}

int32_t NativeReadInt(CIxoInputStream& input)
{
	uint8_t bytes[4];
	NativeReadBytes(input, bytes, 4);
	// Built unsigned because a top byte of 128 or more would shift into the sign bit of an int; F0
	// 01 00 00 gives 496.
	const uint32_t value = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
	                       (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
	return static_cast<int32_t>(value);
}

void NativeReadSignature(CIxoInputStream& input, const char* pSignature, int iLength)
{
	char buffer[kNativeSignatureLength];
	// The clamp keeps the read inside the local buffer; pSignature must hold as many bytes as are
	// compared.
	iLength = std::clamp(iLength, 1, kNativeSignatureLength);
	NativeReadBytes(input, buffer, iLength);
	if (std::memcmp(buffer, pSignature, static_cast<size_t>(iLength)) != 0)
		NativeThrowFileError(kDoviFileErrorInvalidId);
}

void NativePeekSignature(CIxoInputStream& input, char* pSignature, int iLength)
{
	const int64_t start = NativeGetPosition(input);
	NativeReadBytes(input, pSignature, iLength);
	NativeSeek(input, start);
}

int64_t NativeGetPosition(CIxoInputStream& input)
{
	return static_cast<int64_t>(std::min<uint64_t>(input.GetPosition(), INT64_MAX));
}

int64_t NativeGetRemaining(CIxoInputStream& input)
{
	const uint64_t total = input.GetTotalLength();
	const uint64_t position = input.GetPosition();
	// Compared before subtracting, as the unsigned difference would wrap to a huge number for a
	// position past the end.
	return position >= total ? 0 : static_cast<int64_t>(total - position);
}

void NativeSeek(CIxoInputStream& input, int64_t iPosition)
{
	if (iPosition < 0)
		NativeThrowFileError(kDoviFileErrorDataSize);
	const uint64_t target = std::min(static_cast<uint64_t>(iPosition), input.GetTotalLength());
	if (!input.SetPosition(target))
		NativeThrowFileError(kDoviFileErrorReadData);
}

void NativeSkip(CIxoInputStream& input, int64_t iCount)
{
	NativeSeek(input, NativeGetPosition(input) + std::max<int64_t>(iCount, 0));
}

int64_t CNativeChunkCursor::Begin()
{
	m_iStart = NativeGetPosition(m_input);
	return m_iStart;
}

void CNativeChunkCursor::End(int64_t iEnd)
{
	const int64_t consumed = NativeGetPosition(m_input);
	// The end is checked against the total here because NativeSeek would quietly stop at the end
	// of the stream. With a start of 100 and 528 bytes consumed, an end of 620 is rejected because
	// it lies before 628.
	const int64_t total = static_cast<int64_t>(std::min<uint64_t>(m_input.GetTotalLength(), INT64_MAX));
	if (iEnd <= m_iStart || iEnd < consumed || iEnd > total)
		NativeThrowFileError(kDoviFileErrorDataSize);
	NativeSeek(m_input, iEnd);
}

void CNativeChunkCursor::SkipBySizes()
{
	// Goes back to the stored start, so part of the header may already have been read; sizes of 32
	// and 496 lead to start + 528.
	NativeSeek(m_input, m_iStart + kNativeSignatureLength);
	const int64_t headerSize = NativeReadShort(m_input);
	const int64_t bodySize = NativeReadInt(m_input);
	End(m_iStart + headerSize + bodySize);
}

void CNativeChunkCursor::SkipBySizes32()
{
	NativeSeek(m_input, m_iStart + 4);
	const int64_t headerSize = NativeReadInt(m_input);
	const int64_t bodySize = NativeReadInt(m_input);
	End(m_iStart + headerSize + bodySize);
}
