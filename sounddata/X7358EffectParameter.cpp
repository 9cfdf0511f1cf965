/*
 * Reads and writes the two effects held in one master-effect area and answers which of their
 * parameters are usable. Each effect fills 24 consecutive rows, among them a type row, two
 * assignment rows and twenty parameter rows. The row in the id picks the effect, that effect's
 * type row yields the current type, and the type picks the descriptors and the bias used to reach
 * a value. The type is read from the bytes again on each call and not cached, so a new type has to
 * be stored before its defaults are written.
 */
#include "sounddata/X7358EffectParameter.h"

#include "sounddata/DoviParameterDescriptor.h"
#include "sounddata/X7358FxParameterTable.h"
#include "sounddata/X7358ParameterTable.h"

#include <algorithm>
#include <iterator>

namespace
{

constexpr uint32_t kRowsPerEffect = 24;
constexpr uint32_t kTypeRow = 1;
constexpr uint32_t kAssignRow = 2;
constexpr uint32_t kPolarityRow = 3;
constexpr uint32_t kFirstParamRow = 4;
// Taken from the table itself, so the range checks below follow when rows are added or removed.
constexpr uint32_t kNumMfxRows = static_cast<uint32_t>(std::size(CX7358ParameterTable::sm_amTableMfx));

constexpr uint32_t EffectBase(bool effect2)
{
    return effect2 ? kRowsPerEffect : 0;
}

constexpr bool IsEffect2Row(uint32_t row)
{
    return row >= kRowsPerEffect;
}

// Parameter number of a row, -1 for rows that hold no effect parameter.
constexpr int32_t ParamOfRow(uint32_t row)
{
    // The first effect's rows 4 to 23 give parameters 0 to 19; row 9, for example, gives 5.
    if (row >= kFirstParamRow && row < kFirstParamRow + kX7358NumFxParams) {
        return static_cast<int32_t>(row - kFirstParamRow);
    }
    // The second effect repeats the layout 24 rows later, so rows 28 to 47 also give 0 to 19 and
    // row 33 gives 5 again. Rows 24 to 27 lie between the two ranges and end at the -1.
    const uint32_t second = kRowsPerEffect + kFirstParamRow;
    if (row >= second && row < second + kX7358NumFxParams) {
        return static_cast<int32_t>(row - second);
    }
    return -1;
}

// The inverse of ParamOfRow: parameter 5 of the second effect is row 24 + 4 + 5 = 33. The caller
// has to check param first, because -1 would land on a polarity row (3 or 27).
constexpr uint32_t ParamRow(bool effect2, int32_t param)
{
    return EffectBase(effect2) + kFirstParamRow + static_cast<uint32_t>(param);
}

// Does no bounds check; callers compare the row with kNumMfxRows before they get here.
const tagDoviParameterDescriptor& MfxRow(uint32_t row)
{
    return CX7358ParameterTable::sm_amTableMfx[row];
}

// Time-pair ranges by type: the parameters used while the sync switch is off and while it is on.
struct tagTimeRanges
{
    uint32_t type;
    // Both ends of each range are inclusive, and the numbers are parameter numbers, not rows.
    int32_t offFirst;
    int32_t offLast;
    int32_t onFirst;
    int32_t onLast;
};

// A delay, for instance, uses parameters 3 to 5 with sync off and 6 to 8 with sync on. For a type
// that is not listed, EnableByTimePair leaves the earlier decision alone.
constexpr tagTimeRanges s_aTimeRanges[] = {
    {kX7358FxTypeDelay, 3, 5, 6, 8},
    {kX7358FxTypeLcrDelay, 2, 5, 6, 9},
    {kX7358FxTypeAutoPanningDelay, 2, 4, 5, 7},
    {kX7358FxTypeModulationDelay, 2, 4, 5, 7},
    {kX7358FxTypeTapeEcho, 2, 4, 5, 7},
    {kX7358FxTypeGrainShifter, 2, 3, 4, 5},
};

} // namespace

