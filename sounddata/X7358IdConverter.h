#pragma once

#include "sounddata/DoviParameterId.h"

#include <cstdint>
#include <map>

// Converts between the editor's parameter addresses and the instrument's, and maps a few
// parameters to automation indices.
class CDoviIdConverter
{
public:
	CDoviIdConverter() = default;
	virtual ~CDoviIdConverter() = default;

	CDoviIdConverter(const CDoviIdConverter&) = delete;
	CDoviIdConverter& operator=(const CDoviIdConverter&) = delete;

	virtual bool CommonToDevice(const tagDoviCommonParamId& id, tagDoviDeviceParamId& device) = 0;
	// A timbre section (high nibble 1 or 2) is reduced to its base section in the argument itself.
	virtual bool DeviceToCommon(tagDoviDeviceParamId& device, tagDoviCommonParamId& id) = 0;
	virtual bool CommonToIndex(const tagDoviCommonParamId& id, int32_t& index) = 0;
	virtual bool IndexToCommon(int32_t index, tagDoviCommonParamId& id) = 0;
};

inline constexpr int32_t kX7358NumAutomationEntries = 8;

class CX7358IdConverter : public CDoviIdConverter
{
public:
	CX7358IdConverter();
	~CX7358IdConverter() override;

	// False for group 9 and above and for an index past the group's rows. A row without an
	// address gives 0xFF:0xFF, also for the timbre groups.
	bool CommonToDevice(const tagDoviCommonParamId& id, tagDoviDeviceParamId& device) override;
	// The "no address" pair 0xFF:0xFF never converts.
	bool DeviceToCommon(tagDoviDeviceParamId& device, tagDoviCommonParamId& id) override;
	bool CommonToIndex(const tagDoviCommonParamId& id, int32_t& index) override;
	bool IndexToCommon(int32_t index, tagDoviCommonParamId& id) override;

	static const tagDoviDeviceParamId sm_amProgCommonId[54];
	static const tagDoviDeviceParamId sm_amTimbreCommonId[26];
	static const tagDoviDeviceParamId sm_amTimbreSynthId[111];
	static const tagDoviDeviceParamId sm_amTimbreModSeqId[60];
	static const tagDoviDeviceParamId sm_amTimbreIfxId[52];
	static const tagDoviDeviceParamId sm_amVocoderId[69];
	static const tagDoviDeviceParamId sm_amMfxId[52];
	static const tagDoviDeviceParamId sm_amArpCommonId[5];
	static const tagDoviDeviceParamId sm_amArpParamId[105];
	static const tagDoviCommonParamId sm_amVstIndexConvertTable[kX7358NumAutomationEntries];

private:
	struct tagGroupRow
	{
		uint32_t group;
		uint32_t index;
	};

	// The address table of a group and its row count; null for groups without rows.
	static const tagDoviDeviceParamId* GetGroupTable(uint32_t uGroup, uint32_t& uCount);

	std::map<tagDoviDeviceParamId, tagGroupRow> m_mDeviceMap;
	std::map<tagDoviCommonParamId, int32_t> m_mIndexMap;
};
