/*
 * Tests programs, banks and bank lists, together with the copying of timbres and the conversion of
 * older programs. Many checks compare raw bytes of the program block, where the name comes first,
 * timbre 1 starts at 16, timbre 2 at 112 and the rest at 208. Where an operation must leave
 * something alone, a copy of the record is taken beforehand and compared afterwards.
 */
#include "sounddata/Bank.h"
#include "sounddata/BankList.h"
#include "sounddata/DoviParamFunc.h"
#include "sounddata/DoviProgramAccessor.h"
#include "sounddata/Global.h"
#include "sounddata/ProgramList.h"
#include "sounddata/ProgramParameterConverter.h"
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
	// Lives as long as the fixture, which gtest builds anew for each test, so no test inherits
	// another's engine state.
	CParamEngineScope m_engine;
};

// Lists the bank types in their current order, which lets one comparison check a whole
// rearrangement.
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
	// The stored name is padded with spaces to eight bytes and has no terminator; the getter
	// strips the padding.
	EXPECT_EQ(0, std::memcmp(program.GetDataPtr(), "Lead    ", 8));
	EXPECT_STREQ("Lead", program.GetProgramName());
	program.SetProgramName("A very long program name");
	// Longer names are cut after eight characters.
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
	// Takes over the sound data, including the name and parameter version, but keeps the
	// programmer, comment, priority and category of the target.
	program.AssignWithoutInfo(other);
	EXPECT_STREQ("Other", program.GetProgramName());
	EXPECT_STREQ("Ann", program.GetProgrammerName());
	EXPECT_STREQ("Mine", program.GetComment());
	EXPECT_EQ(3, program.GetPriority());
	EXPECT_EQ(7, program.GetCategory());
	EXPECT_EQ(5, program.GetParameterVersion());

	// The full assignment copies the information too, so the records must match byte for byte.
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
	// Returns to the state the program had after Clear, undoing the rename.
	program.Restore();
	EXPECT_TRUE(program.IsInitData());

	program.SetProgramName("Edited");
	// After this call and another rename, Restore must still lead back to the initial program.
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
	// Type 3 is unknown, so no bank is created; a negative position is refused in the same way.
	EXPECT_EQ(nullptr, list.AddBank(3));
	EXPECT_EQ(nullptr, list.InsertBank(-1, 1));
	list.AddBank(CBank::kTypeProgramList);
	list.AddBank(CBank::kTypeGlobal);
	list.AddBank(CBank::kTypeNone);
	// The target position comes first and the source second. The banks start as 1, 2, 0, and
	// taking the one at 2 to the front gives 0, 1, 2. The call with (2, 0) moves it back to the
	// end.
	EXPECT_TRUE(list.MoveBank(0, 2));
	EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), Types(list));
	EXPECT_TRUE(list.MoveBank(2, 0));
	EXPECT_EQ((std::vector<int32_t>{1, 2, 0}), Types(list));
	EXPECT_TRUE(list.MoveBank(1, 1));
	EXPECT_EQ((std::vector<int32_t>{1, 2, 0}), Types(list));
	// With three banks the last valid position is 2. Moving refuses a position beyond it, while
	// the insertion below accepts 10 and appends.
	EXPECT_FALSE(list.MoveBank(3, 0));
	EXPECT_NE(nullptr, list.InsertBank(10, 2));
	EXPECT_EQ((std::vector<int32_t>{1, 2, 0, 2}), Types(list));
	EXPECT_FALSE(list.DeleteBank(4));
	EXPECT_TRUE(list.DeleteBank(0));
	// The deleted bank was the sole program list, so none is left to find.
	EXPECT_EQ(nullptr, list.GetProgramList());

	CBank bank;
	bank.ChangeBankType(1);
	bank.GetProgramList()->GetProgram(4)->SetProgramName("Kept");
	// Changing to the type the bank already has must not rebuild it, or the edited program would
	// be lost.
	bank.ChangeBankType(1);
	EXPECT_STREQ("Kept", bank.GetProgramList()->GetProgram(4)->GetProgramName());
	// An unknown type leaves the bank with type 0.
	bank.ChangeBankType(7);
	EXPECT_EQ(0, bank.GetBankType());
}

TEST_F(ProgramTest, FileNamesAndCopies)
{
	CBankList list;
	EXPECT_EQ("Untitled", list.GetFileName());
	list.SetFileName(std::string(32, 'x'));
	EXPECT_EQ(std::string(32, 'x'), list.GetFileName());
	// The limit is 32 characters. A longer name keeps its first 29 and gains three dots, so the
	// result is again 32 long.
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
	// The target has just a global bank. Copy must supply the program list it lacks, ending with
	// two banks.
	partial.Copy(list);
	EXPECT_STREQ("Copied", partial.GetProgramList()->GetProgram(8)->GetProgramName());
	EXPECT_EQ(2, partial.GetNumBanks());
}

