/*
 * Tries the same bytes in two formats, each with its own stream and its own try block, so a
 * rejected program chunk does not keep the program set from being read. Only a program that loaded
 * is written back.
 */
#include "foundation/IxoStream.h"
#include "sounddata/DoviException.h"
#include "sounddata/DoviParamFunc.h"
#include "sounddata/ProgramList.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	ParamFuncInitialize();
	return 0;
}

// Arbitrary bytes as a program file and as a program-set chunk.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
	CProgram program;
	CIxoMemoryInputStream input(pData, uSize);
	try
	{
		program.ReadProgramChunk(input);
		CIxoMemoryOutputStream output(0, 1024);
		program.WriteProgramChunk(output);
	}
	catch (const CDoviFileException&)
	{
	}
	CProgramList list;
	CIxoMemoryInputStream set(pData, uSize);
	try
	{
		list.ReadProgramSet(set);
	}
	catch (const CDoviFileException&)
	{
	}
	return 0;
}
