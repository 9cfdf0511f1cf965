/*
 * Connects a platform window to a stack of drawing layers and to the framework's mouse, key, focus
 * and drag objects. Platform notices enter through the OnWindow... methods, which open a handler
 * scope, pack the arguments into an event and call an OnMac... method; that one calls an
 * overridable hook or routes the input and answers handled or not handled. Mouse input goes to the
 * capture holder or else to the window, which converts to local coordinates and offers it to the
 * layers from the top down. Drawing runs the other way, copying each visible layer's offscreen
 * picture from the bottom up and then presenting the area. Create() must succeed before most calls
 * have an effect, and disposal clears the platform pointer before the object is deleted, at once
 * or when the outermost handler returns.
 */
#include "framework/IxoWindow.h"

#include "framework/IxoDrawContext.h"
#include "framework/IxoKey.h"
#include "framework/IxoKeyFocus.h"
#include "framework/IxoMouse.h"
#include "framework/IxoOffscreenContext.h"
#include "framework/IxoWindowLayer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

// Both statics are shared by all windows: the installer is the hook that puts a menu bar up, the
// pointer remembers the bar handed over last.
CIxoWindow::IxoMenuBarInstaller CIxoWindow::sm_menuBarInstaller;
CIxoMenuBar* CIxoWindow::sm_pInstalledMenuBar = nullptr;

namespace
{
// Limit in bytes, applied by both Create() and SetTitle().
constexpr size_t kMaxTitleLength = 255;

// Theme cursors shown for drop effects.
constexpr int32_t kCursorArrow = 0;
constexpr int32_t kCursorCopyArrow = 1;
constexpr int32_t kCursorAliasArrow = 2;

// Click activation answer: the click activates the window and is ignored.
constexpr int32_t kClickActivateAndIgnore = 2;

// The result can be null, so callers test it before use; the routing methods pass a null on to the
// listeners.
CIxoMouse* Mouse() { return CIxoMouse::GetInstance(); }

// The three global-coordinate handlers of one mouse button. Keeping them as member pointers lets
// OnMacMouseDown() and OnMacMouseUp() pick by button number; the calls stay virtual, so overrides
// in the target run.
struct tagButtonHandlers
{
	bool (CIxoMouseListener::*down)(CIxoMouse*, int32_t, int32_t, int32_t);
	bool (CIxoMouseListener::*doubleClick)(CIxoMouse*, int32_t, int32_t, int32_t);
	bool (CIxoMouseListener::*up)(CIxoMouse*, int32_t, int32_t, int32_t);
};

using GlobalHandler = bool (CIxoMouseListener::*)(CIxoMouse*, int32_t, int32_t, int32_t);

// Indexed by button number - 1.
const std::array<tagButtonHandlers, 3> s_aButtonHandlers{{
    {static_cast<GlobalHandler>(&CIxoMouseListener::OnIxoMouseLButtonDownGlobal),
     static_cast<GlobalHandler>(&CIxoMouseListener::OnIxoMouseLButtonDoubleClickGlobal),
     static_cast<GlobalHandler>(&CIxoMouseListener::OnIxoMouseLButtonUpGlobal)},
    {static_cast<GlobalHandler>(&CIxoMouseListener::OnIxoMouseRButtonDownGlobal),
     static_cast<GlobalHandler>(&CIxoMouseListener::OnIxoMouseRButtonDoubleClickGlobal),
     static_cast<GlobalHandler>(&CIxoMouseListener::OnIxoMouseRButtonUpGlobal)},
    {static_cast<GlobalHandler>(&CIxoMouseListener::OnIxoMouseMButtonDownGlobal),
     static_cast<GlobalHandler>(&CIxoMouseListener::OnIxoMouseMButtonDoubleClickGlobal),
     static_cast<GlobalHandler>(&CIxoMouseListener::OnIxoMouseMButtonUpGlobal)},
}};

// Maps button 1 to entry 0 and button 3 to entry 2. Other numbers, such as a fourth button, give
// null, and callers must check for that because the array has no entry for them.
const tagButtonHandlers* HandlersOfButton(int32_t iButton)
{
	if (iButton < kIxoMouseButtonL || iButton > kIxoMouseButtonM)
		return nullptr;
	return &s_aButtonHandlers[static_cast<size_t>(iButton - 1)];
}

// One translation from a character delivered by the platform to a framework key code.
struct tagCharacterKey
{
	int32_t character;
	int32_t keyCode;
};

// Searched in both directions: by character when translating a key, and by key code in
// IsPrintableKeyCode(). Characters 3 and 13 both become Return, so a key code does not lead back
// to one character.
constexpr std::array<tagCharacterKey, 9> s_aCharacterKeys{{
    {28, kIxoKeyLeft},
    {29, kIxoKeyRight},
    {30, kIxoKeyUp},
    {31, kIxoKeyDown},
    {127, kIxoKeyDelete},
    {3, kIxoKeyReturn},
    {13, kIxoKeyReturn},
    {8, kIxoKeyBackspace},
    {27, kIxoKeyEscape},
}};

// A printable character with the value of a key code (37 to 40, 46).
bool IsPrintableKeyCode(int32_t iCode)
{
	// The range test comes first because the table also yields 8, 13 and 27, which are not
	// printable and must not be reported here.
	if (iCode < 32 || iCode > 126)
		return false;
	for (const tagCharacterKey& entry : s_aCharacterKeys)
	{
		if (entry.keyCode == iCode)
			return true;
	}
	return false;
}
} // namespace

// Counts the window's running handlers, so that a disposal inside one of them deletes the object
// only once the outermost handler has returned.
class CIxoWindow::CHandlerScope
{
public:
	// Declare the scope as the first local of a handler. Locals are destroyed in reverse order, so
	// the possible delete then comes after everything else in the handler has finished.
	explicit CHandlerScope(CIxoWindow* pWindow) : m_pWindow(pWindow) { ++m_pWindow->m_iHandlerDepth; }
	~CHandlerScope()
	{
		// With handlers nested two deep, the inner scope takes the count from 2 to 1 and leaves
		// the window alone; the outer one reaches 0 and deletes it if a deletion is pending. A
		// window owned by its caller is left to that caller.
		if (--m_pWindow->m_iHandlerDepth == 0 && m_pWindow->m_bDeletePending && !m_pWindow->m_bOwnedByCaller)
			delete m_pWindow;
	}
	// A copy would lower the depth twice for one increment, so copying is ruled out.
	CHandlerScope(const CHandlerScope&) = delete;
	CHandlerScope& operator=(const CHandlerScope&) = delete;

private:
	CIxoWindow* m_pWindow;
};

// The platform window does not exist yet; until Create() succeeds, m_pPlatformWindow is null and
// the methods that need it return early.
CIxoWindow::CIxoWindow() : m_pKeyFocus(std::make_unique<CIxoKeyFocus>()) {}

CIxoWindow::~CIxoWindow()
{
	// Disposing the platform window can come back through OnWindowDispose() to DeleteSelf().
	// Marking the object as owned makes that return at once, so the destructor is not entered a
	// second time.
	m_bOwnedByCaller = true;
	if (m_pPlatformWindow != nullptr)
		m_pPlatformWindow->Dispose();
	// Layers outlive the window; none may keep pointing at it.
	for (CIxoWindowLayer* pLayer : m_apLayers)
		DetachLayer(pLayer);
	// Emptied after the loop, so the later steps of the destructor find no layers on this window.
	m_apLayers.clear();
	KillTimer();
	CIxoMouse* pMouse = Mouse();
	// The mouse object holds plain pointers to its capture holder and its window. Both are dropped
	// here, since they would dangle once this object is gone.
	if (pMouse != nullptr && pMouse->GetCapture() == static_cast<CIxoMouseListener*>(this))
		pMouse->ReleaseCapture();
	// Only the window is replaced by null; the coordinates and modifiers are written back
	// unchanged, so the last known mouse position survives the window.
	if (pMouse != nullptr && pMouse->GetWindow() == this)
		pMouse->SetEventPosition(nullptr, pMouse->GetGlobalX(), pMouse->GetGlobalY(), pMouse->GetWindowX(),
		                         pMouse->GetWindowY(), pMouse->GetModifiers());
	CIxoKey* pKey = CIxoKey::GetInstance();
	if (pKey != nullptr && pKey->GetFocusWindow() == this)
		pKey->ReleaseFocus();
}

