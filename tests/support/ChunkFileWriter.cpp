/*
 * Builds binary chunk files in memory: the writer appends fields to one byte vector, integers low
 * byte first, and the chunkfile functions combine those calls into whole chunks. A container
 * writes its header first, with the body size worked out beforehand, and then appends the finished
 * records or chunks. The order of the calls is the file layout. Patches and truncation act on
 * bytes already written, so they come after the build.
 */
#include "tests/support/ChunkFileWriter.h"

#include <cstring>
#include <fstream>

CChunkFileWriter& CChunkFileWriter::U8(uint8_t value)
{
	m_bytes.push_back(value);
	return *this;
}

CChunkFileWriter& CChunkFileWriter::I16(int16_t value)
{
	// The unsigned copy keeps the shift free of sign extension: -2 becomes 0xFFFE and is stored as
	// FE FF.
	const auto v = static_cast<uint16_t>(value);
	m_bytes.push_back(static_cast<uint8_t>(v & 0xFF));
	m_bytes.push_back(static_cast<uint8_t>(v >> 8));
	return *this;
}

CChunkFileWriter& CChunkFileWriter::I32(int32_t value)
{
	const auto v = static_cast<uint32_t>(value);
	for (int i = 0; i < 4; ++i)
		m_bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
	return *this;
}

CChunkFileWriter& CChunkFileWriter::Bytes(const void* data, size_t count)
{
	const auto* p = static_cast<const uint8_t*>(data);
	m_bytes.insert(m_bytes.end(), p, p + count);
	return *this;
}

CChunkFileWriter& CChunkFileWriter::Fill(uint8_t value, size_t count)
{
	m_bytes.insert(m_bytes.end(), count, value);
	return *this;
}

CChunkFileWriter& CChunkFileWriter::Text(const std::string& text, size_t width, char pad)
{
	// Text longer than width is cut without a terminator, since the fields after it depend on a
	// fixed width.
	for (size_t i = 0; i < width; ++i)
		m_bytes.push_back(static_cast<uint8_t>(i < text.size() ? text[i] : pad));
	return *this;
}

CChunkFileWriter& CChunkFileWriter::NativeHeader(const std::string& signature, int16_t headerSize, int32_t bodySize,
                                                 int16_t fileFormat, int16_t parameter, int16_t minor, int32_t count,
                                                 int32_t recordSize)
{
	// The fields add up to 8 + 2 + 4 + 2 + 2 + 2 + 4 + 4 + 4 = 32 bytes, whatever headerSize says.
	Text(signature, 8, '\0');
	I16(headerSize).I32(bodySize).I16(fileFormat).I16(parameter).I16(minor).I32(count).I32(recordSize);
	return Fill(0xFF, 4);
}

// Overwrites two bytes in place and never grows the data; at() throws std::out_of_range when the
// offset lies past the end.
void CChunkFileWriter::PatchI16(size_t offset, int16_t value)
{
	const auto v = static_cast<uint16_t>(value);
	m_bytes.at(offset) = static_cast<uint8_t>(v & 0xFF);
	m_bytes.at(offset + 1) = static_cast<uint8_t>(v >> 8);
}

void CChunkFileWriter::PatchI32(size_t offset, int32_t value)
{
	const auto v = static_cast<uint32_t>(value);
	for (size_t i = 0; i < 4; ++i)
		m_bytes.at(offset + i) = static_cast<uint8_t>(v >> (8 * i));
}

bool CChunkFileWriter::WriteFile(const std::string& path) const
{
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(reinterpret_cast<const char*>(m_bytes.data()), static_cast<std::streamsize>(m_bytes.size()));
	return static_cast<bool>(out);
}

