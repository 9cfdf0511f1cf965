/*
 * Pins down the byte layout and position rules of the typed streams over files and memory. One
 * writer routine and one reader routine run against both kinds of stream and are compared with the
 * same expected bytes, so the two kinds can't drift apart. The remaining tests cover the edges:
 * short data, closed or null files, positions beyond the end and buffer growth. File streams work
 * on the position of the CIxoFile they are given, so an input and an output stream on one file
 * move each other.
 */
#include "foundation/IxoFile.h"
#include "foundation/IxoStream.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Appends value by value, so zero bytes are kept; a plain text literal would end at the first one.
std::string Bytes(std::initializer_list<int> values)
{
	std::string s;
	for (int v : values)
		s += static_cast<char>(v);
	return s;
}

// Writes every typed value once; the same bytes are expected from file and memory streams.
void WriteAllTypes(CIxoOutputStream& out)
{
	EXPECT_TRUE(out.WriteByte(0x81));
	// True is stored as 0xFF, not 1, as the second byte of kAllTypes shows.
	EXPECT_TRUE(out.WriteBool(true));
	EXPECT_TRUE(out.WriteBool(false));
	EXPECT_TRUE(out.WriteShort(0x1234));
	EXPECT_TRUE(out.WriteShortBigEndian(0x1234));
	EXPECT_TRUE(out.WriteInt(0x01020304));
	EXPECT_TRUE(out.WriteIntBigEndian(0x01020304));
	EXPECT_TRUE(out.WriteFloat(1.0f));
	EXPECT_TRUE(out.WriteDouble(-2.0));
	out.FillBytes(0xAA, 3);
	// Zero and negative counts write nothing, so no 0xBB may appear in the result.
	out.FillBytes(0xBB, 0);
	out.FillBytes(0xBB, -4);
}

// The layout is 30 bytes: 1 for the byte, 1 + 1 for the bools, 2 + 2 for the shorts, 4 + 4 for the
// ints, 4 for the float, 8 for the double and 3 fill bytes. 1.0f is 0x3F800000 and so ends in 80
// 3F; -2.0 has only its top byte set, C0, which comes last.
const std::string kAllTypes = Bytes({0x81, 0xFF, 0x00, 0x34, 0x12, 0x12, 0x34, 0x04, 0x03, 0x02, 0x01, 0x01, 0x02,
                                     0x03, 0x04, 0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0x00, 0xC0, 0xAA, 0xAA,
                                     0xAA});

void ReadAllTypes(CIxoInputStream& in)
{
	EXPECT_EQ(in.ReadByte(), static_cast<int8_t>(0x81));
	EXPECT_TRUE(in.ReadBool());
	EXPECT_FALSE(in.ReadBool());
	EXPECT_EQ(in.ReadShort(), 0x1234);
	EXPECT_EQ(in.ReadShortBigEndian(), 0x1234);
	EXPECT_EQ(in.ReadInt(), 0x01020304);
	EXPECT_EQ(in.ReadIntBigEndian(), 0x01020304);
	EXPECT_EQ(in.ReadFloat(), 1.0f);
	EXPECT_EQ(in.ReadDouble(), -2.0);
	// The three fill bytes are still unread here; skipping exactly those reaches the end.
	EXPECT_FALSE(in.IsExhausted());
	EXPECT_TRUE(in.SkipBytes(3));
	EXPECT_TRUE(in.IsExhausted());
}

} // namespace

TEST(MemoryStream, TypedValuesRoundTripInLittleEndianWithBigEndianVariantsSwapped)
{
	CIxoMemoryOutputStream out(0, 0);
	WriteAllTypes(out);
	ASSERT_EQ(out.GetDataSize(), kAllTypes.size());
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.GetData()), out.GetDataSize()), kAllTypes);

	// Reads the expected bytes and not the writer's output, so matching mistakes in writer and
	// reader can't cancel out.
	CIxoMemoryInputStream in(kAllTypes.data(), kAllTypes.size());
	ReadAllTypes(in);
}

