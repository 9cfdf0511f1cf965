/*
 * Checks the conversions between a common parameter id (group, index, sub), the section and number
 * pair that addresses it on the device, and a small automation index. Most tests convert one way
 * and back and compare with the start. The pair 0xFF, 0xFF stands for a parameter without an
 * address and works in one direction only.
 */
#include "sounddata/X7358IdConverter.h"
#include "sounddata/X7358ParameterTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
// These groups exist once for each of the two timbres. The test is a range, so it relies on their
// constants being consecutive.
bool IsTimbreGroup(uint32_t uGroup)
{
	return uGroup >= kX7358GroupTimbreCommon && uGroup <= kX7358GroupTimbreIfx;
}
} // namespace

TEST(IdConverter, WorkedExamples)
{
	CX7358IdConverter converter;
	struct tagCase
	{
		tagDoviCommonParamId id;
		tagDoviDeviceParamId device;
	};
	// The same parameter differs between timbres only in the section: sub 0 gives 0x11 and sub 1
	// gives 0x21, while 0x32 stays.
	const tagCase cases[] = {
		{ComId(2, 36, 1), DevId(0x21, 0x32)},  // "Filter 1 Cutoff" of timbre 2
		{ComId(2, 36, 0), DevId(0x11, 0x32)},
		{ComId(0, 48, 0), DevId(0x70, 0x05)},  // "Long Ribbon Scale SW"
	};
	for (const tagCase& c : cases) {
		tagDoviDeviceParamId device{};
		ASSERT_TRUE(converter.CommonToDevice(c.id, device));
		EXPECT_EQ(device, c.device);
		tagDoviCommonParamId back{};
		ASSERT_TRUE(converter.DeviceToCommon(device, back));
		EXPECT_EQ(back, c.id);
	}
}

TEST(IdConverter, NoAddressStaysNoAddressAndNeverConvertsBack)
{
	CX7358IdConverter converter;
	for (uint32_t sub = 0; sub < 2; ++sub) {
		tagDoviDeviceParamId device{};
		// The call succeeds even without an address, so a caller must compare the result with
		// 0xFF, 0xFF. OR-ing a timbre bit into 0xFF changes nothing, which keeps the mark intact
		// for both timbres.
		ASSERT_TRUE(converter.CommonToDevice(ComId(kX7358GroupTimbreModSeq, 5, sub), device));
		EXPECT_EQ(device, DevId(0xFF, 0xFF));
		ASSERT_TRUE(converter.CommonToDevice(ComId(kX7358GroupTimbreCommon, 0, sub), device));
		EXPECT_EQ(device, DevId(0xFF, 0xFF)) << "OR keeps the no-address section";
	}
	tagDoviDeviceParamId none = DevId(0xFF, 0xFF);
	tagDoviCommonParamId id{};
	// Many ids share this pair, so there is no single id to return.
	EXPECT_FALSE(converter.DeviceToCommon(none, id));
}

TEST(IdConverter, RefusesUnknownGroupsIndicesAndAddresses)
{
	CX7358IdConverter converter;
	tagDoviDeviceParamId device{};
	EXPECT_FALSE(converter.CommonToDevice(ComId(kX7358GroupReserved, 0, 0), device));
	EXPECT_FALSE(converter.CommonToDevice(ComId(12, 0, 0), device));
	EXPECT_FALSE(converter.CommonToDevice(ComId(kX7358GroupArpCommon, 5, 0), device));
	// Section 0x31 has both the 0x10 and the 0x20 bit set and so belongs to neither timbre.
	tagDoviDeviceParamId unknown = DevId(0x31, 0x32);
	tagDoviCommonParamId id{};
	EXPECT_FALSE(converter.DeviceToCommon(unknown, id));
	EXPECT_EQ(unknown.section, 0x31u) << "section 0x31 is looked up unchanged";
}

TEST(IdConverter, EveryAddressedParameterRoundTripsAndAddressesAreUnique)
{
	CX7358IdConverter converter;
	CX7358ParameterTable table;
	std::set<tagDoviDeviceParamId> seen;
	for (uint32_t group = 0; group < kX7358GroupReserved; ++group) {
		const uint32_t timbres = IsTimbreGroup(group) ? 2 : 1;
		for (uint32_t sub = 0; sub < timbres; ++sub) {
			for (uint32_t index = 0; index < table.GetNumDescriptorsInGroup(group); ++index) {
				const tagDoviCommonParamId id = ComId(group, index, sub);
				SCOPED_TRACE(std::to_string(group) + "/" + std::to_string(index) + "/" + std::to_string(sub));
				tagDoviDeviceParamId device{};
				ASSERT_TRUE(converter.CommonToDevice(id, device));
				// Parameters without an address all yield the same pair and would fail the
				// uniqueness check.
				if (device == DevId(0xFF, 0xFF))
					continue;
				EXPECT_TRUE(seen.insert(device).second) << "address used twice";
				tagDoviCommonParamId back{};
				ASSERT_TRUE(converter.DeviceToCommon(device, back));
				EXPECT_EQ(back, id);
			}
		}
	}
	// Guards against a pass in which every parameter was skipped.
	EXPECT_FALSE(seen.empty());
}

TEST(IdConverter, AutomationTable)
{
	CX7358IdConverter converter;
	const tagDoviCommonParamId expected[] = {ComId(0, 18, 0), ComId(0, 19, 0), ComId(0, 20, 0), ComId(0, 21, 0),
	                                         ComId(0, 22, 0), ComId(1, 0, 0),  ComId(2, 15, 0), ComId(2, 36, 0)};
	for (int32_t index = 0; index < 8; ++index) {
		tagDoviCommonParamId id{};
		ASSERT_TRUE(converter.IndexToCommon(index, id));
		EXPECT_EQ(id, expected[index]);
		// Starts at -1, which no slot uses, so a call that returns true without writing is
		// noticed.
		int32_t back = -1;
		ASSERT_TRUE(converter.CommonToIndex(id, back));
		EXPECT_EQ(back, index);
	}
	tagDoviCommonParamId id{};
	EXPECT_FALSE(converter.IndexToCommon(8, id));
	EXPECT_FALSE(converter.IndexToCommon(-1, id));
	int32_t index = 0;
	// Slot 7 is index 36 of group 2 for sub 0 only; the same parameter of the second timbre has no
	// slot.
	EXPECT_FALSE(converter.CommonToIndex(ComId(2, 36, 1), index));
}
