#pragma once
// A document window of the platform with everything the framework puts inside it: the layer stack,
// dirty rectangles, compositing, the first stage of mouse, key and drag routing, the key focus, a
// repeating timer, geometry and title. The object lives as long as its platform window: disposal
// destroys its layers and deletes it.
#include "framework/IxoDragListener.h"
#include "framework/IxoMouseListener.h"
#include "framework/IxoTypes.h"
#include "platform/IxoPlatform.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CIxoAppBase;
class CIxoDrawContext;
class CIxoKeyFocus;
class CIxoKeyFocusListener;
class CIxoMenuBar;
class CIxoWindowLayer;

// The data of a platform window event.
struct tagIxoWindowEvent
{
	tagIxoRect bounds{};      // new content rectangle, global (bounds changing and changed)
	uint32_t changes = 0;     // kIxoPlatformBoundsOrigin / kIxoPlatformBoundsSize
	int32_t width = 0;        // size answers (minimum and maximum size)
	int32_t height = 0;
	int32_t clickActivation = 0;
	int32_t part = 0;
};

// Window events without behaviour of their own: each answers not handled.
#define IXO_WINDOW_PASSIVE_EVENTS(X)                                                                                   \
	X(OnMacUpdate)                                                                                                     \
	X(OnMacShowing)                                                                                                    \
	X(OnMacHiding)                                                                                                     \
	X(OnMacShown)                                                                                                      \
	X(OnMacHidden)                                                                                                     \
	X(OnMacResizeStarted)                                                                                              \
	X(OnMacResizeCompleted)                                                                                            \
	X(OnMacDragStarted)                                                                                                \
	X(OnMacDragCompleted)                                                                                              \
	X(OnMacClickDragRgn)                                                                                               \
	X(OnMacClickResizeRgn)                                                                                             \
	X(OnMacClickCollapseRgn)                                                                                           \
	X(OnMacClickCloseRgn)                                                                                              \
	X(OnMacClickZoomRgn)                                                                                               \
	X(OnMacClickContentRgn)                                                                                            \
	X(OnMacClickProxyIconRgn)                                                                                          \
	X(OnMacCursorChange)                                                                                               \
	X(OnMacCollapsed)                                                                                                  \
	X(OnMacCollapseAll)                                                                                                \
	X(OnMacExpanded)                                                                                                   \
	X(OnMacExpandAll)                                                                                                  \
	X(OnMacClosed)                                                                                                     \
	X(OnMacCloseAll)                                                                                                   \
	X(OnMacZoom)                                                                                                       \
	X(OnMacZoomed)                                                                                                     \
	X(OnMacZoomAll)                                                                                                    \
	X(OnMacContextualMenuSelect)                                                                                       \
	X(OnMacPathSelect)                                                                                                 \
	X(OnMacGetIdealSize)                                                                                               \
	X(OnMacConstrain)                                                                                                  \
	X(OnMacHandleContentClick)                                                                                         \
	X(OnMacProxyBeginDrag)                                                                                             \
	X(OnMacProxyEndDrag)                                                                                               \
	X(OnMacFocusAcquired)                                                                                              \
	X(OnMacFocusRelinquish)                                                                                            \
	X(OnMacDrawFrame)                                                                                                  \
	X(OnMacGetRegion)                                                                                                  \
	X(OnMacHitTest)                                                                                                    \
	X(OnMacInit)                                                                                                       \
	X(OnMacDragHilite)                                                                                                 \
	X(OnMacModified)                                                                                                   \
	X(OnMacSetupProxyDragImage)                                                                                        \
	X(OnMacStateChanged)                                                                                               \
	X(OnMacMeasureTitle)                                                                                               \
	X(OnMacDrawGrowBox)                                                                                                \
	X(OnMacGetGrowImageRegion)                                                                                         \
	X(OnMacPaint)

