/*
 * Measures a text by table lookup; the signed cast makes bytes above 127 negative, which keeps
 * them off the 128-entry table.
 */
#include "framework/IxoBmpFont.h"

int32_t IxoGetBmpTextWidth(const tagIxoBmpFontInfo* pFontInfo, const char* pText)
{
	if (pFontInfo == nullptr || pText == nullptr)
		return 0;
	int32_t iWidth = 0;
	for (const char* p = pText; *p != 0; ++p)
	{
		const int32_t c = static_cast<signed char>(*p);
		if (c >= 0)
			iWidth += pFontInfo->aiAdvance[c];
	}
	return iWidth;
}
