/*
 * Exercises windows on the headless platform: layer stack, dirty rectangles, compositing, mouse
 * routing, timers, lifetime and key translation. A test injects input or advances the clock, then
 * reads the outcome from m_log, from the rectangles in m_aUpdates, from the pixels or from
 * m_iDeleted. A window that was created belongs to its platform window, so tests keep plain
 * pointers and delete only the one whose creation was refused. Layers are locals of the test and
 * must be detached, not deleted, when their window goes.
 */
#include "FrameworkTestSupport.h"

#include "framework/IxoBlend.h"
#include "framework/IxoKeyListener.h"

#include <optional>

using namespace framework_test;

namespace
{
class CWindowTest : public CFrameworkTest
{
protected:
	CTestWindow* MakeWindow(int32_t x = 100, int32_t y = 40, int32_t w = 200, int32_t h = 100, const char* pTitle = "W")
	{
		// The platform window owns the object from here on.
		auto* pWindow = new CTestWindow(&m_log, &m_iDeleted);
		EXPECT_TRUE(pWindow->Create(pTitle, x, y, w, h, kIxoWindowAttrCloseBox | kIxoWindowAttrCollapseBox, nullptr,
		                            nullptr, nullptr));
		pWindow->Show();
		return pWindow;
	}

	// Lists the layers from index 0, the bottom, upwards, so one comparison checks order and
	// membership together.
	static std::vector<const CIxoWindowLayer*> Stack(const CIxoWindow& window)
	{
		std::vector<const CIxoWindowLayer*> layers;
		for (int32_t i = 0; i < window.GetLayerCount(); ++i)
			layers.push_back(window.GetLayerByIndex(i));
		return layers;
	}

