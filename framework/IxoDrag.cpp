/*
 * Runs drag and drop inside the program. A source creates a CIxoDragFlavor, adds records and calls
 * TrackDrag, which stays in the platform's drag loop while a CDragSession turns pointer moves into
 * enter, in-window, leave and receive calls on the window under the pointer. Targets work on
 * received copies that own their bytes, while the source's records only point at the caller's
 * data. The effect of the drop comes back as TrackDrag's result. The CIxoDrag singleton must exist
 * during the drag, or the windows are told nothing.
 */
#include "framework/IxoDrag.h"

#include "foundation/IxoCriticalSection.h"
#include "framework/IxoBmp.h"
#include "framework/IxoMouse.h"
#include "framework/IxoOffscreenContext.h"
#include "framework/IxoWindow.h"
#include "platform/IxoPlatformUi.h"

#include <cstring>

std::unique_ptr<CIxoDrag> CIxoDrag::sm_pInstance;
int32_t CIxoDrag::sm_iRefCount = 0;

bool CIxoDrag::Initialize()
{
	if (!sm_pInstance)
		sm_pInstance.reset(new CIxoDrag());
	++sm_iRefCount;
	return true;
}

bool CIxoDrag::Uninitialize()
{
	if (!sm_pInstance)
		return false;
	// Two Initialize calls need two Uninitialize calls: the count goes 2, 1, 0 and the instance
	// goes with the last.
	if (--sm_iRefCount <= 0)
	{
		sm_iRefCount = 0;
		sm_pInstance.reset();
	}
	return true;
}

// --- flavour ---

CIxoDragFlavor::CIxoDragFlavor() = default;

CIxoDragFlavor::~CIxoDragFlavor() { Destroy(); }

bool CIxoDragFlavor::Create(int32_t iWidth, int32_t iHeight)
{
	if (m_bCreated)
		return false;
	// Records added before Create are dropped here, so a source fills the flavour afterwards.
	ClearData();
	m_bReceived = false;
	m_pImage = std::make_unique<CIxoOffscreenContext>(iWidth, iHeight);
	m_bCreated = true;
	return true;
}

void CIxoDragFlavor::Destroy()
{
	if (!m_bCreated)
		return;
	ClearData();
	m_pImage.reset();
	m_bCreated = false;
}

bool CIxoDragFlavor::AddData(IxoClipboardFormat type, const void* pData, int32_t iSize, int32_t iItem)
{
	// Null with size 0 is allowed: a record may carry its type alone.
	if (iSize < 0 || (pData == nullptr && iSize != 0))
		return false;
	tagRecord record;
	record.type = type;
	record.data = pData;
	record.size = iSize;
	// Numbered before the push, so with -1 the first record gets item 0 and the next item 1. If
	// the second was put in item 0 explicitly, a third with -1 gets 2, the record count.
	record.item = NextItem(iItem);
	m_vRecords.push_back(std::move(record));
	return true;
}

bool CIxoDragFlavor::SetData(IxoClipboardFormat type, const void* pData, int32_t iSize, int32_t iItem)
{
	// The old records go first, so a rejected SetData leaves the flavour empty.
	ClearData();
	return AddData(type, pData, iSize, iItem);
}

bool CIxoDragFlavor::AddMacFSRef(const tagIxoFileRef& ref, int32_t iItem)
{
	tagRecord record;
	record.type = kIxoDragFormatFile;
	record.item = NextItem(iItem);
	record.fileRef = ref;
	m_vRecords.push_back(std::move(record));
	return true;
}

const CIxoDragFlavor::tagRecord* CIxoDragFlavor::Record(int32_t iIndex) const
{
	if (iIndex < 0 || iIndex >= GetCount())
		return nullptr;
	return &m_vRecords[static_cast<size_t>(iIndex)];
}

IxoClipboardFormat CIxoDragFlavor::GetType(int32_t iIndex) const
{
	const tagRecord* pRecord = Record(iIndex);
	return pRecord != nullptr ? pRecord->type : 0;
}

int32_t CIxoDragFlavor::GetDataSize(int32_t iIndex) const
{
	const tagRecord* pRecord = Record(iIndex);
	return pRecord != nullptr ? pRecord->size : 0;
}

