/*
 * Gives the base answers, no effect types and no parameters, for tables that don't override the
 * counts.
 */
#include "sounddata/DoviFxParameterTable.h"

uint32_t CDoviFxParameterTable::GetNumFxTypes() const
{
    return 0;
}

uint32_t CDoviFxParameterTable::GetNumFxParams(uint32_t) const
{
    return 0;
}
