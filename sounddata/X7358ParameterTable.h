#pragma once

#include "sounddata/DoviParameterTable.h"

#include <cstdint>

// Size of a program's parameter block and where the areas of the groups start inside it.
inline constexpr uint32_t kX7358ProgramBlockSize = 352;
inline constexpr uint32_t kX7358TimbreAreaOffset = 16;
inline constexpr uint32_t kX7358TimbreAreaSize = 96;
inline constexpr uint32_t kX7358NumTimbres = 2;
inline constexpr uint32_t kX7358VocoderAreaOffset = 208;
inline constexpr uint32_t kX7358VocoderAreaSize = 78;
inline constexpr uint32_t kX7358MfxAreaOffset = 286;
inline constexpr uint32_t kX7358MfxAreaSize = 48;
inline constexpr uint32_t kX7358ArpAreaOffset = 338;
inline constexpr uint32_t kX7358ArpAreaSize = 8;

// Program groups.
inline constexpr uint32_t kX7358GroupProgCommon = 0;
inline constexpr uint32_t kX7358GroupTimbreCommon = 1;
inline constexpr uint32_t kX7358GroupTimbreSynth = 2;
inline constexpr uint32_t kX7358GroupTimbreModSeq = 3;
inline constexpr uint32_t kX7358GroupTimbreIfx = 4;
inline constexpr uint32_t kX7358GroupVocoder = 5;
inline constexpr uint32_t kX7358GroupMfx = 6;
inline constexpr uint32_t kX7358GroupArpCommon = 7;
inline constexpr uint32_t kX7358GroupArpParam = 8;
inline constexpr uint32_t kX7358GroupReserved = 9;
inline constexpr uint32_t kX7358NumProgramGroups = 10;

// Byte offset of a group's area inside the program block; false for the groups that have no area
// (3 and 9, unknown groups) and for a timbre other than 0 or 1 in the timbre groups.
bool X7358GetGroupAreaOffset(uint32_t group, uint32_t sub, uint32_t& offset);

// Descriptor rows of the program block, groups 0 to 9.
class CX7358ParameterTable : public CDoviParameterTable
{
public:
    const tagDoviParameterDescriptor* GetDescriptor(const tagDoviCommonParamId& id) const override;
    uint32_t GetNumDescriptorsInGroup(uint32_t group) const override;

    static const tagDoviParameterDescriptor sm_amTableProgCommon[54];
    static const tagDoviParameterDescriptor sm_amTableTimbreCommon[26];
    static const tagDoviParameterDescriptor sm_amTableTimbreSynth[111];
    static const tagDoviParameterDescriptor sm_amTableTimbreModSeq[60];
    static const tagDoviParameterDescriptor sm_amTableTimbreIfx[52];
    static const tagDoviParameterDescriptor sm_amTableVocoder[69];
    static const tagDoviParameterDescriptor sm_amTableMfx[52];
    static const tagDoviParameterDescriptor sm_amTableArpCommon[5];
    static const tagDoviParameterDescriptor sm_amTableArpParam[105];
};
