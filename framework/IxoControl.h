#pragma once
// The base of every on-screen control: a rectangle inside one layer that draws into the layer's
// offscreen context and takes mouse, key-focus and drag events in its own coordinates.
#include "framework/IxoDragListener.h"
#include "framework/IxoKeyFocusListener.h"
#include "framework/IxoKeyListener.h"
#include "framework/IxoMouseListener.h"
#include "framework/IxoTypes.h"

class CIxoDrawContext;
class CIxoWindowLayer;

class CIxoControl : public CIxoMouseListener, public CIxoKeyListener, public CIxoKeyFocusListener, public CIxoDragListener
{
public:
	// Knob drag mode every knob reads at each press: 0 circular, 1 relative circular, 2 linear.
	static int32_t sm_iGlobalKnobMode;

	CIxoControl() = default;
	CIxoControl(const CIxoControl&) = delete;
	CIxoControl& operator=(const CIxoControl&) = delete;
	// Destroys a control that is still created.
	~CIxoControl() override;

	using CIxoMouseListener::OnIxoMouseLButtonDoubleClickGlobal;
	using CIxoMouseListener::OnIxoMouseLButtonDownGlobal;
	using CIxoMouseListener::OnIxoMouseLButtonUpGlobal;
	using CIxoMouseListener::OnIxoMouseMoveGlobal;

	// A capturing control gets the window's events here; left-button events are ignored while disabled.
	bool OnIxoMouseLButtonDownGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods) override;
	bool OnIxoMouseLButtonDoubleClickGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods) override;
	bool OnIxoMouseLButtonUpGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods) override;
	bool OnIxoMouseMoveGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods) override;

	// Sets the rectangle (x, y, x + w, y + h) and the identifier; created, hidden, dirty.
	bool Create(int32_t x, int32_t y, int32_t w, int32_t h, int32_t iId);
	virtual void Destroy();
	// Draws when visible and dirty or forced, then publishes the rectangle (at once when bNow);
	// a hidden control with an erase pending is erased once.
	virtual void Update(bool bForce, bool bNow);
	// The base clears the control's rectangle.
	virtual void Draw(CIxoDrawContext* pContext);
	virtual void Erase(CIxoDrawContext* /*pContext*/) {}
	virtual void SetDirty(bool bDirty) { m_bDirty = bDirty; }
	virtual bool IsDirty() const { return m_bDirty; }
	virtual void OnRemoveFromParent(CIxoWindowLayer* /*pLayer*/) { m_pParentLayer = nullptr; }

	void Show(bool bRedraw);
	void Hide(bool bRedraw);
	void Enable(bool bRedraw);
	void Disable(bool bRedraw);
	// Gives up the layer's key focus when this control holds it.
	void ReleaseFocus();
	bool LocalToGlobal(tagIxoPoint& point) const;
	bool GlobalToLocal(tagIxoPoint& point) const;

	virtual void OnEnabled() {}
	virtual void OnDisabled() {}

	bool IsCreated() const { return m_bCreated; }
	bool IsVisible() const { return m_bVisible; }
	bool IsEnabled() const { return m_bEnabled; }
	const tagIxoRect& GetRect() const { return m_rcControl; }
	int32_t GetId() const { return m_iId; }
	CIxoWindowLayer* GetParentLayer() const { return m_pParentLayer; }
	void SetParentLayer(CIxoWindowLayer* pLayer) { m_pParentLayer = pLayer; }
	bool IsDragInside() const { return m_bDragInside; }
	void SetDragInside(bool bInside) { m_bDragInside = bInside; }

protected:
	tagIxoRect m_rcControl{};
	int32_t m_iId = 0;
	CIxoWindowLayer* m_pParentLayer = nullptr;
	bool m_bCreated = false;
	bool m_bVisible = false;
	bool m_bEnabled = false;
	bool m_bDirty = true;
	bool m_bErasePending = false;
	bool m_bDragInside = false;
	int32_t m_iFocusedPart = -1;

private:
	using LocalHandler = bool (CIxoMouseListener::*)(CIxoMouse*, int32_t, int32_t, int32_t);
	// A capturing control hears the global events in its own coordinates; presses skip a disabled control.
	bool RouteGlobal(LocalHandler handler, bool bNeedsEnabled, CIxoMouse* pMouse, int32_t x, int32_t y,
	                 int32_t iMods);
};
