// Oxa library import: the library, program-set and program-record readers of CBankList,
// CProgramList and CProgram.
#include "foundation/IxoStream.h"
#include "sounddata/BankList.h"
#include "sounddata/DoviException.h"
#include "sounddata/NativeChunk.h"
#include "sounddata/NativeFileBuffer.h"
#include "sounddata/Program.h"
#include "sounddata/ProgramList.h"
#include "sounddata/X2736Converter.h"

#include <cstring>

namespace
{
constexpr int kOxaSignatureLength = 4;
constexpr const char* kOxaLibraryId = "273L";
constexpr const char* kOxaProgramSetId = "273P";
constexpr const char* kOxaProgramId = "273p";
constexpr int32_t kOxaLibraryHeaderSize = 64;
constexpr int32_t kOxaProgramSetHeaderSize = 128;
constexpr int32_t kOxaProgramHeaderSize = 32;
constexpr int32_t kOxaProgramBodySize = 2304;
constexpr int kOxaUnusedAfterBlock = 72;
}  // namespace

bool CProgram::ImportX2736Program(CIxoFile* pFile)
{
	// Only supplies the buffered stream; the parsing is all in the stream overload, which the
	// program-set import calls directly.
	return NativeReadBuffered(pFile, [this](CIxoInputStream& input) { return ImportX2736Program(input); });
}

bool CProgram::ImportX2736Program(CIxoInputStream& input)
{
	CNativeChunkCursor cursor(input);
	// Later seeks count from this position, so a program can sit anywhere in a larger file.
	const int64_t start = cursor.Begin();
	NativeReadSignature(input, kOxaProgramId, kOxaSignatureLength);
	const int32_t headerSize = NativeReadInt(input);
	const int32_t bodySize = NativeReadInt(input);
	NativeSkip(input, 4);
	if ((headerSize != kOxaProgramHeaderSize && bodySize != kOxaProgramBodySize) || headerSize < 0 || bodySize < 0)
		NativeThrowFileError(kDoviFileErrorDataSize);
	const int16_t parameter = NativeReadShort(input);
	const int16_t fileFormat = NativeReadShort(input);
	const int16_t minor = NativeReadShort(input);
	// Goes by the header size stored in the file, so header bytes after the three version numbers
	// are passed over.
	NativeSeek(input, start + headerSize);

	// The block, names and attributes are read into locals first. The record is not touched until
	// the conversion, so a read that throws leaves the program as it was.
	uint8_t oxa[kX2736ProgramDataSize];
	char programmer[kDoviProgrammerNameLength];
	char comment[kDoviCommentLength];
	NativeReadBytes(input, oxa, sizeof(oxa));
	NativeSkip(input, kOxaUnusedAfterBlock);
	NativeReadBytes(input, programmer, sizeof(programmer));
	NativeReadBytes(input, comment, sizeof(comment));
	const int8_t priority = NativeReadByte(input);
	const int8_t category = NativeReadByte(input);
	// The end is worked out from the stored sizes, not from the number of bytes read above.
	cursor.End(start + headerSize + bodySize);

	tagX2736Intermediate intermediate;
	tagX2736ConvertResult result;
	// The first stage fills the intermediate and the second writes straight into the record's
	// data, so the two cannot be swapped.
	cnv_paramall_x9527kai_2_x2736(oxa, intermediate);
	ConvertProgram_x2736_to_x7358(intermediate, GetRecord().m_auData, result);

	tagProgramRecord& record = GetRecord();
	std::memcpy(record.m_acProgrammerName, programmer, sizeof(programmer));
	// The text may fill its whole field in the file, so the terminator goes just past it.
	record.m_acProgrammerName[kDoviProgrammerNameLength] = '\0';
	std::memcpy(record.m_acComment, comment, sizeof(comment));
	record.m_acComment[kDoviCommentLength] = '\0';
	record.m_iPriority = priority;
	// A negative category would index past the category names; the other loaders map it to 0 as well.
	record.m_iCategory = category < 0 ? 0 : category;
	SetParameterVersion(parameter);
	SetFileFormatVersion(fileFormat);
	SetParameterMinorVersion(minor);
	// Follows the conversion, which may have put loss marks over the name bytes.
	ExtractName();
	ApplySiblingImportFixedValues(record.m_auData);
	OnInitializeOscCtrlValue();
	// Comes last, once the fixed values are in and the record is complete.
	if (GetRestoreOnLoad())
		SetRecordAsRestore();
	return true;
}

