/*
 * Holds the name and object value of the framework base, and the versions and modified flag of its
 * data base. Copy construction and assignment both go through Assign, which derived classes can
 * override to copy more; Clear and Initialize do nothing here.
 */
#include "foundation/VemoObject.h"

#include <cstdarg>
#include <cstdio>

CVemoObject::CVemoObject() : m_iObjectValue(1), m_acName{} {}

CVemoObject::~CVemoObject() = default;

// Text past 31 characters is cut, since vsnprintf ends the buffer with a zero. Null empties the
// name.
void CVemoObject::SetMyName(const char* pFormat, ...)
{
	if (pFormat == nullptr) {
		m_acName[0] = 0;
		return;
	}
	va_list args;
	va_start(args, pFormat);
	std::vsnprintf(m_acName, sizeof(m_acName), pFormat, args);
	va_end(args);
}

CVemoData::CVemoData() : m_iFileFormatVersion(0), m_iParameterVersion(0), m_iParameterMinorVersion(0), m_bModified(false)
{
}

// The base is default-built, so the copy has an empty name and object value 1.
CVemoData::CVemoData(const CVemoData& other) : CVemoData()
{
	CVemoData::Assign(&other);
}

CVemoData::~CVemoData() = default;

void CVemoData::Clear() {}

void CVemoData::Initialize() {}

bool CVemoData::Assign(const CVemoData* pOther)
{
	if (pOther == nullptr)
		return false;
	m_iFileFormatVersion = pOther->m_iFileFormatVersion;
	m_iParameterVersion = pOther->m_iParameterVersion;
	m_iParameterMinorVersion = pOther->m_iParameterMinorVersion;
	m_bModified = pOther->m_bModified;
	return true;
}

int32_t CVemoData::GetParameterVersion() const
{
	return m_iParameterVersion;
}

void CVemoData::SetParameterVersion(int32_t iVersion)
{
	m_iParameterVersion = iVersion;
}

int32_t CVemoData::GetFileFormatVersion() const
{
	return m_iFileFormatVersion;
}

void CVemoData::SetFileFormatVersion(int32_t iVersion)
{
	m_iFileFormatVersion = iVersion;
}

int32_t CVemoData::GetParameterMinorVersion() const
{
	return m_iParameterMinorVersion;
}

void CVemoData::SetParameterMinorVersion(int32_t iVersion)
{
	m_iParameterMinorVersion = iVersion;
}

void CVemoData::SetModified(bool bModified)
{
	m_bModified = bModified;
}

bool CVemoData::IsModified() const
{
	return m_bModified;
}

// Assign is virtual, so assigning through a base reference runs the derived copy.
CVemoData& CVemoData::operator=(const CVemoData& other)
{
	if (this != &other)
		Assign(&other);
	return *this;
}
