#pragma once

class CProgram;

// Brings a loaded program up to the current parameter layout.
class CParameterConverter
{
public:
	explicit CParameterConverter(CProgram* pProgram) : m_pProgram(pProgram) {}
	virtual ~CParameterConverter() = default;
	CParameterConverter(const CParameterConverter&) = delete;
	CParameterConverter& operator=(const CParameterConverter&) = delete;

	virtual bool Execute() = 0;

protected:
	CProgram* m_pProgram;
};

class CProgramParameterConverter : public CParameterConverter
{
public:
	using CParameterConverter::CParameterConverter;

	// Runs every step the program's parameter version needs; true when anything changed.
	bool Execute() override;
	// Version 2 and lower kept the ribbon settings in bytes 9-11 and 15.
	bool Convert2To3();
};
