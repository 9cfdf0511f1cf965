// The clipboard's replace semantics and size checks; drags across windows, layers and controls.
#include "tests/framework/MenuUiTestSupport.h"

#include "framework/IxoClipboard.h"
#include "framework/IxoDrag.h"

#include <array>

using namespace framework_test;

namespace
{
// Registered once during static initialisation and shared by the clipboard and drag tests below.
const IxoClipboardFormat kProgram = CIxoClipboard::RegisterType("x30475DragProgram");
const IxoClipboardFormat kBank = CIxoClipboard::RegisterType("x30475DragBank");
} // namespace

TEST(Clipboard, HoldsOneFormatAndRefusesShortReads)
{
	CIxoClipboard clipboard;
	// Registering a known name again returns the same format, while a null name gives 0.
	EXPECT_EQ(CIxoClipboard::RegisterType("x30475DragProgram"), kProgram);
	EXPECT_EQ(CIxoClipboard::RegisterType(nullptr), 0u);
	const std::array<uint8_t, 6> data{1, 2, 3, 4, 5, 6};
	ASSERT_TRUE(clipboard.SetData(kProgram, data.data(), 6));
	// Storing a second format replaces the whole content, so the first one is gone.
	ASSERT_TRUE(clipboard.SetData(kBank, data.data(), 4));
	EXPECT_FALSE(clipboard.IsFormatAvailable(kProgram));
	EXPECT_EQ(clipboard.GetSize(kBank), 4);

	std::array<uint8_t, 8> buffer{};
	EXPECT_FALSE(clipboard.GetData(kBank, buffer.data(), 8));  // more than the record holds
	// A refused read leaves the caller's buffer untouched.
	EXPECT_EQ(buffer[0], 0);
	EXPECT_FALSE(clipboard.GetData(kProgram, buffer.data(), 4));
	// Asking for less than the record holds is allowed: three bytes are copied and the fourth
	// stays 0.
	EXPECT_TRUE(clipboard.GetData(kBank, buffer.data(), 3));
	EXPECT_EQ(buffer[2], 3);
	EXPECT_EQ(buffer[3], 0);
	// This variant limits the request to the record's size and returns the number of bytes copied,
	// 4 of the 8 asked for.
	EXPECT_EQ(clipboard.GetDataUpTo(kBank, buffer.data(), 8), 4);

	EXPECT_FALSE(clipboard.SetData(kBank, data.data(), -1));
	EXPECT_FALSE(clipboard.IsFormatAvailable(kBank));  // a failed write leaves it empty
	ASSERT_TRUE(clipboard.SetData(kBank, data.data(), 4));
	EXPECT_TRUE(clipboard.Empty());
	EXPECT_EQ(clipboard.GetSize(kBank), 0);
}

TEST(DragFlavor, RecordsAreNumberedAndReadWithinTheirSize)
{
	CIxoDragFlavor flavor;
	ASSERT_TRUE(flavor.Create(8, 8));
	// A flavour can be created only once.
	EXPECT_FALSE(flavor.Create(8, 8));
	const std::array<uint8_t, 4> data{9, 8, 7, 6};
	// With -1 the record gets the next number, so records 0 and 2 report 0 and 2. The bank record
	// added afterwards asks for 1 explicitly and reports that, although its position is 3.
	for (int i = 0; i < 3; ++i)
		ASSERT_TRUE(flavor.AddData(kProgram, data.data(), 4, -1));
	ASSERT_TRUE(flavor.AddData(kBank, data.data(), 2, 1));
	EXPECT_FALSE(flavor.AddData(kBank, nullptr, 2, -1));
	EXPECT_EQ(flavor.GetIndex(0), 0);
	EXPECT_EQ(flavor.GetIndex(2), 2);
	EXPECT_EQ(flavor.GetIndex(3), 1);
	// Positions outside the four records give type 0 or size 0.
	EXPECT_EQ(flavor.GetType(5), 0u);
	EXPECT_EQ(flavor.GetDataSize(-1), 0);

	std::array<uint8_t, 4> buffer{};
	EXPECT_FALSE(flavor.GetData(3, buffer.data(), 4));  // the record holds 2 bytes
	EXPECT_TRUE(flavor.GetData(3, buffer.data(), 2));
	EXPECT_EQ(buffer[1], 8);
	EXPECT_FALSE(flavor.GetData(7, buffer.data(), 1));

	const auto pReceived = flavor.MakeReceivedCopy();
	EXPECT_TRUE(pReceived->IsReceived());
	EXPECT_EQ(pReceived->TrackDrag(0, 0), kIxoDropEffectNone);  // a received flavour cannot be dragged
	EXPECT_TRUE(pReceived->GetData(0, buffer.data(), 4));
	EXPECT_EQ(buffer[0], 9);

	CIxoDragFlavor empty;
	EXPECT_EQ(empty.TrackDrag(0, 0), kIxoDropEffectNone);  // not created
	ASSERT_TRUE(empty.Create(4, 4));
	EXPECT_EQ(empty.TrackDrag(0, 0), kIxoDropEffectNone);  // no records
}

