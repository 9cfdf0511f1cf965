#include "sounddata/BankList.h"
#include "sounddata/BlockAccessor.h"
#include "sounddata/DoviParamFunc.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	ParamFuncInitialize();
	return 0;
}

// Arbitrary bytes as a clipboard or drag payload, pasted with every type and the header's numbers,
// then cut again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
	if (uSize > (1u << 20))
		return 0;
	static CBankList s_list;
	if (s_list.GetNumBanks() == 0)
		s_list.ResetToFreshBanks();
	CBankList* pList = &s_list;
	CBlockAccessor accessor;
	CBlockData block(pData, static_cast<int32_t>(uSize));
	char name[32];
	block.GetBlockTypeString(name, sizeof(name));
	const uint32_t program = block.GetBlockProgramNumber();
	const uint32_t timbre = block.GetBlockTimbreNumber();
	for (uint32_t type = 0; type <= CBlockAccessor::kNumTypes; ++type)
	{
		accessor.SetBlockData(pList, &block, type, program, timbre, block.GetBlockIndex());
		accessor.GetBlockData(pList, type, program, timbre, 0);
	}
	return 0;
}
