/*
 * Checks that bitmaps listed in a manager's name table are loaded from the bundle folder on first
 * request, then kept, and found by name or by index. SetUp prepares a folder with one good PNG and
 * one unreadable file and makes it the bundle before a test creates its manager. TearDown gives
 * back whatever references the test still holds.
 */
#include "foundation/IxoResourceFile.h"
#include "framework/IxoBmp.h"
#include "framework/VemoResourceManager.h"

#include "BmpPngWriter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{
// Three names in rows of 64 bytes, one of them twice.
class CTestResourceManager : public CVemoResourceManagerSingleton<CTestResourceManager>
{
public:
	explicit CTestResourceManager(int32_t iFlag) : CVemoResourceManagerSingleton(iFlag)
	{
		std::memset(m_aacNames, 0, sizeof m_aacNames);
		std::strcpy(m_aacNames[0], "Knob");
		std::strcpy(m_aacNames[1], "BG_Broken");
		std::strcpy(m_aacNames[2], "BG_Missing");
		std::strcpy(m_aacNames[3], "Knob");
	}

	// Row i starts i times 64 bytes after the returned pointer, so the second "Knob" lies at byte
	// 192. The two numbers are written by hand and must change together with m_aacNames.
	const char* GetBmpNames(int32_t& iCount, int32_t& iStride) override
	{
		iCount = 4;
		iStride = 64;
		return m_aacNames[0];
	}

private:
	char m_aacNames[4][64];
};

class CResourceManagerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The process id keeps test processes that run at the same time out of each other's
		// folder.
		m_folder = std::filesystem::temp_directory_path() / ("lyrant-rm-test-" + std::to_string(::getpid()));
		std::filesystem::create_directories(m_folder);
		tagTestPng png;
		png.iWidth = 2;
		png.iHeight = 1;
		png.rows = {{1, 2, 3, 4, 5, 6}};
		const std::vector<uint8_t> data = WriteTestPng(png);
		WriteFile("Knob.png", std::string(data.begin(), data.end()));
		WriteFile("BG_Broken.png", "not a png");
		IxoMacSetBundle(m_folder.c_str());
	}

	void TearDown() override
	{
		// A test may leave several references or none, and one DestroyInstance gives back one. A
		// manager left alive would carry its loaded bitmaps into the next test.
		while (CTestResourceManager::GetInstance() != nullptr)
			CTestResourceManager::DestroyInstance();
		IxoMacSetBundle("");
		std::filesystem::remove_all(m_folder);
	}

	void WriteFile(const char* pName, const std::string& sData)
	{
		// The temporary stream is closed at the end of the statement, so the file is complete
		// before anything reads it.
		std::ofstream(m_folder / pName, std::ios::binary) << sData;
	}

	std::filesystem::path m_folder;
};
} // namespace

TEST_F(CResourceManagerTest, LoadsLazilyAndOnce)
{
	EXPECT_EQ(GetBitmap("Knob"), nullptr);
	CTestResourceManager* pManager = CTestResourceManager::CreateInstance();
	ASSERT_NE(pManager, nullptr);
	EXPECT_EQ(GetResourceManager(), pManager);
	EXPECT_EQ(pManager->GetNumBmps(), 4);
	EXPECT_FALSE(pManager->IsLoaded(0));

	CIxoBmp* pKnob = GetBitmap("Knob");
	ASSERT_NE(pKnob, nullptr);
	EXPECT_TRUE(pManager->IsLoaded(0));
	EXPECT_EQ(pKnob->GetWidth(), 2);
	// The second pixel was written as 4, 5, 6 and comes back with full alpha in the top byte.
	EXPECT_EQ(pKnob->GetPixel(1, 0), 0xFF040506u);
	// The file is gone, yet the second request answers the same, already loaded bitmap.
	std::filesystem::remove(m_folder / "Knob.png");
	EXPECT_EQ(GetBitmap("Knob"), pKnob);
	EXPECT_EQ(pKnob->GetWidth(), 2);
	EXPECT_EQ(GetBitmap(0), pKnob);
	// A name given twice keeps its first row; the second row is a bitmap of its own.
	EXPECT_NE(GetBitmap(3), pKnob);
	EXPECT_FALSE(pManager->IsLoaded(1));
}

TEST_F(CResourceManagerTest, BrokenAndMissingBitmapsAreEmptyAndNotRetried)
{
	CTestResourceManager::CreateInstance();
	for (const char* pName : {"BG_Broken", "BG_Missing"})
	{
		// A failed load yields an empty bitmap object, not null; null is kept for requests that
		// match no row.
		CIxoBmp* pBmp = GetBitmap(pName);
		ASSERT_NE(pBmp, nullptr) << pName;
		EXPECT_TRUE(pBmp->IsEmpty()) << pName;
		EXPECT_EQ(pBmp->GetWidth(), 0) << pName;
	}
	// A good file appearing later is not read: the failed load counts as done.
	std::filesystem::copy_file(m_folder / "Knob.png", m_folder / "BG_Missing.png");
	EXPECT_TRUE(GetBitmap("BG_Missing")->IsEmpty());

	// No row matches an unknown name, a name in other case, an index below 0 or one equal to the
	// count of 4.
	EXPECT_EQ(GetBitmap("Unknown"), nullptr);
	EXPECT_EQ(GetBitmap("knob"), nullptr);
	EXPECT_EQ(GetBitmap(-1), nullptr);
	EXPECT_EQ(GetBitmap(4), nullptr);
	EXPECT_EQ(GetBitmap(static_cast<const char*>(nullptr)), nullptr);
}

TEST_F(CResourceManagerTest, SingletonCountsReferences)
{
	CTestResourceManager* pFirst = CTestResourceManager::CreateInstance();
	EXPECT_EQ(CTestResourceManager::CreateInstance(), pFirst);
	CTestResourceManager::DestroyInstance();
	EXPECT_EQ(GetResourceManager(), pFirst);
	CTestResourceManager::DestroyInstance();
	EXPECT_EQ(GetResourceManager(), nullptr);
	// Without a manager the free functions still answer: null for pointers and -1 for a clipboard
	// type.
	EXPECT_EQ(GetBitmap(0), nullptr);
	EXPECT_EQ(GetBmpFontInfo("LcdChar"), nullptr);
	EXPECT_EQ(GetClipboardType("x30475DragProgram"), -1);
}
