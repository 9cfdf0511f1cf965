#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Lays out files of the native, Kevra/Marnel and Oxa formats field by field, so that tests and fuzz
// seeds can build valid files and damage them at a known place.
class CChunkFileWriter
{
public:
	CChunkFileWriter& U8(uint8_t value);
	CChunkFileWriter& I16(int16_t value);
	CChunkFileWriter& I32(int32_t value);
	CChunkFileWriter& Bytes(const void* data, size_t count);
	CChunkFileWriter& Bytes(const std::vector<uint8_t>& data) { return Bytes(data.data(), data.size()); }
	CChunkFileWriter& Fill(uint8_t value, size_t count);
	// A text field of exactly width bytes, padded with pad.
	CChunkFileWriter& Text(const std::string& text, size_t width, char pad = ' ');
	CChunkFileWriter& Append(const CChunkFileWriter& other) { return Bytes(other.m_bytes); }

	// The 32-byte native header: signature, header size, body size, three versions, count, record size, 0xFF x 4.
	CChunkFileWriter& NativeHeader(const std::string& signature, int16_t headerSize, int32_t bodySize,
	                               int16_t fileFormat, int16_t parameter, int16_t minor, int32_t count,
	                               int32_t recordSize);

	void PatchI16(size_t offset, int16_t value);
	void PatchI32(size_t offset, int32_t value);
	void PatchU8(size_t offset, uint8_t value) { m_bytes.at(offset) = value; }
	void Truncate(size_t size) { m_bytes.resize(size); }

	size_t Size() const { return m_bytes.size(); }
	const std::vector<uint8_t>& Data() const { return m_bytes; }
	bool WriteFile(const std::string& path) const;

private:
	std::vector<uint8_t> m_bytes;
};

// What one program record carries in the native and the Kevra/Marnel layouts.
struct tagTestProgramRecord
{
	std::vector<uint8_t> block = std::vector<uint8_t>(352, 0);
	std::string programmer;
	std::string comment;
	int8_t priority = 0;
	int8_t category = 0;
};

namespace chunkfile
{
// A 352-byte block with the given name and a recognisable pattern in the other bytes.
std::vector<uint8_t> PatternBlock(const std::string& name, uint8_t seed);
std::vector<uint8_t> PatternGlobal(uint8_t seed);

// Native formats.
CChunkFileWriter ProgramChunk(const tagTestProgramRecord& record, int16_t parameterVersion = 3,
                              const char* signature = "30475PgD");
CChunkFileWriter ProgramSetChunk(const std::vector<tagTestProgramRecord>& records, int32_t count = -1);
CChunkFileWriter GlobalChunk(const std::vector<uint8_t>& block, int16_t v1 = 1, int16_t v2 = 3, int16_t v3 = 0);
CChunkFileWriter LibrarySettingsChunk(const int32_t settings[4]);
CChunkFileWriter AllData(const std::vector<CChunkFileWriter>& chunks, int32_t count = -1);

// Kevra ("7358") and Marnel ("7359") library files.
CChunkFileWriter SiblingProgramSet(const std::string& family, const std::vector<tagTestProgramRecord>& records,
                                   int32_t count = -1);
CChunkFileWriter SiblingGlobal(const std::string& family, const std::vector<uint8_t>& block);
CChunkFileWriter SiblingAllData(const std::string& family, const std::vector<CChunkFileWriter>& chunks,
                                int32_t count = -1);

// Oxa library files.
struct tagOxaProgram
{
	std::vector<uint8_t> data = std::vector<uint8_t>(1820, 0);
	std::string programmer;
	std::string comment;
	int8_t priority = 0;
	int8_t category = 0;
	int16_t parameterVersion = 3;
	int16_t fileFormatVersion = 1;
	int16_t minorVersion = 0;
};
CChunkFileWriter OxaProgram(const tagOxaProgram& program);
CChunkFileWriter OxaProgramSet(const std::vector<tagOxaProgram>& programs, int32_t count = -1);
CChunkFileWriter OxaLibrary(const std::vector<CChunkFileWriter>& chunks, int32_t count = -1);
// An unknown chunk of either family with a header and body of the given sizes.
CChunkFileWriter UnknownNativeChunk(const std::string& signature, int32_t bodySize);
CChunkFileWriter UnknownOxaChunk(const std::string& signature, int32_t bodySize);
}  // namespace chunkfile
