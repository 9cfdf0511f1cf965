/*
 * Supplies the fixture and the recording doubles that the framework tests build on. The fixture
 * brings up a headless platform with its frame first and the input singletons after it, and its
 * destructor disposes open platform windows before it takes those singletons down. Layers and
 * controls append a hit to a log the test owns and then answer with a flag the test sets, so one
 * log shows who was offered an event and in what order. That log must outlive the objects that
 * point to it.
 */
#pragma once
// Shared pieces of the framework tests: a headless platform with a frame, the input singletons, and
// windows, layers and controls that record what reaches them.
#include "framework/IxoAppEventTarget.h"
#include "framework/IxoBmp.h"
#include "framework/IxoControl.h"
#include "framework/IxoKey.h"
#include "framework/IxoMouse.h"
#include "framework/IxoOffscreenContext.h"
#include "framework/IxoWindow.h"
#include "framework/IxoWindowLayer.h"
#include "platform/headless/IxoHeadlessPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace framework_test
{
// One delivered event: who got it, what, and where (in the receiver's coordinates).
struct tagHit
{
	std::string who;
	std::string what;
	int32_t x = 0;
	int32_t y = 0;

	// Lets EXPECT_EQ compare whole logs, as vector equality goes element by element. Receiver,
	// event and both coordinates must all match.
	bool operator==(const tagHit& other) const
	{
		return who == other.who && what == other.what && x == other.x && y == other.y;
	}
};

// GoogleTest picks this up through argument-dependent lookup, so a failing log prints as
// layer:down(40,40) and not as raw bytes.
inline std::ostream& operator<<(std::ostream& os, const tagHit& hit)
{
	return os << hit.who << ":" << hit.what << "(" << hit.x << "," << hit.y << ")";
}

using HitLog = std::vector<tagHit>;

// A headless platform with a 1024 x 768 frame and the mouse and key singletons.
class CFrameworkTest : public ::testing::Test
{
protected:
	// The scope is built in the initialiser list, so Platform() already has a platform to return
	// when the body asks for a frame.
	CFrameworkTest() : m_scope(EIxoPlatformBackend::Headless)
	{
		Platform()->CreateFrame("Lyrant Durid Editor", tagIxoPlatformRect{0, 0, 1024, 768});
		CIxoMouse::Initialize(true);
		CIxoKey::Initialize();
		CIxoAppEventTarget::Get().Attach();
	}

	// The body runs before m_scope is destroyed, so the platform is still there for these calls.
	// Members of a derived fixture are gone by now, which means a layer held as a member is
	// destroyed while its window is still open.
	~CFrameworkTest() override
	{
		// Windows still open go with their platform windows.
		for (CIxoPlatformWindow* pWindow : Platform()->GetWindowsFrontToBack())
			pWindow->Dispose();
		CIxoKey::Uninitialize();
		CIxoMouse::Uninitialize();
		// These two are static and would carry over into the next test. The installer goes first:
		// the one CMdiTest sets captures its fixture, whose members are already destroyed here, so
		// it must not be called again.
		CIxoWindow::SetMenuBarInstaller(nullptr);
		CIxoWindow::InstallMenuBar(nullptr);
	}

	// The cast holds because the constructor asks the scope for the headless backend.
	CIxoHeadlessPlatform* Platform() const { return static_cast<CIxoHeadlessPlatform*>(m_scope.Get()); }
	CIxoMouse* Mouse() const { return CIxoMouse::GetInstance(); }

	// Global point of a window-local point.
	static tagIxoPoint Global(const CIxoWindow& window, int32_t x, int32_t y)
	{
		tagIxoPoint point{x, y};
		window.LocalToGlobal(point);
		return point;
	}

private:
	CIxoPlatformScope m_scope;
};

// A window that records layer-free events and counts its deletion.
class CTestWindow : public CIxoWindow
{
public:
	// A null pDeleted turns the count off. Otherwise the counter must outlive the window, because
	// the destructor writes to it.
	CTestWindow(HitLog* pLog, int* pDeleted) : m_pLog(pLog), m_pDeleted(pDeleted) {}
	~CTestWindow() override
	{
		if (m_pDeleted != nullptr)
			++*m_pDeleted;
	}

	// Set m_bAcceptCreate to false before Create to have the window refuse its own creation.
	bool OnCreate() override { return m_bAcceptCreate; }
	void OnUpdate(CIxoDrawContext* pContext, const tagIxoRect& rect) override
	{
		// The rectangle is noted before the base class gets its turn, so the record does not
		// depend on what the base does.
		m_aUpdates.push_back(rect);
		CIxoWindow::OnUpdate(pContext, rect);
	}

	bool m_bAcceptCreate = true;
	std::vector<tagIxoRect> m_aUpdates;

private:
	HitLog* m_pLog;
	int* m_pDeleted;
};

// A layer that logs the local handlers it gets and answers m_bConsume.
class CTestLayer : public CIxoWindowLayer
{
public:
	// The name becomes the who of the logged hits. A null log turns the recording off and leaves
	// the answers as they are.
	CTestLayer(std::string name, HitLog* pLog) : m_sName(std::move(name)), m_pLog(pLog) {}

	bool OnIxoMouseLButtonDown(CIxoMouse*, int32_t x, int32_t y, int32_t) override { return Log("down", x, y); }
	bool OnIxoMouseLButtonDoubleClick(CIxoMouse*, int32_t x, int32_t y, int32_t) override { return Log("double", x, y); }
	bool OnIxoMouseLButtonUp(CIxoMouse*, int32_t x, int32_t y, int32_t) override { return Log("up", x, y); }
	bool OnIxoMouseRButtonDown(CIxoMouse*, int32_t x, int32_t y, int32_t) override { return Log("rdown", x, y); }
	bool OnIxoMouseMove(CIxoMouse*, int32_t x, int32_t y, int32_t) override { return Log("move", x, y); }
	// No position comes with this event, so 0,0 is logged. The leave and removed hits do the same.
	bool OnIxoMouseLostCapture(CIxoMouse*) override { return Log("lost", 0, 0); }
	bool OnIxoDragTrackingEnterWindow(CIxoDrag*, CIxoDragFlavor*, int32_t x, int32_t y, int32_t, int32_t* pEffect) override
	{
		return LogDrag("enter", x, y, pEffect);
	}
	bool OnIxoDragTrackingInWindow(CIxoDrag*, CIxoDragFlavor*, int32_t x, int32_t y, int32_t, int32_t* pEffect) override
	{
		return LogDrag("in", x, y, pEffect);
	}
	bool OnIxoDragTrackingLeaveWindow(CIxoDrag*) override { return Log("leave", 0, 0); }
	bool OnIxoDragReceive(CIxoDrag*, CIxoDragFlavor*, int32_t x, int32_t y, int32_t, int32_t* pEffect) override
	{
		return LogDrag("drop", x, y, pEffect);
	}
	void OnRemoveFromParent(CIxoWindow* pWindow) override
	{
		Log("removed", 0, 0);
		CIxoWindowLayer::OnRemoveFromParent(pWindow);
	}

	// Fills the whole offscreen bitmap with one colour.
	void Fill(uint32_t uColor)
	{
		// The layer needs its offscreen context by now, as the result is used straight away.
		CIxoBmp* pBmp = GetOffscreenContext()->GetBmp();
		// Rows are reached through this lock, so it has to live until the last pixel is written.
		CIxoBmpLock lock(pBmp);
		for (int32_t y = 0; y < pBmp->GetHeight(); ++y)
			for (int32_t x = 0; x < pBmp->GetWidth(); ++x)
				lock.GetRow(y)[x] = uColor;
	}
	void SetPixel(int32_t x, int32_t y, uint32_t uColor)
	{
		CIxoBmp* pBmp = GetOffscreenContext()->GetBmp();
		CIxoBmpLock lock(pBmp);
		// x and y index the bitmap directly, without clipping, so they must lie inside it.
		lock.GetRow(y)[x] = uColor;
	}

	bool m_bConsume = false;
	int32_t m_iEffect = kIxoDropEffectNone;

private:
	bool Log(const char* pWhat, int32_t x, int32_t y)
	{
		if (m_pLog != nullptr)
			m_pLog->push_back(tagHit{m_sName, pWhat, x, y});
		return m_bConsume;
	}
	bool LogDrag(const char* pWhat, int32_t x, int32_t y, int32_t* pEffect)
	{
		// The effect is written only when the layer consumes the event and the caller gave a place
		// for it. Otherwise the caller's value stays, so a layer that does not consume cannot
		// change the effect, whatever m_iEffect holds.
		if (m_bConsume && pEffect != nullptr)
			*pEffect = m_iEffect;
		return Log(pWhat, x, y);
	}

	std::string m_sName;
	HitLog* m_pLog;
};

// A control that logs its local handlers and answers m_bConsume.
class CTestControl : public CIxoControl
{
public:
	CTestControl(std::string name, HitLog* pLog) : m_sName(std::move(name)), m_pLog(pLog) {}

	// Positions count from the control's own corner: a control placed at 10,10 logs a press at
	// layer point 40,40 as 30,30.
	bool OnIxoMouseLButtonDown(CIxoMouse*, int32_t x, int32_t y, int32_t) override { return Log("down", x, y); }
	bool OnIxoMouseLButtonUp(CIxoMouse*, int32_t x, int32_t y, int32_t) override { return Log("up", x, y); }
	bool OnIxoMouseMove(CIxoMouse*, int32_t x, int32_t y, int32_t) override { return Log("move", x, y); }
	bool OnIxoMouseLostCapture(CIxoMouse*) override { return Log("lost", 0, 0); }
	bool OnIxoDragTrackingEnterWindow(CIxoDrag*, CIxoDragFlavor*, int32_t x, int32_t y, int32_t, int32_t* pEffect) override
	{
		return LogDrag("enter", x, y, pEffect);
	}
	bool OnIxoDragTrackingInWindow(CIxoDrag*, CIxoDragFlavor*, int32_t x, int32_t y, int32_t, int32_t* pEffect) override
	{
		return LogDrag("in", x, y, pEffect);
	}
	bool OnIxoDragTrackingLeaveWindow(CIxoDrag*) override { return Log("leave", 0, 0); }
	bool OnIxoDragReceive(CIxoDrag*, CIxoDragFlavor*, int32_t x, int32_t y, int32_t, int32_t* pEffect) override
	{
		return LogDrag("drop", x, y, pEffect);
	}

	// Created, shown and enabled at (x, y) with size w x h.
	void Place(int32_t x, int32_t y, int32_t w, int32_t h)
	{
		// No layer is needed yet. The tests call Place before AddControl, which is what ties the
		// control to a layer.
		Create(x, y, w, h, 0);
		Show(false);
		Enable(false);
	}

	bool m_bConsume = false;
	int32_t m_iEffect = kIxoDropEffectNone;

private:
	bool Log(const char* pWhat, int32_t x, int32_t y)
	{
		if (m_pLog != nullptr)
			m_pLog->push_back(tagHit{m_sName, pWhat, x, y});
		return m_bConsume;
	}
	bool LogDrag(const char* pWhat, int32_t x, int32_t y, int32_t* pEffect)
	{
		// Follows the same rule as the layer's LogDrag. Giving control and layer different effects
		// therefore shows which of them decided the result.
		if (m_bConsume && pEffect != nullptr)
			*pEffect = m_iEffect;
		return Log(pWhat, x, y);
	}

	std::string m_sName;
	HitLog* m_pLog;
};
} // namespace framework_test
