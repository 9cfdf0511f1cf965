#pragma once
// In-process drag and drop: the drag singleton handed to drag listeners, and the flavour (drag image
// plus ordered records of typed data or file references) that a source fills and tracks across the
// program's windows.
#include "foundation/IxoFile.h"
#include "framework/IxoClipboard.h"

#include <cstdint>
#include <memory>
#include <vector>

class CIxoOffscreenContext;

// The format of file records.
constexpr IxoClipboardFormat kIxoDragFormatFile = 0x46494C45u;  // "FILE"

class CIxoDrag
{
public:
	CIxoDrag(const CIxoDrag&) = delete;
	CIxoDrag& operator=(const CIxoDrag&) = delete;
	virtual ~CIxoDrag() = default;

	// Reference-counted singleton; true when it exists afterwards.
	static bool Initialize();
	// Drops one reference; the last deletes it. false when there was none.
	static bool Uninitialize();
	static CIxoDrag* GetInstance() { return sm_pInstance.get(); }

	static IxoClipboardFormat RegisterType(const char* pName) { return CIxoClipboard::RegisterType(pName); }
	static bool IsFormatAvailable(IxoClipboardFormat format) { return CIxoClipboard().IsFormatAvailable(format); }

private:
	CIxoDrag() = default;

	static std::unique_ptr<CIxoDrag> sm_pInstance;
	static int32_t sm_iRefCount;
};

class CIxoDragFlavor
{
public:
	struct tagRecord
	{
		IxoClipboardFormat type = 0;
		const void* data = nullptr;  // not owned (owned by the flavour when it was received)
		int32_t size = 0;
		int32_t item = 0;
		tagIxoFileRef fileRef;
	};

	CIxoDragFlavor();
	CIxoDragFlavor(const CIxoDragFlavor&) = delete;
	CIxoDragFlavor& operator=(const CIxoDragFlavor&) = delete;
	virtual ~CIxoDragFlavor();

	// false when already created; makes a cleared width x height drag image.
	bool Create(int32_t iWidth, int32_t iHeight);
	void Destroy();
	bool IsCreated() const { return m_bCreated; }
	bool IsReceived() const { return m_bReceived; }
	CIxoOffscreenContext* GetImage() const { return m_pImage.get(); }

	// The data must stay valid until the drag ends. Item -1 numbers a new item with the record count.
	// false for a negative size or a null pointer with a size.
	bool AddData(IxoClipboardFormat type, const void* pData, int32_t iSize, int32_t iItem = -1);
	bool SetData(IxoClipboardFormat type, const void* pData, int32_t iSize, int32_t iItem = -1);
	void ClearData() { m_vRecords.clear(); m_vOwned.clear(); }
	bool AddMacFSRef(const tagIxoFileRef& ref, int32_t iItem = -1);

	int32_t GetCount() const { return static_cast<int32_t>(m_vRecords.size()); }
	// 0 outside the list.
	IxoClipboardFormat GetType(int32_t iIndex = 0) const;
	int32_t GetDataSize(int32_t iIndex = 0) const;
	int32_t GetIndex(int32_t iIndex = 0) const;
	// Copies iSize bytes of the record; false outside the list, for a null buffer or when the record
	// holds fewer than iSize bytes.
	bool GetData(int32_t iIndex, void* pBuffer, int32_t iSize) const;
	bool GetData(void* pBuffer, int32_t iSize) const { return GetData(0, pBuffer, iSize); }
	bool GetMacFSRef(int32_t iIndex, tagIxoFileRef& ref) const;

	// Drags the records across the program's windows until the button is released; the drop effect
	// (0 none, 1 move, 2 copy, 3 link). 0 at once for a received, uncreated or empty flavour.
	int32_t TrackDrag(int32_t iOffsetX, int32_t iOffsetY);

	// A received copy for drop targets: the records' data copied and owned, the received flag set.
	std::unique_ptr<CIxoDragFlavor> MakeReceivedCopy() const;

private:
	const tagRecord* Record(int32_t iIndex) const;
	int32_t NextItem(int32_t iItem) const { return iItem == -1 ? GetCount() : iItem; }

	std::unique_ptr<CIxoOffscreenContext> m_pImage;
	bool m_bReceived = false;
	std::vector<tagRecord> m_vRecords;
	std::vector<std::vector<uint8_t>> m_vOwned;
	bool m_bCreated = false;
};
