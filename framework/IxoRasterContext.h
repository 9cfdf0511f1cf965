#pragma once

#include <cstdint>

// A 32-bit BGRA pixel store that a drawing context draws on: a window's backing store or
// a bitmap's pixels. y grows downwards from the top-left corner.
struct tagIxoPort
{
	uint8_t* pBits = nullptr;
	int32_t iWidth = 0;
	int32_t iHeight = 0;
	int32_t iRowBytes = 0;
};

// An arc as a counterclockwise (on screen) run of angles from fStart over fSpan radians,
// 0 pointing right; fSpan is in 0..2 pi.
struct tagIxoArcSpan
{
	float fStart = 0.0f;
	float fSpan = 0.0f;

	// From start to end in the given direction (clockwise on screen when bClockwise).
	static tagIxoArcSpan FromEnds(float fStart, float fEnd, bool bClockwise);
	// From start to start - sweep: clockwise for sweep >= 0, counterclockwise otherwise.
	static tagIxoArcSpan FromSweep(float fStart, float fSweep);
	bool Contains(float fAngle) const;
	bool IsFull() const;
};

// The software vector renderer under a drawing context. Shapes are antialiased by
// coverage (analytic for axis-aligned rectangles, 4 x 4 samples per pixel otherwise) and
// blended source-over onto straight-alpha pixels; an opaque colour covering a whole pixel
// gives exactly that colour.
class CIxoRasterContext
{
public:
	CIxoRasterContext() = default;
	explicit CIxoRasterContext(const tagIxoPort& port) : m_port(port) {}

	void SetPort(const tagIxoPort& port) { m_port = port; }
	const tagIxoPort& GetPort() const { return m_port; }
	bool HasPixels() const { return m_port.pBits != nullptr && m_port.iWidth > 0 && m_port.iHeight > 0; }

	// Scales the alpha of everything drawn through this context (0..1).
	void SetGlobalAlpha(float fAlpha);
	float GetGlobalAlpha() const { return m_fGlobalAlpha; }

	void FillRect(float x, float y, float w, float h, uint32_t uColor);
	void ClearRect(float x, float y, float w, float h);
	// Strokes the rectangle whose corners are (x0, y0) and (x1, y1) with sharp corners.
	void StrokeRect(float x0, float y0, float x1, float y1, float fWidth, uint32_t uColor);
	// A straight stroke with butt ends.
	void StrokeLine(float x0, float y0, float x1, float y1, float fWidth, uint32_t uColor);
	void FillPie(float cx, float cy, float r, const tagIxoArcSpan& arc, uint32_t uColor);
	void StrokeArc(float cx, float cy, float r, const tagIxoArcSpan& arc, float fWidth, uint32_t uColor);
	void ClearPie(float cx, float cy, float r, const tagIxoArcSpan& arc);
	// Blends uColor over the pixels under a w x h coverage mask (0 none .. 255 full, rows of w bytes)
	// whose top-left pixel lands at (x, y); clipped to the port.
	void FillMask(int64_t x, int64_t y, int32_t w, int32_t h, const uint8_t* pCoverage, uint32_t uColor);

private:
	template <class Shape>
	void Paint(const Shape& shape, uint32_t uColor, bool bClear);
	void PaintPixel(uint32_t* p, uint32_t uColor, float fCoverage, bool bClear) const;
	void AreaRect(float x0, float y0, float x1, float y1, uint32_t uColor, bool bClear, float fInnerX0 = 0,
	              float fInnerY0 = 0, float fInnerX1 = 0, float fInnerY1 = 0);

	tagIxoPort m_port;
	float m_fGlobalAlpha = 1.0f;
};