// Only a reference to the table is kept, so the table must outlive this object.
CX7358EffectParameter::CX7358EffectParameter(const CDoviFxParameterTable& fxTable) : m_rFxTable(fxTable)
{
}

int32_t CX7358EffectParameter::FxCommonIdToParamIndex(const tagDoviCommonParamId& id, bool& effect2, bool& valid)
{
    if (id.group != kX7358GroupMfx) {
        return -1;
    }
    // For a type or assignment row inside the group the result is also -1, but effect2 is set and
    // valid becomes false. That is how a caller tells such a row from an id of another group.
    const int32_t param = ParamOfRow(id.index);
    effect2 = IsEffect2Row(id.index);
    valid = param >= 0;
    return param;
}

void CX7358EffectParameter::FxParamIndexToCommonId(tagDoviCommonParamId& id, int32_t p)
{
    if (id.group != kX7358GroupMfx) {
        id.index = 0;
        return;
    }
    // The old index is needed to know which effect is meant, so it is read before it is replaced.
    // Index 30 with p = 7 becomes 28 + 7 = 35, while index 10 becomes 4 + 7 = 11. p is not
    // range-checked.
    id.index = static_cast<uint32_t>(p) + (IsEffect2Row(id.index) ? kRowsPerEffect + kFirstParamRow : kFirstParamRow);
}

bool CX7358EffectParameter::IsTypeRow(uint32_t row)
{
    return row == kTypeRow || row == kRowsPerEffect + kTypeRow;
}

bool CX7358EffectParameter::IsAssignRow(uint32_t row)
{
    const uint32_t inEffect = row % kRowsPerEffect;
    // The upper limit is needed because the remainder repeats: row 50 also leaves 2, yet belongs
    // to neither effect. The rows that pass are 2, 3, 26 and 27.
    return row < 2 * kRowsPerEffect && (inEffect == kAssignRow || inEffect == kPolarityRow);
}

// The 0 for a rejected id equals kX7358FxTypeOff, so the result alone does not tell a bad id from
// an effect that is switched off.
uint32_t CX7358EffectParameter::GetFxType(const uint8_t* mfxArea, const tagDoviCommonParamId& id) const
{
    if (id.group != kX7358GroupMfx || id.index >= kNumMfxRows) {
        return 0;
    }
    const tagDoviParameterDescriptor& typeRow = MfxRow(EffectBase(IsEffect2Row(id.index)) + kTypeRow);
    return static_cast<uint32_t>(DoviReadField(mfxArea, typeRow));
}

const tagDoviFxTypeDescriptor* CX7358EffectParameter::FxGetFxTypeDescriptor(const uint8_t* mfxArea,
                                                                            const tagDoviCommonParamId& id,
                                                                            uint32_t& type) const
{
    // On this path type is left untouched; a caller may use it only after making the same check,
    // as MakeContext does.
    if (id.group != kX7358GroupMfx || id.index >= kNumMfxRows) {
        return nullptr;
    }
    type = GetFxType(mfxArea, id);
    return m_rFxTable.GetFxTypeDescriptor(type);
}

const tagDoviFxParamDescriptor* CX7358EffectParameter::FxGetFxParamDescriptor(const uint8_t* mfxArea,
                                                                              const tagDoviCommonParamId& id) const
{
    if (id.group != kX7358GroupMfx || id.index >= kNumMfxRows) {
        return nullptr;
    }
    const int32_t param = ParamOfRow(id.index);
    if (param < 0) {
        return nullptr;
    }
    // Goes through the stored type, so the same id can yield a different descriptor after the type
    // changes.
    return m_rFxTable.GetFxParamDescriptor(GetFxType(mfxArea, id), static_cast<uint32_t>(param));
}

