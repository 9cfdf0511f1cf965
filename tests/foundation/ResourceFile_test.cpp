/*
 * Opens read-only resources by plain name from a configurable folder and its subfolders. The
 * fixture sets that folder through IxoMacSetBundle and clears it again, because the setting is
 * global and would otherwise leak into the last test. That test relies on no folder being set, so
 * that the LYRANT_RESOURCES variable decides.
 */
#include "foundation/IxoResourceFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Points the resource lookup at a temp folder for one test.
class ResourceFileTest : public testing::Test
{
protected:
	void SetUp() override { IxoMacSetBundle(m_folder.Path().c_str()); }
	void TearDown() override { IxoMacSetBundle(nullptr); }

	// TearDown runs before members are destroyed, so the lookup is cleared before the folder
	// disappears.
	CTempFolder m_folder;
};

} // namespace

TEST_F(ResourceFileTest, OpensByNameInTheFolderOrItsSubfolders)
{
	CTempFolder::Write(m_folder.File("X7358StringTable.txt"), "*Key\nText\n");
	std::filesystem::create_directories(m_folder.Path() / "PRESET");
	CTempFolder::Write(m_folder.File("PRESET/Preset_01.lyrant_all"), "preset");

	CIxoResourceFile file;
	ASSERT_TRUE(file.Open("STR", "X7358StringTable.txt", CIxoFile::kModeRead));
	char acBuffer[4] = {};
	EXPECT_EQ(file.Read(acBuffer, 4), 4);
	EXPECT_EQ(file.Write("x", 1), 0);
	// Opening again closes the first resource.
	ASSERT_TRUE(file.Open("", "Preset_01.lyrant_all", CIxoFile::kModeRead));
	EXPECT_EQ(file.Read(acBuffer, 4), 4);
	// Read adds no terminator, so the length is given explicitly.
	EXPECT_EQ(std::string(acBuffer, 4), "pres");
	EXPECT_TRUE(file.Close());
	// Closing twice reports failure, and later calls on the closed resource fail or read 0 bytes.
	EXPECT_FALSE(file.Close());
	EXPECT_FALSE(file.SetPos(0, CIxoFile::kOriginStart));
	EXPECT_EQ(file.Read(acBuffer, 1), 0);
}

TEST_F(ResourceFileTest, MissingOrEscapingNamesAreNotFound)
{
	CTempFolder::Write(m_folder.File("a.txt"), "a");
	CIxoResourceFile file;
	EXPECT_FALSE(file.Open("", "missing.txt", CIxoFile::kModeRead));
	// The name is refused even though a.txt exists in the resource folder itself.
	EXPECT_FALSE(file.Open("", "../a.txt", CIxoFile::kModeRead));
	EXPECT_FALSE(file.Open("", nullptr, CIxoFile::kModeRead));
	EXPECT_FALSE(file.IsOpened());
	// Writing is never possible, whatever the mode asks.
	ASSERT_TRUE(file.Open("", "a.txt", CIxoFile::kModeReadWrite));
	EXPECT_EQ(file.Write("b", 1), 0);
	file.Close();
	EXPECT_EQ(CTempFolder::Read(m_folder.File("a.txt")), "a");
}

TEST(ResourceDirectory, EnvironmentNamesTheFolderWhenNoneIsSet)
{
	CTempFolder folder;
	const char* pOld = std::getenv("LYRANT_RESOURCES");
	// Copied before setenv, which may invalidate the pointer.
	const std::string sOld = pOld != nullptr ? pOld : "";
	::setenv("LYRANT_RESOURCES", folder.Path().c_str(), 1);
	EXPECT_EQ(IxoGetResourceDirectory(), folder.Path().string());
	IxoMacSetBundle("/somewhere/else");
	// A folder set explicitly hides the variable: the answer is empty, with no fallback to the
	// folder that LYRANT_RESOURCES names.
	EXPECT_EQ(IxoGetResourceDirectory(), "");
	IxoMacSetBundle(nullptr);
	if (pOld != nullptr)
		::setenv("LYRANT_RESOURCES", sOld.c_str(), 1);
	else
		::unsetenv("LYRANT_RESOURCES");
}
