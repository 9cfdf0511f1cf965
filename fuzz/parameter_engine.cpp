/*
 * Drives the program and global accessors over their whole address range, and past its ends, on
 * data blocks filled from the input. The same leading bytes serve as the value to write and as the
 * start of both blocks. Each write stays in its block, so later addresses are queried against data
 * that earlier writes have changed.
 */
#include "sounddata/DoviGlobalAccessor.h"
#include "sounddata/DoviParamFunc.h"
#include "sounddata/X7358GlobalData.h"
#include "sounddata/X7358GlobalParameterTable.h"
#include "sounddata/X7358ProgramAccessor.h"
#include "sounddata/X7358ProgramData.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	ParamFuncInitialize();
	return 0;
}

namespace
{
// Every query of every address, with timbres past the second and indices past the last row, then a
// write of a value taken from the input.
void ExerciseProgram(CDoviProgramAccessor& accessor, CX7358ProgramData& program, int32_t value)
{
	char text[40];
	// The bounds here are inclusive on purpose: with 3 groups, group 3 is asked for too, and its
	// descriptor count is requested as well.
	for (uint32_t group = 0; group <= accessor.GetNumParameterGroups(); ++group) {
		for (uint32_t sub = 0; sub < 3; ++sub) {
			for (uint32_t index = 0; index <= accessor.GetNumDescriptorsInGroup(group); ++index) {
				const tagDoviCommonParamId id = ComId(group, index, sub);
				accessor.GetParameter(&program, id);
				accessor.GetParameterValueString(&program, id, text, sizeof(text));
				// The size of 7 is smaller than the buffer, so long value texts meet the limit.
				accessor.GetParameterValueString(&program, id, value, text, 7);
				accessor.GetParameterName(&program, id);
				accessor.IsEnable(&program, id);
				accessor.IsVisible(&program, id);
				accessor.GetFxParamKnobAssignable(&program, id);
				// Writing comes last so that the queries above see the address before its change.
				accessor.SetParameter(&program, id, value);
			}
		}
	}
}

void ExerciseGlobal(CDoviGlobalAccessor& accessor, CX7358GlobalData& global, int32_t value)
{
	char text[40];
	for (uint32_t group = 0; group <= kX7358NumGlobalGroups; ++group) {
		for (uint32_t index = 0; index <= accessor.GetNumDescriptorsInGroup(group); ++index) {
			const tagDoviGlobalParamId id = GlobalId(group, index);
			accessor.GetParameterValueString(&global, id, text, sizeof(text));
			accessor.IsEnable(&global, id);
			accessor.SetParameter(&global, id, value);
		}
	}
}
} // namespace

// Arbitrary bytes as a program block (352 bytes, the rest zero) and as a global block.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
	CDoviProgramAccessor* pProgramAccessor = DoviGetProgramAccessor();
	CDoviGlobalAccessor* pGlobalAccessor = DoviGetGlobalAccessor();
	if (pProgramAccessor == nullptr || pGlobalAccessor == nullptr)
		return 0;
	int32_t value = 0;
	// Inputs under four bytes leave the value at 0.
	if (uSize >= sizeof(value))
		std::memcpy(&value, pData, sizeof(value));

	CX7358ProgramData program;
	// A longer input is cut to the block size: 400 bytes copy only the first 352.
	std::memcpy(program.GetDataPtr(), pData, uSize < kX7358ProgramBlockSize ? uSize : kX7358ProgramBlockSize);
	// Must follow the copy, as it works on the program that the input has just filled.
	program.OnInitializeOscCtrlValue();
	ExerciseProgram(*pProgramAccessor, program, value);

	CX7358GlobalData global;
	std::memcpy(global.GetDataPtr(), pData, uSize < kX7358GlobalBlockSize ? uSize : kX7358GlobalBlockSize);
	ExerciseGlobal(*pGlobalAccessor, global, value);
	return 0;
}