CIxoWindow* CIxoWindow::FromPlatformWindow(CIxoPlatformWindow* pWindow)
{
	if (pWindow == nullptr)
		return nullptr;
	// The cast gives null when the listener is some other kind of object, so foreign platform
	// windows are filtered out rather than misread.
	return dynamic_cast<CIxoWindow*>(pWindow->GetListener());
}

// --- creation and life ---

bool CIxoWindow::Create(const char* pTitle, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t uAttributes,
                        CIxoMenuBar* pMenuBar, CIxoWindow* /*pParent*/, CIxoAppBase* pApp)
{
	// A window that already has its platform window is refused and left as it is; it can be
	// created again once disposal has cleared the pointer.
	if (m_pPlatformWindow != nullptr)
		return false;
	CIxoPlatform* pPlatform = IxoGetPlatform();
	if (pPlatform == nullptr)
		return false;
	m_pApp = pApp;
	const uint32_t uAttrs = MacAttrToWindowAttributes(uAttributes);
	tagIxoPlatformWindowDesc desc;
	desc.title = pTitle != nullptr ? std::string(pTitle).substr(0, kMaxTitleLength) : std::string();
	// The caller's y counts from below the menu bar and places the title bar, while the platform
	// wants the content area. If the menu bar were 20 high and the title bar 24, y = 40 would give
	// a content top of 84.
	const int32_t iTop = y + pPlatform->GetMenuBarHeight() + kIxoPlatformTitleBarHeight;
	desc.content = tagIxoPlatformRect{x, iTop, x + w, iTop + h};
	desc.closeBox = (uAttrs & kIxoWindowAttrCloseBox) != 0;
	desc.collapseBox = (uAttrs & kIxoWindowAttrCollapseBox) != 0;
	// The window registers itself as the listener, so notices may arrive from here on.
	m_pPlatformWindow = pPlatform->CreateWindow(desc, this);
	if (m_pPlatformWindow == nullptr)
		return false;
	m_bClosing = false;
	// OnCreate() runs with the platform window already in place, so an override can add layers or
	// read the size. Returning false undoes the creation.
	if (!OnCreate())
	{
		// The caller keeps the object: disposal must not delete it behind its back.
		const bool bOwned = m_bOwnedByCaller;
		// The disposal below can reach DeleteSelf(), which returns early while this flag is set.
		// The previous ownership is restored afterwards, so a later disposal follows the normal
		// rule.
		m_bOwnedByCaller = true;
		if (m_pPlatformWindow != nullptr)
			m_pPlatformWindow->Dispose();
		m_bOwnedByCaller = bOwned;
		// A deletion requested while OnCreate() ran is cancelled too, because the caller still
		// holds the pointer after a false result.
		m_bDeletePending = false;
		return false;
	}
	if (pMenuBar != nullptr)
	{
		// Set only after creation has succeeded, so a failed Create() leaves the installed menu
		// bar alone.
		m_pMenuBar = pMenuBar;
		InstallMenuBar(pMenuBar);
	}
	return true;
}

bool CIxoWindow::Destroy()
{
	if (m_pPlatformWindow == nullptr)
		return false;
	// The disposal notice may delete this object before the call returns, so no member may be
	// touched after it, and callers should treat their pointer as invalid unless they own the
	// window.
	m_pPlatformWindow->Dispose();
	return true;
}

bool CIxoWindow::OnDestroy()
{
	// Called by OnMacDispose() while the platform window still exists. No redraw is asked for, as
	// the window is about to vanish.
	RemoveAllLayers(false);
	return true;
}

void CIxoWindow::OnPostDestroy() { DeleteSelf(); }

// Final step of disposal. An owned window stays alive; one with running handlers is only marked,
// and CHandlerScope deletes it later; otherwise it is deleted here. OnWindowDispose() opens a
// scope itself, so a disposal arriving that way always takes the deferred route.
void CIxoWindow::DeleteSelf()
{
	if (m_bOwnedByCaller)
		return;
	if (m_iHandlerDepth > 0)
	{
		m_bDeletePending = true;
		return;
	}
	delete this;
}

bool CIxoWindow::Show()
{
	if (m_pPlatformWindow == nullptr)
		return false;
	m_pPlatformWindow->Show();
	return true;
}

bool CIxoWindow::Hide()
{
	if (m_pPlatformWindow == nullptr)
		return false;
	m_pPlatformWindow->Hide();
	return true;
}

bool CIxoWindow::Activate()
{
	if (m_pPlatformWindow != nullptr)
		m_pPlatformWindow->Activate();
	return false;
}

bool CIxoWindow::Collapse() { return m_pPlatformWindow != nullptr && m_pPlatformWindow->Collapse(); }

bool CIxoWindow::Expand() { return m_pPlatformWindow != nullptr && m_pPlatformWindow->Expand(); }

bool CIxoWindow::Resize(int32_t w, int32_t h, bool /*bNow*/)
{
	if (m_pPlatformWindow == nullptr)
		return false;
	// The top-left corner of the content stays where it is and only the right and bottom edges
	// move. Width and height mean the content area, without the title bar.
	const tagIxoPlatformRect content = m_pPlatformWindow->GetContentRect();
	m_pPlatformWindow->SetContentRect(tagIxoPlatformRect{content.left, content.top, content.left + w, content.top + h});
	return true;
}

// Keeps only the listed attribute bits, drops everything else, and always adds the standard
// handler bit whether or not the caller passed it.
uint32_t CIxoWindow::MacAttrToWindowAttributes(uint32_t uAttributes)
{
	constexpr uint32_t kKept = kIxoWindowAttrCloseBox | kIxoWindowAttrHorizontalZoom | kIxoWindowAttrVerticalZoom |
	                           kIxoWindowAttrCollapseBox | kIxoWindowAttrResizable | kIxoWindowAttrSideTitleBar |
	                           kIxoWindowAttrNoUpdates | kIxoWindowAttrNoActivates | kIxoWindowAttrOpaqueForEvents |
	                           kIxoWindowAttrNoShadow | kIxoWindowAttrHideOnSuspend | kIxoWindowAttrHideOnFullScreen |
	                           kIxoWindowAttrInWindowMenu | kIxoWindowAttrLiveResize;
	return (uAttributes & kKept) | kIxoWindowAttrStandardHandler;
}

// --- geometry and title ---

bool CIxoWindow::GetClientRect(tagIxoRect* pRect)
{
	if (pRect == nullptr || m_pPlatformWindow == nullptr)
		return false;
	// Client coordinates start at (0, 0), so only the size of the content rectangle is used;
	// GetWindowRect() returns the same area in global coordinates.
	const tagIxoPlatformRect content = m_pPlatformWindow->GetContentRect();
	*pRect = tagIxoRect{0, 0, content.Width(), content.Height()};
	return true;
}

