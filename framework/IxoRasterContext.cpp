/*
 * Draws antialiased shapes into the 32-bit pixels of m_port by working out how much of each pixel
 * a shape covers. Rectangles get their coverage exactly from overlapping lengths in AreaRect,
 * lines and arcs get it by sampling in Paint, and FillMask takes it ready-made. These three clip
 * to the port and end in PaintPixel, which blends or erases one pixel with straight, not
 * premultiplied, alpha. A port with pixels has to be set first; without one they draw nothing.
 */
#include "framework/IxoRasterContext.h"

#include <algorithm>
#include <cstddef>
#include <cmath>

namespace
{
constexpr float kTwoPi = 6.2831855f;
// Half the diagonal of a pixel: a pixel whose centre is further than this inside (or
// outside) an edge lies wholly on that side of it.
constexpr float kPixelReach = 0.7072f;
// Samples per side of a border pixel, so sampled coverage moves in steps of 1/16.
constexpr int kSamples = 4;

// fmod keeps the sign of its argument, so negative results are lifted by one turn: -1 becomes
// about 5.283.
float NormalizeAngle(float fAngle)
{
	float d = std::fmod(fAngle, kTwoPi);
	if (d < 0.0f)
		d += kTwoPi;
	return d;
}

struct tagBounds
{
	float x0, y0, x1, y1;
};

// A straight line with square-cut ends, kept as a start point, a unit direction and a length. The
// direction must have length 1, or the distances below come out scaled.
struct tagSegmentShape
{
	float x0, y0, ux, uy, fLength, fHalfWidth;

	tagBounds Bounds() const
	{
		const float ex = x0 + ux * fLength;
		const float ey = y0 + uy * fLength;
		const float m = fHalfWidth + 1.0f;
		return {std::min(x0, ex) - m, std::min(y0, ey) - m, std::max(x0, ex) + m, std::max(y0, ey) + m};
	}
	// t is the distance along the line and n the distance beside it. For a line from (0, 0) to
	// (10, 0), the point (3, 2) gives t = 3 and n = 2.
	void Project(float px, float py, float& t, float& n) const
	{
		const float dx = px - x0;
		const float dy = py - y0;
		t = dx * ux + dy * uy;
		n = std::fabs(dx * uy - dy * ux);
	}
	// Answers -1 for a pixel wholly outside, 1 for wholly inside and 0 for one that needs
	// sampling. With a half width of 2, centres at n = 0.5 are inside, n = 1.5 is sampled and n =
	// 3.5 is outside. Lines with a half width under 0.7072 are sampled throughout.
	int Classify(float px, float py) const
	{
		float t = 0, n = 0;
		Project(px, py, t, n);
		if (t < -kPixelReach || t > fLength + kPixelReach || n > fHalfWidth + kPixelReach)
			return -1;
		if (t >= kPixelReach && t <= fLength - kPixelReach && n <= fHalfWidth - kPixelReach)
			return 1;
		return 0;
	}
	bool Inside(float px, float py) const
	{
		float t = 0, n = 0;
		Project(px, py, t, n);
		return t >= 0.0f && t <= fLength && n <= fHalfWidth;
	}
};

// A ring (or a disc when fInner is 0) cut to an arc span.
struct tagRingShape
{
	float cx, cy, fInner, fOuter;
	tagIxoArcSpan arc;

	tagBounds Bounds() const { return {cx - fOuter - 1.0f, cy - fOuter - 1.0f, cx + fOuter + 1.0f, cy + fOuter + 1.0f}; }
	int Classify(float px, float py) const
	{
		const float d = std::hypot(px - cx, py - cy);
		if (d > fOuter + kPixelReach || (fInner > 0.0f && d < fInner - kPixelReach))
			return -1;
		// A partial arc never answers 1, as its straight edges may cross any pixel of the ring;
		// those pixels are sampled instead.
		if (arc.IsFull() && d <= fOuter - kPixelReach && (fInner <= 0.0f || d >= fInner + kPixelReach))
			return 1;
		return 0;
	}
	bool Inside(float px, float py) const
	{
		const float dx = px - cx;
		const float dy = py - cy;
		const float d = std::hypot(dx, dy);
		if (d > fOuter || d < fInner)
			return false;
		// The centre has no direction, so it counts as part of the arc.
		if (arc.IsFull() || d == 0.0f)
			return true;
		// Rows run downwards, so dy is negated to make angles grow counter-clockwise on screen.
		return arc.Contains(std::atan2(-dy, dx));
	}
};

// Length shared by two intervals, 0 when they are apart: 3 to 4 and 3.25 to 10 share 0.75.
float Overlap(float a0, float a1, float b0, float b1)
{
	return std::max(0.0f, std::min(a1, b1) - std::max(a0, b0));
}

uint8_t ToByte(float v)
{
	return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}
} // namespace

