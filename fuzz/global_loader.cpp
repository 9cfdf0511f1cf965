/*
 * Loads the input into a fresh CGlobal and, if LoadChunk accepts it, saves it again; a
 * CDoviFileException from either step is a normal outcome.
 */
#include "foundation/IxoStream.h"
#include "sounddata/DoviException.h"
#include "sounddata/DoviParamFunc.h"
#include "sounddata/Global.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	ParamFuncInitialize();
	return 0;
}

// Arbitrary bytes as a global file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
	CGlobal global;
	CIxoMemoryInputStream input(pData, uSize);
	try
	{
		global.LoadChunk(input);
		CIxoMemoryOutputStream output(0, 256);
		global.SaveChunk(output);
	}
	catch (const CDoviFileException&)
	{
	}
	return 0;
}
