#pragma once

#include "foundation/VemoStringTable.h"

#include <cstdint>

inline constexpr int kX7358NumPriorityNames = 6;
inline constexpr int kX7358NumCategoryNames = 16;
inline constexpr int kX7358NameFieldSize = 128;

// The value names of the instrument, read from the resource "X7358StringTable.txt".
class CX7358StringTable : public CVemoStringTable
{
public:
	bool OnCreate() override;
};

// The names of a program's priority (0 "Off", 1 to 5 "A" to "E") and category; compiled in.
extern const char g_aacX7358PriorityName[kX7358NumPriorityNames][kX7358NameFieldSize];
extern const char g_aacX7358CategoryName[kX7358NumCategoryNames][kX7358NameFieldSize];

// The name for a priority or category clamped to its list.
const char* X7358GetPriorityName(int32_t iPriority);
const char* X7358GetCategoryName(int32_t iCategory);
