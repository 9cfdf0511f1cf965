/*
 * Declares the effect table of this instrument and the type numbers that have rules of their own.
 * Callers look up a type first and then a parameter within it, and must handle null for either.
 */
#pragma once

#include "sounddata/DoviFxParameterTable.h"

#include <cstdint>

inline constexpr uint32_t kX7358NumFxTypes = 18;
// Together with the four rows before them, the 20 parameters fill the 24 rows of an effect
// exactly.
inline constexpr uint32_t kX7358NumFxParams = 20;

// Effect types of the instrument that have their own rules.
inline constexpr uint32_t kX7358FxTypeOff = 0;
// These numbers are compared with the type stored in program data, so changing one changes the
// meaning of existing programs.
inline constexpr uint32_t kX7358FxTypeFilter = 2;
inline constexpr uint32_t kX7358FxTypeFourBandEq = 3;
inline constexpr uint32_t kX7358FxTypeDelay = 6;
inline constexpr uint32_t kX7358FxTypeLcrDelay = 7;
inline constexpr uint32_t kX7358FxTypeAutoPanningDelay = 8;
inline constexpr uint32_t kX7358FxTypeModulationDelay = 9;
inline constexpr uint32_t kX7358FxTypeTapeEcho = 10;
inline constexpr uint32_t kX7358FxTypeRingModulator = 16;
inline constexpr uint32_t kX7358FxTypeGrainShifter = 17;

// The effect types and their parameter rows; type 0 to 17, parameter 0 to 19, anything else null.
class CX7358FxParameterTable : public CDoviFxParameterTable
{
public:
    const tagDoviFxTypeDescriptor* GetFxTypeDescriptor(uint32_t type, bool flag = false) const override;
    const tagDoviFxParamDescriptor* GetFxParamDescriptor(uint32_t type, uint32_t param,
                                                         bool flag = false) const override;
    uint32_t GetNumFxTypes() const override;
    uint32_t GetNumFxParams(uint32_t type) const override;

    static const tagDoviFxTypeDescriptor sm_amMfxTypes[kX7358NumFxTypes];
    // Indexed by type first, then by parameter.
    static const tagDoviFxParamDescriptor sm_amMfxParameters[kX7358NumFxTypes][kX7358NumFxParams];
};
