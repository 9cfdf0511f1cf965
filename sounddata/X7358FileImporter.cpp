/*
 * Loads a library file of either sibling family into a bank list, replacing what the list held.
 * The outer header gives a chunk count, and each chunk is sent by its signature to the program or
 * global reader or is skipped. Readers share one input stream and work in file order, so each must
 * leave the stream at the end of its chunk. Errors travel as key strings, and file exceptions are
 * turned into such keys at the CBankList entry points.
 */
#include "sounddata/X7358FileImporter.h"

#include "foundation/IxoStream.h"
#include "sounddata/BankList.h"
#include "sounddata/DoviData.h"
#include "sounddata/DoviException.h"
#include "sounddata/Global.h"
#include "sounddata/NativeChunk.h"
#include "sounddata/NativeFileBuffer.h"
#include "sounddata/ProgramList.h"

#include <cstring>

// The importers keep these pointers, which is fine because string literals live as long as the
// program.
const tagSiblingSignatures X7358FileImporter::sm_signatures = {"7358AllD", "7358PrgS", "7358GlbD"};
const tagSiblingSignatures X7359FileImporter::sm_signatures = {"7359AllD", "7359PrgS", "7359GlbD"};

namespace
{
constexpr const char* kErrorInvalidId = "FileErrorInvalidId";
constexpr const char* kErrorDataSize = "FileErrorDataSize";
constexpr const char* kErrorInternal = "FileErrorInternalError";
constexpr int kGlobalFillSize = 22;

bool SameSignature(const char* a, const char* b)
{
	// Signatures read from the file have no terminating zero, so they are compared by length and
	// not as strings.
	return std::memcmp(a, b, kNativeSignatureLength) == 0;
}

// Short reads are file errors: the key reaches the user like every other import error.
std::string ImportWith(CSiblingFileImporter& importer)
{
	try
	{
		return importer.import();
	}
	catch (const CDoviFileException& e)
	{
		const char* key = e.GetErrorString();
		// An exception without a key still has to give a non-empty string, since an empty one
		// means success.
		return key != nullptr ? key : CDoviFileException::sm_asFileErrorString[CDoviFileException::kReadData];
	}
}
}  // namespace

CSiblingFileImporter::CSiblingFileImporter(CBankList* pBankList, CIxoInputStream& input,
                                           const tagSiblingSignatures& signatures)
    : m_pBankList(pBankList), m_input(input), m_signatures(signatures)
{
}

std::string CSiblingFileImporter::import()
{
	// The reset comes before the signature check, so after an error the list holds the fresh banks
	// plus whatever was stored before the error.
	initializeBankList();
	std::string result = importBankList();
	m_pBankList->SetModified(false);
	return result;
}

void CSiblingFileImporter::initializeBankList()
{
	m_pBankList->ResetToFreshBanks();
}

std::string CSiblingFileImporter::importBankList()
{
	const int64_t start = NativeGetPosition(m_input);
	char signature[kNativeSignatureLength];
	NativeReadBytes(m_input, signature, kNativeSignatureLength);
	if (!SameSignature(signature, m_signatures.m_pAllData))
		return kErrorInvalidId;
	const int16_t headerSize = NativeReadShort(m_input);
	NativeSkip(m_input, 10);
	const int32_t count = NativeReadInt(m_input);
	NativeSkip(m_input, 4);
	// The header size counts from the start of the signature. Seeking by it, instead of continuing
	// after the fields read, also passes any header bytes that are not read here.
	NativeSeek(m_input, start + headerSize);

	CNativeChunkCursor cursor(m_input);
	for (int32_t i = 0; i < count; ++i)
	{
		const int64_t chunkStart = cursor.Begin();
		// Only peeks, because the chunk readers start from the chunk's first byte and skip the
		// signature themselves.
		NativePeekSignature(m_input, signature);
		std::string result;
		if (SameSignature(signature, m_signatures.m_pProgramSet))
			result = importProgramSet();
		else if (SameSignature(signature, m_signatures.m_pGlobal))
			result = importGlobalData();
		else
			cursor.SkipBySizes();
		if (!result.empty())
			return result;
		// Each chunk must move the stream forward. Without this test a chunk with zero or negative
		// sizes could be read over and over until count runs out.
		if (NativeGetPosition(m_input) <= chunkStart)
			NativeThrowFileError(kDoviFileErrorDataSize);
	}
	return std::string();
}

