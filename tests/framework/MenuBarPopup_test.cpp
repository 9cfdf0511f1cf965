// Menu bars from the interface file following the active window, commands and shortcuts reaching the
// application, and pop-up menus answered by the scripted services.
#include "tests/framework/MenuUiTestSupport.h"

#include "framework/IxoMdiChildWindow.h"
#include "framework/IxoMdiFrameWindow.h"
#include "framework/IxoMenuBar.h"
#include "framework/IxoPopupMenu.h"

using namespace framework_test;

namespace
{
class CMenuTest : public CUiServicesTest
{
protected:
	std::string ShownBar() const
	{
		// A null bar becomes the text (none), so a comparison has a readable name on both sides.
		const CIxoPlatformMenuBar* pBar = Ui()->GetMenuBar();
		return pBar != nullptr ? pBar->GetName() : std::string("(none)");
	}
};
} // namespace

TEST_F(CMenuTest, FrameShowsTheActiveChildsBarOrTheEmptyOne)
{
	// Declared before the frame that is handed the address of empty, so the bars are destroyed
	// after it.
	CIxoMenuBar empty, main;
	ASSERT_TRUE(empty.LoadFromNib("main", "EmptyMenuBar"));
	ASSERT_TRUE(main.LoadFromNib("main", "MainMenuBar"));
	EXPECT_FALSE(main.LoadFromNib("main", "EmptyMenuBar"));  // keeps its bar
	EXPECT_EQ(main.GetPlatformMenuBar()->GetName(), "MainMenuBar");
	CIxoMenuBar unknown;
	// An unknown bar and an unknown file both fail and leave the object without a bar, which is
	// why SetMenuBar then refuses as well.
	EXPECT_FALSE(unknown.LoadFromNib("main", "NoSuchBar"));
	EXPECT_FALSE(unknown.LoadFromNib("nosuchfile", "MainMenuBar"));
	EXPECT_FALSE(unknown.SetMenuBar());

	CIxoMdiFrameWindow frame;
	ASSERT_TRUE(frame.Create("Lyrant Durid Editor", 0, 0, 0, 0, 0, &empty));
	EXPECT_EQ(ShownBar(), "EmptyMenuBar");

	auto* pFirst = new CIxoMdiChildWindow;
	ASSERT_TRUE(pFirst->Create("first", 0, 0, 200, 100, 0, &main, &frame));
	pFirst->Show();
	EXPECT_EQ(ShownBar(), "MainMenuBar");
	auto* pSecond = new CIxoMdiChildWindow;
	ASSERT_TRUE(pSecond->Create("second", 300, 0, 200, 100, 0, &main, &frame));
	pSecond->Show();
	// Both children share main, so it must stay on show as long as one of them is open.
	pSecond->Destroy();
	EXPECT_EQ(ShownBar(), "MainMenuBar");
	pFirst->Destroy();
	EXPECT_EQ(ShownBar(), "EmptyMenuBar");

	// The bar's state is the model the application changes by command.
	CIxoPlatformMenuBar* pModel = main.GetPlatformMenuBar();
	// These changes go to the bar held by main while EmptyMenuBar is on show. SetMenuBar then
	// shows it with the check mark already in place.
	EXPECT_TRUE(pModel->CheckCommand(IxoFourCC("ShVL"), true));
	EXPECT_TRUE(pModel->RenameCommand(IxoFourCC("MdRA"), "Receive All Programs"));
	EXPECT_TRUE(main.SetMenuBar());
	EXPECT_TRUE(Ui()->GetMenuBar()->IsCommandChecked(IxoFourCC("ShVL")));
	EXPECT_TRUE(main.Destroy());
	EXPECT_EQ(Ui()->GetMenuBar(), nullptr);  // a destroyed bar is not left on show
	EXPECT_FALSE(main.Destroy());
}

TEST_F(CMenuTest, ChosenItemsAndShortcutsReachTheApplication)
{
	// Makes itself the application instance while it lives, which is how the menu commands below
	// reach its list.
	CCommandApp app;
	CIxoMenuBar main;
	ASSERT_TRUE(main.LoadFromNib("main", "MainMenuBar"));
	ASSERT_TRUE(main.SetMenuBar());

	EXPECT_TRUE(Ui()->ChooseMenuCommand(IxoFourCC("copy")));
	Platform()->InjectKeyPress(EIxoPlatformNamedKey::None, 's', kIxoPlatformModCtrl | kIxoPlatformModShift);
	// Disabling closes both ways in: choosing the item answers false, and Ctrl with 'q' adds
	// nothing to the list checked at the end.
	main.GetPlatformMenuBar()->EnableCommand(IxoFourCC("quit"), false);
	EXPECT_FALSE(Ui()->ChooseMenuCommand(IxoFourCC("quit")));
	Platform()->InjectKeyPress(EIxoPlatformNamedKey::None, 'q', kIxoPlatformModCtrl);
	EXPECT_EQ(app.m_vCommands, (std::vector<uint32_t>{IxoFourCC("copy"), IxoFourCC("svas")}));
}

