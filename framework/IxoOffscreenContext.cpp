/*
 * Gives drawing code a bitmap as its target. Vector drawing goes through m_raster, which holds the
 * pixels just between BeginPixels and EndPixels, while bitmap copies bypass it: the CopyBmp family
 * funnels into Blend, which clips, locks both bitmaps and picks the row routine. Text is built
 * from those same copies, one per character cell. These paths share m_pBmp, which is null after a
 * failed creation; drawing then does nothing until Resize makes a bitmap.
 */
#include "framework/IxoOffscreenContext.h"

#include "framework/IxoBlend.h"
#include "framework/IxoBmp.h"
#include "framework/IxoBmpFont.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

CIxoOffscreenContext::CIxoOffscreenContext(int32_t iWidth, int32_t iHeight) : m_pBmp(nullptr), m_bOwnsBmp(false)
{
	SetPlatformContext(&m_raster, false);
	auto pBmp = std::make_unique<CIxoBmp>();
	// On failure the unique_ptr frees the new object and m_pBmp stays null.
	if (!pBmp->Create(iWidth, iHeight))
		return;
	m_pBmp = pBmp.release();
	m_bOwnsBmp = true;
}

CIxoOffscreenContext::CIxoOffscreenContext(CIxoBmp* pBmp) : m_pBmp(pBmp), m_bOwnsBmp(false)
{
	SetPlatformContext(&m_raster, false);
}

CIxoOffscreenContext::~CIxoOffscreenContext()
{
	// Members are destroyed before the base class destructor runs, so the base must lose its
	// pointer to m_raster here.
	SetPlatformContext(nullptr, false);
	if (m_bOwnsBmp)
		delete m_pBmp;
}

bool CIxoOffscreenContext::Resize(int32_t iWidth, int32_t iHeight)
{
	if (m_pBmp == nullptr)
	{
		auto pBmp = std::make_unique<CIxoBmp>();
		if (!pBmp->Create(iWidth, iHeight))
			return false;
		m_pBmp = pBmp.release();
		m_bOwnsBmp = true;
		return true;
	}
	// An existing bitmap is resized in place, even one that belongs to the caller; ownership does
	// not change.
	return m_pBmp->Resize(iWidth, iHeight);
}

// Lends the locked pixels to the rasterizer. After true the caller owes one EndPixels; after false
// there is nothing to end, and EndPixels must not be called because it expects a bitmap.
bool CIxoOffscreenContext::BeginPixels()
{
	if (m_pBmp == nullptr)
		return false;
	auto* pBits = static_cast<uint8_t*>(m_pBmp->LockPixels());
	if (pBits == nullptr)
		return false;
	tagIxoPort port;
	port.pBits = pBits;
	port.iWidth = m_pBmp->GetWidth();
	port.iHeight = m_pBmp->GetHeight();
	port.iRowBytes = m_pBmp->GetRowBytes();
	m_raster.SetPort(port);
	return true;
}

void CIxoOffscreenContext::EndPixels()
{
	// The empty port goes in before the unlock, so the rasterizer never keeps a pointer to
	// unlocked pixels.
	m_raster.SetPort(tagIxoPort{});
	m_pBmp->UnlockPixels();
}

