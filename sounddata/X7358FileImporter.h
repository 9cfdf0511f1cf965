#pragma once

#include <cstdint>
#include <string>

class CBankList;
class CIxoInputStream;

// The chunk signatures of one sibling family; everything else of the Kevra and Marnel files is alike.
struct tagSiblingSignatures
{
	const char* m_pAllData;
	const char* m_pProgramSet;
	const char* m_pGlobal;
};

// Imports a Kevra or Marnel library into a bank list: 128 programs and the global block. Each step
// answers an error key, empty on success; short reads and unusable sizes throw CDoviFileException.
class CSiblingFileImporter
{
public:
	static constexpr int32_t kNumPrograms = 128;

	CSiblingFileImporter(CBankList* pBankList, CIxoInputStream& input, const tagSiblingSignatures& signatures);
	virtual ~CSiblingFileImporter() = default;
	CSiblingFileImporter(const CSiblingFileImporter&) = delete;
	CSiblingFileImporter& operator=(const CSiblingFileImporter&) = delete;

	std::string import();
	void initializeBankList();
	std::string importBankList();
	std::string importProgramSet();
	std::string importProgramData(int32_t iNumber);
	std::string importGlobalData();

private:
	CBankList* m_pBankList;
	CIxoInputStream& m_input;
	tagSiblingSignatures m_signatures;
};

// Kevra.
class X7358FileImporter : public CSiblingFileImporter
{
public:
	static const tagSiblingSignatures sm_signatures;
	X7358FileImporter(CBankList* pBankList, CIxoInputStream& input)
	    : CSiblingFileImporter(pBankList, input, sm_signatures)
	{
	}
};

// Marnel.
class X7359FileImporter : public CSiblingFileImporter
{
public:
	static const tagSiblingSignatures sm_signatures;
	X7359FileImporter(CBankList* pBankList, CIxoInputStream& input)
	    : CSiblingFileImporter(pBankList, input, sm_signatures)
	{
	}
};