bool CIxoWindow::GetWindowRect(tagIxoRect* pRect)
{
	if (pRect == nullptr || m_pPlatformWindow == nullptr)
		return false;
	*pRect = IxoRectFromPlatform(m_pPlatformWindow->GetContentRect());
	return true;
}

int32_t CIxoWindow::GetWidth()
{
	// Stays all zero when GetClientRect() fails, so a window without its platform part reports
	// width 0.
	tagIxoRect rect{};
	GetClientRect(&rect);
	return IxoRectWidth(rect);
}

int32_t CIxoWindow::GetHeight()
{
	tagIxoRect rect{};
	GetClientRect(&rect);
	return IxoRectHeight(rect);
}

bool CIxoWindow::LocalToGlobal(tagIxoPoint& point) const
{
	if (m_pPlatformWindow == nullptr)
		return false;
	// Converted in place. On failure the point is left untouched, and GlobalToLocalRoute() then
	// goes on with the unconverted values.
	point = IxoPointFromPlatform(m_pPlatformWindow->LocalToGlobal(IxoPointToPlatform(point)));
	return true;
}

bool CIxoWindow::GlobalToLocal(tagIxoPoint& point) const
{
	if (m_pPlatformWindow == nullptr)
		return false;
	point = IxoPointFromPlatform(m_pPlatformWindow->GlobalToLocal(IxoPointToPlatform(point)));
	return true;
}

bool CIxoWindow::SetTitle(const char* pTitle)
{
	if (m_pPlatformWindow == nullptr || pTitle == nullptr)
		return false;
	m_pPlatformWindow->SetTitle(std::string(pTitle).substr(0, kMaxTitleLength));
	return true;
}

bool CIxoWindow::GetTitle(char* pBuffer, size_t iSize) const
{
	if (m_pPlatformWindow == nullptr || pBuffer == nullptr || iSize == 0)
		return false;
	const std::string sTitle = m_pPlatformWindow->GetTitle();
	// One byte is kept for the terminator, so a longer title is cut. With a buffer of 5,
	// "Untitled" is returned as "Unti"; with a buffer of 1 the result is an empty string.
	const size_t iLength = std::min(sTitle.size(), iSize - 1);
	std::memcpy(pBuffer, sTitle.data(), iLength);
	pBuffer[iLength] = '\0';
	return true;
}

std::string CIxoWindow::GetTitle() const
{
	return m_pPlatformWindow != nullptr ? m_pPlatformWindow->GetTitle() : std::string();
}

void CIxoWindow::SetModified(bool bModified)
{
	if (m_pPlatformWindow != nullptr)
		m_pPlatformWindow->SetModified(bModified);
}

bool CIxoWindow::IsModified() const { return m_pPlatformWindow != nullptr && m_pPlatformWindow->IsModified(); }

// Looks through all of the platform's windows, not just relatives of this one. The title must
// match exactly, and with equal titles the frontmost window wins because of the search order.
CIxoWindow* CIxoWindow::FindChildWindow(const char* pTitle)
{
	CIxoPlatform* pPlatform = IxoGetPlatform();
	if (pPlatform == nullptr || pTitle == nullptr)
		return nullptr;
	for (CIxoPlatformWindow* pWindow : pPlatform->GetWindowsFrontToBack())
	{
		CIxoWindow* pFound = FromPlatformWindow(pWindow);
		if (pFound != nullptr && pWindow->GetTitle() == pTitle)
			return pFound;
	}
	return nullptr;
}

// --- timer ---

bool CIxoWindow::SetTimer(uint32_t uMilliseconds)
{
	// A window has one timer. While it exists, a second call reports success but keeps the first
	// interval; call KillTimer() first to change it.
	if (m_iTimer != 0)
		return true;
	CIxoPlatform* pPlatform = IxoGetPlatform();
	if (pPlatform == nullptr)
		return false;
	// The callback captures this, so the timer must not outlive the window; OnMacDispose() and the
	// destructor both call KillTimer().
	m_iTimer = pPlatform->CreateTimer(
	    [this]()
	    {
		    // OnTimer() may dispose the window. The scope postpones the deletion until the hook
		    // has returned.
		    CHandlerScope scope(this);
		    OnTimer();
	    },
	    false);
	if (m_iTimer == 0)
		return false;
	// Recorded before starting, because KillTimer() needs it to destroy the timer if StartTimer()
	// fails.
	m_pTimerPlatform = pPlatform;
	// An interval of 0 is raised to 1 millisecond.
	if (!pPlatform->StartTimer(m_iTimer, 0, std::max<uint32_t>(uMilliseconds, 1)))
	{
		KillTimer();
		return false;
	}
	return true;
}

void CIxoWindow::KillTimer()
{
	if (m_iTimer == 0)
		return;
	// A timer number means something only to the platform that issued it. If that platform has
	// been replaced or is gone, the number is just forgotten.
	if (m_pTimerPlatform == IxoGetPlatform() && m_pTimerPlatform != nullptr)
		m_pTimerPlatform->DestroyTimer(m_iTimer);
	m_iTimer = 0;
	m_pTimerPlatform = nullptr;
}

// --- layer stack ---

int32_t CIxoWindow::GetLayerIndex(const CIxoWindowLayer* pLayer) const
{
	auto it = std::find(m_apLayers.begin(), m_apLayers.end(), pLayer);
	return it == m_apLayers.end() ? -1 : static_cast<int32_t>(it - m_apLayers.begin());
}

CIxoWindowLayer* CIxoWindow::GetLayerByIndex(int32_t iIndex) const
{
	if (iIndex < 0 || iIndex >= GetLayerCount())
		return nullptr;
	return m_apLayers[static_cast<size_t>(iIndex)];
}

bool CIxoWindow::AddLayer(CIxoWindowLayer* pLayer, bool bRedraw)
{
	// A layer can be in the stack only once; duplicates would be drawn and offered events twice.
	if (pLayer == nullptr || GetLayerIndex(pLayer) >= 0)
		return false;
	try
	{
		// Exactly one more slot, as the stack never holds spare room.
		m_apLayers.reserve(m_apLayers.size() + 1);
		m_apLayers.push_back(pLayer);
	}
	catch (const std::bad_alloc&)
	{
		// The layer has not been told about the window yet, so running out of memory leaves both
		// the stack and the layer unchanged.
		return false;
	}
	pLayer->m_pStackWindow = this;
	pLayer->SetParentWindow(this);
	if (bRedraw)
		DrawLayers(true);
	return true;
}

void CIxoWindow::DetachLayer(CIxoWindowLayer* pLayer)
{
	// The layer may have been given to another window during its removal notice. Its link is
	// cleared only if it still points here, so the new window's link is kept.
	if (pLayer->m_pStackWindow == this)
		pLayer->m_pStackWindow = nullptr;
}

bool CIxoWindow::RemoveLayer(CIxoWindowLayer* pLayer, bool bRedraw)
{
	const int32_t iIndex = GetLayerIndex(pLayer);
	if (iIndex < 0)
		return false;
	// The layer is told while it is still in the stack and linked, so it can still use the window
	// during the notice.
	pLayer->OnRemoveFromParent(this);
	// The notice may have changed the stack: look the layer up again.
	auto it = std::find(m_apLayers.begin(), m_apLayers.end(), pLayer);
	if (it != m_apLayers.end())
		m_apLayers.erase(it);
	DetachLayer(pLayer);
	// Gives the storage back once the last layer has gone.
	if (m_apLayers.empty())
		m_apLayers.shrink_to_fit();
	if (bRedraw)
		DrawLayers(true);
	return true;
}

