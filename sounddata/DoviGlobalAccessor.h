#pragma once

#include "sounddata/DoviParameterDescriptor.h"
#include "sounddata/DoviParameterId.h"
#include "sounddata/DoviParameterTable.h"

#include <cstdint>
#include <memory>

class CDoviGlobalData;

// Reads and writes the global parameters. A null data object, an unknown address or an unsupported
// row read 0 and write nothing.
class CDoviGlobalAccessor
{
public:
	explicit CDoviGlobalAccessor(std::unique_ptr<CDoviParameterTable> pTable);
	virtual ~CDoviGlobalAccessor();

	CDoviGlobalAccessor(const CDoviGlobalAccessor&) = delete;
	CDoviGlobalAccessor& operator=(const CDoviGlobalAccessor&) = delete;

	virtual int32_t GetParameter(CDoviGlobalData* pData, const tagDoviGlobalParamId& id);
	virtual int32_t GetParameter(CDoviGlobalData* pData, uint32_t uGroup, uint32_t uIndex);
	virtual void SetParameter(CDoviGlobalData* pData, const tagDoviGlobalParamId& id, int32_t iValue);
	virtual void SetParameter(CDoviGlobalData* pData, uint32_t uGroup, uint32_t uIndex, int32_t iValue);
	virtual int32_t GetParameterDirect(CDoviGlobalData* pData, const tagDoviGlobalParamId& id) = 0;
	virtual void SetParameterDirect(CDoviGlobalData* pData, const tagDoviGlobalParamId& id, int32_t iValue) = 0;
	// The text of the current value; always terminated inside iSize bytes (nothing written for iSize < 1).
	virtual bool GetParameterValueString(CDoviGlobalData* pData, const tagDoviGlobalParamId& id, char* pBuffer,
	                                     int32_t iSize);
	virtual bool GetParameterValueString(CDoviGlobalData* pData, const tagDoviGlobalParamId& id, int32_t iValue,
	                                     char* pBuffer, int32_t iSize);
	virtual int32_t GetParameterMin(CDoviGlobalData* pData, const tagDoviGlobalParamId& id);
	virtual int32_t GetParameterMax(CDoviGlobalData* pData, const tagDoviGlobalParamId& id);
	virtual int32_t GetParameterCenter(CDoviGlobalData* pData, const tagDoviGlobalParamId& id);
	virtual const char* GetParameterName(CDoviGlobalData* pData, const tagDoviGlobalParamId& id);
	virtual const char* GetStringTableKey(CDoviGlobalData* pData, const tagDoviGlobalParamId& id);
	virtual uint32_t GetParameterType(CDoviGlobalData* pData, const tagDoviGlobalParamId& id);
	virtual bool IsEnable(CDoviGlobalData* pData, const tagDoviGlobalParamId& id);
	virtual const tagDoviParameterDescriptor* GetParameterDescriptor(const tagDoviGlobalParamId& id);

	uint32_t GetNumDescriptorsInGroup(uint32_t uGroup) const;

protected:
	const tagDoviParameterDescriptor* GetDescriptor(const tagDoviGlobalParamId& id) const;

private:
	std::unique_ptr<CDoviParameterTable> m_pTable;
};

// The global accessor of the instrument: clipped reads and writes on the 164-byte global block.
class CX7358GlobalAccessor : public CDoviGlobalAccessor
{
public:
	CX7358GlobalAccessor();
	~CX7358GlobalAccessor() override;

	using CDoviGlobalAccessor::GetParameter;
	using CDoviGlobalAccessor::SetParameter;

	int32_t GetParameter(CDoviGlobalData* pData, const tagDoviGlobalParamId& id) override;
	int32_t GetParameter(CDoviGlobalData* pData, uint32_t uGroup, uint32_t uIndex) override;
	void SetParameter(CDoviGlobalData* pData, const tagDoviGlobalParamId& id, int32_t iValue) override;
	void SetParameter(CDoviGlobalData* pData, uint32_t uGroup, uint32_t uIndex, int32_t iValue) override;
	int32_t GetParameterDirect(CDoviGlobalData* pData, const tagDoviGlobalParamId& id) override;
	void SetParameterDirect(CDoviGlobalData* pData, const tagDoviGlobalParamId& id, int32_t iValue) override;
	bool IsEnable(CDoviGlobalData* pData, const tagDoviGlobalParamId& id) override;

	// Writes "[key] name (value) minimum ~ maximum" of every row to the debug output.
	void TestGlobalParameters(CDoviGlobalData* pData);
	void TestOneGlobalParameter(CDoviGlobalData* pData, const tagDoviGlobalParamId& id);

private:
	// The row of an id that may be read or written, with its byte inside the data's block.
	const tagDoviParameterDescriptor* GetAccessibleRow(CDoviGlobalData* pData, const tagDoviGlobalParamId& id) const;
};

// Standalone global formatters that answer true after writing; the program, drum and string-table
// forms and the label functions have nothing to show and answer 0.
bool GetGlobalValueTune(int32_t iValue, char* pBuffer, int32_t iSize);
bool GetGlobalValueUserScale(int32_t iValue, char* pBuffer, int32_t iSize);
bool GetGlobalValueMidiChannel(int32_t iValue, char* pBuffer, int32_t iSize);
bool GetGlobalValueDirectValue(int32_t iValue, char* pBuffer, int32_t iSize);
bool GetGlobalValueCcNumber(int32_t iValue, char* pBuffer, int32_t iSize);
bool GetGlobalValueControlSource(int32_t iValue, char* pBuffer, int32_t iSize);
bool GetGlobalValueProgramNumber(int32_t iValue, char* pBuffer, int32_t iSize);
bool GetGlobalValueDrumNumber(int32_t iValue, char* pBuffer, int32_t iSize);
bool GetGlobalValueStringTable(int32_t iValue, char* pBuffer, int32_t iSize);
int32_t GetGlobalParameterValueLabel();
int32_t GetGlobalParameterValueLabelZero();
const void* GetGlobalParameterPtr();
const void* GetGlobalParameterLabelPtr();
