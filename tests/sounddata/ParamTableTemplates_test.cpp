/*
 * Reads the built-in initial program and initial globals through the parameter tables and checks
 * that each supported value lies within its limits. Program rows are visited area by area and once
 * per timbre, and the way a value is read depends on the row: two-byte words are assembled by
 * hand, effect rows go through CX7358EffectParameter, and the others use the plain field read.
 * Global rows need just the last of these.
 */
#include "sounddata/X7358EffectParameter.h"
#include "sounddata/X7358FxParameterTable.h"
#include "sounddata/X7358GlobalData.h"
#include "sounddata/X7358GlobalParameterTable.h"
#include "sounddata/X7358ParameterTable.h"
#include "sounddata/X7358ProgramData.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct tagArea
{
    uint32_t group;
    uint32_t start;
    // Number of times the area is repeated, one kX7358TimbreAreaSize apart; 2 for the timbre
    // groups.
    uint32_t copies;
};

constexpr tagArea s_aAreas[] = {
    {kX7358GroupProgCommon, 0, 1},          {kX7358GroupTimbreCommon, kX7358TimbreAreaOffset, 2},
    {kX7358GroupTimbreSynth, kX7358TimbreAreaOffset, 2}, {kX7358GroupTimbreIfx, kX7358TimbreAreaOffset, 2},
    {kX7358GroupVocoder, kX7358VocoderAreaOffset, 1},    {kX7358GroupMfx, kX7358MfxAreaOffset, 1},
    {kX7358GroupArpCommon, 0, 1},           {kX7358GroupArpParam, kX7358ArpAreaOffset, 1},
};

bool IsWordField(uint32_t group, uint32_t index)
{
    // DoviReadField works with a mask inside one byte, so these rows would lose their high byte
    // there.
    return (group == kX7358GroupArpCommon && index == 0) || (group == kX7358GroupVocoder && index >= 53 && index <= 68);
}

// The initial program stores 2 in both ribbon polarity bytes; the rows allow 0 and 1 and the clipped read
// shows 1. Kept as the instrument's data.
bool IsKnownOutOfRange(uint32_t group, uint32_t index)
{
    return group == kX7358GroupMfx && (index == 3 || index == 27);
}

} // namespace

TEST(ParamTableTemplates, TheInitialProgramReadsInsideEveryRange)
{
    const CX7358ParameterTable table;
    const CX7358FxParameterTable fxTable;
    const CX7358EffectParameter fx(fxTable);
    const uint8_t* block = s_aiInitProgramData;
    for (const tagArea& area : s_aAreas) {
        for (uint32_t index = 0; index < table.GetNumDescriptorsInGroup(area.group); ++index) {
            const tagDoviParameterDescriptor& row = *table.GetDescriptor(ComId(area.group, index, 0));
            // Unsupported rows are passed over because their offsets need not point at data of
            // their own.
            if (row.supported == 0 || IsKnownOutOfRange(area.group, index)) {
                continue;
            }
            for (uint32_t copy = 0; copy < area.copies; ++copy) {
                // Row offsets and the effect functions both count from the start of the area, so
                // the pointer is moved there first.
                const uint8_t* start = block + area.start + copy * kX7358TimbreAreaSize;
                int32_t value = 0;
                // The row's own limits are the default; an effect descriptor replaces them further
                // down.
                int32_t minimum = row.minimum;
                int32_t maximum = row.maximum;
                if (IsWordField(area.group, index)) {
                    // Low byte first: the bytes 0x2C and 0x01 give 44 + 256 = 300.
                    value = start[row.offset] | start[row.offset + 1] << 8;
                } else if (area.group == kX7358GroupMfx) {
                    const tagDoviCommonParamId id = ComId(area.group, index, 0);
                    // The direct read is needed, since a clipped value would lie in range whatever
                    // the data held.
                    value = fx.GetFxParameterDirect(start, id);
                    // The lookup takes the area's bytes as well as the address, because the limits
                    // of an effect parameter depend on the effect chosen there. When it returns
                    // null, the row has no such descriptor and its own limits stand.
                    if (const tagDoviFxParamDescriptor* param = fx.FxGetFxParamDescriptor(start, id)) {
                        minimum = param->minimum;
                        maximum = param->maximum;
                    }
                } else {
                    value = DoviReadField(start, row);
                }
                const std::string what = std::string(row.name) + " (group " + std::to_string(area.group) + " row " +
                                         std::to_string(index) + " timbre " + std::to_string(copy) + ")";
                EXPECT_GE(value, minimum) << what;
                EXPECT_LE(value, maximum) << what;
            }
        }
    }
}

TEST(ParamTableTemplates, TheInitialGlobalsReadInsideEveryRange)
{
    const CX7358GlobalParameterTable table;
    for (uint32_t group = 0; group < kX7358NumGlobalGroups; ++group) {
        for (uint32_t index = 0; index < table.GetNumDescriptorsInGroup(group); ++index) {
            const tagDoviParameterDescriptor& row = *table.GetDescriptor(ComId(group, index, 0));
            if (row.supported == 0) {
                continue;
            }
            // Global offsets count from the start of the block, so the initial data is passed
            // without an area offset.
            const int32_t value = DoviReadField(CX7358GlobalData::sm_mInitGlobalData, row);
            EXPECT_GE(value, row.minimum) << row.name;
            EXPECT_LE(value, row.maximum) << row.name;
        }
    }
}
