/*
 * Declares the base through which program parameters are read, written, converted and described by
 * address. It owns a parameter table and an effect table and answers descriptive questions from
 * them, while a derived class supplies the direct field access and the two counts. Virtual methods
 * take a packed address; the non-virtual forms with separate numbers forward to them. Descriptive
 * queries accept a program pointer so that an override can let the answer depend on the program,
 * although the base versions ignore its contents.
 */
#pragma once

#include "sounddata/DoviFxParameterTable.h"
#include "sounddata/DoviParameterDescriptor.h"
#include "sounddata/DoviParameterId.h"
#include "sounddata/DoviParameterTable.h"

#include <cstdint>
#include <memory>

// A forward declaration is enough, since this class only hands the pointer on and never looks
// inside.
class CDoviProgramData;

// Reads and writes the parameters of a program by address. Values are shown values (stored field
// minus centre). A null program, an unknown address or an unsupported row read 0 and write nothing.
class CDoviProgramAccessor
{
public:
	CDoviProgramAccessor(std::unique_ptr<CDoviParameterTable> pTable, std::unique_ptr<CDoviFxParameterTable> pFxTable);
	// Virtual so that deleting a derived accessor through this base runs its own destructor as
	// well as releasing the tables.
	virtual ~CDoviProgramAccessor();

	// Copying is ruled out because each accessor is the sole owner of its tables.
	CDoviProgramAccessor(const CDoviProgramAccessor&) = delete;
	CDoviProgramAccessor& operator=(const CDoviProgramAccessor&) = delete;

	virtual int32_t GetParameter(CDoviProgramData* pData, const tagDoviCommonParamId& id);
	// An override can add clipping and dependency rules here; the base version passes the value
	// straight to SetParameterDirect.
	virtual void SetParameter(CDoviProgramData* pData, const tagDoviCommonParamId& id, int32_t iValue);
	virtual float GetParameterByFloat(CDoviProgramData* pData, const tagDoviCommonParamId& id);
	virtual void SetParameterByFloat(CDoviProgramData* pData, const tagDoviCommonParamId& id, float fValue);
	// The two conversions work as a pair, and both scale by the maximum. An override of one needs
	// a matching override of the other, or values would shift on the way through a float.
	virtual float ParameterValueIntToFloat(CDoviProgramData* pData, const tagDoviCommonParamId& id, int32_t iValue);
	virtual int32_t ParameterValueFloatToInt(CDoviProgramData* pData, const tagDoviCommonParamId& id, float fValue);
	// The only access to the program's fields that the base relies on. An implementation has to
	// find the group's area for the id and handle a null program, a missing row and an unsupported
	// row itself, as the base tests none of them before calling.
	virtual int32_t GetParameterDirect(CDoviProgramData* pData, const tagDoviCommonParamId& id) = 0;
	virtual void SetParameterDirect(CDoviProgramData* pData, const tagDoviCommonParamId& id, int32_t iValue) = 0;
	// The text of the current value; always terminated inside iSize bytes (nothing written for iSize < 1).
	virtual bool GetParameterValueString(CDoviProgramData* pData, const tagDoviCommonParamId& id, char* pBuffer,
	                                     int32_t iSize);
	// Formats iValue instead of the current value, so text can be shown for a value that has not
	// been stored.
	virtual bool GetParameterValueString(CDoviProgramData* pData, const tagDoviCommonParamId& id, int32_t iValue,
	                                     char* pBuffer, int32_t iSize);
	// Null when the address has no row, so test the result before using it.
	virtual const tagDoviParameterDescriptor* GetParameterDescriptor(const tagDoviCommonParamId& id);
	virtual int32_t GetParameterMin(CDoviProgramData* pData, const tagDoviCommonParamId& id);
	virtual int32_t GetParameterMax(CDoviProgramData* pData, const tagDoviCommonParamId& id);
	virtual int32_t GetParameterCenter(CDoviProgramData* pData, const tagDoviCommonParamId& id);
	virtual const char* GetParameterName(CDoviProgramData* pData, const tagDoviCommonParamId& id);
	virtual const char* GetStringTableKey(CDoviProgramData* pData, const tagDoviCommonParamId& id);
	virtual uint32_t GetParameterType(CDoviProgramData* pData, const tagDoviCommonParamId& id);
	virtual bool IsSupportedParameter(const tagDoviCommonParamId& id);
	virtual bool IsAutomation(const tagDoviCommonParamId& id);
	virtual bool IsVisible(CDoviProgramData* pData, const tagDoviCommonParamId& id);
	virtual bool IsEnable(CDoviProgramData* pData, const tagDoviCommonParamId& id);
	virtual bool GetFxParamKnobAssignable(CDoviProgramData* pData, const tagDoviCommonParamId& id);
	virtual int32_t GetParameterKnobAssign(CDoviProgramData* pData, const tagDoviCommonParamId& id);
	// Called on demand by the cached getters below, and again for as long as the result is 0.
	virtual int32_t CalcNumAllParameters() = 0;
	virtual int32_t CalcNumAllAutomationParameters() = 0;