std::string CSiblingFileImporter::importProgramSet()
{
	CNativeChunkCursor cursor(m_input);
	const int64_t start = cursor.Begin();
	NativeSkip(m_input, kNativeSignatureLength);
	const int16_t headerSize = NativeReadShort(m_input);
	const int32_t bodySize = NativeReadInt(m_input);
	NativeSkip(m_input, 6);
	const int32_t count = NativeReadInt(m_input);
	NativeSkip(m_input, 4);
	// Exactly 128 programs are accepted; a smaller or larger set is refused before any program is
	// changed.
	if (count != kNumPrograms)
		return kErrorDataSize;
	NativeSeek(m_input, start + headerSize);
	for (int32_t i = 0; i < kNumPrograms; ++i)
	{
		std::string result = importProgramData(i);
		if (!result.empty())
			return result;
	}
	// The end comes from the declared sizes, not from the bytes consumed: start 100, header 32 and
	// body 400 give 532.
	cursor.End(start + headerSize + bodySize);
	return std::string();
}

// Reads the whole record into local buffers before it touches the program, so a short read throws
// and leaves that program as it was. iNumber is the position in the set, and the caller keeps it
// within 0 to 127.
std::string CSiblingFileImporter::importProgramData(int32_t iNumber)
{
	CNativeChunkCursor cursor(m_input);
	const int64_t start = cursor.Begin();
	NativeSkip(m_input, kNativeSignatureLength);
	const int16_t headerSize = NativeReadShort(m_input);
	const int32_t bodySize = NativeReadInt(m_input);
	NativeSeek(m_input, start + headerSize);

	uint8_t block[kX7358ProgramBlockSize];
	uint8_t md5[kDoviMd5Size];
	char programmer[kDoviProgrammerNameLength];
	char comment[kDoviCommentLength];
	NativeReadBytes(m_input, block, sizeof(block));
	NativeSkip(m_input, 16);
	NativeReadBytes(m_input, md5, sizeof(md5));
	NativeReadBytes(m_input, programmer, sizeof(programmer));
	NativeReadBytes(m_input, comment, sizeof(comment));
	const int8_t priority = NativeReadByte(m_input);
	const int8_t category = NativeReadByte(m_input);

	CProgramList* programs = m_pBankList->GetProgramList();
	if (programs == nullptr)
		return kErrorInternal;
	programs->GetProgram(iNumber)->ApplySiblingRecord(block, programmer, comment, priority, category);
	cursor.End(start + headerSize + bodySize);
	return std::string();
}

std::string CSiblingFileImporter::importGlobalData()
{
	CNativeChunkCursor cursor(m_input);
	const int64_t start = cursor.Begin();
	NativeSkip(m_input, kNativeSignatureLength);
	const int16_t headerSize = NativeReadShort(m_input);
	const int32_t bodySize = NativeReadInt(m_input);
	NativeSeek(m_input, start + headerSize);
	uint8_t block[kX7358GlobalBlockSize];
	uint8_t md5[kDoviMd5Size];
	NativeReadBytes(m_input, block, sizeof(block));
	NativeSkip(m_input, kGlobalFillSize);
	NativeReadBytes(m_input, md5, sizeof(md5));

	CGlobal* global = m_pBankList->GetGlobal();
	if (global == nullptr)
		return kErrorInternal;
	std::memcpy(global->GetDataPtr(), block, sizeof(block));
	// Runs after the copy so that the digest is computed from the new block.
	global->CalcMd5();
	cursor.End(start + headerSize + bodySize);
	return std::string();
}

std::string CBankList::ImportX7358Library(CIxoInputStream& input)
{
	X7358FileImporter importer(this, input);
	return ImportWith(importer);
}

std::string CBankList::ImportX7359Library(CIxoInputStream& input)
{
	X7359FileImporter importer(this, input);
	return ImportWith(importer);
}

std::string CBankList::ImportX7358Library(CIxoFile* pFile)
{
	std::string result;
	NativeReadBuffered(pFile, [&](CIxoInputStream& input) {
		result = ImportX7358Library(input);
		// The callback reports true even for a failed import, because the error key leaves through
		// the captured result.
		return true;
	});
	return result;
}

std::string CBankList::ImportX7359Library(CIxoFile* pFile)
{
	std::string result;
	NativeReadBuffered(pFile, [&](CIxoInputStream& input) {
		result = ImportX7359Library(input);
		return true;
	});
	return result;
}
