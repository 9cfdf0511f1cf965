/*
 * Keeps a control's state flags and turns them into drawing: Show, Hide, Enable and Disable change
 * flags and may mark the control dirty, and Update later draws or erases it in the parent layer's
 * offscreen context and copies the rectangle to the window. Global mouse events go through
 * RouteGlobal, which converts the point and calls the local handler. Create must come first, since
 * the state changes are ignored before it, and without a parent layer Update does nothing.
 */
#include "framework/IxoControl.h"

#include "framework/IxoKey.h"
#include "framework/IxoMouse.h"
#include "framework/IxoOffscreenContext.h"
#include "framework/IxoWindowLayer.h"

int32_t CIxoControl::sm_iGlobalKnobMode = 2;

CIxoControl::~CIxoControl()
{
	// Inside a destructor the virtual call runs this class's Destroy, so an override in a derived
	// class is not reached from here.
	if (m_bCreated)
		Destroy();
}

bool CIxoControl::Create(int32_t x, int32_t y, int32_t w, int32_t h, int32_t iId)
{
	m_rcControl = tagIxoRect{x, y, x + w, y + h};
	m_iId = iId;
	m_bVisible = false;
	m_bDirty = true;
	m_bCreated = true;
	return true;
}

void CIxoControl::Destroy()
{
	// ReleaseFocus works only while m_bCreated is set and the layer is still attached, so it
	// precedes both RemoveControl and the reset.
	ReleaseFocus();
	CIxoKey* pKey = CIxoKey::GetInstance();
	if (pKey != nullptr && pKey->GetFocus() == static_cast<CIxoKeyListener*>(this))
		pKey->ReleaseFocus();
	CIxoMouse* pMouse = CIxoMouse::GetInstance();
	if (pMouse != nullptr && pMouse->GetCapture() == static_cast<CIxoMouseListener*>(this))
		pMouse->ReleaseCapture();
	if (m_pParentLayer != nullptr)
		m_pParentLayer->RemoveControl(this, true);
	m_rcControl = tagIxoRect{};
	m_bCreated = false;
}

void CIxoControl::Update(bool bForce, bool bNow)
{
	if (m_pParentLayer == nullptr)
		return;
	if (m_bVisible)
	{
		if (!bForce && !m_bDirty)
			return;
		// Cleared before Draw, so a SetDirty(true) made while drawing survives to the next Update.
		m_bDirty = false;
		Draw(m_pParentLayer->GetOffscreenContext());
		m_pParentLayer->CopyToWindow(m_rcControl, bNow);
		return;
	}
	if (!m_bErasePending)
		return;
	m_bErasePending = false;
	Erase(m_pParentLayer->GetOffscreenContext());
	m_pParentLayer->CopyToWindow(m_rcControl, bNow);
}

void CIxoControl::Draw(CIxoDrawContext* pContext)
{
	if (pContext != nullptr && m_bVisible)
		pContext->ClearRect(static_cast<float>(m_rcControl.left), static_cast<float>(m_rcControl.top),
		                    static_cast<float>(IxoRectWidth(m_rcControl)), static_cast<float>(IxoRectHeight(m_rcControl)));
}

void CIxoControl::Show(bool bRedraw)
{
	if (!m_bCreated)
		return;
	m_bVisible = true;
	if (bRedraw)
		SetDirty(true);
}

void CIxoControl::Hide(bool bRedraw)
{
	if (!m_bCreated || !m_bVisible)
		return;
	m_bVisible = false;
	// Update ignores m_bDirty on a hidden control; this flag alone makes it erase, once.
	m_bErasePending = true;
	if (bRedraw)
		SetDirty(true);
}

void CIxoControl::Enable(bool bRedraw)
{
	if (!m_bCreated || m_bEnabled)
		return;
	m_bEnabled = true;
	// The hook runs after the flag changes, so IsEnabled() is already true in it.
	OnEnabled();
	if (bRedraw)
		SetDirty(true);
}

void CIxoControl::Disable(bool bRedraw)
{
	if (!m_bCreated || !m_bEnabled)
		return;
	m_bEnabled = false;
	OnDisabled();
	if (bRedraw)
		SetDirty(true);
}

void CIxoControl::ReleaseFocus()
{
	if (!m_bCreated || m_pParentLayer == nullptr)
		return;
	m_pParentLayer->ReleaseFocus(this);
	m_iFocusedPart = -1;
	SetDirty(true);
}

bool CIxoControl::LocalToGlobal(tagIxoPoint& point) const
{
	point.x += m_rcControl.left;
	point.y += m_rcControl.top;
	if (m_pParentLayer != nullptr)
		m_pParentLayer->LocalToGlobal(point);
	return true;
}

bool CIxoControl::GlobalToLocal(tagIxoPoint& point) const
{
	// Undoes LocalToGlobal in reverse order: with left at 10, a layer x of 25 becomes 15.
	if (m_pParentLayer != nullptr)
		m_pParentLayer->GlobalToLocal(point);
	point.x -= m_rcControl.left;
	point.y -= m_rcControl.top;
	return true;
}

bool CIxoControl::RouteGlobal(LocalHandler handler, bool bNeedsEnabled, CIxoMouse* pMouse, int32_t x, int32_t y,
                              int32_t iMods)
{
	if (bNeedsEnabled && !m_bEnabled)
		return false;
	tagIxoPoint point{x, y};
	GlobalToLocal(point);
	// Called through the member pointer, a virtual handler still dispatches to the derived class's
	// override.
	return (this->*handler)(pMouse, point.x, point.y, iMods);
}

bool CIxoControl::OnIxoMouseLButtonDownGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return RouteGlobal(&CIxoMouseListener::OnIxoMouseLButtonDown, true, pMouse, x, y, iMods);
}

bool CIxoControl::OnIxoMouseLButtonDoubleClickGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return RouteGlobal(&CIxoMouseListener::OnIxoMouseLButtonDoubleClick, true, pMouse, x, y, iMods);
}

bool CIxoControl::OnIxoMouseLButtonUpGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return RouteGlobal(&CIxoMouseListener::OnIxoMouseLButtonUp, true, pMouse, x, y, iMods);
}

bool CIxoControl::OnIxoMouseMoveGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return RouteGlobal(&CIxoMouseListener::OnIxoMouseMove, false, pMouse, x, y, iMods);
}
