#include "foundation/IxoStream.h"
#include "sounddata/BankList.h"
#include "sounddata/DoviParamFunc.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	ParamFuncInitialize();
	return 0;
}

// Arbitrary bytes as a library of the sibling; every error comes back as a key.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
	CBankList list;
	CIxoMemoryInputStream input(pData, uSize);
	list.ImportX7359Library(input);
	return 0;
}