TEST_F(CMenuTest, PopupItemsAreLiteralAndTrackingAnswersTheChoiceOrNothing)
{
	CIxoPopupMenu menu;
	// TrackPopup answers an item index counted from 0, with -1 for no choice. TrackPopupById
	// answers the item's id, with 0 for no choice.
	EXPECT_EQ(menu.TrackPopup(0, 0, static_cast<CIxoWindow*>(nullptr), -1), -1);  // no menu: nothing
	EXPECT_EQ(menu.TrackPopupById(0, 0, nullptr, 0), 0);
	ASSERT_TRUE(menu.Create(0));
	EXPECT_FALSE(menu.Create(0));
	ASSERT_TRUE(menu.InsertItem(0, 5, "A", 0));
	// The brackets and the slash must come through as plain text. The request recorded further
	// down is checked for exactly this string.
	ASSERT_TRUE(menu.InsertItem(1, 6, "B (1/2)", 0));
	ASSERT_TRUE(menu.InsertItem(2, 7, "-", kIxoMenuItemSeparator));
	ASSERT_TRUE(menu.InsertItem(3, 8, "Off", kIxoMenuItemDisabled));
	// A null text is refused and adds nothing, so the count stays at four.
	EXPECT_FALSE(menu.InsertItem(4, 9, nullptr, 0));
	EXPECT_EQ(menu.GetNumItems(), 4);
	EXPECT_FALSE(menu.IsItemEnabled(3));
	// Room for three characters and the closing zero, so "B (1/2)" is cut to "B (".
	char text[4];
	ASSERT_TRUE(menu.GetItemText(1, text, sizeof text));
	EXPECT_STREQ(text, "B (");
	EXPECT_FALSE(menu.GetItemText(9, text, sizeof text));

	CTestWindow* pWindow = new CTestWindow(nullptr, nullptr);
	ASSERT_TRUE(pWindow->Create("w", 100, 50, 300, 200, 0, nullptr, nullptr, nullptr));
	pWindow->Show();
	// Taken so that the release by TrackPopup can be seen below.
	Mouse()->SetCapture(pWindow, pWindow);

	// A scripted choice serves one pop-up. The later call without a new script counts as
	// dismissed.
	Ui()->ScriptPopup(1);
	EXPECT_EQ(menu.TrackPopup(10, 20, pWindow, 0), 1);
	EXPECT_FALSE(Mouse()->IsCaptured());  // released before the menu showed
	// The position is given in window coordinates, and the services must receive the matching
	// global point.
	const tagIxoPoint global = Global(*pWindow, 10, 20);
	EXPECT_EQ(Ui()->GetRequests().back().point.x, global.x);
	EXPECT_EQ(Ui()->GetRequests().back().point.y, global.y);
	EXPECT_EQ(Ui()->GetRequests().back().texts[1], "B (1/2)");

	EXPECT_EQ(menu.TrackPopup(10, 20, pWindow, -1), -1);  // dismissed
	Ui()->ScriptPopup(3);
	EXPECT_EQ(menu.TrackPopup(10, 20, pWindow, -1), -1);  // disabled item
	Ui()->ScriptPopup(1);
	// The answer 6 is the id of the item at index 1. The last argument, 2, arrives as preselected
	// index 1, so it counts items from 1.
	EXPECT_EQ(menu.TrackPopupById(10, 20, pWindow, 2), 6);
	EXPECT_EQ(Ui()->GetRequests().back().preselect, 1);
	EXPECT_EQ(menu.TrackPopupById(10, 20, pWindow, 0), 0);

	// A choice in a registered submenu carries the submenu's id in the upper half.
	CIxoPopupMenu sub;
	// The 3 is the id under which choices from this submenu are reported.
	ASSERT_TRUE(sub.Create(3));
	ASSERT_TRUE(sub.InsertItem(0, 40, "S0", 0));
	ASSERT_TRUE(sub.InsertItem(1, 41, "S1", 0));
	ASSERT_TRUE(menu.SetSubMenu(0, &sub));
	// The path goes by index: item 0 of menu, which opens sub, then item 1 of sub.
	Ui()->ScriptPopupPath({0, 1});
	// S1 is the second item, so the lower half is 2 and the upper half is the submenu's 3: 196608
	// + 2 = 196610. Taking 1 off, as for a plain index counted from 0, gives 196609.
	EXPECT_EQ(menu.TrackPopup(10, 20, pWindow, -1), ((3 << 16) | 2) - 1);
	Ui()->ScriptPopupPath({0, 1});
	// By id the submenu's number plays no part, and the answer is the plain id of S1.
	EXPECT_EQ(menu.TrackPopupById(10, 20, pWindow, 0), 41);
}