void CIxoWindow::RemoveAllLayers(bool bRedraw)
{
	// Works from the top down. The stack is read afresh on each pass because a removal notice may
	// change it.
	while (!m_apLayers.empty())
		RemoveLayer(m_apLayers.back(), false);
	if (bRedraw)
		DrawLayers(true);
}

bool CIxoWindow::ReplaceLayer(CIxoWindowLayer* pOldLayer, CIxoWindowLayer* pNewLayer, bool bRedraw)
{
	if (pNewLayer == nullptr || GetLayerIndex(pOldLayer) < 0 || GetLayerIndex(pNewLayer) >= 0)
		return false;
	// The old layer is told first, and that notice may reorder the stack or take the layer out.
	// The index is therefore fetched only afterwards, and the replacement is given up if the layer
	// is no longer there.
	pOldLayer->OnRemoveFromParent(this);
	const int32_t iIndex = GetLayerIndex(pOldLayer);
	if (iIndex < 0)
		return false;
	DetachLayer(pOldLayer);
	// The new layer takes over the exact slot, so the stacking order of the others does not
	// change.
	m_apLayers[static_cast<size_t>(iIndex)] = pNewLayer;
	pNewLayer->m_pStackWindow = this;
	pNewLayer->SetParentWindow(this);
	if (bRedraw)
		DrawLayers(true);
	return true;
}

// Order 0 brings the layer to the top and 1 sends it to the bottom; other values move nothing but
// still redraw if asked. In the stack A B C D, order 0 for B gives A C D B, and order 1 for C
// gives C A B D. The remaining layers keep their relative order.
bool CIxoWindow::OrderLayer(CIxoWindowLayer* pLayer, int32_t iOrder, bool bRedraw)
{
	auto it = std::find(m_apLayers.begin(), m_apLayers.end(), pLayer);
	if (it == m_apLayers.end())
		return false;
	if (iOrder == 0)
		std::rotate(it, it + 1, m_apLayers.end());
	else if (iOrder == 1)
		std::rotate(m_apLayers.begin(), it, it + 1);
	if (bRedraw)
		DrawLayers(true);
	return true;
}

// --- redraw ---

void CIxoWindow::DrawLayers(const tagIxoRect& rect, bool bNow)
{
	// Now means drawing before the call returns; otherwise the area is only noted and appears with
	// the next FlushUpdateRect().
	if (bNow)
		Update(&rect);
	else
		AddUpdateRect(&rect);
}

void CIxoWindow::DrawLayers(bool bNow)
{
	if (bNow)
		Update(nullptr);
	else
		AddUpdateRect(nullptr);
}

// Chooses how postponed areas are collected: 0 merges them into one bounding rectangle, 1 keeps a
// list of separate ones. Anything else is refused and the current method stays.
bool CIxoWindow::SetUpdateMethod(int32_t iMethod)
{
	if (iMethod != 0 && iMethod != 1)
		return false;
	m_iUpdateMethod = iMethod;
	return true;
}

// Draws one area at once, or the whole client area when pRect is null. OnUpdate() composes the
// picture and OnPostUpdate() shows it, so an override of the first need not present anything.
void CIxoWindow::Update(const tagIxoRect* pRect)
{
	if (m_pPlatformWindow == nullptr)
		return;
	tagIxoRect rect{};
	if (pRect != nullptr)
		rect = *pRect;
	else
		GetClientRect(&rect);
	CIxoDrawContext context(m_pPlatformWindow);
	OnUpdate(&context, rect);
	OnPostUpdate(&context, rect);
}

void CIxoWindow::OnUpdate(CIxoDrawContext* pContext, const tagIxoRect& rect)
{
	const int32_t w = IxoRectWidth(rect);
	const int32_t h = IxoRectHeight(rect);
	// Bottom to top, so that upper layers are drawn over lower ones.
	for (size_t i = 0; i < m_apLayers.size(); ++i)
	{
		CIxoWindowLayer* pLayer = m_apLayers[i];
		CIxoOffscreenContext* pOffscreen = pLayer->GetOffscreenContext();
		if (!pLayer->IsVisible() || pOffscreen == nullptr)
			continue;
		const tagIxoRect& layerRect = pLayer->GetRect();
		// The last two arguments shift the area into the layer's own coordinates. For an area
		// starting at x = 100 and a layer at x = 80, copying starts at 20 in the layer; for a
		// layer at x = 120 the offset is -20.
		pOffscreen->CopyToContext(pContext, rect.left, rect.top, w, h, rect.left - layerRect.left,
		                          rect.top - layerRect.top);
	}
}

void CIxoWindow::OnPostUpdate(CIxoDrawContext* pContext, const tagIxoRect& rect)
{
	// Only the updated area goes to the screen: a small dirty rectangle stays cheap.
	if (pContext == nullptr || m_pPlatformWindow == nullptr)
		return;
	tagIxoRect client{};
	GetClientRect(&client);
	const tagIxoRect shown = IxoRectIntersect(rect, client);
	// Testing the width is enough, because IxoRectIntersect() returns an all-zero rectangle
	// whenever there is no overlap in either direction.
	if (IxoRectWidth(shown) > 0)
		m_pPlatformWindow->Present(IxoRectToPlatform(shown));
}

void CIxoWindow::AddUpdateRect(const tagIxoRect* pRect)
{
	tagIxoRect rect{};
	if (pRect != nullptr)
		rect = *pRect;
	else
		GetClientRect(&rect);
	if (m_iUpdateMethod == 0)
	{
		// An empty dirty rectangle must be replaced, not merged, since the union counts it like
		// any other. Merging (0, 0, 0, 0) with (50, 60, 90, 80) would give (0, 0, 90, 80) and
		// redraw far too much.
		m_rcDirty = IxoRectWidth(m_rcDirty) > 0 ? IxoRectUnion(m_rcDirty, rect) : rect;
		return;
	}
	for (tagIxoRect& entry : m_aDirtyList)
	{
		// Already covered by a listed area, so there is nothing to add.
		if (entry.left <= rect.left && entry.top <= rect.top && entry.right >= rect.right && entry.bottom >= rect.bottom)
			return;
		// The new area swallows this entry and takes its place. Areas that merely overlap are kept
		// as separate entries.
		if (rect.left <= entry.left && rect.top <= entry.top && rect.right >= entry.right && rect.bottom >= entry.bottom)
		{
			entry = rect;
			return;
		}
	}
	m_aDirtyList.push_back(rect);
}

void CIxoWindow::FlushUpdateRect()
{
	if (m_iUpdateMethod == 0)
	{
		// Copied and cleared before drawing, so an area reported while Update() runs is kept for
		// the next flush instead of being wiped afterwards.
		const tagIxoRect rect = m_rcDirty;
		m_rcDirty = tagIxoRect{};
		if (IxoRectWidth(rect) >= 1 && IxoRectHeight(rect) >= 1)
			Update(&rect);
		return;
	}
	std::vector<tagIxoRect> list;
	// Swapping empties the member list first, so areas added during drawing go into a fresh list
	// and the loop below is not disturbed.
	list.swap(m_aDirtyList);
	if (m_pPlatformWindow == nullptr || list.empty())
		return;
	tagIxoRect client{};
	GetClientRect(&client);
	// One context serves all entries, and the screen is updated once at the end rather than once
	// for each entry.
	CIxoDrawContext context(m_pPlatformWindow);
	tagIxoRect drawn{};
	for (const tagIxoRect& entry : list)
	{
		const tagIxoRect clipped = IxoRectIntersect(entry, client);
		if (IxoRectWidth(clipped) <= 0)
			continue;
		// Cleared before composing, so that places no layer covers do not keep old pixels.
		context.ClearRect(clipped);
		OnUpdate(&context, clipped);
		// Grows the bounding rectangle of everything drawn. The first entry is taken as it is, to
		// keep the empty starting value out of the union.
		drawn = IxoRectWidth(drawn) > 0 ? IxoRectUnion(drawn, clipped) : clipped;
	}
	if (IxoRectWidth(drawn) > 0)
		m_pPlatformWindow->Present(IxoRectToPlatform(drawn));
}

