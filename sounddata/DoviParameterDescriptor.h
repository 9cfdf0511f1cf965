#pragma once

#include <cstdint>

// What a parameter's values are.
inline constexpr uint32_t kDoviKindNone = 0;
inline constexpr uint32_t kDoviKindNumeric = 1;
inline constexpr uint32_t kDoviKindCharacter = 2;
inline constexpr uint32_t kDoviKindList = 3;
inline constexpr uint32_t kDoviKindSwitch = 4;

// One parameter: where its bit field lies inside the area of its group and which values it takes.
// The shown value is the stored field minus the centre.
struct tagDoviParameterDescriptor
{
    const char* name;       // display name
    uint32_t supported;     // 0: a field this instrument does not have; never read or written
    uint32_t offset;        // byte offset inside the group's area
    uint32_t shift;         // bit position of the field's lowest bit
    uint32_t mask;          // field mask after shifting
    int32_t minimum;
    int32_t maximum;
    int32_t centre;         // stored bias
    uint32_t automation;    // 1: counts as automatable
    uint32_t kind;          // kDoviKind...
    int32_t knobAssign;     // knob-assignment value selecting this parameter, -1 for none
    const char* key;        // value-name key; "Value" for plain numbers
};

// The value formula on a byte pointer that already points at the group's area. No clipping.
// A field whose minimum is negative is read as a signed byte.
constexpr int32_t DoviReadField(const uint8_t* area, const tagDoviParameterDescriptor& row)
{
    const uint32_t field = (static_cast<uint32_t>(area[row.offset]) >> row.shift) & row.mask & 0xFFu;
    const int32_t stored = row.minimum < 0 ? static_cast<int32_t>(static_cast<int8_t>(static_cast<uint8_t>(field)))
                                           : static_cast<int32_t>(field);
    return stored - row.centre;
}

// Reads the field as unsigned with a centre supplied by the caller (effect parameters use the
// centre of the current effect type's row).
constexpr int32_t DoviReadFieldUnsigned(const uint8_t* area, const tagDoviParameterDescriptor& row, int32_t centre)
{
    const uint32_t field = (static_cast<uint32_t>(area[row.offset]) >> row.shift) & row.mask & 0xFFu;
    return static_cast<int32_t>(field) - centre;
}

// Stores ((centre + value) & 0xFF & mask) << shift into the field; the other bits of the byte stay.
constexpr void DoviWriteField(uint8_t* area, const tagDoviParameterDescriptor& row, int32_t value, int32_t centre)
{
    const uint32_t bits = (static_cast<uint32_t>(centre + value) & 0xFFu & row.mask) << row.shift;
    const uint32_t fieldMask = (row.mask << row.shift) & 0xFFu;
    area[row.offset] = static_cast<uint8_t>((area[row.offset] & ~fieldMask) | (bits & 0xFFu));
}

constexpr void DoviWriteField(uint8_t* area, const tagDoviParameterDescriptor& row, int32_t value)
{
    DoviWriteField(area, row, value, row.centre);
}

// A field of a row, or the fallback when there is no row.
template <class T>
constexpr T DoviRowField(const tagDoviParameterDescriptor* pRow, T tagDoviParameterDescriptor::*pField, T fallback)
{
    return pRow != nullptr ? pRow->*pField : fallback;
}
