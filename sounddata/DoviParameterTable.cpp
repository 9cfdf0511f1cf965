/*
 * Defaults that a concrete table can override: zero rows for a group and ten groups.
 */
#include "sounddata/DoviParameterTable.h"

uint32_t CDoviParameterTable::GetNumDescriptorsInGroup(uint32_t) const
{
    return 0;
}

uint32_t CDoviParameterTable::GetNumParameterGroups() const
{
    return 10;
}
