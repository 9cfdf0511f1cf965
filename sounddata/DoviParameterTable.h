#pragma once

#include "sounddata/DoviParameterDescriptor.h"
#include "sounddata/DoviParameterId.h"

#include <cstdint>

// Abstract descriptor table: rows are found by group and index, never by name.
class CDoviParameterTable
{
public:
    CDoviParameterTable() = default;
    virtual ~CDoviParameterTable() = default;

    CDoviParameterTable(const CDoviParameterTable&) = delete;
    CDoviParameterTable& operator=(const CDoviParameterTable&) = delete;

    virtual const tagDoviParameterDescriptor* GetDescriptor(const tagDoviCommonParamId& id) const = 0;
    virtual uint32_t GetNumDescriptorsInGroup(uint32_t group) const;
    virtual uint32_t GetNumParameterGroups() const;
};
