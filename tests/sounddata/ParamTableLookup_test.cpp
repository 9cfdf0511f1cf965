/*
 * Compares chosen rows of both parameter tables with literal values and then runs the field read
 * and write functions on them. The first test looks each row up by group and index and compares
 * all the listed members; the later ones use such rows on small zeroed blocks to show how shift,
 * mask and centre turn a shown value into stored bits. Offsets count from the start of a row's
 * area, so the caller hands over a pointer to that area, not always to the whole block.
 */
#include "sounddata/X7358GlobalParameterTable.h"
#include "sounddata/X7358ParameterTable.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace
{

struct tagRowCase
{
    // Selects the global table when true and the program table when false; both number their
    // groups from 0.
    bool global;
    uint32_t group;
    uint32_t index;
    const char* name;
    uint32_t supported;
    uint32_t offset;
    uint32_t shift;
    uint32_t mask;
    int32_t minimum;
    int32_t maximum;
    // Added to the shown value before it is stored and taken off again on reading; 0 means no
    // bias.
    int32_t centre;
    uint32_t kind;
    const char* key;
};

// A row from every group, looked up by its address.
const tagRowCase s_aRowCases[] = {
    {false, 0, 43, "Octave", 1, 8, 0, 0x0F, -3, 3, 8, kDoviKindNumeric, "Value"},
    {false, 0, 48, "Long Ribbon Scale SW", 1, 347, 7, 0x01, 0, 1, 0, kDoviKindSwitch, "OnOff"},
    {false, 1, 0, "Timbre SW", 0, 0, 7, 0x01, 0, 1, 0, kDoviKindSwitch, "OnOff"},
    {false, 1, 19, "Bend Range", 1, 13, 0, 0xFF, -12, 12, 64, kDoviKindNumeric, "Value"},
    {false, 2, 36, "Filter 1 Cutoff", 1, 30, 0, 0xFF, 0, 127, 0, kDoviKindNumeric, "Value"},
    {false, 2, 82, "LFO 1 BPM Sync", 1, 68, 7, 0x01, 0, 1, 0, kDoviKindSwitch, "OnOff"},
    {false, 2, 110, "Long Ribbon (Filter) Intensity", 1, 91, 0, 0xFF, -63, 63, 64, kDoviKindNumeric, "Value"},
    {false, 6, 1, "FX 1 Type", 1, 0, 0, 0x7F, 0, 17, 0, kDoviKindList, "MfxType"},
    {false, 6, 26, "Long Ribbon", 1, 26, 0, 0x1F, 0, 31, 0, kDoviKindList, "MfxKnobAss"},
    {false, 7, 0, "BPM", 1, 334, 0, 0xFF, 20, 300, 0, kDoviKindNumeric, "Value"},
    {true, 0, 0, "Master Tune", 1, 0, 0, 0xFF, -100, 100, 0, kDoviKindNumeric, "MasterTune"},
    {true, 0, 1, "Transpose", 1, 1, 0, 0xFF, -12, 12, 0, kDoviKindNumeric, "Value"},
    {true, 5, 63, "Vocoder E.F.Sens", 1, 95, 0, 0xFF, -1, 119, 0, kDoviKindList, "CcMapNumber"},
    {true, 6, 0, "Bank#1 Fav\"A\" Prog#", 1, 100, 0, 0xFF, 0, 199, 0, kDoviKindList, "FavoriteProgramNumber"},
};

} // namespace

TEST(ParamTableLookup, RowsAreFoundByTheirAddress)
{
    const CX7358ParameterTable program;
    const CX7358GlobalParameterTable global;
    for (const tagRowCase& c : s_aRowCases) {
        // The cast gives both branches the common base type. The two table classes are unrelated
        // to each other, so without it the conditional would not compile, and as a reference it
        // copies nothing.
        const CDoviParameterTable& table = c.global ? static_cast<const CDoviParameterTable&>(global) : program;
        const tagDoviParameterDescriptor* row = table.GetDescriptor(ComId(c.group, c.index, 0));
        // Stops the test here, since the lines below read through the pointer.
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_STREQ(row->name, c.name);
        EXPECT_EQ(row->supported, c.supported) << c.name;
        EXPECT_EQ(row->offset, c.offset) << c.name;
        EXPECT_EQ(row->shift, c.shift) << c.name;
        EXPECT_EQ(row->mask, c.mask) << c.name;
        EXPECT_EQ(row->minimum, c.minimum) << c.name;
        EXPECT_EQ(row->maximum, c.maximum) << c.name;
        EXPECT_EQ(row->centre, c.centre) << c.name;
        EXPECT_EQ(row->kind, c.kind) << c.name;
        EXPECT_STREQ(row->key, c.key) << c.name;
    }
}

