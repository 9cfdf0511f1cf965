/*
 * Owns a block of 32-bit pixels and fills it from PNG data, by tinting another bitmap or by
 * premultiplying in place. Loading by name finds a path, reads the file and hands the bytes to
 * LoadPNGFromMemory, whose decoder writes into this object. Pixel access goes through a counted
 * lock, but the count does not stop the store from being freed, so addresses obtained earlier are
 * invalid after a Create, Destroy or load.
 */
#include "framework/IxoBmp.h"

#include "framework/IxoPngReader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace
{
// Rows start on 16-byte boundaries so that word loops stay aligned.
constexpr int32_t kRowAlign = 16;

int32_t RowBytesFor(int32_t iWidth)
{
	// Rounds up to a multiple of 16: 5 pixels need 20 bytes and get 32. Create checks the width
	// first, so the product cannot overflow.
	return (iWidth * 4 + kRowAlign - 1) / kRowAlign * kRowAlign;
}
} // namespace

CIxoBmp::CIxoBmp() : m_iWidth(0), m_iHeight(0), m_iLockCount(0), m_bPreMultiplied(false), m_iRowBytes(0)
{
}

CIxoBmp::~CIxoBmp() = default;

void CIxoBmp::FreeStore()
{
	m_pStore.reset();
	m_iWidth = 0;
	m_iHeight = 0;
	m_iRowBytes = 0;
}

bool CIxoBmp::Create(int32_t iWidth, int32_t iHeight)
{
	// The old store goes before the checks, so a refused size or failed allocation leaves an empty
	// bitmap.
	FreeStore();
	if (iWidth <= 0 || iHeight <= 0 || iWidth > kMaxSide || iHeight > kMaxSide)
		return false;
	const int32_t iRowBytes = RowBytesFor(iWidth);
	const size_t nWords = static_cast<size_t>(iRowBytes / 4) * static_cast<size_t>(iHeight);
	m_pStore.reset(new (std::nothrow) uint32_t[nWords]);
	if (m_pStore == nullptr)
		return false;
	std::memset(m_pStore.get(), 0, nWords * 4);
	m_iWidth = iWidth;
	m_iHeight = iHeight;
	m_iRowBytes = iRowBytes;
	return true;
}

void CIxoBmp::Destroy()
{
	FreeStore();
	m_iLockCount = 0;
}

bool CIxoBmp::Resize(int32_t iWidth, int32_t iHeight)
{
	Destroy();
	return Create(iWidth, iHeight);
}

void* CIxoBmp::LockPixels()
{
	if (m_pStore == nullptr)
		return nullptr;
	++m_iLockCount;
	return m_pStore.get();
}

void CIxoBmp::UnlockPixels()
{
	// Destroy and loading set the count to 0 even while a lock is held; the test keeps the late
	// unlock from making it negative.
	if (m_iLockCount > 0)
		--m_iLockCount;
}

uint32_t CIxoBmp::GetPixel(int32_t x, int32_t y)
{
	if (x < 0 || y < 0 || x >= m_iWidth || y >= m_iHeight)
		return 0;
	CIxoBmpLock lock(this);
	if (!lock)
		return 0;
	return lock.GetRow(y)[x];
}

bool CIxoBmp::Load(int32_t /*iResourceId*/)
{
	FreeStore();
	return false;
}

bool CIxoBmp::Load(const char* pName)
{
	FreeStore();
	return LoadPNG(pName, nullptr, 0);
}

bool CIxoBmp::LoadPNG(int32_t iResourceId)
{
	return Load(iResourceId);
}

bool CIxoBmp::LoadPNG(const char* pName, void* /*pBuffer*/, int32_t /*iSize*/)
{
	FreeStore();
	std::string sPath;
	if (!IxoFindPngResource(pName, sPath))
		return false;
	return LoadPNGFromFile(sPath.c_str(), nullptr, 0);
}

bool CIxoBmp::LoadPNGFromFile(const char* pPath, void* pBuffer, int32_t iSize)
{
	std::vector<uint8_t> data;
	const uint8_t* pData = nullptr;
	size_t nLength = 0;
	// On this return the present picture stays if the method was called directly; LoadPNG has
	// already freed it.
	if (!IxoReadWholeFile(pPath, pBuffer, iSize, data, pData, nLength))
		return false;
	return LoadPNGFromMemory(pData, nLength);
}

bool CIxoBmp::LoadPNGFromMemory(const void* pData, size_t iLength)
{
	FreeStore();
	m_iLockCount = 0;
	if (IxoDecodePng(static_cast<const uint8_t*>(pData), iLength, *this))
		return true;
	// A half-decoded image is of no use to anyone: leave the bitmap empty.
	FreeStore();
	return false;
}

void CIxoBmp::FilterColor(uint32_t uColor, CIxoBmp* pSource, int32_t sx, int32_t sy)
{
	CIxoBmpLock dst(this);
	if (!dst)
		return;
	const uint32_t aFactor[4] = {uColor & 0xFF, (uColor >> 8) & 0xFF, (uColor >> 16) & 0xFF, uColor >> 24};
	CIxoBmpLock src(pSource);
	for (int32_t y = 0; y < m_iHeight; ++y)
	{
		uint32_t* pOut = dst.GetRow(y);
		const int32_t iSrcY = sy + y;
		// src is false for a null or empty source, which keeps pSource from being dereferenced;
		// the null test on pIn below does the same.
		const bool bRowInside = src && iSrcY >= 0 && iSrcY < pSource->GetHeight();
		const uint32_t* pIn = bRowInside ? src.GetRow(iSrcY) : nullptr;
		for (int32_t x = 0; x < m_iWidth; ++x)
		{
			const int32_t iSrcX = sx + x;
			if (pIn == nullptr || iSrcX < 0 || iSrcX >= pSource->GetWidth())
			{
				pOut[x] = 0;
				continue;
			}
			const uint32_t s = pIn[iSrcX];
			uint32_t out = 0;
			// 200 with factor 128 gives 100. Factor 255 is not neutral: it turns 255 into 254.
			for (int c = 0; c < 4; ++c)
				out |= ((((s >> (8 * c)) & 0xFF) * aFactor[c]) >> 8) << (8 * c);
			pOut[x] = out;
		}
	}
}

void CIxoBmp::MakeAlphaPreMultiplied()
{
	// A second pass would darken the colours again.
	if (m_bPreMultiplied)
		return;
	CIxoBmpLock lock(this);
	if (!lock)
		return;
	for (int32_t y = 0; y < m_iHeight; ++y)
	{
		uint32_t* pRow = lock.GetRow(y);
		for (int32_t x = 0; x < m_iWidth; ++x)
		{
			const uint32_t p = pRow[x];
			const uint32_t a = p >> 24;
			// Using a + 1 lets the shift by 8 keep opaque colours exact: 255 gives factor 256. At
			// alpha 128 a colour of 200 becomes 100.
			const uint32_t f = a == 0 ? 0 : a + 1;
			const uint32_t b = ((p & 0xFF) * f) >> 8;
			const uint32_t g = (((p >> 8) & 0xFF) * f) >> 8;
			const uint32_t r = (((p >> 16) & 0xFF) * f) >> 8;
			pRow[x] = (a << 24) | (r << 16) | (g << 8) | b;
		}
	}
	m_bPreMultiplied = true;
}
