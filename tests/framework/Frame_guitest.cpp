// The framework's frame and child windows on the JUCE backend under a real X server: layers fill known
// colours, a screenshot from the server shows them composited, and real clicks through XTest reach
// the right layer and change which child is active.
#include "framework/IxoAppEventTarget.h"
#include "framework/IxoBmp.h"
#include "framework/IxoKey.h"
#include "framework/IxoMdiChildWindow.h"
#include "framework/IxoMdiFrameWindow.h"
#include "framework/IxoMouse.h"
#include "framework/IxoOffscreenContext.h"
#include "framework/IxoWindowLayer.h"
#include "platform/IxoPlatformChrome.h"
#include "platform/juce/IxoJucePlatform.h"
#include "tests/support/gui/XTestScreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Only bounds a hang; every wait ends as soon as its condition holds.
constexpr int kTimeoutMs = 10000;

constexpr uint32_t kColourA = 0xFFC03020;
constexpr uint32_t kColourB = 0xFF2040C0;
constexpr uint32_t kColourPanel = 0xFF30A050;

uint32_t Rgb(uint32_t colour) { return colour & 0x00FFFFFF; }

// A layer that fills itself with one colour and records the presses that reach it.
class CColourLayer : public CIxoWindowLayer
{
public:
	explicit CColourLayer(uint32_t colour) : m_uColour(colour) {}

	bool Place(CIxoWindow* pWindow, int32_t x, int32_t y, int32_t w, int32_t h)
	{
		if (!Create(x, y, w, h, pWindow))
			return false;
		CIxoBmp* pBmp = GetOffscreenContext()->GetBmp();
		CIxoBmpLock lock(pBmp);
		for (int32_t row = 0; row < pBmp->GetHeight(); ++row)
			for (int32_t column = 0; column < pBmp->GetWidth(); ++column)
				lock.GetRow(row)[column] = m_uColour;
		return Show(false);
	}

	bool OnIxoMouseLButtonDown(CIxoMouse*, int32_t x, int32_t y, int32_t) override
	{
		presses.push_back(tagIxoPoint{x, y});
		return true;
	}

	std::vector<tagIxoPoint> presses;

private:
	uint32_t m_uColour;
};

class CFrameGuiTest : public ::testing::Test
{
protected:
	CFrameGuiTest() : m_pPrevious(IxoGetPlatform())
	{
		IxoSetPlatform(&m_platform);
		// Made once the platform is current: its key focus takes a timer of the platform.
		m_pFrame = std::make_unique<CIxoMdiFrameWindow>();
		CIxoMouse::Initialize(true);
		CIxoKey::Initialize();
		CIxoAppEventTarget::Get().Attach();
	}

	~CFrameGuiTest() override
	{
		// The platform's windows take their framework windows with them; the layers go after.
		m_platform.DestroyFrame();
		m_apLayers.clear();
		m_pFrame.reset();
		CIxoKey::Uninitialize();
		CIxoMouse::Uninitialize();
		IxoSetPlatform(m_pPrevious);
	}

