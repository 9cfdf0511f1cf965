/*
 * Checks how the global accessor maps a group and index to bits of the global data block. Each
 * test builds its own accessor and block, writes through one side and inspects the other, so both
 * the raw bytes and the decoded values are pinned. The sweep takes its limits, masks and offsets
 * from the descriptor rows, while the later tests use fixed bytes to pin clamping, sign handling
 * and shared bytes.
 */
#include "sounddata/DoviGlobalAccessor.h"
#include "sounddata/X7358GlobalData.h"
#include "sounddata/X7358GlobalParameterTable.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace
{
// Row count of each group, in group order; the sweep asserts a descriptor for every index below
// these sizes, so a table change must be matched here.
constexpr uint32_t kGroupSizes[kX7358NumGlobalGroups] = {10, 7, 4, 12, 2, 64, 40};
} // namespace

TEST(AccessorGlobal, EverySupportedFieldRoundTripsAndTouchesOnlyItsBits)
{
	CX7358GlobalAccessor accessor;
	for (uint32_t group = 0; group < kX7358NumGlobalGroups; ++group) {
		for (uint32_t index = 0; index < kGroupSizes[group]; ++index) {
			const tagDoviGlobalParamId id = GlobalId(group, index);
			const tagDoviParameterDescriptor* pRow = accessor.GetParameterDescriptor(id);
			ASSERT_NE(pRow, nullptr);
			if (pRow->supported == 0)
				continue;
			SCOPED_TRACE(pRow->name);
			const int32_t middle = pRow->minimum + (pRow->maximum - pRow->minimum) / 2;
			for (const int32_t value : {pRow->minimum, middle, pRow->maximum}) {
				// Both fills are needed: stray set bits show only on 0x00, and stray cleared bits
				// only on 0xFF.
				for (const uint8_t fill : {uint8_t{0x00}, uint8_t{0xFF}}) {
					CX7358GlobalData global;
					std::memset(global.GetDataPtr(), fill, kX7358GlobalBlockSize);
					accessor.SetParameter(&global, id, value);
					EXPECT_EQ(accessor.GetParameter(&global, id), value);
					const uint8_t own = static_cast<uint8_t>((pRow->mask << pRow->shift) & 0xFF);
					for (uint32_t i = 0; i < kX7358GlobalBlockSize; ++i) {
						// At the row's own byte only the bits outside its field are compared;
						// every other byte is compared whole.
						const uint8_t outside = i == pRow->offset ? static_cast<uint8_t>(~own) : uint8_t{0xFF};
						ASSERT_EQ(global.GetDataPtr()[i] & outside, fill & outside) << "byte " << i;
					}
				}
			}
		}
	}
	// Group 5 has 64 rows, so index 64 is the first one past its end.
	EXPECT_EQ(accessor.GetParameterDescriptor(GlobalId(5, 64)), nullptr);
}

TEST(AccessorGlobal, ClipsAndStoresSignedBytes)
{
	CX7358GlobalAccessor accessor;
	CX7358GlobalData global;
	accessor.SetParameter(&global, GlobalId(0, 0), -150);
	// -150 is clipped to -100, stored in two's complement as 256 - 100 = 156, or 0x9C.
	EXPECT_EQ(global.GetDataPtr()[0], 0x9C);
	EXPECT_EQ(accessor.GetParameter(&global, GlobalId(0, 0)), -100);
	global.GetDataPtr()[1] = 0xF4;
	EXPECT_EQ(accessor.GetParameter(&global, GlobalId(0, 1)), -12);
	global.GetDataPtr()[1] = 0x40;
	EXPECT_EQ(accessor.GetParameter(&global, GlobalId(0, 1)), 12) << "stored 64 reads clamped";
	EXPECT_EQ(accessor.GetParameterDirect(&global, GlobalId(0, 1)), 64);
	accessor.SetParameter(&global, GlobalId(5, 0), -1);
	EXPECT_EQ(global.GetDataPtr()[32], 0xFF);
	EXPECT_EQ(accessor.GetParameter(&global, GlobalId(5, 0)), -1);
}

TEST(AccessorGlobal, SwitchesSharingAByteAreIndependent)
{
	CX7358GlobalAccessor accessor;
	CX7358GlobalData global;
	global.GetDataPtr()[2] = 0x00;
	accessor.SetParameter(&global, GlobalId(0, 2), 1);
	// Index 2 uses bit 7 and index 3 uses bit 4, so the byte goes 0x80, 0x90, then 0x10 once the
	// first switch is cleared.
	EXPECT_EQ(global.GetDataPtr()[2], 0x80);
	accessor.SetParameter(&global, GlobalId(0, 3), 1);
	EXPECT_EQ(global.GetDataPtr()[2], 0x90);
	accessor.SetParameter(&global, GlobalId(0, 2), 0);
	EXPECT_EQ(global.GetDataPtr()[2], 0x10);
	EXPECT_EQ(accessor.GetParameter(&global, GlobalId(0, 3)), 1);
}

TEST(AccessorGlobal, EnableRulesAndUnsupportedRows)
{
	CX7358GlobalAccessor accessor;
	CX7358GlobalData global;
	EXPECT_FALSE(accessor.IsEnable(&global, GlobalId(0, 9)));
	EXPECT_FALSE(accessor.IsEnable(&global, GlobalId(1, 0)));
	EXPECT_FALSE(accessor.IsEnable(&global, GlobalId(1, 2)));
	EXPECT_TRUE(accessor.IsEnable(&global, GlobalId(1, 1)));
	EXPECT_FALSE(accessor.IsEnable(&global, GlobalId(0, 4))) << "knob mode is not on this instrument";
	// With all bits set, a read of 0 can come only from the row being unsupported, and a write of
	// 0 that got through would clear bits.
	global.GetDataPtr()[2] = 0xFF;
	EXPECT_EQ(accessor.GetParameter(&global, GlobalId(0, 4)), 0);
	accessor.SetParameter(&global, GlobalId(0, 4), 0);
	EXPECT_EQ(global.GetDataPtr()[2], 0xFF);
	EXPECT_EQ(accessor.GetParameter(nullptr, GlobalId(0, 0)), 0);
	EXPECT_EQ(accessor.GetParameter(&global, GlobalId(7, 0)), 0);
	EXPECT_EQ(accessor.GetParameterName(&global, GlobalId(6, 40)), nullptr);
}
