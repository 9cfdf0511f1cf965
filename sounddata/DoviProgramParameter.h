#pragma once

#include <cstdint>

class CProgram;

// One parameter of a program through the process-wide accessor. The instrument-address forms go
// through the id converter. Getters answer 0 and setters false when the accessor (or converter)
// does not exist, the program is null or the address is unknown; the setters answer true otherwise.

// Clipped, with the dependency rules.
bool SetProgramParameter(CProgram* pProgram, uint32_t uSection, uint32_t uNumber, int32_t iValue);
int32_t GetProgramParameter(CProgram* pProgram, uint32_t uSection, uint32_t uNumber);
bool SetProgramParameter(CProgram* pProgram, uint32_t uGroup, uint32_t uIndex, uint32_t uSub, int32_t iValue);
int32_t GetProgramParameter(CProgram* pProgram, uint32_t uGroup, uint32_t uIndex, uint32_t uSub);

// Unclipped, without the dependency rules.
bool SetProgramParameterDirect(CProgram* pProgram, uint32_t uSection, uint32_t uNumber, int32_t iValue);
int32_t GetProgramParameterDirect(CProgram* pProgram, uint32_t uSection, uint32_t uNumber);