// Stores the arc as a start and a counter-clockwise span, swapping the ends for a clockwise one.
// From 0 to 1.571 the span is 1.571 counter-clockwise; clockwise it starts at 1.571 and spans
// 4.712.
tagIxoArcSpan tagIxoArcSpan::FromEnds(float fStart, float fEnd, bool bClockwise)
{
	tagIxoArcSpan arc;
	arc.fStart = bClockwise ? fEnd : fStart;
	const float fSpan = bClockwise ? fStart - fEnd : fEnd - fStart;
	// A full turn is tested first because normalizing would fold it to 0. Equal ends therefore
	// give an empty span, not a circle.
	arc.fSpan = std::fabs(fSpan) >= kTwoPi ? kTwoPi : NormalizeAngle(fSpan);
	return arc;
}

// A positive sweep runs clockwise: start 0 and sweep 1 become a span of 1 that starts at -1.
tagIxoArcSpan tagIxoArcSpan::FromSweep(float fStart, float fSweep)
{
	return FromEnds(fStart, fStart - fSweep, fSweep >= 0.0f);
}

bool tagIxoArcSpan::Contains(float fAngle) const
{
	// Measured from the start, so arcs that cross angle 0 need no special case; the small
	// tolerance absorbs rounding at the far end.
	return IsFull() || NormalizeAngle(fAngle - fStart) <= fSpan + 1e-6f;
}

bool tagIxoArcSpan::IsFull() const
{
	return fSpan >= kTwoPi - 1e-6f;
}

void CIxoRasterContext::SetGlobalAlpha(float fAlpha)
{
	// std::clamp would pass NaN through, so it is replaced by full opacity.
	m_fGlobalAlpha = std::isnan(fAlpha) ? 1.0f : std::clamp(fAlpha, 0.0f, 1.0f);
}

void CIxoRasterContext::PaintPixel(uint32_t* p, uint32_t uColor, float fCoverage, bool bClear) const
{
	const uint32_t d = *p;
	if (bClear)
	{
		if (fCoverage >= 1.0f)
		{
			*p = 0;
			return;
		}
		// Erasing scales alpha and keeps the colour: alpha 200 at coverage 0.25 becomes 150. The
		// global alpha plays no part here.
		const uint8_t a = ToByte(static_cast<float>(d >> 24) * (1.0f - fCoverage));
		*p = a == 0 ? 0 : (d & 0x00FFFFFFu) | (static_cast<uint32_t>(a) << 24);
		return;
	}
	const float a = static_cast<float>(uColor >> 24) / 255.0f * fCoverage * m_fGlobalAlpha;
	if (a >= 1.0f)
	{
		*p = uColor | 0xFF000000u;
		return;
	}
	if (a <= 0.0f)
		return;
	// Source over destination with straight alpha. White at alpha 128 over opaque black has a =
	// 0.502 and outA = 1, which gives 128 in each colour channel. Since a is above 0 here, the
	// division by outA is defined.
	const float dA = static_cast<float>(d >> 24) / 255.0f;
	const float fRest = dA * (1.0f - a);
	const float outA = a + fRest;
	uint32_t out = static_cast<uint32_t>(ToByte(outA * 255.0f)) << 24;
	for (int c = 0; c < 24; c += 8)
	{
		const float sc = static_cast<float>((uColor >> c) & 0xFF);
		const float dc = static_cast<float>((d >> c) & 0xFF);
		out |= static_cast<uint32_t>(ToByte((sc * a + dc * fRest) / outA)) << c;
	}
	*p = out;
}

