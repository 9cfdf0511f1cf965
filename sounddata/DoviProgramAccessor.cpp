/*
 * Turns a group, index and timbre address into a descriptor row and answers ranges, names, value
 * text and float conversions from that row. The two owned tables supply the rows, while the
 * program pointer is only passed along: its fields are reached through GetParameterDirect and
 * SetParameterDirect, which a derived class implements. Float and text forms go through the
 * virtual GetParameter, SetParameter, GetParameterMin and GetParameterMax, so overriding one of
 * those changes them too. A missing row yields a neutral default, not an error.
 */
#include "sounddata/DoviProgramAccessor.h"

#include "foundation/IxoDebug.h"
#include "sounddata/DoviValueText.h"

#include <cmath>

// Takes ownership of both tables. Neither may be null, because the lookups further down
// dereference them without a test.
CDoviProgramAccessor::CDoviProgramAccessor(std::unique_ptr<CDoviParameterTable> pTable,
                                           std::unique_ptr<CDoviFxParameterTable> pFxTable)
	: m_pTable(std::move(pTable)), m_pFxTable(std::move(pFxTable))
{
}

CDoviProgramAccessor::~CDoviProgramAccessor() = default;

int32_t CDoviProgramAccessor::GetParameter(CDoviProgramData* pData, const tagDoviCommonParamId& id)
{
	return GetParameterDirect(pData, id);
}

// No clipping happens at this level: iValue reaches SetParameterDirect as given, so limits have to
// come from an override or from the caller.
void CDoviProgramAccessor::SetParameter(CDoviProgramData* pData, const tagDoviCommonParamId& id, int32_t iValue)
{
	SetParameterDirect(pData, id, iValue);
}

float CDoviProgramAccessor::GetParameterByFloat(CDoviProgramData* pData, const tagDoviCommonParamId& id)
{
	return ParameterValueIntToFloat(pData, id, GetParameter(pData, id));
}

// Converts first and then stores through the virtual SetParameter, so whatever rules an override
// applies to whole numbers hold for floats as well.
void CDoviProgramAccessor::SetParameterByFloat(CDoviProgramData* pData, const tagDoviCommonParamId& id, float fValue)
{
	const int32_t value = ParameterValueFloatToInt(pData, id, fValue);
	IxoDebugPrintf("SetParameterByFloat: %.3f -> %d", static_cast<double>(fValue), value);
	SetParameter(pData, id, value);
}

float CDoviProgramAccessor::ParameterValueIntToFloat(CDoviProgramData* pData, const tagDoviCommonParamId& id,
                                                     int32_t iValue)
{
	// Divided by the maximum, not the range; a parameter whose maximum is 0 maps to 0.
	const int32_t maximum = GetParameterMax(pData, id);
	// An unknown address also ends here, since its maximum reads 0; the division below would
	// otherwise be by zero.
	if (maximum == 0)
		return 0.0f;
	// With minimum -63 and maximum 63, the value -63 gives 0, 0 gives 63 / 63 = 1 and 63 gives 126
	// / 63 = 2. A negative minimum therefore takes the result above 1.
	return static_cast<float>(iValue - GetParameterMin(pData, id)) / static_cast<float>(maximum);
}

// Reverses ParameterValueIntToFloat: scale by the maximum, cut the fraction toward zero, then add
// the minimum. With minimum -63 and maximum 63, 1.5 becomes trunc(94.5) = 94 and then 94 - 63 =
// 31.
int32_t CDoviProgramAccessor::ParameterValueFloatToInt(CDoviProgramData* pData, const tagDoviCommonParamId& id,
                                                       float fValue)
{
	const double scaled = std::trunc(static_cast<double>(GetParameterMax(pData, id)) * static_cast<double>(fValue));
	// The negated form also catches NaN, which fails both comparisons. Casting NaN or a double
	// outside the int32_t range would be undefined behaviour, so such input gives the minimum.
	if (!(scaled > -2147483648.0 && scaled < 2147483647.0))
		return GetParameterMin(pData, id);
	return static_cast<int32_t>(scaled) + GetParameterMin(pData, id);
}

bool CDoviProgramAccessor::GetParameterValueString(CDoviProgramData* pData, const tagDoviCommonParamId& id,
                                                   char* pBuffer, int32_t iSize)
{
	return GetParameterValueString(pData, id, GetParameter(pData, id), pBuffer, iSize);
}

