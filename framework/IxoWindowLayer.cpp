/*
 * Ties a layer's rectangle, offscreen bitmap and control list to the window that shows it. Create
 * sets up the bitmap and rectangle before the window hears of the layer, and Destroy undoes this
 * in reverse, while the window pointer is still set. Drawing goes into the bitmap; the methods
 * here just tell the window which area to compose again, converted from layer to window
 * coordinates. Mouse and drag events come in through the routing methods, which offer them to the
 * controls in list order and then to the layer's own handler. The methods that change the layer's
 * state or geometry hold the UI lock while they do so.
 */
#include "framework/IxoWindowLayer.h"

#include "foundation/IxoCriticalSection.h"
#include "framework/IxoBmp.h"
#include "framework/IxoControl.h"
#include "framework/IxoKey.h"
#include "framework/IxoMouse.h"
#include "framework/IxoOffscreenContext.h"
#include "framework/IxoWindow.h"

#include <algorithm>
#include <new>

CIxoWindowLayer::CIxoWindowLayer() { CIxoUiLock lock; }

// Virtual calls made from a destructor stop at this class, so an OnDestroy override in a derived
// layer is not run from here. A derived layer that depends on its override must call Destroy
// before its own destructor ends.
CIxoWindowLayer::~CIxoWindowLayer()
{
	CIxoUiLock lock;
	if (m_bCreated)
		Destroy();
	// The stack pointer is separate from m_pWindow because Destroy clears m_pWindow but leaves the
	// layer in the window's stack. Without this call the window would keep a pointer to a dead
	// layer.
	if (m_pStackWindow != nullptr)
		m_pStackWindow->RemoveLayer(this, false);
}

bool CIxoWindowLayer::Create(int32_t x, int32_t y, int32_t w, int32_t h, CIxoWindow* pWindow)
{
	CIxoUiLock lock;
	// Built in a local first, so running out of memory returns false with the layer's members
	// unchanged.
	std::unique_ptr<CIxoOffscreenContext> pOffscreen;
	try
	{
		pOffscreen = std::make_unique<CIxoOffscreenContext>(w, h);
	}
	catch (const std::bad_alloc&)
	{
		return false;
	}
	m_pOffscreen = std::move(pOffscreen);
	// The rectangle is stored as edges, with right and bottom computed from the size: x 10, y 20,
	// w 100, h 50 gives {10, 20, 110, 70}.
	m_rcLayer = tagIxoRect{x, y, x + w, y + h};
	m_pWindow = pWindow;
	m_bCreated = true;
	// The window is told last, when bitmap, rectangle and created flag are already set, so it can
	// use the layer during the call. A null window is allowed and gives a layer that can be
	// attached later.
	if (pWindow != nullptr)
		pWindow->AddLayer(this, false);
	return OnCreate();
}

// Returns false if the layer is not created or OnDestroy refuses. Focus and capture are given up
// before OnDestroy is asked, so a layer that refuses stays created but no longer holds them.
bool CIxoWindowLayer::Destroy()
{
	CIxoUiLock lock;
	if (!m_bCreated)
		return false;
	if (m_pWindow != nullptr)
		m_pWindow->ReleaseFocus(this);
	// Key focus and mouse capture are shared by the whole program, so each is released only if
	// this layer is the holder; otherwise another listener would lose it.
	CIxoKey* pKey = CIxoKey::GetInstance();
	if (pKey != nullptr && pKey->GetFocus() == static_cast<CIxoKeyListener*>(this))
		pKey->ReleaseFocus();
	CIxoMouse* pMouse = CIxoMouse::GetInstance();
	if (HoldsCapture(pMouse))
		pMouse->ReleaseCapture();
	if (!OnDestroy())
		return false;
	// Must come before the window pointer, rectangle and created flag are reset, because hiding
	// uses all three to redraw what lay under the layer. It takes the UI lock again inside this
	// one, so the lock has to be re-entrant.
	Hide(false);
	RemoveAllControls();
	m_pOffscreen.reset();
	m_pWindow = nullptr;
	m_rcLayer = tagIxoRect{};
	m_bCreated = false;
	return true;
}

