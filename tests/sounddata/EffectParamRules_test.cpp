/*
 * Tests the effect rules on a bare byte area, with no program around it. The area holds two
 * effects of 24 bytes, each with a type, two ribbon assignments and twenty parameters. The stored
 * type selects the descriptor rows, and these supply range, centre, default and enable rules for
 * the parameters. Tests therefore choose a type first, which writes its defaults, and only then
 * change switches or poke bytes.
 */
#include "sounddata/X7358EffectParameter.h"
#include "sounddata/X7358FxParameterTable.h"
#include "sounddata/X7358ParameterTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace
{

// Distance between a row of effect 1 and the same row of effect 2, which holds for byte offsets
// too.
constexpr uint32_t kFx2 = 24;

class EffectParamRules : public ::testing::Test
{
protected:
    static tagDoviCommonParamId Row(uint32_t row) { return ComId(kX7358GroupMfx, row, 0); }
    // Parameter p is row 4 + p in effect 1 and 28 + p in effect 2, so Param(6, true) is row 34.
    static tagDoviCommonParamId Param(uint32_t param, bool effect2 = false)
    {
        return Row(param + (effect2 ? kFx2 + 4 : 4));
    }

    void ChooseType(uint32_t type, bool effect2 = false)
    {
        m_fx.SetFxType(Area(), Row(effect2 ? 25 : 1), static_cast<int32_t>(type));
    }
    // Reads without clamping: only the centre of the current type's row is taken off the stored
    // byte.
    int32_t Get(const tagDoviCommonParamId& id) const { return m_fx.GetFxParameterDirect(m_aArea.data(), id); }
    void Set(const tagDoviCommonParamId& id, int32_t value) { m_fx.SetFxParameter(Area(), id, value); }
    bool Enabled(const tagDoviCommonParamId& id) const { return m_fx.IsFxParameterEnable(m_aArea.data(), id); }
    bool Assignable(const tagDoviCommonParamId& id) const { return m_fx.GetFxParamKnobAssignable(m_aArea.data(), id); }
    uint8_t* Area() { return m_aArea.data(); }

    // Has to stay above m_fx, whose initialiser uses it, because members are initialised in the
    // order of declaration.
    CX7358FxParameterTable m_table;
    CX7358EffectParameter m_fx{m_table};
    std::array<uint8_t, kX7358MfxAreaSize> m_aArea{};
};

} // namespace

TEST_F(EffectParamRules, RowsMapToParameterNumbers)
{
    struct tagCase
    {
        uint32_t row;
        int32_t param;
        bool effect2;
    };
    // The cases sit on the edges of both parameter ranges, rows 4 to 23 and 28 to 47. Rows 24 and
    // 48 have no parameter number but are still reported as effect 2.
    const tagCase cases[] = {{1, -1, false}, {3, -1, false}, {4, 0, false}, {23, 19, false},
                             {24, -1, true}, {28, 0, true},  {47, 19, true}, {48, -1, true}};
    for (const tagCase& c : cases) {
        // Both outputs start as the opposite of what is expected, so a call that leaves them
        // untouched fails.
        bool effect2 = !c.effect2;
        bool valid = c.param < 0;
        EXPECT_EQ(CX7358EffectParameter::FxCommonIdToParamIndex(Row(c.row), effect2, valid), c.param) << c.row;
        EXPECT_EQ(effect2, c.effect2) << c.row;
        EXPECT_EQ(valid, c.param >= 0) << c.row;
    }
    bool effect2 = true;
    bool valid = true;
    EXPECT_EQ(CX7358EffectParameter::FxCommonIdToParamIndex(ComId(5, 4, 0), effect2, valid), -1);

    tagDoviCommonParamId id = Row(30);
    // The row already in the id decides the effect: from row 30 parameter 7 becomes 28 + 7 = 35,
    // and from row 2 it becomes 4 + 7 = 11.
    CX7358EffectParameter::FxParamIndexToCommonId(id, 7);
    EXPECT_EQ(id.index, 35u);
    id = Row(2);
    CX7358EffectParameter::FxParamIndexToCommonId(id, 7);
    EXPECT_EQ(id.index, 11u);
    // For an id of another group the index is set to 0.
    id = ComId(2, 30, 1);
    CX7358EffectParameter::FxParamIndexToCommonId(id, 7);
    EXPECT_EQ(id.index, 0u);
}

