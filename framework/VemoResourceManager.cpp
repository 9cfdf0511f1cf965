/*
 * Keeps one bitmap object per row of a name table and reads its PNG the first time the bitmap is
 * asked for. LoadBmps fills the names, bitmaps and loaded flags as parallel lists sharing one row
 * number, and m_index maps a name to that row. Until it has run, every lookup gives null. The free
 * functions at the end reach the manager through sm_pInstance and accept that there is none.
 */
#include "framework/VemoResourceManager.h"

#include "foundation/IxoDebug.h"
#include "framework/IxoBmp.h"

#include <cstring>

CVemoResourceManager* CVemoResourceManager::sm_pInstance = nullptr;

CVemoResourceManager::CVemoResourceManager(int32_t /*iFlag*/)
    : m_iNumBmps(0), m_semaphore(0, 1, "ResourceManager")
{
}

CVemoResourceManager::~CVemoResourceManager() = default;

int32_t CVemoResourceManager::GetBmpLoadCacheSize()
{
	return 0;
}

bool CVemoResourceManager::LoadBmps()
{
	// Starting from empty lists lets LoadBmps run again without appending a second set of rows.
	UnloadBmps();
	int32_t iCount = 0;
	int32_t iStride = 0;
	const char* pFirst = GetBmpNames(iCount, iStride);
	// An empty table is a success even with a null pointer; a negative count, or rows without a
	// positive stride, is a failure that leaves the manager empty.
	if (pFirst == nullptr || iCount < 0 || (iCount > 0 && iStride <= 0))
		return iCount == 0;
	m_asNames.reserve(static_cast<size_t>(iCount));
	for (int32_t k = 0; k < iCount; ++k)
	{
		// A row need not hold its terminator: the name ends at the row's end at the latest.
		const char* pName = pFirst + static_cast<ptrdiff_t>(k) * iStride;
		// With a stride of 16, row 2 starts at byte 32 and its name has at most 16 characters.
		m_asNames.emplace_back(pName, strnlen(pName, static_cast<size_t>(iStride)));
		m_index.emplace(m_asNames.back(), k);
		m_apBmps.push_back(std::make_unique<CIxoBmp>());
	}
	m_abLoaded.assign(static_cast<size_t>(iCount), false);
	// Set last, because GetBmp and IsLoaded take this count as proof that all three lists have the
	// row.
	m_iNumBmps = iCount;
	return true;
}

CIxoBmp* CVemoResourceManager::GetBmp(int32_t iIndex)
{
	if (iIndex < 0 || iIndex >= m_iNumBmps)
		return nullptr;
	const auto i = static_cast<size_t>(iIndex);
	if (!m_abLoaded[i])
	{
		m_apBmps[i]->LoadPNG(m_asNames[i].c_str(), nullptr, 0);
		m_abLoaded[i] = true;
	}
	return m_apBmps[i].get();
}

CIxoBmp* CVemoResourceManager::GetBmp(const char* pName)
{
	if (pName == nullptr)
		return nullptr;
	const auto it = m_index.find(pName);
	return it != m_index.end() ? GetBmp(it->second) : nullptr;
}

bool CVemoResourceManager::IsLoaded(int32_t iIndex) const
{
	return iIndex >= 0 && iIndex < m_iNumBmps && m_abLoaded[static_cast<size_t>(iIndex)];
}

void CVemoResourceManager::UnloadBmps()
{
	while (!m_apBmps.empty())
	{
		m_apBmps.back()->Destroy();
		m_apBmps.pop_back();
	}
	m_abLoaded.clear();
	m_asNames.clear();
	m_index.clear();
	m_iNumBmps = 0;
}

CVemoResourceManager* GetResourceManager()
{
	return CVemoResourceManager::sm_pInstance;
}

CIxoBmp* GetBitmap(const char* pName)
{
	CVemoResourceManager* pManager = GetResourceManager();
	if (pManager == nullptr)
		return nullptr;
	CIxoBmp* pBmp = pManager->GetBmp(pName);
	// A null name is logged as an empty string, since %s must not be given a null pointer.
	if (pBmp == nullptr)
		IxoDebugPrintf("Failed to get bitmap (%s)", pName != nullptr ? pName : "");
	return pBmp;
}

CIxoBmp* GetBitmap(int32_t iIndex)
{
	CVemoResourceManager* pManager = GetResourceManager();
	return pManager != nullptr ? pManager->GetBmp(iIndex) : nullptr;
}

const tagIxoBmpFontInfo* GetBmpFontInfo(const char*)
{
	return nullptr;
}

const tagIxoBmpFontInfo* GetBmpFontInfo(int32_t)
{
	return nullptr;
}

int32_t GetClipboardType(const char* pName)
{
	IxoDebugPrintf("Failed to get clipboard type (%s)", pName != nullptr ? pName : "");
	return -1;
}