// The type's own bias comes before the row's, because one parameter row serves a different
// parameter under each type. Reading and writing both take the bias from here, which keeps them
// inverse to each other.
int32_t CX7358EffectParameter::RowCenter(uint32_t row, uint32_t type) const
{
    const int32_t param = ParamOfRow(row);
    if (param >= 0) {
        const tagDoviFxParamDescriptor* paramRow = m_rFxTable.GetFxParamDescriptor(type, static_cast<uint32_t>(param));
        if (paramRow != nullptr) {
            return paramRow->centre;
        }
    }
    return MfxRow(row).centre;
}

int32_t CX7358EffectParameter::GetFxParameterCenter(const uint8_t* mfxArea, const tagDoviCommonParamId& id) const
{
    if (id.group != kX7358GroupMfx || id.index >= kNumMfxRows) {
        return 0;
    }
    return RowCenter(id.index, GetFxType(mfxArea, id));
}

// The type is passed in so that a caller that has already resolved it does not read it again. It
// must be the type of the effect the row belongs to, or the wrong bias is applied.
int32_t CX7358EffectParameter::ReadRow(const uint8_t* mfxArea, uint32_t row, uint32_t type) const
{
    const tagDoviParameterDescriptor& descriptor = MfxRow(row);
    if (descriptor.supported == 0) {
        return 0;
    }
    if (IsTypeRow(row)) {
        return DoviReadField(mfxArea, descriptor);
    }
    // With a bias of 64, for example, a stored field of 70 reads as 6.
    return DoviReadFieldUnsigned(mfxArea, descriptor, RowCenter(row, type));
}

void CX7358EffectParameter::WriteRow(uint8_t* mfxArea, uint32_t row, uint32_t type, int32_t value) const
{
    const tagDoviParameterDescriptor& descriptor = MfxRow(row);
    if (descriptor.supported == 0) {
        return;
    }
    // The type row cannot use a type-dependent bias, since the type is what it stores; it is
    // written by the same plain formula that GetFxType reads.
    if (IsTypeRow(row)) {
        DoviWriteField(mfxArea, descriptor, value);
        return;
    }
    DoviWriteField(mfxArea, descriptor, value, RowCenter(row, type));
}

int32_t CX7358EffectParameter::GetFxParameterDirect(const uint8_t* mfxArea, const tagDoviCommonParamId& id) const
{
    if (id.group != kX7358GroupMfx || id.index >= kNumMfxRows) {
        return 0;
    }
    return ReadRow(mfxArea, id.index, GetFxType(mfxArea, id));
}

void CX7358EffectParameter::SetFxParameterDirect(uint8_t* mfxArea, const tagDoviCommonParamId& id,
                                                 int32_t value) const
{
    if (id.group != kX7358GroupMfx || id.index >= kNumMfxRows) {
        return;
    }
    // Writes the row and nothing else: no defaults are loaded for a type row and no assignment
    // follows a switch. SetFxParameter adds both.
    WriteRow(mfxArea, id.index, GetFxType(mfxArea, id), value);
}

// Resolves the effect, parameter and type once for the rule methods. True only means that the id
// is usable; typeRow can still be null for an unknown type and param can be -1, so callers check
// both where they matter.
bool CX7358EffectParameter::MakeContext(const uint8_t* mfxArea, const tagDoviCommonParamId& id,
                                        tagFxContext& context) const
{
    if (id.group != kX7358GroupMfx || id.index >= kNumMfxRows) {
        return false;
    }
    context.effect2 = IsEffect2Row(id.index);
    context.param = ParamOfRow(id.index);
    context.typeRow = FxGetFxTypeDescriptor(mfxArea, id, context.type);
    return true;
}

// Reads another parameter of the same effect, mostly a switch that a rule depends on. A number
// outside 0 to 19 reads as 0, which the rules take as off.
int32_t CX7358EffectParameter::ReadParam(const uint8_t* mfxArea, const tagFxContext& context, int32_t param) const
{
    if (param < 0 || param >= static_cast<int32_t>(kX7358NumFxParams)) {
        return 0;
    }
    return ReadRow(mfxArea, ParamRow(context.effect2, param), context.type);
}