// --- key focus ---

void CIxoWindow::SetFocus(CIxoKeyFocusListener* pListener)
{
	// Focus requests made before the platform window exists are ignored.
	if (m_pPlatformWindow != nullptr)
		m_pKeyFocus->SetFocus(pListener, this);
}

void CIxoWindow::ReleaseFocus(CIxoKeyFocusListener* pListener)
{
	// A listener can give up only a focus it holds itself; null releases it whoever holds it.
	if (pListener == nullptr || m_pKeyFocus->GetListener() == pListener)
		m_pKeyFocus->ReleaseFocus();
}

bool CIxoWindow::IsFocused(const CIxoKeyFocusListener* pListener) const
{
	return m_pKeyFocus->HasFocus() && m_pKeyFocus->GetListener() == pListener;
}

// --- menu bar hand-over ---

void CIxoWindow::SetMenuBarInstaller(IxoMenuBarInstaller installer) { sm_menuBarInstaller = std::move(installer); }

void CIxoWindow::InstallMenuBar(CIxoMenuBar* pMenuBar)
{
	// Remembered even when no installer has been set, in which case nothing else happens.
	sm_pInstalledMenuBar = pMenuBar;
	if (sm_menuBarInstaller)
		sm_menuBarInstaller(pMenuBar);
}

// --- mouse ---

CIxoMouseListener* CIxoWindow::MouseTarget() const
{
	CIxoMouse* pMouse = Mouse();
	if (pMouse != nullptr && pMouse->GetCapture() != nullptr)
		return pMouse->GetCapture();
	return const_cast<CIxoWindow*>(this);
}

bool CIxoWindow::RouteToLayers(LayerHandler handler, CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	// Top down; a handler may change the stack, so the index is checked on every step.
	for (int32_t i = GetLayerCount() - 1; i >= 0; --i)
	{
		// If a handler shrinks the stack from 5 layers to 2 while i is 3, the indices above 1 are
		// skipped and the search resumes at the new top.
		if (i >= GetLayerCount())
			continue;
		CIxoWindowLayer* pLayer = m_apLayers[static_cast<size_t>(i)];
		const tagIxoRect& rect = pLayer->GetRect();
		if (!pLayer->IsVisible() || !IxoRectContains(rect, x, y))
			continue;
		// The offsets are computed before the call, and neither the layer nor its rectangle is
		// read afterwards, because the handler may have removed the layer. The first handler to
		// return true ends the search, hiding the event from the layers below.
		if ((pLayer->*handler)(pMouse, x - rect.left, y - rect.top, iMods))
			return true;
	}
	return false;
}

// Common path of the button and move handlers that take global coordinates. It converts the point,
// records it in the mouse object and then calls the matching local handler.
bool CIxoWindow::GlobalToLocalRoute(LocalHandler handler, CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	tagIxoPoint point{x, y};
	GlobalToLocal(point);
	// Recorded before the handler runs, so code that asks the mouse object for the position during
	// the call sees this event and not the previous one.
	if (pMouse != nullptr)
		pMouse->SetEventPosition(this, x, y, point.x, point.y, iMods);
	return (this->*handler)(pMouse, point.x, point.y, iMods);
}

// This and the following local handlers take client coordinates and differ only in the layer
// method they hand to RouteToLayers(). An override sees the event before the layers do and decides
// whether they get it.
bool CIxoWindow::OnIxoMouseLButtonDown(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return RouteToLayers(&CIxoWindowLayer::PreMouseLButtonDown, pMouse, x, y, iMods);
}
bool CIxoWindow::OnIxoMouseLButtonDoubleClick(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return RouteToLayers(&CIxoWindowLayer::PreMouseLButtonDoubleClick, pMouse, x, y, iMods);
}
bool CIxoWindow::OnIxoMouseLButtonUp(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return RouteToLayers(&CIxoWindowLayer::PreMouseLButtonUp, pMouse, x, y, iMods);
}
bool CIxoWindow::OnIxoMouseRButtonDown(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return RouteToLayers(&CIxoWindowLayer::PreMouseRButtonDown, pMouse, x, y, iMods);
}
bool CIxoWindow::OnIxoMouseRButtonDoubleClick(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return RouteToLayers(&CIxoWindowLayer::PreMouseRButtonDoubleClick, pMouse, x, y, iMods);
}
bool CIxoWindow::OnIxoMouseRButtonUp(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return RouteToLayers(&CIxoWindowLayer::PreMouseRButtonUp, pMouse, x, y, iMods);
}
bool CIxoWindow::OnIxoMouseMButtonDown(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return RouteToLayers(&CIxoWindowLayer::PreMouseMButtonDown, pMouse, x, y, iMods);
}
bool CIxoWindow::OnIxoMouseMButtonDoubleClick(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return RouteToLayers(&CIxoWindowLayer::PreMouseMButtonDoubleClick, pMouse, x, y, iMods);
}
bool CIxoWindow::OnIxoMouseMButtonUp(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return RouteToLayers(&CIxoWindowLayer::PreMouseMButtonUp, pMouse, x, y, iMods);
}
bool CIxoWindow::OnIxoMouseMove(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return RouteToLayers(&CIxoWindowLayer::PreMouseMove, pMouse, x, y, iMods);
}

// Repeats the search of RouteToLayers() because the axis and delta do not fit the signature of
// LayerHandler. Changes to the hit test or the index check belong in both places.
bool CIxoWindow::OnIxoMouseWheelMoved(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iAxis, int32_t iDelta,
                                      int32_t iMods)
{
	for (int32_t i = GetLayerCount() - 1; i >= 0; --i)
	{
		if (i >= GetLayerCount())
			continue;
		CIxoWindowLayer* pLayer = m_apLayers[static_cast<size_t>(i)];
		const tagIxoRect& rect = pLayer->GetRect();
		if (!pLayer->IsVisible() || !IxoRectContains(rect, x, y))
			continue;
		if (pLayer->PreMouseWheelMoved(pMouse, x - rect.left, y - rect.top, iAxis, iDelta, iMods))
			return true;
	}
	return false;
}

// The global handlers name the listener's local method through a virtual member pointer, so an
// override in a derived window is the one that runs.
bool CIxoWindow::OnIxoMouseLButtonDownGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return GlobalToLocalRoute(static_cast<LocalHandler>(&CIxoMouseListener::OnIxoMouseLButtonDown), pMouse, x, y, iMods);
}
bool CIxoWindow::OnIxoMouseLButtonDoubleClickGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return GlobalToLocalRoute(&CIxoMouseListener::OnIxoMouseLButtonDoubleClick, pMouse, x, y, iMods);
}
bool CIxoWindow::OnIxoMouseLButtonUpGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return GlobalToLocalRoute(&CIxoMouseListener::OnIxoMouseLButtonUp, pMouse, x, y, iMods);
}
bool CIxoWindow::OnIxoMouseRButtonDownGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return GlobalToLocalRoute(&CIxoMouseListener::OnIxoMouseRButtonDown, pMouse, x, y, iMods);
}
bool CIxoWindow::OnIxoMouseRButtonDoubleClickGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return GlobalToLocalRoute(&CIxoMouseListener::OnIxoMouseRButtonDoubleClick, pMouse, x, y, iMods);
}
bool CIxoWindow::OnIxoMouseRButtonUpGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return GlobalToLocalRoute(&CIxoMouseListener::OnIxoMouseRButtonUp, pMouse, x, y, iMods);
}
bool CIxoWindow::OnIxoMouseMButtonDownGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return GlobalToLocalRoute(&CIxoMouseListener::OnIxoMouseMButtonDown, pMouse, x, y, iMods);
}
bool CIxoWindow::OnIxoMouseMButtonDoubleClickGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return GlobalToLocalRoute(&CIxoMouseListener::OnIxoMouseMButtonDoubleClick, pMouse, x, y, iMods);
}
bool CIxoWindow::OnIxoMouseMButtonUpGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return GlobalToLocalRoute(&CIxoMouseListener::OnIxoMouseMButtonUp, pMouse, x, y, iMods);
}
bool CIxoWindow::OnIxoMouseMoveGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iMods)
{
	return GlobalToLocalRoute(&CIxoMouseListener::OnIxoMouseMove, pMouse, x, y, iMods);
}