bool CIxoWindowLayer::Move(int32_t x, int32_t y, bool bNow)
{
	CIxoUiLock lock;
	if (!m_bCreated)
		return false;
	const tagIxoRect oldRect = m_rcLayer;
	// The hook gets pointers and may change the target, for example to keep the layer within
	// limits. The rectangle is then built from the changed values and the old size: {10, 20, 110,
	// 70} moved to (30, 40) becomes {30, 40, 130, 90}.
	OnMoving(&x, &y);
	m_rcLayer = tagIxoRect{x, y, x + IxoRectWidth(oldRect), y + IxoRectHeight(oldRect)};
	OnMoved(x, y);
	// The area covers both the old and the new place, so what the layer uncovers is redrawn too. A
	// hidden layer just takes its new position.
	if (m_pWindow != nullptr && m_bVisible)
		m_pWindow->DrawLayers(IxoRectUnion(oldRect, m_rcLayer), bNow);
	return false;
}

bool CIxoWindowLayer::Resize(int32_t w, int32_t h, bool bNow)
{
	CIxoUiLock lock;
	// The bitmap stands in for the created flag here: Create sets both and Destroy clears both.
	if (m_pOffscreen == nullptr)
		return false;
	const int32_t iOldWidth = IxoRectWidth(m_rcLayer);
	const int32_t iOldHeight = IxoRectHeight(m_rcLayer);
	OnSizeChanging(&w, &h);
	// The bitmap is resized before the rectangle changes, so on failure the rectangle keeps its
	// old size and OnSizeChanged is not called.
	if (!m_pOffscreen->Resize(w, h))
		return false;
	m_rcLayer.right = m_rcLayer.left + w;
	m_rcLayer.bottom = m_rcLayer.top + h;
	OnSizeChanged(w, h);
	if (bNow && m_pWindow != nullptr)
	{
		// Takes the larger of old and new in each direction, so a strip given up by shrinking is
		// repainted as well. At (10, 20), going from 100x50 to 80x60 redraws {10, 20, 110, 80}.
		const tagIxoRect area{m_rcLayer.left, m_rcLayer.top, m_rcLayer.left + std::max(iOldWidth, w),
		                      m_rcLayer.top + std::max(iOldHeight, h)};
		m_pWindow->DrawLayers(area, true);
	}
	return true;
}

bool CIxoWindowLayer::Show(bool bNow)
{
	return SetVisibility(true, bNow);
}

bool CIxoWindowLayer::Hide(bool bNow)
{
	return SetVisibility(false, bNow);
}

// Both directions redraw the layer's area, so what lies below shows through at once.
bool CIxoWindowLayer::SetVisibility(bool bVisible, bool bNow)
{
	CIxoUiLock lock;
	if (!m_bCreated)
		return false;
	// Set before the redraw is requested, so that a window reading the flag while it draws sees
	// the new state.
	m_bVisible = bVisible;
	if (m_pWindow != nullptr)
		m_pWindow->DrawLayers(m_rcLayer, bNow);
	return m_bCreated;
}

void CIxoWindowLayer::CopyToWindow(bool bNow)
{
	if (m_bCreated && m_pWindow != nullptr)
		m_pWindow->DrawLayers(m_rcLayer, bNow);
}

void CIxoWindowLayer::CopyToWindow(const tagIxoRect& rect, bool bNow)
{
	// The window works in its own coordinates, so the layer's origin is added: {0, 0, 5, 5} in a
	// layer at (10, 20) becomes {10, 20, 15, 25}.
	if (m_bCreated && m_pWindow != nullptr)
		m_pWindow->DrawLayers(IxoRectOffset(rect, m_rcLayer.left, m_rcLayer.top), bNow);
}

void CIxoWindowLayer::CopyToWindow(int32_t x, int32_t y, int32_t w, int32_t h, bool bNow)
{
	CopyToWindow(tagIxoRect{x, y, x + w, y + h}, bNow);
}

void CIxoWindowLayer::Update(const tagIxoRect& rect)
{
	if (!m_bCreated || m_pWindow == nullptr)
		return;
	const tagIxoRect moved = IxoRectOffset(rect, m_rcLayer.left, m_rcLayer.top);
	// Points to a local, so the address is valid only during this call.
	m_pWindow->Update(&moved);
}

void CIxoWindowLayer::Update()
{
	if (m_bCreated && m_pWindow != nullptr)
		m_pWindow->Update(&m_rcLayer);
}

// Changes just the pointer used for drawing, focus and coordinates; it does not put the layer into
// the window's stack. Null is refused, so detaching goes through OnRemoveFromParent or Destroy.
bool CIxoWindowLayer::SetParentWindow(CIxoWindow* pWindow)
{
	CIxoUiLock lock;
	if (pWindow == nullptr)
		return false;
	m_pWindow = pWindow;
	return true;
}

