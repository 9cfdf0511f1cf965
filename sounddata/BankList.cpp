/*
 * Holds an ordered list of banks and writes it as one outer chunk with the program set and globals
 * it has and the library settings inside. Saving to a path goes through the safe-save helper into
 * SaveToFile, which buffers what WriteAllData produces; loading runs the other way through
 * ReadAllData. The list may hold several banks of one type, but lookup, Copy and file output use
 * the first of each. Loading replaces the banks with fresh ones before it reads the inner chunks,
 * so a missing chunk leaves its bank in the fresh state.
 */
#include "sounddata/BankList.h"

#include "foundation/IxoDebug.h"
#include "foundation/IxoStream.h"
#include "sounddata/Bank.h"
#include "sounddata/DoviException.h"
#include "sounddata/Global.h"
#include "sounddata/NativeChunk.h"
#include "sounddata/NativeFileBuffer.h"
#include "sounddata/ProgramList.h"
#include "sounddata/SafeSave.h"

#include <cstring>
#include <new>

namespace
{
constexpr const char* kAllDataChunkId = "30475AlD";
constexpr const char* kProgramSetChunkId = "30475PgS";
constexpr const char* kLibrarySettingsChunkId = "30475LbP";
constexpr int32_t kLibrarySettingsBodySize = 128;
constexpr int32_t kDefaultListInformation[CBankList::kNumListInformation] = {0, 0, 1, 127};
constexpr size_t kFileNameShownLength = 29;
constexpr size_t kFileNameLongLength = 33;
}  // namespace

CBankList::CBankList() : m_aiListInformation{}, m_iListInformationReserved(0), m_bModified(false)
{
	ClearListInformation();
}

CBankList::~CBankList() = default;

CBank* CBankList::GetBankAt(int32_t iIndex)
{
	if (iIndex < 0 || iIndex >= GetNumBanks())
		return nullptr;
	return m_aBanks[static_cast<size_t>(iIndex)].get();
}

CBank* CBankList::GetBank(int32_t iType)
{
	// The first bank of the type wins; null when there is none.
	for (auto& bank : m_aBanks)
		if (bank->GetBankType() == iType)
			return bank.get();
	return nullptr;
}

const CBank* CBankList::GetBank(int32_t iType) const
{
	for (const auto& bank : m_aBanks)
		if (bank->GetBankType() == iType)
			return bank.get();
	return nullptr;
}

CBank* CBankList::AddBank(int32_t iType)
{
	return InsertBank(GetNumBanks(), iType);
}

CBank* CBankList::InsertBank(int32_t iIndex, int32_t iType)
{
	if (iIndex < 0 || iType < CBank::kTypeNone || iType > CBank::kTypeGlobal)
		return nullptr;
	try
	{
		auto bank = std::make_unique<CBank>();
		bank->ChangeBankType(iType);
		// An index past the end appends: with two banks, index 9 inserts at 2.
		const size_t position = std::min(static_cast<size_t>(iIndex), m_aBanks.size());
		auto inserted = m_aBanks.insert(m_aBanks.begin() + static_cast<std::ptrdiff_t>(position), std::move(bank));
		return inserted->get();
	}
	catch (const std::bad_alloc&)
	{
		// Out of memory is reported as null, as a bad type or index is.
		return nullptr;
	}
}

bool CBankList::DeleteBank(int32_t iIndex)
{
	if (iIndex < 0 || iIndex >= GetNumBanks())
		return false;
	m_aBanks.erase(m_aBanks.begin() + iIndex);
	return true;
}

bool CBankList::MoveBank(int32_t iTo, int32_t iFrom)
{
	if (iTo < 0 || iTo >= GetNumBanks() || iFrom < 0 || iFrom >= GetNumBanks())
		return false;
	auto bank = std::move(m_aBanks[static_cast<size_t>(iFrom)]);
	m_aBanks.erase(m_aBanks.begin() + iFrom);
	// iTo is the bank's place after the move. With A, B, C, moving 0 to 2 leaves B, C after the
	// erase, and inserting at 2 gives B, C, A.
	m_aBanks.insert(m_aBanks.begin() + iTo, std::move(bank));
	return true;
}

