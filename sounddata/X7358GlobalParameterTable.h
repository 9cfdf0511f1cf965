/*
 * Fixes the layout constants of the 164-byte global block and declares one descriptor table for
 * each of its seven groups. A lookup takes a group and a row index and yields the descriptor,
 * whose offset leads to the field in the block.
 */
#pragma once

#include "sounddata/DoviParameterTable.h"

#include <cstdint>

inline constexpr uint32_t kX7358GlobalBlockSize = 164;

// Global groups.
inline constexpr uint32_t kX7358GlobalGroupGlobal = 0;
inline constexpr uint32_t kX7358GlobalGroupMidi = 1;
inline constexpr uint32_t kX7358GlobalGroupMidiFilter = 2;
inline constexpr uint32_t kX7358GlobalGroupUserScale = 3;
inline constexpr uint32_t kX7358GlobalGroupLongRibbon = 4;
inline constexpr uint32_t kX7358GlobalGroupCcMap = 5;
inline constexpr uint32_t kX7358GlobalGroupFavoriteProgram = 6;
// One more than the last group number, so loops can run from 0 up to but not including it. A new
// group needs a higher count and its own table.
inline constexpr uint32_t kX7358NumGlobalGroups = 7;

// Descriptor rows of the global block; queried with a common id whose sub is 0.
// Offsets count from the start of the block.
class CX7358GlobalParameterTable : public CDoviParameterTable
{
public:
    const tagDoviParameterDescriptor* GetDescriptor(const tagDoviCommonParamId& id) const override;
    uint32_t GetNumDescriptorsInGroup(uint32_t group) const override;

    // The array sizes are the row counts of the groups, 139 rows in all, and have to agree with
    // the definitions.
    static const tagDoviParameterDescriptor sm_amTableGlobal[10];
    static const tagDoviParameterDescriptor sm_amTableMidi[7];
    static const tagDoviParameterDescriptor sm_amTableMidiFilter[4];
    static const tagDoviParameterDescriptor sm_amTableUserScale[12];
    static const tagDoviParameterDescriptor sm_amTableLongRibbon[2];
    static const tagDoviParameterDescriptor sm_amTableCcMap[64];
    static const tagDoviParameterDescriptor sm_amTableFavoriteProgram[40];
};
