#pragma once

#include "foundation/IxoFile.h"

#include <cstdint>
#include <string>
#include <vector>

class CBankList;

// Starts the parameter engine for one test and stops it again.
class CParamEngineScope
{
public:
	CParamEngineScope();
	~CParamEngineScope();
	CParamEngineScope(const CParamEngineScope&) = delete;
	CParamEngineScope& operator=(const CParamEngineScope&) = delete;
};

// A file whose writes fail once iLimit bytes have been written, as a full disk does.
class CFailingFile : public CIxoFile
{
public:
	explicit CFailingFile(int64_t iLimit) : m_iLimit(iLimit) {}
	int32_t Write(const void* pBuffer, int32_t iCount) override;

private:
	int64_t m_iLimit;
	int64_t m_iWritten = 0;
};

// A fresh temporary folder, removed with everything in it at the end of the test.
class CTempFolder
{
public:
	CTempFolder();
	~CTempFolder();
	CTempFolder(const CTempFolder&) = delete;
	CTempFolder& operator=(const CTempFolder&) = delete;

	std::string Path(const std::string& name) const { return m_sPath + "/" + name; }
	size_t CountEntries() const;

private:
	std::string m_sPath;
};

std::vector<uint8_t> ReadWholeFile(const std::string& path);
// The all-data bytes of a document, written to memory.
std::vector<uint8_t> SaveAllDataToBytes(CBankList& bankList);
