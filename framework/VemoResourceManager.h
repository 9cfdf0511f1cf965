#pragma once

#include "foundation/VemoObject.h"
#include "foundation/VemoSemaphore.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CIxoBmp;
struct tagIxoBmpFontInfo;

// The skin bitmaps by name. The subclass supplies the name table; each bitmap is read from
// the resource "<name>.png" on first use. A bitmap that cannot be read stays empty (0 x 0)
// and counts as loaded, so it is not tried again.
class CVemoResourceManager : public CVemoObject
{
public:
	explicit CVemoResourceManager(int32_t iFlag);
	~CVemoResourceManager() override;

	// The first name of the table; iCount names follow each other iStride bytes apart.
	virtual const char* GetBmpNames(int32_t& iCount, int32_t& iStride) = 0;
	virtual int32_t GetBmpLoadCacheSize();

	// One empty bitmap per name and the name index; a name given twice keeps its first row.
	bool LoadBmps();
	// Null outside the table.
	CIxoBmp* GetBmp(int32_t iIndex);
	// Null for a name that is not in the table.
	CIxoBmp* GetBmp(const char* pName);
	// Destroys every bitmap, last first, and empties the index.
	void UnloadBmps();
	int32_t GetNumBmps() const { return m_iNumBmps; }
	bool IsLoaded(int32_t iIndex) const;

	static CVemoResourceManager* sm_pInstance;

private:
	int32_t m_iNumBmps;
	std::vector<bool> m_abLoaded;
	std::vector<std::unique_ptr<CIxoBmp>> m_apBmps;
	std::vector<std::string> m_asNames;
	CVemoSemaphore m_semaphore;
	std::unordered_map<std::string, int32_t> m_index;
};

// The process-wide manager of type T (a CVemoResourceManager with a constructor taking the flag),
// reference counted: the first CreateInstance makes it and indexes its names, the last
// DestroyInstance unloads and deletes it.
template <class T>
class CVemoResourceManagerSingleton : public CVemoResourceManager
{
public:
	static T* CreateInstance(int32_t iFlag = 0)
	{
		if (sm_pInstance != nullptr)
		{
			++sm_iRefCount;
			return static_cast<T*>(sm_pInstance);
		}
		auto pManager = std::make_unique<T>(iFlag);
		if (!pManager->LoadBmps())
		{
			pManager->UnloadBmps();
			return nullptr;
		}
		sm_pInstance = pManager.release();
		sm_iRefCount = 1;
		return static_cast<T*>(sm_pInstance);
	}

	static void DestroyInstance()
	{
		if (sm_pInstance == nullptr || --sm_iRefCount > 0)
			return;
		CVemoResourceManager* pManager = sm_pInstance;
		sm_pInstance = nullptr;
		sm_iRefCount = 0;
		pManager->UnloadBmps();
		delete pManager;
	}

	static T* GetInstance() { return static_cast<T*>(sm_pInstance); }

protected:
	explicit CVemoResourceManagerSingleton(int32_t iFlag) : CVemoResourceManager(iFlag) {}

private:
	static inline int32_t sm_iRefCount = 0;
};

// The process-wide manager, or null.
CVemoResourceManager* GetResourceManager();
// A bitmap of the process-wide manager; null without a manager or for an unknown name.
CIxoBmp* GetBitmap(const char* pName);
CIxoBmp* GetBitmap(int32_t iIndex);

// This application has no font or clipboard-type manager: these answer null and -1.
const tagIxoBmpFontInfo* GetBmpFontInfo(const char* pName);
const tagIxoBmpFontInfo* GetBmpFontInfo(int32_t iIndex);
int32_t GetClipboardType(const char* pName);