bool CProgramList::ImportX2736ProgramSet(CIxoFile* pFile)
{
	return NativeReadBuffered(pFile, [this](CIxoInputStream& input) { return ImportX2736ProgramSet(input); });
}

bool CProgramList::ImportX2736ProgramSet(CIxoInputStream& input)
{
	CNativeChunkCursor cursor(input);
	const int64_t start = cursor.Begin();
	NativeReadSignature(input, kOxaProgramSetId, kOxaSignatureLength);
	const int32_t headerSize = NativeReadInt(input);
	const int32_t bodySize = NativeReadInt(input);
	NativeSkip(input, 32);
	const int32_t count = NativeReadInt(input);
	NativeReadInt(input);
	NativeSeek(input, start + headerSize);
	// The count indexes a fixed array below, so it is bounded first: 200 passes, 201 and negative
	// values are refused.
	if (headerSize != kOxaProgramSetHeaderSize || count > kNumPrograms || count < 0 || bodySize < 0)
		NativeThrowFileError(kDoviFileErrorDataSize);
	// Programs are replaced one after another as they are read. Those from count upward keep their
	// contents, and an exception halfway leaves the earlier ones already imported.
	for (int32_t i = 0; i < count; ++i)
		m_aPrograms[static_cast<size_t>(i)].ImportX2736Program(input);
	cursor.End(start + headerSize + bodySize);
	return true;
}

bool CBankList::ImportX2736Library(CIxoFile* pFile)
{
	return NativeReadBuffered(pFile, [this](CIxoInputStream& input) { return ImportX2736Library(input); });
}

bool CBankList::ImportX2736Library(CIxoInputStream& input)
{
	const int64_t start = NativeGetPosition(input);
	NativeReadSignature(input, kOxaLibraryId, kOxaSignatureLength);
	const int32_t headerSize = NativeReadInt(input);
	NativeReadInt(input);
	NativeReadShort(input);
	NativeReadShort(input);
	const int32_t count = NativeReadInt(input);
	NativeSkip(input, 28);
	NativeReadShort(input);
	// Checked before the banks are reset, so a library with an unexpected header size leaves the
	// current banks alone.
	if (headerSize != kOxaLibraryHeaderSize)
		NativeThrowFileError(kDoviFileErrorDataSize);
	NativeSeek(input, start + kOxaLibraryHeaderSize);

	// From here on the old contents are given up: an exception in a later chunk does not bring
	// them back.
	ResetToFreshBanks();
	CNativeChunkCursor cursor(input);
	for (int32_t i = 0; i < count; ++i)
	{
		const int64_t chunkStart = cursor.Begin();
		char signature[kOxaSignatureLength];
		// Only peeked at, because ImportX2736ProgramSet reads and checks the signature again
		// itself.
		NativePeekSignature(input, signature, kOxaSignatureLength);
		CProgramList* programs = GetProgramList();
		const bool isProgramSet = std::memcmp(signature, kOxaProgramSetId, kOxaSignatureLength) == 0;
		// Other chunk types, and program sets with no list to receive them, are skipped by their
		// stored sizes. The stream import returns true or throws, so the skip never starts in the
		// middle of a chunk.
		if (!(isProgramSet && programs != nullptr && programs->ImportX2736ProgramSet(input)))
			cursor.SkipBySizes32();
		// Each chunk has to move the position forward; otherwise the loop would read the same
		// bytes again for every remaining count.
		if (NativeGetPosition(input) <= chunkStart)
			NativeThrowFileError(kDoviFileErrorDataSize);
	}
	return true;
}