void CIxoWindowLayer::OnRemoveFromParent(CIxoWindow* /*pWindow*/)
{
	if (m_pWindow != nullptr)
		m_pWindow->ReleaseFocus(nullptr);
	// Cleared after the focus call, which still needs the window. From here on drawing and focus
	// requests do nothing until a window is set again.
	m_pWindow = nullptr;
}

// Read from the bitmap and not from the layer's rectangle, so the result is 0 before Create and
// after Destroy.
int32_t CIxoWindowLayer::GetWidth() const
{
	return m_pOffscreen != nullptr && m_pOffscreen->GetBmp() != nullptr ? m_pOffscreen->GetBmp()->GetWidth() : 0;
}

int32_t CIxoWindowLayer::GetHeight() const
{
	return m_pOffscreen != nullptr && m_pOffscreen->GetBmp() != nullptr ? m_pOffscreen->GetBmp()->GetHeight() : 0;
}

int32_t CIxoWindowLayer::GetIndex() const { return m_pWindow != nullptr ? m_pWindow->GetLayerIndex(this) : -1; }

// Goes from layer to window coordinates by adding the layer's origin, then lets the window carry
// on from there. Without a window the result stays relative to the layer's parent space. If the
// layer is not created, the point is left unchanged and false is returned.
bool CIxoWindowLayer::LocalToGlobal(tagIxoPoint& point) const
{
	if (!m_bCreated)
		return false;
	point.x += m_rcLayer.left;
	point.y += m_rcLayer.top;
	if (m_pWindow != nullptr)
		m_pWindow->LocalToGlobal(point);
	return true;
}

bool CIxoWindowLayer::GlobalToLocal(tagIxoPoint& point) const
{
	if (!m_bCreated)
		return false;
	if (m_pWindow != nullptr)
		m_pWindow->GlobalToLocal(point);
	point.x -= m_rcLayer.left;
	point.y -= m_rcLayer.top;
	return true;
}

void CIxoWindowLayer::SetFocus(CIxoKeyFocusListener* pListener)
{
	if (m_pWindow != nullptr)
		m_pWindow->SetFocus(pListener);
}

void CIxoWindowLayer::ReleaseFocus(CIxoKeyFocusListener* pListener)
{
	if (m_pWindow != nullptr)
		m_pWindow->ReleaseFocus(pListener);
}

bool CIxoWindowLayer::IsFocused(const CIxoKeyFocusListener* pListener) const
{
	return m_pWindow != nullptr && m_pWindow->IsFocused(pListener);
}

// --- controls ---

bool CIxoWindowLayer::AddControl(CIxoControl* pControl, bool bDraw)
{
	if (pControl == nullptr)
		return false;
	pControl->SetParentLayer(this);
	m_apControls.push_back(pControl);
	pControl->SetDirty(true);
	if (bDraw)
		pControl->Update(true, true);
	return true;
}

// Null or an unknown control gives false, as neither is in the list. The control is used again
// after OnRemoveFromParent, so that notice must not delete it.
bool CIxoWindowLayer::RemoveControl(CIxoControl* pControl, bool /*bDraw*/)
{
	auto it = std::find(m_apControls.begin(), m_apControls.end(), pControl);
	if (it == m_apControls.end())
		return false;
	pControl->ReleaseFocus();
	pControl->OnRemoveFromParent(this);
	pControl->SetParentLayer(nullptr);
	// The notices may have changed the list.
	it = std::find(m_apControls.begin(), m_apControls.end(), pControl);
	if (it != m_apControls.end())
		m_apControls.erase(it);
	return true;
}

void CIxoWindowLayer::RemoveAllControls()
{
	// Reads the list afresh on each pass, since removal notices may change it. RemoveControl is
	// virtual, and an override that leaves the control in the list would keep this loop running
	// forever.
	while (!m_apControls.empty())
		RemoveControl(m_apControls.back(), false);
}

// Searches from the last control to the first, so where two overlap the one added later is found.
// x and y are layer coordinates, and disabled controls count as hits.
CIxoControl* CIxoWindowLayer::FindControlByPosition(int32_t x, int32_t y, bool bVisibleOnly) const
{
	for (auto it = m_apControls.rbegin(); it != m_apControls.rend(); ++it)
	{
		CIxoControl* pControl = *it;
		if (bVisibleOnly && !pControl->IsVisible())
			continue;
		if (IxoRectContains(pControl->GetRect(), x, y))
			return pControl;
	}
	return nullptr;
}