void CBankList::Clear()
{
	m_aBanks.clear();
	ClearListInformation();
	m_sFileName.clear();
}

void CBankList::ClearListInformation()
{
	std::memcpy(m_aiListInformation, kDefaultListInformation, sizeof(m_aiListInformation));
}

bool CBankList::Copy(const CBankList& other)
{
	for (int32_t type : {CBank::kTypeProgramList, CBank::kTypeGlobal})
	{
		// A bank the other list has is created here first, while a bank that just this list has is
		// kept; Assign instead rebuilds the whole list.
		if (other.GetBank(type) != nullptr && GetBank(type) == nullptr)
			AddBank(type);
		CBank* mine = GetBank(type);
		const CBank* theirs = other.GetBank(type);
		if (mine != nullptr && theirs != nullptr && !mine->Copy(*theirs))
			IxoDebugPrintf("Failed to copy Bank Data.");
	}
	std::memcpy(m_aiListInformation, other.m_aiListInformation, sizeof(m_aiListInformation));
	m_iListInformationReserved = other.m_iListInformationReserved;
	m_sFileName = other.m_sFileName;
	m_fileRef = other.m_fileRef;
	return true;
}

bool CBankList::Assign(const CBankList& other)
{
	Clear();
	for (const auto& theirs : other.m_aBanks)
	{
		// Duplicates and order carry over, since banks are appended as found.
		CBank* mine = AddBank(theirs->GetBankType());
		if (mine != nullptr)
			mine->Assign(*theirs);
	}
	std::memcpy(m_aiListInformation, other.m_aiListInformation, sizeof(m_aiListInformation));
	m_iListInformationReserved = other.m_iListInformationReserved;
	m_sFileName = other.m_sFileName;
	m_fileRef = other.m_fileRef;
	return true;
}

CProgramList* CBankList::GetProgramList()
{
	CBank* bank = GetBank(CBank::kTypeProgramList);
	return bank != nullptr ? bank->GetProgramList() : nullptr;
}

CGlobal* CBankList::GetGlobal()
{
	CBank* bank = GetBank(CBank::kTypeGlobal);
	return bank != nullptr ? bank->GetGlobal() : nullptr;
}

std::string CBankList::GetFileName() const
{
	if (m_sFileName.empty())
		return "Untitled";
	// A name of 32 bytes is shown whole; one of 33 is cut to 29 plus three dots, again 32.
	if (m_sFileName.size() >= kFileNameLongLength)
		return m_sFileName.substr(0, kFileNameShownLength) + "...";
	return m_sFileName;
}

int64_t CBankList::GetFileSize() const
{
	// Must add up to what WriteAllData writes, since the outer chunk's size is derived from it.
	int64_t size = kAllDataHeaderSize + kLibrarySettingsSize;
	if (GetBank(CBank::kTypeProgramList) != nullptr)
		size += CProgramList::kFileSize;
	if (const CBank* global = GetBank(CBank::kTypeGlobal))
		size += global->GetFileSize();
	return size;
}

void CBankList::ResetToFreshBanks()
{
	// Clear also drops the file name and puts the list settings back to their defaults, so a
	// loaded file without a settings chunk gets the defaults.
	Clear();
	AddBank(CBank::kTypeProgramList);
	AddBank(CBank::kTypeGlobal);
	if (CGlobal* global = GetGlobal())
		global->Clear();
}

bool CBankList::SaveToFile(CIxoFile* pFile)
{
	return NativeWriteBuffered(pFile, [this](CIxoOutputStream& output) { return WriteAllData(output); });
}

bool CBankList::LoadFromFile(CIxoFile* pFile)
{
	return NativeReadBuffered(pFile, [this](CIxoInputStream& input) { return ReadAllData(input); });
}

bool CBankList::SaveToPath(const char* pPath)
{
	return SafeSaveToPath(pPath, [this](CIxoFile* pFile) { return SaveToFile(pFile); });
}

