#pragma once

#include "framework/IxoDrawContext.h"

struct tagIxoCharTextParam;

// A drawing context on a bitmap, usually its own: vector drawing lands in the bitmap, and
// the copies between bitmaps are exact integer blends clipped to both bitmaps.
class CIxoOffscreenContext : public CIxoDrawContext
{
public:
	// Makes and owns a cleared width x height bitmap; GetBmp() is null when it cannot be made.
	CIxoOffscreenContext(int32_t iWidth, int32_t iHeight);
	// Draws on pBmp, which stays the caller's.
	explicit CIxoOffscreenContext(CIxoBmp* pBmp);
	~CIxoOffscreenContext() override;

	// A cleared bitmap of the new size (made when there was none); false when it cannot be made.
	bool Resize(int32_t iWidth, int32_t iHeight);
	CIxoBmp* GetBmp() const { return m_pBmp; }

	void CopyBmp(int32_t x, int32_t y, int32_t w, int32_t h, CIxoBmp* pBmp, int32_t sx, int32_t sy) override;
	void CopyBmpAlpha(int32_t x, int32_t y, int32_t w, int32_t h, CIxoBmp* pBmp, float fAlpha, int32_t sx,
	                  int32_t sy) override;
	void CopyBmpMax(int32_t x, int32_t y, int32_t w, int32_t h, CIxoBmp* pBmp, int32_t sx, int32_t sy) override;
	// Every channel of the destination loses the source's alpha (down to 0): an eraser mask.
	void CopyBmpSubUsingAlpha(int32_t x, int32_t y, int32_t w, int32_t h, CIxoBmp* pBmp, int32_t sx, int32_t sy);
	using CIxoDrawContext::CopyBmp;
	using CIxoDrawContext::CopyBmpAlpha;

	// Moves the pixels of rect by (dx, dy) inside the bitmap; overlapping moves are correct and
	// uncovered pixels keep their values.
	void MoveRect(const tagIxoRect& rect, int32_t dx, int32_t dy);

	// Copies the whole bitmap, or a part of it, onto another context with its CopyBmp.
	void CopyToContext(CIxoDrawContext* pContext);
	void CopyToContext(CIxoDrawContext* pContext, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx,
	                   int32_t sy);

	// Exactly iLength characters (0: up to the text's end) from a fixed-cell font.
	void CharTextOut(const tagIxoCharTextParam& param, int32_t x, int32_t y, const char* pText, int32_t iLength);
	void CharTextOutAlpha(const tagIxoCharTextParam& param, int32_t x, int32_t y, const char* pText,
	                      int32_t iLength, float fAlpha);

protected:
	bool BeginPixels() override;
	void EndPixels() override;

private:
	enum class EBlend
	{
		Over,
		OverAlpha,
		Max,
		SubAlpha,
	};

	void Blend(EBlend kind, int32_t x, int32_t y, int32_t w, int32_t h, CIxoBmp* pBmp, float fAlpha, int32_t sx,
	           int32_t sy);
	template <class Draw>
	void CharText(const tagIxoCharTextParam& param, int32_t x, const char* pText, int32_t iLength, Draw draw);

	CIxoBmp* m_pBmp;
	bool m_bOwnsBmp;
	CIxoRasterContext m_raster;
};