void CIxoOffscreenContext::Blend(EBlend kind, int32_t x, int32_t y, int32_t w, int32_t h, CIxoBmp* pBmp, float fAlpha,
                                 int32_t sx, int32_t sy)
{
	if (m_pBmp == nullptr || pBmp == nullptr)
		return;
	// IxoClipCopy stores the part that lies inside both bitmaps in area. From here on use area,
	// not the arguments, which may still reach outside.
	tagIxoCopyArea area{};
	if (!IxoClipCopy(m_pBmp->GetWidth(), m_pBmp->GetHeight(), pBmp->GetWidth(), pBmp->GetHeight(), x, y, w, h, sx, sy,
	                 area))
		return;
	CIxoBmpLock dst(m_pBmp);
	CIxoBmpLock src(pBmp);
	if (!dst || !src)
		return;
	// GetRow yields 32-bit pixels, so area.x and area.sx are added as pixels before the cast; the
	// strides passed on are in bytes.
	auto* pDst = reinterpret_cast<uint8_t*>(dst.GetRow(area.y) + area.x);
	const auto* pSrc = reinterpret_cast<const uint8_t*>(src.GetRow(area.sy) + area.sx);
	const int32_t iDstRowBytes = m_pBmp->GetRowBytes();
	const int32_t iSrcRowBytes = pBmp->GetRowBytes();
	switch (kind)
	{
	case EBlend::Over:
		IxoBlendOver(pDst, iDstRowBytes, pSrc, iSrcRowBytes, area.w, area.h);
		break;
	case EBlend::OverAlpha:
		// A premultiplied destination is left as it is.
		if (m_pBmp->IsAlphaPreMultiplied())
			break;
		// The source's alpha form picks the formula, so that colours already multiplied by alpha
		// are not multiplied again.
		if (pBmp->IsAlphaPreMultiplied())
			IxoBlendOverAlphaPremultipliedSource(pDst, iDstRowBytes, pSrc, iSrcRowBytes, area.w, area.h, fAlpha);
		else
			IxoBlendOverAlpha(pDst, iDstRowBytes, pSrc, iSrcRowBytes, area.w, area.h, fAlpha);
		break;
	case EBlend::Max:
		IxoBlendMax(pDst, iDstRowBytes, pSrc, iSrcRowBytes, area.w, area.h);
		break;
	case EBlend::SubAlpha:
		IxoBlendSubAlpha(pDst, iDstRowBytes, pSrc, iSrcRowBytes, area.w, area.h);
		break;
	}
}

void CIxoOffscreenContext::CopyBmp(int32_t x, int32_t y, int32_t w, int32_t h, CIxoBmp* pBmp, int32_t sx, int32_t sy)
{
	Blend(EBlend::Over, x, y, w, h, pBmp, 1.0f, sx, sy);
}

void CIxoOffscreenContext::CopyBmpAlpha(int32_t x, int32_t y, int32_t w, int32_t h, CIxoBmp* pBmp, float fAlpha,
                                        int32_t sx, int32_t sy)
{
	Blend(EBlend::OverAlpha, x, y, w, h, pBmp, fAlpha, sx, sy);
}

void CIxoOffscreenContext::CopyBmpMax(int32_t x, int32_t y, int32_t w, int32_t h, CIxoBmp* pBmp, int32_t sx,
                                      int32_t sy)
{
	Blend(EBlend::Max, x, y, w, h, pBmp, 1.0f, sx, sy);
}

void CIxoOffscreenContext::CopyBmpSubUsingAlpha(int32_t x, int32_t y, int32_t w, int32_t h, CIxoBmp* pBmp,
                                                int32_t sx, int32_t sy)
{
	Blend(EBlend::SubAlpha, x, y, w, h, pBmp, 1.0f, sx, sy);
}

// Clips the source to the bitmap, then trims it again where its destination would fall outside. In
// a bitmap 100 pixels wide, a rect from 0 to 50 with dx = -10 has l raised to 10, and columns 10
// to 49 land on 0 to 39.
void CIxoOffscreenContext::MoveRect(const tagIxoRect& rect, int32_t dx, int32_t dy)
{
	if (m_pBmp == nullptr)
		return;
	// The edges are held in 64 bits because sums and negations of 32-bit edges and offsets could
	// overflow.
	const int64_t iWidth = m_pBmp->GetWidth();
	const int64_t iHeight = m_pBmp->GetHeight();
	int64_t l = std::max<int64_t>(rect.left, 0);
	int64_t t = std::max<int64_t>(rect.top, 0);
	int64_t r = std::min<int64_t>(rect.right, iWidth);
	int64_t b = std::min<int64_t>(rect.bottom, iHeight);
	// Where the destination would leave the bitmap, move less of the source.
	if (l + dx < 0)
		l = -static_cast<int64_t>(dx);
	if (t + dy < 0)
		t = -static_cast<int64_t>(dy);
	if (r + dx > iWidth)
		r = iWidth - dx;
	if (b + dy > iHeight)
		b = iHeight - dy;
	// Catches empty or inverted rects and moves that leave the bitmap entirely; the byte and row
	// counts below rely on r > l and b > t.
	if (r <= l || b <= t)
		return;
	CIxoBmpLock lock(m_pBmp);
	if (!lock)
		return;
	const size_t nBytes = static_cast<size_t>(r - l) * 4;
	const auto iRows = static_cast<int32_t>(b - t);
	// With rows 0 to 4 and dy = 2, row 4 goes to 6 first and row 0 to 2 last, so rows 2 to 4 are
	// read before they are overwritten.
	for (int32_t i = 0; i < iRows; ++i)
	{
		// Rows run against the move's vertical direction; memmove keeps each row right.
		const int32_t iRow = dy < 0 ? static_cast<int32_t>(t) + i : static_cast<int32_t>(b) - 1 - i;
		const uint32_t* pFrom = lock.GetRow(iRow) + l;
		uint32_t* pTo = lock.GetRow(iRow + dy) + (l + dx);
		std::memmove(pTo, pFrom, nBytes);
	}
}

