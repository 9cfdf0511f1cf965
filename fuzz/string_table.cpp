#include "foundation/IxoFile.h"
#include "foundation/VemoStringTable.h"

#include <cstddef>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

// Loads arbitrary bytes as a value-name text and looks up what was read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
	const int iFd = ::memfd_create("string_table", MFD_CLOEXEC);
	if (iFd < 0)
		return 0;
	if (uSize > 0 && ::write(iFd, pData, uSize) != static_cast<ssize_t>(uSize)) {
		::close(iFd);
		return 0;
	}
	::lseek(iFd, 0, SEEK_SET);
	CIxoFile file;
	file.MacAttach(iFd);
	CVemoStringTable table;
	table.LoadFromFile(&file);
	file.Close();
	for (int32_t i = 0; i <= table.GetNumStrings("Wave"); ++i)
		table.GetString("Wave", i);
	return 0;
}
