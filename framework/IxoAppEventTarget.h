#pragma once
// The application event target: the one listener the platform has for application-level events.
// It hands mouse events that no window took to the mouse object, keys to the application object,
// and carries the application events (open application, open documents, quit) to their handlers.
#include "framework/IxoTypes.h"
#include "platform/IxoPlatform.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CIxoAppBase;

struct tagIxoAppEvent
{
	uint32_t eventClass = 0;             // "aevt"
	uint32_t eventId = 0;                // "oapp", "odoc", "quit"
	std::vector<std::string> documents;  // paths of an open-documents event
};

constexpr uint32_t kIxoAppEventClass = IxoFourCC("aevt");
constexpr uint32_t kIxoAppEventOpenApplication = IxoFourCC("oapp");
constexpr uint32_t kIxoAppEventOpenDocuments = IxoFourCC("odoc");
constexpr uint32_t kIxoAppEventQuit = IxoFourCC("quit");

using IxoAppEventHandler = std::function<int32_t(const tagIxoAppEvent&)>;

class CIxoAppEventTarget : public CIxoPlatformAppListener
{
public:
	static CIxoAppEventTarget& Get();

	// Becomes the current platform's application listener (again, after a platform change).
	void Attach();

	// One handler per class and id; a second installation replaces the first.
	bool InstallEventHandler(uint32_t uClass, uint32_t uId, IxoAppEventHandler handler);
	bool RemoveEventHandler(uint32_t uClass, uint32_t uId);
	bool HasEventHandler(uint32_t uClass, uint32_t uId) const;
	// The handler's status, kIxoEventNotHandled without one.
	int32_t SendEvent(const tagIxoAppEvent& event);

	// The application object that gets the keyboard events; null for none.
	void SetApplication(CIxoAppBase* pApp) { m_pApp = pApp; }
	CIxoAppBase* GetApplication() const { return m_pApp; }

	bool OnAppMouse(const tagIxoPlatformMouseEvent& event) override;
	bool OnAppKey(const tagIxoPlatformKeyEvent& event) override;
	// The frame's close button and SIGTERM: the quit event, or the end of the loop without a handler.
	void OnAppQuitRequest() override;

private:
	CIxoAppEventTarget() = default;

	std::map<std::pair<uint32_t, uint32_t>, IxoAppEventHandler> m_mHandlers;
	CIxoAppBase* m_pApp = nullptr;
};