void CIxoWindowLayer::SetControlsDirty(bool bDirty)
{
	// Iterates directly over the list, so SetDirty must not add or remove controls.
	for (CIxoControl* pControl : m_apControls)
		pControl->SetDirty(bDirty);
}

// --- mouse routing ---

bool CIxoWindowLayer::HoldsCapture(const CIxoMouse* pMouse) const
{
	return pMouse != nullptr && pMouse->GetCapture() == static_cast<const CIxoMouseListener*>(this);
}

// The handler is a pointer to a virtual member of CIxoMouseListener, so one pointer calls the
// override of each control and then that of the layer. The first control to return true ends the
// routing; a false lets the next control under the point try.
bool CIxoWindowLayer::PreRoute(LocalHandler handler, CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	if (!HoldsCapture(pMouse))
	{
		// A handler may change the list, so the index is checked on every step.
		for (size_t i = 0; i < m_apControls.size(); ++i)
		{
			CIxoControl* pControl = m_apControls[i];
			const tagIxoRect& rect = pControl->GetRect();
			if (!pControl->IsVisible() || !pControl->IsEnabled() || !IxoRectContains(rect, x, y))
				continue;
			// Controls get the point relative to their own corner: (15, 12) on a control at {10,
			// 10, 60, 30} arrives as (5, 2).
			if ((pControl->*handler)(pMouse, x - rect.left, y - rect.top, iMods))
				return true;
		}
	}
	return (this->*handler)(pMouse, x, y, iMods);
}

// This and the nine methods after it differ just in the handler they pass on. They are virtual, so
// a derived layer can step in before the controls see one kind of event.
bool CIxoWindowLayer::PreMouseLButtonDown(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return PreRoute(&CIxoMouseListener::OnIxoMouseLButtonDown, pMouse, x, y, iMods);
}
bool CIxoWindowLayer::PreMouseLButtonDoubleClick(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return PreRoute(&CIxoMouseListener::OnIxoMouseLButtonDoubleClick, pMouse, x, y, iMods);
}
bool CIxoWindowLayer::PreMouseLButtonUp(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return PreRoute(&CIxoMouseListener::OnIxoMouseLButtonUp, pMouse, x, y, iMods);
}
bool CIxoWindowLayer::PreMouseRButtonDown(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return PreRoute(&CIxoMouseListener::OnIxoMouseRButtonDown, pMouse, x, y, iMods);
}
bool CIxoWindowLayer::PreMouseRButtonDoubleClick(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return PreRoute(&CIxoMouseListener::OnIxoMouseRButtonDoubleClick, pMouse, x, y, iMods);
}
bool CIxoWindowLayer::PreMouseRButtonUp(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return PreRoute(&CIxoMouseListener::OnIxoMouseRButtonUp, pMouse, x, y, iMods);
}
bool CIxoWindowLayer::PreMouseMButtonDown(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return PreRoute(&CIxoMouseListener::OnIxoMouseMButtonDown, pMouse, x, y, iMods);
}
bool CIxoWindowLayer::PreMouseMButtonDoubleClick(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return PreRoute(&CIxoMouseListener::OnIxoMouseMButtonDoubleClick, pMouse, x, y, iMods);
}
bool CIxoWindowLayer::PreMouseMButtonUp(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return PreRoute(&CIxoMouseListener::OnIxoMouseMButtonUp, pMouse, x, y, iMods);
}
bool CIxoWindowLayer::PreMouseMove(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return PreRoute(&CIxoMouseListener::OnIxoMouseMove, pMouse, x, y, iMods);
}

// The wheel handler takes an axis and a delta, so it does not fit LocalHandler and the loop of
// PreRoute is repeated here. A change to the routing rules has to be made in both.
bool CIxoWindowLayer::PreMouseWheelMoved(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iAxis, int32_t iDelta,
                                         int32_t iMods)
{
	if (!HoldsCapture(pMouse))
	{
		for (size_t i = 0; i < m_apControls.size(); ++i)
		{
			CIxoControl* pControl = m_apControls[i];
			const tagIxoRect& rect = pControl->GetRect();
			if (!pControl->IsVisible() || !pControl->IsEnabled() || !IxoRectContains(rect, x, y))
				continue;
			if (pControl->OnIxoMouseWheelMoved(pMouse, x - rect.left, y - rect.top, iAxis, iDelta, iMods))
				return true;
		}
	}
	return OnIxoMouseWheelMoved(pMouse, x, y, iAxis, iDelta, iMods);
}

