/*
 * Keeps the shared mouse state and handles mouse events at application level. Initialize and
 * Uninitialize have to be paired, since the object lives while their count is above zero. Events
 * enter through DispatchApplicationEvent: in application-wide mode ups, moves and drags go to the
 * capture holder, otherwise moves are offered to the registered listeners. A window that has
 * already routed an event calls NoteRoutedByWindow beforehand. The listener list has its own lock;
 * the capture and position fields are used without one.
 */
#include "framework/IxoMouse.h"

#include "framework/IxoAppEventTarget.h"
#include "framework/IxoMouseListener.h"
#include "platform/IxoPlatform.h"

#include <algorithm>
#include <memory>
#include <mutex>

CIxoMouse* CIxoMouse::sm_pInstance = nullptr;
int32_t CIxoMouse::sm_iRefCount = 0;
std::array<int32_t, kIxoPlatformNumCursors> CIxoMouse::m_piMacCursorId{};
int32_t CIxoMouse::m_iNumCursors = 0;
const std::array<int32_t, 5> CIxoMouse::sm_aMacEventType{1, 2, 5, 6, 10};

namespace
{
// Owns the object sm_pInstance points to; the two are set and cleared together.
std::unique_ptr<CIxoMouse> s_pMouseOwner;

// Lets the reference count own an object whose constructor only the class may call.
struct CIxoMouseMaker : CIxoMouse
{
	explicit CIxoMouseMaker(bool bApplicationWide) : CIxoMouse(bApplicationWide) {}
};
} // namespace

CIxoMouse::CIxoMouse(bool bApplicationWide) : m_bApplicationWide(bApplicationWide)
{
	CIxoAppEventTarget::Get().Attach();
}

CIxoMouse::~CIxoMouse() = default;

bool CIxoMouse::Initialize(bool bApplicationWide)
{
	// Only the first call uses bApplicationWide; later calls add a reference and keep the mode of
	// the existing object.
	if (sm_iRefCount == 0)
	{
		// Each cursor number starts out mapped to itself. The setters read the platform cursor
		// from this table, so changing an entry redirects that number.
		for (int32_t i = 0; i < kIxoPlatformNumCursors; ++i)
			m_piMacCursorId[static_cast<size_t>(i)] = i;
		m_iNumCursors = kIxoPlatformNumCursors;
		s_pMouseOwner = std::make_unique<CIxoMouseMaker>(bApplicationWide);
		sm_pInstance = s_pMouseOwner.get();
	}
	++sm_iRefCount;
	return sm_pInstance != nullptr;
}

bool CIxoMouse::Uninitialize()
{
	if (sm_iRefCount <= 0)
		return false;
	// After two Initialize calls, the first Uninitialize takes the count from 2 to 1 and keeps the
	// object; the second reaches 0 and deletes it.
	if (--sm_iRefCount > 0)
		return true;
	// Cleared before the deletion, so GetInstance does not hand out an object that is being
	// destroyed.
	sm_pInstance = nullptr;
	s_pMouseOwner.reset();
	return true;
}

void CIxoMouse::SetCapture(CIxoMouseListener* pListener, CIxoWindow* /*pWindow*/)
{
	// The new holder is stored before the old one is told. The old one then sees the new state in
	// its callback, and a capture it sets there is not overwritten.
	CIxoMouseListener* pPrevious = m_pCapture;
	m_pCapture = pListener;
	if (pPrevious != nullptr)
		pPrevious->OnIxoMouseLostCapture(this);
}

void CIxoMouse::ReleaseCapture()
{
	// Cleared before the callback, so a holder that calls ReleaseCapture again from there finds
	// nothing to release and the calls do not recurse.
	CIxoMouseListener* pPrevious = m_pCapture;
	m_pCapture = nullptr;
	if (pPrevious != nullptr)
		pPrevious->OnIxoMouseLostCapture(this);
}

void CIxoMouse::OnLostCaptureBySystem()
{
	if (m_pCapture != nullptr)
		ReleaseCapture();
}

bool CIxoMouse::GetPoint(tagIxoPoint& point) const
{
	// Without the frame and any window there is no place the position could be read from.
	CIxoPlatform* pPlatform = IxoGetPlatform();
	if (pPlatform == nullptr || (!pPlatform->HasFrame() && pPlatform->GetWindowsFrontToBack().empty()))
	{
		point = tagIxoPoint{};
		return false;
	}
	point = IxoPointFromPlatform(pPlatform->GetMousePosition());
	return true;
}

void CIxoMouse::SetCursorById(int32_t iId)
{
	// The cursor count is the tighter limit: with cursors 0 to 17, id 18 is ignored although
	// kMaxCursorId would allow it.
	if (iId < 0 || iId > kMaxCursorId || iId >= m_iNumCursors)
		return;
	if (CIxoPlatform* pPlatform = IxoGetPlatform())
		pPlatform->SetCursor(m_piMacCursorId[static_cast<size_t>(iId)]);
}

void CIxoMouse::SetCursorByIndex(int32_t iIndex)
{
	if (iIndex < 0 || iIndex >= m_iNumCursors)
		return;
	if (CIxoPlatform* pPlatform = IxoGetPlatform())
		pPlatform->SetCursor(m_piMacCursorId[static_cast<size_t>(iIndex)]);
}

void CIxoMouse::MacUpdateKeyModifiers()
{
	if (CIxoPlatform* pPlatform = IxoGetPlatform())
		m_iModifiers = IxoConvertModifiers(pPlatform->GetModifiers());
}

