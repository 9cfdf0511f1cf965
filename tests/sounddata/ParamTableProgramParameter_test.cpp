/*
 * Exercises the free functions that set and get a program parameter, first without the parameter
 * engine and then between ParamFuncInitialize and ParamFuncUninitialize. A parameter can be named
 * by an instrument address of two bytes or by group, row and timbre, and both forms must end at
 * the same byte of the program block.
 */
#include "sounddata/DoviParamFunc.h"
#include "sounddata/DoviProgramParameter.h"
#include "sounddata/Program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

class ParamTableProgramParameter : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite. A value already in the environment wins;
    // otherwise the path of this source is cut at its last "/tests/", so
    // /work/tests/sounddata/x.cpp leads to /work/resources.
    static void SetUpTestSuite()
    {
        if (std::getenv("LYRANT_RESOURCES") == nullptr) {
            const std::string source = __FILE__;
            setenv("LYRANT_RESOURCES", (source.substr(0, source.rfind("/tests/")) + "/resources").c_str(), 1);
        }
    }

    CProgram m_mProgram;
};

} // namespace

TEST_F(ParamTableProgramParameter, NothingHappensWithoutTheEngine)
{
    // Timbre 2 starts at 16 + 96, and its filter cutoff lies 30 bytes in, at byte 142.
    const auto before = m_mProgram.GetDataPtr()[16 + 96 + 30];
    EXPECT_FALSE(SetProgramParameter(&m_mProgram, 0x21u, 0x32u, 10));
    EXPECT_FALSE(SetProgramParameter(&m_mProgram, 2u, 36u, 1u, 10));
    EXPECT_FALSE(SetProgramParameterDirect(&m_mProgram, 0x21u, 0x32u, 10));
    EXPECT_EQ(m_mProgram.GetDataPtr()[16 + 96 + 30], before);
    EXPECT_EQ(GetProgramParameter(&m_mProgram, 0x21u, 0x32u), 0);
}

TEST_F(ParamTableProgramParameter, InstrumentAndEditorAddressesReachTheSameField)
{
    ParamFuncInitialize();
    uint8_t* block = m_mProgram.GetDataPtr();
    // "Filter 1 Cutoff" of timbre 2.
    EXPECT_TRUE(SetProgramParameter(&m_mProgram, 0x21u, 0x32u, 200));
    // The plain setter clips 200 to the row's maximum of 127.
    EXPECT_EQ(block[16 + 96 + 30], 127);
    EXPECT_EQ(GetProgramParameter(&m_mProgram, 2u, 36u, 1u), 127);
    EXPECT_TRUE(SetProgramParameterDirect(&m_mProgram, 0x21u, 0x32u, 200));
    // The direct setter stores the raw 200. The direct getter returns it unchanged, while the
    // plain getter clips on reading.
    EXPECT_EQ(block[16 + 96 + 30], 200);
    EXPECT_EQ(GetProgramParameterDirect(&m_mProgram, 0x21u, 0x32u), 200);
    EXPECT_EQ(GetProgramParameter(&m_mProgram, 0x21u, 0x32u), 127);
    EXPECT_EQ(block[16 + 30], 0); // timbre 1 untouched

    // "Long Ribbon Scale SW".
    EXPECT_TRUE(SetProgramParameter(&m_mProgram, 0u, 48u, 0u, 1));
    EXPECT_EQ(GetProgramParameter(&m_mProgram, 0x70u, 0x05u), 1);
    EXPECT_EQ(block[347] & 0x80, 0x80);
    // The engine is shared by the whole process, so leaving it up would break the test that
    // expects it to be absent.
    ParamFuncUninitialize();
}

TEST_F(ParamTableProgramParameter, UnknownAddressesAnswerNothing)
{
    ParamFuncInitialize();
    EXPECT_FALSE(SetProgramParameter(&m_mProgram, 0x31u, 0x00u, 1));
    EXPECT_FALSE(SetProgramParameter(&m_mProgram, 0xFFu, 0xFFu, 1));
    EXPECT_EQ(GetProgramParameterDirect(&m_mProgram, 0x31u, 0x00u), 0);
    EXPECT_FALSE(SetProgramParameter(&m_mProgram, 9u, 0u, 0u, 1));
    // Group 2 has 111 rows, numbered 0 to 110, so this is the first index past the end.
    EXPECT_FALSE(SetProgramParameter(&m_mProgram, 2u, 111u, 0u, 1));
    EXPECT_FALSE(SetProgramParameter(nullptr, 0x21u, 0x32u, 1));
    EXPECT_EQ(GetProgramParameter(nullptr, 2u, 36u, 0u), 0);
    ParamFuncUninitialize();
}