int32_t CIxoDragFlavor::GetIndex(int32_t iIndex) const
{
	const tagRecord* pRecord = Record(iIndex);
	return pRecord != nullptr ? pRecord->item : 0;
}

bool CIxoDragFlavor::GetData(int32_t iIndex, void* pBuffer, int32_t iSize) const
{
	const tagRecord* pRecord = Record(iIndex);
	if (pRecord == nullptr || pBuffer == nullptr || iSize < 0 || iSize > pRecord->size)
		return false;
	// A file record or an empty one may have a null pointer, which memcpy must not get even for
	// zero bytes.
	if (iSize > 0)
		std::memcpy(pBuffer, pRecord->data, static_cast<size_t>(iSize));
	return true;
}

bool CIxoDragFlavor::GetMacFSRef(int32_t iIndex, tagIxoFileRef& ref) const
{
	const tagRecord* pRecord = Record(iIndex);
	if (pRecord == nullptr)
		return false;
	ref = pRecord->fileRef;
	return true;
}

std::unique_ptr<CIxoDragFlavor> CIxoDragFlavor::MakeReceivedCopy() const
{
	// The copy gets no drag image, so GetImage returns null on it.
	auto pCopy = std::make_unique<CIxoDragFlavor>();
	pCopy->m_bReceived = true;
	pCopy->m_bCreated = true;
	pCopy->m_vOwned.reserve(m_vRecords.size());
	for (const tagRecord& record : m_vRecords)
	{
		tagRecord copy = record;
		const auto* pBytes = static_cast<const uint8_t*>(record.data);
		// A null pointer gives an empty range, so file records get an empty entry and m_vOwned
		// stays parallel to m_vRecords.
		pCopy->m_vOwned.emplace_back(pBytes, pBytes + (pBytes != nullptr ? record.size : 0));
		// From here the record points into the copy's own buffer and no longer depends on the
		// source's data.
		copy.data = pCopy->m_vOwned.back().data();
		pCopy->m_vRecords.push_back(std::move(copy));
	}
	return pCopy;
}

// --- the drag loop ---

namespace
{
// Follows the pointer across the program's windows and tells each one's drag handlers.
class CDragSession : public CIxoPlatformDragTracker
{
public:
	CDragSession(const CIxoDragFlavor& flavor, CIxoPlatform& platform) : m_flavor(flavor), m_platform(platform) {}

	void OnDragMove(const tagIxoPlatformPoint& global, int32_t iMods) override
	{
		CIxoPlatformWindow* pTarget = WindowAt(global);
		// Between windows pTarget is null; after the old window's leave message, Track finds no
		// living window and sends nothing.
		if (pTarget != m_pCurrent)
		{
			Leave();
			m_pCurrent = pTarget;
			Track(kIxoDragTrackingEnterWindow, global, iMods);
		}
		Track(kIxoDragTrackingInWindow, global, iMods);
	}

	void OnDragRelease(const tagIxoPlatformPoint& global, int32_t iMods) override
	{
		// Brings the target up to date with the release point, so a window reached only now still
		// gets its enter message before the drop.
		OnDragMove(global, iMods);
		// Kept because Leave clears m_pCurrent; it is looked up again afterwards, as the leave
		// handler may have closed the window.
		CIxoPlatformWindow* pTarget = m_pCurrent;
		Leave();
		CIxoWindow* pWindow = Alive(pTarget);
		if (pWindow == nullptr || CIxoDrag::GetInstance() == nullptr)
			return;
		const std::unique_ptr<CIxoDragFlavor> pReceived = m_flavor.MakeReceivedCopy();
		m_iEffect = pWindow->MacDragReceiveHandler(CIxoDrag::GetInstance(), pReceived.get(), global.x, global.y, iMods);
	}

	int32_t GetEffect() const { return m_iEffect; }

private:
	// The frontmost visible, expanded window whose content holds the point.
	CIxoPlatformWindow* WindowAt(const tagIxoPlatformPoint& global) const
	{
		for (CIxoPlatformWindow* pWindow : m_platform.GetWindowsFrontToBack())
		{
			if (pWindow->IsVisible() && !pWindow->IsCollapsed() && pWindow->GetContentRect().Contains(global))
				return pWindow;
		}
		return nullptr;
	}