void CIxoMouse::MacAddEventListener(CIxoMouseListener* pListener)
{
	std::lock_guard<CIxoCriticalSection> lock(m_csListeners);
	// Duplicates are not filtered: a listener added twice is offered a move twice unless the round
	// stops first.
	m_apListeners.push_back(pListener);
}

void CIxoMouse::MacRemoveEventListener(CIxoMouseListener* pListener)
{
	std::lock_guard<CIxoCriticalSection> lock(m_csListeners);
	// Takes out the first match only, so a listener added twice stays registered once. An unknown
	// pointer is ignored.
	auto it = std::find(m_apListeners.begin(), m_apListeners.end(), pListener);
	if (it != m_apListeners.end())
		m_apListeners.erase(it);
}

void CIxoMouse::SetEventPosition(CIxoWindow* pWindow, int32_t iGlobalX, int32_t iGlobalY, int32_t iWindowX,
                                 int32_t iWindowY, int32_t iModifiers)
{
	m_pWindow = pWindow;
	m_iGlobalX = iGlobalX;
	m_iGlobalY = iGlobalY;
	m_iWindowX = iWindowX;
	m_iWindowY = iWindowY;
	m_iModifiers = iModifiers;
}

bool CIxoMouse::DispatchApplicationEvent(const tagIxoPlatformMouseEvent& event)
{
	// The mark covers one event. It is read and cleared before any return, so it cannot suppress
	// the next event.
	const bool bRouted = m_bRoutedByWindow;
	m_bRoutedByWindow = false;
	// OnMacMouseMoved2 as written here reports not handled even when a listener consumed the move,
	// so this is true only if an override answers otherwise.
	if (!m_bApplicationWide)
		return event.kind == EIxoPlatformMouseKind::Move && OnMacMouseMoved2(event) == kIxoEventHandled;
	// The window already gave this event to whoever held the capture.
	if (bRouted && event.kind != EIxoPlatformMouseKind::Down && event.kind != EIxoPlatformMouseKind::Wheel)
		return false;
	// Routed downs and wheel events still get this far, because their handlers here do not call
	// the capture holder.
	int32_t iStatus = kIxoEventNotHandled;
	switch (event.kind)
	{
	case EIxoPlatformMouseKind::Down: iStatus = OnMacMouseDown(event); break;
	case EIxoPlatformMouseKind::Up: iStatus = OnMacMouseUp(event); break;
	case EIxoPlatformMouseKind::Move: iStatus = OnMacMouseMoved(event); break;
	case EIxoPlatformMouseKind::Drag: iStatus = OnMacMouseDragged(event); break;
	case EIxoPlatformMouseKind::Wheel: iStatus = OnMacMouseWheelMoved(event); break;
	}
	return iStatus == kIxoEventHandled;
}

int32_t CIxoMouse::OnMacMouseDown(const tagIxoPlatformMouseEvent& /*event*/) { return kIxoEventNotHandled; }

int32_t CIxoMouse::OnMacMouseUp(const tagIxoPlatformMouseEvent& event)
{
	const int32_t iMods = IxoConvertModifiers(event.modifiers);
	m_iModifiers = iMods;
	// Only the left button's release reaches the holder, and nothing it does there can mark the
	// event as handled.
	if (m_pCapture != nullptr && event.button == kIxoMouseButtonL)
		m_pCapture->OnIxoMouseLButtonUpGlobal(this, event.global.x, event.global.y, iMods);
	return kIxoEventNotHandled;
}

// Shared by moves and drags. The holder is called in both cases, but its answer counts only with
// bHandledWhenConsumed: a consumed move returns kIxoEventHandled, a consumed drag
// kIxoEventNotHandled.
int32_t CIxoMouse::MoveToCaptureHolder(const tagIxoPlatformMouseEvent& event, bool bHandledWhenConsumed)
{
	const int32_t iMods = IxoConvertModifiers(event.modifiers);
	// Updated even when nobody holds the capture, so GetModifiers stays current.
	m_iModifiers = iMods;
	if (m_pCapture == nullptr)
		return kIxoEventNotHandled;
	const bool bConsumed = m_pCapture->OnIxoMouseMoveGlobal(this, event.global.x, event.global.y, iMods);
	return bConsumed && bHandledWhenConsumed ? kIxoEventHandled : kIxoEventNotHandled;
}

int32_t CIxoMouse::OnMacMouseMoved(const tagIxoPlatformMouseEvent& event) { return MoveToCaptureHolder(event, true); }

int32_t CIxoMouse::OnMacMouseDragged(const tagIxoPlatformMouseEvent& event) { return MoveToCaptureHolder(event, false); }

int32_t CIxoMouse::OnMacMouseWheelMoved(const tagIxoPlatformMouseEvent& /*event*/) { return kIxoEventNotHandled; }

int32_t CIxoMouse::OnMacMouseMoved2(const tagIxoPlatformMouseEvent& event)
{
	// Held while the listeners run, so another thread that adds or removes one waits until the
	// round ends.
	std::lock_guard<CIxoCriticalSection> lock(m_csListeners);
	for (size_t i = 0; i < m_apListeners.size(); ++i)
	{
		// Listeners are asked in the order they were added, and the first to answer true ends the
		// round.
		if (m_apListeners[i]->OnIxoMouseMacMouseMove(this, event))
			break;
	}
	return kIxoEventNotHandled;
}
