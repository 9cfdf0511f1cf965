/*
 * Runs the application from launch to exit and routes its events to handlers. Run installs the
 * quit handler, registers the application, initialises input, posts the launch event and stays in
 * the platform loop until it ends, then releases input and unregisters. Command events pass from
 * OnMacEventCommand to OnMacCommand, which looks the code up in a table, while key events go to a
 * handler chosen by kind. SetCommandLine must come before Run for its documents to be in the
 * launch event.
 */
#include "framework/IxoAppBase.h"

#include "framework/IxoAppEventTarget.h"
#include "framework/IxoKey.h"
#include "framework/IxoMouse.h"
#include "framework/IxoWindow.h"
#include "platform/IxoPlatform.h"

#include <array>
#include <cstdlib>

CIxoAppBase* CIxoAppBase::sm_pInstance = nullptr;
std::vector<std::string> CIxoAppBase::sm_asDocuments;

namespace
{

struct tagCommandEntry
{
	uint32_t code;
	void (CIxoAppBase::*handler)();
};

// Codes are four characters, padded with a space where needed. The array size must match the list,
// as a spare entry would hold code 0 and a null handler.
const std::array<tagCommandEntry, 13> s_aCommandTable{{
    {IxoFourCC("pref"), &CIxoAppBase::OnCommandPreferences},
    {IxoFourCC("new "), &CIxoAppBase::OnCommandFileNew},
    {IxoFourCC("open"), &CIxoAppBase::OnCommandFileOpen},
    {IxoFourCC("clos"), &CIxoAppBase::OnCommandFileClose},
    {IxoFourCC("save"), &CIxoAppBase::OnCommandFileSave},
    {IxoFourCC("svas"), &CIxoAppBase::OnCommandFileSaveAs},
    {IxoFourCC("quit"), &CIxoAppBase::OnCommandFileQuit},
    {IxoFourCC("undo"), &CIxoAppBase::OnCommandEditUndo},
    {IxoFourCC("cut "), &CIxoAppBase::OnCommandEditCut},
    {IxoFourCC("copy"), &CIxoAppBase::OnCommandEditCopy},
    {IxoFourCC("past"), &CIxoAppBase::OnCommandEditPaste},
    {IxoFourCC("clea"), &CIxoAppBase::OnCommandEditClear},
    {IxoFourCC("sall"), &CIxoAppBase::OnCommandEditSelectAll},
}};
} // namespace

// The first application built becomes the instance; later ones leave it alone.
CIxoAppBase::CIxoAppBase()
{
	if (sm_pInstance == nullptr)
		sm_pInstance = this;
}

CIxoAppBase::~CIxoAppBase()
{
	// Another application may have registered since, so the target is cleared only while it still
	// points here.
	CIxoAppEventTarget& target = CIxoAppEventTarget::Get();
	if (target.GetApplication() == this)
		target.SetApplication(nullptr);
}

CIxoApp::~CIxoApp() = default;

bool CIxoAppBase::InitInstance()
{
	CIxoMouse::Initialize(true);
	CIxoKey::Initialize();
	return true;
}

// Reverses the order of InitInstance.
void CIxoAppBase::ExitInstance()
{
	CIxoKey::Uninitialize();
	CIxoMouse::Uninitialize();
}

int32_t CIxoAppBase::Run()
{
	CIxoPlatform* pPlatform = IxoGetPlatform();
	CIxoAppEventTarget& target = CIxoAppEventTarget::Get();
	m_bHandlerInstalled = pPlatform != nullptr &&
	                      target.InstallEventHandler(kIxoAppEventClass, kIxoAppEventQuit,
	                                                 [this](const tagIxoAppEvent&) { return OnMacQuit(); });
	target.SetApplication(this);
	target.Attach();
	const bool bStarted = InitInstance();
	// _Exit ends the process without destructors, atexit handlers or ExitInstance. Passing this
	// test also proves pPlatform is not null for the loop below.
	if (!m_bHandlerInstalled || !bStarted)
		std::_Exit(EXIT_FAILURE);
	PostLaunchEvent();
	pPlatform->Run();
	ExitInstance();
	target.RemoveEventHandler(kIxoAppEventClass, kIxoAppEventQuit);
	if (target.GetApplication() == this)
		target.SetApplication(nullptr);
	m_bHandlerInstalled = false;
	return 0;
}

