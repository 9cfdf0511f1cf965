/*
 * Passes the input through an in-memory file because LoadFromFile takes a CIxoFile, not a buffer.
 * CDoviFileException is the expected answer to malformed data and ends the run normally; any other
 * exception escapes to the fuzzer.
 */
#include "foundation/IxoFile.h"
#include "foundation/IxoStream.h"
#include "sounddata/BankList.h"
#include "sounddata/DoviException.h"
#include "sounddata/DoviParamFunc.h"

#include <cstddef>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	ParamFuncInitialize();
	return 0;
}

// Loads arbitrary bytes as an all-data file through a real file, then saves what was loaded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
	const int iFd = ::memfd_create("all_data", MFD_CLOEXEC);
	if (iFd < 0)
		return 0;
	if (uSize > 0 && ::write(iFd, pData, uSize) != static_cast<ssize_t>(uSize))
	{
		::close(iFd);
		return 0;
	}
	::lseek(iFd, 0, SEEK_SET);
	CIxoFile file;
	file.MacAttach(iFd);
	CBankList list;
	try
	{
		list.LoadFromFile(&file);
		// Reached only when the load did not throw.
		CIxoMemoryOutputStream output(0, 4096);
		list.WriteAllData(output);
	}
	catch (const CDoviFileException&)
	{
	}
	file.Close();
	return 0;
}
