/*
 * Receives the platform's application-level events and passes each to the object or handler
 * responsible. Attach registers the single shared target with the current platform. Mouse and key
 * events go directly to the mouse singleton and the application object, and their answers tell the
 * platform whether the event was taken. A quit request becomes an event that SendEvent looks up in
 * the handler map by class and id.
 */
#include "framework/IxoAppEventTarget.h"

#include "framework/IxoAppBase.h"
#include "framework/IxoMouse.h"

CIxoAppEventTarget& CIxoAppEventTarget::Get()
{
	static CIxoAppEventTarget s_target;
	return s_target;
}

void CIxoAppEventTarget::Attach()
{
	if (CIxoPlatform* pPlatform = IxoGetPlatform())
		pPlatform->SetAppListener(this);
}

bool CIxoAppEventTarget::InstallEventHandler(uint32_t uClass, uint32_t uId, IxoAppEventHandler handler)
{
	// An empty function is refused, since calling one from SendEvent would throw.
	if (!handler)
		return false;
	m_mHandlers[{uClass, uId}] = std::move(handler);
	return true;
}

bool CIxoAppEventTarget::RemoveEventHandler(uint32_t uClass, uint32_t uId) { return m_mHandlers.erase({uClass, uId}) > 0; }

bool CIxoAppEventTarget::HasEventHandler(uint32_t uClass, uint32_t uId) const
{
	return m_mHandlers.find({uClass, uId}) != m_mHandlers.end();
}

int32_t CIxoAppEventTarget::SendEvent(const tagIxoAppEvent& event)
{
	auto it = m_mHandlers.find({event.eventClass, event.eventId});
	if (it == m_mHandlers.end())
		return kIxoEventNotHandled;
	// A copy, so a handler may remove or replace itself.
	IxoAppEventHandler handler = it->second;
	return handler(event);
}

bool CIxoAppEventTarget::OnAppMouse(const tagIxoPlatformMouseEvent& event)
{
	CIxoMouse* pMouse = CIxoMouse::GetInstance();
	return pMouse != nullptr && pMouse->DispatchApplicationEvent(event);
}

bool CIxoAppEventTarget::OnAppKey(const tagIxoPlatformKeyEvent& event)
{
	return m_pApp != nullptr && m_pApp->OnMacEventKeyboard(event, CIxoAppBase::KeyboardKindOf(event)) == kIxoEventHandled;
}

void CIxoAppEventTarget::OnAppQuitRequest()
{
	tagIxoAppEvent event;
	event.eventClass = kIxoAppEventClass;
	event.eventId = kIxoAppEventQuit;
	// Any other status, even a failure, counts as taken and leaves ending the loop to the handler.
	if (SendEvent(event) != kIxoEventNotHandled)
		return;
	if (CIxoPlatform* pPlatform = IxoGetPlatform())
		pPlatform->Quit();
}
