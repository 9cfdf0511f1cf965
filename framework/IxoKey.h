#pragma once
// The application-wide key target: one listener that receives the key presses which reached a
// window's own handler because no key-focus holder consumed them.
#include <cstdint>

class CIxoKeyListener;
class CIxoWindow;

class CIxoKey
{
public:
	CIxoKey(const CIxoKey&) = delete;
	CIxoKey& operator=(const CIxoKey&) = delete;
	virtual ~CIxoKey();

	// Reference-counted singleton: the first call makes it, every call adds a reference.
	static bool Initialize();
	// Drops one reference and deletes the singleton at zero; false when there was none.
	static bool Uninitialize();
	static CIxoKey* GetInstance() { return sm_pInstance; }

	// The previous target is dropped without a notice; the new one is told it got the focus. The
	// window's own keyboard focus moves to the window itself (its key-focus holder loses it).
	void SetFocus(CIxoKeyListener* pListener, CIxoWindow* pWindow);
	// Clears the target without telling anyone.
	void ReleaseFocus();
	CIxoKeyListener* GetFocus() const { return m_pTarget; }
	CIxoWindow* GetFocusWindow() const { return m_pWindow; }

	virtual bool OnKeyDown(int32_t iCode, int32_t iMods);
	virtual bool OnKeyUp(int32_t iCode, int32_t iMods);
	virtual bool OnKeyChar(int32_t iCode, int32_t iMods);
	// Tells the target it lost the focus and clears it.
	virtual void OnKeyLostFocus();

	static CIxoKey* sm_pInstance;
	static int32_t sm_iRefCount;

protected:
	CIxoKey() = default;

private:
	CIxoKeyListener* m_pTarget = nullptr;
	CIxoWindow* m_pWindow = nullptr;
};