TEST(FileStream, TypedValuesRoundTripThroughAFile)
{
	CTempFolder folder;
	const std::string sPath = folder.File("types.bin");
	{
		CIxoFile file;
		ASSERT_TRUE(file.Open(sPath.c_str(), CIxoFile::kModeWrite));
		CIxoFileOutputStream out(&file);
		WriteAllTypes(out);
		EXPECT_EQ(out.GetTotalLength(), kAllTypes.size());
		EXPECT_TRUE(file.Close());
	}
	EXPECT_EQ(CTempFolder::Read(sPath), kAllTypes);

	CIxoFile file;
	ASSERT_TRUE(file.Open(sPath.c_str(), CIxoFile::kModeRead));
	CIxoFileInputStream in(&file);
	EXPECT_EQ(in.GetTotalLength(), kAllTypes.size());
	ReadAllTypes(in);
	// Skipping beyond the end stops at the end.
	EXPECT_TRUE(in.SetPosition(10));
	// Succeeds although only 20 of the 1000 bytes remain after position 10.
	EXPECT_TRUE(in.SkipBytes(1000));
	EXPECT_EQ(in.GetPosition(), kAllTypes.size());
	file.Close();
}

TEST(FileStream, InputKeepsTheFilePositionAndOutputCountsFromItsStart)
{
	CTempFolder folder;
	const std::string sPath = folder.File("offset.bin");
	CTempFolder::Write(sPath, "0123456789");
	CIxoFile file;
	ASSERT_TRUE(file.Open(sPath.c_str(), CIxoFile::kModeReadWrite));
	ASSERT_TRUE(file.SetPos(4, CIxoFile::kOriginStart));
	CIxoFileInputStream in(&file);
	EXPECT_EQ(in.GetTotalLength(), 10u);
	EXPECT_EQ(in.GetPosition(), 4u);
	EXPECT_EQ(in.ReadByte(), '4');

	// Starts at position 5, where the read above left the shared file. 0x4241 is stored low byte
	// first, so 'A' lands at 5 and 'B' at 6. The position is then 7 in the file, while the length
	// counts just the 2 bytes from the stream's start.
	CIxoFileOutputStream out(&file);
	EXPECT_TRUE(out.WriteShort(0x4241));
	EXPECT_EQ(out.GetTotalLength(), 2u);
	EXPECT_EQ(out.GetPosition(), 7u);
	// Positions are absolute in the file. Writing 'x' at 5 replaces the 'A' inside the range
	// already counted, so the length stays 2.
	EXPECT_TRUE(out.SetPosition(5));
	EXPECT_TRUE(out.WriteByte('x'));
	EXPECT_EQ(out.GetTotalLength(), 2u);
	file.Close();
	EXPECT_EQ(CTempFolder::Read(sPath), "01234xB789");
}

TEST(FileStream, ClosedFileGivesEmptyResults)
{
	CIxoFile file;
	CIxoFileInputStream in(&file);
	CIxoFileOutputStream out(&file);
	EXPECT_EQ(in.GetTotalLength(), 0u);
	// A closed file has length 0 yet isn't reported as exhausted, so this flag alone doesn't show
	// that reading is impossible.
	EXPECT_FALSE(in.IsExhausted());
	EXPECT_EQ(in.ReadInt(), 0);
	EXPECT_FALSE(in.SetPosition(0));
	EXPECT_FALSE(out.WriteInt(1));
	CIxoFileInputStream none(nullptr);
	EXPECT_EQ(none.ReadShort(), 0);
}

struct tagShortReadCase
{
	const char* m_pName;
	std::string m_sData;
	// Does one typed read and returns whether it gave zero or false.
	std::function<bool(CIxoInputStream&)> m_fRead;
};

TEST(MemoryStream, ShortReadsYieldZeroAndConsumeWhatWasThere)
{
	// Each text is one byte shorter than its type: nothing for a byte, 3 bytes for an int, 7 for a
	// double. The partial bytes must not leak into the value, yet they are consumed.
	const std::vector<tagShortReadCase> cases = {
		{"byte", "", [](CIxoInputStream& s) { return s.ReadByte() == 0; }},
		{"bool", "", [](CIxoInputStream& s) { return !s.ReadBool(); }},
		{"short", "\x7f", [](CIxoInputStream& s) { return s.ReadShort() == 0; }},
		{"short BE", "\x7f", [](CIxoInputStream& s) { return s.ReadShortBigEndian() == 0; }},
		{"int", "abc", [](CIxoInputStream& s) { return s.ReadInt() == 0; }},
		{"int BE", "abc", [](CIxoInputStream& s) { return s.ReadIntBigEndian() == 0; }},
		{"float", "abc", [](CIxoInputStream& s) { return s.ReadFloat() == 0.0f; }},
		{"double", "abcdefg", [](CIxoInputStream& s) { return s.ReadDouble() == 0.0; }},
	};
	for (const auto& c : cases) {
		CIxoMemoryInputStream in(c.m_sData.data(), c.m_sData.size());
		EXPECT_TRUE(c.m_fRead(in)) << c.m_pName;
		EXPECT_TRUE(in.IsExhausted()) << c.m_pName;
		EXPECT_EQ(in.GetPosition(), c.m_sData.size()) << c.m_pName;
	}
}

