/*
 * Reads resource files located by IxoFindResource and serves localized texts from one of them. The
 * constructor loads LocalizableStrings.xml through LoadXml, which calls Load twice, first for the
 * length and then for the bytes. Later lookups use the parsed document; a failed load leaves it
 * null, and they then return an empty string.
 */
#include "foundation/MoxResource.h"

#include "foundation/IxoResourceFile.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
std::string ResourceFileName(const char* pName, const char* pType)
{
	std::string sFileName = pName != nullptr ? pName : "";
	if (pType != nullptr && *pType != 0)
		(sFileName += '.') += pType;
	return sFileName;
}
} // namespace

CMoxResource::CMoxResource()
{
	m_pDocument = LoadXml("LocalizableStrings", "xml");
}

CMoxResource::~CMoxResource() = default;

juce::String CMoxResource::GetLocalizedString(const juce::String& key) const
{
	if (m_pDocument == nullptr)
		return {};
	// Tag names are compared exactly: JUCE's own tag lookup ignores letter case.
	for (const juce::XmlElement* pChild : m_pDocument->getChildIterator())
		if (pChild->getTagName() == key)
			return pChild->getStringAttribute("Text");
	return {};
}

int64_t CMoxResource::Load(const char* pName, const char* pType, void* pBuffer, int64_t iSize,
                           int64_t* pFileSize) const
{
	// The length is reported even when nothing is read, so a null buffer works as a size query; -1
	// means that no file was found.
	if (pFileSize != nullptr)
		*pFileSize = -1;
	const std::string sFileName = ResourceFileName(pName, pType);
	const std::string sPath = IxoFindResource(sFileName.c_str());
	int64_t iLength = 0;
	if (sPath.empty() || !CIxoFile::GetFileSize(sPath.c_str(), iLength))
		return 0;
	if (pFileSize != nullptr)
		*pFileSize = iLength;
	// A buffer of 100 for a file of 250 gets the first 100 bytes, while pFileSize still reports
	// 250.
	const int64_t iWanted = std::min({iSize, iLength, static_cast<int64_t>(INT32_MAX)});
	if (iWanted <= 0 || pBuffer == nullptr)
		return 0;
	CIxoFile file;
	if (!file.Open(sPath.c_str(), CIxoFile::kModeRead))
		return 0;
	const int32_t iRead = file.Read(pBuffer, static_cast<int32_t>(iWanted));
	file.Close();
	return std::max<int32_t>(iRead, 0);
}

std::unique_ptr<juce::XmlElement> CMoxResource::LoadXml(const char* pName, const char* pType) const
{
	int64_t iLength = -1;
	Load(pName, pType, nullptr, 0, &iLength);
	// Covers the missing file (-1), the empty one (0) and lengths that the int parameter of
	// fromUTF8 could not take.
	if (iLength <= 0 || iLength > INT32_MAX)
		return nullptr;
	std::vector<char> data(static_cast<size_t>(iLength));
	const int64_t iRead = Load(pName, pType, data.data(), iLength, nullptr);
	if (iRead <= 0)
		return nullptr;
	// The bytes carry no terminator, so the count that was read is passed along. Text that is not
	// well-formed XML makes parse return null.
	const juce::String text = juce::String::fromUTF8(data.data(), static_cast<int>(iRead));
	return juce::XmlDocument::parse(text);
}

juce::String CMoxResource::GetFullPath(const char* pName, const char* pType) const
{
	const std::string sFileName = ResourceFileName(pName, pType);
	return juce::String::fromUTF8(IxoFindResource(sFileName.c_str()).c_str());
}

juce::String GetLocalizedString(const juce::String& key)
{
	const CMoxResource* pResource = CMoxResource::GetInstance();
	return pResource != nullptr ? pResource->GetLocalizedString(key) : juce::String();
}
