/*
 * Holds a fixed array of programs and reads or writes them as one set chunk: a header followed by
 * complete program chunks, each with its own header. File access goes through a memory buffer, and
 * the work on single programs is left to CProgram.
 */
#include "sounddata/ProgramList.h"

#include "foundation/IxoStream.h"
#include "sounddata/NativeChunk.h"
#include "sounddata/NativeFileBuffer.h"

namespace
{
constexpr const char* kProgramSetChunkId = "30475PgS";
// 200 program chunks of 528 bytes each.
constexpr int32_t kProgramSetBodySize = 105600;
}  // namespace

CProgramList::CProgramList()
{
	Clear();
}

void CProgramList::Clear()
{
	for (auto& program : m_aPrograms)
		program.Clear();
}

void CProgramList::Assign(const CProgramList& other)
{
	for (int32_t i = 0; i < kNumPrograms; ++i)
		m_aPrograms[i].AssignProgram(other.m_aPrograms[i]);
}

CProgram* CProgramList::GetProgram(int32_t iIndex)
{
	if (iIndex < 0 || iIndex >= kNumPrograms)
		return nullptr;
	return &m_aPrograms[iIndex];
}

const CProgram* CProgramList::GetProgram(int32_t iIndex) const
{
	if (iIndex < 0 || iIndex >= kNumPrograms)
		return nullptr;
	return &m_aPrograms[iIndex];
}

bool CProgramList::LoadFromFile(CIxoFile* pFile, bool /*bHeader*/)
{
	return NativeReadBuffered(pFile, [this](CIxoInputStream& input) { return ReadProgramSet(input); });
}

bool CProgramList::SaveToFile(CIxoFile* pFile)
{
	return NativeWriteBuffered(pFile, [this](CIxoOutputStream& output) { return WriteProgramSet(output); });
}

bool CProgramList::WriteProgramSet(CIxoOutputStream& output)
{
	NativeWriteChunkHeader(output, kProgramSetChunkId, kProgramSetBodySize, 1, 3, 0, kNumPrograms,
	                       static_cast<int32_t>(CProgram::kFileSize));
	for (auto& program : m_aPrograms)
		program.WriteProgramChunk(output);
	return true;
}

bool CProgramList::ReadProgramSet(CIxoInputStream& input)
{
	CNativeChunkCursor cursor(input);
	const int64_t start = cursor.Begin();
	NativeReadSignature(input, kProgramSetChunkId);
	const int16_t headerSize = NativeReadShort(input);
	const int32_t bodySize = NativeReadInt(input);
	// Passes the three version numbers; each program chunk brings its own.
	NativeSkip(input, 6);
	const int32_t count = NativeReadInt(input);
	NativeReadInt(input);
	NativeSeek(input, start + headerSize);
	// The count is checked before it is used as an array index; fewer programs than the array
	// holds are accepted.
	if (headerSize < kNativeChunkHeaderSize || count > kNumPrograms || count < 0 || bodySize < 0)
		NativeThrowFileError(kDoviFileErrorDataSize);
	// Programs from count upwards keep their data. A chunk that throws leaves the programs before
	// it already replaced.
	for (int32_t i = 0; i < count; ++i)
		m_aPrograms[i].ReadProgramChunk(input);
	// Fails if the programs ran past the size the set header gives.
	cursor.End(start + headerSize + bodySize);
	return true;
}