TEST_F(ProgramTest, TemplateTimbreCopiesTheSynthPartOnly)
{
	CProgram source;
	CProgram target;
	source.Clear();
	target.Clear();
	uint8_t* from = source.GetDataPtr() + 16;  // timbre 1
	// Gives each byte its own value, 0x80 to 0xDF, so a copy shifted by one byte cannot pass.
	for (int i = 0; i < 96; ++i)
		from[i] = static_cast<uint8_t>(0x80 + i);
	const tagProgramRecord before = target.GetRecord();

	// Timbres are counted from 0 here, so this copies timbre 1 of the source to timbre 2 of the
	// target.
	ASSERT_TRUE(CopyTemplateTimbre(&target, 1, &source, 0));
	const uint8_t* to = target.GetDataPtr() + 16 + 96;  // timbre 2
	// Of the 96 bytes of a timbre the first 92 are copied.
	EXPECT_EQ(0, std::memcmp(to, from, 92));
	// The EQ bytes and everything outside the timbre stay the target's.
	EXPECT_EQ(0, std::memcmp(to + 92, before.m_auData + 16 + 96 + 92, 4));
	// These two checks cover the rest of the block: bytes 0 to 111 before timbre 2 and 208 to 351
	// after it.
	EXPECT_EQ(0, std::memcmp(target.GetDataPtr(), before.m_auData, 16 + 96));
	EXPECT_EQ(0, std::memcmp(target.GetDataPtr() + 208, before.m_auData + 208, 352 - 208));

	uint8_t templ[96];
	// The fill value differs from the source bytes, so byte 92 reveals whether the copy into a
	// plain buffer ran too far.
	std::memset(templ, 0x11, sizeof(templ));
	ASSERT_TRUE(CopyTemplateTimbre(templ, &source, 0));
	EXPECT_EQ(0, std::memcmp(templ, from, 92));
	EXPECT_EQ(0x11, templ[92]);
	uint8_t copy[96] = {};
	// The remaining forms go from buffer to buffer and from buffer to program, carrying the same
	// 92 bytes on.
	ASSERT_TRUE(CopyTemplateTimbre(copy, templ));
	EXPECT_EQ(0, std::memcmp(copy, from, 92));
	CProgram third;
	third.Clear();
	ASSERT_TRUE(CopyTemplateTimbre(&third, 0, copy));
	EXPECT_EQ(0, std::memcmp(third.GetDataPtr() + 16, from, 92));

	// A timbre of 2 or -1 or a null source must be refused before anything is written, which the
	// comparison of the whole record confirms.
	const tagProgramRecord kept = target.GetRecord();
	EXPECT_FALSE(CopyTemplateTimbre(&target, 2, &source, 0));
	EXPECT_FALSE(CopyTemplateTimbre(&target, 0, &source, -1));
	EXPECT_FALSE(CopyTemplateTimbre(&target, 0, static_cast<const uint8_t*>(nullptr)));
	EXPECT_EQ(0, std::memcmp(&kept, &target.GetRecord(), sizeof(kept)));
}

TEST_F(ProgramTest, VersionOneConversionMapsPcmWavesOfPcmTimbres)
{
	CDoviProgramAccessor* accessor = DoviGetProgramAccessor();
	ASSERT_NE(nullptr, accessor);
	CProgram program;
	program.Clear();
	// Timbre 1 plays PCM wave 31 (no exact equivalent), timbre 2 an analogue wave with the same number.
	accessor->SetParameter(&program, ComId(2, 19, 0), 6);
	accessor->SetParameter(&program, ComId(2, 24, 0), 31);
	accessor->SetParameter(&program, ComId(2, 24, 1), 31);
	accessor->SetParameter(&program, ComId(2, 19, 1), 0);
	// Confirms the starting values first, since a rejected write would make the conversion checks
	// meaningless.
	ASSERT_EQ(6, accessor->GetParameter(&program, ComId(2, 19, 0)));
	ASSERT_EQ(31, accessor->GetParameter(&program, ComId(2, 24, 0)));
	ASSERT_EQ(0, accessor->GetParameter(&program, ComId(2, 19, 1)));
	// Read back instead of assumed to be 31, so the later check asks simply that the conversion
	// leaves this timbre alone.
	const int32_t otherWave = accessor->GetParameter(&program, ComId(2, 24, 1));

	// Loading runs only the 2 -> 3 step: a version-1 program keeps its PCM numbers.
	program.SetParameterVersion(1);
	CProgramParameterConverter loader(&program);
	loader.Execute();
	// Execute raises the version to 3 although the wave numbers stay as they were.
	EXPECT_EQ(3, program.GetParameterVersion());
	EXPECT_EQ(31, accessor->GetParameter(&program, ComId(2, 24, 0)));

	CProgramParameterConverter converter(&program);
	// The program is now at version 3, which this step refuses; the version must be set back
	// before it can run.
	EXPECT_FALSE(converter.Convert1To2());
	program.SetParameterVersion(1);
	ASSERT_TRUE(converter.Convert1To2());
	EXPECT_EQ(2, program.GetParameterVersion());
	// Wave 31 becomes 2, a substitute, and the converter records this as a loss.
	EXPECT_EQ(2, accessor->GetParameter(&program, ComId(2, 24, 0)));
	EXPECT_EQ(otherWave, accessor->GetParameter(&program, ComId(2, 24, 1)));
	EXPECT_TRUE(converter.HasPcmLoss());

	// Wave 0 maps to 28 exactly.
	accessor->SetParameter(&program, ComId(2, 24, 0), 0);
	// Version 0 is accepted by the same step as version 1.
	program.SetParameterVersion(0);
	ASSERT_TRUE(converter.Convert1To2());
	EXPECT_EQ(28, accessor->GetParameter(&program, ComId(2, 24, 0)));
	// The same converter reported a loss before, so each run must start with the flag cleared.
	EXPECT_FALSE(converter.HasPcmLoss());
}
