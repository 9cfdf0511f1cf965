/*
 * Checks an MDI frame and its children: which child is active, whose menu bar is installed and
 * what is left when windows close. The fixture sets an installer that records the bars it is
 * given, then creates a frame with a bar of its own. An active child brings in its bar if it has
 * one, and the frame's bar returns when the last child goes. Two tests do without the fixture, as
 * they need a platform that has no frame yet.
 */
#include "FrameworkTestSupport.h"

#include "framework/IxoAppBase.h"
#include "framework/IxoMdiChildWindow.h"
#include "framework/IxoMdiFrameWindow.h"

using namespace framework_test;

namespace
{
// Menu bars are only compared by address here.
CIxoMenuBar* Bar(int i) { return reinterpret_cast<CIxoMenuBar*>(static_cast<uintptr_t>(0x1000 * i)); }

class CMdiTest : public CFrameworkTest
{
protected:
	CMdiTest()
	{
		// Set before the frame is created, so that the frame's own bar is recorded too.
		CIxoWindow::SetMenuBarInstaller([this](CIxoMenuBar* pBar) { m_aInstalled.push_back(pBar); });
		// Must come before children are made, as a child takes its application from the frame when
		// it is created.
		m_frame.SetChildApplication(&m_app);
		// CFrameworkTest has already given the platform a frame, so this one adopts it and opens
		// no other.
		EXPECT_TRUE(m_frame.Create("Lyrant Durid Editor", 0, 0, 0, 0, 0, Bar(9)));
	}

	CIxoMdiChildWindow* MakeChild(const char* pTitle, CIxoMenuBar* pBar, int32_t x)
	{
		auto* pChild = new CIxoMdiChildWindow;
		EXPECT_TRUE(pChild->Create(pTitle, x, 0, 200, 100, kIxoWindowAttrCloseBox, pBar, &m_frame));
		// From here on the child is the active one and its bar, if it has one, is installed.
		pChild->Show();
		return pChild;
	}

