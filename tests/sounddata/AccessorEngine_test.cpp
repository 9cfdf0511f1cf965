/*
 * Checks that the process-wide accessor objects follow reference counting between start-up and
 * shutdown, and that a program block works without them; each test first asserts that no accessor
 * exists, so a test must release whatever it creates.
 */
#include "sounddata/DoviGlobalAccessor.h"
#include "sounddata/DoviParamFunc.h"
#include "sounddata/X7358IdConverter.h"
#include "sounddata/X7358ProgramAccessor.h"
#include "sounddata/X7358ProgramData.h"

#include <gtest/gtest.h>

#include <string>

TEST(AccessorEngine, StartUpMakesAndShutdownReleasesTheProcessWideObjects)
{
	ASSERT_EQ(DoviGetProgramAccessor(), nullptr);
	EXPECT_EQ(GetParameterDescriptor(0x21, 0x32), nullptr);

	ParamFuncInitialize();
	ASSERT_NE(DoviGetProgramAccessor(), nullptr);
	ASSERT_NE(DoviGetGlobalAccessor(), nullptr);
	ASSERT_NE(DoviGetIdConverter(), nullptr);
	CDoviProgramAccessor* pFirst = DoviGetProgramAccessor();
	EXPECT_EQ(DoviCreateProgramAccessor(), pFirst) << "a second creation adds a reference";
	// The count is two here, one from start-up and one from the extra creation, so this release
	// must leave the same object in place for the lookup below.
	DoviDestroyProgramAccessor();
	EXPECT_EQ(DoviGetProgramAccessor(), pFirst);

	const tagDoviParameterDescriptor* pRow = GetParameterDescriptor(0x21, 0x32);
	ASSERT_NE(pRow, nullptr);
	EXPECT_EQ(std::string(pRow->name), "Filter 1 Cutoff");
	EXPECT_EQ(GetParameterDescriptor(0x31, 0x32), nullptr);

	ParamFuncUninitialize();
	EXPECT_EQ(DoviGetProgramAccessor(), nullptr);
	EXPECT_EQ(DoviGetGlobalAccessor(), nullptr);
	EXPECT_EQ(DoviGetIdConverter(), nullptr);
	DoviDestroyIdConverter();
	EXPECT_EQ(DoviGetIdConverter(), nullptr) << "a release without a reference does nothing";
}

TEST(AccessorEngine, RecordsReachTheirOscillatorRowsBeforeStartUp)
{
	ASSERT_EQ(DoviGetProgramAccessor(), nullptr);
	CX7358ProgramData program;
	uint8_t* pTimbre = program.GetDataPtr() + 16;
	pTimbre[16] = 0x04;  // formant wave
	pTimbre[18] = 80;
	// The call reads the timbre bytes set above, so wave and control value must be stored first;
	// the 80 then appears in slot 9.
	program.OnInitializeOscCtrlValue();
	EXPECT_EQ(program.GetOscCtrlMemory(0, 9), 80);
}
