/*
 * Checks the effect descriptor table through its two lookups, one for a type and one for a
 * parameter row within a type. The first test pins the bounds, where a lookup turns from a valid
 * pointer to null. The second walks the whole grid and checks how named and empty rows are
 * arranged. The last checks that the parameter numbers held in a type descriptor point at rows of
 * that same type which can do the job.
 */
#include "sounddata/DoviParameterDescriptor.h"
#include "sounddata/X7358FxParameterTable.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// An unused row is not all zero: its key still reads "Value", so a zeroed row would not count as
// empty.
bool IsEmptyRow(const tagDoviFxParamDescriptor& row)
{
    return row.name == nullptr && row.visible == 0 && row.minimum == 0 && row.maximum == 0 && row.centre == 0 &&
           row.assignable == 0 && row.kind == 0 && row.defaultValue == 0 && std::string(row.key) == "Value";
}

} // namespace

TEST(EffectParamTable, LookupsStopAtEighteenTypesAndTwentyParameters)
{
    const CX7358FxParameterTable table;
    EXPECT_EQ(table.GetNumFxTypes(), 18u);
    EXPECT_EQ(table.GetNumFxParams(5), 20u);
    EXPECT_STREQ(table.GetFxTypeDescriptor(17)->name, "Grain Shifter");
    EXPECT_EQ(table.GetFxTypeDescriptor(18), nullptr);
    EXPECT_EQ(table.GetFxParamDescriptor(18, 0), nullptr);
    // Type 2 has 16 named rows, 0 to 15. Row 16 is still inside the table and gives an empty row,
    // while 20 is outside and gives null.
    EXPECT_EQ(table.GetFxParamDescriptor(2, 20), nullptr);
    EXPECT_STREQ(table.GetFxParamDescriptor(2, 15)->name, "Control Source");
    EXPECT_TRUE(IsEmptyRow(*table.GetFxParamDescriptor(2, 16)));
}

TEST(EffectParamTable, NamedRowsComeFirstAndFitAStoredByte)
{
    const CX7358FxParameterTable table;
    for (uint32_t type = 0; type < kX7358NumFxTypes; ++type) {
        // Starts false for the off type, so all of its rows must be empty.
        bool named = type != kX7358FxTypeOff;
        for (uint32_t param = 0; param < kX7358NumFxParams; ++param) {
            const tagDoviFxParamDescriptor& row = *table.GetFxParamDescriptor(type, param);
            const std::string what = "type " + std::to_string(type) + " param " + std::to_string(param);
            // Once a row has no name the flag stays false for the rest of the type, so a named row
            // after a gap fails the empty check.
            if (!named || row.name == nullptr) {
                named = false;
                EXPECT_TRUE(IsEmptyRow(row)) << what;
                continue;
            }
            EXPECT_EQ(row.visible, 1u) << what;
            EXPECT_LE(row.minimum, row.maximum) << what;
            EXPECT_LE(row.kind, kDoviKindSwitch) << what;
            // The centre is added to a value before it is stored. A range of -64 to 63 with centre
            // 64 becomes 0 to 127, which fits a byte.
            EXPECT_GE(row.minimum + row.centre, 0) << what;
            EXPECT_LE(row.maximum + row.centre, 255) << what;
        }
    }
}

TEST(EffectParamTable, TypeRulesNameSwitchesThatExist)
{
    const CX7358FxParameterTable table;
    for (uint32_t type = 0; type < kX7358NumFxTypes; ++type) {
        const tagDoviFxTypeDescriptor& t = *table.GetFxTypeDescriptor(type);
        const std::string what = t.name;
        EXPECT_EQ(t.reserved1, 0) << what;
        EXPECT_EQ(t.reserved2, 0) << what;
        // A switch is a named row with the exact range 0 to 1. The null test comes first because
        // the lookup gives null past the last row.
        const auto isSwitch = [&](int32_t param) {
            const tagDoviFxParamDescriptor* row = table.GetFxParamDescriptor(type, static_cast<uint32_t>(param));
            return row != nullptr && row->name != nullptr && row->minimum == 0 && row->maximum == 1;
        };
        const auto isNamed = [&](int32_t param) {
            const tagDoviFxParamDescriptor* row = table.GetFxParamDescriptor(type, static_cast<uint32_t>(param));
            return row != nullptr && row->name != nullptr;
        };
        // A zero pair or flag means the type has no such rule, and its parameter numbers are then
        // left unchecked.
        if (t.timePair != 0) {
            EXPECT_TRUE(isSwitch(t.timeSyncSwitch)) << what;
            EXPECT_TRUE(isNamed(t.timeFree) && isNamed(t.timeSynced)) << what;
        }
        if (t.lfoPair != 0) {
            EXPECT_TRUE(isSwitch(t.lfoSyncSwitch)) << what;
            EXPECT_STREQ(table.GetFxParamDescriptor(type, static_cast<uint32_t>(t.lfoFree))->name, "LFO Frequency")
                << what;
            EXPECT_STREQ(table.GetFxParamDescriptor(type, static_cast<uint32_t>(t.lfoSynced))->name, "LFO Sync Note")
                << what;
        }
        if (t.sourceFlag != 0) {
            EXPECT_TRUE(isSwitch(t.sourceSwitch)) << what;
        }
        if (t.gateFlag != 0) {
            // The gate rule stores only the switch number; the row it governs is taken to be the
            // next one, so that must be named too.
            EXPECT_TRUE(isSwitch(t.gateSwitch) && isNamed(t.gateSwitch + 1)) << what;
        }
    }
}
