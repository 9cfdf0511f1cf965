#pragma once

#include "sounddata/DoviFxParameterTable.h"
#include "sounddata/DoviParameterId.h"

#include <cstdint>

// The rules of the two master effects (group 6). Every operation works on the 48-byte master-effect
// area of a program block and resolves the effect parameters through the effect table of the type
// stored in the effect's type row. Ids outside group 6 are answered like the base accessor: nothing
// is written and the queries give null, false or -1.
class CX7358EffectParameter
{
public:
    explicit CX7358EffectParameter(const CDoviFxParameterTable& fxTable);

    // Parameter number p (0 to 19) of the id's row, -1 for the other rows; effect2 is set for rows
    // above 23. Answers -1 and leaves the outputs unset outside group 6.
    static int32_t FxCommonIdToParamIndex(const tagDoviCommonParamId& id, bool& effect2, bool& valid);
    // Rewrites the id's index to the row of parameter p of the same effect; outside group 6 the index
    // becomes 0.
    static void FxParamIndexToCommonId(tagDoviCommonParamId& id, int32_t p);

    static bool IsTypeRow(uint32_t row);
    static bool IsAssignRow(uint32_t row);

    // The stored type of the id's effect, and its type row (null for a type outside 0 to 17 and
    // outside group 6).
    uint32_t GetFxType(const uint8_t* mfxArea, const tagDoviCommonParamId& id) const;
    const tagDoviFxTypeDescriptor* FxGetFxTypeDescriptor(const uint8_t* mfxArea, const tagDoviCommonParamId& id,
                                                         uint32_t& type) const;
    // The parameter row of the current type for an effect-parameter row; null for every other id.
    const tagDoviFxParamDescriptor* FxGetFxParamDescriptor(const uint8_t* mfxArea,
                                                           const tagDoviCommonParamId& id) const;
    // The stored bias of a group-6 row: the current type's for effect parameters (the row's own when
    // the type is unknown), the row's own for the others; 0 outside group 6.
    int32_t GetFxParameterCenter(const uint8_t* mfxArea, const tagDoviCommonParamId& id) const;

    // Unclipped access to a group-6 row: the type rows through the value formula, every other row as
    // the unsigned field minus GetFxParameterCenter. Unsupported rows read 0 and are never written.
    int32_t GetFxParameterDirect(const uint8_t* mfxArea, const tagDoviCommonParamId& id) const;
    void SetFxParameterDirect(uint8_t* mfxArea, const tagDoviCommonParamId& id, int32_t value) const;

    // Stores an (already clipped) type and initialises the effect with that type's defaults.
    void SetFxType(uint8_t* mfxArea, const tagDoviCommonParamId& id, int32_t type) const;
    void InitializeFxParameters(uint8_t* mfxArea, const tagDoviCommonParamId& id) const;
    // Writes an (already clipped) value into a row other than the type row, keeping the ribbon
    // assignment on the active member of a tempo-synchronised pair.
    void SetFxParameter(uint8_t* mfxArea, const tagDoviCommonParamId& id, int32_t value) const;
    void FxSwapKnobAssign(uint8_t* mfxArea, const tagDoviCommonParamId& id, int32_t direction, uint32_t row,
                          int32_t a, int32_t b) const;

    bool IsFxParameterEnable(const uint8_t* mfxArea, const tagDoviCommonParamId& id) const;
    bool GetFxParamKnobAssignable(const uint8_t* mfxArea, const tagDoviCommonParamId& id) const;

private:
    struct tagFxContext
    {
        bool effect2;
        int32_t param;                      // -1 for rows that are no effect parameter
        uint32_t type;
        const tagDoviFxTypeDescriptor* typeRow;
    };

    bool MakeContext(const uint8_t* mfxArea, const tagDoviCommonParamId& id, tagFxContext& context) const;
    int32_t ReadRow(const uint8_t* mfxArea, uint32_t row, uint32_t type) const;
    void WriteRow(uint8_t* mfxArea, uint32_t row, uint32_t type, int32_t value) const;
    int32_t ReadParam(const uint8_t* mfxArea, const tagFxContext& context, int32_t param) const;
    int32_t RowCenter(uint32_t row, uint32_t type) const;
    int32_t CorrectAssignment(const uint8_t* mfxArea, const tagFxContext& context, int32_t value) const;
    bool EnableByTimePair(const uint8_t* mfxArea, const tagFxContext& context, bool enabled) const;

    const CDoviFxParameterTable& m_rFxTable;
};
