#pragma once

#include "foundation/IxoGeometry.h"
#include "framework/IxoRasterContext.h"

#include <cstdint>
#include <string>

class CIxoBmp;
class CIxoPlatformWindow;
struct tagIxoBmpFontInfo;

// Drawing on a window's backing store (the port) or, through CIxoOffscreenContext, on a
// bitmap. Coordinates grow downwards from the top-left corner; strokes sit on pixel
// centres. Colours are 0xAARRGGBB; pixels are straight-alpha BGRA words.
class CIxoDrawContext
{
public:
	// Draws on the window's backing store; Flush shows what was drawn.
	explicit CIxoDrawContext(CIxoPlatformWindow* pPort);
	// Wraps a given platform context (not owned): no port, so vector drawing does nothing
	// and copies go to the composited-view variants.
	explicit CIxoDrawContext(CIxoRasterContext* pContext);
	CIxoDrawContext(const CIxoDrawContext&) = delete;
	CIxoDrawContext& operator=(const CIxoDrawContext&) = delete;
	virtual ~CIxoDrawContext();

	virtual void MoveTo(float x, float y);
	virtual void MoveTo(int32_t x, int32_t y);
	virtual void LineTo(float x, float y);
	virtual void LineTo(int32_t x, int32_t y);
	virtual void ClearRect(float x, float y, float w, float h);
	virtual void ClearRect(int32_t x, int32_t y, int32_t w, int32_t h);
	virtual void ClearRect(const tagIxoRect& rect);
	virtual void FillRect(float x, float y, float w, float h);
	virtual void FillRect(int32_t x, int32_t y, int32_t w, int32_t h);
	virtual void FillRect(const tagIxoRect& rect);
	virtual void FrameRect(float x, float y, float w, float h);
	virtual void FrameRect(int32_t x, int32_t y, int32_t w, int32_t h);
	virtual void FrameRect(const tagIxoRect& rect);
	virtual void FillCircle(float x, float y, float r);
	virtual void FrameCircle(float x, float y, float r);
	// Angles in radians, 0 pointing right, growing counterclockwise on the screen.
	virtual void FillArc(float x, float y, float r, float fStart, float fEnd, bool bClockwise);
	// From start to start - sweep: clockwise on the screen for sweep >= 0.
	virtual void FillArc(float x, float y, float r, float fStart, float fSweep);
	virtual void FrameArc(float x, float y, float r, float fStart, float fEnd, bool bClockwise);
	virtual void FrameArc(float x, float y, float r, float fStart, float fSweep);
	virtual void ClearArc(float x, float y, float r, float fStart, float fEnd, bool bClockwise);
	virtual void ClearArc(float x, float y, float r, float fStart, float fSweep);
	// Source-over copy of w x h pixels from (sx, sy) of pBmp to (x, y), clipped to both.
	virtual void CopyBmp(int32_t x, int32_t y, int32_t w, int32_t h, CIxoBmp* pBmp, int32_t sx, int32_t sy);
	virtual void CopyBmp(const tagIxoRect& rect, CIxoBmp* pBmp, int32_t sx, int32_t sy);
	// The same with every source alpha scaled by fAlpha (0..1).
	virtual void CopyBmpAlpha(int32_t x, int32_t y, int32_t w, int32_t h, CIxoBmp* pBmp, float fAlpha, int32_t sx,
	                          int32_t sy);
	virtual void CopyBmpAlpha(const tagIxoRect& rect, CIxoBmp* pBmp, float fAlpha, int32_t sx, int32_t sy);
	// Does nothing here; offscreen contexts take the per-channel maximum.
	virtual void CopyBmpMax(int32_t x, int32_t y, int32_t w, int32_t h, CIxoBmp* pBmp, int32_t sx, int32_t sy);
	virtual void Scroll(const tagIxoRect& rect, int32_t dx, int32_t dy);
	// Scales the alpha of all later vector drawing and platform copies (0..1).
	virtual void SetAlpha(float fAlpha);
	virtual void MacCopyBmpHIView(int32_t x, int32_t y, int32_t w, int32_t h, CIxoBmp* pBmp, int32_t sx, int32_t sy);
	virtual void MacCopyBmpAlphaHIView(int32_t x, int32_t y, int32_t w, int32_t h, CIxoBmp* pBmp, float fAlpha,
	                                   int32_t sx, int32_t sy);

	void SetPenColor(uint32_t uColor) { m_uPenColor = uColor; }
	void SetBrushColor(uint32_t uColor) { m_uBrushColor = uColor; }
	void SetPenWidth(float fWidth) { m_fPenWidth = fWidth; }
	uint32_t GetPenColor() const { return m_uPenColor; }
	uint32_t GetBrushColor() const { return m_uBrushColor; }
	float GetPenWidth() const { return m_fPenWidth; }
	// Shows the drawn pixels of a window port on the screen.
	void Flush();

	// System-font text, rendered by the platform's text renderer (platform/IxoPlatformText.h)
	// and blended in the brush colour. Without a renderer nothing is drawn.
	void SetFont(const char* pName, float fSize);
	void SetFontSize(float fSize) { m_fFontSize = fSize; }
	void SetFontCharacterSpacing(float fSpacing) { m_fFontSpacing = fSpacing; }
	const std::string& GetFontName() const { return m_sFontName; }
	float GetFontSize() const { return m_fFontSize; }
	float GetFontCharacterSpacing() const { return m_fFontSpacing; }
	// iLength characters (fewer at a NUL) with the baseline starting at (x, y). The bytes are
	// UTF-8 when they form valid UTF-8, else Mac Roman, one character per byte.
	void DrawText(float x, float y, const char* pText, int32_t iLength);

	// Fixed-cell text from a strip of 128 cells: character c is the cell at (0, c x cellHeight).
	// A cell width of 0 is the strip's width, a cell height of 0 its height / 128; codes
	// above 127 draw nothing and still take their cell.
	void DrawBmpText(int32_t x, int32_t y, const char* pText, int32_t iMaxLength, CIxoBmp* pFontBmp,
	                 int32_t iCellWidth, int32_t iCellHeight);
	// Proportional text recoloured by colour, cut at iMaxWidth pixels of advance.
	void DrawBmpTextProportional(int32_t x, int32_t y, const char* pText, int32_t iMaxWidth,
	                             const tagIxoBmpFontInfo* pFontInfo, uint32_t uColor);

	CIxoPlatformWindow* GetPort() const { return m_pPort; }
	CIxoRasterContext* GetPlatformContext() const { return m_pContext; }

protected:
	// A context for a subclass that sets its own platform context and pixels.
	CIxoDrawContext();

	// Points the platform context at the pixels of the target for one operation; false
	// when there is nothing to draw on. Every BeginPixels that succeeds is matched by EndPixels.
	virtual bool BeginPixels();
	virtual void EndPixels();

	void SetPlatformContext(CIxoRasterContext* pContext, bool bOwned);

private:
	class CPixelScope;

	void BlendOntoPort(int32_t x, int32_t y, int32_t w, int32_t h, CIxoBmp* pBmp, float fAlpha, int32_t sx,
	                   int32_t sy);

	CIxoPlatformWindow* m_pPort;
	CIxoRasterContext* m_pContext;
	bool m_bOwnsContext;
	uint32_t m_uBrushColor;
	uint32_t m_uPenColor;
	float m_fPenWidth;
	float m_fPathX;
	float m_fPathY;
	bool m_bHasPath;
	std::string m_sFontName;
	float m_fFontSize;
	float m_fFontSpacing;
};
