/*
 * Draws lines, shapes, bitmaps and text into 32-bit pixels through a CIxoRasterContext. Shape and
 * system-text calls open a CPixelScope, whose BeginPixels hands the window's pixels to the raster
 * context, and they draw nothing when that fails. Bitmap copies do the same with a window; without
 * one they blend into whatever port the raster context already has. The brush colour serves fills
 * and system text, the pen colour and width serve lines and frames. For shapes the float overloads
 * do the work and the int32_t and rectangle ones forward to them. Flush presents the finished
 * window.
 */
#include "framework/IxoDrawContext.h"

#include "framework/IxoBlend.h"
#include "framework/IxoBmp.h"
#include "framework/IxoBmpFont.h"
#include "platform/IxoPlatformText.h"
#include "platform/IxoPlatformWindow.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

namespace
{
constexpr float kFullCircle = 6.2831855f;

// The characters 0x80 to 0xFF of the Mac Roman encoding.
constexpr char16_t kMacRomanHigh[128] = {
	0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
	0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
	0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
	0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
	0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
	0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
	0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
	0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
	0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
	0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

bool IsUtf8Continuation(unsigned char c)
{
	return (c & 0xC0) == 0x80;
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(const std::string& sText)
{
	const auto* p = reinterpret_cast<const unsigned char*>(sText.data());
	const size_t n = sText.size();
	for (size_t i = 0; i < n;)
	{
		const unsigned char c = p[i];
		size_t iExtra = 0;
		uint32_t uMin = 0;
		uint32_t u = 0;
		if (c < 0x80)
		{
			++i;
			continue;
		}
		if ((c & 0xE0) == 0xC0)
			iExtra = 1, uMin = 0x80, u = c & 0x1F;
		else if ((c & 0xF0) == 0xE0)
			iExtra = 2, uMin = 0x800, u = c & 0x0F;
		else if ((c & 0xF8) == 0xF0)
			iExtra = 3, uMin = 0x10000, u = c & 0x07;
		else
			return false;
		if (n - i <= iExtra)
			return false;
		for (size_t k = 1; k <= iExtra; ++k)
		{
			if (!IsUtf8Continuation(p[i + k]))
				return false;
			u = (u << 6) | (p[i + k] & 0x3F);
		}
		// uMin is the smallest value that needs this length: C3 A9 gives u = 0xE9, at least 0x80,
		// and passes, while C0 80 gives 0 and is rejected as overlong.
		if (u < uMin || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
			return false;
		i += iExtra + 1;
	}
	return true;
}

// Values go up to 0xFFFF, all that a char16_t table can hold, so three bytes suffice: 0x20AC
// becomes E2 82 AC.
void AppendUtf8(std::string& sOut, uint32_t u)
{
	if (u < 0x80)
	{
		sOut += static_cast<char>(u);
		return;
	}
	if (u < 0x800)
	{
		sOut += static_cast<char>(0xC0 | (u >> 6));
		sOut += static_cast<char>(0x80 | (u & 0x3F));
		return;
	}
	sOut += static_cast<char>(0xE0 | (u >> 12));
	sOut += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
	sOut += static_cast<char>(0x80 | (u & 0x3F));
}

// Texts are UTF-8; bytes that do not form UTF-8 are read as Mac Roman, one character per byte.
std::string TextToUtf8(const char* pText, size_t nLength)
{
	std::string sText(pText, nLength);
	// All or nothing: one malformed sequence makes the whole text Mac Roman, and a valid two-byte
	// character in it then becomes two characters.
	if (IsValidUtf8(sText))
		return sText;
	std::string sOut;
	sOut.reserve(nLength * 2);
	for (const char ch : sText)
	{
		const auto c = static_cast<unsigned char>(ch);
		AppendUtf8(sOut, c < 0x80 ? c : kMacRomanHigh[c - 0x80]);
	}
	return sOut;
}

// Rounds to the nearest pixel, halves away from zero: 2.5 gives 3 and -2.5 gives -3. The 64-bit
// result leaves room for the offsets DrawText subtracts.
int64_t PixelOf(float v)
{
	// Far outside any bitmap; keeps the conversion defined for huge or invalid coordinates.
	constexpr float kFar = 1.0e9f;
	// std::clamp passes NaN through, so it is caught first.
	if (std::isnan(v))
		return 0;
	return static_cast<int64_t>(std::lround(std::clamp(v, -kFar, kFar)));
}

// The common end of all bitmap copies, with or without a window. fAlpha already includes the
// context's global alpha.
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
	// These offsets are in bytes, hence 4 per pixel, and are widened first so that row times row
	// length cannot overflow 32 bits. On the source side sx is added before the cast and counts
	// pixels.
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
	// The window is only borrowed; the raster context is created and owned here. With a null
	// window there is no context, and drawing calls do nothing.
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
	// The old context is deleted before the new pointer is stored, so an owned context must not be
	// handed in again.
	if (m_bOwnsContext)
		delete m_pContext;
	m_pContext = pContext;
	m_bOwnsContext = bOwned && pContext != nullptr;
}

// Runs anew for each operation, so a window buffer that has moved or changed size since the last
// one is picked up.
bool CIxoDrawContext::BeginPixels()
{
	if (m_pPort == nullptr || m_pContext == nullptr)
		return false;
	const tagIxoPlatformPixels pixels = m_pPort->GetPixels();
	tagIxoPort port;
	port.pBits = reinterpret_cast<uint8_t*>(pixels.pixels);
	port.iWidth = pixels.width;
	port.iHeight = pixels.height;
	// The stride counts pixels and the port wants bytes: 640 becomes 2560.
	port.iRowBytes = pixels.stride * 4;
	m_pContext->SetPort(port);
	return m_pContext->HasPixels();
}

void CIxoDrawContext::EndPixels()
{
}

void CIxoDrawContext::MoveTo(float x, float y)
{
	// Shifts to the pixel centre: a line of width 1 along x = 3 runs at 3.5 and covers pixel
	// column 3 exactly, instead of half of columns 2 and 3.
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
	// Without a start point nothing is drawn, but the end still becomes the start of the next
	// line.
	if (m_bHasPath)
	{
		CPixelScope scope(*this);
		if (scope)
			m_pContext->StrokeLine(m_fPathX, m_fPathY, x + 0.5f, y + 0.5f, m_fPenWidth, m_uPenColor);
	}
	// Gets the unshifted point, because MoveTo adds the half pixel itself.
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
	// StrokeRect takes the two corners. They are moved in by half a pixel so that a frame of width
	// 1 stays inside: x = 10 and w = 5 give 10.5 and 14.5, the centres of the first and last
	// columns.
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

// The fifth argument is a sweep here but an end angle in the overload with bClockwise, so dropping
// that flag from a call still compiles and changes the arc.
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
	// Without a window the raster context's port is used as it stands, so its owner must have set
	// it up before this call.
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
	// Clamped before the multiplication, so an alpha of 2 under a global alpha of 0.5 gives 0.5,
	// not 1.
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

void CIxoDrawContext::DrawText(float x, float y, const char* pText, int32_t iLength)
{
	if (pText == nullptr || iLength <= 0)
		return;
	// The headless backend registers no text renderer: there system-font text draws nothing.
	if (!IxoHasPlatformTextRenderer())
		return;
	CPixelScope scope(*this);
	if (!scope)
		return;
	// iLength counts bytes and is an upper limit; a zero ends the text sooner. A limit that splits
	// a UTF-8 character makes the whole piece read as Mac Roman.
	const size_t nLength = strnlen(pText, static_cast<size_t>(iLength));
	tagIxoPlatformTextStyle style;
	style.font = m_sFontName;
	style.size = m_fFontSize;
	style.spacing = m_fFontSpacing;
	tagIxoPlatformTextMask mask;
	if (nLength == 0 || !IxoPlatformRenderText(TextToUtf8(pText, nLength), style, mask))
		return;
	// x is the pen position and y the baseline: with y = 20 and a mask baseline of 9, the top row
	// of the mask lands on row 11.
	m_pContext->FillMask(PixelOf(x) - mask.originX, PixelOf(y) - mask.baseline, mask.width, mask.height,
	                     mask.coverage.data(), m_uBrushColor);
}

void CIxoDrawContext::DrawBmpText(int32_t x, int32_t y, const char* pText, int32_t iMaxLength, CIxoBmp* pFontBmp,
                                  int32_t iCellWidth, int32_t iCellHeight)
{
	if (pText == nullptr || pFontBmp == nullptr)
		return;
	// Zero asks for the default cell: the strip's full width and 1/128 of its height, so a strip
	// 1280 high gives cells of 10.
	if (iCellWidth == 0)
		iCellWidth = pFontBmp->GetWidth();
	if (iCellHeight == 0)
		iCellHeight = pFontBmp->GetHeight() / kIxoBmpFontCells;
	if (iCellWidth <= 0 || iCellHeight <= 0)
		return;
	for (int32_t i = 0; i < iMaxLength && pText[i] != 0; ++i)
	{
		// Bytes above 127 turn negative and draw nothing, yet still take up a cell, since the
		// position comes from i.
		const int32_t c = static_cast<signed char>(pText[i]);
		// With x = 10 and cells of 8 by 10, the third character lands at x = 26, and 'A', code 65,
		// is read from row 650 of the strip. The 64-bit sums keep large values from wrapping.
		const int64_t iCellX = static_cast<int64_t>(x) + static_cast<int64_t>(i) * iCellWidth;
		// Later characters lie further right, so the loop can stop here; a source row that is too
		// large concerns one character only, which is skipped.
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
	// One scratch cell, refilled for each character from the strip with uColor applied, so the
	// font bitmap serves only as the source.
	CIxoBmp glyph;
	if (!glyph.Create(pFontInfo->pBmp->GetWidth(), pFontInfo->iHeight))
		return;
	int32_t iRemaining = iMaxWidth;
	for (const char* p = pText; *p != 0; ++p)
	{
		const int32_t c = static_cast<signed char>(*p);
		// Takes no room, in step with IxoGetBmpTextWidth.
		if (c < 0)
			continue;
		glyph.FilterColor(uColor, pFontInfo->pBmp, 0, c * pFontInfo->iHeight);
		// The last glyph is cut to the room left: with iMaxWidth 20 and advances of 8, the third
		// gets at most 4 pixels, then iRemaining is -4 and the loop ends.
		CopyBmp(x, y, std::min(pFontInfo->aiWidth[c], iRemaining), pFontInfo->iHeight, &glyph, 0, 0);
		iRemaining -= pFontInfo->aiAdvance[c];
		if (iRemaining < 1)
			break;
		x += pFontInfo->aiAdvance[c];
	}
}
