/*
 * Runs the program randomizer on constant draws, so that its results are fixed and can be compared
 * exactly. The fixture holds one cleared program in voice mode 3; a test hands a constant source
 * to a randomizer, executes it on that program and reads the outcome through the shared accessor
 * or from the raw bytes. The source is declared before the randomizer that takes its address, and
 * so outlives it.
 */
#include "sounddata/DoviParamFunc.h"
#include "sounddata/DoviProgramAccessor.h"
#include "sounddata/Program.h"
#include "sounddata/ProgramRandomizer.h"
#include "tests/support/SoundDataTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Every draw the same: NextInt answers 0 (or its bound - 1 with m_bHigh), NextFloat a constant.
class CConstantSource : public CRandomSource
{
public:
	CConstantSource(float fValue, bool bHigh) : m_fValue(fValue), m_bHigh(bHigh) {}
	// A bound of 5 gives 4 with m_bHigh. The check for iBound > 1 keeps bounds of 1 and below at
	// 0, so the answer is not negative.
	int32_t NextInt(int32_t iBound) override { return m_bHigh && iBound > 1 ? iBound - 1 : 0; }
	float NextFloat() override { return m_fValue; }

private:
	float m_fValue;
	bool m_bHigh;
};

class RandomizerTest : public ::testing::Test
{
protected:
	RandomizerTest()
	{
		m_program.Clear();
		// Voice mode 3 (layer), so that timbre 2 is enabled as well.
		m_program.GetDataPtr()[8] = static_cast<uint8_t>((m_program.GetDataPtr()[8] & 0x3F) | 0xC0);
	}

	int32_t Get(uint32_t group, uint32_t index, uint32_t timbre = 0)
	{
		return DoviGetProgramAccessor()->GetParameter(&m_program, group, index, timbre);
	}

	void ExpectEverythingInRange(uint32_t timbre)
	{
		CDoviProgramAccessor* accessor = DoviGetProgramAccessor();
		for (uint32_t group : {1u, 2u})
			for (uint32_t index = 0; index < accessor->GetNumDescriptorsInGroup(group); ++index)
			{
				const auto id = ComId(group, index, timbre);
				const auto* row = accessor->GetParameterDescriptor(id);
				if (row == nullptr || row->supported == 0)
					continue;
				// Timbre 0 starts at byte 16 and timbre 1 at byte 112. The value is taken straight
				// from the stored bytes by way of its row.
				const uint8_t* area = m_program.GetDataPtr() + 16 + 96 * timbre;
				const int32_t stored = CDoviProgramAccessor::GetParameterValue(area, *row);
				EXPECT_GE(stored, row->minimum) << group << "/" << index;
				EXPECT_LE(stored, row->maximum) << group << "/" << index;
			}
	}

	// Declared before m_program, so it is constructed first and destroyed last.
	CParamEngineScope m_engine;
	CProgram m_program;
};
}  // namespace

TEST_F(RandomizerTest, LowDrawsTakeTheFirstRangeAtItsLowEnd)
{
	CConstantSource source(0.0f, false);
	CProgramRandomizer randomizer(&source);
	randomizer.Execute(&m_program, 0, 0);
	EXPECT_EQ(2, Get(2, 12));
	EXPECT_EQ(1, Get(1, 16));
	EXPECT_EQ(0, Get(2, 19));
	EXPECT_EQ(102, Get(2, 30));
}

TEST_F(RandomizerTest, HighDrawsAreClampedByTheAccessor)
{
	CConstantSource source(0.999f, false);
	CProgramRandomizer randomizer(&source);
	// The last argument selects the timbre, which is why the result is read back with timbre 1.
	randomizer.Execute(&m_program, 0, 1);
	EXPECT_EQ(-24, Get(2, 28, 1));
}

TEST_F(RandomizerTest, ResultsStayInRangeAndOnlyTheTimbreChanges)
{
	const struct
	{
		float value;
		bool high;
	} sources[] = {{0.0f, false}, {0.0f, true}, {0.5f, false}, {0.5f, true}, {0.999f, false}, {0.999f, true}};
	for (uint32_t timbre : {0u, 1u})
		for (const auto& s : sources)
		{
			SCOPED_TRACE(testing::Message() << "timbre " << timbre << " float " << s.value << " high " << s.high);
			// Each of the twelve runs starts from the same cleared program. The voice mode is set
			// again before the copy is taken, so it does not count as a change.
			m_program.Clear();
			m_program.GetDataPtr()[8] = static_cast<uint8_t>((m_program.GetDataPtr()[8] & 0x3F) | 0xC0);
			const std::vector<uint8_t> before(m_program.GetDataPtr(), m_program.GetDataPtr() + 352);
			CConstantSource source(s.value, s.high);
			CProgramRandomizer randomizer(&source);
			randomizer.Execute(&m_program, 0, static_cast<int32_t>(timbre));
			ExpectEverythingInRange(timbre);
			for (uint32_t i = 0; i < 352; ++i)
			{
				// Bytes 16 to 111 belong to timbre 0 and 112 to 207 to timbre 1. The other timbre
				// and the bytes around both must stay as they were.
				const bool inTimbre = i >= 16 + 96 * timbre && i < 112 + 96 * timbre;
				if (!inTimbre)
				{
					ASSERT_EQ(before[i], m_program.GetDataPtr()[i]) << "byte " << i;
				}
			}
		}
}

TEST_F(RandomizerTest, PatchWithZeroIntensityKeepsItsRoutingAndModeOneDoesNothing)
{
	for (uint32_t patch = 0; patch < 5; ++patch)
	{
		// Routing values other than zero make a kept setting distinguishable from a reset one.
		// They must be in place before Execute, which then leaves intensity rows 105 to 109 at 0.
		DoviGetProgramAccessor()->SetParameter(&m_program, 2, 93 + patch, 0, 3);
		DoviGetProgramAccessor()->SetParameter(&m_program, 2, 99 + patch, 0, 11);
	}
	CConstantSource source(0.0f, false);
	CProgramRandomizer randomizer(&source);
	randomizer.Execute(&m_program, 0, 0);
	for (uint32_t patch = 0; patch < 5; ++patch)
	{
		EXPECT_EQ(0, Get(2, 105 + patch));
		EXPECT_EQ(3, Get(2, 93 + patch));
		EXPECT_EQ(11, Get(2, 99 + patch));
	}
	m_program.Clear();
	const std::vector<uint8_t> cleared(m_program.GetDataPtr(), m_program.GetDataPtr() + 352);
	randomizer.Execute(&m_program, 1, 0);
	EXPECT_EQ(cleared, std::vector<uint8_t>(m_program.GetDataPtr(), m_program.GetDataPtr() + 352));
}

TEST_F(RandomizerTest, SimpleRandomizerReachesEveryMaximum)
{
	// With bHigh set each integer draw is the largest one its bound allows.
	CConstantSource source(0.5f, true);
	CProgramRandomizer randomizer(&source);
	randomizer.ExecuteSimpleRandomize(&m_program, 0);
	// Switches are drawn on as well: the top of a range is a possible result.
	for (uint32_t row : {82u, 83u, 89u, 90u})
	{
		EXPECT_EQ(DoviGetProgramAccessor()->GetParameterMax(&m_program, 2, row, 0), Get(2, row)) << row;
		EXPECT_GT(Get(2, row), 0) << row;
	}
	ExpectEverythingInRange(0);
}
