/*
 * Drives an application object through its life cycle on the headless platform: instance
 * registration, command dispatch by four-character code, two ways out of the run loop, and launch
 * events derived from the command line. A recording subclass logs its overrides into one vector,
 * so tests compare whole call sequences. The fixture sets up the platform and clears the command
 * line first, because that setting is static and outlives a single test. A test that expects Run
 * to return must use m_onInit to arrange something that ends the loop, or it would hang.
 */
#include "FrameworkTestSupport.h"

#include "framework/IxoAppBase.h"
#include "framework/IxoMdiFrameWindow.h"

#include <cstdlib>
#include <cstdio>

using namespace framework_test;

namespace
{
// Records which command handlers ran and what the life cycle did.
class CRecordingApp : public CIxoApp
{
public:
	bool InitInstance() override
	{
		// Logged before the base call, so an attempt that fails early still shows up.
		m_log.push_back("init");
		if (!CIxoApp::InitInstance())
			return false;
		// The hook runs only after the base class has started up, so it can rely on the mouse and
		// key objects existing.
		if (m_onInit)
			m_onInit(*this);
		return m_bInitResult;
	}
	void ExitInstance() override
	{
		m_log.push_back("exit");
		// The death test compares the child's stderr with nothing at all, so this text makes a
		// call to ExitInstance visible across the process boundary, where m_log can't be read.
		std::fputs("exit-instance", stderr);
		CIxoApp::ExitInstance();
	}
	void OnCommandPreferences() override { m_log.push_back("pref"); }
	void OnCommandFileNew() override { m_log.push_back("new"); }
	void OnCommandFileOpen() override { m_log.push_back("open"); }
	void OnCommandFileClose() override { m_log.push_back("close"); }
	void OnCommandFileSave() override { m_log.push_back("save"); }
	void OnCommandFileSaveAs() override { m_log.push_back("saveas"); }
	void OnCommandFileQuit() override
	{
		m_log.push_back("quit");
		// When false, the command is only logged and the base class never gets to end anything.
		if (m_bQuitForReal)
			CIxoApp::OnCommandFileQuit();
	}
	void OnCommandEditUndo() override { m_log.push_back("undo"); }
	void OnCommandEditCut() override { m_log.push_back("cut"); }
	void OnCommandEditCopy() override { m_log.push_back("copy"); }
	void OnCommandEditPaste() override { m_log.push_back("paste"); }
	void OnCommandEditClear() override { m_log.push_back("clear"); }
	void OnCommandEditSelectAll() override { m_log.push_back("selectall"); }

	std::vector<std::string> m_log;
	std::function<void(CRecordingApp&)> m_onInit;
	bool m_bInitResult = true;
	bool m_bQuitForReal = true;
};

class CFrame : public CIxoMdiFrameWindow
{
public:
	// Counts calls before passing them on, which lets a test require that the frame is destroyed
	// exactly once.
	bool Destroy() override
	{
		++m_iDestroyed;
		return CIxoMdiFrameWindow::Destroy();
	}
	int m_iDestroyed = 0;
};

class CAppBaseTest : public ::testing::Test
{
protected:
	CAppBaseTest() : m_scope(EIxoPlatformBackend::Headless)
	{
		m_scope.Get()->CreateFrame("Lyrant Durid Editor", tagIxoPlatformRect{0, 0, 800, 600});
		CIxoAppBase::SetCommandLine(0, nullptr);
	}
	// The downcast holds because the scope is constructed with the headless backend.
	CIxoHeadlessPlatform* Platform() const { return static_cast<CIxoHeadlessPlatform*>(m_scope.Get()); }