void CX7358EffectParameter::SetFxType(uint8_t* mfxArea, const tagDoviCommonParamId& id, int32_t type) const
{
    if (id.group != kX7358GroupMfx || id.index >= kNumMfxRows) {
        return;
    }
    const uint32_t typeRow = EffectBase(IsEffect2Row(id.index)) + kTypeRow;
    // The type goes in first because InitializeFxParameters reads it back from the area to choose
    // the defaults and their bias.
    DoviWriteField(mfxArea, MfxRow(typeRow), type);
    InitializeFxParameters(mfxArea, id);
}

void CX7358EffectParameter::InitializeFxParameters(uint8_t* mfxArea, const tagDoviCommonParamId& id) const
{
    tagFxContext context{};
    if (!MakeContext(mfxArea, id, context) || context.typeRow == nullptr) {
        return; // an unknown type has no defaults; its bytes stay as they are
    }
    for (uint32_t param = 0; param < kX7358NumFxParams; ++param) {
        const tagDoviFxParamDescriptor* paramRow = m_rFxTable.GetFxParamDescriptor(context.type, param);
        // A parameter the type does not describe keeps its old bytes.
        if (paramRow == nullptr) {
            continue;
        }
        // A default outside its own range would store a value the editor cannot show.
        const int32_t value = std::clamp(paramRow->defaultValue, paramRow->minimum, paramRow->maximum);
        WriteRow(mfxArea, ParamRow(context.effect2, static_cast<int32_t>(param)), context.type, value);
    }
    // The assignment defaults are written as the table gives them, without passing through
    // CorrectAssignment.
    const uint32_t base = EffectBase(context.effect2);
    WriteRow(mfxArea, base + kAssignRow, context.type, context.typeRow->ribbonDefault);
    WriteRow(mfxArea, base + kPolarityRow, context.type, context.typeRow->polarityDefault);
}

// Moves an assignment stored in row to the member of the pair that is becoming active: b for a
// non-zero direction, a for zero. An assignment to anything else is left alone, so the user's
// choice survives when an unrelated switch changes.
void CX7358EffectParameter::FxSwapKnobAssign(uint8_t* mfxArea, const tagDoviCommonParamId& id, int32_t direction,
                                             uint32_t row, int32_t a, int32_t b) const
{
    if (id.group != kX7358GroupMfx || row >= kNumMfxRows) {
        return;
    }
    const uint32_t type = GetFxType(mfxArea, id);
    const int32_t stored = ReadRow(mfxArea, row, type);
    if (stored != a && stored != b) {
        return;
    }
    WriteRow(mfxArea, row, type, direction != 0 ? b : a);
}

// Redirects a new assignment from the inactive member of a pair to the active one, judged by the
// switches as stored. FxSwapKnobAssign covers the opposite case, where the switch moves and the
// assignment is already there. context.typeRow must not be null.
int32_t CX7358EffectParameter::CorrectAssignment(const uint8_t* mfxArea, const tagFxContext& context,
                                                 int32_t value) const
{
    const tagDoviFxTypeDescriptor& typeRow = *context.typeRow;
    if (typeRow.lfoPair != 0) {
        const bool synced = ReadParam(mfxArea, context, typeRow.lfoSyncSwitch) != 0;
        if (value == typeRow.lfoFree && synced) {
            value = typeRow.lfoSynced;
        } else if (value == typeRow.lfoSynced && !synced) {
            value = typeRow.lfoFree;
        }
    }
    if (typeRow.timePair != 0) {
        const bool synced = ReadParam(mfxArea, context, typeRow.timeSyncSwitch) != 0;
        if (value == typeRow.timeFree && synced) {
            value = typeRow.timeSynced;
        } else if (value == typeRow.timeSynced && !synced) {
            value = typeRow.timeFree;
        }
    }
    // Here parameter 1 is the switch and 2 and 3 form the pair. With the switch on, an assignment
    // to 2 is stored as 3; with it off, 3 is stored as 2.
    if (context.type == kX7358FxTypeRingModulator) {
        const bool on = ReadParam(mfxArea, context, 1) != 0;
        if (value == 2 && on) {
            value = 3;
        } else if (value == 3 && !on) {
            value = 2;
        }
    }
    return value;
}

