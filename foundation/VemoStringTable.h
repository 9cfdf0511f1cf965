#pragma once

#include "foundation/VemoObject.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CIxoFile;

// Keyed lists of value names read from a text resource, held for two locales.
//
// Text format: "*key" lines start a list, other lines are texts of the current list, ";" lines
// are comments; CR, LF and CR LF end lines; blank lines and indentation do not count.
class CVemoStringTable : public CVemoObject
{
public:
	static constexpr size_t kMaxWordLength = 255;

	CVemoStringTable();
	~CVemoStringTable() override;

	// 0 or 1 selects that locale, -1 selects 0, anything else changes nothing.
	virtual void SetLocale(int32_t iLocale);
	// Reads the text into the selected locale; true when the whole text was read without error.
	virtual bool LoadFromFile(CIxoFile* pFile);
	virtual void AddString(const char* pKey, const char* pText);
	// Null for a missing key or an index outside the list.
	virtual const char* GetString(const char* pKey, int32_t iIndex);
	virtual int32_t GetNumKeys();
	virtual int32_t GetNumStrings(const char* pKey);
	// The concrete table loads its resource here; CreateInstance drops a table that answers false.
	virtual bool OnCreate();

	void DebugViewAllItems();
	int32_t GetLocale() const { return m_iLocale; }

	static CVemoStringTable* sm_pInstance;
	static int32_t sm_iRefCount;

private:
	using StringMap = std::map<std::string, std::vector<std::string>>;

	StringMap m_aMaps[2];
	int32_t m_iLocale;
	StringMap* m_pMap;
};

// The one process-wide table, reference-counted: the first CreateInstance makes it (and runs
// OnCreate), later ones add a reference; DestroyInstance deletes it with the last reference.
template <class T> class CVemoStringTableSingleton
{
public:
	static T* CreateInstance()
	{
		if (CVemoStringTable::sm_pInstance != nullptr) {
			++CVemoStringTable::sm_iRefCount;
			return static_cast<T*>(CVemoStringTable::sm_pInstance);
		}
		auto pTable = std::make_unique<T>();
		if (!pTable->OnCreate())
			return nullptr;
		CVemoStringTable::sm_pInstance = pTable.release();
		CVemoStringTable::sm_iRefCount = 1;
		return static_cast<T*>(CVemoStringTable::sm_pInstance);
	}

	static void DestroyInstance()
	{
		if (CVemoStringTable::sm_iRefCount <= 0)
			return;
		if (--CVemoStringTable::sm_iRefCount > 0)
			return;
		delete CVemoStringTable::sm_pInstance;
		CVemoStringTable::sm_pInstance = nullptr;
	}
};

// The process-wide value-name table, or null when none exists.
CVemoStringTable* GetStringTable();
