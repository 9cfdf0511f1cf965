/*
 * Drives the mouse object through the headless platform and checks who hears an event and who
 * holds the capture. Events are injected in global coordinates and end up as entries in m_log or
 * as counts in a CHolder. The fixture tests reach the mouse through Mouse(), while the two
 * singleton tests open a platform scope of their own and handle Initialize and Uninitialize
 * themselves.
 */
#include "FrameworkTestSupport.h"

using namespace framework_test;

namespace
{
// Counts what a capture holder hears.
class CHolder : public CIxoMouseListener
{
public:
	bool OnIxoMouseLostCapture(CIxoMouse*) override
	{
		++m_iLost;
		return true;
	}
	// A count rather than a flag, so that being told twice differs from being told once.
	int m_iLost = 0;
};

class CMouseTest : public CFrameworkTest
{
protected:
	// Position and size are fixed except for x, so a test keeps two windows apart by x alone: at 0
	// and 400, with a width of 200, they do not overlap.
	CTestWindow* MakeWindow(int32_t x, const char* pTitle)
	{
		auto* pWindow = new CTestWindow(&m_log, nullptr);
		EXPECT_TRUE(pWindow->Create(pTitle, x, 40, 200, 100, 0, nullptr, nullptr, nullptr));
		pWindow->Show();
		return pWindow;
	}
	HitLog m_log;
};

TEST_F(CMouseTest, CaptureTruthTable)
{
	CHolder a, b;
	CIxoMouse* pMouse = Mouse();
	// Starts from a known state, and both calls must also cope with there being no holder to tell.
	pMouse->ReleaseCapture();
	pMouse->OnLostCaptureBySystem();
	EXPECT_EQ(pMouse->GetCapture(), nullptr);

	pMouse->SetCapture(&a, nullptr);
	EXPECT_EQ(pMouse->GetCapture(), &a);
	EXPECT_EQ(a.m_iLost, 0);
	// Taking it again still tells the holder it lost it.
	pMouse->SetCapture(&a, nullptr);
	EXPECT_EQ(pMouse->GetCapture(), &a);
	EXPECT_EQ(a.m_iLost, 1);
	pMouse->SetCapture(&b, nullptr);
	EXPECT_EQ(pMouse->GetCapture(), &b);
	// One loss came from a taking the capture again and one from b taking it over. The loss by the
	// system further down makes it 3.
	EXPECT_EQ(a.m_iLost, 2);
	EXPECT_EQ(b.m_iLost, 0);
	pMouse->ReleaseCapture();
	EXPECT_EQ(pMouse->GetCapture(), nullptr);
	EXPECT_EQ(b.m_iLost, 1);
	pMouse->SetCapture(&a, nullptr);
	pMouse->OnLostCaptureBySystem();
	EXPECT_EQ(pMouse->GetCapture(), nullptr);
	EXPECT_EQ(a.m_iLost, 3);
}

TEST_F(CMouseTest, CursorsByNumber)
{
	struct tagCase
	{
		int32_t id;
		int32_t shown;
	};
	// The order matters, because a refused id leaves the last cursor standing: 18, -1 and 127 keep
	// 10, and 128 keeps the 17 set just before it.
	const tagCase cases[] = {{10, 10}, {18, 10}, {-1, 10}, {127, 10}, {0, 0}, {17, 17}, {128, 17}};
	for (const tagCase& c : cases)
	{
		Mouse()->SetCursorById(c.id);
		EXPECT_EQ(Platform()->GetCursor(), c.shown) << "id " << c.id;
	}
	Mouse()->SetCursorByIndex(4);
	EXPECT_EQ(Platform()->GetCursor(), 4);
	// 18 equals m_iNumCursors, one past the last valid index, so cursor 4 stays.
	Mouse()->SetCursorByIndex(18);
	EXPECT_EQ(Platform()->GetCursor(), 4);
	EXPECT_EQ(CIxoMouse::m_iNumCursors, 18);
}

TEST_F(CMouseTest, CapturingControlHearsEachEventOnceInsideAndOutsideItsWindow)
{
	CTestWindow* pWindow = MakeWindow(100, "W");
	CTestLayer layer("layer", &m_log);
	ASSERT_TRUE(layer.Create(0, 0, 200, 100, pWindow));
	layer.Show(false);
	CTestControl control("control", &m_log);
	control.Place(10, 10, 20, 20);
	layer.AddControl(&control, false);
	Mouse()->SetCapture(&control, pWindow);

	const tagIxoPoint p = Global(*pWindow, 15, 15);
	Platform()->InjectMouseDown(p.x, p.y);
	Platform()->InjectMouseMove(p.x + 300, p.y + 200);  // dragged outside the window
	Platform()->InjectMouseUp(p.x + 300, p.y + 200);
	Platform()->InjectMouseMove(p.x + 400, p.y + 300);  // a move over no window
	// The control sits at 10,10 in a layer at 0,0, so window point 15,15 becomes 5,5 and the drag
	// by 300,200 becomes 305,205. One entry per event shows that capture and normal routing do not
	// both deliver it.
	EXPECT_EQ(m_log, (HitLog{{"control", "down", 5, 5},
	                         {"control", "move", 305, 205},
	                         {"control", "up", 305, 205},
	                         {"control", "move", 405, 305}}));
	// The control is a local object, so the capture ends while it is still alive.
	Mouse()->ReleaseCapture();
}

TEST_F(CMouseTest, HolderThatLetsGoOnReleaseIsToldOnce)
{
	class CLettingGo : public CHolder
	{
	public:
		bool OnIxoMouseLButtonUpGlobal(CIxoMouse* pMouse, int32_t, int32_t, int32_t) override
		{
			++m_iUps;
			// Changes the capture while the mouse is still delivering the release to this very
			// holder.
			pMouse->ReleaseCapture();
			return true;
		}
		int m_iUps = 0;
	};
	CTestWindow* pWindow = MakeWindow(100, "W");
	CLettingGo holder;
	Mouse()->SetCapture(&holder, pWindow);
	const tagIxoPoint p = Global(*pWindow, 15, 15);
	Platform()->InjectClick(p.x, p.y);
	EXPECT_EQ(holder.m_iUps, 1);
	EXPECT_EQ(holder.m_iLost, 1);
	EXPECT_EQ(Mouse()->GetCapture(), nullptr);
}

TEST_F(CMouseTest, ClickIntoAnInactiveWindowReleasesTheCapture)
{
	CTestWindow* pFirst = MakeWindow(0, "first");
	// Shown last, this window becomes the active one, so the click below lands in an inactive
	// window.
	MakeWindow(400, "second");
	CHolder holder;
	Mouse()->SetCapture(&holder, pFirst);
	const tagIxoPoint p = Global(*pFirst, 15, 15);
	Platform()->InjectClick(p.x, p.y);
	EXPECT_EQ(Mouse()->GetCapture(), nullptr);
	EXPECT_EQ(holder.m_iLost, 1);
}

TEST_F(CMouseTest, WindowRecordsWhereTheLastEventWas)
{
	CTestWindow* pWindow = MakeWindow(100, "W");
	const tagIxoPoint p = Global(*pWindow, 15, 25);
	Platform()->InjectMouseDown(p.x, p.y, kIxoPlatformButtonLeft, kIxoPlatformModShift | kIxoPlatformModAlt);
	EXPECT_EQ(Mouse()->GetWindow(), pWindow);
	EXPECT_EQ(Mouse()->GetGlobalX(), p.x);
	EXPECT_EQ(Mouse()->GetGlobalY(), p.y);
	EXPECT_EQ(Mouse()->GetWindowX(), 15);
	EXPECT_EQ(Mouse()->GetWindowY(), 25);
	// Platform flags go in and framework flags come out; Alt is reported as kIxoModOption.
	EXPECT_EQ(Mouse()->GetModifiers(), kIxoModShift | kIxoModOption);
	Platform()->InjectMouseUp(p.x, p.y);
	tagIxoPoint now{};
	EXPECT_TRUE(Mouse()->GetPoint(now));
	EXPECT_EQ(now, p);
}

TEST(CMouseSingletonTest, PointNeedsAFrameOrAWindow)
{
	CIxoPlatformScope scope(EIxoPlatformBackend::Headless);
	auto* pPlatform = static_cast<CIxoHeadlessPlatform*>(scope.Get());
	ASSERT_TRUE(CIxoMouse::Initialize(true));
	pPlatform->InjectMouseMove(30, 40);
	// The 7,7 shows that a failing GetPoint still writes its argument: it comes back as 0,0, so a
	// caller cannot count on its old value.
	tagIxoPoint point{7, 7};
	EXPECT_FALSE(CIxoMouse::GetInstance()->GetPoint(point));
	EXPECT_EQ(point, (tagIxoPoint{0, 0}));
	ASSERT_TRUE(pPlatform->CreateFrame("Lyrant Durid Editor", tagIxoPlatformRect{0, 0, 320, 240}));
	pPlatform->InjectMouseMove(30, 40);
	EXPECT_TRUE(CIxoMouse::GetInstance()->GetPoint(point));
	EXPECT_EQ(point, (tagIxoPoint{30, 40}));
	CIxoMouse::Uninitialize();
}

TEST(CMouseSingletonTest, CountsReferences)
{
	CIxoPlatformScope scope(EIxoPlatformBackend::Headless);
	EXPECT_FALSE(CIxoMouse::Uninitialize());
	EXPECT_TRUE(CIxoMouse::Initialize(true));
	CIxoMouse* pFirst = CIxoMouse::GetInstance();
	EXPECT_TRUE(CIxoMouse::Initialize(true));
	EXPECT_EQ(CIxoMouse::GetInstance(), pFirst);
	EXPECT_TRUE(CIxoMouse::Uninitialize());
	// Two Initialize calls need two Uninitialize calls; the object survives the first and is gone
	// after the second.
	EXPECT_EQ(CIxoMouse::GetInstance(), pFirst);
	EXPECT_TRUE(CIxoMouse::Uninitialize());
	EXPECT_EQ(CIxoMouse::GetInstance(), nullptr);
}
} // namespace
