#pragma once

#include <cstdint>

// Right and bottom are exclusive; an empty rectangle is (0, 0, 0, 0).
struct tagIxoRect
{
	int32_t left;
	int32_t top;
	int32_t right;
	int32_t bottom;
};

struct tagIxoPoint
{
	int32_t x;
	int32_t y;
};

// The 16-bit point and rectangle of the original platform, kept for the conversions that
// stored layouts and callers use.
struct tagMacPoint
{
	int16_t v;
	int16_t h;
};

struct tagMacRect
{
	int16_t top;
	int16_t left;
	int16_t bottom;
	int16_t right;
};