// Window attribute bits of Create.
enum : uint32_t
{
	kIxoWindowAttrCloseBox = 1u << 0,
	kIxoWindowAttrHorizontalZoom = 1u << 1,
	kIxoWindowAttrVerticalZoom = 1u << 2,
	kIxoWindowAttrCollapseBox = 1u << 3,
	kIxoWindowAttrResizable = 1u << 4,
	kIxoWindowAttrSideTitleBar = 1u << 5,
	kIxoWindowAttrNoUpdates = 1u << 16,
	kIxoWindowAttrNoActivates = 1u << 17,
	kIxoWindowAttrOpaqueForEvents = 1u << 18,
	kIxoWindowAttrNoShadow = 1u << 21,
	kIxoWindowAttrHideOnSuspend = 1u << 24,
	kIxoWindowAttrStandardHandler = 1u << 25,
	kIxoWindowAttrHideOnFullScreen = 1u << 26,
	kIxoWindowAttrInWindowMenu = 1u << 27,
	kIxoWindowAttrLiveResize = 1u << 28,
};

// Drag tracking messages.
enum : int32_t
{
	kIxoDragTrackingEnterWindow = 2,
	kIxoDragTrackingInWindow = 3,
	kIxoDragTrackingLeaveWindow = 4,
};

class CIxoWindow : public CIxoMouseListener, public CIxoDragListener, public CIxoPlatformWindowListener
{
public:
	CIxoWindow();
	CIxoWindow(const CIxoWindow&) = delete;
	CIxoWindow& operator=(const CIxoWindow&) = delete;
	// Disposes a platform window that still exists (without deleting the object a second time).
	~CIxoWindow() override;

	using CIxoMouseListener::OnIxoMouseLButtonDownGlobal;
	using CIxoMouseListener::OnIxoMouseRButtonDownGlobal;
	using CIxoMouseListener::OnIxoMouseWheelMoved;

	// Layer routing of the local handlers (window coordinates).
	bool OnIxoMouseLButtonDown(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods) override;
	bool OnIxoMouseLButtonDoubleClick(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods) override;
	bool OnIxoMouseLButtonUp(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods) override;
	bool OnIxoMouseRButtonDown(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods) override;
	bool OnIxoMouseRButtonDoubleClick(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods) override;
	bool OnIxoMouseRButtonUp(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods) override;
	bool OnIxoMouseMButtonDown(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods) override;
	bool OnIxoMouseMButtonDoubleClick(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods) override;
	bool OnIxoMouseMButtonUp(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods) override;
	bool OnIxoMouseMove(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods) override;
	bool OnIxoMouseWheelMoved(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iAxis, int32_t iDelta,
	                          int32_t iMods) override;

	// Global to local: remember the position in the mouse object, convert, call the local handler.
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
	// The position comes from the mouse object.
	bool OnIxoMouseLButtonDownGlobal(CIxoMouse* pMouse) override;
	bool OnIxoMouseRButtonDownGlobal(CIxoMouse* pMouse) override;

	virtual bool Create(const char* pTitle, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t uAttributes,
	                    CIxoMenuBar* pMenuBar, CIxoWindow* pParent, CIxoAppBase* pApp);
	virtual bool Destroy();
	virtual bool Show();
	virtual bool Hide();
	virtual bool Activate();
	virtual bool IsWindowActive() { return false; }
	virtual bool IsMouseOnWindow() { return false; }
	virtual bool Collapse();
	virtual bool Expand();

	// A null rect stands for the client rectangle.
	virtual void Update(const tagIxoRect* pRect = nullptr);
	virtual void AddUpdateRect(const tagIxoRect* pRect = nullptr);
	virtual void FlushUpdateRect();
	virtual bool GetWindowRect(tagIxoRect* pRect);
	virtual bool GetClientRect(tagIxoRect* pRect);
	virtual bool Resize(int32_t w, int32_t h, bool bNow);

