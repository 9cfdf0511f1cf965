/*
 * Checks how a layer shares its window's input with its controls, which areas it asks to have
 * redrawn and what it lets go of when destroyed. The fixture opens a window, puts a shown layer
 * inside it and gives the layer and the tests' controls one log, so hits stand in the order of
 * delivery. Tests state positions in layer coordinates and convert them to global ones before they
 * inject an event. Controls are offered an event first and the layer gets what they leave, except
 * while the layer holds the capture.
 */
#include "FrameworkTestSupport.h"

#include "framework/IxoKeyFocus.h"

using namespace framework_test;

namespace
{
class CLayerTest : public CFrameworkTest
{
protected:
	CLayerTest()
	{
		m_pWindow = new CTestWindow(&m_log, nullptr);
		EXPECT_TRUE(m_pWindow->Create("L", 100, 40, 300, 200, 0, nullptr, nullptr, nullptr));
		m_pWindow->Show();
		// The layer covers 20,10 to 220,160 of the window. The expected rectangles and global
		// points below are worked out from these numbers.
		EXPECT_TRUE(m_layer.Create(20, 10, 200, 150, m_pWindow));
		m_layer.Show(false);
	}

	// Global point of a layer point.
	tagIxoPoint G(int32_t x, int32_t y) const
	{
		tagIxoPoint point{x, y};
		m_layer.LocalToGlobal(point);
		return point;
	}

	void Press(int32_t x, int32_t y)
	{
		const tagIxoPoint p = G(x, y);
		// Puts time between presses at the same spot, so that the second is not taken for the
		// second half of a double click.
		Platform()->AdvanceClock(1000);
		Platform()->InjectMouseDown(p.x, p.y);
		Platform()->InjectMouseUp(p.x, p.y);
	}

