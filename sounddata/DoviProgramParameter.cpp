/*
 * Reads and writes one program parameter through the process-wide accessor, addressed either by
 * instrument section and number or by editor group, index and timbre. Each call first resolves the
 * accessor and checks the address, then calls the clipped or the direct accessor method. The
 * accessor and converter are fetched anew on each call, since they exist only between start-up and
 * shutdown. CProgram has to be a complete type here because its pointer converts to
 * CDoviProgramData*.
 */
#include "sounddata/DoviProgramParameter.h"

#include "sounddata/DoviParamFunc.h"
#include "sounddata/DoviProgramAccessor.h"
#include "sounddata/Program.h"
#include "sounddata/X7358IdConverter.h"

namespace
{

// The accessor and the editor address of an instrument address; null when either is missing.
CDoviProgramAccessor* Resolve(CProgram* pProgram, uint32_t uSection, uint32_t uNumber, tagDoviCommonParamId& id)
{
    CDoviProgramAccessor* pAccessor = DoviGetProgramAccessor();
    CDoviIdConverter* pConverter = DoviGetIdConverter();
    // All three are tested before the conversion, so a call made before start-up or after shutdown
    // fails quietly.
    if (pProgram == nullptr || pAccessor == nullptr || pConverter == nullptr) {
        return nullptr;
    }
    tagDoviDeviceParamId device = DevId(uSection, uNumber);
    // The converter alone decides whether the address is known; id is meaningful only when the
    // result is not null.
    return pConverter->DeviceToCommon(device, id) ? pAccessor : nullptr;
}

// Here the table decides: the address must have a row. A row marked unsupported still resolves, so
// the setter answers true for it.
CDoviProgramAccessor* Resolve(CProgram* pProgram, const tagDoviCommonParamId& id)
{
    CDoviProgramAccessor* pAccessor = DoviGetProgramAccessor();
    if (pProgram == nullptr || pAccessor == nullptr || pAccessor->GetDescriptor(id) == nullptr) {
        return nullptr;
    }
    return pAccessor;
}

using SetterFn = void (CDoviProgramAccessor::*)(CDoviProgramData*, const tagDoviCommonParamId&, int32_t);
using GetterFn = int32_t (CDoviProgramAccessor::*)(CDoviProgramData*, const tagDoviCommonParamId&);

// Shared by the normal and direct setters. Calling a virtual method through a member pointer still
// dispatches to the derived class, so its overrides run.
bool SetByDevice(CProgram* pProgram, uint32_t uSection, uint32_t uNumber, int32_t iValue, SetterFn pSet)
{
    tagDoviCommonParamId id{};
    CDoviProgramAccessor* pAccessor = Resolve(pProgram, uSection, uNumber, id);
    if (pAccessor == nullptr) {
        return false;
    }
    (pAccessor->*pSet)(pProgram, id, iValue);
    return true;
}

// The 0 given on failure cannot be told apart from a parameter whose value is 0.
int32_t GetByDevice(CProgram* pProgram, uint32_t uSection, uint32_t uNumber, GetterFn pGet)
{
    tagDoviCommonParamId id{};
    CDoviProgramAccessor* pAccessor = Resolve(pProgram, uSection, uNumber, id);
    return pAccessor != nullptr ? (pAccessor->*pGet)(pProgram, id) : 0;
}

} // namespace

bool SetProgramParameter(CProgram* pProgram, uint32_t uSection, uint32_t uNumber, int32_t iValue)
{
    // The accessor has two SetParameter overloads; the SetterFn parameter type selects the one
    // taking a packed address.
    return SetByDevice(pProgram, uSection, uNumber, iValue, &CDoviProgramAccessor::SetParameter);
}

int32_t GetProgramParameter(CProgram* pProgram, uint32_t uSection, uint32_t uNumber)
{
    return GetByDevice(pProgram, uSection, uNumber, &CDoviProgramAccessor::GetParameter);
}

// Argument count alone separates this from the instrument-address form: with 1, 2, 3 after the
// program, the setter means section 1, number 2, value 3, while the getter means group 1, index 2,
// timbre 3.
bool SetProgramParameter(CProgram* pProgram, uint32_t uGroup, uint32_t uIndex, uint32_t uSub, int32_t iValue)
{
    const tagDoviCommonParamId id = ComId(uGroup, uIndex, uSub);
    CDoviProgramAccessor* pAccessor = Resolve(pProgram, id);
    if (pAccessor == nullptr) {
        return false;
    }
    pAccessor->SetParameter(pProgram, id, iValue);
    return true;
}

int32_t GetProgramParameter(CProgram* pProgram, uint32_t uGroup, uint32_t uIndex, uint32_t uSub)
{
    const tagDoviCommonParamId id = ComId(uGroup, uIndex, uSub);
    CDoviProgramAccessor* pAccessor = Resolve(pProgram, id);
    return pAccessor != nullptr ? pAccessor->GetParameter(pProgram, id) : 0;
}

// Same resolving as the normal form; only the accessor method differs.
bool SetProgramParameterDirect(CProgram* pProgram, uint32_t uSection, uint32_t uNumber, int32_t iValue)
{
    return SetByDevice(pProgram, uSection, uNumber, iValue, &CDoviProgramAccessor::SetParameterDirect);
}

int32_t GetProgramParameterDirect(CProgram* pProgram, uint32_t uSection, uint32_t uNumber)
{
    return GetByDevice(pProgram, uSection, uNumber, &CDoviProgramAccessor::GetParameterDirect);
}
