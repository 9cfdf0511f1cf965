#include "sounddata/Global.h"

#include "foundation/IxoStream.h"
#include "sounddata/SoundDataLog.h"

#include <exception>

CGlobal::CGlobal()
{
	// A fresh global is written with the versions of every other chunk of a new document.
	SetFileFormatVersion(1);
	SetParameterVersion(3);
	SetParameterMinorVersion(0);
}

CGlobal::~CGlobal() = default;

void CGlobal::Clear()
{
	try
	{
		Initialize();
	}
	catch (const std::exception& e)
	{
		SoundDataLogLine("Initialize : %s", e.what());
		Initialize();
	}
}

bool CGlobal::LoadFromFile(CIxoFile* pFile)
{
	CIxoFileInputStream input(pFile);
	return LoadChunk(input);
}

bool CGlobal::SaveToFile(CIxoFile* pFile)
{
	CIxoFileOutputStream output(pFile);
	return SaveChunk(output);
}
