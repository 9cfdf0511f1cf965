/*
 * Reads, writes and describes global parameters by looking up the table row of an id and applying
 * that row to the data object's block. The base class answers questions about a row (limits, name,
 * key, kind) and leaves the access to the bytes to the two virtual Direct methods. The
 * instrument's accessor supplies those behind one shared row check and adds clipping to the
 * ordinary getters and setters. The free functions at the end turn single values into text and use
 * neither table nor data.
 */
#include "sounddata/DoviGlobalAccessor.h"

#include "foundation/IxoDebug.h"
#include "foundation/IxoUtility.h"
#include "sounddata/DoviData.h"
#include "sounddata/DoviValueText.h"
#include "sounddata/X7358GlobalParameterTable.h"

namespace
{
// The table is addressed by three numbers but a global id has only two, so the third is fixed at
// 0.
tagDoviCommonParamId TableId(const tagDoviGlobalParamId& id)
{
	return ComId(id.group, id.index, 0);
}
} // namespace

CDoviGlobalAccessor::CDoviGlobalAccessor(std::unique_ptr<CDoviParameterTable> pTable) : m_pTable(std::move(pTable))
{
}

CDoviGlobalAccessor::~CDoviGlobalAccessor() = default;

const tagDoviParameterDescriptor* CDoviGlobalAccessor::GetDescriptor(const tagDoviGlobalParamId& id) const
{
	return m_pTable->GetDescriptor(TableId(id));
}

uint32_t CDoviGlobalAccessor::GetNumDescriptorsInGroup(uint32_t uGroup) const
{
	return m_pTable->GetNumDescriptorsInGroup(uGroup);
}

int32_t CDoviGlobalAccessor::GetParameter(CDoviGlobalData* pData, const tagDoviGlobalParamId& id)
{
	// The base passes the stored value on unclipped; CX7358GlobalAccessor overrides this to hold
	// it within the row's limits.
	return GetParameterDirect(pData, id);
}

int32_t CDoviGlobalAccessor::GetParameter(CDoviGlobalData* pData, uint32_t uGroup, uint32_t uIndex)
{
	return GetParameterDirect(pData, GlobalId(uGroup, uIndex));
}

void CDoviGlobalAccessor::SetParameter(CDoviGlobalData* pData, const tagDoviGlobalParamId& id, int32_t iValue)
{
	SetParameterDirect(pData, id, iValue);
}

void CDoviGlobalAccessor::SetParameter(CDoviGlobalData* pData, uint32_t uGroup, uint32_t uIndex, int32_t iValue)
{
	SetParameterDirect(pData, GlobalId(uGroup, uIndex), iValue);
}

bool CDoviGlobalAccessor::GetParameterValueString(CDoviGlobalData* pData, const tagDoviGlobalParamId& id,
                                                  char* pBuffer, int32_t iSize)
{
	// The value comes from the virtual GetParameter, so with the instrument's accessor the text
	// shows the clipped value, not the raw one.
	return GetParameterValueString(pData, id, GetParameter(pData, id), pBuffer, iSize);
}

bool CDoviGlobalAccessor::GetParameterValueString(CDoviGlobalData* pData, const tagDoviGlobalParamId& id,
                                                  int32_t iValue, char* pBuffer, int32_t iSize)
{
	// At least one byte is needed for the terminator written next.
	if (pBuffer == nullptr || iSize < 1)
		return false;
	// Emptied first, so that old content of the buffer can't show through if the formatter writes
	// nothing.
	pBuffer[0] = 0;
	DoviFormatGlobalValue(GetStringTableKey(pData, id), iValue, GetParameterMin(pData, id), pBuffer, iSize);
	// True means that the buffer was usable; the formatter's outcome is not reported.
	return true;
}

int32_t CDoviGlobalAccessor::GetParameterMin(CDoviGlobalData*, const tagDoviGlobalParamId& id)
{
	return DoviRowField(GetDescriptor(id), &tagDoviParameterDescriptor::minimum, 0);
}

int32_t CDoviGlobalAccessor::GetParameterMax(CDoviGlobalData*, const tagDoviGlobalParamId& id)
{
	return DoviRowField(GetDescriptor(id), &tagDoviParameterDescriptor::maximum, 0);
}

int32_t CDoviGlobalAccessor::GetParameterCenter(CDoviGlobalData*, const tagDoviGlobalParamId& id)
{
	return DoviRowField(GetDescriptor(id), &tagDoviParameterDescriptor::centre, 0);
}

const char* CDoviGlobalAccessor::GetParameterName(CDoviGlobalData*, const tagDoviGlobalParamId& id)
{
	return DoviRowField<const char*>(GetDescriptor(id), &tagDoviParameterDescriptor::name, nullptr);
}

