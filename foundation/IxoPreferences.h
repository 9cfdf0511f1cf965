#pragma once

#include <cstdint>
#include <map>
#include <string>

// The application's settings by key, kept in
// $XDG_CONFIG_HOME/<domain>/preferences.xml (default ~/.config/<domain>/preferences.xml)
// and written through a temporary file and a rename.
class CIxoPreferences
{
public:
	CIxoPreferences();
	CIxoPreferences(const CIxoPreferences&) = delete;
	CIxoPreferences& operator=(const CIxoPreferences&) = delete;
	virtual ~CIxoPreferences();

	// Keeps the identifier as the domain and reads what is stored for it.
	bool Open(const char* pApplicationId);
	// Writes pending changes and forgets the domain; false when the write failed.
	bool Close();
	bool Synchronize();
	bool IsOpen() const { return !m_sDomain.empty(); }

	void WriteString(const char* pKey, const char* pValue);
	bool SetKey(const char* pKey, const char* pValue);
	void WriteInteger(const char* pKey, int32_t iValue);
	void WriteLong(const char* pKey, long lValue);

	// The stored text when it is a text that fits in iSize bytes with its terminator; otherwise
	// the default, cut to iSize - 1 characters.
	void ReadString(const char* pKey, char* pText, int32_t iSize, const char* pDefault);
	// The stored text; true when the key holds a text that fits.
	bool GetKey(const char* pKey, char* pText, int32_t iSize);
	// The stored number, or the default when not open, missing, not a number or out of range.
	int32_t ReadInteger(const char* pKey, int32_t iDefault);
	long ReadLong(const char* pKey, long lDefault);

	// Where the settings of a domain are stored; empty when no folder can be named.
	static std::string GetStoragePath(const char* pApplicationId);

private:
	struct tagValue
	{
		bool m_bNumber = false;
		std::string m_sText;
		int64_t m_iNumber = 0;
	};

	void Load();
	void Store(const char* pKey, tagValue value);
	const tagValue* Find(const char* pKey) const;

	std::string m_sDomain;
	std::map<std::string, tagValue> m_mValues;
	bool m_bDirty;
};
