#pragma once

#include <cstdint>

class CIxoInputStream;
class CIxoOutputStream;

// The 32-byte header every chunk of the native formats starts with, and checked reads, writes
// and moves on the foundation streams. Readers throw file error 2 on a short read, 5 on a wrong
// signature and 8 on an unusable size or position; writers throw file error 3 on any failed write.

inline constexpr int kNativeSignatureLength = 8;
inline constexpr int kNativeChunkHeaderSize = 32;

inline constexpr int kDoviFileErrorReadData = 2;
inline constexpr int kDoviFileErrorWriteData = 3;
inline constexpr int kDoviFileErrorInvalidId = 5;
inline constexpr int kDoviFileErrorDataSize = 8;

struct tagNativeChunkHeader
{
	char m_acSignature[kNativeSignatureLength] = {};
	int16_t m_iHeaderSize = kNativeChunkHeaderSize;
	int32_t m_iBodySize = 0;
	int16_t m_iFileFormatVersion = 1;
	int16_t m_iParameterVersion = 3;
	int16_t m_iMinorVersion = 0;
	int32_t m_iCount = 0;
	int32_t m_iRecordSize = 0;
};

[[noreturn]] void NativeThrowFileError(int iCode);

// Writing.
void NativeWriteBytes(CIxoOutputStream& output, const void* pData, int32_t iCount);
void NativeWriteFill(CIxoOutputStream& output, uint8_t uValue, int32_t iCount);
void NativeWriteByte(CIxoOutputStream& output, uint8_t uValue);
void NativeWriteShort(CIxoOutputStream& output, int16_t iValue);
void NativeWriteInt(CIxoOutputStream& output, int32_t iValue);
// Signature, sizes, versions, count, record size and the 0xFF fill.
void NativeWriteChunkHeader(CIxoOutputStream& output, const char* pSignature, int32_t iBodySize,
                            int16_t iFileFormatVersion, int16_t iParameterVersion, int16_t iMinorVersion,
                            int32_t iCount, int32_t iRecordSize);

// Reading.
void NativeReadBytes(CIxoInputStream& input, void* pBuffer, int32_t iCount);
int8_t NativeReadByte(CIxoInputStream& input);
int16_t NativeReadShort(CIxoInputStream& input);
int32_t NativeReadInt(CIxoInputStream& input);
// Reads a signature of iLength bytes and compares it (codes 2 and 5).
void NativeReadSignature(CIxoInputStream& input, const char* pSignature, int iLength = kNativeSignatureLength);
// Reads iLength bytes into pSignature (code 2 when short) and goes back to where it started.
void NativePeekSignature(CIxoInputStream& input, char* pSignature, int iLength = kNativeSignatureLength);
// Position as a signed number, so that sizes from a file can be added without wrapping.
int64_t NativeGetPosition(CIxoInputStream& input);
// Goes to an absolute position: a negative one is code 8; one past the end stops at the end,
// so that the next read comes up short.
void NativeSeek(CIxoInputStream& input, int64_t iPosition);
// Skips forward; stops at the end like the stream's own skip.
void NativeSkip(CIxoInputStream& input, int64_t iCount);
int64_t NativeGetRemaining(CIxoInputStream& input);

// A loop over chunks whose count and sizes come from the file: every chunk must end beyond its
// start and not before what its reader has consumed, so the loop always moves forward and a
// crafted count cannot make it read the same bytes twice. Violations are code 8.
class CNativeChunkCursor
{
public:
	explicit CNativeChunkCursor(CIxoInputStream& input) : m_input(input) {}

	// Start of the next chunk (the current position).
	int64_t Begin();
	// The chunk that began at Begin() ends at iEnd: checked, then the stream goes there.
	void End(int64_t iEnd);
	// Skips a chunk of unknown kind by the header and body sizes stored at +8 and +10.
	void SkipBySizes();
	// Same, for formats whose chunk header holds a 4-byte signature and two i32 sizes at +4 and +8.
	void SkipBySizes32();

private:
	CIxoInputStream& m_input;
	int64_t m_iStart = 0;
};