const char* CDoviGlobalAccessor::GetStringTableKey(CDoviGlobalData*, const tagDoviGlobalParamId& id)
{
	return DoviRowField<const char*>(GetDescriptor(id), &tagDoviParameterDescriptor::key, nullptr);
}

uint32_t CDoviGlobalAccessor::GetParameterType(CDoviGlobalData*, const tagDoviGlobalParamId& id)
{
	return DoviRowField(GetDescriptor(id), &tagDoviParameterDescriptor::kind, kDoviKindNone);
}

bool CDoviGlobalAccessor::IsEnable(CDoviGlobalData*, const tagDoviGlobalParamId&)
{
	return true;
}

const tagDoviParameterDescriptor* CDoviGlobalAccessor::GetParameterDescriptor(const tagDoviGlobalParamId& id)
{
	return GetDescriptor(id);
}

// Ownership of the new table passes to the base class, which frees it with the accessor.
CX7358GlobalAccessor::CX7358GlobalAccessor() : CDoviGlobalAccessor(std::make_unique<CX7358GlobalParameterTable>())
{
}

CX7358GlobalAccessor::~CX7358GlobalAccessor() = default;

const tagDoviParameterDescriptor* CX7358GlobalAccessor::GetAccessibleRow(CDoviGlobalData* pData,
                                                                         const tagDoviGlobalParamId& id) const
{
	const tagDoviParameterDescriptor* pRow = GetDescriptor(id);
	// The null tests must come before the uses of pRow and pData here and below.
	if (pData == nullptr || pRow == nullptr || pRow->supported == 0)
		return nullptr;
	// The block must have its full size even for a row near its start, and the row must begin
	// inside it. With the 164-byte block, offset 163 passes and 164 is refused.
	if (pData->GetDataSize() < kX7358GlobalBlockSize || pRow->offset >= kX7358GlobalBlockSize)
		return nullptr;
	return pRow;
}

int32_t CX7358GlobalAccessor::GetParameter(CDoviGlobalData* pData, const tagDoviGlobalParamId& id)
{
	const tagDoviParameterDescriptor* pRow = GetAccessibleRow(pData, id);
	if (pRow == nullptr)
		return 0;
	// Only the returned value is clipped; the block keeps what it holds. In a row with limits 0 to
	// 10, a stored 200 reads as 10.
	return ClipInt(GetParameterDirect(pData, id), pRow->minimum, pRow->maximum);
}

int32_t CX7358GlobalAccessor::GetParameter(CDoviGlobalData* pData, uint32_t uGroup, uint32_t uIndex)
{
	// Goes through the id overload to get its clipping. The base version of this overload would
	// call GetParameterDirect and return the raw value.
	return GetParameter(pData, GlobalId(uGroup, uIndex));
}

void CX7358GlobalAccessor::SetParameter(CDoviGlobalData* pData, const tagDoviGlobalParamId& id, int32_t iValue)
{
	const tagDoviParameterDescriptor* pRow = GetAccessibleRow(pData, id);
	// Clipping comes before the write, so an out-of-range request stores the nearest limit instead
	// of being dropped.
	if (pRow != nullptr)
		SetParameterDirect(pData, id, ClipInt(iValue, pRow->minimum, pRow->maximum));
}

void CX7358GlobalAccessor::SetParameter(CDoviGlobalData* pData, uint32_t uGroup, uint32_t uIndex, int32_t iValue)
{
	SetParameter(pData, GlobalId(uGroup, uIndex), iValue);
}

int32_t CX7358GlobalAccessor::GetParameterDirect(CDoviGlobalData* pData, const tagDoviGlobalParamId& id)
{
	const tagDoviParameterDescriptor* pRow = GetAccessibleRow(pData, id);
	// The row's limits are not applied here, so callers can receive a value outside them.
	return pRow != nullptr ? DoviReadField(pData->GetDataPtr(), *pRow) : 0;
}

void CX7358GlobalAccessor::SetParameterDirect(CDoviGlobalData* pData, const tagDoviGlobalParamId& id, int32_t iValue)
{
	// Writes iValue without applying the limits; callers that need them must use SetParameter.
	if (const tagDoviParameterDescriptor* pRow = GetAccessibleRow(pData, id))
		DoviWriteField(pData->GetDataPtr(), *pRow, iValue);
}

