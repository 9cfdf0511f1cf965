/*
 * Holds one domain's settings in a map and moves them between memory and an XML file. Open checks
 * the identifier, closes the previous domain and loads the stored entries; the write methods
 * change the map and set m_bDirty; Synchronize turns a dirty map into a whole new file. Close,
 * also run by the destructor, synchronizes before it forgets the domain. A non-empty m_sDomain
 * marks the object as open, and key reads and writes depend on it.
 */
#include "foundation/IxoPreferences.h"

#include "foundation/IxoFile.h"

#include <juce_core/juce_core.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

const char* const kRootTag = "preferences";
const char* const kEntryTag = "entry";
const char* const kKeyAttribute = "key";
const char* const kTypeAttribute = "type";
const char* const kValueAttribute = "value";
const char* const kTypeString = "string";
const char* const kTypeNumber = "number";

void CopyCut(char* pText, int32_t iSize, const char* pSource)
{
	if (pText == nullptr || iSize < 1)
		return;
	// strncpy adds no terminator when the source fills the count, hence the explicit one below.
	// With iSize 4, "abcdef" becomes "abc".
	std::strncpy(pText, pSource != nullptr ? pSource : "", static_cast<size_t>(iSize - 1));
	pText[iSize - 1] = 0;
}

bool ParseNumber(const juce::String& text, int64_t& iNumber)
{
	const std::string sText = text.toStdString();
	if (sText.empty())
		return false;
	char* pEnd = nullptr;
	// strtoll signals overflow through errno, so it is cleared first; the end pointer rejects
	// trailing text such as "12x".
	errno = 0;
	const long long llValue = std::strtoll(sText.c_str(), &pEnd, 10);
	if (errno != 0 || pEnd == nullptr || *pEnd != 0)
		return false;
	iNumber = static_cast<int64_t>(llValue);
	return true;
}

} // namespace

CIxoPreferences::CIxoPreferences() : m_bDirty(false) {}

CIxoPreferences::~CIxoPreferences()
{
	Close();
}

std::string CIxoPreferences::GetStoragePath(const char* pApplicationId)
{
	if (pApplicationId == nullptr || *pApplicationId == 0)
		return std::string();
	std::string sBase;
	const char* pConfig = std::getenv("XDG_CONFIG_HOME");
	const char* pHome = std::getenv("HOME");
	// Only an absolute XDG_CONFIG_HOME counts; a relative one falls through to HOME. With "/cfg"
	// and the identifier "demo" the result is /cfg/demo/preferences.xml.
	if (pConfig != nullptr && *pConfig == '/')
		sBase = pConfig;
	else if (pHome != nullptr && *pHome != 0)
		sBase = std::string(pHome) + "/.config";
	else
		return std::string();
	return sBase + "/" + pApplicationId + "/preferences.xml";
}

bool CIxoPreferences::Open(const char* pApplicationId)
{
	if (pApplicationId == nullptr || *pApplicationId == 0)
		return false;
	// The domain names a folder: it must stay one path component.
	if (std::strchr(pApplicationId, '/') != nullptr || std::strcmp(pApplicationId, ".") == 0 ||
	    std::strcmp(pApplicationId, "..") == 0)
		return false;
	if (GetStoragePath(pApplicationId).empty())
		return false;
	// The checks come before Close, so a rejected identifier leaves the current domain open.
	if (IsOpen())
		Close();
	m_sDomain = pApplicationId;
	m_mValues.clear();
	m_bDirty = false;
	Load();
	return true;
}

// A missing or unparsable file, or another root tag, leaves the map empty and Open still succeeds.
// Entries go straight into m_mValues rather than through Store, so loading doesn't mark the
// settings dirty.
void CIxoPreferences::Load()
{
	const juce::File file(juce::String(GetStoragePath(m_sDomain.c_str())));
	if (!file.existsAsFile())
		return;
	std::unique_ptr<juce::XmlElement> pRoot = juce::XmlDocument::parse(file);
	if (pRoot == nullptr || !pRoot->hasTagName(kRootTag))
		return;
	for (const juce::XmlElement* pEntry : pRoot->getChildWithTagNameIterator(kEntryTag)) {
		const juce::String key = pEntry->getStringAttribute(kKeyAttribute);
		if (key.isEmpty())
			continue;
		tagValue value;
		const juce::String text = pEntry->getStringAttribute(kValueAttribute);
		if (pEntry->getStringAttribute(kTypeAttribute) == kTypeNumber) {
			// A number that doesn't parse is skipped without giving up the other entries.
			if (!ParseNumber(text, value.m_iNumber))
				continue;
			value.m_bNumber = true;
		} else {
			value.m_sText = text.toStdString();
		}
		m_mValues[key.toStdString()] = std::move(value);
	}
}