bool CIxoWindow::OnIxoMouseWheelMovedGlobal(CIxoMouse* pMouse, int32_t x, int32_t y, int32_t iAxis, int32_t iDelta,
                                            int32_t iMods)
{
	// Converts the point itself and does not record it in the mouse object, unlike the button and
	// move events that pass through GlobalToLocalRoute().
	tagIxoPoint point{x, y};
	GlobalToLocal(point);
	return OnIxoMouseWheelMoved(pMouse, point.x, point.y, iAxis, iDelta, iMods);
}

// Takes the position and modifiers last stored in the mouse object, for callers that have no event
// at hand.
bool CIxoWindow::OnIxoMouseLButtonDownGlobal(CIxoMouse* pMouse)
{
	if (pMouse == nullptr)
		return false;
	return OnIxoMouseLButtonDownGlobal(pMouse, pMouse->GetGlobalX(), pMouse->GetGlobalY(), pMouse->GetModifiers());
}

bool CIxoWindow::OnIxoMouseRButtonDownGlobal(CIxoMouse* pMouse)
{
	if (pMouse == nullptr)
		return false;
	return OnIxoMouseRButtonDownGlobal(pMouse, pMouse->GetGlobalX(), pMouse->GetGlobalY(), pMouse->GetModifiers());
}

int32_t CIxoWindow::OnMacMouseDown(const tagIxoPlatformMouseEvent& event)
{
	CIxoMouse* pMouse = Mouse();
	// An inactive window does not pass presses on. A capture left from before is released so that
	// it does not draw in later events.
	if (m_pPlatformWindow == nullptr || !m_pPlatformWindow->IsActive())
	{
		if (pMouse != nullptr)
			pMouse->ReleaseCapture();
		return kIxoEventNotHandled;
	}
	const int32_t iMods = IxoConvertModifiers(event.modifiers);
	if (pMouse != nullptr)
		pMouse->SetModifiers(iMods);
	tagIxoRect client{};
	GetClientRect(&client);
	// The test comes before the choice of target, so a press outside the client area is left to
	// the platform even while a listener holds the capture.
	if (!IxoRectContains(client, event.local.x, event.local.y))
		return kIxoEventNotHandled;
	const tagButtonHandlers* pHandlers = HandlersOfButton(event.button);
	if (pHandlers == nullptr)
	{
		m_bPressed = true;
		return kIxoEventNotHandled;
	}
	CIxoMouseListener* pTarget = MouseTarget();
	// A double click counts only if this window has already seen a press since it was last
	// activated or deactivated. When the first click merely activates the window, the second
	// arrives with a click count of 2 but is delivered as a plain press.
	const bool bDouble = event.clickCount > 1 && m_bPressed;
	// Set after bDouble has read the old value and before the handler runs, so a deactivation
	// caused by the handler can still clear it.
	m_bPressed = true;
	const bool bConsumed =
	    (pTarget->*(bDouble ? pHandlers->doubleClick : pHandlers->down))(pMouse, event.global.x, event.global.y, iMods);
	return bConsumed ? kIxoEventHandled : kIxoEventNotHandled;
}

// Unlike a press, a release is checked neither for the active window nor for the client area, so a
// capture holder also gets the release when the pointer has left the window. The listener's answer
// is ignored and the event is always reported as not handled.
int32_t CIxoWindow::OnMacMouseUp(const tagIxoPlatformMouseEvent& event)
{
	CIxoMouse* pMouse = Mouse();
	const int32_t iMods = IxoConvertModifiers(event.modifiers);
	const tagButtonHandlers* pHandlers = HandlersOfButton(event.button);
	if (pHandlers == nullptr)
		return kIxoEventNotHandled;
	// Noted before dispatching, so the mouse object already knows during the handler that the
	// window is delivering this event.
	if (pMouse != nullptr)
		pMouse->NoteRoutedByWindow();
	(MouseTarget()->*pHandlers->up)(pMouse, event.global.x, event.global.y, iMods);
	return kIxoEventNotHandled;
}

// Shared by plain moves and drags: both reach the target as a move, and the platform is always
// told that the event was not handled.
int32_t CIxoWindow::OnMacMouseMotion(const tagIxoPlatformMouseEvent& event)
{
	CIxoMouse* pMouse = Mouse();
	if (pMouse != nullptr)
		pMouse->NoteRoutedByWindow();
	MouseTarget()->OnIxoMouseMoveGlobal(pMouse, event.global.x, event.global.y, IxoConvertModifiers(event.modifiers));
	return kIxoEventNotHandled;
}

int32_t CIxoWindow::OnMacMouseMoved(const tagIxoPlatformMouseEvent& event) { return OnMacMouseMotion(event); }

int32_t CIxoWindow::OnMacMouseDragged(const tagIxoPlatformMouseEvent& event) { return OnMacMouseMotion(event); }

int32_t CIxoWindow::OnMacMouseWheelMoved(const tagIxoPlatformMouseEvent& event)
{
	const bool bConsumed = MouseTarget()->OnIxoMouseWheelMovedGlobal(Mouse(), event.global.x, event.global.y,
	                                                                 event.wheelAxis, event.wheelDelta,
	                                                                 IxoConvertModifiers(event.modifiers));
	return bConsumed ? kIxoEventHandled : kIxoEventNotHandled;
}

// --- keys ---

int32_t CIxoWindow::ConvertCharacterToKeyCode(int32_t iCharacter)
{
	for (const tagCharacterKey& entry : s_aCharacterKeys)
	{
		if (entry.character == iCharacter)
			return entry.keyCode;
	}
	if (IsPrintableKeyCode(iCharacter))
		return -1;
	return iCharacter;
}

int32_t CIxoWindow::OnMacRawKey(const tagIxoPlatformKeyEvent& event)
{
	const int32_t iCode = ConvertCharacterToKeyCode(event.character);
	CIxoKey* pKey = CIxoKey::GetInstance();
	// A negative code marks a character that would be mistaken for a special key; it is reported
	// as not handled.
	if (iCode < 0 || pKey == nullptr)
		return kIxoEventNotHandled;
	return pKey->OnKeyChar(iCode, 0) ? kIxoEventHandled : kIxoEventNotHandled;
}

int32_t CIxoWindow::OnMacRawKeyDown(const tagIxoPlatformKeyEvent& event) { return OnMacRawKey(event); }

int32_t CIxoWindow::OnMacRawKeyRepeat(const tagIxoPlatformKeyEvent& event) { return OnMacRawKey(event); }

// --- drag and drop ---

