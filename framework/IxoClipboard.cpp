/*
 * Passes typed byte blocks to and from the one platform clipboard, which holds all the state;
 * objects of this class have none, so any two see the same contents. Signed sizes from callers are
 * checked here before they become size_t. GetData copies all the bytes asked for or fails, while
 * GetDataUpTo takes what there is.
 */
#include "framework/IxoClipboard.h"

#include "platform/IxoPlatformClipboard.h"

IxoClipboardFormat CIxoClipboard::RegisterType(const char* pName)
{
	if (pName == nullptr)
		return 0;
	return IxoPlatformRegisterFormat(pName);
}

bool CIxoClipboard::SetData(IxoClipboardFormat format, const void* pData, int32_t iSize)
{
	CIxoPlatformClipboard& clipboard = CIxoPlatformClipboard::Get();
	// Tested before the cast, which would turn -1 into a huge size_t.
	if (iSize < 0)
	{
		clipboard.Empty();
		return false;
	}
	return clipboard.SetData(format, pData, static_cast<size_t>(iSize));
}

bool CIxoClipboard::IsFormatAvailable(IxoClipboardFormat format) const
{
	return CIxoPlatformClipboard::Get().IsFormatAvailable(format);
}

int32_t CIxoClipboard::GetSize(IxoClipboardFormat format) const
{
	const size_t iSize = CIxoPlatformClipboard::Get().GetSize(format);
	// A size that does not fit int32_t reads as 0, so GetData refuses any positive request on it.
	return iSize > static_cast<size_t>(INT32_MAX) ? 0 : static_cast<int32_t>(iSize);
}

bool CIxoClipboard::GetData(IxoClipboardFormat format, void* pBuffer, int32_t iSize) const
{
	// A short record is not what the reader expects: nothing is copied.
	if (pBuffer == nullptr || iSize < 0 || !IsFormatAvailable(format) || GetSize(format) < iSize)
		return false;
	return CIxoPlatformClipboard::Get().GetData(format, pBuffer, static_cast<size_t>(iSize)) == static_cast<size_t>(iSize);
}

int32_t CIxoClipboard::GetDataUpTo(IxoClipboardFormat format, void* pBuffer, int32_t iSize) const
{
	if (pBuffer == nullptr || iSize <= 0)
		return 0;
	return static_cast<int32_t>(CIxoPlatformClipboard::Get().GetData(format, pBuffer, static_cast<size_t>(iSize)));
}

bool CIxoClipboard::Empty()
{
	CIxoPlatformClipboard::Get().Empty();
	return true;
}
