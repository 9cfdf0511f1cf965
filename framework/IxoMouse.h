#pragma once
// The application-wide mouse object: the capture, the position and modifiers of the last routed event,
// theme cursors, and the handling of mouse events that no window consumed.
#include "foundation/IxoCriticalSection.h"
#include "framework/IxoTypes.h"

#include <array>
#include <vector>

class CIxoMouseListener;
class CIxoWindow;

class CIxoMouse
{
public:
	CIxoMouse(const CIxoMouse&) = delete;
	CIxoMouse& operator=(const CIxoMouse&) = delete;
	virtual ~CIxoMouse();

	// Reference-counted singleton: the first call makes it, every call adds a reference.
	// applicationWide: handle down, up, moved, dragged and wheel events that reached the application;
	// otherwise only moves, for the move listeners.
	static bool Initialize(bool bApplicationWide);
	// Drops one reference and deletes the singleton at zero; false when there was none.
	static bool Uninitialize();
	static CIxoMouse* GetInstance() { return sm_pInstance; }

	// The previous holder (also when it is pListener itself) is told it lost the capture.
	void SetCapture(CIxoMouseListener* pListener, CIxoWindow* pWindow);
	void ReleaseCapture();
	CIxoMouseListener* GetCapture() const { return m_pCapture; }
	bool IsCaptured() const { return m_pCapture != nullptr; }

	// The current position in global coordinates; (0, 0) and false without a frame or any window.
	bool GetPoint(tagIxoPoint& point) const;
	// Theme cursors 0 to 17; other numbers are ignored.
	void SetCursorById(int32_t iId);
	void SetCursorByIndex(int32_t iIndex);
	int32_t LoadCursor(int32_t /*iId*/) { return 0; }
	void MacUpdateKeyModifiers();

	void MacAddEventListener(CIxoMouseListener* pListener);
	void MacRemoveEventListener(CIxoMouseListener* pListener);

	// Filled by the window whenever it converts a global event.
	void SetEventPosition(CIxoWindow* pWindow, int32_t iGlobalX, int32_t iGlobalY, int32_t iWindowX, int32_t iWindowY,
	                      int32_t iModifiers);
	CIxoWindow* GetWindow() const { return m_pWindow; }
	int32_t GetGlobalX() const { return m_iGlobalX; }
	int32_t GetGlobalY() const { return m_iGlobalY; }
	int32_t GetWindowX() const { return m_iWindowX; }
	int32_t GetWindowY() const { return m_iWindowY; }
	int32_t GetModifiers() const { return m_iModifiers; }
	void SetModifiers(int32_t iModifiers) { m_iModifiers = iModifiers; }

	// A window routed the current event (to the capture holder or itself) and passes it on: the
	// application-level handling then leaves the holder alone, so it sees each event once.
	void NoteRoutedByWindow() { m_bRoutedByWindow = true; }
	// Entry of events that no window consumed; true when consumed.
	bool DispatchApplicationEvent(const tagIxoPlatformMouseEvent& event);

	virtual void OnLostCaptureBySystem();
	virtual int32_t OnMacMouseDown(const tagIxoPlatformMouseEvent& event);
	virtual int32_t OnMacMouseUp(const tagIxoPlatformMouseEvent& event);
	virtual int32_t OnMacMouseMoved(const tagIxoPlatformMouseEvent& event);
	virtual int32_t OnMacMouseDragged(const tagIxoPlatformMouseEvent& event);
	virtual int32_t OnMacMouseWheelMoved(const tagIxoPlatformMouseEvent& event);
	virtual int32_t OnMacMouseMoved2(const tagIxoPlatformMouseEvent& event);

	static constexpr int32_t kMaxCursorId = 127;
	static std::array<int32_t, kIxoPlatformNumCursors> m_piMacCursorId;
	static int32_t m_iNumCursors;
	// Event kinds of the application-wide handler: 1 down, 2 up, 5 moved, 6 dragged, 10 wheel.
	static const std::array<int32_t, 5> sm_aMacEventType;

protected:
	explicit CIxoMouse(bool bApplicationWide);

private:
	int32_t MoveToCaptureHolder(const tagIxoPlatformMouseEvent& event, bool bHandledWhenConsumed);

	CIxoMouseListener* m_pCapture = nullptr;
	CIxoWindow* m_pWindow = nullptr;
	int32_t m_iGlobalX = 0;
	int32_t m_iGlobalY = 0;
	int32_t m_iWindowX = 0;
	int32_t m_iWindowY = 0;
	int32_t m_iModifiers = 0;
	bool m_bApplicationWide = false;
	bool m_bRoutedByWindow = false;
	CIxoCriticalSection m_csListeners;
	std::vector<CIxoMouseListener*> m_apListeners;

	static CIxoMouse* sm_pInstance;
	static int32_t sm_iRefCount;
};
