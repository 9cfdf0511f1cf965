#include "sounddata/ProgramParameterConverter.h"

#include "sounddata/Program.h"

bool CProgramParameterConverter::Execute()
{
	if (m_pProgram == nullptr)
		return false;
	return Convert2To3();
}

bool CProgramParameterConverter::Convert2To3()
{
	if (m_pProgram->GetParameterVersion() > 2)
		return false;
	uint8_t* block = m_pProgram->GetDataPtr();
	block[348] = block[9];
	block[349] = block[10];
	block[350] = block[11];
	block[347] = block[15];
	block[346] = 1;
	block[351] = 0;
	m_pProgram->SetParameterVersion(3);
	return true;
}