void CX7358EffectParameter::SetFxParameter(uint8_t* mfxArea, const tagDoviCommonParamId& id, int32_t value) const
{
    tagFxContext context{};
    if (!MakeContext(mfxArea, id, context)) {
        return;
    }
    if (IsTypeRow(id.index)) {
        SetFxType(mfxArea, id, value);
        return;
    }
    const uint32_t base = EffectBase(context.effect2);
    if (context.typeRow != nullptr) {
        const tagDoviFxTypeDescriptor& typeRow = *context.typeRow;
        // Takes the direction from the new value, not from the stored switch, which is still the
        // old one at this point. Both assignment rows are moved.
        const auto follow = [&](int32_t a, int32_t b) {
            FxSwapKnobAssign(mfxArea, id, value, base + kAssignRow, a, b);
            FxSwapKnobAssign(mfxArea, id, value, base + kPolarityRow, a, b);
        };
        if (typeRow.lfoPair != 0 && context.param == typeRow.lfoSyncSwitch) {
            follow(typeRow.lfoFree, typeRow.lfoSynced);
        }
        if (typeRow.timePair != 0 && context.param == typeRow.timeSyncSwitch) {
            follow(typeRow.timeFree, typeRow.timeSynced);
        }
        if (context.type == kX7358FxTypeRingModulator && context.param == 1) {
            follow(2, 3);
        }
        if (IsAssignRow(id.index)) {
            value = CorrectAssignment(mfxArea, context, value);
        }
    }
    // Also reached when the type is unknown; the value is then stored with the row's own bias and
    // no pair rule applies.
    WriteRow(mfxArea, id.index, context.type, value);
}

// For a parameter inside one of the type's ranges the sync switch alone decides and replaces the
// enabled value passed in. Outside both ranges that value is returned unchanged.
bool CX7358EffectParameter::EnableByTimePair(const uint8_t* mfxArea, const tagFxContext& context,
                                             bool enabled) const
{
    const auto* it = std::find_if(std::begin(s_aTimeRanges), std::end(s_aTimeRanges),
                                  [&](const tagTimeRanges& r) { return r.type == context.type; });
    if (it == std::end(s_aTimeRanges)) {
        return enabled;
    }
    const bool synced = ReadParam(mfxArea, context, context.typeRow->timeSyncSwitch) != 0;
    const int32_t p = context.param;
    if (p >= it->offFirst && p <= it->offLast) {
        return !synced;
    }
    if (p >= it->onFirst && p <= it->onLast) {
        return synced;
    }
    return enabled;
}