// The result of the conversion is ignored, so for a layer that is not created the point comes back
// unconverted.
tagIxoPoint CIxoWindowLayer::ToLayer(int32_t x, int32_t y) const
{
	tagIxoPoint point{x, y};
	GlobalToLocal(point);
	return point;
}

// Calls through a pointer to a virtual method, so a PreMouse override in a derived layer also runs
// for events arriving by the global path.
bool CIxoWindowLayer::GlobalRoute(bool (CIxoWindowLayer::*pre)(CIxoMouse*, int32_t, int32_t, int32_t),
                                  CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	const tagIxoPoint point = ToLayer(x, y);
	return (this->*pre)(pMouse, point.x, point.y, iMods);
}

bool CIxoWindowLayer::OnIxoMouseLButtonDownGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return GlobalRoute(&CIxoWindowLayer::PreMouseLButtonDown, pMouse, x, y, iMods);
}
bool CIxoWindowLayer::OnIxoMouseLButtonDoubleClickGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return GlobalRoute(&CIxoWindowLayer::PreMouseLButtonDoubleClick, pMouse, x, y, iMods);
}
bool CIxoWindowLayer::OnIxoMouseLButtonUpGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return GlobalRoute(&CIxoWindowLayer::PreMouseLButtonUp, pMouse, x, y, iMods);
}
bool CIxoWindowLayer::OnIxoMouseRButtonDownGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return GlobalRoute(&CIxoWindowLayer::PreMouseRButtonDown, pMouse, x, y, iMods);
}
bool CIxoWindowLayer::OnIxoMouseRButtonDoubleClickGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return GlobalRoute(&CIxoWindowLayer::PreMouseRButtonDoubleClick, pMouse, x, y, iMods);
}
bool CIxoWindowLayer::OnIxoMouseRButtonUpGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return GlobalRoute(&CIxoWindowLayer::PreMouseRButtonUp, pMouse, x, y, iMods);
}
bool CIxoWindowLayer::OnIxoMouseMButtonDownGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return GlobalRoute(&CIxoWindowLayer::PreMouseMButtonDown, pMouse, x, y, iMods);
}
bool CIxoWindowLayer::OnIxoMouseMButtonDoubleClickGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return GlobalRoute(&CIxoWindowLayer::PreMouseMButtonDoubleClick, pMouse, x, y, iMods);
}
bool CIxoWindowLayer::OnIxoMouseMButtonUpGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return GlobalRoute(&CIxoWindowLayer::PreMouseMButtonUp, pMouse, x, y, iMods);
}
bool CIxoWindowLayer::OnIxoMouseMoveGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return GlobalRoute(&CIxoWindowLayer::PreMouseMove, pMouse, x, y, iMods);
}

bool CIxoWindowLayer::OnIxoMouseWheelMovedGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iAxis, int32_t iDelta,
                                                 int32_t iMods)
{
	const tagIxoPoint point = ToLayer(x, y);
	return PreMouseWheelMoved(pMouse, point.x, point.y, iAxis, iDelta, iMods);
}

// --- drag routing ---

bool CIxoWindowLayer::OnIxoDragTrackingEnterWindowGlobal(CIxoDrag* pDrag, CIxoDragFlavor* pFlavor, int32_t x, int32_t y,
                                                         int32_t iMods, int32_t* pEffect)
{
	const tagIxoPoint point = ToLayer(x, y);
	for (size_t i = 0; i < m_apControls.size(); ++i)
	{
		CIxoControl* pControl = m_apControls[i];
		const tagIxoRect& rect = pControl->GetRect();
		if (!pControl->IsVisible() || !IxoRectContains(rect, point.x, point.y))
			continue;
		// Marked before the control answers, so a control that declines the drag is still told
		// when the drag leaves it. Controls after the one that accepts are not marked here. Unlike
		// mouse routing, drag routing does not ask whether a control is enabled.
		pControl->SetDragInside(true);
		if (pControl->OnIxoDragTrackingEnterWindow(pDrag, pFlavor, point.x - rect.left, point.y - rect.top, iMods,
		                                           pEffect))
			return true;
	}
	return OnIxoDragTrackingEnterWindow(pDrag, pFlavor, point.x, point.y, iMods, pEffect);
}

