/*
 * Checks the system helpers against controlled surroundings: a headless platform for modifier keys
 * and the desktop, temporary folders with XDG variables for installed data, and plain buffers for
 * names and memory. Platform and environment are global state, so scope objects install them and
 * put the old state back at the end of a test. A helper that can't deliver answers with zero,
 * false, null or an empty text.
 */
#include "foundation/IxoGeometry.h"
#include "foundation/IxoResourceFile.h"
#include "foundation/IxoSystem.h"
#include "TempFolder.h"
#include "platform/IxoPlatform.h"
#include "platform/headless/IxoHeadlessPlatform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

TEST(System, ModifiersAndDesktopComeFromTheCurrentPlatform)
{
	ASSERT_EQ(IxoGetPlatform(), nullptr);
	EXPECT_EQ(GetKeyModifiers(), 0);
	tagIxoRect desktop{1, 2, 3, 4};
	GetDesktopRect(desktop);
	// Without a platform the rectangle is still overwritten, so the old 4 must not survive.
	EXPECT_EQ(desktop.right, 0);

	CIxoPlatformScope scope(EIxoPlatformBackend::Headless);
	// The cast relies on the Headless backend having been requested in the scope above.
	auto* pHeadless = static_cast<CIxoHeadlessPlatform*>(scope.Get());
	ASSERT_NE(pHeadless, nullptr);
	pHeadless->DeliverModifiers(kIxoPlatformModCtrl | kIxoPlatformModShift);
	// The helper has its own bit values: Ctrl and Shift together give 3 and Alt gives 4, while
	// Super has no bit and vanishes from a combination.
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
	// Known content shows that a call with too small a size leaves the buffer alone and doesn't
	// write a cut name.
	std::strcpy(acText, "untouched");
	EXPECT_FALSE(IxoCreateTempFileName("lyrant", acText, 5));
	EXPECT_STREQ(acText, "untouched");

	ASSERT_TRUE(IxoGetAppDataDirectory(acText, sizeof(acText), "TOLVEK", "Lyrant", true));
	EXPECT_NE(std::string(acText).find("/TOLVEK/Lyrant"), std::string::npos);
	EXPECT_FALSE(IxoGetAppDataDirectory(acText, 4, "TOLVEK", "Lyrant", true));
}

namespace
{
// Sets an environment variable for one scope and restores it afterwards.
class CScopedEnvironment
{
public:
	CScopedEnvironment(const char* pName, const std::string& sValue) : m_sName(pName)
	{
		// The old value is copied before setenv, which may invalidate the pointer.
		if (const char* pOld = std::getenv(pName))
			m_sOld = pOld;
		::setenv(pName, sValue.c_str(), 1);
	}
	~CScopedEnvironment()
	{
		if (m_sOld)
			::setenv(m_sName.c_str(), m_sOld->c_str(), 1);
		else
			::unsetenv(m_sName.c_str());
	}
	// A copy would restore the variable a second time, possibly after someone else had set it.
	CScopedEnvironment(const CScopedEnvironment&) = delete;
	CScopedEnvironment& operator=(const CScopedEnvironment&) = delete;

private:
	std::string m_sName;
	// Empty when the variable was unset, which differs from holding an empty text; the destructor
	// unsets it in that case.
	std::optional<std::string> m_sOld;
};
} // namespace

TEST(System, BundleOfAnIdentifierIsItsInstalledDataFolder)
{
	// The folders are declared before the environment objects. Destruction runs in reverse, so the
	// variables are restored while the folders still exist.
	CTempFolder home;
	CTempFolder shared;
	std::filesystem::create_directories(home.Path() / "lyrant-durid-editor");
	std::filesystem::create_directories(shared.Path() / "lyrant-durid-editor");
	std::filesystem::create_directories(shared.Path() / "other-app");
	CScopedEnvironment dataHome("XDG_DATA_HOME", home.Path().string());
	// Data folders are separated by colons, and a relative entry must be passed over without
	// hiding the valid one after it.
	CScopedEnvironment dataDirs("XDG_DATA_DIRS", "relative/ignored:" + shared.Path().string());

	// The user's folder comes before the shared ones.
	const std::string sOwn = IxoMacGetBundleURLByID("lyrant-durid-editor");
	// Canonical paths are compared because the temporary folder may be reached through a symbolic
	// link.
	EXPECT_EQ(sOwn, std::filesystem::weakly_canonical(home.Path() / "lyrant-durid-editor").string());
	EXPECT_EQ(IxoMacGetBundleDirectoryURLByID("lyrant-durid-editor"),
	          std::filesystem::weakly_canonical(home.Path()).string());
	EXPECT_EQ(IxoMacGetBundleURLByID("other-app"),
	          std::filesystem::weakly_canonical(shared.Path() / "other-app").string());

	// Unknown identifiers, and names that would reach outside the data folders, give nothing.
	for (const char* pIdentifier : {"no-such-app", "", "..", ".", "../other-app", "a/b"}) {
		// An empty name or "." would stand for the data folder itself, and the names with ".." or
		// a slash would leave its direct children.
		EXPECT_EQ(IxoMacGetBundleURLByID(pIdentifier), "") << pIdentifier;
		EXPECT_EQ(IxoMacGetBundleDirectoryURLByID(pIdentifier), "") << pIdentifier;
	}
	EXPECT_EQ(IxoMacGetBundleURLByID(nullptr), "");
}

TEST(System, ZeroFilledAndAlignedAllocations)
{
	auto* pZero = static_cast<uint8_t*>(IxoMemAllocZero(4096));
	ASSERT_NE(pZero, nullptr);
	for (size_t i = 0; i < 4096; ++i)
		ASSERT_EQ(pZero[i], 0) << i;
	IxoMemFree(pZero);

	for (const size_t uAlignment : {size_t{1}, size_t{4}, size_t{16}, size_t{64}, size_t{4096}}) {
		void* pAligned = IxoMemAllocAligned(100, uAlignment);
		ASSERT_NE(pAligned, nullptr) << uAlignment;
		EXPECT_EQ(reinterpret_cast<uintptr_t>(pAligned) % uAlignment, 0u) << uAlignment;
		IxoMemSet(pAligned, 0xAB, 100);
		// Aligned blocks go back through their own release function, not IxoMemFree.
		IxoMemFreeAligned(pAligned);
	}
	EXPECT_EQ(IxoMemAllocAligned(100, 0), nullptr);
	// An alignment must be a power of two; 48 is 32 + 16, and 0 is refused as well.
	EXPECT_EQ(IxoMemAllocAligned(100, 48), nullptr);
}