// Formats a value the caller supplies, without reading the program for it. True means the buffer
// was usable, not that the address is known: an unknown address has no key and a minimum of 0, so
// iValue comes out as a plain decimal number.
bool CDoviProgramAccessor::GetParameterValueString(CDoviProgramData* pData, const tagDoviCommonParamId& id,
                                                   int32_t iValue, char* pBuffer, int32_t iSize)
{
	if (pBuffer == nullptr || iSize < 1)
		return false;
	// Leaves a terminated empty string even if the formatter writes nothing.
	pBuffer[0] = 0;
	// The minimum goes along because it decides the plus sign of plain numbers and the offset of
	// list entries.
	DoviFormatProgramValue(GetStringTableKey(pData, id), iValue, GetParameterMin(pData, id), pBuffer, iSize);
	return true;
}

const tagDoviParameterDescriptor* CDoviProgramAccessor::GetParameterDescriptor(const tagDoviCommonParamId& id)
{
	return GetDescriptor(id);
}

int32_t CDoviProgramAccessor::GetParameterMin(CDoviProgramData*, const tagDoviCommonParamId& id)
{
	return DoviRowField(GetDescriptor(id), &tagDoviParameterDescriptor::minimum, 0);
}

// Besides limiting values, the maximum is the scale of both float conversions, so an override here
// must suit them too.
int32_t CDoviProgramAccessor::GetParameterMax(CDoviProgramData*, const tagDoviCommonParamId& id)
{
	return DoviRowField(GetDescriptor(id), &tagDoviParameterDescriptor::maximum, 0);
}

// The bias between stored and shown value: with centre 64, a stored 70 is shown as 6. Unknown
// addresses have bias 0.
int32_t CDoviProgramAccessor::GetParameterCenter(CDoviProgramData*, const tagDoviCommonParamId& id)
{
	return DoviRowField(GetDescriptor(id), &tagDoviParameterDescriptor::centre, 0);
}

const char* CDoviProgramAccessor::GetParameterName(CDoviProgramData*, const tagDoviCommonParamId& id)
{
	// The template argument is spelled out because a bare nullptr would deduce a different T from
	// the const char* member and fail to compile.
	return DoviRowField<const char*>(GetDescriptor(id), &tagDoviParameterDescriptor::name, nullptr);
}

const char* CDoviProgramAccessor::GetStringTableKey(CDoviProgramData*, const tagDoviCommonParamId& id)
{
	return DoviRowField<const char*>(GetDescriptor(id), &tagDoviParameterDescriptor::key, nullptr);
}

// An unknown address answers kDoviKindNone, the same as a row that carries that kind.
uint32_t CDoviProgramAccessor::GetParameterType(CDoviProgramData*, const tagDoviCommonParamId& id)
{
	return DoviRowField(GetDescriptor(id), &tagDoviParameterDescriptor::kind, kDoviKindNone);
}

// A row can exist and still be unsupported, so a non-null GetDescriptor is not enough to show that
// the instrument has the field.
bool CDoviProgramAccessor::IsSupportedParameter(const tagDoviCommonParamId& id)
{
	const tagDoviParameterDescriptor* pRow = GetDescriptor(id);
	return pRow != nullptr && pRow->supported != 0;
}

// Looks at the automation flag alone; the supported flag is not consulted, so a caller that needs
// both must ask both.
bool CDoviProgramAccessor::IsAutomation(const tagDoviCommonParamId& id)
{
	const tagDoviParameterDescriptor* pRow = GetDescriptor(id);
	return pRow != nullptr && pRow->automation != 0;
}

// Follows the virtual IsSupportedParameter, so overriding that one also changes visibility. The
// program's contents play no part here.
bool CDoviProgramAccessor::IsVisible(CDoviProgramData*, const tagDoviCommonParamId& id)
{
	return IsSupportedParameter(id);
}

// Answers true even for an unknown address; a rule that depends on other parameters needs an
// override.
bool CDoviProgramAccessor::IsEnable(CDoviProgramData*, const tagDoviCommonParamId&)
{
	return true;
}

bool CDoviProgramAccessor::GetFxParamKnobAssignable(CDoviProgramData*, const tagDoviCommonParamId&)
{
	return true;
}

// An unknown address gives -1, just like a row without a knob assignment. Zero would not do as the
// fallback, since only -1 stands for none.
int32_t CDoviProgramAccessor::GetParameterKnobAssign(CDoviProgramData*, const tagDoviCommonParamId& id)
{
	const tagDoviParameterDescriptor* pRow = GetDescriptor(id);
	return pRow != nullptr ? pRow->knobAssign : -1;
}

int32_t CDoviProgramAccessor::GetNumAllParameters()
{
	// Zero doubles as "not counted yet", so a real count of 0 is worked out again on each call.
	// Once nonzero, the count is kept for the accessor's lifetime.
	if (m_iNumAllParameters == 0)
		m_iNumAllParameters = CalcNumAllParameters();
	return m_iNumAllParameters;
}