	CIxoPlatformScope m_scope;
};

TEST_F(CAppBaseTest, FirstApplicationObjectStaysTheInstance)
{
	// An earlier test may have left a pointer here. The first object takes the slot only if it is
	// vacant, so it is cleared before either is built.
	CIxoAppBase::sm_pInstance = nullptr;
	CRecordingApp first;
	CRecordingApp second;
	EXPECT_EQ(CIxoAppBase::sm_pInstance, &first);
}

TEST_F(CAppBaseTest, CommandsAreDeliveredByFourCharacterCode)
{
	struct tagCase
	{
		const char* code;
		const char* handler;
	};
	// Codes are exactly four characters, so short ones carry a trailing space, as in "new " and
	// "cut ".
	const tagCase cases[] = {
	    {"pref", "pref"}, {"new ", "new"},   {"open", "open"},   {"clos", "close"}, {"save", "save"},
	    {"svas", "saveas"}, {"quit", "quit"}, {"undo", "undo"},  {"cut ", "cut"},   {"copy", "copy"},
	    {"past", "paste"}, {"clea", "clear"}, {"sall", "selectall"},
	};
	CRecordingApp app;
	app.m_bQuitForReal = false;
	for (const tagCase& c : cases)
	{
		app.m_log.clear();
		// IxoFourCC takes a reference to an array of five chars, four plus the terminator. The
		// table holds plain pointers, so the cast restores the array type, and an entry of any
		// other length would break it.
		const uint32_t uCode = IxoFourCC(*reinterpret_cast<const char(*)[5]>(c.code));
		tagIxoCommandEvent event;
		event.commandId = uCode;
		EXPECT_EQ(app.OnMacEventCommand(event, kIxoEventCommandProcess), kIxoEventHandled) << c.code;
		EXPECT_EQ(app.m_log, (std::vector<std::string>{c.handler})) << c.code;
	}
	app.m_log.clear();
	// An unknown code is refused, and matching is case sensitive: "Quit" is not "quit".
	EXPECT_EQ(app.OnMacCommand(IxoFourCC("abcd")), kIxoEventNotHandled);
	EXPECT_EQ(app.OnMacCommand(IxoFourCC("Quit")), kIxoEventNotHandled);
	tagIxoCommandEvent quit;
	quit.commandId = IxoFourCC("quit");
	// A valid command id is not enough: with an event kind other than process, nothing is handled
	// and no handler runs, which the empty log confirms.
	EXPECT_EQ(app.OnMacEventCommand(quit, kIxoEventCommandUpdateStatus), kIxoEventNotHandled);
	EXPECT_EQ(app.OnMacEventCommand(quit, 3), kIxoEventNotHandled);
	EXPECT_TRUE(app.m_log.empty());
}

TEST_F(CAppBaseTest, QuitWithoutMainWindowEndsTheLoop)
{
	CRecordingApp app;
	app.m_onInit = [](CRecordingApp& self)
	{
		EXPECT_NE(CIxoMouse::GetInstance(), nullptr);
		EXPECT_NE(CIxoKey::GetInstance(), nullptr);
		// Posted rather than called directly, so the quit arrives from inside the running loop and
		// not during start-up.
		IxoGetPlatform()->Post([&self]() { self.OnMacCommand(IxoFourCC("quit")); });
	};
	EXPECT_EQ(app.Run(), 0);
	EXPECT_EQ(app.m_log, (std::vector<std::string>{"init", "quit", "exit"}));
	// Run tears both singletons down before it returns, although the application object still
	// exists.
	EXPECT_EQ(CIxoMouse::GetInstance(), nullptr);
	EXPECT_EQ(CIxoKey::GetInstance(), nullptr);
}

TEST_F(CAppBaseTest, QuitRequestEndsTheLoopThroughTheFrame)
{
	CRecordingApp app;
	CFrame frame;
	app.m_onInit = [&frame](CRecordingApp& self)
	{
		frame.Create("Lyrant Durid Editor", 0, 0, 0, 0, 0, nullptr);
		// With a main window set, the quit request is expected to destroy the frame as well as log
		// the quit command.
		self.SetMainWindow(&frame);
		// What SIGTERM and the frame's close button deliver.
		IxoGetPlatform()->Post([]() { static_cast<CIxoHeadlessPlatform*>(IxoGetPlatform())->InjectQuitRequest(); });
	};
	EXPECT_EQ(app.Run(), 0);
	EXPECT_EQ(frame.m_iDestroyed, 1);
	EXPECT_EQ(app.m_log, (std::vector<std::string>{"init", "quit", "exit"}));
	// Once the application has ended, a quit request only ends the loop.
	EXPECT_FALSE(CIxoAppEventTarget::Get().HasEventHandler(kIxoAppEventClass, kIxoAppEventQuit));
}

// Runs an application with the command line and collects the launch events it receives.
std::vector<tagIxoAppEvent> LaunchEventsOf(int argc, const char* const* argv)
{
	// Set before Run, which turns the arguments into a launch event.
	CIxoAppBase::SetCommandLine(argc, argv);
	std::vector<tagIxoAppEvent> received;
	CRecordingApp app;
	app.m_onInit = [&received](CRecordingApp&)
	{
		// Both ids are watched, so an event of the wrong kind is recorded and fails the caller's
		// check instead of leaving the loop running.
		for (uint32_t uId : {kIxoAppEventOpenApplication, kIxoAppEventOpenDocuments})
			CIxoAppEventTarget::Get().InstallEventHandler(kIxoAppEventClass, uId,
			                                              [&received](const tagIxoAppEvent& event)
			                                              {
				                                              received.push_back(event);
				                                              IxoGetPlatform()->Quit();
				                                              return kIxoEventHandled;
			                                              });
	};
	EXPECT_EQ(app.Run(), 0);
	// The handlers hold a reference to the local vector and the event target is shared, so they
	// must go before this function returns.
	for (uint32_t uId : {kIxoAppEventOpenApplication, kIxoAppEventOpenDocuments})
		CIxoAppEventTarget::Get().RemoveEventHandler(kIxoAppEventClass, uId);
	return received;
}

TEST_F(CAppBaseTest, CommandLineDocumentsArriveAsOpenDocuments)
{
	// The program name and the "--sync" option are not documents; the two paths remain, in their
	// original order.
	const char* argv[] = {"lyrant-durid-editor", "--sync", "/tmp/a.lyrant_all", "b.lyrant_all"};
	const std::vector<tagIxoAppEvent> received = LaunchEventsOf(4, argv);
	ASSERT_EQ(received.size(), 1u);
	EXPECT_EQ(received[0].eventClass, kIxoAppEventClass);
	EXPECT_EQ(received[0].eventId, kIxoAppEventOpenDocuments);
	EXPECT_EQ(received[0].documents, (std::vector<std::string>{"/tmp/a.lyrant_all", "b.lyrant_all"}));
}

TEST_F(CAppBaseTest, NoDocumentsArriveAsOpenApplication)
{
	// The program name alone counts as no documents.
	const char* argv[] = {"lyrant-durid-editor"};
	const std::vector<tagIxoAppEvent> received = LaunchEventsOf(1, argv);
	ASSERT_EQ(received.size(), 1u);
	EXPECT_EQ(received[0].eventId, kIxoAppEventOpenApplication);
	EXPECT_TRUE(received[0].documents.empty());
}

TEST_F(CAppBaseTest, FailedStartEndsTheProcessWithoutExitInstance)
{
	// The threadsafe style runs the child by starting the test binary again, not by continuing
	// from a bare fork.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	CRecordingApp app;
	app.m_bInitResult = false;
	// The pattern matches only empty stderr, so the test fails if the "exit-instance" text from
	// ExitInstance appears.
	EXPECT_EXIT(app.Run(), ::testing::ExitedWithCode(EXIT_FAILURE), "^$");
}
} // namespace
