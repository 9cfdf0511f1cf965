#include "sounddata/Global.h"

#include "foundation/IxoStream.h"
#include "sounddata/NativeFileBuffer.h"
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
	return NativeReadBuffered(pFile, [this](CIxoInputStream& input) { return LoadChunk(input); });
}

bool CGlobal::SaveToFile(CIxoFile* pFile)
{
	return NativeWriteBuffered(pFile, [this](CIxoOutputStream& output) { return SaveChunk(output); });
}
