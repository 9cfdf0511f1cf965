#pragma once

#include <cstdint>

class CIxoBmp;

// A font strip holds one cell per character code 0 to 127, stacked downwards.
constexpr int32_t kIxoBmpFontCells = 128;

// A fixed-cell bitmap font: the glyph of code c is the cell at (0, c x cell height).
struct tagIxoCharTextParam
{
	CIxoBmp* pBmp;
	int32_t iCellWidth;
	int32_t iCellHeight;
};

// A proportional bitmap font: the glyph of code c is the cell at (0, c x height), aiWidth[c]
// pixels wide; the pen moves on by aiAdvance[c] after it.
struct tagIxoBmpFontInfo
{
	CIxoBmp* pBmp;
	int32_t aiWidth[kIxoBmpFontCells];
	int32_t aiAdvance[kIxoBmpFontCells];
	int32_t iHeight;
};

// The sum of the advances of the text's characters (codes above 127 add nothing); 0 without a font.
int32_t IxoGetBmpTextWidth(const tagIxoBmpFontInfo* pFontInfo, const char* pText);