	virtual bool OnCreate() { return true; }
	virtual bool OnDestroy();
	virtual void OnPostDestroy();
	virtual void OnUpdate(CIxoDrawContext* pContext, const tagIxoRect& rect);
	virtual void OnUpdateWithoutFlushBuffer(CIxoDrawContext* /*pContext*/, const tagIxoRect& /*rect*/) {}
	virtual void OnPostUpdate(CIxoDrawContext* pContext, const tagIxoRect& rect);
	virtual void OnActivated() {}
	virtual void OnDeactivated() {}
	virtual void OnSizeChanging(int32_t* /*pW*/, int32_t* /*pH*/) {}
	virtual void OnSizeChanged(int32_t /*w*/, int32_t /*h*/) {}
	virtual void OnMoving(int32_t* /*pX*/, int32_t* /*pY*/) {}
	virtual void OnMoved(int32_t /*x*/, int32_t /*y*/) {}
	virtual bool OnCollapse() { return true; }
	virtual bool OnExpand() { return true; }
	virtual bool OnClose() { return true; }
	virtual bool OnGetMinSize(int32_t* /*pW*/, int32_t* /*pH*/) { return false; }
	virtual bool OnGetMaxSize(int32_t* /*pW*/, int32_t* /*pH*/) { return false; }
	virtual bool OnTimer() { return true; }

	// Drag routing: layers bottom up (hidden ones skipped), then the window's own local handler.
	bool OnIxoDragTrackingEnterWindowGlobal(CIxoDrag* pDrag, CIxoDragFlavor* pFlavor, int32_t x, int32_t y, int32_t iMods,
	                                        int32_t* pEffect) override;
	bool OnIxoDragTrackingInWindowGlobal(CIxoDrag* pDrag, CIxoDragFlavor* pFlavor, int32_t x, int32_t y, int32_t iMods,
	                                     int32_t* pEffect) override;
	bool OnIxoDragTrackingLeaveWindowGlobal(CIxoDrag* pDrag) override;
	bool OnIxoDragReceiveGlobal(CIxoDrag* pDrag, CIxoDragFlavor* pFlavor, int32_t x, int32_t y, int32_t iMods,
	                            int32_t* pEffect) override;

	virtual CIxoWindow* FindChildWindow(const char* pTitle);
	virtual bool OnEnumChildWindow(CIxoWindow* /*pWindow*/) { return true; }
	virtual bool EnumChildWindows() { return false; }
	virtual uint32_t MacAttrToWindowAttributes(uint32_t uAttributes);

#define IXO_DECLARE_PASSIVE(name) virtual int32_t name(tagIxoWindowEvent& event);
	IXO_WINDOW_PASSIVE_EVENTS(IXO_DECLARE_PASSIVE)
#undef IXO_DECLARE_PASSIVE
	virtual int32_t OnMacDrawContent(tagIxoWindowEvent& event);
	virtual int32_t OnMacActivated(tagIxoWindowEvent& event);
	virtual int32_t OnMacDeactivated(tagIxoWindowEvent& event);
	virtual int32_t OnMacGetClickActivation(tagIxoWindowEvent& event);
	virtual int32_t OnMacBoundsChanging(tagIxoWindowEvent& event);
	virtual int32_t OnMacBoundsChanged(tagIxoWindowEvent& event);
	virtual int32_t OnMacCollapse(tagIxoWindowEvent& event);
	virtual int32_t OnMacExpand(tagIxoWindowEvent& event);
	virtual int32_t OnMacClose(tagIxoWindowEvent& event);
	virtual int32_t OnMacGetMinimumSize(tagIxoWindowEvent& event);
	virtual int32_t OnMacGetMaximumSize(tagIxoWindowEvent& event);
	virtual int32_t OnMacDrawPart(tagIxoWindowEvent& event);
	virtual int32_t OnMacDispose(tagIxoWindowEvent& event);

	virtual int32_t OnMacMouseDown(const tagIxoPlatformMouseEvent& event);
	virtual int32_t OnMacMouseUp(const tagIxoPlatformMouseEvent& event);
	virtual int32_t OnMacMouseMoved(const tagIxoPlatformMouseEvent& event);
	virtual int32_t OnMacMouseDragged(const tagIxoPlatformMouseEvent& event);
	virtual int32_t OnMacMouseWheelMoved(const tagIxoPlatformMouseEvent& event);
	virtual int32_t OnMacRawKeyDown(const tagIxoPlatformKeyEvent& event);
	virtual int32_t OnMacRawKeyRepeat(const tagIxoPlatformKeyEvent& event);
	virtual int32_t OnMacRawKeyUp(const tagIxoPlatformKeyEvent&) { return kIxoEventNotHandled; }
	virtual int32_t OnMacRawKeyModifiersChanged(const tagIxoPlatformKeyEvent&) { return kIxoEventNotHandled; }
	virtual int32_t OnMacHotKeyPressed(const tagIxoPlatformKeyEvent&) { return kIxoEventNotHandled; }
	virtual int32_t OnMacHotKeyReleased(const tagIxoPlatformKeyEvent&) { return kIxoEventNotHandled; }