	HitLog m_log;
	// Windows get its address and raise it when they are destroyed, which lets a test tell no
	// deletion, one deletion and a double one apart.
	int m_iDeleted = 0;
};

using LayerList = std::vector<const CIxoWindowLayer*>;

TEST_F(CWindowTest, LayerStackKeepsOrderAndRefusesDuplicates)
{
	CTestWindow* pWindow = MakeWindow();
	CTestLayer a("a", &m_log), b("b", &m_log), c("c", &m_log), d("d", &m_log);
	ASSERT_TRUE(a.Create(0, 0, 50, 50, pWindow));
	ASSERT_TRUE(b.Create(0, 0, 50, 50, pWindow));
	ASSERT_TRUE(c.Create(0, 0, 50, 50, pWindow));
	// Create puts a new layer on top, so the indexes follow the order of creation.
	EXPECT_EQ(Stack(*pWindow), (LayerList{&a, &b, &c}));

	EXPECT_FALSE(pWindow->AddLayer(&a, false));
	EXPECT_FALSE(pWindow->AddLayer(nullptr, false));
	EXPECT_EQ(pWindow->GetLayerCount(), 3);

	// Position 0 moves a layer to the top and 1 to the bottom: a goes from {a, b, c} to {b, c, a}
	// and back. Position 7 moves nothing yet still returns true, while a layer outside the stack
	// is refused.
	EXPECT_TRUE(pWindow->OrderLayer(&c, 0, false));
	EXPECT_EQ(Stack(*pWindow), (LayerList{&a, &b, &c}));
	EXPECT_TRUE(pWindow->OrderLayer(&a, 0, false));
	EXPECT_EQ(Stack(*pWindow), (LayerList{&b, &c, &a}));
	EXPECT_TRUE(pWindow->OrderLayer(&a, 1, false));
	EXPECT_EQ(Stack(*pWindow), (LayerList{&a, &b, &c}));
	EXPECT_TRUE(pWindow->OrderLayer(&b, 7, false));
	EXPECT_EQ(Stack(*pWindow), (LayerList{&a, &b, &c}));
	EXPECT_FALSE(pWindow->OrderLayer(&d, 0, false));

	// A layer may stand in the stack only once.
	EXPECT_FALSE(pWindow->ReplaceLayer(&b, &c, false));
	EXPECT_FALSE(pWindow->ReplaceLayer(&b, nullptr, false));
	EXPECT_FALSE(pWindow->ReplaceLayer(&d, &b, false));
	EXPECT_EQ(Stack(*pWindow), (LayerList{&a, &b, &c}));
	m_log.clear();
	EXPECT_TRUE(pWindow->ReplaceLayer(&b, &d, false));
	// The new layer takes over index 1 from the old one instead of going on top. The old one is
	// told and loses its parent window.
	EXPECT_EQ(Stack(*pWindow), (LayerList{&a, &d, &c}));
	EXPECT_EQ(m_log, (HitLog{{"b", "removed", 0, 0}}));
	EXPECT_EQ(b.GetParentWindow(), nullptr);
	EXPECT_EQ(d.GetParentWindow(), pWindow);
	EXPECT_EQ(d.GetIndex(), 1);

	EXPECT_EQ(pWindow->GetLayerIndex(&b), -1);
	EXPECT_EQ(pWindow->GetLayerByIndex(-1), nullptr);
	EXPECT_EQ(pWindow->GetLayerByIndex(3), nullptr);
	EXPECT_FALSE(pWindow->RemoveLayer(&b, false));
	EXPECT_TRUE(pWindow->RemoveLayer(&d, false));
	EXPECT_TRUE(pWindow->RemoveLayer(&a, false));
	EXPECT_TRUE(pWindow->RemoveLayer(&c, false));
	EXPECT_EQ(pWindow->GetLayerCount(), 0);
	// The emptied stack must give back its storage too, not just report a count of 0.
	EXPECT_EQ(pWindow->GetLayerCapacity(), 0u);
}

TEST_F(CWindowTest, DestroyedLayerLeavesTheStack)
{
	CTestWindow* pWindow = MakeWindow();
	CTestLayer a("a", &m_log);
	ASSERT_TRUE(a.Create(0, 0, 50, 50, pWindow));
	{
		CTestLayer b("b", &m_log);
		// Covers 10 to 30 both ways, so the click at 15,15 after this scope would meet b if its
		// destructor did not take it out of the stack.
		ASSERT_TRUE(b.Create(10, 10, 20, 20, pWindow));
		b.Show(false);
		EXPECT_EQ(pWindow->GetLayerCount(), 2);
	}
	EXPECT_EQ(Stack(*pWindow), (LayerList{&a}));
	// Routing and compositing no longer meet the deleted layer.
	const tagIxoPoint p = Global(*pWindow, 15, 15);
	Platform()->InjectClick(p.x, p.y);
	pWindow->Update();
}

TEST_F(CWindowTest, UnionDirtyRectangle)
{
	struct tagCase
	{
		tagIxoRect start;
		tagIxoRect added;
		tagIxoRect expected;
	};
	// Rectangles are left, top, right, bottom. In the second case the bounding box takes left 10
	// and bottom 20 from the first and top 5 and right 40 from the second, and so covers pixels
	// that lie in neither.
	const tagCase cases[] = {
	    {{0, 0, 0, 0}, {10, 10, 20, 20}, {10, 10, 20, 20}},
	    {{10, 10, 20, 20}, {30, 5, 40, 15}, {10, 5, 40, 20}},
	    // An empty rectangle takes part with its corners.
	    {{10, 10, 20, 20}, {0, 0, 0, 0}, {0, 0, 20, 20}},
	    // A dirty rectangle without width is replaced.
	    {{5, 5, 5, 50}, {10, 10, 20, 20}, {10, 10, 20, 20}},
	};
	CTestWindow* pWindow = MakeWindow();
	for (const tagCase& c : cases)
	{
		// Empties the dirty rectangle; otherwise the result of the case before would be joined in.
		pWindow->FlushUpdateRect();
		pWindow->AddUpdateRect(&c.start);
		pWindow->AddUpdateRect(&c.added);
		EXPECT_EQ(pWindow->GetDirtyRect(), c.expected);
	}
	pWindow->FlushUpdateRect();
	// Null stands for the whole client area.
	pWindow->AddUpdateRect(nullptr);
	EXPECT_EQ(pWindow->GetDirtyRect(), (tagIxoRect{0, 0, 200, 100}));
}

TEST_F(CWindowTest, FlushDrawsOnlyARealDirtyRectangleAndResetsIt)
{
	CTestWindow* pWindow = MakeWindow();
	// Left equals right, so there is no width: the flush must draw nothing and still reset the
	// stored rectangle.
	const tagIxoRect thin{5, 5, 5, 50};
	// Creating and showing the window may already have recorded updates.
	pWindow->m_aUpdates.clear();
	pWindow->AddUpdateRect(&thin);
	pWindow->FlushUpdateRect();
	EXPECT_TRUE(pWindow->m_aUpdates.empty());
	EXPECT_EQ(pWindow->GetDirtyRect(), (tagIxoRect{0, 0, 0, 0}));

	const tagIxoRect a{10, 10, 20, 20};
	const tagIxoRect b{15, 30, 40, 35};
	pWindow->AddUpdateRect(&a);
	pWindow->AddUpdateRect(&b);
	pWindow->FlushUpdateRect();
	// Two requests lead to a single draw of their bounding box.
	EXPECT_EQ(pWindow->m_aUpdates, (std::vector<tagIxoRect>{{10, 10, 40, 35}}));
	EXPECT_EQ(pWindow->GetDirtyRect(), (tagIxoRect{0, 0, 0, 0}));
}

TEST_F(CWindowTest, ListDirtyRectangles)
{
	CTestWindow* pWindow = MakeWindow();
	EXPECT_FALSE(pWindow->SetUpdateMethod(2));
	// Method 1 keeps a list of rectangles instead of joining them into one; a method of 2 is
	// refused.
	ASSERT_TRUE(pWindow->SetUpdateMethod(1));
	const tagIxoRect a{0, 0, 50, 50}, inside{10, 10, 20, 20}, around{0, 0, 60, 60}, apart{100, 0, 250, 10};
	pWindow->AddUpdateRect(&a);
	pWindow->AddUpdateRect(&inside);
	// A rectangle that lies inside a stored one adds nothing, and one that encloses a stored one
	// takes its place, as the next step shows.
	EXPECT_EQ(pWindow->GetDirtyList(), (std::vector<tagIxoRect>{a}));
	pWindow->AddUpdateRect(&around);
	EXPECT_EQ(pWindow->GetDirtyList(), (std::vector<tagIxoRect>{around}));
	// Shares no area with the stored rectangle, so it gets its own entry. It is stored as given,
	// up to 250, although the client area ends at 200; the clipping happens in the flush.
	pWindow->AddUpdateRect(&apart);
	EXPECT_EQ(pWindow->GetDirtyList(), (std::vector<tagIxoRect>{around, apart}));

	pWindow->m_aUpdates.clear();
	pWindow->FlushUpdateRect();
	// Each entry is drawn clipped to the client area.
	EXPECT_EQ(pWindow->m_aUpdates, (std::vector<tagIxoRect>{around, {100, 0, 200, 10}}));
	EXPECT_TRUE(pWindow->GetDirtyList().empty());
}

TEST_F(CWindowTest, CompositesVisibleLayersBottomUpPixelByPixel)
{
	constexpr int32_t kW = 64, kH = 32;
	CTestWindow* pWindow = MakeWindow(10, 10, kW, kH);
	CTestLayer bottom("bottom", nullptr), top("top", nullptr), hidden("hidden", nullptr);
	ASSERT_TRUE(bottom.Create(0, 0, kW, kH, pWindow));
	ASSERT_TRUE(top.Create(8, 4, 40, 20, pWindow));
	ASSERT_TRUE(hidden.Create(0, 0, kW, kH, pWindow));
	const uint32_t uBottom = 0xFF2080C0;
	bottom.Fill(uBottom);
	// This layer is on top but is not shown, so a single white pixel in the result would give it
	// away.
	hidden.Fill(0xFFFFFFFF);
	// Alpha runs from 0 to 39 * 6 + 19 = 253, so the blend is tried over nearly its whole range
	// without spilling out of the top byte. Or-ing in x makes the colour vary as well.
	for (int32_t y = 0; y < 20; ++y)
		for (int32_t x = 0; x < 40; ++x)
			top.SetPixel(x, y, (static_cast<uint32_t>(x * 6 + y) << 24) | 0x00F01030u | static_cast<uint32_t>(x));
	bottom.Show(false);
	top.Show(false);
	pWindow->Update();

	// Fetched once and read again after the second Update, so it has to refer to the window's live
	// pixels, not to a snapshot.
	const tagIxoPlatformPixels store = pWindow->GetPlatformWindow()->GetPixels();
	ASSERT_EQ(store.width, kW);
	ASSERT_EQ(store.height, kH);
	CIxoBmp* pTop = top.GetOffscreenContext()->GetBmp();
	int32_t iWrong = 0;
	for (int32_t y = 0; y < kH; ++y)
		for (int32_t x = 0; x < kW; ++x)
		{
			// The top layer covers x 8 to 47 and y 4 to 23; window pixel 8,4 is its own pixel 0,0.
			const bool bInTop = x >= 8 && x < 48 && y >= 4 && y < 24;
			const uint32_t uExpected = bInTop ? IxoBlendOverPixel(pTop->GetPixel(x - 8, y - 4), uBottom) : uBottom;
			// The increment is reached for wrong pixels only. All of them are counted, but just
			// the first five are printed, so that a broken blend does not flood the output.
			if (store.Row(y)[x] != uExpected && iWrong++ < 5)
				ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << store.Row(y)[x] << " != " << uExpected;
		}
	EXPECT_EQ(iWrong, 0);

	// A partial update recomposites only its rectangle; the rest keeps what was shown.
	bottom.Fill(0xFF000000);
	const tagIxoRect part{0, 0, 4, 4};
	pWindow->Update(&part);
	// Pixel 1,1 lies inside the 4 by 4 part and turns black. Pixel 5,1 lies outside and keeps the
	// old colour, though its layer has changed.
	EXPECT_EQ(store.Row(1)[1], 0xFF000000u);
	EXPECT_EQ(store.Row(1)[5], uBottom);
	// And the update reached the screen.
	EXPECT_EQ(Platform()->ScreenPixel(11, 10 + Platform()->GetMenuBarHeight() + kIxoPlatformTitleBarHeight + 1),
	          0xFF000000u);
}

TEST_F(CWindowTest, PressFallsThroughLayersTopDownInTheirOwnCoordinates)
{
	CTestWindow* pWindow = MakeWindow();
	CTestLayer lower("lower", &m_log), upper("upper", &m_log);
	ASSERT_TRUE(lower.Create(0, 0, 100, 100, pWindow));
	ASSERT_TRUE(upper.Create(20, 10, 60, 50, pWindow));
	lower.Show(false);
	upper.Show(false);
	const tagIxoPoint p = Global(*pWindow, 30, 20);

	Platform()->InjectMouseDown(p.x, p.y);
	// The upper layer starts at 20,10 and sees 10,10; the lower starts at 0,0 and sees 30,20. It
	// is reached because the upper one did not consume the press.
	EXPECT_EQ(m_log, (HitLog{{"upper", "down", 10, 10}, {"lower", "down", 30, 20}}));
	Platform()->InjectMouseUp(p.x, p.y);

	m_log.clear();
	upper.m_bConsume = true;
	// Lets enough time pass that the next press at the same point is logged as "down" and not as
	// "double".
	Platform()->AdvanceClock(1000);
	Platform()->InjectMouseDown(p.x, p.y);
	EXPECT_EQ(m_log, (HitLog{{"upper", "down", 10, 10}}));
	Platform()->InjectMouseUp(p.x, p.y);

	m_log.clear();
	upper.Hide(false);
	Platform()->AdvanceClock(1000);
	Platform()->InjectMouseDown(p.x, p.y);
	EXPECT_EQ(m_log, (HitLog{{"lower", "down", 30, 20}}));
	Platform()->InjectMouseUp(p.x, p.y);

	m_log.clear();
	// 150 is right of both layers, which end at 100 and 80, so the click meets nobody.
	const tagIxoPoint outside = Global(*pWindow, 150, 50);
	Platform()->AdvanceClock(1000);
	Platform()->InjectClick(outside.x, outside.y);
	EXPECT_TRUE(m_log.empty());
}

TEST_F(CWindowTest, PressAfterTheActivatingClickIsNoDoubleClick)
{
	CTestWindow* pFirst = MakeWindow(0, 0, 200, 100, "first");
	CTestLayer layer("layer", &m_log);
	ASSERT_TRUE(layer.Create(0, 0, 200, 100, pFirst));
	layer.Show(false);
	const tagIxoPoint p = Global(*pFirst, 50, 50);
	Platform()->InjectClick(p.x, p.y);
	EXPECT_TRUE(pFirst->IsPressed());

	MakeWindow(300, 0, 200, 100, "second");
	ASSERT_FALSE(pFirst->GetPlatformWindow()->IsActive());
	m_log.clear();
	// Separates the activating click from the first one. The clock then stays put until the end,
	// so the following presses are close enough for a double click.
	Platform()->AdvanceClock(1000);
	Platform()->InjectClick(p.x, p.y);
	EXPECT_TRUE(pFirst->GetPlatformWindow()->IsActive());
	// The click that activates the window is used up by that and does not reach the layer.
	EXPECT_TRUE(m_log.empty());
	// The platform counts this as the second click; the window does not.
	Platform()->InjectMouseDown(p.x, p.y);
	Platform()->InjectMouseUp(p.x, p.y);
	Platform()->InjectMouseDown(p.x, p.y);
	Platform()->InjectMouseUp(p.x, p.y);
	EXPECT_EQ(m_log, (HitLog{{"layer", "down", 50, 50},
	                         {"layer", "up", 50, 50},
	                         {"layer", "double", 50, 50},
	                         {"layer", "up", 50, 50}}));
}

TEST_F(CWindowTest, FindsWindowsByTitleAndKeepsGeometry)
{
	CTestWindow* pFirst = MakeWindow(0, 0, 120, 80, "first");
	CTestWindow* pSecond = MakeWindow(300, 10, 200, 100, "second");
	// Either window finds the other, whichever was created first, but the title must match in
	// full.
	EXPECT_EQ(pFirst->FindChildWindow("second"), pSecond);
	EXPECT_EQ(pSecond->FindChildWindow("first"), pFirst);
	EXPECT_EQ(pFirst->FindChildWindow("firs"), nullptr);

	tagIxoRect client{}, window{};
	ASSERT_TRUE(pSecond->GetClientRect(&client));
	ASSERT_TRUE(pSecond->GetWindowRect(&window));
	EXPECT_EQ(client, (tagIxoRect{0, 0, 200, 100}));
	// Create takes the outer position, while GetWindowRect reports the client area on the screen,
	// which is lower by the menu bar and the title bar.
	const int32_t iTop = 10 + Platform()->GetMenuBarHeight() + kIxoPlatformTitleBarHeight;
	EXPECT_EQ(window, (tagIxoRect{300, iTop, 500, iTop + 100}));
	ASSERT_TRUE(pSecond->Resize(150, 60, false));
	EXPECT_EQ(pSecond->GetWidth(), 150);
	EXPECT_EQ(pSecond->GetHeight(), 60);

	// Room for three characters and the terminator, so a longer title is cut, not refused.
	char title[4];
	ASSERT_TRUE(pSecond->GetTitle(title, sizeof title));
	EXPECT_STREQ(title, "sec");
	pSecond->SetModified(true);
	EXPECT_TRUE(pSecond->IsModified());
}

TEST_F(CWindowTest, TimerRepeatsUntilKilled)
{
	class CTickingWindow : public CTestWindow
	{
	public:
		using CTestWindow::CTestWindow;
		bool OnTimer() override
		{
			++m_iTicks;
			return true;
		}
		int m_iTicks = 0;
	};
	auto* pWindow = new CTickingWindow(&m_log, &m_iDeleted);
	ASSERT_TRUE(pWindow->Create("tick", 0, 0, 50, 50, 0, nullptr, nullptr, nullptr));
	ASSERT_TRUE(pWindow->SetTimer(100));
	// Succeeds while the timer runs but must not change its pace: an interval of 5 would give
	// about 70 ticks in 350, not the 3 to 5 allowed below.
	EXPECT_TRUE(pWindow->SetTimer(5));
	Platform()->AdvanceClock(350);
	const int iTicks = pWindow->m_iTicks;
	EXPECT_GE(iTicks, 3);
	EXPECT_LE(iTicks, 5);
	pWindow->KillTimer();
	Platform()->AdvanceClock(1000);
	EXPECT_EQ(pWindow->m_iTicks, iTicks);
}

TEST_F(CWindowTest, RefusedCreationLeavesTheObjectToItsCaller)
{
	auto* pWindow = new CTestWindow(&m_log, &m_iDeleted);
	pWindow->m_bAcceptCreate = false;
	EXPECT_FALSE(pWindow->Create("refused", 0, 0, 100, 100, 0, nullptr, nullptr, nullptr));
	// A refusal removes the platform window but not the object, so the count stays at 0 until the
	// delete below.
	EXPECT_EQ(m_iDeleted, 0);
	EXPECT_EQ(pWindow->GetPlatformWindow(), nullptr);
	EXPECT_TRUE(Platform()->GetWindowsFrontToBack().empty());
	delete pWindow;
	EXPECT_EQ(m_iDeleted, 1);
}

TEST_F(CWindowTest, DestroyFromItsOwnHandlerDeletesTheWindowOnce)
{
	class CClosingLayer : public CIxoWindowLayer
	{
	public:
		bool OnIxoMouseLButtonDown(CIxoMouse*, int32_t, int32_t, int32_t) override
		{
			// Destroys the window while its own press is still being handled. InjectClick sends a
			// release afterwards, which must not reach the window again.
			return GetParentWindow()->Destroy();
		}
	};
	CTestWindow* pWindow = MakeWindow();
	CClosingLayer layer;
	ASSERT_TRUE(layer.Create(0, 0, 200, 100, pWindow));
	layer.Show(false);
	const tagIxoPoint p = Global(*pWindow, 10, 10);
	Platform()->InjectClick(p.x, p.y);
	EXPECT_EQ(m_iDeleted, 1);
	// The layer outlives its window, so it must no longer point to it.
	EXPECT_EQ(layer.GetParentWindow(), nullptr);
	EXPECT_TRUE(Platform()->GetWindowsFrontToBack().empty());
}

TEST_F(CWindowTest, CloseBoxAsksOnCloseAndDeletesTheWindow)
{
	class CVetoWindow : public CTestWindow
	{
	public:
		using CTestWindow::CTestWindow;
		// Returning false keeps the window open.
		bool OnClose() override { return m_bAllow; }
		bool m_bAllow = false;
	};
	auto* pWindow = new CVetoWindow(&m_log, &m_iDeleted);
	ASSERT_TRUE(pWindow->Create("veto", 0, 0, 100, 100, kIxoWindowAttrCloseBox, nullptr, nullptr, nullptr));
	pWindow->Show();
	Platform()->ClickCloseBox(*pWindow->GetPlatformWindow());
	EXPECT_EQ(m_iDeleted, 0);
	pWindow->m_bAllow = true;
	// From here on pWindow points to a deleted object, so only the counter may be read.
	Platform()->ClickCloseBox(*pWindow->GetPlatformWindow());
	EXPECT_EQ(m_iDeleted, 1);
}

// The window's own key road: what is left after the key focus goes to the key target as one code.
class CKeyTarget : public CIxoKeyListener
{
public:
	bool OnIxoKeyChar(CIxoKey*, int32_t iCode, int32_t iMods) override
	{
		m_aCodes.push_back(iCode);
		m_aMods.push_back(iMods);
		return true;
	}
	std::vector<int32_t> m_aCodes;
	// Not cleared between the cases, unlike m_aCodes, so one loop at the end can check them all.
	std::vector<int32_t> m_aMods;
};

TEST_F(CWindowTest, WindowKeyRoadTranslatesKeysAndNeverTakesACharacterForAKey)
{
	struct tagCase
	{
		EIxoPlatformNamedKey key;
		int32_t character;
		std::optional<int32_t> code;
	};
	// An empty code means that nothing may arrive at all. Named keys carry character 0, and Return
	// and the keypad's Enter share one code.
	const tagCase cases[] = {
	    {EIxoPlatformNamedKey::Left, 0, kIxoKeyLeft},
	    {EIxoPlatformNamedKey::Right, 0, kIxoKeyRight},
	    {EIxoPlatformNamedKey::Up, 0, kIxoKeyUp},
	    {EIxoPlatformNamedKey::Down, 0, kIxoKeyDown},
	    {EIxoPlatformNamedKey::ForwardDelete, 0, kIxoKeyDelete},
	    {EIxoPlatformNamedKey::Return, 0, kIxoKeyReturn},
	    {EIxoPlatformNamedKey::KeypadEnter, 0, kIxoKeyReturn},
	    {EIxoPlatformNamedKey::Backspace, 0, kIxoKeyBackspace},
	    {EIxoPlatformNamedKey::Escape, 0, kIxoKeyEscape},
	    {EIxoPlatformNamedKey::None, 'a', 'a'},
	    {EIxoPlatformNamedKey::None, '.', std::nullopt},
	    {EIxoPlatformNamedKey::None, '%', std::nullopt},
	    {EIxoPlatformNamedKey::None, '(', std::nullopt},
	};
	CTestWindow* pWindow = MakeWindow();
	CKeyTarget target;
	CIxoKey::GetInstance()->SetFocus(&target, pWindow);
	for (const tagCase& c : cases)
	{
		target.m_aCodes.clear();
		Platform()->InjectKeyPress(c.key, c.character, kIxoPlatformModShift);
		// Comparing whole lists also catches a key that is delivered twice.
		const std::vector<int32_t> expected = c.code ? std::vector<int32_t>{*c.code} : std::vector<int32_t>{};
		EXPECT_EQ(target.m_aCodes, expected) << "character " << c.character;
	}
	// The presses were injected with Shift, yet the target must see no modifiers.
	for (int32_t iMods : target.m_aMods)
		EXPECT_EQ(iMods, 0);
}
} // namespace
