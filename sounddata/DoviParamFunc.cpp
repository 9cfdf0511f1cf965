/*
 * Builds and tears down the engine's process-wide objects and hands out pointers to them.
 * ParamFuncInitialize must run before the lookups can give results, and ParamFuncUninitialize ends
 * the life of what it made. A descriptor lookup uses two of these objects in turn: the converter
 * changes the instrument's address into the editor's, and the program accessor finds the row for
 * it. The host pointer is kept apart from this cycle.
 */
#include "sounddata/DoviParamFunc.h"

#include "foundation/IxoDebug.h"
#include "foundation/VemoStringTable.h"
#include "sounddata/DoviGlobalAccessor.h"
#include "sounddata/X7358FxParameterTable.h"
#include "sounddata/X7358IdConverter.h"
#include "sounddata/X7358ParameterTable.h"
#include "sounddata/X7358ProgramAccessor.h"
#include "sounddata/X7358StringTable.h"

#include <memory>

namespace
{
std::unique_ptr<CX7358ParameterTable> s_pParameterTable;
std::unique_ptr<CX7358FxParameterTable> s_pFxParameterTable;
bool s_bStringTableCreated = false;
CDoviHost* s_pHost = nullptr;
} // namespace

void ParamFuncInitialize()
{
	// A second call replaces both tables and frees the former ones, so pointers obtained from the
	// table getters earlier would dangle.
	s_pParameterTable = std::make_unique<CX7358ParameterTable>();
	s_pFxParameterTable = std::make_unique<CX7358FxParameterTable>();
	// Without the resource every list value shows its index; the engine still runs.
	s_bStringTableCreated = CVemoStringTableSingleton<CX7358StringTable>::CreateInstance() != nullptr;
	DoviCreateIdConverter();
	DoviCreateProgramAccessor();
	DoviCreateGlobalAccessor();
}

void ParamFuncUninitialize()
{
	// Reverse order of creation: the tables go last, so they can still be reached through their
	// getters while the accessors and the converter are destroyed.
	DoviDestroyGlobalAccessor();
	DoviDestroyProgramAccessor();
	DoviDestroyIdConverter();
	// The string table is destroyed only if its creation succeeded, and clearing the flag makes a
	// repeated call skip this step.
	if (s_bStringTableCreated)
		CVemoStringTableSingleton<CX7358StringTable>::DestroyInstance();
	s_bStringTableCreated = false;
	s_pFxParameterTable.reset();
	s_pParameterTable.reset();
}

CDoviIdConverter* DoviCreateIdConverter()
{
	return CDoviIdConverterSingleton::CreateInstance();
}

CDoviProgramAccessor* DoviCreateProgramAccessor()
{
	return CDoviProgramAccessorSingleton::CreateInstance();
}

CDoviGlobalAccessor* DoviCreateGlobalAccessor()
{
	return CDoviGlobalAccessorSingleton::CreateInstance();
}

void DoviDestroyGlobalAccessor()
{
	CDoviGlobalAccessorSingleton::DestroyInstance();
}

void DoviDestroyProgramAccessor()
{
	CDoviProgramAccessorSingleton::DestroyInstance();
}

void DoviDestroyIdConverter()
{
	CDoviIdConverterSingleton::DestroyInstance();
}

CDoviProgramAccessor* DoviGetProgramAccessor()
{
	return CDoviProgramAccessorSingleton::GetInstance();
}

CDoviGlobalAccessor* DoviGetGlobalAccessor()
{
	return CDoviGlobalAccessorSingleton::GetInstance();
}

CDoviIdConverter* DoviGetIdConverter()
{
	return CDoviIdConverterSingleton::GetInstance();
}

const CX7358ParameterTable* DoviGetParameterTable()
{
	// Null before ParamFuncInitialize and after ParamFuncUninitialize; the caller doesn't own the
	// table.
	return s_pParameterTable.get();
}

const CX7358FxParameterTable* DoviGetFxParameterTable()
{
	return s_pFxParameterTable.get();
}

void DoviSetHost(CDoviHost* pHost)
{
	IxoDebugPrintf("DoviSetHost %p -> %p", static_cast<void*>(s_pHost), static_cast<void*>(pHost));
	// The host is not owned, and ParamFuncUninitialize leaves this pointer as it is, so a host
	// that goes away must be replaced with null by a call here.
	s_pHost = pHost;
}

CDoviHost* DoviGetHost()
{
	return s_pHost;
}

namespace
{
// The editor's address of an instrument address, through the process-wide converter.
bool ToCommonId(uint32_t uSection, uint32_t uNumber, tagDoviCommonParamId& id)
{
	CDoviIdConverter* pConverter = DoviGetIdConverter();
	tagDoviDeviceParamId device = DevId(uSection, uNumber);
	// Without a converter the call is skipped and id stays as the caller set it.
	return pConverter != nullptr && pConverter->DeviceToCommon(device, id);
}
} // namespace

const tagDoviParameterDescriptor* GetParameterDescriptor(uint32_t uSection, uint32_t uNumber)
{
	CDoviProgramAccessor* pAccessor = DoviGetProgramAccessor();
	tagDoviCommonParamId id{};
	// Null therefore stands for a missing accessor or converter as well as for an address that has
	// no counterpart in the editor.
	if (pAccessor == nullptr || !ToCommonId(uSection, uNumber, id))
		return nullptr;
	return pAccessor->GetDescriptor(id);
}