// The rules run in sequence and a later one can overwrite an earlier result, so their order
// matters. Assignment rows have p = -1 and stay enabled unless the type is off.
bool CX7358EffectParameter::IsFxParameterEnable(const uint8_t* mfxArea, const tagDoviCommonParamId& id) const
{
    tagFxContext context{};
    if (!MakeContext(mfxArea, id, context)) {
        return false;
    }
    if (IsTypeRow(id.index)) {
        return true; // the type stays editable, also when a file holds an unknown type
    }
    if (context.typeRow == nullptr) {
        return false;
    }
    const tagDoviFxTypeDescriptor& typeRow = *context.typeRow;
    const int32_t p = context.param;
    const auto param = [&](int32_t q) { return ReadParam(mfxArea, context, q); };
    bool enabled = true;
    if (typeRow.lfoPair != 0) {
        const bool synced = param(typeRow.lfoSyncSwitch) != 0;
        if (p == typeRow.lfoFree) {
            enabled = !synced;
        } else if (p == typeRow.lfoSynced) {
            enabled = synced;
        }
    }
    // Testing enabled first keeps a parameter that the sync rule has just disabled from being
    // enabled again. Parameters 8 to 14 need source 0 and 15 needs source 1; those above 15 are
    // not affected.
    if (typeRow.sourceFlag != 0 && context.type == kX7358FxTypeFilter && enabled && p >= 8) {
        const int32_t source = param(typeRow.sourceSwitch);
        if (p <= 14) {
            enabled = source == 0;
        } else if (p == 15) {
            enabled = source == 1;
        }
    }
    if (typeRow.timePair != 0) {
        enabled = EnableByTimePair(mfxArea, context, enabled);
    }
    // The gated parameter is the one directly after its switch.
    if (typeRow.gateFlag != 0 && p == typeRow.gateSwitch + 1) {
        enabled = param(typeRow.gateSwitch) != 0;
    }
    // Parameters 2 and 12 act as switches here: a non-zero value disables 4 and 14 respectively.
    if (context.type == kX7358FxTypeFourBandEq) {
        if (p == 4) {
            enabled = param(2) == 0;
        } else if (p == 14) {
            enabled = param(12) == 0;
        }
    }
    if (context.type == kX7358FxTypeRingModulator) {
        if (p == 2) {
            enabled = param(1) == 0;
        } else if (p == 3 || p == 4) {
            enabled = param(1) != 0;
        }
    }
    // Comes last so that no earlier rule can leave a parameter enabled.
    if (context.type == kX7358FxTypeOff) {
        enabled = false;
    }
    return enabled;
}

bool CX7358EffectParameter::GetFxParamKnobAssignable(const uint8_t* mfxArea, const tagDoviCommonParamId& id) const
{
    tagFxContext context{};
    if (!MakeContext(mfxArea, id, context) || context.typeRow == nullptr || context.param < 0) {
        return false;
    }
    const tagDoviFxParamDescriptor* paramRow =
        m_rFxTable.GetFxParamDescriptor(context.type, static_cast<uint32_t>(context.param));
    if (paramRow == nullptr) {
        return false;
    }
    const tagDoviFxTypeDescriptor& typeRow = *context.typeRow;
    const int32_t p = context.param;
    const auto param = [&](int32_t q) { return ReadParam(mfxArea, context, q); };
    // The table's flag is the upper limit; the rules below can only withdraw it, never grant it.
    bool assignable = paramRow->assignable != 0;
    if (typeRow.lfoPair != 0 && (p == typeRow.lfoFree || p == typeRow.lfoSynced)) {
        const bool synced = param(typeRow.lfoSyncSwitch) != 0;
        if ((p == typeRow.lfoFree && synced) || (p == typeRow.lfoSynced && !synced)) {
            assignable = false;
        }
        // With source 1 neither member of the pair can be assigned, whatever the sync switch says.
        if (typeRow.sourceFlag != 0 && param(typeRow.sourceSwitch) == 1) {
            assignable = false;
        }
    }
    if (typeRow.timePair != 0 && (p == typeRow.timeFree || p == typeRow.timeSynced)) {
        const bool synced = param(typeRow.timeSyncSwitch) != 0;
        if ((p == typeRow.timeFree && synced) || (p == typeRow.timeSynced && !synced)) {
            assignable = false;
        }
    }
    if (context.type == kX7358FxTypeRingModulator) {
        const bool on = param(1) != 0;
        // Matches the correction in CorrectAssignment: the member refused here is the one that
        // would be redirected there.
        if ((p == 2 && on) || (p == 3 && !on)) {
            assignable = false;
        }
    }
    return assignable;
}
