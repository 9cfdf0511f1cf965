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
	// Version 1 and lower numbered the PCM waves of "OSC 1 PCM Wave" like the Oxa: mapped through the
	// Oxa PCM table in each timbre whose "OSC 1 Wave" is PCM. Execute does not run this step: files of
	// version 1 load with the 2 -> 3 step alone. True when the step ran.
	bool Convert1To2();
	// The last Convert1To2 met a wave without an exact equivalent.
	bool HasPcmLoss() const { return m_bPcmLoss; }

private:
	bool m_bPcmLoss = false;
};