	// Handler of the composited-view way of hosting a window's content. This platform registers no such
	// view, so nothing reaches it and it passes every call on.
	virtual int32_t MacControlEventHandler(void* /*pCall*/, tagIxoWindowEvent& /*event*/) { return kIxoEventNotHandled; }

	// Entry points of the drag service: tracking messages 2 enter, 3 in, 4 leave (global point).
	// They route, show the cursor of the resulting effect and answer the effect.
	int32_t MacDragTrackingHandler(int32_t iMessage, CIxoDrag* pDrag, CIxoDragFlavor* pFlavor, int32_t x, int32_t y,
	                               int32_t iMods);
	int32_t MacDragReceiveHandler(CIxoDrag* pDrag, CIxoDragFlavor* pFlavor, int32_t x, int32_t y, int32_t iMods);
	int32_t GetDropEffect() const { return m_iDropEffect; }

	// Keyboard conversion of the window's own key road: a framework key code, or -1 for a printable
	// character that would read as a key code ('.' is not forward delete, '%' is not left arrow).
	static int32_t ConvertCharacterToKeyCode(int32_t iCharacter);

	int32_t GetWidth();
	int32_t GetHeight();
	bool LocalToGlobal(tagIxoPoint& point) const;
	bool GlobalToLocal(tagIxoPoint& point) const;
	bool SetTitle(const char* pTitle);
	// Copies at most iSize - 1 characters and a NUL; false without a platform window or buffer.
	bool GetTitle(char* pBuffer, size_t iSize) const;
	std::string GetTitle() const;
	// The platform's document-modified mark.
	void SetModified(bool bModified);
	bool IsModified() const;

	// Repeating timer calling OnTimer: first at once, then every iMilliseconds.
	bool SetTimer(uint32_t uMilliseconds);
	void KillTimer();

	bool AddLayer(CIxoWindowLayer* pLayer, bool bRedraw);
	bool RemoveLayer(CIxoWindowLayer* pLayer, bool bRedraw);
	void RemoveAllLayers(bool bRedraw);
	// Refuses a null new layer, an old layer not in the stack, and a new layer already in it.
	bool ReplaceLayer(CIxoWindowLayer* pOldLayer, CIxoWindowLayer* pNewLayer, bool bRedraw);
	// Order 0 to the top, 1 to the bottom; any other order changes nothing.
	bool OrderLayer(CIxoWindowLayer* pLayer, int32_t iOrder, bool bRedraw);
	int32_t GetLayerIndex(const CIxoWindowLayer* pLayer) const;
	CIxoWindowLayer* GetLayerByIndex(int32_t iIndex) const;
	int32_t GetLayerCount() const { return static_cast<int32_t>(m_apLayers.size()); }
	size_t GetLayerCapacity() const { return m_apLayers.capacity(); }

	void DrawLayers(const tagIxoRect& rect, bool bNow);
	void DrawLayers(bool bNow);
	// 0 union (the default), 1 list; other values are refused.
	bool SetUpdateMethod(int32_t iMethod);
	int32_t GetUpdateMethod() const { return m_iUpdateMethod; }
	const tagIxoRect& GetDirtyRect() const { return m_rcDirty; }
	const std::vector<tagIxoRect>& GetDirtyList() const { return m_aDirtyList; }

	void SetFocus(CIxoKeyFocusListener* pListener);
	// Releases the focus when pListener holds it, or whoever holds it for null.
	void ReleaseFocus(CIxoKeyFocusListener* pListener);
	bool IsFocused(const CIxoKeyFocusListener* pListener) const;
	CIxoKeyFocus* GetKeyFocus() const { return m_pKeyFocus.get(); }