	// Declared before m_layer, so it is built first and destroyed last, and the layer's pointer to
	// it stays valid as long as the layer lives.
	HitLog m_log;
	CTestWindow* m_pWindow = nullptr;
	CTestLayer m_layer{"layer", &m_log};
};

// Only the presses of the log.
HitLog Downs(const HitLog& log)
{
	// Releases are logged as well. Leaving them out, with the order kept, lets a test state just
	// who was offered a press.
	HitLog downs;
	for (const tagHit& hit : log)
		if (hit.what == "down")
			downs.push_back(hit);
	return downs;
}

TEST_F(CLayerTest, ControlsAreOfferedThePressInTheOrderTheyWereAdded)
{
	CTestControl first("first", &m_log), second("second", &m_log);
	// first covers 10,10 to 60,60 and second 30,30 to 80,80, so layer point 40,40 lies in both: at
	// 30,30 in first and at 10,10 in second.
	first.Place(10, 10, 50, 50);
	second.Place(30, 30, 50, 50);
	ASSERT_TRUE(m_layer.AddControl(&first, false));
	ASSERT_TRUE(m_layer.AddControl(&second, false));

	Press(40, 40);
	EXPECT_EQ(Downs(m_log), (HitLog{{"first", "down", 30, 30}, {"second", "down", 10, 10}, {"layer", "down", 40, 40}}));

	m_log.clear();
	first.m_bConsume = true;
	Press(40, 40);
	// A consumed press stops at once, so neither second nor the layer hears of it.
	EXPECT_EQ(Downs(m_log), (HitLog{{"first", "down", 30, 30}}));

	// Disabled and hidden controls are passed over.
	m_log.clear();
	first.Disable(false);
	second.Hide(false);
	Press(40, 40);
	EXPECT_EQ(Downs(m_log), (HitLog{{"layer", "down", 40, 40}}));

	// At this point first is disabled and second hidden. With false the lookup passes over the
	// disabled control and still finds the hidden one; with true it answers the disabled one.
	EXPECT_EQ(m_layer.FindControlByPosition(40, 40, false), &second);
	EXPECT_EQ(m_layer.FindControlByPosition(40, 40, true), &first);
	EXPECT_EQ(m_layer.FindControlByPosition(5, 5, false), nullptr);
}

TEST_F(CLayerTest, CapturingLayerGetsEveryEventItselfExactlyOnce)
{
	CTestControl control("control", &m_log);
	// The control covers the whole layer and would consume, so a hit under its name would show
	// that the capture had not been followed.
	control.Place(0, 0, 200, 150);
	control.m_bConsume = true;
	m_layer.AddControl(&control, false);
	Mouse()->SetCapture(&m_layer, m_pWindow);

	const tagIxoPoint p = G(40, 40);
	Platform()->InjectMouseDown(p.x, p.y);
	Platform()->InjectMouseMove(p.x + 1, p.y);
	Platform()->InjectMouseUp(p.x + 1, p.y);
	// Outside the window too.
	Platform()->InjectMouseMove(900, 700);
	// p is the global place of layer point 40,40, so taking p away and adding 40 turns the global
	// point 900,700 into layer coordinates without knowing where the window's content begins.
	EXPECT_EQ(m_log, (HitLog{{"layer", "down", 40, 40},
	                         {"layer", "move", 41, 40},
	                         {"layer", "up", 41, 40},
	                         {"layer", "move", 900 - p.x + 40, 700 - p.y + 40}}));
	Mouse()->ReleaseCapture();
}

TEST_F(CLayerTest, MoveAndResizeAskForTheAreaTheyChange)
{
	// Flushing first empties the dirty rectangle, so what it holds later comes from the step being
	// tested.
	m_pWindow->FlushUpdateRect();
	m_layer.Hide(false);
	m_pWindow->FlushUpdateRect();
	m_layer.Move(30, 10, false);
	// Moving a hidden layer changes nothing on screen and so asks for no redraw.
	EXPECT_EQ(m_pWindow->GetDirtyRect(), (tagIxoRect{0, 0, 0, 0}));

	m_layer.Move(20, 10, false);
	m_layer.Show(false);
	m_pWindow->FlushUpdateRect();
	m_layer.Move(30, 10, false);
	// The union of the old place, 20,10 to 220,160, and the new one, 30,10 to 230,160.
	EXPECT_EQ(m_pWindow->GetDirtyRect(), (tagIxoRect{20, 10, 230, 160}));

	CTestLayer small("small", nullptr);
	ASSERT_TRUE(small.Create(5, 6, 100, 50, m_pWindow));
	m_pWindow->m_aUpdates.clear();
	ASSERT_TRUE(small.Resize(80, 60, true));
	EXPECT_EQ(small.GetRect(), (tagIxoRect{5, 6, 85, 66}));
	EXPECT_EQ(small.GetWidth(), 80);
	EXPECT_EQ(small.GetHeight(), 60);
	// The layer goes from 5,6,105,56 to 5,6,85,66, and the one update covers both. Because Resize
	// was given true, the area arrives as an update at once and does not wait in the dirty
	// rectangle.
	EXPECT_EQ(m_pWindow->m_aUpdates, (std::vector<tagIxoRect>{{5, 6, 105, 66}}));
}

TEST_F(CLayerTest, ConvertsBetweenGlobalAndLayerCoordinates)
{
	const tagIxoPlatformRect content = m_pWindow->GetPlatformWindow()->GetContentRect();
	tagIxoPoint point{3, 4};
	ASSERT_TRUE(m_layer.LocalToGlobal(point));
	// Layer point 3,4 plus the layer's place 20,10 gives 23,14 from the corner of the window's
	// content.
	EXPECT_EQ(point, (tagIxoPoint{content.left + 23, content.top + 14}));
	ASSERT_TRUE(m_layer.GlobalToLocal(point));
	EXPECT_EQ(point, (tagIxoPoint{3, 4}));

	CTestLayer loose("loose", nullptr);
	// A failed conversion leaves the point at 3,4. The last check needs that: without a window the
	// layer's own place is the whole offset, so 3,4 plus 7,8 gives 10,12.
	EXPECT_FALSE(loose.LocalToGlobal(point));
	ASSERT_TRUE(loose.Create(7, 8, 10, 10, nullptr));
	ASSERT_TRUE(loose.LocalToGlobal(point));
	EXPECT_EQ(point, (tagIxoPoint{10, 12}));
}

TEST_F(CLayerTest, DragRoutingWithEffects)
{
	CTestControl target("target", &m_log), other("other", &m_log);
	// target covers 10,10 to 50,50 and other 100,10 to 140,50, so 70,70 falls on the bare layer.
	target.Place(10, 10, 40, 40);
	other.Place(100, 10, 40, 40);
	target.m_bConsume = true;
	target.m_iEffect = kIxoDropEffectCopy;
	other.m_bConsume = true;
	other.m_iEffect = kIxoDropEffectLink;
	m_layer.AddControl(&target, false);
	m_layer.AddControl(&other, false);
	// The layer still sees the drag but writes no effect, so the handler answers none over the
	// bare layer.
	m_layer.m_bConsume = false;

	auto track = [&](int32_t message, int32_t x, int32_t y)
	{
		const tagIxoPoint p = G(x, y);
		return m_pWindow->MacDragTrackingHandler(message, nullptr, nullptr, p.x, p.y, 0);
	};
	EXPECT_EQ(track(kIxoDragTrackingEnterWindow, 20, 20), kIxoDropEffectCopy);
	// The cursor follows the effect: 1 for copy, 2 for link and 0 for none in this test.
	EXPECT_EQ(Platform()->GetCursor(), 1);
	EXPECT_EQ(track(kIxoDragTrackingInWindow, 21, 20), kIxoDropEffectCopy);
	// Off the control onto the bare layer: exactly one leave, then the layer decides.
	EXPECT_EQ(track(kIxoDragTrackingInWindow, 70, 70), kIxoDropEffectNone);
	EXPECT_EQ(track(kIxoDragTrackingInWindow, 71, 70), kIxoDropEffectNone);
	EXPECT_EQ(Platform()->GetCursor(), 0);
	EXPECT_EQ(m_log, (HitLog{{"target", "enter", 10, 10},
	                         {"target", "in", 11, 10},
	                         {"target", "leave", 0, 0},
	                         {"layer", "in", 70, 70},
	                         {"layer", "in", 71, 70}}));

	m_log.clear();
	// The window gets an in message, yet other logs an enter, since the drag was not over it
	// before. Layer point 110,20 is 10,10 in other.
	EXPECT_EQ(track(kIxoDragTrackingInWindow, 110, 20), kIxoDropEffectLink);
	EXPECT_EQ(Platform()->GetCursor(), 2);
	const tagIxoPoint drop = G(111, 21);
	EXPECT_EQ(m_pWindow->MacDragReceiveHandler(nullptr, nullptr, drop.x, drop.y, 0), kIxoDropEffectLink);
	EXPECT_EQ(m_log, (HitLog{{"other", "enter", 10, 10}, {"other", "drop", 11, 11}}));
	// The drop itself ends the drag for the control, without a leave in the log.
	EXPECT_FALSE(other.IsDragInside());

	// A drop nobody takes falls to the layer; a leave tells every control still marked.
	m_log.clear();
	track(kIxoDragTrackingEnterWindow, 20, 20);
	track(kIxoDragTrackingLeaveWindow, 0, 0);
	EXPECT_EQ(m_log, (HitLog{{"target", "enter", 10, 10}, {"target", "leave", 0, 0}, {"layer", "leave", 0, 0}}));
	EXPECT_FALSE(target.IsDragInside());
}

TEST_F(CLayerTest, DestroyReleasesFocusKeyTargetAndCapture)
{
	CTestControl control("control", &m_log);
	control.Place(0, 0, 10, 10);
	m_layer.AddControl(&control, false);
	m_pWindow->SetFocus(&m_layer);
	ASSERT_TRUE(m_pWindow->IsFocused(&m_layer));
	CIxoKey::GetInstance()->SetFocus(&m_layer, m_pWindow);
	Mouse()->SetCapture(&m_layer, m_pWindow);

	EXPECT_FALSE(m_layer.RemoveControl(nullptr, false));
	ASSERT_TRUE(m_layer.Destroy());
	// No focus, key target or capture may point at the layer after Destroy, since later input
	// would go to an object that may be gone.
	EXPECT_FALSE(m_pWindow->IsFocused(&m_layer));
	EXPECT_EQ(m_pWindow->GetKeyFocus()->GetListener(), nullptr);
	EXPECT_EQ(CIxoKey::GetInstance()->GetFocus(), nullptr);
	EXPECT_EQ(Mouse()->GetCapture(), nullptr);
	// The control belongs to the test's stack. Destroying the layer detaches it, and its parent
	// link must not be left behind.
	EXPECT_EQ(control.GetParentLayer(), nullptr);
	EXPECT_TRUE(m_layer.GetControls().empty());
	EXPECT_FALSE(m_layer.IsCreated());
	EXPECT_FALSE(m_layer.Destroy());
	EXPECT_EQ(m_pWindow->GetLayerIndex(&m_layer), 0);
}

TEST_F(CLayerTest, RefusingOnDestroyKeepsTheLayer)
{
	class CStubbornLayer : public CIxoWindowLayer
	{
	public:
		bool OnDestroy() override { return m_bAllow; }
		bool m_bAllow = false;
	};
	CStubbornLayer layer;
	ASSERT_TRUE(layer.Create(0, 0, 10, 10, m_pWindow));
	layer.Show(false);
	// A refusal has to come before anything is torn down: the layer stays created and visible and
	// keeps its offscreen context.
	EXPECT_FALSE(layer.Destroy());
	EXPECT_TRUE(layer.IsCreated());
	EXPECT_TRUE(layer.IsVisible());
	EXPECT_NE(layer.GetOffscreenContext(), nullptr);
	layer.m_bAllow = true;
}
} // namespace
