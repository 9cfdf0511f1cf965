#include "foundation/IxoGeometry.h"
#include "foundation/IxoSystem.h"
#include "platform/IxoPlatform.h"
#include "platform/headless/IxoHeadlessPlatform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(System, ModifiersAndDesktopComeFromTheCurrentPlatform)
{
	ASSERT_EQ(IxoGetPlatform(), nullptr);
	EXPECT_EQ(GetKeyModifiers(), 0);
	tagIxoRect desktop{1, 2, 3, 4};
	GetDesktopRect(desktop);
	EXPECT_EQ(desktop.right, 0);

	CIxoPlatformScope scope(EIxoPlatformBackend::Headless);
	auto* pHeadless = static_cast<CIxoHeadlessPlatform*>(scope.Get());
	ASSERT_NE(pHeadless, nullptr);
	pHeadless->DeliverModifiers(kIxoPlatformModCtrl | kIxoPlatformModShift);
	EXPECT_EQ(GetKeyModifiers(), 3);
	pHeadless->DeliverModifiers(kIxoPlatformModSuper);
	EXPECT_EQ(GetKeyModifiers(), 0);
	pHeadless->DeliverModifiers(kIxoPlatformModAlt | kIxoPlatformModSuper);
	EXPECT_EQ(GetKeyModifiers(), 4);

	pHeadless->SetMainDisplayBounds(tagIxoPlatformRect{0, 0, 1920, 1080});
	GetDesktopRect(desktop);
	EXPECT_EQ(desktop.left, 0);
	EXPECT_EQ(desktop.right, 1920);
	EXPECT_EQ(desktop.bottom, 1080);
}

TEST(System, NamesAreWrittenOnlyWhenTheyFit)
{
	char acText[512];
	ASSERT_TRUE(IxoCreateTempFileName("lyrant", acText, sizeof(acText), ".tmp"));
	const std::string sName = acText;
	EXPECT_NE(sName.find("lyrant_"), std::string::npos);
	EXPECT_EQ(sName.substr(sName.size() - 4), ".tmp");
	EXPECT_FALSE(IxoCreateTempFileName(nullptr, acText, sizeof(acText)));
	std::strcpy(acText, "untouched");
	EXPECT_FALSE(IxoCreateTempFileName("lyrant", acText, 5));
	EXPECT_STREQ(acText, "untouched");

	ASSERT_TRUE(IxoGetAppDataDirectory(acText, sizeof(acText), "TOLVEK", "Lyrant", true));
	EXPECT_NE(std::string(acText).find("/TOLVEK/Lyrant"), std::string::npos);
	EXPECT_FALSE(IxoGetAppDataDirectory(acText, 4, "TOLVEK", "Lyrant", true));
}