	// Not const because the first call fills the cache.
	int32_t GetNumAllParameters();
	int32_t GetNumAllAutomationParameters();
	const tagDoviParameterDescriptor* GetDescriptor(const tagDoviCommonParamId& id) const;
	const tagDoviParameterDescriptor* GetDescriptor(uint32_t uGroup, uint32_t uIndex, uint32_t uSub) const;
	uint32_t GetNumDescriptorsInGroup(uint32_t uGroup) const;
	uint32_t GetNumParameterGroups() const;
	const tagDoviFxTypeDescriptor* GetFxTypeDescriptor(uint32_t uType) const;
	const tagDoviFxParamDescriptor* GetFxParamDescriptor(uint32_t uType, uint32_t uParam) const;
	uint32_t GetNumFxTypes() const;
	uint32_t GetNumFxParams(uint32_t uType) const;

	// Shorthands for callers holding separate numbers. A derived class that overrides the packed
	// form of a name hides these by C++ name lookup unless it adds a using declaration.
	int32_t GetParameter(CDoviProgramData* pData, uint32_t uGroup, uint32_t uIndex, uint32_t uSub);
	void SetParameter(CDoviProgramData* pData, uint32_t uGroup, uint32_t uIndex, uint32_t uSub, int32_t iValue);
	int32_t GetParameterMax(CDoviProgramData* pData, uint32_t uGroup, uint32_t uIndex, uint32_t uSub);
	bool IsEnable(CDoviProgramData* pData, uint32_t uGroup, uint32_t uIndex, uint32_t uSub);
	bool GetParameterValueString(CDoviProgramData* pData, uint32_t uGroup, uint32_t uIndex, uint32_t uSub,
	                             char* pBuffer, int32_t iSize);
	int32_t GetParameterDirect(CDoviProgramData* pData, uint32_t uGroup, uint32_t uIndex, uint32_t uSub);
	void SetParameterDirect(CDoviProgramData* pData, uint32_t uGroup, uint32_t uIndex, uint32_t uSub, int32_t iValue);

	// The value formula on a pointer to the group's area.
	static int32_t GetParameterValue(const uint8_t* pArea, const tagDoviParameterDescriptor& row);
	// Applies the row's own centre and does no clipping; neither pointer nor supported flag is
	// checked.
	static void SetParameterValue(uint8_t* pArea, const tagDoviParameterDescriptor& row, int32_t iValue);

protected:
	// Derived classes get read-only references that stay valid as long as the accessor lives;
	// ownership remains here.
	const CDoviParameterTable& GetTable() const { return *m_pTable; }
	const CDoviFxParameterTable& GetFxTable() const { return *m_pFxTable; }

private:
	// Zero means not counted yet.
	int32_t m_iNumAllParameters = 0;
	int32_t m_iNumAllAutomationParameters = 0;
	std::unique_ptr<CDoviParameterTable> m_pTable;
	std::unique_ptr<CDoviFxParameterTable> m_pFxTable;
};
