#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

// Reference-counted process-wide instance: the first CreateInstance makes the object,
// the last DestroyInstance deletes it. Main thread only.
template <class T>
class CMoxSingleton
{
public:
	static T* CreateInstance()
	{
		if (sm_pInstance == nullptr)
			sm_pInstance = new T();
		++sm_iRefCount;
		return sm_pInstance;
	}

	static void DestroyInstance()
	{
		if (sm_iRefCount <= 0)
			return;
		if (--sm_iRefCount > 0)
			return;
		T* instance = sm_pInstance;
		sm_pInstance = nullptr;
		delete instance;
	}

	static T* GetInstance() { return sm_pInstance; }

protected:
	CMoxSingleton() = default;
	virtual ~CMoxSingleton() = default;
	CMoxSingleton(const CMoxSingleton&) = delete;
	CMoxSingleton& operator=(const CMoxSingleton&) = delete;

private:
	static inline T* sm_pInstance = nullptr;
	static inline int sm_iRefCount = 0;
};

// The localisation texts: reads the resource "LocalizableStrings.xml" once and answers
// the "Text" attribute of the child element whose tag name is the key.
class CMoxResource : public CMoxSingleton<CMoxResource>
{
public:
	CMoxResource();
	~CMoxResource() override;

	// Empty when the resource is missing or broken, the key is unknown (case counts)
	// or its element has no "Text" attribute.
	juce::String GetLocalizedString(const juce::String& key) const;

	// Reads at most size bytes of the resource "<name>.<type>" into buffer and returns the
	// number read; fileSize (may be null) receives its length, -1 when it is missing.
	// With size 0 it only measures.
	int64_t Load(const char* name, const char* type, void* buffer, int64_t size, int64_t* fileSize) const;

	// The document element of the resource "<name>.<type>" read as UTF-8 XML, or null.
	std::unique_ptr<juce::XmlElement> LoadXml(const char* name, const char* type) const;

	// The path of the resource "<name>.<type>" when the file exists, else empty.
	juce::String GetFullPath(const char* name, const char* type) const;

private:
	std::unique_ptr<juce::XmlElement> m_pDocument;
};

// The same lookup through the process-wide instance; empty when there is none.
juce::String GetLocalizedString(const juce::String& key);