TEST_F(EffectParamRules, ChoosingATypeWritesItsDefaultsAndTheRibbonDefaults)
{
    // A fill that matches none of the expected values shows that each one is really written, and
    // that effect 2 is not touched.
    m_aArea.fill(0x55);
    ChooseType(kX7358FxTypeDelay);
    // Dry/Wet 30, Delay Tempo Sync on, Time Ratio 64, Feedback 90, Spread 127.
    EXPECT_EQ(Get(Row(1)), 6);
    EXPECT_EQ(Get(Param(0)), 30);
    EXPECT_EQ(Get(Param(2)), 1);
    EXPECT_EQ(Get(Param(3)), 64);
    EXPECT_EQ(Get(Param(9)), 90);
    EXPECT_EQ(Get(Param(12)), 127);
    // The remaining parameters are written as 0 and do not keep the fill.
    for (uint32_t p = 13; p < kX7358NumFxParams; ++p) {
        EXPECT_EQ(Get(Param(p)), 0) << p;
    }
    EXPECT_EQ(Get(Row(2)), 31); // 255 through the 5-bit field
    EXPECT_EQ(Get(Row(3)), 0);
    // The other effect is left alone.
    EXPECT_TRUE(std::all_of(m_aArea.begin() + kFx2, m_aArea.end(), [](uint8_t b) { return b == 0x55; }));
}

TEST_F(EffectParamRules, CentredDefaultsAreStoredWithTheirBias)
{
    // Uses effect 2, so the bytes lie 24 further on: parameter 5 is byte 24 + 4 + 5 = 33.
    ChooseType(kX7358FxTypeFourBandEq, true);
    EXPECT_EQ(Get(Param(3, true)), 12);
    EXPECT_EQ(Get(Param(5, true)), 0);
    EXPECT_EQ(m_aArea[kFx2 + 4 + 5], 64); // "B1 Gain" 0 dB at centre 64
    EXPECT_EQ(Get(Param(13, true)), 48);
}

TEST_F(EffectParamRules, ADefaultOutsideItsRangeIsClampedToIt)
{
    ChooseType(11); // "Chorus": "LFO Spread" -18 to 18 lists 82
    EXPECT_EQ(Get(Param(3)), 18);
    // The limit is applied to the value and the bias is added afterwards: 82 becomes 18 and is
    // stored as 18 + 64.
    EXPECT_EQ(m_aArea[4 + 3], 64 + 18);
}

TEST_F(EffectParamRules, EveryTypeInitialisesInsideItsRanges)
{
    for (uint32_t type = 0; type < kX7358NumFxTypes; ++type) {
        ChooseType(type);
        for (uint32_t p = 0; p < kX7358NumFxParams; ++p) {
            const tagDoviFxParamDescriptor& row = *m_table.GetFxParamDescriptor(type, p);
            // This read does not clamp, so the comparisons below test what was stored and not what
            // a read would correct.
            const int32_t value = Get(Param(p));
            EXPECT_GE(value, row.minimum) << type << "/" << p;
            EXPECT_LE(value, row.maximum) << type << "/" << p;
        }
    }
}

TEST_F(EffectParamRules, TheCurrentTypeSuppliesTheCentre)
{
    m_aArea[4 + 6] = 70;
    Set(Row(1), kX7358FxTypeFilter);
    m_aArea[4 + 6] = 70;
    EXPECT_EQ(m_fx.GetFxParameterCenter(m_aArea.data(), Param(6)), 64);
    EXPECT_EQ(Get(Param(6)), 6); // "Mod Intensity"
    // Writes the type field alone, without the defaults that choosing a type brings. The byte 70
    // survives and now reads with centre 0 instead of 64.
    DoviWriteField(Area(), CX7358ParameterTable::sm_amTableMfx[1], 1); // compressor: param 6 is an empty row
    EXPECT_EQ(m_fx.GetFxParameterCenter(m_aArea.data(), Param(6)), 0);
    EXPECT_EQ(Get(Param(6)), 70);
}