// Compares each visible control's mark with the current point and turns the difference into enter,
// move or leave calls. The layer's own handler runs only if no control consumed the event.
bool CIxoWindowLayer::OnIxoDragTrackingInWindowGlobal(CIxoDrag* pDrag, CIxoDragFlavor* pFlavor, int32_t x, int32_t y,
                                                      int32_t iMods, int32_t* pEffect)
{
	const tagIxoPoint point = ToLayer(x, y);
	bool bConsumed = false;
	for (size_t i = 0; i < m_apControls.size(); ++i)
	{
		CIxoControl* pControl = m_apControls[i];
		if (!pControl->IsVisible())
			continue;
		const tagIxoRect& rect = pControl->GetRect();
		const bool bInside = IxoRectContains(rect, point.x, point.y);
		if (!bInside)
		{
			if (pControl->IsDragInside())
			{
				pControl->OnIxoDragTrackingLeaveWindow(pDrag);
				pControl->SetDragInside(false);
			}
			continue;
		}
		// The loop goes on after an event is consumed, because later controls may still need their
		// leave call. Those under the point are skipped and keep their mark as it was.
		if (bConsumed)
			continue;
		const int32_t cx = point.x - rect.left;
		const int32_t cy = point.y - rect.top;
		// A control under the point without a mark gets an enter call in place of a move. This
		// happens when the drag slides onto it, or when an earlier control had consumed the events
		// until now.
		if (pControl->IsDragInside())
			bConsumed = pControl->OnIxoDragTrackingInWindow(pDrag, pFlavor, cx, cy, iMods, pEffect);
		else
		{
			bConsumed = pControl->OnIxoDragTrackingEnterWindow(pDrag, pFlavor, cx, cy, iMods, pEffect);
			pControl->SetDragInside(true);
		}
	}
	if (bConsumed)
		return true;
	return OnIxoDragTrackingInWindow(pDrag, pFlavor, point.x, point.y, iMods, pEffect);
}

void CIxoWindowLayer::LeaveMarkedControls(CIxoDrag* pDrag)
{
	for (size_t i = 0; i < m_apControls.size(); ++i)
	{
		CIxoControl* pControl = m_apControls[i];
		if (pControl->IsDragInside())
		{
			// A hidden control loses its mark without a notice, so no stale mark is carried into
			// the next drag.
			if (pControl->IsVisible())
				pControl->OnIxoDragTrackingLeaveWindow(pDrag);
			pControl->SetDragInside(false);
		}
	}
}

bool CIxoWindowLayer::OnIxoDragTrackingLeaveWindowGlobal(CIxoDrag* pDrag)
{
	LeaveMarkedControls(pDrag);
	return OnIxoDragTrackingLeaveWindow(pDrag);
}

bool CIxoWindowLayer::OnIxoDragReceiveGlobal(CIxoDrag* pDrag, CIxoDragFlavor* pFlavor, int32_t x, int32_t y,
                                             int32_t iMods, int32_t* pEffect)
{
	const tagIxoPoint point = ToLayer(x, y);
	bool bReceived = false;
	for (size_t i = 0; i < m_apControls.size() && !bReceived; ++i)
	{
		CIxoControl* pControl = m_apControls[i];
		const tagIxoRect& rect = pControl->GetRect();
		if (!pControl->IsVisible() || !IxoRectContains(rect, point.x, point.y))
			continue;
		if (pControl->OnIxoDragReceive(pDrag, pFlavor, point.x - rect.left, point.y - rect.top, iMods, pEffect))
		{
			// Cleared at once, so the loop below does not send a leave call to the control that
			// took the drop.
			pControl->SetDragInside(false);
			bReceived = true;
		}
	}
	// The drag is over after a drop, so the other marked controls are told it has left them. This
	// comes before the layer's own handler, which gets the drop if no control took it.
	for (size_t i = 0; i < m_apControls.size(); ++i)
	{
		CIxoControl* pControl = m_apControls[i];
		if (pControl->IsDragInside())
		{
			pControl->OnIxoDragTrackingLeaveWindow(pDrag);
			pControl->SetDragInside(false);
		}
	}
	if (bReceived)
		return true;
	return OnIxoDragReceive(pDrag, pFlavor, point.x, point.y, iMods, pEffect);
}