	CIxoPlatformWindow* GetPlatformWindow() const { return m_pPlatformWindow; }
	CIxoAppBase* GetApplication() const { return m_pApp; }
	CIxoWindow* GetParentWindow() const { return m_pParent; }
	CIxoMenuBar* GetMenuBar() const { return m_pMenuBar; }
	bool IsPressed() const { return m_bPressed; }
	// The close box was allowed: the window is on its way out.
	bool IsClosing() const { return m_bClosing; }
	// The framework window behind a platform window, or null.
	static CIxoWindow* FromPlatformWindow(CIxoPlatformWindow* pWindow);

	// The application menu bar. The menus install the real hand-over with SetMenuBarInstaller; until
	// then the bar is only remembered.
	using IxoMenuBarInstaller = std::function<void(CIxoMenuBar*)>;
	static void SetMenuBarInstaller(IxoMenuBarInstaller installer);
	static void InstallMenuBar(CIxoMenuBar* pMenuBar);
	static CIxoMenuBar* GetInstalledMenuBar() { return sm_pInstalledMenuBar; }

protected:
	// Platform notices, each inside a handler scope so that the object outlives its own handlers.
	void OnWindowActivated() override;
	void OnWindowDeactivated() override;
	void OnWindowClickActivation() override;
	bool OnWindowClose() override;
	void OnWindowClosed() override;
	bool OnWindowCollapse() override;
	bool OnWindowExpand() override;
	void OnWindowBoundsChanging(tagIxoPlatformRect& content, uint32_t uChanges) override;
	void OnWindowBoundsChanged(const tagIxoPlatformRect& content, uint32_t uChanges) override;
	bool OnWindowGetMinSize(int32_t& w, int32_t& h) override;
	bool OnWindowGetMaxSize(int32_t& w, int32_t& h) override;
	void OnWindowDrawContent(const tagIxoPlatformRect& rect) override;
	void OnWindowDispose() override;
	bool OnWindowMouse(const tagIxoPlatformMouseEvent& event) override;
	bool OnWindowKey(const tagIxoPlatformKeyEvent& event) override;

	// Deletes the object now, or once the outermost of its running handlers returns; never for an
	// object its creator still owns (a refused Create, a destructor in progress).
	void DeleteSelf();

	CIxoAppBase* m_pApp = nullptr;
	CIxoWindow* m_pParent = nullptr;
	CIxoPlatformWindow* m_pPlatformWindow = nullptr;
	CIxoMenuBar* m_pMenuBar = nullptr;

private:
	class CHandlerScope;
	using LayerHandler = bool (CIxoWindowLayer::*)(CIxoMouse*, int32_t, int32_t, int32_t);
	using LocalHandler = bool (CIxoMouseListener::*)(CIxoMouse*, int32_t, int32_t, int32_t);

	bool RouteToLayers(LayerHandler handler, CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods);
	bool GlobalToLocalRoute(LocalHandler handler, CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods);
	CIxoMouseListener* MouseTarget() const;
	int32_t OnMacMouseMotion(const tagIxoPlatformMouseEvent& event);
	int32_t OnMacRawKey(const tagIxoPlatformKeyEvent& event);
	void SetCursorForEffect(int32_t iEffect) const;
	void DetachLayer(CIxoWindowLayer* pLayer);

	std::vector<CIxoWindowLayer*> m_apLayers;
	tagIxoRect m_rcDirty{};
	std::vector<tagIxoRect> m_aDirtyList;
	int32_t m_iUpdateMethod = 0;
	std::unique_ptr<CIxoKeyFocus> m_pKeyFocus;
	bool m_bPressed = false;
	bool m_bClosing = false;
	bool m_bOwnedByCaller = false;
	bool m_bDeletePending = false;
	int32_t m_iHandlerDepth = 0;
	IxoPlatformTimerId m_iTimer = 0;
	CIxoPlatform* m_pTimerPlatform = nullptr;
	int32_t m_iDropEffect = kIxoDropEffectNone;

	static IxoMenuBarInstaller sm_menuBarInstaller;
	static CIxoMenuBar* sm_pInstalledMenuBar;
};
