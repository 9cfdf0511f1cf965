/*
 * Tests the lookup of localized texts in an XML resource, from finding the file in the bundle
 * folder to the shared instance that answers by key. Each test writes its own strings file before
 * creating the instance, because the contents must be in place when they are loaded. Lookups that
 * cannot be answered give an empty text, whether the key, the file or the instance is absent.
 */
#include "foundation/IxoResourceFile.h"
#include "foundation/MoxResource.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
// A resource folder holding one LocalizableStrings.xml, made the bundle for the test's life.
class CMoxResourceTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The process id keeps test processes running at the same time out of each other's folder.
		m_folder = std::filesystem::temp_directory_path() / ("lyrant-mox-test-" + std::to_string(::getpid()));
		std::filesystem::create_directories(m_folder);
		IxoMacSetBundle(m_folder.c_str());
	}

	void TearDown() override
	{
		// The instance is counted, and a test may end with references still open, so one call
		// might not be enough. A leftover instance would carry its texts into the next test.
		while (CMoxResource::GetInstance() != nullptr)
			CMoxResource::DestroyInstance();
		IxoMacSetBundle("");
		std::filesystem::remove_all(m_folder);
	}

	void WriteStrings(const std::string& sText)
	{
		// The stream is a temporary, so it is flushed and closed at the end of this statement and
		// the file is complete before anyone loads it.
		std::ofstream(m_folder / "LocalizableStrings.xml", std::ios::binary) << sText;
	}

	std::filesystem::path m_folder;
};

// The literal is split after \xB6 because a hexadecimal escape takes every hex digit that follows,
// and the "ff" of the word would become part of it.
const char s_acStrings[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<LocalizableStrings>\n"
                           "  <TitleReceiveAllPrograms Text=\"Receive All Programs\"/>\n"
                           "  <FileErrorFileOpen Text=\"Die Datei l\xC3\xA4sst sich nicht \xC3\xB6" "ffnen.\"/>\n"
                           "  <NoText Value=\"x\"/>\n"
                           "  <Twice Text=\"first\"/>\n"
                           "  <Twice Text=\"second\"/>\n"
                           "</LocalizableStrings>\n";
} // namespace

TEST_F(CMoxResourceTest, LooksUpTheTextAttributeByExactKey)
{
	WriteStrings(s_acStrings);
	CMoxResource* pResource = CMoxResource::CreateInstance();
	ASSERT_NE(pResource, nullptr);
	EXPECT_EQ(pResource->GetLocalizedString("TitleReceiveAllPrograms"), juce::String("Receive All Programs"));
	// The free function asks the shared instance, so it works from here on only because
	// CreateInstance was called above.
	EXPECT_EQ(GetLocalizedString("FileErrorFileOpen"),
	          juce::String::fromUTF8("Die Datei l\xC3\xA4sst sich nicht \xC3\xB6" "ffnen."));
	// With two entries of the same name the first one wins.
	EXPECT_EQ(GetLocalizedString("Twice"), juce::String("first"));
	// Keys are case-sensitive, and an entry without a Text attribute counts as having no text.
	EXPECT_TRUE(GetLocalizedString("titlereceiveallprograms").isEmpty());
	EXPECT_TRUE(GetLocalizedString("NoText").isEmpty());
	EXPECT_TRUE(GetLocalizedString("Missing").isEmpty());
	EXPECT_TRUE(GetLocalizedString("").isEmpty());
}

TEST_F(CMoxResourceTest, MissingOrBrokenResourceGivesEmptyTexts)
{
	// Three stages of absence: no instance, then an instance without a file, and further down a
	// file that breaks off inside an attribute.
	EXPECT_TRUE(GetLocalizedString("TitleReceiveAllPrograms").isEmpty());
	CMoxResource::CreateInstance();
	EXPECT_TRUE(GetLocalizedString("TitleReceiveAllPrograms").isEmpty());
	// The instance has to go before the file is written, as the next CreateInstance would
	// otherwise return the existing one.
	CMoxResource::DestroyInstance();

	WriteStrings("<LocalizableStrings><Title Text=\"cut off");
	CMoxResource::CreateInstance();
	EXPECT_TRUE(GetLocalizedString("Title").isEmpty());
}

TEST_F(CMoxResourceTest, SingletonCountsReferences)
{
	WriteStrings(s_acStrings);
	CMoxResource* pFirst = CMoxResource::CreateInstance();
	// A second creation returns the same object and adds a reference, so it takes two destroy
	// calls before GetInstance answers null.
	EXPECT_EQ(CMoxResource::CreateInstance(), pFirst);
	CMoxResource::DestroyInstance();
	EXPECT_EQ(CMoxResource::GetInstance(), pFirst);
	CMoxResource::DestroyInstance();
	EXPECT_EQ(CMoxResource::GetInstance(), nullptr);
	// One call too many is tolerated, and lookups afterwards still answer with an empty text.
	CMoxResource::DestroyInstance();
	EXPECT_TRUE(GetLocalizedString("TitleReceiveAllPrograms").isEmpty());
}

TEST_F(CMoxResourceTest, LoadMeasuresAndReadsAtMostTheGivenSize)
{
	WriteStrings("<a/>");
	// A local object is enough here; loading does not depend on the shared instance.
	const CMoxResource resource;
	int64_t iLength = 0;
	char acBuffer[8] = {};
	// A null buffer only measures: nothing is read, so the result is 0, but the length is reported
	// as the 4 bytes of "<a/>".
	EXPECT_EQ(resource.Load("LocalizableStrings", "xml", nullptr, 0, &iLength), 0);
	EXPECT_EQ(iLength, 4);
	EXPECT_EQ(resource.Load("LocalizableStrings", "xml", acBuffer, 2, &iLength), 2);
	// Two bytes were read into a zeroed buffer, so the string ends after them.
	EXPECT_EQ(std::string(acBuffer), "<a");
	EXPECT_EQ(resource.Load("Nothing", "xml", acBuffer, 8, &iLength), 0);
	// A length of -1 tells a missing file from an empty one, since the return value is 0 in both
	// cases.
	EXPECT_EQ(iLength, -1);
	EXPECT_TRUE(resource.GetFullPath("Nothing", "xml").isEmpty());
	EXPECT_TRUE(resource.GetFullPath("LocalizableStrings", "xml").endsWith("LocalizableStrings.xml"));
	EXPECT_EQ(resource.LoadXml("LocalizableStrings", "xml")->getTagName(), juce::String("a"));
}
