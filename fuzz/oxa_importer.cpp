/*
 * Runs each input through ImportX2736Library on a new CBankList, so no state carries over in the
 * list, and treats CDoviFileException as an ordinary rejection.
 */
#include "foundation/IxoStream.h"
#include "sounddata/BankList.h"
#include "sounddata/DoviException.h"
#include "sounddata/DoviParamFunc.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	ParamFuncInitialize();
	return 0;
}

// Arbitrary bytes as an Oxa library.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
	CBankList list;
	CIxoMemoryInputStream input(pData, uSize);
	try
	{
		list.ImportX2736Library(input);
	}
	catch (const CDoviFileException&)
	{
	}
	return 0;
}