bool CBankList::WriteAllData(CIxoOutputStream& output)
{
	CProgramList* programs = GetProgramList();
	CGlobal* global = GetGlobal();
	// The count says how many chunks follow, so a document without a bank still reads back.
	const int32_t count = 1 + (programs != nullptr ? 1 : 0) + (global != nullptr ? 1 : 0);
	// The size in the header leaves out the header itself.
	NativeWriteChunkHeader(output, kAllDataChunkId, static_cast<int32_t>(GetFileSize() - kAllDataHeaderSize), 1, 3, 0,
	                       count, 0);
	if (programs != nullptr)
		programs->WriteProgramSet(output);
	if (global != nullptr)
		global->SaveChunk(output);
	return WriteLibrarySettings(output);
}

bool CBankList::ReadAllData(CIxoInputStream& input)
{
	m_bModified = false;
	const int64_t start = NativeGetPosition(input);
	NativeReadSignature(input, kAllDataChunkId);
	const int16_t headerSize = NativeReadShort(input);
	NativeReadInt(input);
	NativeSkip(input, 6);
	const int32_t count = NativeReadInt(input);
	NativeReadInt(input);
	// Goes by the header's stated size, so a longer header is passed over to the first inner
	// chunk.
	NativeSeek(input, start + headerSize);
	if (headerSize < kNativeChunkHeaderSize)
		NativeThrowFileError(kDoviFileErrorDataSize);

	// Done after the outer header has passed its size check, so a header too short leaves the old
	// banks in place; an error further on does not bring them back.
	ResetToFreshBanks();
	CNativeChunkCursor cursor(input);
	for (int32_t i = 0; i < count; ++i)
	{
		const int64_t chunkStart = cursor.Begin();
		char signature[kNativeSignatureLength];
		// The signature is just looked at, as the reader chosen below reads it again from the
		// chunk's start.
		NativePeekSignature(input, signature);
		CProgramList* programs = GetProgramList();
		CGlobal* global = GetGlobal();
		if (std::memcmp(signature, kProgramSetChunkId, kNativeSignatureLength) == 0 && programs != nullptr)
			programs->ReadProgramSet(input);
		else if (std::memcmp(signature, kX7358GlobalChunkId, kNativeSignatureLength) == 0 && global != nullptr)
			global->LoadChunk(input);
		else if (std::memcmp(signature, kLibrarySettingsChunkId, kNativeSignatureLength) == 0)
			ReadLibrarySettings(input);
		else
			cursor.SkipBySizes();
		// Every chunk must move the loop forward, whatever its reader did with the sizes it found.
		if (NativeGetPosition(input) <= chunkStart)
			NativeThrowFileError(kDoviFileErrorDataSize);
	}
	return true;
}

bool CBankList::WriteLibrarySettings(CIxoOutputStream& output)
{
	NativeWriteChunkHeader(output, kLibrarySettingsChunkId, kLibrarySettingsBodySize, 1, 3, 0, 1,
	                       kLibrarySettingsBodySize);
	for (int32_t value : m_aiListInformation)
		NativeWriteInt(output, value);
	// Pads the body to its fixed 128 bytes: four settings take 16, leaving 112.
	NativeWriteFill(output, 0xFF, kLibrarySettingsBodySize - 4 * kNumListInformation);
	return true;
}

bool CBankList::ReadLibrarySettings(CIxoInputStream& input)
{
	CNativeChunkCursor cursor(input);
	const int64_t start = cursor.Begin();
	NativeReadSignature(input, kLibrarySettingsChunkId);
	const int16_t headerSize = NativeReadShort(input);
	const int32_t bodySize = NativeReadInt(input);
	NativeSkip(input, 6);
	NativeReadInt(input);
	NativeReadInt(input);
	NativeSeek(input, start + headerSize);
	if (headerSize <= 31 || bodySize < 0)
		NativeThrowFileError(kDoviFileErrorDataSize);
	// Read into a local array first, so an error before the chunk's end leaves the current
	// settings unchanged.
	int32_t settings[kNumListInformation];
	for (int32_t& value : settings)
		value = NativeReadInt(input);
	// The declared end, and not the last value read, closes the chunk, so the fill and any longer
	// body are passed over.
	cursor.End(start + headerSize + bodySize);
	std::memcpy(m_aiListInformation, settings, sizeof(settings));
	return true;
}