	// The framework window of a platform window that still exists.
	CIxoWindow* Alive(CIxoPlatformWindow* pWindow) const
	{
		if (pWindow == nullptr)
			return nullptr;
		// Compares addresses only, so a pointer to a closed window is not dereferenced.
		for (CIxoPlatformWindow* pOpen : m_platform.GetWindowsFrontToBack())
		{
			if (pOpen == pWindow)
				return CIxoWindow::FromPlatformWindow(pWindow);
		}
		return nullptr;
	}

	void Track(int32_t iMessage, const tagIxoPlatformPoint& global, int32_t iMods)
	{
		CIxoWindow* pWindow = Alive(m_pCurrent);
		if (pWindow == nullptr || CIxoDrag::GetInstance() == nullptr)
			return;
		// Each message gets a flavour of its own, freed after it.
		const std::unique_ptr<CIxoDragFlavor> pReceived = m_flavor.MakeReceivedCopy();
		pWindow->MacDragTrackingHandler(iMessage, CIxoDrag::GetInstance(), pReceived.get(), global.x, global.y, iMods);
	}

	void Leave()
	{
		if (CIxoWindow* pWindow = Alive(m_pCurrent); pWindow != nullptr && CIxoDrag::GetInstance() != nullptr)
			pWindow->MacDragTrackingHandler(kIxoDragTrackingLeaveWindow, CIxoDrag::GetInstance(), nullptr, 0, 0, 0);
		m_pCurrent = nullptr;
	}

	const CIxoDragFlavor& m_flavor;
	CIxoPlatform& m_platform;
	CIxoPlatformWindow* m_pCurrent = nullptr;
	int32_t m_iEffect = kIxoDropEffectNone;
};

// A window's handler may return any number; whatever is not one of the three effects, such as 7,
// becomes none.
int32_t EffectOfAction(int32_t iEffect)
{
	switch (iEffect)
	{
	case kIxoDropEffectCopy: return kIxoDropEffectCopy;
	case kIxoDropEffectMove: return kIxoDropEffectMove;
	case kIxoDropEffectLink: return kIxoDropEffectLink;
	default: return kIxoDropEffectNone;
	}
}
}  // namespace

int32_t CIxoDragFlavor::TrackDrag(int32_t iOffsetX, int32_t iOffsetY)
{
	CIxoUiLock lock;
	if (m_bReceived || !m_bCreated || m_vRecords.empty())
		return kIxoDropEffectNone;
	CIxoPlatformUi* pUi = IxoGetPlatformUi();
	CIxoPlatform* pPlatform = IxoGetPlatform();
	if (pUi == nullptr || pPlatform == nullptr)
		return kIxoDropEffectNone;

	// The image as the platform shows it: straight-alpha 0xAARRGGBB rows without padding.
	std::vector<uint32_t> vPixels;
	tagIxoPlatformPixels image;
	CIxoBmp* pBmp = m_pImage ? m_pImage->GetBmp() : nullptr;
	if (pBmp != nullptr && !pBmp->IsEmpty())
	{
		CIxoBmpLock bits(pBmp);
		if (bits)
		{
			const int32_t w = pBmp->GetWidth();
			const int32_t h = pBmp->GetHeight();
			vPixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
			// Packs the rows: at width 3, row 1 starts at vPixels[3], whatever the bitmap's own
			// row length is.
			for (int32_t y = 0; y < h; ++y)
				std::memcpy(&vPixels[static_cast<size_t>(y) * static_cast<size_t>(w)], bits.GetRow(y), static_cast<size_t>(w) * 4);
			image = tagIxoPlatformPixels{vPixels.data(), w, h, w};
		}
	}

	CDragSession session(*this, *pPlatform);
	// image points into vPixels, which therefore has to live until the loop returns.
	pUi->RunDragLoop(vPixels.empty() ? nullptr : &image, tagIxoPlatformPoint{iOffsetX, iOffsetY}, session);
	if (CIxoMouse* pMouse = CIxoMouse::GetInstance())
		pMouse->SetCursorById(0);
	return EffectOfAction(session.GetEffect());
}
