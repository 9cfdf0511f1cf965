#include "sounddata/Bank.h"
#include "sounddata/BankList.h"
#include "sounddata/Global.h"
#include "sounddata/ProgramList.h"
#include "tests/support/SoundDataTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
class ProgramTest : public ::testing::Test
{
protected:
	CParamEngineScope m_engine;
};

std::vector<int32_t> Types(CBankList& list)
{
	std::vector<int32_t> types;
	for (int32_t i = 0; i < list.GetNumBanks(); ++i)
		types.push_back(list.GetBankAt(i)->GetBankType());
	return types;
}
}  // namespace

TEST_F(ProgramTest, NamesAndInformation)
{
	CProgram program;
	program.Clear();
	program.SetProgramName("Lead");
	EXPECT_EQ(0, std::memcmp(program.GetDataPtr(), "Lead    ", 8));
	EXPECT_STREQ("Lead", program.GetProgramName());
	program.SetProgramName("A very long program name");
	EXPECT_EQ(0, std::memcmp(program.GetDataPtr(), "A very l", 8));
	EXPECT_STREQ("A very l", program.GetProgramName());

	program.SetProgrammerName("Ann");
	program.SetComment("Mine");
	program.SetPriority(3);
	program.SetCategory(7);
	CProgram other;
	other.Clear();
	other.SetProgramName("Other");
	other.SetParameterVersion(5);
	program.AssignWithoutInfo(other);
	EXPECT_STREQ("Other", program.GetProgramName());
	EXPECT_STREQ("Ann", program.GetProgrammerName());
	EXPECT_STREQ("Mine", program.GetComment());
	EXPECT_EQ(3, program.GetPriority());
	EXPECT_EQ(7, program.GetCategory());
	EXPECT_EQ(5, program.GetParameterVersion());

	program.AssignProgram(other);
	EXPECT_EQ(0, std::memcmp(&program.GetRecord(), &other.GetRecord(), sizeof(tagProgramRecord)));
}

TEST_F(ProgramTest, ClearAndRestore)
{
	CProgram program;
	program.Clear();
	EXPECT_STREQ("INITPROG", program.GetProgramName());
	EXPECT_TRUE(program.IsInitData());
	program.SetProgramName("Edited");
	EXPECT_FALSE(program.IsInitData());
	program.Restore();
	EXPECT_TRUE(program.IsInitData());

	program.SetProgramName("Edited");
	program.ClearWithoutRestoreData();
	program.SetProgramName("Later");
	program.Restore();
	EXPECT_STREQ("INITPROG", program.GetProgramName());
	EXPECT_EQ(1, program.GetFileFormatVersion());
	EXPECT_EQ(3, program.GetParameterVersion());
}

TEST_F(ProgramTest, BankListEditing)
{
	CBankList list;
	EXPECT_EQ(nullptr, list.GetBank(3));
	EXPECT_EQ(nullptr, list.AddBank(3));
	EXPECT_EQ(nullptr, list.InsertBank(-1, 1));
	list.AddBank(CBank::kTypeProgramList);
	list.AddBank(CBank::kTypeGlobal);
	list.AddBank(CBank::kTypeNone);
	EXPECT_TRUE(list.MoveBank(0, 2));
	EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), Types(list));
	EXPECT_TRUE(list.MoveBank(2, 0));
	EXPECT_EQ((std::vector<int32_t>{1, 2, 0}), Types(list));
	EXPECT_TRUE(list.MoveBank(1, 1));
	EXPECT_EQ((std::vector<int32_t>{1, 2, 0}), Types(list));
	EXPECT_FALSE(list.MoveBank(3, 0));
	EXPECT_NE(nullptr, list.InsertBank(10, 2));
	EXPECT_EQ((std::vector<int32_t>{1, 2, 0, 2}), Types(list));
	EXPECT_FALSE(list.DeleteBank(4));
	EXPECT_TRUE(list.DeleteBank(0));
	EXPECT_EQ(nullptr, list.GetProgramList());

	CBank bank;
	bank.ChangeBankType(1);
	bank.GetProgramList()->GetProgram(4)->SetProgramName("Kept");
	bank.ChangeBankType(1);
	EXPECT_STREQ("Kept", bank.GetProgramList()->GetProgram(4)->GetProgramName());
	bank.ChangeBankType(7);
	EXPECT_EQ(0, bank.GetBankType());
}

TEST_F(ProgramTest, FileNamesAndCopies)
{
	CBankList list;
	EXPECT_EQ("Untitled", list.GetFileName());
	list.SetFileName(std::string(32, 'x'));
	EXPECT_EQ(std::string(32, 'x'), list.GetFileName());
	list.SetFileName(std::string(40, 'y'));
	EXPECT_EQ(std::string(29, 'y') + "...", list.GetFileName());

	list.ResetToFreshBanks();
	list.GetProgramList()->GetProgram(8)->SetProgramName("Copied");
	list.SetListInformation(CBankList::kListViewMode, 1);
	CBankList copy;
	copy.Assign(list);
	EXPECT_STREQ("Copied", copy.GetProgramList()->GetProgram(8)->GetProgramName());
	EXPECT_EQ(1, copy.GetListInformation(CBankList::kListViewMode));
	CBankList partial;
	partial.AddBank(CBank::kTypeGlobal);
	partial.Copy(list);
	EXPECT_STREQ("Copied", partial.GetProgramList()->GetProgram(8)->GetProgramName());
	EXPECT_EQ(2, partial.GetNumBanks());
}