void CIxoAppBase::PostLaunchEvent()
{
	tagIxoAppEvent event;
	event.eventClass = kIxoAppEventClass;
	event.documents = sm_asDocuments;
	event.eventId = event.documents.empty() ? kIxoAppEventOpenApplication : kIxoAppEventOpenDocuments;
	// The event is captured by value because the local is gone when the loop delivers it.
	IxoGetPlatform()->Post([event]() { CIxoAppEventTarget::Get().SendEvent(event); });
}

// Skips the program name, empty arguments and those starting with a dash: app -v a b gives a and
// b. The list is rebuilt on each call.
void CIxoAppBase::SetCommandLine(int argc, const char* const* argv)
{
	sm_asDocuments.clear();
	for (int i = 1; i < argc && argv != nullptr; ++i)
	{
		if (argv[i] != nullptr && argv[i][0] != '\0' && argv[i][0] != '-')
			sm_asDocuments.emplace_back(argv[i]);
	}
}

// With a main window, only that window is destroyed here; the platform is told to quit directly
// when there is none.
void CIxoAppBase::OnCommandFileQuit()
{
	if (m_pMainWindow != nullptr)
	{
		m_pMainWindow->Destroy();
		return;
	}
	if (CIxoPlatform* pPlatform = IxoGetPlatform())
		pPlatform->Quit();
}

int32_t CIxoAppBase::OnMacQuit()
{
	OnCommandFileQuit();
	return kIxoEventHandled;
}

int32_t CIxoAppBase::OnMacCommand(uint32_t uCommandId)
{
	for (const tagCommandEntry& entry : s_aCommandTable)
	{
		if (entry.code == uCommandId)
		{
			(this->*entry.handler)();
			return kIxoEventHandled;
		}
	}
	return kIxoEventNotHandled;
}

int32_t CIxoAppBase::OnMacEventCommand(const tagIxoCommandEvent& event, int32_t iKind)
{
	if (iKind == kIxoEventCommandProcess)
		return OnMacEventCommandProcess(event);
	if (iKind == kIxoEventCommandUpdateStatus)
		return OnMacEventCommandUpdateStatus(event);
	return kIxoEventNotHandled;
}

int32_t CIxoAppBase::OnMacEventCommandProcess(const tagIxoCommandEvent& event) { return OnMacCommand(event.commandId); }

int32_t CIxoAppBase::OnMacEventCommandUpdateStatus(const tagIxoCommandEvent& /*event*/) { return kIxoEventNotHandled; }

int32_t CIxoAppBase::OnMacEventKeyboard(const tagIxoPlatformKeyEvent& event, int32_t iKind)
{
	switch (iKind)
	{
	case kIxoEventRawKeyDown: return OnMacEventKeyboardRawKeyDown(event);
	case kIxoEventRawKeyRepeat: return OnMacEventKeyboardRawKeyRepeat(event);
	case kIxoEventRawKeyUp: return OnMacEventKeyboardRawKeyUp(event);
	case kIxoEventRawKeyModifiersChanged: return OnMacEventKeyboardRawKeyModifiersChanged(event);
	case kIxoEventHotKeyPressed: return OnMacEventKeyboardHotKeyPressed(event);
	case kIxoEventHotKeyReleased: return OnMacEventKeyboardHotKeyReleased(event);
	default: return kIxoEventNotHandled;
	}
}

// The result is the iKind that OnMacEventKeyboard expects; a kind outside the three cases gives 0.
int32_t CIxoAppBase::KeyboardKindOf(const tagIxoPlatformKeyEvent& event)
{
	switch (event.kind)
	{
	case EIxoPlatformKeyKind::Down: return kIxoEventRawKeyDown;
	case EIxoPlatformKeyKind::Repeat: return kIxoEventRawKeyRepeat;
	case EIxoPlatformKeyKind::Up: return kIxoEventRawKeyUp;
	}
	return 0;
}
