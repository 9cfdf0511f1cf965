/*
 * Writes the bank report, a table of tab-separated text with one line per program, and checks its
 * contents and its failures. The first test gives two programs known names, priorities and
 * categories, saves the report to a temporary folder and splits the file into lines and fields.
 * The second makes saving fail in several ways and expects false and an empty folder.
 */
#include "sounddata/BankList.h"
#include "sounddata/BankReport.h"
#include "sounddata/DoviParamFunc.h"
#include "sounddata/DoviProgramAccessor.h"
#include "sounddata/ProgramList.h"
#include "tests/support/SoundDataTestFiles.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> Split(const std::string& text, char separator)
{
	std::vector<std::string> parts;
	std::string part;
	std::istringstream stream(text);
	// A separator at the very end adds no empty part, so a final line break or tab does not raise
	// the count.
	while (std::getline(stream, part, separator))
		parts.push_back(part);
	return parts;
}

std::string ValueText(CProgram* program, uint32_t group, uint32_t index)
{
	char text[256] = {};
	DoviGetProgramAccessor()->GetParameterValueString(program, ComId(group, index, 0), text, sizeof(text));
	return text;
}
}  // namespace

TEST(ReportTest, ReportOfAKnownBank)
{
	CParamEngineScope engine;
	CTempFolder folder;
	CBankList list;
	list.ResetToFreshBanks();
	CProgram* first = list.GetProgramList()->GetProgram(0);
	first->SetProgramName("Lead");
	first->SetProgrammerName("Ann");
	// A tab inside a comment would shift the columns after it; the report is expected to hold a
	// space in its place.
	first->SetComment("bright\tand loud");
	first->SetPriority(9);
	first->SetCategory(-3);
	CProgram* second = list.GetProgramList()->GetProgram(1);
	second->SetCategory(6);
	second->SetPriority(2);

	const std::string path = folder.Path(kBankReportDefaultName);
	ASSERT_TRUE(SaveBankReportToPath(list, path.c_str()));
	const auto bytes = ReadWholeFile(path);
	const auto lines = Split(std::string(bytes.begin(), bytes.end()), '\n');
	// One heading and 200 programs.
	ASSERT_EQ(201u, lines.size());
	EXPECT_EQ("No.\tProgram Name\tCategory\tProgrammer Name\tPriority\tComment\tVoice Mode\tArp SW\tArp Assign", lines[0]);

	const std::vector<std::string> expected = {
		"A01", "Lead", "Synth Hard", "Ann", "E", "bright and loud", ValueText(first, 0, 35), ValueText(first, 7, 1),
		ValueText(first, 0, 36)};
	EXPECT_EQ(expected, Split(lines[1], '\t'));
	const auto secondFields = Split(lines[2], '\t');
	ASSERT_GE(secondFields.size(), 5u);
	EXPECT_EQ("A02", secondFields[0]);
	EXPECT_EQ("INITPROG", secondFields[1]);
	EXPECT_EQ("Lead", secondFields[2]);
	EXPECT_EQ("B", secondFields[4]);
	EXPECT_EQ("A16", Split(lines[16], '\t')[0]);
	EXPECT_EQ("B01", Split(lines[17], '\t')[0]);
	EXPECT_EQ("M08", Split(lines[200], '\t')[0]);
	for (size_t i = 1; i < lines.size(); ++i)
		EXPECT_EQ('\t', lines[i].back()) << i;
}

TEST(ReportTest, FailedWritesAreReported)
{
	CParamEngineScope engine;
	CTempFolder folder;
	CBankList list;
	list.ResetToFreshBanks();
	const std::string path = folder.Path("Report.txt");
	EXPECT_FALSE(SaveBankReportToPath(list, folder.Path("missing/Report.txt").c_str()));

	for (int64_t limit : {int64_t{0}, int64_t{50}, int64_t{5000}})
	{
		CFailingFile file(limit);
		// Opening must succeed, so that the false below comes from SaveReport itself.
		ASSERT_TRUE(file.OpenForReplace(path.c_str(), CIxoFile::kModeWrite));
		EXPECT_FALSE(list.GetProgramList()->SaveReport(&file, &list)) << limit;
	}
	// Each file object is gone by now, and neither a partial report nor a temporary file may be
	// left.
	EXPECT_EQ(0u, folder.CountEntries());

	// A list that was not reset to fresh banks gives no report.
	CBankList empty;
	EXPECT_FALSE(SaveBankReportToPath(empty, path.c_str()));
}