TEST_F(EffectParamRules, TheRibbonAssignmentFollowsTheDelaySyncSwitch)
{
    ChooseType(kX7358FxTypeDelay); // sync switch (param 2) on
    // With sync on parameter 6 is the active one, so a request for 3 is stored as 6. With sync off
    // the same rule turns 6 into 3.
    Set(Row(2), 3);
    EXPECT_EQ(Get(Row(2)), 6);
    Set(Param(2), 0);
    EXPECT_EQ(Get(Param(2)), 0);
    EXPECT_EQ(Get(Row(2)), 3);
    Set(Row(2), 6);
    EXPECT_EQ(Get(Row(2)), 3);
    // 9 is not part of the pair, so neither this write nor the later switch change alters it.
    Set(Row(2), 9);
    EXPECT_EQ(Get(Row(2)), 9);
    Set(Param(2), 1);
    EXPECT_EQ(Get(Row(2)), 9);
}

TEST_F(EffectParamRules, TheRibbonAssignmentFollowsTheLfoSyncSwitchAndTheRingModulatorMode)
{
    ChooseType(kX7358FxTypeFilter, true);
    // Row 26 is effect 2's first ribbon row. The filter's pair is 9 and 10, and parameter 8
    // chooses between them.
    Set(Row(26), 9);
    Set(Param(8, true), 1);
    EXPECT_EQ(Get(Row(26)), 10);
    Set(Param(8, true), 0);
    EXPECT_EQ(Get(Row(26)), 9);

    ChooseType(kX7358FxTypeRingModulator);
    // The ring modulator pairs parameters 2 and 3, and its mode in parameter 1 takes the place of
    // a sync switch: 0 selects 2 and 1 selects 3.
    Set(Row(2), 3);
    EXPECT_EQ(Get(Row(2)), 2); // "OSC Mode" 0
    Set(Param(1), 1);
    EXPECT_EQ(Get(Row(2)), 3);
}

TEST_F(EffectParamRules, FilterEnablesFollowTheSyncAndSourceSwitches)
{
    ChooseType(kX7358FxTypeFilter);
    EXPECT_TRUE(Enabled(Param(9)));
    EXPECT_FALSE(Enabled(Param(10)));
    Set(Param(8), 1);
    EXPECT_FALSE(Enabled(Param(9)));
    EXPECT_TRUE(Enabled(Param(10)));
    EXPECT_FALSE(Enabled(Param(15)));
    // The source switch overrides the sync switch. Sync is still on, yet parameter 10 goes dark
    // with the rest of the LFO group, and parameter 15 becomes live instead.
    Set(Param(5), 1);
    for (uint32_t p = 8; p <= 14; ++p) {
        EXPECT_FALSE(Enabled(Param(p))) << p;
    }
    EXPECT_TRUE(Enabled(Param(15)));
    EXPECT_TRUE(Enabled(Param(4)));
}

TEST_F(EffectParamRules, TimeGateEqAndRingModulatorEnables)
{
    struct tagCase
    {
        uint32_t type;
        uint32_t switchParam;
        int32_t switchValue;
        uint32_t param;
        bool enabled;
    };
    // The gating differs by type. A delay's sync switch chooses between two groups of parameters,
    // while the flanger's parameter 10 merely turns parameter 11 on and off.
    const tagCase cases[] = {
        {kX7358FxTypeDelay, 2, 0, 5, true},          {kX7358FxTypeDelay, 2, 0, 6, false},
        {kX7358FxTypeDelay, 2, 1, 3, false},         {kX7358FxTypeDelay, 2, 1, 8, true},
        {kX7358FxTypeLcrDelay, 1, 1, 9, true},       {kX7358FxTypeLcrDelay, 1, 1, 2, false},
        {kX7358FxTypeGrainShifter, 1, 0, 3, true},   {kX7358FxTypeGrainShifter, 1, 0, 4, false},
        {12, 10, 0, 11, false},                      {12, 10, 1, 11, true}, // "Flanger" gated parameter
        {kX7358FxTypeFourBandEq, 2, 1, 4, false},    {kX7358FxTypeFourBandEq, 12, 0, 14, true},
        {kX7358FxTypeRingModulator, 1, 0, 2, true},  {kX7358FxTypeRingModulator, 1, 0, 3, false},
        {kX7358FxTypeRingModulator, 1, 1, 4, true},  {kX7358FxTypeRingModulator, 1, 1, 2, false},
    };
    for (const tagCase& c : cases) {
        // Choosing the type again restores its defaults, so a switch set by the previous case does
        // not carry over.
        ChooseType(c.type);
        Set(Param(c.switchParam), c.switchValue);
        EXPECT_EQ(Enabled(Param(c.param)), c.enabled)
            << "type " << c.type << " switch " << c.switchParam << "=" << c.switchValue << " param " << c.param;
    }
}