// Clips the shape's bounds to the port and asks Classify about each pixel centre. Sampling is then
// needed just for pixels near an edge or in a partial arc; the rest are skipped or painted whole.
template <class Shape>
void CIxoRasterContext::Paint(const Shape& shape, uint32_t uColor, bool bClear)
{
	if (!HasPixels())
		return;
	const tagBounds b = shape.Bounds();
	const int32_t ix0 = static_cast<int32_t>(std::max(0.0f, std::floor(b.x0)));
	const int32_t iy0 = static_cast<int32_t>(std::max(0.0f, std::floor(b.y0)));
	const int32_t ix1 = static_cast<int32_t>(std::min(static_cast<float>(m_port.iWidth), std::ceil(b.x1)));
	const int32_t iy1 = static_cast<int32_t>(std::min(static_cast<float>(m_port.iHeight), std::ceil(b.y1)));
	for (int32_t y = iy0; y < iy1; ++y)
	{
		auto* pRow = reinterpret_cast<uint32_t*>(m_port.pBits + static_cast<ptrdiff_t>(y) * m_port.iRowBytes);
		for (int32_t x = ix0; x < ix1; ++x)
		{
			const int k = shape.Classify(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
			if (k < 0)
				continue;
			float fCoverage = 1.0f;
			if (k == 0)
			{
				int n = 0;
				// The samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel in both
				// directions.
				for (int sy = 0; sy < kSamples; ++sy)
					for (int sx = 0; sx < kSamples; ++sx)
						n += shape.Inside(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples,
						                  static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples)
						         ? 1
						         : 0;
				if (n == 0)
					continue;
				fCoverage = static_cast<float>(n) / (kSamples * kSamples);
			}
			PaintPixel(pRow + x, uColor, fCoverage, bClear);
		}
	}
}

// Coverage is the overlap in x times the overlap in y, less the same product for the optional
// hole, which must lie inside the outer rectangle. An x range from 1.25 to 3.5 covers columns 1, 2
// and 3 by 0.75, 1 and 0.5.
void CIxoRasterContext::AreaRect(float x0, float y0, float x1, float y1, uint32_t uColor, bool bClear, float fInnerX0,
                                 float fInnerY0, float fInnerX1, float fInnerY1)
{
	// Written as negated comparisons so that NaN edges are turned away too.
	if (!HasPixels() || !(x1 > x0) || !(y1 > y0))
		return;
	const int32_t ix0 = static_cast<int32_t>(std::max(0.0f, std::floor(x0)));
	const int32_t iy0 = static_cast<int32_t>(std::max(0.0f, std::floor(y0)));
	const int32_t ix1 = static_cast<int32_t>(std::min(static_cast<float>(m_port.iWidth), std::ceil(x1)));
	const int32_t iy1 = static_cast<int32_t>(std::min(static_cast<float>(m_port.iHeight), std::ceil(y1)));
	const bool bHole = fInnerX1 > fInnerX0 && fInnerY1 > fInnerY0;
	for (int32_t y = iy0; y < iy1; ++y)
	{
		auto* pRow = reinterpret_cast<uint32_t*>(m_port.pBits + static_cast<ptrdiff_t>(y) * m_port.iRowBytes);
		const float py0 = static_cast<float>(y);
		const float fCoverY = Overlap(py0, py0 + 1.0f, y0, y1);
		const float fHoleY = bHole ? Overlap(py0, py0 + 1.0f, fInnerY0, fInnerY1) : 0.0f;
		for (int32_t x = ix0; x < ix1; ++x)
		{
			const float px0 = static_cast<float>(x);
			float fCoverage = Overlap(px0, px0 + 1.0f, x0, x1) * fCoverY;
			if (bHole)
				fCoverage -= Overlap(px0, px0 + 1.0f, fInnerX0, fInnerX1) * fHoleY;
			// Drops the rounding residue that the subtraction can leave inside the hole.
			if (fCoverage > 1e-6f)
				PaintPixel(pRow + x, uColor, std::min(fCoverage, 1.0f), bClear);
		}
	}
}

void CIxoRasterContext::FillRect(float x, float y, float w, float h, uint32_t uColor)
{
	AreaRect(x, y, x + w, y + h, uColor, false);
}

void CIxoRasterContext::ClearRect(float x, float y, float w, float h)
{
	AreaRect(x, y, x + w, y + h, 0, true);
}

// The corners may come in either order, and the line is centred on the edge: width 2 on a side
// from 10 to 20 fills 9 to 21 around a hole from 11 to 19. When the width leaves no hole, AreaRect
// fills the whole outer rectangle.
void CIxoRasterContext::StrokeRect(float x0, float y0, float x1, float y1, float fWidth, uint32_t uColor)
{
	if (!(fWidth > 0.0f))
		return;
	const float hw = fWidth / 2.0f;
	const float l = std::min(x0, x1), r = std::max(x0, x1), t = std::min(y0, y1), b = std::max(y0, y1);
	AreaRect(l - hw, t - hw, r + hw, b + hw, uColor, false, l + hw, t + hw, r - hw, b - hw);
}

void CIxoRasterContext::StrokeLine(float x0, float y0, float x1, float y1, float fWidth, uint32_t uColor)
{
	const float fLength = std::hypot(x1 - x0, y1 - y0);
	// Must come before the divisions below, as a line of no length has no direction.
	if (!(fWidth > 0.0f) || !(fLength > 0.0f))
		return;
	Paint(tagSegmentShape{x0, y0, (x1 - x0) / fLength, (y1 - y0) / fLength, fLength, fWidth / 2.0f}, uColor, false);
}

void CIxoRasterContext::FillPie(float cx, float cy, float r, const tagIxoArcSpan& arc, uint32_t uColor)
{
	if (!(r > 0.0f))
		return;
	Paint(tagRingShape{cx, cy, 0.0f, r, arc}, uColor, false);
}

void CIxoRasterContext::StrokeArc(float cx, float cy, float r, const tagIxoArcSpan& arc, float fWidth, uint32_t uColor)
{
	if (!(fWidth > 0.0f) || !(r >= 0.0f))
		return;
	const float hw = fWidth / 2.0f;
	// A line wider than twice the radius has no hole: r = 1 with width 4 gives an inner radius of
	// 0 and an outer one of 3.
	Paint(tagRingShape{cx, cy, std::max(0.0f, r - hw), r + hw, arc}, uColor, false);
}

void CIxoRasterContext::ClearPie(float cx, float cy, float r, const tagIxoArcSpan& arc)
{
	if (!(r > 0.0f))
		return;
	Paint(tagRingShape{cx, cy, 0.0f, r, arc}, 0, true);
}

// The mask has w bytes per row without padding, from 0 for untouched to 255 for full coverage.
// With x = -3, port column 0 reads mask byte 3.
void CIxoRasterContext::FillMask(int64_t x, int64_t y, int32_t w, int32_t h, const uint8_t* pCoverage, uint32_t uColor)
{
	if (!HasPixels() || pCoverage == nullptr || w <= 0 || h <= 0)
		return;
	// The 64-bit position keeps x + w and y + h from overflowing for targets far outside the port.
	const int64_t x0 = std::max<int64_t>(x, 0);
	const int64_t y0 = std::max<int64_t>(y, 0);
	const int64_t x1 = std::min<int64_t>(x + w, m_port.iWidth);
	const int64_t y1 = std::min<int64_t>(y + h, m_port.iHeight);
	for (int64_t ty = y0; ty < y1; ++ty)
	{
		auto* pRow = reinterpret_cast<uint32_t*>(m_port.pBits + static_cast<ptrdiff_t>(ty) * m_port.iRowBytes);
		const uint8_t* pMask = pCoverage + static_cast<ptrdiff_t>(ty - y) * w;
		for (int64_t tx = x0; tx < x1; ++tx)
		{
			const uint8_t c = pMask[tx - x];
			if (c != 0)
				PaintPixel(pRow + tx, uColor, c == 255 ? 1.0f : static_cast<float>(c) / 255.0f, false);
		}
	}
}
