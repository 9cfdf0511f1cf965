#include "framework/IxoDrawContext.h"

#include "framework/IxoBlend.h"
#include "framework/IxoBmp.h"
#include "framework/IxoBmpFont.h"
#include "platform/IxoPlatformWindow.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace
{
constexpr float kFullCircle = 6.2831855f;

void BlendInto(const tagIxoPort& port, int32_t x, int32_t y, int32_t w, int32_t h, CIxoBmp* pBmp, float fAlpha,
               int32_t sx, int32_t sy)
{
	if (port.pBits == nullptr || pBmp == nullptr)
		return;
	tagIxoCopyArea area{};
	if (!IxoClipCopy(port.iWidth, port.iHeight, pBmp->GetWidth(), pBmp->GetHeight(), x, y, w, h, sx, sy, area))
		return;
	CIxoBmpLock src(pBmp);
	if (!src)
		return;
	uint8_t* pDst = port.pBits + static_cast<ptrdiff_t>(area.y) * port.iRowBytes + static_cast<ptrdiff_t>(area.x) * 4;
	const uint8_t* pSrc = reinterpret_cast<const uint8_t*>(src.GetRow(area.sy) + area.sx);
	if (fAlpha >= 1.0f)
		IxoBlendOver(pDst, port.iRowBytes, pSrc, pBmp->GetRowBytes(), area.w, area.h);
	else
		IxoBlendOverAlpha(pDst, port.iRowBytes, pSrc, pBmp->GetRowBytes(), area.w, area.h, fAlpha);
}
} // namespace

// Brackets one operation's pixel access.
class CIxoDrawContext::CPixelScope
{
public:
	explicit CPixelScope(CIxoDrawContext& ctx) : m_ctx(ctx), m_bActive(ctx.BeginPixels()) {}
	~CPixelScope()
	{
		if (m_bActive)
			m_ctx.EndPixels();
	}
	CPixelScope(const CPixelScope&) = delete;
	CPixelScope& operator=(const CPixelScope&) = delete;
	explicit operator bool() const { return m_bActive; }

private:
	CIxoDrawContext& m_ctx;
	bool m_bActive;
};

CIxoDrawContext::CIxoDrawContext()
    : m_pPort(nullptr), m_pContext(nullptr), m_bOwnsContext(false), m_uBrushColor(0), m_uPenColor(0),
      m_fPenWidth(1.0f), m_fPathX(0.0f), m_fPathY(0.0f), m_bHasPath(false), m_fFontSize(12.0f), m_fFontSpacing(0.0f)
{
}

CIxoDrawContext::CIxoDrawContext(CIxoPlatformWindow* pPort) : CIxoDrawContext()
{
	m_pPort = pPort;
	if (pPort != nullptr)
		SetPlatformContext(new CIxoRasterContext(), true);
}

CIxoDrawContext::CIxoDrawContext(CIxoRasterContext* pContext) : CIxoDrawContext()
{
	SetPlatformContext(pContext, false);
}

CIxoDrawContext::~CIxoDrawContext()
{
	SetPlatformContext(nullptr, false);
}

void CIxoDrawContext::SetPlatformContext(CIxoRasterContext* pContext, bool bOwned)
{
	if (m_bOwnsContext)
		delete m_pContext;
	m_pContext = pContext;
	m_bOwnsContext = bOwned && pContext != nullptr;
}

bool CIxoDrawContext::BeginPixels()
{
	if (m_pPort == nullptr || m_pContext == nullptr)
		return false;
	const tagIxoPlatformPixels pixels = m_pPort->GetPixels();
	tagIxoPort port;
	port.pBits = reinterpret_cast<uint8_t*>(pixels.pixels);
	port.iWidth = pixels.width;
	port.iHeight = pixels.height;
	port.iRowBytes = pixels.stride * 4;
	m_pContext->SetPort(port);
	return m_pContext->HasPixels();
}

void CIxoDrawContext::EndPixels()
{
}

void CIxoDrawContext::MoveTo(float x, float y)
{
	m_fPathX = x + 0.5f;
	m_fPathY = y + 0.5f;
	m_bHasPath = true;
}

void CIxoDrawContext::MoveTo(int32_t x, int32_t y)
{
	MoveTo(static_cast<float>(x), static_cast<float>(y));
}

void CIxoDrawContext::LineTo(float x, float y)
{
	if (m_bHasPath)
	{
		CPixelScope scope(*this);
		if (scope)
			m_pContext->StrokeLine(m_fPathX, m_fPathY, x + 0.5f, y + 0.5f, m_fPenWidth, m_uPenColor);
	}
	MoveTo(x, y);
}

void CIxoDrawContext::LineTo(int32_t x, int32_t y)
{
	LineTo(static_cast<float>(x), static_cast<float>(y));
}