bool CIxoWindow::OnIxoDragTrackingEnterWindowGlobal(CIxoDrag* pDrag, CIxoDragFlavor* pFlavor, int32_t x, int32_t y,
                                                    int32_t iMods, int32_t* pEffect)
{
	// Drag events visit the layers from the bottom up, the reverse of mouse events, and without a
	// rectangle test. Layers receive global coordinates and the first to return true ends the
	// search; only if none does is the window's own handler called, with local coordinates.
	for (size_t i = 0; i < m_apLayers.size(); ++i)
	{
		CIxoWindowLayer* pLayer = m_apLayers[i];
		if (pLayer->IsVisible() && pLayer->OnIxoDragTrackingEnterWindowGlobal(pDrag, pFlavor, x, y, iMods, pEffect))
			return true;
	}
	tagIxoPoint point{x, y};
	GlobalToLocal(point);
	return OnIxoDragTrackingEnterWindow(pDrag, pFlavor, point.x, point.y, iMods, pEffect);
}

bool CIxoWindow::OnIxoDragTrackingInWindowGlobal(CIxoDrag* pDrag, CIxoDragFlavor* pFlavor, int32_t x, int32_t y,
                                                 int32_t iMods, int32_t* pEffect)
{
	for (size_t i = 0; i < m_apLayers.size(); ++i)
	{
		CIxoWindowLayer* pLayer = m_apLayers[i];
		if (pLayer->IsVisible() && pLayer->OnIxoDragTrackingInWindowGlobal(pDrag, pFlavor, x, y, iMods, pEffect))
			return true;
	}
	tagIxoPoint point{x, y};
	GlobalToLocal(point);
	return OnIxoDragTrackingInWindow(pDrag, pFlavor, point.x, point.y, iMods, pEffect);
}

bool CIxoWindow::OnIxoDragTrackingLeaveWindowGlobal(CIxoDrag* pDrag)
{
	// Leaving carries no position, so there is nothing to convert before the window's own handler
	// is called.
	for (size_t i = 0; i < m_apLayers.size(); ++i)
	{
		CIxoWindowLayer* pLayer = m_apLayers[i];
		if (pLayer->IsVisible() && pLayer->OnIxoDragTrackingLeaveWindowGlobal(pDrag))
			return true;
	}
	return OnIxoDragTrackingLeaveWindow(pDrag);
}

bool CIxoWindow::OnIxoDragReceiveGlobal(CIxoDrag* pDrag, CIxoDragFlavor* pFlavor, int32_t x, int32_t y, int32_t iMods,
                                        int32_t* pEffect)
{
	for (size_t i = 0; i < m_apLayers.size(); ++i)
	{
		CIxoWindowLayer* pLayer = m_apLayers[i];
		if (pLayer->IsVisible() && pLayer->OnIxoDragReceiveGlobal(pDrag, pFlavor, x, y, iMods, pEffect))
			return true;
	}
	tagIxoPoint point{x, y};
	GlobalToLocal(point);
	return OnIxoDragReceive(pDrag, pFlavor, point.x, point.y, iMods, pEffect);
}

// Move and none share the plain arrow; only copy and link have cursors of their own.
void CIxoWindow::SetCursorForEffect(int32_t iEffect) const
{
	CIxoMouse* pMouse = Mouse();
	if (pMouse == nullptr)
		return;
	if (iEffect == kIxoDropEffectCopy)
		pMouse->SetCursorById(kCursorCopyArrow);
	else if (iEffect == kIxoDropEffectLink)
		pMouse->SetCursorById(kCursorAliasArrow);
	else
		pMouse->SetCursorById(kCursorArrow);
}

int32_t CIxoWindow::MacDragTrackingHandler(int32_t iMessage, CIxoDrag* pDrag, CIxoDragFlavor* pFlavor, int32_t x,
                                           int32_t y, int32_t iMods)
{
	// The handlers write through a pointer to m_iDropEffect, so the window must stay alive until
	// they have returned and the effect has been read.
	CHandlerScope scope(this);
	// Drops the Control bit: with all four modifiers down, 15 becomes 7.
	const int32_t iDragMods = IxoConvertModifiers(iMods) & kIxoModDrag;
	// Reset for each message, so a handler that writes nothing means no drop and the effect of the
	// previous message does not linger.
	m_iDropEffect = kIxoDropEffectNone;
	switch (iMessage)
	{
	case kIxoDragTrackingEnterWindow:
		OnIxoDragTrackingEnterWindowGlobal(pDrag, pFlavor, x, y, iDragMods, &m_iDropEffect);
		break;
	case kIxoDragTrackingInWindow:
		OnIxoDragTrackingInWindowGlobal(pDrag, pFlavor, x, y, iDragMods, &m_iDropEffect);
		break;
	case kIxoDragTrackingLeaveWindow: OnIxoDragTrackingLeaveWindowGlobal(pDrag); break;
	// An unknown message returns before the cursor is touched.
	default: return kIxoDropEffectNone;
	}
	SetCursorForEffect(m_iDropEffect);
	return m_iDropEffect;
}

int32_t CIxoWindow::MacDragReceiveHandler(CIxoDrag* pDrag, CIxoDragFlavor* pFlavor, int32_t x, int32_t y, int32_t iMods)
{
	CHandlerScope scope(this);
	m_iDropEffect = kIxoDropEffectNone;
	OnIxoDragReceiveGlobal(pDrag, pFlavor, x, y, IxoConvertModifiers(iMods) & kIxoModDrag, &m_iDropEffect);
	const int32_t iEffect = m_iDropEffect;
	SetCursorForEffect(iEffect);
	SetCursorForEffect(kIxoDropEffectNone);
	return iEffect;
}

// --- window events ---

#define IXO_DEFINE_PASSIVE(name)                                                                                       \
	int32_t CIxoWindow::name(tagIxoWindowEvent& /*event*/) { return kIxoEventNotHandled; }
// Expands to one definition for each event name in the list, all answering not handled. An event
// that gets a real implementation below must not be in that list, or it would be defined twice.
IXO_WINDOW_PASSIVE_EVENTS(IXO_DEFINE_PASSIVE)
#undef IXO_DEFINE_PASSIVE

int32_t CIxoWindow::OnMacDrawContent(tagIxoWindowEvent& /*event*/)
{
	if (m_pPlatformWindow == nullptr)
		return kIxoEventHandled;
	tagIxoRect client{};
	GetClientRect(&client);
	CIxoDrawContext context(m_pPlatformWindow);
	// The whole client area is composed again; the rectangle supplied with the platform's notice
	// is not used.
	OnUpdate(&context, client);
	OnPostUpdate(&context, client);
	return kIxoEventHandled;
}

int32_t CIxoWindow::OnMacActivated(tagIxoWindowEvent& /*event*/)
{
	OnActivated();
	return kIxoEventHandled;
}

int32_t CIxoWindow::OnMacDeactivated(tagIxoWindowEvent& /*event*/)
{
	OnDeactivated();
	// The next press starts afresh and cannot complete a double click begun before the window lost
	// its activation.
	m_bPressed = false;
	return kIxoEventHandled;
}

int32_t CIxoWindow::OnMacGetClickActivation(tagIxoWindowEvent& event)
{
	event.clickActivation = kClickActivateAndIgnore;
	// The activating click does not count as a press, which is what makes the following one a
	// single click in OnMacMouseDown().
	m_bPressed = false;
	return kIxoEventNotHandled;
}

// The answer is inverted here and in the two methods below: a hook returning true allows the
// action, reported as not handled so that the platform carries on, while false reports handled and
// stops it.
int32_t CIxoWindow::OnMacCollapse(tagIxoWindowEvent& /*event*/) { return OnCollapse() ? kIxoEventNotHandled : kIxoEventHandled; }

