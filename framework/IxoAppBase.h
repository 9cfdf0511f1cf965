#pragma once
// The framework's application object: installs the application-level handlers, starts the mouse and
// key singletons, runs the platform's event loop and delivers menu commands by four-character code.
#include "framework/IxoTypes.h"

#include <string>
#include <vector>

class CIxoWindow;

// A processed menu command.
struct tagIxoCommandEvent
{
	uint32_t commandId = 0;
};

// Event kinds of the application handler: command class "cmds" and keyboard class "keyb".
enum : int32_t
{
	kIxoEventCommandProcess = 1,
	kIxoEventCommandUpdateStatus = 2,
	kIxoEventRawKeyDown = 1,
	kIxoEventRawKeyRepeat = 2,
	kIxoEventRawKeyUp = 3,
	kIxoEventRawKeyModifiersChanged = 4,
	kIxoEventHotKeyPressed = 5,
	kIxoEventHotKeyReleased = 6,
};

class CIxoAppBase
{
public:
	CIxoAppBase();
	CIxoAppBase(const CIxoAppBase&) = delete;
	CIxoAppBase& operator=(const CIxoAppBase&) = delete;
	virtual ~CIxoAppBase();

	virtual bool InitInstance();
	virtual void ExitInstance();
	// The whole life of the application; 0. Ends the process at once when start-up fails.
	virtual int32_t Run();

	virtual void OnCommandPreferences() {}
	virtual void OnCommandFileNew() {}
	virtual void OnCommandFileOpen() {}
	virtual void OnCommandFileClose() {}
	virtual void OnCommandFileSave() {}
	virtual void OnCommandFileSaveAs() {}
	virtual void OnCommandFileQuit();
	virtual void OnCommandEditUndo() {}
	virtual void OnCommandEditCut() {}
	virtual void OnCommandEditCopy() {}
	virtual void OnCommandEditPaste() {}
	virtual void OnCommandEditClear() {}
	virtual void OnCommandEditSelectAll() {}

	virtual int32_t OnMacQuit();
	// 0 when a handler took the code, kIxoEventNotHandled otherwise.
	virtual int32_t OnMacCommand(uint32_t uCommandId);

	virtual int32_t OnMacEventCommand(const tagIxoCommandEvent& event, int32_t iKind);
	virtual int32_t OnMacEventKeyboard(const tagIxoPlatformKeyEvent& event, int32_t iKind);
	virtual int32_t OnMacEventCommandProcess(const tagIxoCommandEvent& event);
	virtual int32_t OnMacEventCommandUpdateStatus(const tagIxoCommandEvent& event);

	virtual int32_t OnMacEventKeyboardRawKeyDown(const tagIxoPlatformKeyEvent&) { return kIxoEventNotHandled; }
	virtual int32_t OnMacEventKeyboardRawKeyRepeat(const tagIxoPlatformKeyEvent&) { return kIxoEventNotHandled; }
	virtual int32_t OnMacEventKeyboardRawKeyUp(const tagIxoPlatformKeyEvent&) { return kIxoEventNotHandled; }
	virtual int32_t OnMacEventKeyboardRawKeyModifiersChanged(const tagIxoPlatformKeyEvent&) { return kIxoEventNotHandled; }
	virtual int32_t OnMacEventKeyboardHotKeyPressed(const tagIxoPlatformKeyEvent&) { return kIxoEventNotHandled; }
	virtual int32_t OnMacEventKeyboardHotKeyReleased(const tagIxoPlatformKeyEvent&) { return kIxoEventNotHandled; }

	static void OnMacTimerEventProc(void* /*pTimer*/, void* /*pData*/) {}

	void SetMainWindow(CIxoWindow* pWindow) { m_pMainWindow = pWindow; }
	CIxoWindow* GetMainWindow() const { return m_pMainWindow; }

	// The documents named on the command line (options starting with '-' are skipped). Run sends them
	// as an open-documents event, or an open-application event when there are none.
	static void SetCommandLine(int argc, const char* const* argv);
	static const std::vector<std::string>& GetCommandLineDocuments() { return sm_asDocuments; }

	static int32_t KeyboardKindOf(const tagIxoPlatformKeyEvent& event);

	static CIxoAppBase* sm_pInstance;

protected:
	CIxoWindow* m_pMainWindow = nullptr;
	bool m_bHandlerInstalled = false;

private:
	void PostLaunchEvent();

	static std::vector<std::string> sm_asDocuments;
};

// Sits between the application base and the program's application object.
class CIxoApp : public CIxoAppBase
{
public:
	~CIxoApp() override;
};
