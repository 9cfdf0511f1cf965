/*
 * Checks how pieces of a bank list are cut into typed clipboard blocks and pasted into another
 * bank list. GetBlockData builds a block whose header carries the type name, program, timbre and
 * index, and SetBlockData compares type, size and target before it writes. The fixture gives each
 * source program its own byte pattern and leaves the target fresh, so misplaced bytes show up in
 * the comparisons. The last test covers the registration of clipboard types and the create and
 * destroy cycle of the global accessor.
 */
#include "sounddata/BankList.h"
#include "sounddata/BlockAccessor.h"
#include "sounddata/Global.h"
#include "sounddata/ProgramList.h"
#include "tests/support/ChunkFileWriter.h"
#include "tests/support/SoundDataTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Stands in for the system clipboard registry and keeps the names in the order in which they
// arrive.
class CRecordingRegistry : public CBlockClipboardRegistry
{
public:
	uintptr_t RegisterType(const char* pName) override
	{
		m_names.emplace_back(pName);
		// The name is already appended here, so the first id is 0x1001 and each id reveals its
		// place in the order.
		return 0x1000 + m_names.size();
	}
	std::vector<std::string> m_names;
};

// Leaves the header out, because it holds the program number and that differs between a cut from
// program 5 and one from program 9.
std::vector<uint8_t> Payload(const CBlockData& block)
{
	return std::vector<uint8_t>(block.GetBlockDataPtr(), block.GetBlockDataPtr() + block.GetBlockDataSize());
}

class BlockTest : public ::testing::Test
{
protected:
	BlockTest()
	{
		for (CBankList* list : {&m_source, &m_target})
			list->ResetToFreshBanks();
		for (int i = 0; i < 200; ++i)
		{
			uint8_t* block = m_source.GetProgramList()->GetProgram(i)->GetDataPtr();
			// The seeds run from 1 to 200, so they fit in a byte and no two programs share one.
			const auto pattern = chunkfile::PatternBlock("SRC" + std::to_string(i), static_cast<uint8_t>(i + 1));
			std::memcpy(block, pattern.data(), pattern.size());
			// The copy went straight into the block, so the name has to be taken again from the
			// new bytes.
			m_source.GetProgramList()->GetProgram(i)->ExtractName();
		}
		std::memcpy(m_source.GetGlobal()->GetDataPtr(), chunkfile::PatternGlobal(9).data(), 164);
	}

	uint8_t* Source(int program) { return m_source.GetProgramList()->GetProgram(program)->GetDataPtr(); }
	uint8_t* Target(int program) { return m_target.GetProgramList()->GetProgram(program)->GetDataPtr(); }

	// Declared before the bank lists, so it is constructed before them and destroyed after them.
	CParamEngineScope m_engine;
	CBankList m_source;
	CBankList m_target;
	CBlockAccessor m_accessor;
};
}  // namespace