	bool WaitFor(const std::function<bool()>& condition)
	{
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
		for (;;)
		{
			m_platform.PumpPending();
			if (condition())
				return true;
			if (std::chrono::steady_clock::now() > deadline)
				return false;
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
	}

	// A child window with its content at (x, y) in global coordinates.
	CIxoMdiChildWindow* OpenChild(const char* pTitle, int32_t x, int32_t y, int32_t w, int32_t h)
	{
		auto* pChild = new CIxoMdiChildWindow;
		if (!pChild->Create(pTitle, x, y - kIxoPlatformTitleBarHeight, w, h, kIxoWindowAttrCloseBox, nullptr, m_pFrame.get()))
		{
			delete pChild;
			return nullptr;
		}
		return pChild;
	}

	CColourLayer* AddLayer(CIxoWindow* pWindow, uint32_t colour, int32_t x, int32_t y, int32_t w, int32_t h)
	{
		m_apLayers.push_back(std::make_unique<CColourLayer>(colour));
		CColourLayer* pLayer = m_apLayers.back().get();
		return pLayer->Place(pWindow, x, y, w, h) ? pLayer : nullptr;
	}

	uint32_t ScreenPixel(const tagIxoPoint& global)
	{
		if (!m_platform.IsFrameShowing())
			return 0xFFFFFFFF;
		const tagIxoPlatformPoint origin = m_platform.GetDeskScreenOrigin();
		return m_screen.Pixel(origin.x + global.x, origin.y + global.y);
	}

	void Click(const tagIxoPoint& global)
	{
		const tagIxoPlatformPoint origin = m_platform.GetDeskScreenOrigin();
		m_screen.Click(origin.x + global.x, origin.y + global.y);
	}

	void SaveScreenshot(const std::string& name)
	{
		const tagIxoPlatformPoint origin = m_platform.GetDeskScreenOrigin();
		const tagIxoPlatformRect client = m_platform.GetFrameClientRect();
		const std::string path = m_screen.SavePng(name, origin.x, origin.y, client.Width(), client.Height());
		EXPECT_FALSE(path.empty()) << "screenshot " << name;
		EXPECT_TRUE(!path.empty() && std::filesystem::file_size(path) > 0) << path;
	}

	CIxoWindow* FrontWindow() const
	{
		const std::vector<CIxoPlatformWindow*> windows = m_platform.GetWindowsFrontToBack();
		return windows.empty() ? nullptr : CIxoWindow::FromPlatformWindow(windows.front());
	}

	CIxoJucePlatform m_platform;
	CIxoPlatform* m_pPrevious;
	CXTestScreen m_screen;
	std::unique_ptr<CIxoMdiFrameWindow> m_pFrame;
	std::vector<std::unique_ptr<CColourLayer>> m_apLayers;
};

TEST_F(CFrameGuiTest, LayersShowOnTheScreenAndRealClicksReachTheRightLayer)
{
	ASSERT_TRUE(m_screen.IsOpen()) << "no X display";
	ASSERT_TRUE(m_pFrame->Create("Lyrant Durid Editor", 40, 40, 800, 600, 0, nullptr));
	ASSERT_TRUE(m_platform.HasFrame());
	EXPECT_EQ(m_platform.GetFrameTitle(), "Lyrant Durid Editor");

	// A at (40, 80) - (340, 280), B at (200, 150) - (500, 350) over it; B has a panel layer on top of its
	// background layer.
	CIxoMdiChildWindow* pA = OpenChild("A", 40, 80, 300, 200);
	ASSERT_NE(pA, nullptr);
	CColourLayer* pLayerA = AddLayer(pA, kColourA, 0, 0, 300, 200);
	ASSERT_NE(pLayerA, nullptr);
	pA->Show();
	CIxoMdiChildWindow* pB = OpenChild("B", 200, 150, 300, 200);
	ASSERT_NE(pB, nullptr);
	CColourLayer* pLayerB = AddLayer(pB, kColourB, 0, 0, 300, 200);
	CColourLayer* pPanel = AddLayer(pB, kColourPanel, 150, 100, 120, 80);
	ASSERT_NE(pLayerB, nullptr);
	ASSERT_NE(pPanel, nullptr);
	pB->Show();
	EXPECT_EQ(m_pFrame->GetActiveChildWindow(), pB);
	EXPECT_EQ(FrontWindow(), pB);

	const tagIxoPoint onlyA{60, 100};
	const tagIxoPoint overlap{250, 200};
	const tagIxoPoint onB{220, 320};            // B's background layer, outside the panel
	const tagIxoPoint onPanel{200 + 160, 150 + 110};  // panel-local (10, 10)
	const tagIxoPoint barA{40 + 25, 80 - kIxoPlatformTitleBarHeight + 2};
	const tagIxoPoint barB{420, 150 - kIxoPlatformTitleBarHeight + 2};
	const tagIxoPoint desk{700, 500};

	const bool shown = WaitFor([&] {
		return ScreenPixel(onlyA) == Rgb(kColourA) && ScreenPixel(overlap) == Rgb(kColourB) &&
		       ScreenPixel(onB) == Rgb(kColourB) && ScreenPixel(onPanel) == Rgb(kColourPanel) &&
		       ScreenPixel(barB) == Rgb(kIxoPlatformColourTitleActive);
	});
	SaveScreenshot("frame_two_children");
	ASSERT_TRUE(shown) << std::hex << "A " << ScreenPixel(onlyA) << " overlap " << ScreenPixel(overlap) << " panel "
	                   << ScreenPixel(onPanel) << " bar B " << ScreenPixel(barB);
	EXPECT_EQ(ScreenPixel(barA), Rgb(kIxoPlatformColourTitleInactive));
	EXPECT_EQ(ScreenPixel(desk), Rgb(kIxoPlatformColourDesk));
	// Edges: the panel's last column and the pixel right of it.
	EXPECT_EQ(ScreenPixel({200 + 150 + 119, 150 + 100}), Rgb(kColourPanel));
	EXPECT_EQ(ScreenPixel({200 + 150 + 120, 150 + 100}), Rgb(kColourB));

	// In the active window the top layer under the point takes the press, the one below does not see it.
	Click(onPanel);
	ASSERT_TRUE(WaitFor([&] { return pPanel->presses.size() == 1; }));
	EXPECT_EQ(pPanel->presses[0], (tagIxoPoint{10, 10}));
	Click(onB);
	ASSERT_TRUE(WaitFor([&] { return pLayerB->presses.size() == 1; }));
	EXPECT_EQ(pLayerB->presses[0], (tagIxoPoint{20, 170}));
	EXPECT_EQ(pPanel->presses.size(), 1u);
	EXPECT_TRUE(pLayerA->presses.empty());

	// A click into the inactive window brings it forward and is swallowed.
	Click(onlyA);
	ASSERT_TRUE(WaitFor([&] { return m_pFrame->GetActiveChildWindow() == pA; }));
	EXPECT_EQ(FrontWindow(), pA);
	EXPECT_TRUE(pLayerA->presses.empty());
	const bool raised = WaitFor([&] {
		return ScreenPixel(overlap) == Rgb(kColourA) && ScreenPixel(barA) == Rgb(kIxoPlatformColourTitleActive) &&
		       ScreenPixel(barB) == Rgb(kIxoPlatformColourTitleInactive);
	});
	SaveScreenshot("frame_after_activation");
	EXPECT_TRUE(raised) << std::hex << "overlap " << ScreenPixel(overlap);
	EXPECT_EQ(ScreenPixel(onPanel), Rgb(kColourPanel));

	// Where the windows overlap the press now reaches A's layer in its own coordinates.
	Click(overlap);
	ASSERT_TRUE(WaitFor([&] { return pLayerA->presses.size() == 1; }));
	EXPECT_EQ(pLayerA->presses[0], (tagIxoPoint{210, 120}));
	EXPECT_EQ(pLayerB->presses.size(), 1u);
	EXPECT_EQ(pPanel->presses.size(), 1u);
}
}  // namespace
