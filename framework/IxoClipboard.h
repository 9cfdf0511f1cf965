#pragma once
// The clipboard of the program's typed data blocks: one block of bytes of one registered format.
#include <cstddef>
#include <cstdint>

class CIxoWindow;

using IxoClipboardFormat = uintptr_t;  // 0: none

class CIxoClipboard
{
public:
	CIxoClipboard() = default;
	virtual ~CIxoClipboard() = default;

	// The same name always gives the same id within a run; 0 for a null or empty name.
	static IxoClipboardFormat RegisterType(const char* pName);

	bool Open(CIxoWindow* /*pWindow*/) { return true; }
	bool Close() { return true; }
	// Replaces the whole clipboard; false (clipboard left empty) for a bad format, size or pointer.
	bool SetData(IxoClipboardFormat format, const void* pData, int32_t iSize);
	bool IsFormatAvailable(IxoClipboardFormat format) const;
	// 0 when there is no data of that format.
	int32_t GetSize(IxoClipboardFormat format) const;
	// Copies the first iSize bytes of the format's data; false (nothing written) for another format,
	// a null buffer, or a record shorter than iSize, so a reader never sees a half-filled buffer.
	bool GetData(IxoClipboardFormat format, void* pBuffer, int32_t iSize) const;
	// Copies at most iSize bytes; the count copied, 0 when none.
	int32_t GetDataUpTo(IxoClipboardFormat format, void* pBuffer, int32_t iSize) const;
	bool Empty();
};