TEST_F(BlockTest, EveryTypeHasItsHeaderAndSize)
{
	struct tagCase
	{
		uint32_t type;
		const char* name;
		int32_t size;
	};
	// The program set is 200 programs of 644 bytes, 128800 in all, and the effect set is two
	// effects of 24 bytes. The tab belongs to the ribbon type's name.
	const tagCase cases[] = {
		{0, "X30475Null", 0},       {1, "X30475ProgSet", 128800}, {2, "X30475Program", 644},
		{3, "X30475Timbre", 96},    {4, "X30475Mfx", 24},         {5, "X30475MfxSet", 48},
		{6, "X30475Vocoder", 78},   {7, "X30475Arp", 13},         {8, "X30475Global", 164},
		{9, "X30475Ribbon\t", 6},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.type);
		// The three numbers must come back from the header even for types that have no use for
		// them, such as the global data.
		auto block = m_accessor.GetBlockData(&m_source, c.type, 17, 1, 3);
		ASSERT_TRUE(block->HasHeader());
		EXPECT_EQ(c.type, block->GetBlockType());
		EXPECT_EQ(17u, block->GetBlockProgramNumber());
		EXPECT_EQ(1u, block->GetBlockTimbreNumber());
		EXPECT_EQ(3u, block->GetBlockIndex());
		EXPECT_EQ(c.size, block->GetBlockDataSize());
		char name[32];
		ASSERT_TRUE(block->GetBlockTypeString(name, sizeof(name)));
		EXPECT_STREQ(c.name, name);
		const auto* raw = static_cast<const char*>(block->GetData());
		// The name field is 16 characters wide and filled up with spaces, which GetBlockTypeString
		// leaves out.
		for (size_t i = std::strlen(c.name); i < 16; ++i)
			EXPECT_EQ(' ', raw[i]);
	}
	// An unknown type gives a block without even a header. A known type with a program or timbre
	// out of range gives one without payload. In both cases the returned pointer can be used.
	EXPECT_EQ(0, m_accessor.GetBlockData(&m_source, 10, 0, 0, 0)->GetSize());
	EXPECT_EQ(0, m_accessor.GetBlockData(&m_source, 2, 200, 0, 0)->GetBlockDataSize());
	EXPECT_EQ(0, m_accessor.GetBlockData(&m_source, 3, 0, 2, 0)->GetBlockDataSize());
	EXPECT_EQ(0, m_accessor.GetBlockData(&m_source, 4, 0, 2, 0)->GetBlockDataSize());
}

TEST_F(BlockTest, CopyAndPasteOfEveryType)
{
	struct tagCase
	{
		uint32_t type;
		uint32_t timbre;
	};
	const tagCase cases[] = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.type);
		// A new target for each case keeps an earlier paste from making a later comparison
		// succeed.
		CBankList target;
		target.ResetToFreshBanks();
		auto cut = m_accessor.GetBlockData(&m_source, c.type, 5, c.timbre, 0);
		ASSERT_TRUE(m_accessor.SetBlockData(&target, cut.get(), c.type, 9, c.timbre, 0));
		auto again = m_accessor.GetBlockData(&target, c.type, 9, c.timbre, 0);
		if (c.type == 7)
		{
			// The tempo words and byte 337 stay the target's.
			auto expected = Payload(*cut);
			const uint8_t* init = s_aiInitProgramData;
			// The payload starts at byte 334 of the program, so its index 3 is byte 337.
			expected[0] = init[334];
			expected[1] = init[335];
			expected[3] = init[337];
			EXPECT_EQ(expected, Payload(*again));
		}
		else if (c.type == 3)
		{
			auto expected = Payload(*cut);
			// Timbre areas start at byte 16 and take 96 bytes each. Offset 91 is the ribbon
			// intensity, which a timbre paste does not bring along.
			expected[91] = s_aiInitProgramData[16 + 96 + 91];
			EXPECT_EQ(expected, Payload(*again));
		}
		else
		{
			EXPECT_EQ(Payload(*cut), Payload(*again));
		}
	}
}

TEST_F(BlockTest, TimbrePasteKeepsTheTargetRibbonIntensityInBothTimbres)
{
	// The timbres start with different intensities. Pasting into the second keeps its 77 and
	// copies that to the first, replacing the 12.
	Target(3)[16 + 96 + 91] = 77;
	Target(3)[16 + 91] = 12;
	auto cut = m_accessor.GetBlockData(&m_source, 3, 0, 0, 0);
	m_accessor.SetBlockData(&m_target, cut.get(), 3, 3, 1, 0);
	EXPECT_EQ(0, std::memcmp(Target(3) + 112, Source(0) + 16, 91));
	EXPECT_EQ(77, Target(3)[16 + 91]);
	EXPECT_EQ(77, Target(3)[112 + 91]);

	auto ribbon = m_accessor.GetBlockData(&m_source, 9, 0, 1, 0);
	// A ribbon block does carry the intensity. It was cut from timbre 2 and lands in both timbres,
	// together with the five bytes from 346.
	m_accessor.SetBlockData(&m_target, ribbon.get(), 9, 4, 0, 0);
	EXPECT_EQ(Source(0)[112 + 91], Target(4)[16 + 91]);
	EXPECT_EQ(Source(0)[112 + 91], Target(4)[112 + 91]);
	EXPECT_EQ(0, std::memcmp(Target(4) + 346, Source(0) + 346, 5));
}