void CIxoOffscreenContext::CopyToContext(CIxoDrawContext* pContext)
{
	if (pContext == nullptr || m_pBmp == nullptr)
		return;
	pContext->CopyBmp(0, 0, m_pBmp->GetWidth(), m_pBmp->GetHeight(), m_pBmp, 0, 0);
}

void CIxoOffscreenContext::CopyToContext(CIxoDrawContext* pContext, int32_t x, int32_t y, int32_t w, int32_t h,
                                         int32_t sx, int32_t sy)
{
	if (pContext == nullptr || m_pBmp == nullptr)
		return;
	pContext->CopyBmp(x, y, w, h, m_pBmp, sx, sy);
}

// Hands draw the target x and the source y of each glyph. The font bitmap is read as one column of
// cells indexed by character code: with 8 x 16 cells and x = 10, an 'A' (65) at index 2 is drawn
// at 26 from source row 1040. A negative iLength draws nothing.
template <class Draw>
void CIxoOffscreenContext::CharText(const tagIxoCharTextParam& param, int32_t x, const char* pText, int32_t iLength,
                                    Draw draw)
{
	if (pText == nullptr || param.pBmp == nullptr || param.iCellWidth <= 0 || param.iCellHeight <= 0)
		return;
	const int64_t iCount = iLength == 0 ? static_cast<int64_t>(std::strlen(pText)) : iLength;
	for (int64_t i = 0; i < iCount; ++i)
	{
		const int64_t iCellX = x + i * param.iCellWidth;
		// Positions grow with i, so no later cell could fit either.
		if (iCellX > INT32_MAX)
			break;
		// Plain char is signed on some platforms and unsigned on others. The cast makes bytes 128
		// to 255 negative everywhere; they are skipped but still take up a cell.
		const int32_t c = static_cast<signed char>(pText[i]);
		const int64_t iCellY = static_cast<int64_t>(c) * param.iCellHeight;
		if (c >= 0 && iCellY <= INT32_MAX)
			draw(static_cast<int32_t>(iCellX), static_cast<int32_t>(iCellY));
	}
}

void CIxoOffscreenContext::CharTextOut(const tagIxoCharTextParam& param, int32_t x, int32_t y, const char* pText,
                                       int32_t iLength)
{
	CharText(param, x, pText, iLength, [&](int32_t iCellX, int32_t sy) {
		CopyBmp(iCellX, y, param.iCellWidth, param.iCellHeight, param.pBmp, 0, sy);
	});
}

void CIxoOffscreenContext::CharTextOutAlpha(const tagIxoCharTextParam& param, int32_t x, int32_t y,
                                            const char* pText, int32_t iLength, float fAlpha)
{
	CharText(param, x, pText, iLength, [&](int32_t iCellX, int32_t sy) {
		CopyBmpAlpha(iCellX, y, param.iCellWidth, param.iCellHeight, param.pBmp, fAlpha, 0, sy);
	});
}