	// Declared before m_frame, which points to it, so it is destroyed after the frame.
	CIxoApp m_app;
	CIxoMdiFrameWindow m_frame;
	std::vector<CIxoMenuBar*> m_aInstalled;
};

TEST_F(CMdiTest, FrameStandsForTheDisplayAndInstallsItsBar)
{
	EXPECT_EQ(m_aInstalled, (std::vector<CIxoMenuBar*>{Bar(9)}));
	EXPECT_EQ(CIxoWindow::GetInstalledMenuBar(), Bar(9));
	EXPECT_EQ(m_frame.GetActiveChildWindow(), nullptr);
	EXPECT_EQ(m_frame.GetFrameTitle(), "Lyrant Durid Editor");
	Platform()->SetMainDisplayBounds(tagIxoPlatformRect{0, 0, 1920, 1080});
	tagIxoRect client{}, window{};
	ASSERT_TRUE(m_frame.GetClientRect(&client));
	ASSERT_TRUE(m_frame.GetWindowRect(&window));
	// The answer is the main display's bounds, not the 1024 x 768 of the platform's frame.
	EXPECT_EQ(client, (tagIxoRect{0, 0, 1920, 1080}));
	EXPECT_EQ(window, client);
	EXPECT_FALSE(m_frame.GetClientRect(nullptr));
}

TEST_F(CMdiTest, MenuBarFollowsTheActiveChild)
{
	CIxoMdiChildWindow* pFirst = MakeChild("first", Bar(1), 0);
	EXPECT_EQ(CIxoWindow::GetInstalledMenuBar(), Bar(1));
	EXPECT_EQ(m_frame.GetActiveChildWindow(), pFirst);
	EXPECT_EQ(pFirst->GetApplication(), &m_app);
	EXPECT_EQ(pFirst->GetParentWindow(), &m_frame);

	CIxoMdiChildWindow* pSecond = MakeChild("second", Bar(2), 300);
	EXPECT_EQ(CIxoWindow::GetInstalledMenuBar(), Bar(2));
	EXPECT_EQ(m_frame.GetActiveChildWindow(), pSecond);

	EXPECT_FALSE(m_frame.ActivateChildWindow(nullptr));
	EXPECT_TRUE(m_frame.ActivateChildWindow(pFirst));
	EXPECT_EQ(CIxoWindow::GetInstalledMenuBar(), Bar(1));
	// Makes pSecond active again, so that closing it forces the frame to hand over to pFirst.
	EXPECT_TRUE(m_frame.ActivateChildWindow(pSecond));

	// Closing one of two leaves the other's bar once it is active; closing the last gives the frame's back.
	Platform()->ClickCloseBox(*pSecond->GetPlatformWindow());
	EXPECT_EQ(m_frame.GetActiveChildWindow(), pFirst);
	EXPECT_EQ(CIxoWindow::GetInstalledMenuBar(), Bar(1));
	Platform()->ClickCloseBox(*pFirst->GetPlatformWindow());
	EXPECT_EQ(m_frame.GetActiveChildWindow(), nullptr);
	EXPECT_EQ(CIxoWindow::GetInstalledMenuBar(), Bar(9));
}

TEST_F(CMdiTest, ChildWithoutBarLeavesTheInstalledOne)
{
	CIxoMdiChildWindow* pFirst = MakeChild("first", Bar(1), 0);
	MakeChild("plain", nullptr, 300);
	EXPECT_EQ(CIxoWindow::GetInstalledMenuBar(), Bar(1));
	pFirst->Destroy();
	// The child that brought the bar is gone, but another is still open, so the frame's Bar(9)
	// does not come back yet.
	EXPECT_EQ(CIxoWindow::GetInstalledMenuBar(), Bar(1));
}

TEST_F(CMdiTest, ChildIsCreatedOnce)
{
	CIxoMdiChildWindow* pChild = MakeChild("once", nullptr, 0);
	EXPECT_FALSE(pChild->Create("twice", 0, 0, 10, 10, 0, nullptr, &m_frame));
	// A count of one shows that the refused call opened no window, and that the frame is not in
	// this list.
	EXPECT_EQ(Platform()->GetWindowsFrontToBack().size(), 1u);
}

TEST_F(CMdiTest, RefusedChildForgetsTheApplication)
{
	class CRefusingChild : public CIxoMdiChildWindow
	{
	public:
		bool OnCreate() override { return false; }
	};
	CRefusingChild child;
	EXPECT_FALSE(child.Create("no", 0, 0, 10, 10, 0, nullptr, &m_frame));
	// What Create had set up before OnCreate refused must be undone, or the child would look half
	// created.
	EXPECT_EQ(child.GetApplication(), nullptr);
	EXPECT_EQ(child.GetPlatformWindow(), nullptr);
}

TEST(CMdiFrameTest, CreatingTheFrameOpensTheOneTopLevelWindow)
{
	CIxoPlatformScope scope(EIxoPlatformBackend::Headless);
	CIxoPlatform* pPlatform = scope.Get();
	ASSERT_FALSE(pPlatform->HasFrame());
	// Declared after the scope, so the frame is destroyed while the platform still exists.
	CIxoMdiFrameWindow frame;
	ASSERT_TRUE(frame.Create("Lyrant Durid Editor", 10, 20, 640, 480, 0, nullptr));
	ASSERT_TRUE(pPlatform->HasFrame());
	EXPECT_EQ(pPlatform->GetFrameTitle(), "Lyrant Durid Editor");
	const tagIxoPlatformRect client = pPlatform->GetFrameClientRect();
	EXPECT_EQ(client.Width(), 640);
	EXPECT_EQ(client.Height(), 480);
	// The frame object has no platform window of its own even after success, so callers must not
	// count on one.
	EXPECT_EQ(frame.GetPlatformWindow(), nullptr);

	// A second frame object keeps the window that is there.
	CIxoMdiFrameWindow second;
	ASSERT_TRUE(second.Create("Other", 0, 0, 100, 100, 0, nullptr));
	EXPECT_EQ(pPlatform->GetFrameTitle(), "Lyrant Durid Editor");
	EXPECT_EQ(pPlatform->GetFrameClientRect().Width(), 640);
	// The object keeps its own title, though the platform's frame still shows the first one.
	EXPECT_EQ(second.GetFrameTitle(), "Other");
}

TEST(CMdiFrameTest, FrameWithoutARectangleGetsTheDefaultSize)
{
	CIxoPlatformScope scope(EIxoPlatformBackend::Headless);
	CIxoMdiFrameWindow frame;
	// A width and height of 0 stand for no size given, and the frame then opens at 800 x 600.
	ASSERT_TRUE(frame.Create("Lyrant Durid Editor", 0, 0, 0, 0, 0, nullptr));
	ASSERT_TRUE(scope.Get()->HasFrame());
	EXPECT_EQ(scope.Get()->GetFrameClientRect().Width(), 800);
	EXPECT_EQ(scope.Get()->GetFrameClientRect().Height(), 600);
}

TEST_F(CMdiTest, DestroyingTheFrameEndsTheEventLoop)
{
	// Posted, so that it runs inside the loop Run starts. Run comes back because destroying the
	// frame ends that loop.
	Platform()->Post([this]() { EXPECT_TRUE(m_frame.Destroy()); });
	Platform()->Run();
	EXPECT_TRUE(Platform()->IsQuitting());
}
} // namespace