TEST_F(BlockTest, PasteRefusesWrongSizesTargetsAndTypes)
{
	const std::vector<uint8_t> before(Target(7), Target(7) + 352);
	auto timbre = m_accessor.GetBlockData(&m_source, 3, 0, 0, 0);
	CBlockData shortTimbre(timbre->GetData(), timbre->GetSize() - 1);
	EXPECT_FALSE(m_accessor.SetBlockData(&m_target, &shortTimbre, 3, 7, 0, 0));
	EXPECT_FALSE(m_accessor.SetBlockData(&m_target, timbre.get(), 3, 7, 2, 0));
	// The header says type 3 while the call asks for type 2, so the paste is refused although the
	// program exists.
	EXPECT_FALSE(m_accessor.SetBlockData(&m_target, timbre.get(), 2, 7, 0, 0));
	auto mfx = m_accessor.GetBlockData(&m_source, 4, 0, 0, 0);
	EXPECT_FALSE(m_accessor.SetBlockData(&m_target, mfx.get(), 4, 7, 2, 0));
	auto program = m_accessor.GetBlockData(&m_source, 2, 0, 0, 0);
	EXPECT_FALSE(m_accessor.SetBlockData(&m_target, program.get(), 2, 200, 0, 0));
	// Program 199 is the last valid target, one below the refused 200.
	EXPECT_TRUE(m_accessor.SetBlockData(&m_target, program.get(), 2, 199, 0, 0));
	EXPECT_EQ(std::vector<uint8_t>(Target(7), Target(7) + 352), before);
	// Three bytes cannot hold a header, so the block is refused even for type 0, whose payload is
	// empty.
	CBlockData tiny("abc", 3);
	EXPECT_FALSE(m_accessor.SetBlockData(&m_target, &tiny, 0, 0, 0, 0));
}

TEST_F(BlockTest, PastedRecordTextsAreTerminatedAgain)
{
	auto block = m_accessor.GetBlockData(&m_source, 2, 0, 0, 0);
	auto* record = reinterpret_cast<tagProgramRecord*>(block->GetBlockDataPtr());
	// Filling the whole arrays leaves no terminating zero in any of the three texts.
	std::memset(record->m_acName, 'N', sizeof(record->m_acName));
	std::memset(record->m_acProgrammerName, 'A', sizeof(record->m_acProgrammerName));
	std::memset(record->m_acComment, 'C', sizeof(record->m_acComment));
	ASSERT_TRUE(m_accessor.SetBlockData(&m_target, block.get(), 2, 1, 0, 0));
	CProgram* program = m_target.GetProgramList()->GetProgram(1);
	EXPECT_EQ(24u, std::strlen(program->GetProgrammerName()));
	EXPECT_EQ(64u, std::strlen(program->GetComment()));
	// The name comes from the program's own data, so the overwritten m_acName has no effect on it.
	EXPECT_STREQ("SRC0", program->GetProgramName());
}

TEST(BlockRegistry, TypesAreRegisteredInOrder)
{
	CRecordingRegistry registry;
	CBlockAccessor accessor(&registry);
	ASSERT_EQ(10u, registry.m_names.size());
	EXPECT_EQ("X30475Null     ", registry.m_names[0]);
	EXPECT_EQ("X30475Ribbon\t", registry.m_names[9]);
	for (uint32_t type = 0; type < 10; ++type)
		EXPECT_EQ(0x1001u + type, accessor.GetClipboardType(type));
	EXPECT_EQ(0u, accessor.GetClipboardType(10));
	// Without a registry there are no ids to hand out, so a valid type gives 0 as well.
	EXPECT_EQ(0u, CBlockAccessor().GetClipboardType(3));

	EXPECT_EQ(nullptr, GetBlockAccessor());
	CreateBlockAccessor(&registry);
	EXPECT_NE(nullptr, GetBlockAccessor());
	DestroyBlockAccessor();
	EXPECT_EQ(nullptr, GetBlockAccessor());
}