namespace chunkfile
{
std::vector<uint8_t> PatternBlock(const std::string& name, uint8_t seed)
{
	std::vector<uint8_t> block(352);
	// The mask keeps each byte below 0x80. With seed 5, byte 20 is (140 + 5) & 0x7F = 17.
	for (size_t i = 0; i < block.size(); ++i)
		block[i] = static_cast<uint8_t>((i * 7 + seed) & 0x7F);
	for (size_t i = 0; i < 8; ++i)
		block[i] = static_cast<uint8_t>(i < name.size() ? name[i] : ' ');
	return block;
}

std::vector<uint8_t> PatternGlobal(uint8_t seed)
{
	std::vector<uint8_t> block(164);
	for (size_t i = 0; i < block.size(); ++i)
		block[i] = static_cast<uint8_t>((i * 3 + seed) & 0x7F);
	return block;
}

namespace
{
// Writes what follows a record's header: 352 + 16 + 16 + 24 + 64 + 2 + 22 = 496 bytes, the body
// size both callers announce. The sum needs record.block to hold exactly 352 bytes.
void ProgramRecordBody(CChunkFileWriter& w, const tagTestProgramRecord& record)
{
	w.Bytes(record.block).Fill(0xFF, 16).Fill(0xAB, 16);  // the MD5 is never checked on load
	w.Text(record.programmer, 24).Text(record.comment, 64);
	w.U8(static_cast<uint8_t>(record.priority)).U8(static_cast<uint8_t>(record.category)).Fill(0xFF, 22);
}
}  // namespace

CChunkFileWriter ProgramChunk(const tagTestProgramRecord& record, int16_t parameterVersion, const char* signature)
{
	CChunkFileWriter w;
	w.NativeHeader(signature, 32, 496, 1, parameterVersion, 0, 1, 496);
	ProgramRecordBody(w, record);
	return w;
}

CChunkFileWriter ProgramSetChunk(const std::vector<tagTestProgramRecord>& records, int32_t count)
{
	CChunkFileWriter w;
	const auto n = static_cast<int32_t>(records.size());
	// Each record is a whole program chunk of 32 + 496 = 528 bytes. A negative count means the
	// real number; any other value is written as it is while the body size still follows the
	// records, so two records with count 5 give a body of 1056.
	w.NativeHeader("30475PgS", 32, n * 528, 1, 3, 0, count < 0 ? n : count, 528);
	for (const auto& record : records)
		w.Append(ProgramChunk(record));
	return w;
}

CChunkFileWriter GlobalChunk(const std::vector<uint8_t>& block, int16_t v1, int16_t v2, int16_t v3)
{
	CChunkFileWriter w;
	w.NativeHeader("30475GbD", 32, 192, v1, v2, v3, 1, 192);
	// The body is 164 + 12 + 16 = 192 bytes for a 164-byte block. The chained calls return an
	// lvalue reference, so without std::move the whole buffer would be copied.
	return std::move(w.Bytes(block).Fill(0xFF, 12).Fill(0xCD, 16));
}

CChunkFileWriter LibrarySettingsChunk(const int32_t settings[4])
{
	CChunkFileWriter w;
	w.NativeHeader("30475LbP", 32, 128, 1, 3, 0, 1, 128);
	for (int i = 0; i < 4; ++i)
		w.I32(settings[i]);
	return std::move(w.Fill(0xFF, 112));
}

CChunkFileWriter AllData(const std::vector<CChunkFileWriter>& chunks, int32_t count)
{
	// Size() includes each chunk's own header, so the body size covers everything after this
	// header.
	size_t body = 0;
	for (const auto& chunk : chunks)
		body += chunk.Size();
	CChunkFileWriter w;
	w.NativeHeader("30475AlD", 32, static_cast<int32_t>(body), 1, 3, 0,
	               count < 0 ? static_cast<int32_t>(chunks.size()) : count, 0);
	for (const auto& chunk : chunks)
		w.Append(chunk);
	return w;
}

CChunkFileWriter SiblingProgramSet(const std::string& family, const std::vector<tagTestProgramRecord>& records,
                                   int32_t count)
{
	CChunkFileWriter w;
	const auto n = static_cast<int32_t>(records.size());
	w.NativeHeader(family + "PrgS", 32, n * 528, 1, 1, 0, count < 0 ? n : count, 528);
	for (const auto& record : records)
	{
		// family needs four characters: with the four-letter suffix it fills the 8-byte signature
		// field, and a longer one would cut the suffix.
		w.NativeHeader(family + "PrgD", 32, 496, 1, 1, 0, 1, 496);
		ProgramRecordBody(w, record);
	}
	return w;
}

CChunkFileWriter SiblingGlobal(const std::string& family, const std::vector<uint8_t>& block)
{
	CChunkFileWriter w;
	w.NativeHeader(family + "GlbD", 32, 202, 1, 1, 0, 1, 202);
	return std::move(w.Bytes(block).Fill(0xFF, 22).Fill(0xEE, 16));
}

CChunkFileWriter SiblingAllData(const std::string& family, const std::vector<CChunkFileWriter>& chunks, int32_t count)
{
	size_t body = 0;
	for (const auto& chunk : chunks)
		body += chunk.Size();
	CChunkFileWriter w;
	w.NativeHeader(family + "AllD", 32, static_cast<int32_t>(body), 1, 1, 0,
	               count < 0 ? static_cast<int32_t>(chunks.size()) : count, 0);
	for (const auto& chunk : chunks)
		w.Append(chunk);
	return w;
}

CChunkFileWriter OxaProgram(const tagOxaProgram& program)
{
	CChunkFileWriter w;
	w.Text("273p", 4).I32(32).I32(2304).Fill(0, 4);
	w.I16(program.parameterVersion).I16(program.fileFormatVersion).I16(program.minorVersion).Fill(0, 10);
	w.Bytes(program.data).Fill(0, 72).Text(program.programmer, 24).Text(program.comment, 64);
	w.U8(static_cast<uint8_t>(program.priority)).U8(static_cast<uint8_t>(program.category));
	// Pads the body to 2304: 1820 + 72 + 24 + 64 + 2 = 1982 bytes are written, which leaves 322.
	return std::move(w.Fill(0, 2304 - 1820 - 72 - 24 - 64 - 2));
}

CChunkFileWriter OxaProgramSet(const std::vector<tagOxaProgram>& programs, int32_t count)
{
	CChunkFileWriter w;
	const auto n = static_cast<int32_t>(programs.size());
	// These fields take 4 + 4 + 4 + 32 + 4 + 4 = 52 bytes, and the fill below completes the
	// 128-byte header.
	w.Text("273P", 4).I32(128).I32(n * (32 + 2304)).Fill(0, 32).I32(count < 0 ? n : count).I32(0);
	w.Fill(0, 128 - 52);
	for (const auto& program : programs)
		w.Append(OxaProgram(program));
	return w;
}

CChunkFileWriter OxaLibrary(const std::vector<CChunkFileWriter>& chunks, int32_t count)
{
	CChunkFileWriter w;
	w.Text("273L", 4).I32(64).I32(0).I16(0).I16(0).I32(count < 0 ? static_cast<int32_t>(chunks.size()) : count);
	w.Fill(0, 28).I16(0).Fill(0, 14);
	for (const auto& chunk : chunks)
		w.Append(chunk);
	return w;
}

CChunkFileWriter UnknownNativeChunk(const std::string& signature, int32_t bodySize)
{
	CChunkFileWriter w;
	w.NativeHeader(signature, 32, bodySize, 1, 0, 0, 0, 0);
	// A negative bodySize stays in the header but adds no body; cast directly to size_t it would
	// ask for a huge fill.
	return std::move(w.Fill(0x5A, static_cast<size_t>(bodySize > 0 ? bodySize : 0)));
}

CChunkFileWriter UnknownOxaChunk(const std::string& signature, int32_t bodySize)
{
	CChunkFileWriter w;
	w.Text(signature, 4).I32(16).I32(bodySize).Fill(0, 4);
	return std::move(w.Fill(0x5A, static_cast<size_t>(bodySize > 0 ? bodySize : 0)));
}
}  // namespace chunkfile
