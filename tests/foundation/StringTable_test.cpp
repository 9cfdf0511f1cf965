/*
 * Loads a text of starred key lines, each followed by its strings, into a table and looks strings
 * up by key and index. CLoadedTable writes the text to a temporary file, loads it and keeps the
 * load result, so a test can check both the result and what was stored. A failed load can still
 * leave strings behind, so the two are separate facts. The last tests fill tables without a file,
 * through AddString, and cover locales and the counted global instance.
 */
#include "foundation/IxoFile.h"
#include "foundation/VemoStringTable.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Loads text into a fresh table of the given locale.
class CLoadedTable
{
public:
	explicit CLoadedTable(const std::string& sText, int32_t iLocale = 0)
	{
		const std::string sPath = m_folder.File("table.txt");
		CTempFolder::Write(sPath, sText);
		// Comes before loading because strings belong to the locale that is current when they are
		// added.
		m_table.SetLocale(iLocale);
		CIxoFile file;
		if (file.Open(sPath.c_str(), CIxoFile::kModeRead)) {
			m_bLoaded = m_table.LoadFromFile(&file);
			file.Close();
		}
	}

	std::vector<std::string> List(const char* pKey)
	{
		std::vector<std::string> texts;
		// Staying below the count matters: GetString answers null past the end, and a std::string
		// must not be built from null.
		for (int32_t i = 0; i < m_table.GetNumStrings(pKey); ++i)
			texts.emplace_back(m_table.GetString(pKey, i));
		return texts;
	}

	CTempFolder m_folder;
	CVemoStringTable m_table;
	bool m_bLoaded = false;
};

std::string WithLineEnds(const std::vector<std::string>& lines, const std::string& sEnd)
{
	std::string s;
	for (const auto& line : lines)
		s += line + sEnd;
	return s;
}

// Mixes comments, blank lines, leading blanks, which are dropped, and trailing blanks, which are
// kept. The second "*Wave" continues the first list, so three key lines give two keys and "Sine"
// comes after "Triangle".
const std::vector<std::string> kLines = {
	"; value names", "", "*Wave", "  Saw", "Pulse  ", "; between", "Triangle", "", "*Filter", "LPF", "*Wave", "Sine",
};

} // namespace

TEST(StringTable, LineEndsGiveTheSameTable)
{
	for (const std::string sEnd : {"\n", "\r\n", "\r"}) {
		CLoadedTable loaded(WithLineEnds(kLines, sEnd));
		ASSERT_TRUE(loaded.m_bLoaded) << testing::PrintToString(sEnd);
		EXPECT_EQ(loaded.m_table.GetNumKeys(), 2);
		EXPECT_EQ(loaded.List("Wave"), (std::vector<std::string>{"Saw", "Pulse  ", "Triangle", "Sine"}));
		EXPECT_EQ(loaded.List("Filter"), std::vector<std::string>{"LPF"});
	}
}

TEST(StringTable, TextEndingInABareCrFinishes)
{
	// A CR as the very last byte has no successor to tell it from a CR LF pair, and loading must
	// still end. The lone "*Key" line loads, but a key without strings isn't counted.
	for (const std::string sText : {"*Key\rOne\r", "*Key\rOne\r\r", "*Key\r\nOne\r", "*Key\r"}) {
		CLoadedTable loaded(sText);
		EXPECT_TRUE(loaded.m_bLoaded) << testing::PrintToString(sText);
		EXPECT_EQ(loaded.m_table.GetNumKeys(), sText == "*Key\r" ? 0 : 1);
	}
	CLoadedTable loaded("*Key\rOne\r");
	EXPECT_EQ(loaded.List("Key"), std::vector<std::string>{"One"});
}

TEST(StringTable, FirstWordMustBeAKey)
{
	// Comments and blank lines may precede the first key, but a string may not, and the valid key
	// after it isn't read either.
	CLoadedTable dataFirst("; comment\n\n  Saw\n*Wave\nSine\n");
	EXPECT_FALSE(dataFirst.m_bLoaded);
	EXPECT_EQ(dataFirst.m_table.GetNumKeys(), 0);

	CLoadedTable empty("");
	EXPECT_FALSE(empty.m_bLoaded);
	CLoadedTable emptyKey("*\nSaw\n");
	EXPECT_FALSE(emptyKey.m_bLoaded);
}

TEST(StringTable, AnEmptyKeyOrZeroByteLineStopsButKeepsWhatWasRead)
{
	// Loading stops at the nameless key, so "Lost" isn't stored, but "Saw" stays although the load
	// reports failure.
	CLoadedTable emptyKey("*Wave\nSaw\n*\nLost\n");
	EXPECT_FALSE(emptyKey.m_bLoaded);
	EXPECT_EQ(emptyKey.List("Wave"), std::vector<std::string>{"Saw"});

	// The length is explicit because the literal contains a zero byte: 6 + 4 + 5 + 5 = 20.
	CLoadedTable zeroLine(std::string("*Wave\nSaw\n\0bad\nLost\n", 20));
	EXPECT_FALSE(zeroLine.m_bLoaded);
	EXPECT_EQ(zeroLine.List("Wave"), std::vector<std::string>{"Saw"});
}