TEST(ParamTableLookup, TheTimbreDoesNotChangeTheRow)
{
    const CX7358ParameterTable table;
    // The addresses are compared, not the contents: both timbres share one row, and the timbre
    // matters only when the area start is worked out.
    EXPECT_EQ(table.GetDescriptor(ComId(2, 36, 0)), table.GetDescriptor(ComId(2, 36, 1)));
}

TEST(ParamTableLookup, FieldFormulaKeepsNeighbouringBits)
{
    const CX7358ParameterTable program;
    const tagDoviParameterDescriptor& octave = *program.GetDescriptor(ComId(0, 43, 0));
    const tagDoviParameterDescriptor& voiceMode = *program.GetDescriptor(ComId(0, 35, 0));
    std::array<uint8_t, kX7358ProgramBlockSize> block{};
    block[8] = 0xC0; // voice mode 3
    // Octave has mask 0x0F and centre 8, so -3 is stored as 5 in the low four bits. The upper bits
    // keep 0xC0 and the byte becomes 0xC5.
    DoviWriteField(block.data(), octave, -3);
    EXPECT_EQ(block[8], 0xC5);
    EXPECT_EQ(DoviReadField(block.data(), octave), -3);
    EXPECT_EQ(DoviReadField(block.data(), voiceMode), 3);

    const tagDoviParameterDescriptor& bpmSync = *program.GetDescriptor(ComId(2, 82, 0));
    std::array<uint8_t, kX7358TimbreAreaSize> timbre{};
    // All bits but the switch's own are set, so a write that disturbs a neighbour shows in either
    // direction: 1 gives 0xFF and 0 gives back 0x7F.
    timbre[68] = 0x7F;
    DoviWriteField(timbre.data(), bpmSync, 1);
    EXPECT_EQ(timbre[68], 0xFF);
    DoviWriteField(timbre.data(), bpmSync, 0);
    EXPECT_EQ(timbre[68], 0x7F);
}

TEST(ParamTableLookup, SignedFieldsUseTwosComplementAndCentredFieldsTheBias)
{
    const CX7358GlobalParameterTable global;
    const CX7358ParameterTable program;
    std::array<uint8_t, kX7358GlobalBlockSize> block{};
    const tagDoviParameterDescriptor& transpose = *global.GetDescriptor(ComId(0, 1, 0));
    // 0xF4 is 244, and 244 - 256 = -12.
    block[1] = 0xF4;
    EXPECT_EQ(DoviReadField(block.data(), transpose), -12);
    const tagDoviParameterDescriptor& masterTune = *global.GetDescriptor(ComId(0, 0, 0));
    // Without a centre the low eight bits are stored: -100 + 256 = 156, which is 0x9C. The
    // transpose byte next to it must stay as it was.
    DoviWriteField(block.data(), masterTune, -100);
    EXPECT_EQ(block[0], 0x9C);
    EXPECT_EQ(block[1], 0xF4);

    const tagDoviParameterDescriptor& egInt = *program.GetDescriptor(ComId(2, 38, 0));
    // Pins the row before the numbers below rely on its centre.
    ASSERT_STREQ(egInt.name, "Filter 1 EG Int");
    std::array<uint8_t, kX7358TimbreAreaSize> timbre{};
    DoviWriteField(timbre.data(), egInt, -63);
    // The centre is 64, so the lowest value -63 is stored as 1.
    EXPECT_EQ(timbre[egInt.offset], 1);
    EXPECT_EQ(DoviReadField(timbre.data(), egInt), -63);
}
