/*
 * Helpers for sound data tests: scoped set-up of the parameter engine, a file that stops accepting
 * bytes at a limit, a self-deleting folder and byte-wise reading of saved data.
 */
#include "tests/support/SoundDataTestFiles.h"

#include "foundation/IxoStream.h"
#include "sounddata/BankList.h"
#include "sounddata/DoviParamFunc.h"
#include "sounddata/Program.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

CParamEngineScope::CParamEngineScope()
{
	ParamFuncInitialize();
	StructInitialize();
}

CParamEngineScope::~CParamEngineScope()
{
	// Torn down in the reverse order of the constructor.
	StructUninitialize();
	ParamFuncUninitialize();
}

int32_t CFailingFile::Write(const void* pBuffer, int32_t iCount)
{
	// Cuts the write to what is left: with a limit of 10 and 8 written, a request for 4 writes 2
	// and the next one returns 0.
	const int64_t allowed = std::max<int64_t>(0, std::min<int64_t>(iCount, m_iLimit - m_iWritten));
	if (allowed <= 0)
		return 0;
	const int32_t written = CIxoFile::Write(pBuffer, static_cast<int32_t>(allowed));
	m_iWritten += written;
	return written;
}

CTempFolder::CTempFolder()
{
	std::string pattern = (std::filesystem::temp_directory_path() / "sounddata-XXXXXX").string();
	// mkdtemp fills in the X's in place; on failure the path stays empty and the destructor
	// removes nothing.
	if (mkdtemp(pattern.data()) != nullptr)
		m_sPath = pattern;
}

CTempFolder::~CTempFolder()
{
	std::error_code error;
	if (!m_sPath.empty())
		std::filesystem::remove_all(m_sPath, error);
}

size_t CTempFolder::CountEntries() const
{
	std::error_code error;
	auto it = std::filesystem::directory_iterator(m_sPath, error);
	// Counts direct entries only; an unreadable folder gives 0.
	return error ? 0 : static_cast<size_t>(std::distance(it, std::filesystem::directory_iterator()));
}

std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	// A file that cannot be opened gives an empty vector, just like an empty file.
	return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> SaveAllDataToBytes(CBankList& bankList)
{
	CIxoMemoryOutputStream output(0, 4096);
	bankList.WriteAllData(output);
	const uint8_t* data = output.GetData();
	return data != nullptr ? std::vector<uint8_t>(data, data + output.GetDataSize()) : std::vector<uint8_t>();
}