TEST(StringTable, ByteFFEndsTheText)
{
	// A 0xFF byte acts as the end of the text, so the load succeeds and "Pulse" is never stored.
	CLoadedTable loaded("*Wave\nSaw\n\xFFPulse\n");
	EXPECT_TRUE(loaded.m_bLoaded);
	EXPECT_EQ(loaded.List("Wave"), std::vector<std::string>{"Saw"});
}

TEST(StringTable, LongLinesSplitAfter255Characters)
{
	const std::string sLine(300, 'x');
	CLoadedTable loaded("*Long\n" + sLine + "\n");
	ASSERT_TRUE(loaded.m_bLoaded);
	const auto texts = loaded.List("Long");
	ASSERT_EQ(texts.size(), 2u);
	EXPECT_EQ(texts[0].size(), 255u);
	// 255 + 44 is 299 of the 300 characters: the one at the split is in neither piece.
	EXPECT_EQ(texts[1].size(), 44u);

	// At exactly 255 characters the line end takes the place of that extra character, so no empty
	// string appears between the two.
	CLoadedTable exact("*Long\n" + std::string(255, 'y') + "\nNext\n");
	EXPECT_EQ(exact.List("Long"), (std::vector<std::string>{std::string(255, 'y'), "Next"}));
}

TEST(StringTable, MissingKeysAndIndexesAnswerNull)
{
	CLoadedTable loaded("*Wave\nSaw\nPulse\n");
	EXPECT_EQ(loaded.m_table.GetString("Wave", 2), nullptr);
	EXPECT_EQ(loaded.m_table.GetString("Wave", -1), nullptr);
	// Keys are matched with regard to case.
	EXPECT_EQ(loaded.m_table.GetString("wave", 0), nullptr);
	EXPECT_EQ(loaded.m_table.GetString(nullptr, 0), nullptr);
	EXPECT_EQ(loaded.m_table.GetNumStrings("Missing"), 0);
	EXPECT_STREQ(loaded.m_table.GetString("Wave", 1), "Pulse");
}

TEST(StringTable, LocalesAreSeparateTables)
{
	CVemoStringTable table;
	table.AddString("Wave", "Saw");
	table.SetLocale(1);
	EXPECT_EQ(table.GetString("Wave", 0), nullptr);
	table.AddString("Wave", "Scie");
	EXPECT_STREQ(table.GetString("Wave", 0), "Scie");
	// A number that is too high is ignored and locale 1 stays; a negative one selects the table of
	// locale 0.
	table.SetLocale(7);
	EXPECT_EQ(table.GetLocale(), 1);
	table.SetLocale(-1);
	EXPECT_STREQ(table.GetString("Wave", 0), "Saw");
	EXPECT_EQ(table.GetNumStrings("Wave"), 1);
}

namespace {

// Adds a string in OnCreate and then accepts or refuses creation as the test wishes.
class CCountingTable : public CVemoStringTable
{
public:
	// Static because the singleton builds the object itself, leaving the test no instance to
	// configure beforehand.
	static bool sm_bAccept;
	bool OnCreate() override
	{
		AddString("Made", "yes");
		return sm_bAccept;
	}
};
bool CCountingTable::sm_bAccept = true;

} // namespace

TEST(StringTable, SingletonIsCountedAndDropsATableThatFailsToCreate)
{
	// The instance is global, so a table left over from elsewhere would spoil the counting below.
	ASSERT_EQ(GetStringTable(), nullptr);
	CCountingTable::sm_bAccept = false;
	EXPECT_EQ(CVemoStringTableSingleton<CCountingTable>::CreateInstance(), nullptr);
	EXPECT_EQ(GetStringTable(), nullptr);

	CCountingTable::sm_bAccept = true;
	CCountingTable* pFirst = CVemoStringTableSingleton<CCountingTable>::CreateInstance();
	ASSERT_NE(pFirst, nullptr);
	EXPECT_EQ(CVemoStringTableSingleton<CCountingTable>::CreateInstance(), pFirst);
	EXPECT_STREQ(GetStringTable()->GetString("Made", 0), "yes");
	// Two creations made the count 2. This call lowers it to 1 and the table lives on; the next
	// reaches 0 and removes it. The extra call after that must do nothing.
	CVemoStringTableSingleton<CCountingTable>::DestroyInstance();
	EXPECT_EQ(GetStringTable(), pFirst);
	CVemoStringTableSingleton<CCountingTable>::DestroyInstance();
	EXPECT_EQ(GetStringTable(), nullptr);
	CVemoStringTableSingleton<CCountingTable>::DestroyInstance();
	EXPECT_EQ(GetStringTable(), nullptr);
}