void CIxoDrawContext::ClearRect(float x, float y, float w, float h)
{
	CPixelScope scope(*this);
	if (scope)
		m_pContext->ClearRect(x, y, w, h);
}

void CIxoDrawContext::ClearRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
	ClearRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

void CIxoDrawContext::ClearRect(const tagIxoRect& rect)
{
	ClearRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void CIxoDrawContext::FillRect(float x, float y, float w, float h)
{
	CPixelScope scope(*this);
	if (scope)
		m_pContext->FillRect(x, y, w, h, m_uBrushColor);
}

void CIxoDrawContext::FillRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
	FillRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

void CIxoDrawContext::FillRect(const tagIxoRect& rect)
{
	FillRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void CIxoDrawContext::FrameRect(float x, float y, float w, float h)
{
	CPixelScope scope(*this);
	if (scope)
		m_pContext->StrokeRect(x + 0.5f, y + 0.5f, x + w - 0.5f, y + h - 0.5f, m_fPenWidth, m_uPenColor);
}

void CIxoDrawContext::FrameRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
	FrameRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

void CIxoDrawContext::FrameRect(const tagIxoRect& rect)
{
	FrameRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void CIxoDrawContext::FillCircle(float x, float y, float r)
{
	FillArc(x, y, r, 0.0f, kFullCircle, false);
}

void CIxoDrawContext::FrameCircle(float x, float y, float r)
{
	FrameArc(x, y, r, 0.0f, kFullCircle, false);
}

void CIxoDrawContext::FillArc(float x, float y, float r, float fStart, float fEnd, bool bClockwise)
{
	CPixelScope scope(*this);
	if (scope)
		m_pContext->FillPie(x, y, r, tagIxoArcSpan::FromEnds(fStart, fEnd, bClockwise), m_uBrushColor);
}

void CIxoDrawContext::FillArc(float x, float y, float r, float fStart, float fSweep)
{
	CPixelScope scope(*this);
	if (scope)
		m_pContext->FillPie(x, y, r, tagIxoArcSpan::FromSweep(fStart, fSweep), m_uBrushColor);
}

void CIxoDrawContext::FrameArc(float x, float y, float r, float fStart, float fEnd, bool bClockwise)
{
	CPixelScope scope(*this);
	if (scope)
		m_pContext->StrokeArc(x + 0.5f, y + 0.5f, r, tagIxoArcSpan::FromEnds(fStart, fEnd, bClockwise), m_fPenWidth,
		                      m_uPenColor);
}

void CIxoDrawContext::FrameArc(float x, float y, float r, float fStart, float fSweep)
{
	CPixelScope scope(*this);
	if (scope)
		m_pContext->StrokeArc(x + 0.5f, y + 0.5f, r, tagIxoArcSpan::FromSweep(fStart, fSweep), m_fPenWidth,
		                      m_uPenColor);
}

void CIxoDrawContext::ClearArc(float x, float y, float r, float fStart, float fEnd, bool bClockwise)
{
	CPixelScope scope(*this);
	if (scope)
		m_pContext->ClearPie(x, y, r, tagIxoArcSpan::FromEnds(fStart, fEnd, bClockwise));
}

void CIxoDrawContext::ClearArc(float x, float y, float r, float fStart, float fSweep)
{
	CPixelScope scope(*this);
	if (scope)
		m_pContext->ClearPie(x, y, r, tagIxoArcSpan::FromSweep(fStart, fSweep));
}

void CIxoDrawContext::BlendOntoPort(int32_t x, int32_t y, int32_t w, int32_t h, CIxoBmp* pBmp, float fAlpha,
                                    int32_t sx, int32_t sy)
{
	CPixelScope scope(*this);
	if (scope)
		BlendInto(m_pContext->GetPort(), x, y, w, h, pBmp, fAlpha * m_pContext->GetGlobalAlpha(), sx, sy);
}

void CIxoDrawContext::CopyBmp(int32_t x, int32_t y, int32_t w, int32_t h, CIxoBmp* pBmp, int32_t sx, int32_t sy)
{
	if (m_pPort == nullptr)
		MacCopyBmpHIView(x, y, w, h, pBmp, sx, sy);
	else
		BlendOntoPort(x, y, w, h, pBmp, 1.0f, sx, sy);
}

void CIxoDrawContext::CopyBmp(const tagIxoRect& rect, CIxoBmp* pBmp, int32_t sx, int32_t sy)
{
	CopyBmp(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, pBmp, sx, sy);
}

void CIxoDrawContext::CopyBmpAlpha(int32_t x, int32_t y, int32_t w, int32_t h, CIxoBmp* pBmp, float fAlpha,
                                   int32_t sx, int32_t sy)
{
	if (m_pPort == nullptr)
		MacCopyBmpAlphaHIView(x, y, w, h, pBmp, fAlpha, sx, sy);
	else
		BlendOntoPort(x, y, w, h, pBmp, std::clamp(fAlpha, 0.0f, 1.0f), sx, sy);
}

void CIxoDrawContext::CopyBmpAlpha(const tagIxoRect& rect, CIxoBmp* pBmp, float fAlpha, int32_t sx, int32_t sy)
{
	CopyBmpAlpha(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, pBmp, fAlpha, sx, sy);
}

void CIxoDrawContext::CopyBmpMax(int32_t, int32_t, int32_t, int32_t, CIxoBmp*, int32_t, int32_t)
{
}

void CIxoDrawContext::Scroll(const tagIxoRect&, int32_t, int32_t)
{
}

void CIxoDrawContext::SetAlpha(float fAlpha)
{
	if (m_pContext != nullptr)
		m_pContext->SetGlobalAlpha(fAlpha);
}

void CIxoDrawContext::MacCopyBmpHIView(int32_t x, int32_t y, int32_t w, int32_t h, CIxoBmp* pBmp, int32_t sx,
                                       int32_t sy)
{
	if (m_pContext != nullptr)
		BlendInto(m_pContext->GetPort(), x, y, w, h, pBmp, m_pContext->GetGlobalAlpha(), sx, sy);
}

void CIxoDrawContext::MacCopyBmpAlphaHIView(int32_t x, int32_t y, int32_t w, int32_t h, CIxoBmp* pBmp, float fAlpha,
                                            int32_t sx, int32_t sy)
{
	if (m_pContext != nullptr)
		BlendInto(m_pContext->GetPort(), x, y, w, h, pBmp,
		          std::clamp(fAlpha, 0.0f, 1.0f) * m_pContext->GetGlobalAlpha(), sx, sy);
}

void CIxoDrawContext::Flush()
{
	if (m_pPort == nullptr)
		return;
	const tagIxoPlatformPixels pixels = m_pPort->GetPixels();
	m_pPort->Present(tagIxoPlatformRect{0, 0, pixels.width, pixels.height});
}

void CIxoDrawContext::SetFont(const char* pName, float fSize)
{
	m_sFontName = pName != nullptr ? pName : "";
	m_fFontSize = fSize;
}

void CIxoDrawContext::DrawText(float, float, const char*, int32_t)
{
}

void CIxoDrawContext::DrawBmpText(int32_t x, int32_t y, const char* pText, int32_t iMaxLength, CIxoBmp* pFontBmp,
                                  int32_t iCellWidth, int32_t iCellHeight)
{
	if (pText == nullptr || pFontBmp == nullptr)
		return;
	if (iCellWidth == 0)
		iCellWidth = pFontBmp->GetWidth();
	if (iCellHeight == 0)
		iCellHeight = pFontBmp->GetHeight() / kIxoBmpFontCells;
	if (iCellWidth <= 0 || iCellHeight <= 0)
		return;
	for (int32_t i = 0; i < iMaxLength && pText[i] != 0; ++i)
	{
		const int32_t c = static_cast<signed char>(pText[i]);
		const int64_t iCellX = static_cast<int64_t>(x) + static_cast<int64_t>(i) * iCellWidth;
		if (iCellX > INT32_MAX)
			break;
		const int64_t iCellY = static_cast<int64_t>(c) * iCellHeight;
		if (c < 0 || iCellY > INT32_MAX)
			continue;
		CopyBmp(static_cast<int32_t>(iCellX), y, iCellWidth, iCellHeight, pFontBmp, 0, static_cast<int32_t>(iCellY));
	}
}

void CIxoDrawContext::DrawBmpTextProportional(int32_t x, int32_t y, const char* pText, int32_t iMaxWidth,
                                              const tagIxoBmpFontInfo* pFontInfo, uint32_t uColor)
{
	if (pText == nullptr || pFontInfo == nullptr || pFontInfo->pBmp == nullptr)
		return;
	CIxoBmp glyph;
	if (!glyph.Create(pFontInfo->pBmp->GetWidth(), pFontInfo->iHeight))
		return;
	int32_t iRemaining = iMaxWidth;
	for (const char* p = pText; *p != 0; ++p)
	{
		const int32_t c = static_cast<signed char>(*p);
		if (c < 0)
			continue;
		glyph.FilterColor(uColor, pFontInfo->pBmp, 0, c * pFontInfo->iHeight);
		CopyBmp(x, y, std::min(pFontInfo->aiWidth[c], iRemaining), pFontInfo->iHeight, &glyph, 0, 0);
		iRemaining -= pFontInfo->aiAdvance[c];
		if (iRemaining < 1)
			break;
		x += pFontInfo->aiAdvance[c];
	}
}