// Cached in the same way but separately from the full count. The counting is pure virtual here, so
// this must not be called from the base constructor.
int32_t CDoviProgramAccessor::GetNumAllAutomationParameters()
{
	if (m_iNumAllAutomationParameters == 0)
		m_iNumAllAutomationParameters = CalcNumAllAutomationParameters();
	return m_iNumAllAutomationParameters;
}

const tagDoviParameterDescriptor* CDoviProgramAccessor::GetDescriptor(const tagDoviCommonParamId& id) const
{
	return m_pTable->GetDescriptor(id);
}

const tagDoviParameterDescriptor* CDoviProgramAccessor::GetDescriptor(uint32_t uGroup, uint32_t uIndex,
                                                                      uint32_t uSub) const
{
	return GetDescriptor(ComId(uGroup, uIndex, uSub));
}

uint32_t CDoviProgramAccessor::GetNumDescriptorsInGroup(uint32_t uGroup) const
{
	return m_pTable->GetNumDescriptorsInGroup(uGroup);
}

uint32_t CDoviProgramAccessor::GetNumParameterGroups() const
{
	return m_pTable->GetNumParameterGroups();
}

const tagDoviFxTypeDescriptor* CDoviProgramAccessor::GetFxTypeDescriptor(uint32_t uType) const
{
	return m_pFxTable->GetFxTypeDescriptor(uType);
}

const tagDoviFxParamDescriptor* CDoviProgramAccessor::GetFxParamDescriptor(uint32_t uType, uint32_t uParam) const
{
	return m_pFxTable->GetFxParamDescriptor(uType, uParam);
}

uint32_t CDoviProgramAccessor::GetNumFxTypes() const
{
	return m_pFxTable->GetNumFxTypes();
}

uint32_t CDoviProgramAccessor::GetNumFxParams(uint32_t uType) const
{
	return m_pFxTable->GetNumFxParams(uType);
}

// The number forms only pack the address and call the virtual form, so an override needs to handle
// one signature.
int32_t CDoviProgramAccessor::GetParameter(CDoviProgramData* pData, uint32_t uGroup, uint32_t uIndex, uint32_t uSub)
{
	return GetParameter(pData, ComId(uGroup, uIndex, uSub));
}

void CDoviProgramAccessor::SetParameter(CDoviProgramData* pData, uint32_t uGroup, uint32_t uIndex, uint32_t uSub,
                                        int32_t iValue)
{
	SetParameter(pData, ComId(uGroup, uIndex, uSub), iValue);
}

int32_t CDoviProgramAccessor::GetParameterMax(CDoviProgramData* pData, uint32_t uGroup, uint32_t uIndex,
                                              uint32_t uSub)
{
	return GetParameterMax(pData, ComId(uGroup, uIndex, uSub));
}

bool CDoviProgramAccessor::IsEnable(CDoviProgramData* pData, uint32_t uGroup, uint32_t uIndex, uint32_t uSub)
{
	return IsEnable(pData, ComId(uGroup, uIndex, uSub));
}

bool CDoviProgramAccessor::GetParameterValueString(CDoviProgramData* pData, uint32_t uGroup, uint32_t uIndex,
                                                   uint32_t uSub, char* pBuffer, int32_t iSize)
{
	return GetParameterValueString(pData, ComId(uGroup, uIndex, uSub), pBuffer, iSize);
}

int32_t CDoviProgramAccessor::GetParameterDirect(CDoviProgramData* pData, uint32_t uGroup, uint32_t uIndex,
                                                 uint32_t uSub)
{
	return GetParameterDirect(pData, ComId(uGroup, uIndex, uSub));
}

void CDoviProgramAccessor::SetParameterDirect(CDoviProgramData* pData, uint32_t uGroup, uint32_t uIndex,
                                              uint32_t uSub, int32_t iValue)
{
	SetParameterDirect(pData, ComId(uGroup, uIndex, uSub), iValue);
}

// pArea must already point at the group's area, because row.offset counts from there. A negative
// minimum makes the byte signed: with centre 0, a stored 0xFF reads as -1, while a minimum of 0
// reads it as 255.
int32_t CDoviProgramAccessor::GetParameterValue(const uint8_t* pArea, const tagDoviParameterDescriptor& row)
{
	return DoviReadField(pArea, row);
}

// Changes only the row's own bits. With shift 4, mask 7 and centre 0, writing 5 into 0x83 gives
// 0xD3. Values are masked, not clipped, so 9 would be stored as 1.
void CDoviProgramAccessor::SetParameterValue(uint8_t* pArea, const tagDoviParameterDescriptor& row, int32_t iValue)
{
	DoviWriteField(pArea, row, iValue);
}