int32_t CIxoWindow::OnMacExpand(tagIxoWindowEvent& /*event*/) { return OnExpand() ? kIxoEventNotHandled : kIxoEventHandled; }

int32_t CIxoWindow::OnMacClose(tagIxoWindowEvent& /*event*/) { return OnClose() ? kIxoEventNotHandled : kIxoEventHandled; }

// Lets the hooks adjust a proposed size or position before it takes effect, calling only those
// whose change bit is set. If (100, 50, 500, 350) is being resized and the hook limits the width
// to 300, the result is (100, 50, 400, 350).
int32_t CIxoWindow::OnMacBoundsChanging(tagIxoWindowEvent& event)
{
	int32_t x = event.bounds.left;
	int32_t y = event.bounds.top;
	int32_t w = IxoRectWidth(event.bounds);
	int32_t h = IxoRectHeight(event.bounds);
	if ((event.changes & kIxoPlatformBoundsSize) != 0)
		OnSizeChanging(&w, &h);
	if ((event.changes & kIxoPlatformBoundsOrigin) != 0)
		OnMoving(&x, &y);
	// Rebuilt from origin and size, so a changed origin moves the rectangle without altering its
	// size.
	event.bounds = tagIxoRect{x, y, x + w, y + h};
	return kIxoEventHandled;
}

int32_t CIxoWindow::OnMacBoundsChanged(tagIxoWindowEvent& event)
{
	if ((event.changes & kIxoPlatformBoundsSize) != 0)
		OnSizeChanged(IxoRectWidth(event.bounds), IxoRectHeight(event.bounds));
	if ((event.changes & kIxoPlatformBoundsOrigin) != 0)
		OnMoved(event.bounds.left, event.bounds.top);
	return kIxoEventNotHandled;
}

int32_t CIxoWindow::OnMacGetMinimumSize(tagIxoWindowEvent& event)
{
	int32_t w = 0;
	int32_t h = 0;
	// The hook fills local values, so the event is changed only if it returns true and a limit
	// really exists.
	if (!OnGetMinSize(&w, &h))
		return kIxoEventNotHandled;
	event.width = w;
	event.height = h;
	return kIxoEventHandled;
}

int32_t CIxoWindow::OnMacGetMaximumSize(tagIxoWindowEvent& event)
{
	int32_t w = 0;
	int32_t h = 0;
	if (!OnGetMaxSize(&w, &h))
		return kIxoEventNotHandled;
	event.width = w;
	event.height = h;
	return kIxoEventHandled;
}

int32_t CIxoWindow::OnMacDrawPart(tagIxoWindowEvent& /*event*/) { return kIxoEventNotHandled; }

// The order matters: the timer stops first so that it cannot fire into a half-closed window, and
// OnDestroy() still finds the platform window. The pointer is cleared before OnPostDestroy(), so
// that the destructor does not dispose the platform window again.
int32_t CIxoWindow::OnMacDispose(tagIxoWindowEvent& /*event*/)
{
	KillTimer();
	OnDestroy();
	m_pPlatformWindow = nullptr;
	OnPostDestroy();
	return kIxoEventHandled;
}

// --- platform notices ---

void CIxoWindow::OnWindowActivated()
{
	CHandlerScope scope(this);
	tagIxoWindowEvent event;
	OnMacActivated(event);
}

void CIxoWindow::OnWindowDeactivated()
{
	CHandlerScope scope(this);
	tagIxoWindowEvent event;
	OnMacDeactivated(event);
}

void CIxoWindow::OnWindowClickActivation()
{
	CHandlerScope scope(this);
	// The activating press is swallowed; whoever held the capture loses it.
	if (CIxoMouse* pMouse = Mouse())
		pMouse->ReleaseCapture();
	tagIxoWindowEvent event;
	OnMacGetClickActivation(event);
}

bool CIxoWindow::OnWindowClose()
{
	CHandlerScope scope(this);
	tagIxoWindowEvent event;
	const bool bAllowed = OnMacClose(event) == kIxoEventNotHandled;
	// Follows the answer, so a refused close also resets the flag.
	m_bClosing = bAllowed;
	return bAllowed;
}

void CIxoWindow::OnWindowClosed()
{
	CHandlerScope scope(this);
	// Set here as well, so the flag holds even if OnWindowClose() was not asked first.
	m_bClosing = true;
	tagIxoWindowEvent event;
	OnMacClosed(event);
}

bool CIxoWindow::OnWindowCollapse()
{
	CHandlerScope scope(this);
	tagIxoWindowEvent event;
	return OnMacCollapse(event) == kIxoEventNotHandled;
}

bool CIxoWindow::OnWindowExpand()
{
	CHandlerScope scope(this);
	tagIxoWindowEvent event;
	return OnMacExpand(event) == kIxoEventNotHandled;
}

void CIxoWindow::OnWindowBoundsChanging(tagIxoPlatformRect& content, uint32_t uChanges)
{
	CHandlerScope scope(this);
	tagIxoWindowEvent event;
	event.bounds = IxoRectFromPlatform(content);
	event.changes = uChanges;
	// The adjusted rectangle goes back to the platform through the reference parameter.
	if (OnMacBoundsChanging(event) == kIxoEventHandled)
		content = IxoRectToPlatform(event.bounds);
}

void CIxoWindow::OnWindowBoundsChanged(const tagIxoPlatformRect& content, uint32_t uChanges)
{
	CHandlerScope scope(this);
	tagIxoWindowEvent event;
	event.bounds = IxoRectFromPlatform(content);
	event.changes = uChanges;
	OnMacBoundsChanged(event);
}

bool CIxoWindow::OnWindowGetMinSize(int32_t& w, int32_t& h)
{
	CHandlerScope scope(this);
	tagIxoWindowEvent event;
	// Without a limit, w and h keep the values the caller passed in.
	if (OnMacGetMinimumSize(event) != kIxoEventHandled)
		return false;
	w = event.width;
	h = event.height;
	return true;
}

bool CIxoWindow::OnWindowGetMaxSize(int32_t& w, int32_t& h)
{
	CHandlerScope scope(this);
	tagIxoWindowEvent event;
	if (OnMacGetMaximumSize(event) != kIxoEventHandled)
		return false;
	w = event.width;
	h = event.height;
	return true;
}

void CIxoWindow::OnWindowDrawContent(const tagIxoPlatformRect& /*rect*/)
{
	CHandlerScope scope(this);
	tagIxoWindowEvent event;
	OnMacDrawContent(event);
}

void CIxoWindow::OnWindowDispose()
{
	// OnMacDispose() only marks an unowned window for deletion because this scope is open. The
	// object goes when the outermost scope closes, which may be this one, so the platform must not
	// use its listener after this call.
	CHandlerScope scope(this);
	tagIxoWindowEvent event;
	OnMacDispose(event);
}

bool CIxoWindow::OnWindowMouse(const tagIxoPlatformMouseEvent& event)
{
	CHandlerScope scope(this);
	// Starts as not handled, so a kind that matches no case is left to the platform.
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

bool CIxoWindow::OnWindowKey(const tagIxoPlatformKeyEvent& event)
{
	CHandlerScope scope(this);
	int32_t iStatus = kIxoEventNotHandled;
	switch (event.kind)
	{
	case EIxoPlatformKeyKind::Down: iStatus = OnMacRawKeyDown(event); break;
	case EIxoPlatformKeyKind::Repeat: iStatus = OnMacRawKeyRepeat(event); break;
	case EIxoPlatformKeyKind::Up: iStatus = OnMacRawKeyUp(event); break;
	}
	return iStatus == kIxoEventHandled;
}