bool CX7358GlobalAccessor::IsEnable(CDoviGlobalData*, const tagDoviGlobalParamId& id)
{
	// The instrument sets these itself; the editor shows them only.
	if ((id.group == kX7358GlobalGroupGlobal && id.index == 9) ||
	    (id.group == kX7358GlobalGroupMidi && (id.index == 0 || id.index == 2)))
		return false;
	const tagDoviParameterDescriptor* pRow = GetDescriptor(id);
	// An id without a row counts as enabled, although reading it gives 0 and writing it does
	// nothing. Only a row marked unsupported is disabled here.
	return pRow == nullptr || pRow->supported != 0;
}

void CX7358GlobalAccessor::TestOneGlobalParameter(CDoviGlobalData* pData, const tagDoviGlobalParamId& id)
{
	const char* pKey = GetStringTableKey(pData, id);
	const char* pName = GetParameterName(pData, id);
	IxoDebugPrintf("[%s] %s (%d) %d ~ %d", pKey != nullptr ? pKey : "", pName != nullptr ? pName : "",
	               GetParameter(pData, id), GetParameterMin(pData, id), GetParameterMax(pData, id));
}

void CX7358GlobalAccessor::TestGlobalParameters(CDoviGlobalData* pData)
{
	for (uint32_t group = 0; group < kX7358NumGlobalGroups; ++group) {
		// The group's size comes from the table, so added rows are printed without a change here.
		// With null data the rows still print, with 0 as their value.
		for (uint32_t index = 0; index < GetNumDescriptorsInGroup(group); ++index)
			TestOneGlobalParameter(pData, GlobalId(group, index));
	}
}

bool GetGlobalValueTune(int32_t iValue, char* pBuffer, int32_t iSize)
{
	// The value counts tenths of a hertz from 440: 0 gives "440.0 Hz", 25 gives "442.5 Hz" and
	// -100 gives "430.0 Hz".
	DoviPrintText(pBuffer, iSize, "%3.1f Hz", iValue / 10.0 + 440.0);
	return true;
}

bool GetGlobalValueUserScale(int32_t iValue, char* pBuffer, int32_t iSize)
{
	// The sign is printed apart from the magnitude, which is padded to two places, so values from
	// -99 to 99 take three characters: 5 gives "+ 5", -12 gives "-12" and 0 gives two spaces and
	// "0".
	if (iValue > 0)
		DoviPrintText(pBuffer, iSize, "+%2d", iValue);
	else if (iValue < 0)
		DoviPrintText(pBuffer, iSize, "-%2d", -iValue);
	else
		DoviPrintText(pBuffer, iSize, " %2d", 0);
	return true;
}

bool GetGlobalValueMidiChannel(int32_t iValue, char* pBuffer, int32_t iSize)
{
	// Channels are stored from 0 and shown from 1, so 15 gives "16".
	DoviPrintText(pBuffer, iSize, "%d", iValue + 1);
	return true;
}

bool GetGlobalValueDirectValue(int32_t iValue, char* pBuffer, int32_t iSize)
{
	DoviPrintText(pBuffer, iSize, "%d", iValue);
	return true;
}

bool GetGlobalValueCcNumber(int32_t iValue, char* pBuffer, int32_t iSize)
{
	// Controllers 0 to 95 can be shown; 96 and anything above it mean off.
	if (iValue < 96)
		DoviPrintText(pBuffer, iSize, "CC#%02d", iValue);
	else
		DoviPrintText(pBuffer, iSize, "Off");
	return true;
}

bool GetGlobalValueControlSource(int32_t iValue, char* pBuffer, int32_t iSize)
{
	// Values 0 and 1 are the two sources that are not controllers, so controller numbers start at
	// value 2. The list leaves out controllers 96 to 101, which MIDI uses for data increment, data
	// decrement and parameter number selection: 97 gives "CC#95" and the next value, 98, gives
	// "CC#102".
	if (iValue == 0)
		DoviPrintText(pBuffer, iSize, "Pitch Bend");
	else if (iValue == 1)
		DoviPrintText(pBuffer, iSize, "After Touch");
	else
		DoviPrintText(pBuffer, iSize, "CC#%02d", iValue < 98 ? iValue - 2 : iValue + 4);
	return true;
}

bool GetGlobalValueProgramNumber(int32_t, char*, int32_t)
{
	// The buffer is left untouched, so after false the caller must not print it.
	return false;
}

bool GetGlobalValueDrumNumber(int32_t, char*, int32_t)
{
	return false;
}

bool GetGlobalValueStringTable(int32_t, char*, int32_t)
{
	return false;
}

int32_t GetGlobalParameterValueLabel()
{
	return 0;
}

int32_t GetGlobalParameterValueLabelZero()
{
	return 0;
}

const void* GetGlobalParameterPtr()
{
	return nullptr;
}

const void* GetGlobalParameterLabelPtr()
{
	return nullptr;
}
