#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// A 32-bit bitmap: one 0xAARRGGBB word per pixel, stored as the bytes blue, green, red,
// alpha; straight alpha unless MakeAlphaPreMultiplied was called. Rows may be padded, so
// pixel addresses always go through GetRowBytes.
class CIxoBmp
{
public:
	// Largest side a bitmap may have; keeps width x height x 4 far from overflowing.
	static constexpr int32_t kMaxSide = 16384;

	CIxoBmp();
	CIxoBmp(const CIxoBmp&) = delete;
	CIxoBmp& operator=(const CIxoBmp&) = delete;
	virtual ~CIxoBmp();

	// Frees any store and makes a cleared (transparent black) width x height store.
	virtual bool Create(int32_t iWidth, int32_t iHeight);
	// Picture resources by number do not exist on this system: frees the store, false.
	virtual bool Load(int32_t iResourceId);
	// Frees the store, then LoadPNG(pName, nullptr, 0).
	virtual bool Load(const char* pName);
	virtual bool LoadPNG(int32_t iResourceId);
	// Loads the resource "<name>.png"; buffer and size are not used.
	virtual bool LoadPNG(const char* pName, void* pBuffer, int32_t iSize);
	// Decodes the PNG stream of iLength bytes at pData; never reads past it.
	virtual bool LoadPNGFromMemory(const void* pData, size_t iLength);
	// Reads the whole file (into pBuffer when it fits in iSize bytes) and decodes it.
	virtual bool LoadPNGFromFile(const char* pPath, void* pBuffer, int32_t iSize);
	virtual void Destroy();

	bool Resize(int32_t iWidth, int32_t iHeight);

	// The first row's address, or null for an empty bitmap (the count then stays).
	void* LockPixels();
	void UnlockPixels();
	int32_t GetLockCount() const { return m_iLockCount; }

	int32_t GetWidth() const { return m_iWidth; }
	int32_t GetHeight() const { return m_iHeight; }
	int32_t GetRowBytes() const { return m_iRowBytes; }
	bool IsEmpty() const { return m_pStore == nullptr; }
	bool IsAlphaPreMultiplied() const { return m_bPreMultiplied; }

	// 0xAARRGGBB at (x, y); 0 outside the bitmap.
	uint32_t GetPixel(int32_t x, int32_t y);

	// Fills this bitmap with the source's pixels from (sx, sy), each channel multiplied by
	// the matching channel of colour: (source_c x colour_c) >> 8. Pixels that have no
	// source pixel become transparent.
	void FilterColor(uint32_t uColor, CIxoBmp* pSource, int32_t sx, int32_t sy);
	void MakeAlphaPreMultiplied();

private:
	void FreeStore();

	int32_t m_iWidth;
	int32_t m_iHeight;
	int32_t m_iLockCount;
	bool m_bPreMultiplied;
	int32_t m_iRowBytes;
	std::unique_ptr<uint32_t[]> m_pStore;
};

// Scoped pixel lock: LockPixels on construction, UnlockPixels on destruction when it succeeded.
class CIxoBmpLock
{
public:
	explicit CIxoBmpLock(CIxoBmp* pBmp)
	    : m_pBmp(pBmp), m_pBits(pBmp != nullptr ? static_cast<uint8_t*>(pBmp->LockPixels()) : nullptr)
	{
	}
	~CIxoBmpLock()
	{
		if (m_pBits != nullptr)
			m_pBmp->UnlockPixels();
	}
	CIxoBmpLock(const CIxoBmpLock&) = delete;
	CIxoBmpLock& operator=(const CIxoBmpLock&) = delete;

	uint8_t* GetBits() const { return m_pBits; }
	uint32_t* GetRow(int32_t y) const
	{
		return reinterpret_cast<uint32_t*>(m_pBits + static_cast<ptrdiff_t>(y) * m_pBmp->GetRowBytes());
	}
	explicit operator bool() const { return m_pBits != nullptr; }

private:
	CIxoBmp* m_pBmp;
	uint8_t* m_pBits;
};
