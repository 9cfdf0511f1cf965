/*
 * Keeps the payload object in step with the bank's type: changing the type destroys the old
 * payload and makes a fresh one, and copying needs equal types, which Assign brings about first.
 */
#include "sounddata/Bank.h"

#include "sounddata/Global.h"
#include "sounddata/ProgramList.h"

#include <cstring>

CBank::CBank() : m_iType(kTypeNone), m_iReserved(0), m_aiWindowInfo{}, m_acText{}
{
	ClearWindowInfo();
}

CBank::~CBank() = default;

void CBank::ChangeBankType(int32_t iType)
{
	// Asking for the present type keeps the payload and the window info as they are.
	if (iType == m_iType)
		return;
	m_pProgramList.reset();
	m_pGlobal.reset();
	if (iType == kTypeProgramList)
		m_pProgramList = std::make_unique<CProgramList>();
	else if (iType == kTypeGlobal)
		m_pGlobal = std::make_unique<CGlobal>();
	else
		iType = kTypeNone;
	m_iType = iType;
	ClearWindowInfo();
}

void CBank::ClearWindowInfo()
{
	m_aiWindowInfo[0] = 0;
	m_aiWindowInfo[1] = -1;
	m_aiWindowInfo[2] = -1;
}

void CBank::SetText(const char* pText)
{
	std::memset(m_acText, 0, sizeof(m_acText));
	// At most 32 bytes are copied, so the last of the 33 stays zero and ends the string.
	if (pText != nullptr)
		std::memcpy(m_acText, pText, strnlen(pText, kTextSize - 1));
}

bool CBank::Copy(const CBank& other)
{
	if (other.m_iType != m_iType)
		return false;
	if (m_iType == kTypeProgramList)
		m_pProgramList->Assign(*other.m_pProgramList);
	else if (m_iType == kTypeGlobal)
		m_pGlobal->Assign(other.m_pGlobal.get());
	// The window info is left alone.
	std::memcpy(m_acText, other.m_acText, sizeof(m_acText));
	return true;
}

bool CBank::Assign(const CBank& other)
{
	ChangeBankType(other.m_iType);
	return Copy(other);
}

int64_t CBank::GetFileSize() const
{
	if (m_iType == kTypeProgramList)
		return CProgramList::kFileSize;
	if (m_iType == kTypeGlobal)
		return m_pGlobal->GetFileSize();
	return 0;
}

bool CBank::SaveReport(CIxoFile* pFile)
{
	if (m_iType != kTypeProgramList)
		return false;
	return m_pProgramList->SaveReport(pFile, nullptr);
}
