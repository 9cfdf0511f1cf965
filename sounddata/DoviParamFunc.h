#pragma once

#include "sounddata/DoviHost.h"
#include "sounddata/DoviParameterDescriptor.h"
#include "sounddata/DoviSingleton.h"

#include <cstdint>

class CDoviProgramAccessor;
class CDoviGlobalAccessor;
class CDoviIdConverter;
class CX7358ProgramAccessor;
class CX7358GlobalAccessor;
class CX7358IdConverter;
class CX7358ParameterTable;
class CX7358FxParameterTable;

using CDoviProgramAccessorSingleton = CDoviSingleton<CX7358ProgramAccessor>;
using CDoviGlobalAccessorSingleton = CDoviSingleton<CX7358GlobalAccessor>;
using CDoviIdConverterSingleton = CDoviSingleton<CX7358IdConverter>;

// Start-up and shutdown of the parameter engine: the tables, the value-name table, the converter
// and the two accessors.
void ParamFuncInitialize();
void ParamFuncUninitialize();

CDoviIdConverter* DoviCreateIdConverter();
CDoviProgramAccessor* DoviCreateProgramAccessor();
CDoviGlobalAccessor* DoviCreateGlobalAccessor();
void DoviDestroyGlobalAccessor();
void DoviDestroyProgramAccessor();
void DoviDestroyIdConverter();

// The process-wide objects; null before start-up and after shutdown.
CDoviProgramAccessor* DoviGetProgramAccessor();
CDoviGlobalAccessor* DoviGetGlobalAccessor();
CDoviIdConverter* DoviGetIdConverter();

// The engine-wide tables made by ParamFuncInitialize; null outside it.
const CX7358ParameterTable* DoviGetParameterTable();
const CX7358FxParameterTable* DoviGetFxParameterTable();

void DoviSetHost(CDoviHost* pHost);
CDoviHost* DoviGetHost();

// The program row of an instrument address, null when the address is unknown.
const tagDoviParameterDescriptor* GetParameterDescriptor(uint32_t uSection, uint32_t uNumber);

