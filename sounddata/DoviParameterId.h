#pragma once

#include <compare>
#include <cstdint>

// Editor address of a program parameter: group, row inside the group and timbre (0 or 1 for groups 1 to 4).
struct tagDoviCommonParamId
{
    uint32_t group;
    uint32_t index;
    uint32_t sub;

    friend constexpr bool operator==(const tagDoviCommonParamId&, const tagDoviCommonParamId&) = default;
    friend constexpr auto operator<=>(const tagDoviCommonParamId&, const tagDoviCommonParamId&) = default;
};

// Address of a global parameter.
struct tagDoviGlobalParamId
{
    uint32_t group;
    uint32_t index;

    friend constexpr bool operator==(const tagDoviGlobalParamId&, const tagDoviGlobalParamId&) = default;
    friend constexpr auto operator<=>(const tagDoviGlobalParamId&, const tagDoviGlobalParamId&) = default;
};

// The instrument's own address of a program parameter, as carried in a parameter-change message.
struct tagDoviDeviceParamId
{
    uint32_t section;
    uint32_t number;

    friend constexpr bool operator==(const tagDoviDeviceParamId&, const tagDoviDeviceParamId&) = default;
    friend constexpr auto operator<=>(const tagDoviDeviceParamId&, const tagDoviDeviceParamId&) = default;
};

// Section and number of a parameter that is never sent.
inline constexpr uint32_t kDoviNoDeviceAddress = 0xFF;

constexpr tagDoviCommonParamId ComId(uint32_t group, uint32_t index, uint32_t sub)
{
    return tagDoviCommonParamId{group, index, sub};
}

constexpr tagDoviGlobalParamId GlobalId(uint32_t group, uint32_t index)
{
    return tagDoviGlobalParamId{group, index};
}

constexpr tagDoviDeviceParamId DevId(uint32_t section, uint32_t number)
{
    return tagDoviDeviceParamId{section, number};
}
