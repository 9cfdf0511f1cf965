/*
 * Exercises a preferences store that keeps typed values in an XML file below the XDG config
 * folder. The fixture points XDG_CONFIG_HOME at a fresh temporary folder before each test and
 * restores it afterwards, so the user's own settings stay out of play. Where values must survive,
 * one object writes them and is closed or destroyed, then a second object opened on the same
 * domain reads them, which proves they came from disk. The variable belongs to the whole process,
 * so these tests can't run side by side in threads.
 */
#include "foundation/IxoPreferences.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const char* const kDomain = "TOLVEK Lyrant Durid Editor";

class PreferencesTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// A later setenv may invalidate the pointer from getenv, so the text is copied into m_sOld
		// before the variable changes.
		const char* pOld = std::getenv("XDG_CONFIG_HOME");
		m_bHadOld = pOld != nullptr;
		if (m_bHadOld)
			m_sOld = pOld;
		::setenv("XDG_CONFIG_HOME", m_folder.Path().c_str(), 1);
	}
	void TearDown() override
	{
		if (m_bHadOld)
			::setenv("XDG_CONFIG_HOME", m_sOld.c_str(), 1);
		else
			::unsetenv("XDG_CONFIG_HOME");
	}
	std::string StoragePath() const { return m_folder.File(std::string(kDomain) + "/preferences.xml"); }

	CTempFolder m_folder;
	// Tells an unset variable from one set to an empty text, so TearDown can unset it instead of
	// leaving it empty.
	bool m_bHadOld = false;
	std::string m_sOld;
};

} // namespace

TEST_F(PreferencesTest, StoredInTheConfigFolderAndReadBack)
{
	EXPECT_EQ(CIxoPreferences::GetStoragePath(kDomain), StoragePath());
	{
		CIxoPreferences preferences;
		ASSERT_TRUE(preferences.Open(kDomain));
		preferences.WriteInteger("MainWindowX", -12);
		// Needs more than 32 bits, so a store that narrowed longs would fail the read below.
		preferences.WriteLong("Big", 5000000000L);
		// The angle brackets, ampersand and quotes are markup in XML and must be escaped on
		// writing to come back unchanged.
		preferences.WriteString("MidiInDevice", "Lyrant <in> & \"port\"");
		EXPECT_TRUE(preferences.SetKey("Empty", ""));
	}
	// Neither Close nor Synchronize was called, so leaving the scope above must have written the
	// file.
	ASSERT_TRUE(std::filesystem::exists(StoragePath()));

	CIxoPreferences preferences;
	ASSERT_TRUE(preferences.Open(kDomain));
	EXPECT_EQ(preferences.ReadInteger("MainWindowX", 0), -12);
	EXPECT_EQ(preferences.ReadLong("Big", 0), 5000000000L);
	char acText[64];
	preferences.ReadString("MidiInDevice", acText, sizeof(acText), "none");
	EXPECT_STREQ(acText, "Lyrant <in> & \"port\"");
	// The result, not the text, tells a stored empty value from a missing key.
	EXPECT_TRUE(preferences.GetKey("Empty", acText, sizeof(acText)));
	EXPECT_STREQ(acText, "");
	EXPECT_FALSE(preferences.GetKey("Missing", acText, sizeof(acText)));
}

TEST_F(PreferencesTest, DefaultsForMissingWrongTypedOrUnfittingValues)
{
	CIxoPreferences preferences;
	ASSERT_TRUE(preferences.Open(kDomain));
	preferences.WriteString("Text", "12");
	preferences.WriteInteger("Number", 3);
	// INT32_MAX + 1 is 2147483648: valid as a 64-bit long but one too large for ReadInteger, which
	// must give the default and not a wrapped number.
	preferences.WriteLong("Huge", static_cast<long>(INT32_MAX) + 1);
	preferences.WriteString("Long", "0123456789");

	EXPECT_EQ(preferences.ReadInteger("Missing", 7), 7);
	EXPECT_EQ(preferences.ReadInteger("Text", 7), 7);
	EXPECT_EQ(preferences.ReadInteger("Huge", 7), 7);
	EXPECT_EQ(preferences.ReadLong("Text", 9), 9);
	EXPECT_EQ(preferences.ReadLong("Number", 9), 3);

	// Eight bytes hold seven characters and the terminator. A default that is too long is cut to
	// fit, while a stored text that is too long is replaced by the default: "0123456789" needs 11
	// bytes, which acExact has.
	char acText[8];
	preferences.ReadString("Missing", acText, sizeof(acText), "abcdefghijklmnopqrst");
	EXPECT_STREQ(acText, "abcdefg");
	preferences.ReadString("Number", acText, sizeof(acText), "dflt");
	EXPECT_STREQ(acText, "dflt");
	preferences.ReadString("Long", acText, sizeof(acText), "dflt");
	EXPECT_STREQ(acText, "dflt");
	char acExact[11];
	preferences.ReadString("Long", acExact, sizeof(acExact), "dflt");
	EXPECT_STREQ(acExact, "0123456789");
}

TEST_F(PreferencesTest, ClosedStoreIgnoresWritesAndAnswersDefaults)
{
	CIxoPreferences preferences;
	preferences.WriteInteger("KnobMode", 2);
	EXPECT_FALSE(preferences.SetKey("KnobMode", "2"));
	EXPECT_EQ(preferences.ReadInteger("KnobMode", 1), 1);
	char acText[8];
	preferences.ReadString("KnobMode", acText, sizeof(acText), "d");
	EXPECT_STREQ(acText, "d");
	EXPECT_TRUE(preferences.Close());
	EXPECT_FALSE(std::filesystem::exists(StoragePath()));
	EXPECT_FALSE(preferences.Open(nullptr));
	EXPECT_FALSE(preferences.Open("../escape"));
}

TEST_F(PreferencesTest, BrokenFileStartsEmptyAndIsReplacedWhole)
{
	// The stream used by CTempFolder::Write doesn't create folders, so the parent must exist
	// first.
	std::filesystem::create_directories(std::filesystem::path(StoragePath()).parent_path());
	CTempFolder::Write(StoragePath(), "<preferences><entry key=");
	CIxoPreferences preferences;
	ASSERT_TRUE(preferences.Open(kDomain));
	EXPECT_EQ(preferences.ReadInteger("KnobMode", 4), 4);
	preferences.WriteInteger("KnobMode", 1);
	EXPECT_TRUE(preferences.Synchronize());
	EXPECT_TRUE(preferences.Close());

	CIxoPreferences again;
	ASSERT_TRUE(again.Open(kDomain));
	EXPECT_EQ(again.ReadInteger("KnobMode", 4), 1);
	// Only the settings file is left: the temporary file went through the rename.
	const auto folder = std::filesystem::path(StoragePath()).parent_path();
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}
