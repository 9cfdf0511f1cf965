#pragma once

#include <cstdint>

// One effect type: its defaults for the ribbon assignment and the rules that tie its parameters
// together. Parameter numbers count 0 to 19 within the effect.
struct tagDoviFxTypeDescriptor
{
    const char* name;
    int32_t reserved1;          // always 0
    int32_t ribbonDefault;      // written to the ribbon assignment row when the type is chosen
    int32_t polarityDefault;    // written to the polarity row
    int32_t reserved2;          // always 0
    int32_t timePair;           // tempo-synchronised time pair present
    int32_t timeFree;           // parameter used while the time sync switch is off
    int32_t timeSynced;         // parameter used while it is on
    int32_t timeSyncSwitch;     // parameter number of the time sync switch
    int32_t lfoPair;            // tempo-synchronised LFO pair present
    int32_t lfoSyncSwitch;      // parameter number of the LFO sync switch
    int32_t lfoFree;            // parameter used while the LFO sync switch is off
    int32_t lfoSynced;          // parameter used while it is on
    int32_t sourceFlag;         // modulation-source switch present
    int32_t sourceSwitch;       // its parameter number
    int32_t gateFlag;           // gated parameter present
    int32_t gateSwitch;         // parameter number of the switch that enables the parameter after it
};

// One effect parameter of one effect type. Rows past the last named one are empty.
struct tagDoviFxParamDescriptor
{
    const char* name;           // null in empty rows
    uint32_t visible;
    int32_t minimum;
    int32_t maximum;
    int32_t centre;             // stored bias
    uint32_t assignable;        // may be the target of the long-ribbon assignment
    uint32_t kind;              // kDoviKind...
    int32_t defaultValue;       // shown value written when the type is chosen
    const char* key;            // value-name key
};

// Abstract effect table.
class CDoviFxParameterTable
{
public:
    CDoviFxParameterTable() = default;
    virtual ~CDoviFxParameterTable() = default;

    CDoviFxParameterTable(const CDoviFxParameterTable&) = delete;
    CDoviFxParameterTable& operator=(const CDoviFxParameterTable&) = delete;

    virtual const tagDoviFxTypeDescriptor* GetFxTypeDescriptor(uint32_t type, bool flag = false) const = 0;
    virtual const tagDoviFxParamDescriptor* GetFxParamDescriptor(uint32_t type, uint32_t param,
                                                                 bool flag = false) const = 0;
    virtual uint32_t GetNumFxTypes() const;
    virtual uint32_t GetNumFxParams(uint32_t type) const;
};
