#pragma once
// The keyboard focus of one window: hands the window's keys to one CIxoKeyFocusListener through a
// hidden key sink of the platform window that holds the window's key focus on the listener's behalf.
#include "platform/IxoPlatform.h"
#include "platform/IxoPlatformKeySink.h"

#include <array>
#include <memory>
#include <vector>

class CIxoKeyFocusListener;
class CIxoWindow;

class CIxoKeyFocus
{
public:
	CIxoKeyFocus();
	CIxoKeyFocus(const CIxoKeyFocus&) = delete;
	CIxoKeyFocus& operator=(const CIxoKeyFocus&) = delete;
	virtual ~CIxoKeyFocus();

	// false without a listener or a window with a platform window. A listener that already holds the
	// focus only takes the platform focus back.
	bool SetFocus(CIxoKeyFocusListener* pListener, CIxoWindow* pWindow);
	// Tells the listener it lost the focus, clears it and destroys the hidden sink.
	void ReleaseFocus();

	bool CreateSystemEditText(CIxoWindow* pWindow);
	void DestroySystemEditText();
	bool SetSystemKeyFocus();
	// The window's key focus goes elsewhere: the listener is told, but stays the focus listener.
	void RemoveSystemKeyFocus();

	CIxoKeyFocusListener* GetListener() const { return m_pListener; }
	bool HasFocus() const { return m_bHasFocus; }
	bool HasSystemEditText() const { return m_pSink != nullptr; }
	size_t GetDeletionQueueSize() const { return m_aDeletionQueue.size(); }

	// Events of the hidden sink: 7 set focus part (control class), 1 raw key down, 2 repeat, 3 up.
	static const std::array<int32_t, 4> sm_amMacEventList;
	// Framework key code of a platform virtual key; 0 for keys without one.
	static int32_t ConvertVirtualKey(int32_t iVirtualKey);

private:
	class CSinkHandler;
	struct tagQueuedSink
	{
		std::unique_ptr<CSinkHandler> handler;
		std::unique_ptr<CIxoPlatformKeySink> sink;
	};

	void OnSinkFocus(bool bGained);
	bool OnSinkKey(const tagIxoPlatformKeyEvent& event);
	void DisposeQueuedSinks();

	CIxoKeyFocusListener* m_pListener = nullptr;
	bool m_bHasFocus = false;
	std::unique_ptr<CSinkHandler> m_pHandler;
	std::unique_ptr<CIxoPlatformKeySink> m_pSink;
	std::vector<tagQueuedSink> m_aDeletionQueue;
	CIxoPlatform* m_pTimerPlatform = nullptr;
	IxoPlatformTimerId m_iTimer = 0;
};