namespace
{
// A control that keeps a copy of what was dropped on it.
class CDropControl : public CTestControl
{
public:
	using CTestControl::CTestControl;
	// Stores the data first and then leaves the result and the drop effect to the base class, so
	// recording does not change the outcome.
	bool OnIxoDragReceive(CIxoDrag* pDrag, CIxoDragFlavor* pFlavor, int32_t x, int32_t y, int32_t iMods,
	                      int32_t* pEffect) override
	{
		if (pFlavor != nullptr && pFlavor->GetType(0) == kProgram)
		{
			// Sized first, because GetData writes straight into the buffer.
			m_vDropped.resize(static_cast<size_t>(pFlavor->GetDataSize(0)));
			pFlavor->GetData(0, m_vDropped.data(), pFlavor->GetDataSize(0));
		}
		return CTestControl::OnIxoDragReceive(pDrag, pFlavor, x, y, iMods, pEffect);
	}
	std::vector<uint8_t> m_vDropped;
};

// Sets up two windows that do not overlap, the source spanning x 20 to 220 and the target 300 to
// 600, each with a layer. Only the target's layer has a control, so a drop has a single place
// where it can be accepted.
class CDragTest : public CUiServicesTest
{
protected:
	CDragTest()
	{
		CIxoDrag::Initialize();
		m_pSource = new CTestWindow(&m_log, nullptr);
		EXPECT_TRUE(m_pSource->Create("source", 20, 20, 200, 150, 0, nullptr, nullptr, nullptr));
		m_pSource->Show();
		EXPECT_TRUE(m_sourceLayer.Create(0, 0, 200, 150, m_pSource));
		m_sourceLayer.Show(false);
		m_pTarget = new CTestWindow(&m_log, nullptr);
		EXPECT_TRUE(m_pTarget->Create("target", 300, 20, 300, 200, 0, nullptr, nullptr, nullptr));
		m_pTarget->Show();
		EXPECT_TRUE(m_targetLayer.Create(10, 10, 280, 180, m_pTarget));
		m_targetLayer.Show(false);
		// Positions are relative to the layer, which itself starts at (10, 10). Window point (50,
		// 50) is therefore layer point (40, 40) and control point (20, 20).
		m_control.Place(20, 20, 50, 50);
		m_control.m_bConsume = true;
		// The value TrackDrag should hand back after a drop on this control.
		m_control.m_iEffect = kIxoDropEffectCopy;
		m_targetLayer.AddControl(&m_control, false);
	}
	~CDragTest() override { CIxoDrag::Uninitialize(); }

	// Scripted steps use global coordinates, so a window's local point is converted first. The
	// step with bRelease set is where the button goes up.
	tagIxoHeadlessDragStep Step(const CIxoWindow& window, int32_t x, int32_t y, bool bRelease = false) const
	{
		const tagIxoPoint p = Global(window, x, y);
		return {p.x, p.y, 0, bRelease};
	}

	// Declared ahead of the layers and the control, which keep its address, so it is built before
	// them and destroyed after them.
	HitLog m_log;
	CTestWindow* m_pSource = nullptr;
	CTestWindow* m_pTarget = nullptr;
	CTestLayer m_sourceLayer{"source", &m_log};
	CTestLayer m_targetLayer{"layer", &m_log};
	CDropControl m_control{"control", &m_log};
};
} // namespace

TEST_F(CDragTest, DropOnAControlGivesItsEffectAndACopyOfTheData)
{
	const std::array<uint8_t, 5> data{1, 2, 3, 4, 5};
	CIxoDragFlavor flavor;
	ASSERT_TRUE(flavor.Create(16, 16));
	ASSERT_TRUE(flavor.AddData(kProgram, data.data(), 5, -1));
	// Across the source, into the target's layer, onto the control (layer point 40, 40), dropped there.
	Ui()->ScriptDrag({Step(*m_pSource, 50, 50), Step(*m_pTarget, 15, 15), Step(*m_pTarget, 50, 50),
	                  Step(*m_pTarget, 51, 51, true)});
	// Plays the scripted steps and returns the effect chosen by the control. The release at window
	// point (51, 51) reaches the control as 51 - 10 - 20 = 21 on both axes.
	EXPECT_EQ(flavor.TrackDrag(-8, -8), kIxoDropEffectCopy);
	EXPECT_EQ(m_control.m_vDropped, std::vector<uint8_t>(data.begin(), data.end()));
	// Each window hears enter before its first in, and leave before the drop.
	EXPECT_EQ(m_log, (HitLog{{"source", "enter", 50, 50},
	                         {"source", "in", 50, 50},
	                         {"source", "leave", 0, 0},
	                         {"layer", "enter", 5, 5},
	                         {"layer", "in", 5, 5},
	                         {"control", "enter", 20, 20},
	                         {"control", "in", 21, 21},
	                         {"control", "leave", 0, 0},
	                         {"layer", "leave", 0, 0},
	                         {"control", "drop", 21, 21}}));
	// The cursor must be back at 0 once the drag has finished.
	EXPECT_EQ(Platform()->GetCursor(), 0);
}

TEST_F(CDragTest, DropWhereNobodyAcceptsGivesNone)
{
	const std::array<uint8_t, 2> data{1, 2};
	CIxoDragFlavor flavor;
	ASSERT_TRUE(flavor.Create(4, 4));
	ASSERT_TRUE(flavor.AddData(kProgram, data.data(), 2, -1));
	// Window point (200, 150) is layer point (190, 140): inside the layer but outside the control,
	// which ends at 70.
	Ui()->ScriptDrag({Step(*m_pTarget, 200, 150), Step(*m_pTarget, 200, 151, true)});
	EXPECT_EQ(flavor.TrackDrag(0, 0), kIxoDropEffectNone);
	Ui()->ScriptDrag({{700, 500, 0, false}, {700, 501, 0, true}});  // over no window
	// The same flavour is dragged a second time, this time beyond both windows, whose right edges
	// lie at 220 and 600.
	EXPECT_EQ(flavor.TrackDrag(0, 0), kIxoDropEffectNone);
	EXPECT_TRUE(m_control.m_vDropped.empty());
}
