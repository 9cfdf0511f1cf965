#pragma once
// A rectangular drawing plane inside a window: owns an offscreen bitmap of its size that its controls
// and its owner draw into, routes the mouse and drag events its window hands it to its controls, and
// asks the window to show the part of the screen it covers.
#include "framework/IxoDragListener.h"
#include "framework/IxoKeyFocusListener.h"
#include "framework/IxoKeyListener.h"
#include "framework/IxoMouseListener.h"
#include "framework/IxoTypes.h"

#include <memory>
#include <vector>

class CIxoControl;
class CIxoOffscreenContext;
class CIxoWindow;

class CIxoWindowLayer : public CIxoMouseListener,
                        public CIxoKeyListener,
                        public CIxoDragListener,
                        public CIxoKeyFocusListener
{
public:
	CIxoWindowLayer();
	CIxoWindowLayer(const CIxoWindowLayer&) = delete;
	CIxoWindowLayer& operator=(const CIxoWindowLayer&) = delete;
	// Destroys a created layer and takes it out of the stack of the window that holds it.
	~CIxoWindowLayer() override;

	using CIxoMouseListener::OnIxoMouseLButtonDownGlobal;
	using CIxoMouseListener::OnIxoMouseLButtonDoubleClickGlobal;
	using CIxoMouseListener::OnIxoMouseLButtonUpGlobal;
	using CIxoMouseListener::OnIxoMouseRButtonDownGlobal;
	using CIxoMouseListener::OnIxoMouseRButtonDoubleClickGlobal;
	using CIxoMouseListener::OnIxoMouseRButtonUpGlobal;
	using CIxoMouseListener::OnIxoMouseMButtonDownGlobal;
	using CIxoMouseListener::OnIxoMouseMButtonDoubleClickGlobal;
	using CIxoMouseListener::OnIxoMouseMButtonUpGlobal;
	using CIxoMouseListener::OnIxoMouseMoveGlobal;

	// Reached while the layer holds the mouse capture: to layer coordinates, then the PreMouse handler.
	bool OnIxoMouseLButtonDownGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods) override;
	bool OnIxoMouseLButtonDoubleClickGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods) override;
	bool OnIxoMouseLButtonUpGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods) override;
	bool OnIxoMouseRButtonDownGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods) override;
	bool OnIxoMouseRButtonDoubleClickGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods) override;
	bool OnIxoMouseRButtonUpGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods) override;
	bool OnIxoMouseMButtonDownGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods) override;
	bool OnIxoMouseMButtonDoubleClickGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods) override;
	bool OnIxoMouseMButtonUpGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods) override;
	bool OnIxoMouseMoveGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods) override;
	bool OnIxoMouseWheelMovedGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iAxis, int32_t iDelta,
	                                int32_t iMods) override;

	virtual bool Create(int32_t x, int32_t y, int32_t w, int32_t h, CIxoWindow* pWindow);
	virtual bool Destroy();
	virtual bool Resize(int32_t w, int32_t h, bool bNow);
	virtual bool Move(int32_t x, int32_t y, bool bNow);
	virtual bool Show(bool bNow);
	virtual bool Hide(bool bNow);
	virtual bool AddControl(CIxoControl* pControl, bool bDraw);
	virtual bool RemoveControl(CIxoControl* pControl, bool bDraw);
	virtual void RemoveAllControls();
	// Both immediate; rect in layer coordinates.
	virtual void Update(const tagIxoRect& rect);
	virtual void Update();

	virtual bool OnCreate() { return true; }
	virtual bool OnDestroy() { return true; }
	virtual void OnRemoveFromParent(CIxoWindow* pWindow);
	virtual void OnSizeChanging(int32_t* /*pW*/, int32_t* /*pH*/) {}
	virtual void OnSizeChanged(int32_t /*w*/, int32_t /*h*/) {}
	virtual void OnMoving(int32_t* /*pX*/, int32_t* /*pY*/) {}
	virtual void OnMoved(int32_t /*x*/, int32_t /*y*/) {}

	// Routing of the window's events (layer coordinates): the visible, enabled controls under the
	// point first to last, then the layer's own handler; a capturing layer goes straight to its own.
	virtual bool PreMouseLButtonDown(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods);
	virtual bool PreMouseLButtonDoubleClick(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods);
	virtual bool PreMouseLButtonUp(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods);
	virtual bool PreMouseRButtonDown(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods);
	virtual bool PreMouseRButtonDoubleClick(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods);
	virtual bool PreMouseRButtonUp(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods);
	virtual bool PreMouseMButtonDown(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods);
	virtual bool PreMouseMButtonDoubleClick(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods);
	virtual bool PreMouseMButtonUp(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods);
	virtual bool PreMouseMove(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods);
	virtual bool PreMouseWheelMoved(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iAxis, int32_t iDelta, int32_t iMods);

	// Drag routing (global points from the window) to the controls, then the layer's own handlers.
	bool OnIxoDragTrackingEnterWindowGlobal(CIxoDrag* pDrag, CIxoDragFlavor* pFlavor, int32_t x, int32_t y, int32_t iMods,
	                                        int32_t* pEffect) override;
	bool OnIxoDragTrackingInWindowGlobal(CIxoDrag* pDrag, CIxoDragFlavor* pFlavor, int32_t x, int32_t y, int32_t iMods,
	                                     int32_t* pEffect) override;
	bool OnIxoDragTrackingLeaveWindowGlobal(CIxoDrag* pDrag) override;
	bool OnIxoDragReceiveGlobal(CIxoDrag* pDrag, CIxoDragFlavor* pFlavor, int32_t x, int32_t y, int32_t iMods,
	                            int32_t* pEffect) override;

	// Publish what was drawn into the offscreen bitmap (rectangles in layer coordinates).
	void CopyToWindow(bool bNow);
	void CopyToWindow(const tagIxoRect& rect, bool bNow);
	void CopyToWindow(int32_t x, int32_t y, int32_t w, int32_t h, bool bNow);

	bool SetParentWindow(CIxoWindow* pWindow);
	CIxoWindow* GetParentWindow() const { return m_pWindow; }
	int32_t GetWidth() const;
	int32_t GetHeight() const;
	int32_t GetIndex() const;
	bool LocalToGlobal(tagIxoPoint& point) const;
	bool GlobalToLocal(tagIxoPoint& point) const;

	void SetFocus(CIxoKeyFocusListener* pListener);
	void ReleaseFocus(CIxoKeyFocusListener* pListener);
	bool IsFocused(const CIxoKeyFocusListener* pListener) const;

	CIxoControl* FindControlByPosition(int32_t x, int32_t y, bool bVisibleOnly) const;
	void SetControlsDirty(bool bDirty);
	const std::vector<CIxoControl*>& GetControls() const { return m_apControls; }

	bool IsCreated() const { return m_bCreated; }
	bool IsVisible() const { return m_bVisible; }
	const tagIxoRect& GetRect() const { return m_rcLayer; }
	CIxoOffscreenContext* GetOffscreenContext() const { return m_pOffscreen.get(); }

private:
	friend class CIxoWindow;
	using LocalHandler = bool (CIxoMouseListener::*)(CIxoMouse*, int32_t, int32_t, int32_t);

	bool SetVisibility(bool bVisible, bool bNow);
	bool PreRoute(LocalHandler handler, CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods);
	bool GlobalRoute(bool (CIxoWindowLayer::*pre)(CIxoMouse*, int32_t, int32_t, int32_t), CIxoMouse* pMouse,
	                 int32_t x, int32_t y, int32_t iMods);
	bool HoldsCapture(const CIxoMouse* pMouse) const;
	tagIxoPoint ToLayer(int32_t x, int32_t y) const;
	void LeaveMarkedControls(CIxoDrag* pDrag);

	bool m_bCreated = false;
	tagIxoRect m_rcLayer{};
	CIxoWindow* m_pWindow = nullptr;
	std::unique_ptr<CIxoOffscreenContext> m_pOffscreen;
	bool m_bVisible = false;
	std::vector<CIxoControl*> m_apControls;
	// The window whose stack holds the layer; kept by the window itself.
	CIxoWindow* m_pStackWindow = nullptr;
};