// Answers true when there is nothing to write. m_bDirty is cleared only after the commit, so a
// failed attempt can be repeated while the domain is open.
bool CIxoPreferences::Synchronize()
{
	if (!IsOpen() || !m_bDirty)
		return true;
	juce::XmlElement root(kRootTag);
	for (const auto& [sKey, value] : m_mValues) {
		juce::XmlElement* pEntry = root.createNewChildElement(kEntryTag);
		pEntry->setAttribute(kKeyAttribute, juce::String::fromUTF8(sKey.c_str()));
		pEntry->setAttribute(kTypeAttribute, value.m_bNumber ? kTypeNumber : kTypeString);
		pEntry->setAttribute(kValueAttribute, value.m_bNumber ? juce::String(value.m_iNumber)
		                                                      : juce::String::fromUTF8(value.m_sText.c_str()));
	}
	const std::string sText = root.toString().toStdString();
	const std::filesystem::path path(GetStoragePath(m_sDomain.c_str()));
	std::error_code error;
	// The folder must exist first, since the temporary file is opened beside the target.
	std::filesystem::create_directories(path.parent_path(), error);
	if (sText.size() > static_cast<size_t>(INT32_MAX))
		return false;
	CIxoFile file;
	if (!file.OpenForReplace(path.c_str(), CIxoFile::kModeWrite))
		return false;
	const auto iLength = static_cast<int32_t>(sText.size());
	// Returning early destroys file before the commit, which discards the temporary file and keeps
	// the old settings.
	if (file.Write(sText.data(), iLength) != iLength)
		return false;
	if (!file.CommitReplace())
		return false;
	m_bDirty = false;
	return true;
}

bool CIxoPreferences::Close()
{
	if (!IsOpen())
		return true;
	// Synchronize builds its path from m_sDomain, so it must run before the clearing. The values
	// are dropped even when the write fails.
	const bool bWritten = Synchronize();
	m_sDomain.clear();
	m_mValues.clear();
	m_bDirty = false;
	return bWritten;
}

// Callers check pKey beforehand, because a std::string can't be built from null.
void CIxoPreferences::Store(const char* pKey, tagValue value)
{
	m_mValues[pKey] = std::move(value);
	m_bDirty = true;
}

const CIxoPreferences::tagValue* CIxoPreferences::Find(const char* pKey) const
{
	if (!IsOpen() || pKey == nullptr)
		return nullptr;
	const auto found = m_mValues.find(pKey);
	return found == m_mValues.end() ? nullptr : &found->second;
}

bool CIxoPreferences::SetKey(const char* pKey, const char* pValue)
{
	if (!IsOpen() || pKey == nullptr || *pKey == 0 || pValue == nullptr)
		return false;
	tagValue value;
	value.m_sText = pValue;
	Store(pKey, std::move(value));
	return true;
}

void CIxoPreferences::WriteString(const char* pKey, const char* pValue)
{
	SetKey(pKey, pValue);
}

void CIxoPreferences::WriteInteger(const char* pKey, int32_t iValue)
{
	WriteLong(pKey, iValue);
}

void CIxoPreferences::WriteLong(const char* pKey, long lValue)
{
	if (!IsOpen() || pKey == nullptr || *pKey == 0)
		return;
	tagValue value;
	value.m_bNumber = true;
	value.m_iNumber = lValue;
	Store(pKey, std::move(value));
}

void CIxoPreferences::ReadString(const char* pKey, char* pText, int32_t iSize, const char* pDefault)
{
	if (GetKey(pKey, pText, iSize))
		return;
	CopyCut(pText, iSize, pDefault);
}

bool CIxoPreferences::GetKey(const char* pKey, char* pText, int32_t iSize)
{
	const tagValue* pValue = Find(pKey);
	if (pValue == nullptr || pValue->m_bNumber || pText == nullptr || iSize < 1)
		return false;
	// The terminator counts too: five characters need iSize 6. A longer text is refused rather
	// than cut and pText stays untouched, which lets ReadString fill in the default.
	if (pValue->m_sText.size() + 1 > static_cast<size_t>(iSize))
		return false;
	std::memcpy(pText, pValue->m_sText.c_str(), pValue->m_sText.size() + 1);
	return true;
}

int32_t CIxoPreferences::ReadInteger(const char* pKey, int32_t iDefault)
{
	const tagValue* pValue = Find(pKey);
	// Checked before narrowing: 3000000000 stored by WriteLong gives iDefault here instead of a
	// wrapped value.
	if (pValue == nullptr || !pValue->m_bNumber || pValue->m_iNumber < INT32_MIN || pValue->m_iNumber > INT32_MAX)
		return iDefault;
	return static_cast<int32_t>(pValue->m_iNumber);
}


long CIxoPreferences::ReadLong(const char* pKey, long lDefault)
{
	const tagValue* pValue = Find(pKey);
	if (pValue == nullptr || !pValue->m_bNumber)
		return lDefault;
	return static_cast<long>(pValue->m_iNumber);
}