TEST_F(EffectParamRules, EffectOffDisablesEverythingButTheType)
{
    ChooseType(kX7358FxTypeOff);
    // The type row has to stay live, or an effect that is off could not be turned on again.
    EXPECT_TRUE(Enabled(Row(1)));
    EXPECT_FALSE(Enabled(Row(2)));
    for (uint32_t p = 0; p < kX7358NumFxParams; ++p) {
        EXPECT_FALSE(Enabled(Param(p))) << p;
    }
    // Each effect looks at its own type only: effect 2 comes to life while effect 1 stays off.
    ChooseType(1, true); // effect 2 has its own type
    EXPECT_TRUE(Enabled(Param(0, true)));
    EXPECT_FALSE(Enabled(Param(0)));
}

TEST_F(EffectParamRules, AnUnknownTypeFindsNoRowsAndStaysRepairable)
{
    ChooseType(kX7358FxTypeDelay);
    m_aArea[0] = 100; // a type no table knows, as a damaged file may hold
    uint32_t type = 0;
    EXPECT_EQ(m_fx.FxGetFxTypeDescriptor(m_aArea.data(), Param(3), type), nullptr);
    // The type number is reported even when no descriptor is found, so the caller can see which
    // value was stored.
    EXPECT_EQ(type, 100u);
    EXPECT_EQ(m_fx.FxGetFxParamDescriptor(m_aArea.data(), Param(3)), nullptr);
    EXPECT_FALSE(Enabled(Param(3)));
    EXPECT_FALSE(Assignable(Param(3)));
    EXPECT_TRUE(Enabled(Row(1)));
    // With no descriptor there is no centre to take off, so the byte left by the delay is returned
    // unchanged.
    EXPECT_EQ(Get(Param(3)), 64);
    // An unknown type has no defaults to write, so the parameters keep their bytes.
    m_fx.InitializeFxParameters(Area(), Row(1));
    EXPECT_EQ(m_aArea[4 + 3], 64);
    // The delay's sync byte is still 1, but an unknown type has no pairs, so 3 is not turned into
    // 6.
    Set(Row(2), 3);
    EXPECT_EQ(Get(Row(2)), 3);
    ChooseType(kX7358FxTypeDelay);
    EXPECT_EQ(Get(Row(1)), 6);
    EXPECT_EQ(Get(Param(0)), 30);
}

TEST_F(EffectParamRules, OnlyTheActiveMemberOfAPairCanBeAssigned)
{
    ChooseType(kX7358FxTypeDelay); // sync on: the synced time ratio is the active one
    EXPECT_FALSE(Assignable(Param(3)));
    EXPECT_TRUE(Assignable(Param(6)));
    EXPECT_FALSE(Assignable(Param(4))); // not assignable in its row
    EXPECT_FALSE(Assignable(Row(2)));

    ChooseType(kX7358FxTypeFilter); // LFO sync off
    EXPECT_TRUE(Assignable(Param(9)));
    EXPECT_FALSE(Assignable(Param(10)));
    // With the LFO out of use neither member of its pair can be assigned, whatever the sync switch
    // says.
    Set(Param(5), 1); // the control source replaces the LFO
    EXPECT_FALSE(Assignable(Param(9)));
    EXPECT_FALSE(Assignable(Param(10)));

    ChooseType(kX7358FxTypeRingModulator);
    EXPECT_TRUE(Assignable(Param(2)));
    EXPECT_FALSE(Assignable(Param(3)));
    Set(Param(1), 1);
    EXPECT_FALSE(Assignable(Param(2)));
    EXPECT_TRUE(Assignable(Param(3)));
}

TEST_F(EffectParamRules, UnsupportedRowsAreNeverWritten)
{
    ChooseType(kX7358FxTypeDelay);
    const auto before = m_aArea;
    Set(Row(0), 1);  // "MFX SW" of a sibling layout, over the type byte
    Set(Row(48), 5); // beyond the area
    // The direct write has to ignore rows beyond the area just as the normal one does.
    m_fx.SetFxParameterDirect(Area(), Row(51), 5);
    EXPECT_EQ(m_aArea, before);
    // Unsupported rows read as 0. For row 0 this shows that the type byte, which holds 6 here, is
    // not returned in its place.
    EXPECT_EQ(Get(Row(0)), 0);
    EXPECT_EQ(Get(Row(52)), 0);
}