TEST(MemoryStream, BoolReadsAnyNonZeroByteAsTrue)
{
	// 0x80 is negative as a signed byte, so a test for "greater than zero" would get it wrong.
	const std::string sData = Bytes({0x01, 0x80, 0x00});
	CIxoMemoryInputStream in(sData.data(), sData.size());
	EXPECT_TRUE(in.ReadBool());
	EXPECT_TRUE(in.ReadBool());
	EXPECT_FALSE(in.ReadBool());
}

TEST(MemoryStream, InputPositionClampsToTheSize)
{
	const std::string sData = "abcdef";
	CIxoMemoryInputStream in(sData.data(), sData.size());
	EXPECT_TRUE(in.SetPosition(100));
	EXPECT_EQ(in.GetPosition(), 6u);
	EXPECT_TRUE(in.SetPosition(2));
	// Adding this to position 2 in 64 bits would wrap round to 1; the expected 6 shows that the
	// skip is limited by what remains.
	EXPECT_TRUE(in.SkipBytes(UINT64_MAX));
	EXPECT_EQ(in.GetPosition(), 6u);
	char acBuffer[4];
	EXPECT_EQ(in.Read(acBuffer, 4), 0u);
}

TEST(MemoryStream, OutputGrowsInGranularityStepsAndKeepsRoomForTheTerminator)
{
	struct tagCase
	{
		uint64_t m_uGranularity;
		int32_t m_iWrite;
		uint64_t m_uCapacity;
	};
	// The capacity is the first multiple of the step above the data plus its terminator: 254 + 1 =
	// 255 fits in 256, but 255 + 1 = 256 already moves on to 512. A step of 4 behaves like 16, so
	// 14 bytes give 16 and 15 give 32.
	const tagCase cases[] = {
		{256, 255, 512}, {256, 254, 256}, {4, 1, 16}, {4, 14, 16}, {4, 15, 32}, {16, 31, 48},
	};
	for (const auto& c : cases) {
		CIxoMemoryOutputStream out(0, c.m_uGranularity);
		// With an initial size of 0 there is no buffer until the first write.
		EXPECT_EQ(out.GetData(), nullptr);
		const std::vector<uint8_t> data(static_cast<size_t>(c.m_iWrite), 0x5A);
		ASSERT_TRUE(out.Write(data.data(), c.m_iWrite));
		EXPECT_EQ(out.GetCapacity(), c.m_uCapacity) << c.m_uGranularity << "/" << c.m_iWrite;
		// The zero after the data isn't part of the data size but lets the buffer be read as a C
		// string.
		EXPECT_EQ(out.GetData()[c.m_iWrite], 0);
	}
}

TEST(MemoryStream, OutputOverwritesInsideAndRefusesPositionsPastTheData)
{
	CIxoMemoryOutputStream out(8, 16);
	ASSERT_TRUE(out.Write("abc", 3));
	EXPECT_EQ(out.GetDataSize(), 3u);
	EXPECT_STREQ(reinterpret_cast<const char*>(out.GetData()), "abc");

	// Unlike the input stream, which clamps, the output refuses a position past its 3 bytes and
	// stays put. Position 3 itself, the end, is where appending happens.
	EXPECT_FALSE(out.SetPosition(4));
	EXPECT_EQ(out.GetPosition(), 3u);
	ASSERT_TRUE(out.SetPosition(1));
	ASSERT_TRUE(out.Write("X", 1));
	EXPECT_EQ(out.GetDataSize(), 3u);
	// Starts at position 2: 'Y' replaces 'c' and 'Z' is appended, so the size grows by one and not
	// two.
	ASSERT_TRUE(out.Write("YZ", 2));
	EXPECT_EQ(out.GetDataSize(), 4u);
	EXPECT_STREQ(reinterpret_cast<const char*>(out.GetData()), "aXYZ");
}

TEST(MemoryStream, OutputKeepsEveryByteAcrossManyGrowths)
{
	CIxoMemoryOutputStream out(0, 16);
	for (int i = 0; i < 5000; ++i)
		ASSERT_TRUE(out.WriteShort(static_cast<int16_t>(i)));
	ASSERT_EQ(out.GetDataSize(), 10000u);
	CIxoMemoryInputStream in(out.GetData(), out.GetDataSize());
	for (int i = 0; i < 5000; ++i)
		ASSERT_EQ(in.ReadShort(), static_cast<int16_t>(i));
}
