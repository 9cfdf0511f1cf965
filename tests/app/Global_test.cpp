/*
 * Checks the application's global record: its start values, the registration of the clipboard
 * types and the creation of the named semaphores. Registration is tried first with a fake
 * registry, which allows counting and refusing names, and then with the real one, whose handles
 * must work on the clipboard. Most tests use a tagGlobal of their own and leave g_sGlobal alone.
 */
#include "app/Global.h"

#include "foundation/VemoSemaphore.h"
#include "framework/IxoClipboard.h"
#include "sounddata/BlockAccessor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
// Hands out distinct handles, the same one for the same name, or refuses one name.
class CFakeRegistry : public CBlockClipboardRegistry
{
public:
    uintptr_t RegisterType(const char* pName) override
    {
        if (m_sRefuse == pName)
            return 0;
        // The new handle comes from the number of names known so far: the first is 0x10000, the
        // next 0x10001. A known name is not inserted again and gives its old handle. None is 0,
        // which stands for a refusal.
        auto [it, bNew] = m_mIds.emplace(pName, m_mIds.size() + 0x10000);
        return it->second;
    }
    std::map<std::string, uintptr_t> m_mIds;
    std::string m_sRefuse;
};

TEST(Global, TheRecordStartsEmptyAndStartUpSetsTheStartValues)
{
    tagGlobal global;
    EXPECT_EQ(global.m_pWindowManager, nullptr);
    EXPECT_EQ(global.m_pBlockAccessor, nullptr);
    EXPECT_EQ(global.m_pDispatchEngine, nullptr);
    EXPECT_FALSE(global.m_bAutoSendProgram);
    // Values that differ from the start values, so that the call has something to reset.
    global.m_iDialogCount = 3;
    global.m_sCurrentProgram.m_sInfo.m_iProgram = 5;
    InitializeGlobalState(global);
    EXPECT_TRUE(global.m_bAutoSendProgram && global.m_bSendMode && global.m_bFlag3 && global.m_bTargetChangeIdle);
    EXPECT_EQ(global.m_iDialogCount, 0);
    EXPECT_FALSE(global.m_sCurrentProgram.m_bValid);
    EXPECT_EQ(global.m_sCurrentProgram.m_sInfo.m_iProgram, -1);
    EXPECT_EQ(global.m_sCurrentProgram.m_pProgram, nullptr);
}

TEST(Global, ClipboardTypesAreRegisteredInTableOrderWithPointerSizedHandles)
{
    static_assert(sizeof(tagGlobal{}.m_auClipboardType[0]) == sizeof(void*));
    tagGlobal global;
    CFakeRegistry registry;
    ASSERT_TRUE(RegisterClipboardTypes(global, registry));
    // Equal names would share one entry in the map, so 15 entries also prove that the 15 names are
    // all different.
    EXPECT_EQ(registry.m_mIds.size(), 15u);
    EXPECT_STREQ(g_acClipboardTypeNames[0], "x30475DragBank");
    EXPECT_STREQ(g_acClipboardTypeNames[14], "x30475FormantRec");
    EXPECT_EQ(global.m_auClipboardType[kClipboardTypeDragProgram], registry.m_mIds.at("x30475DragProgram"));
    EXPECT_EQ(global.m_auClipboardType[kClipboardTypeDragFavorite], registry.m_mIds.at("x30475DragFavorite"));
    // One refused name is enough to make the whole registration fail.
    registry.m_sRefuse = "x30475MFx";
    EXPECT_FALSE(RegisterClipboardTypes(global, registry));
}

TEST(Global, ProgramsTravelUnderTheRegistryHandleOfRowOne)
{
    tagGlobal global;
    CAppClipboardRegistry registry;
    ASSERT_TRUE(RegisterClipboardTypes(global, registry));
    EXPECT_NE(global.m_auClipboardType[kClipboardTypeDragProgram], global.m_auClipboardType[kClipboardTypeDragFavorite]);
    EXPECT_EQ(global.m_auClipboardType[kClipboardTypeDragProgram], CIxoClipboard::RegisterType("x30475DragProgram"));
    CIxoClipboard clipboard;
    const uint8_t record[648] = {7};
    ASSERT_TRUE(clipboard.SetData(global.m_auClipboardType[kClipboardTypeDragProgram], record, sizeof(record)));
    // Data stored under the handle in the record must be found by registering the same name again,
    // and must not appear under the favourite type.
    EXPECT_TRUE(clipboard.IsFormatAvailable(CIxoClipboard::RegisterType("x30475DragProgram")));
    EXPECT_FALSE(clipboard.IsFormatAvailable(global.m_auClipboardType[kClipboardTypeDragFavorite]));
    clipboard.Empty();
}

TEST(Global, SemaphoresAreMadeByNameAndDeleted)
{
    tagGlobal global;
    CreateGlobalSemaphores(global);
    for (int32_t i = 0; i < kNumSemaphores; ++i)
    {
        ASSERT_NE(global.m_apSemaphore[i], nullptr);
        EXPECT_STREQ(global.m_apSemaphore[i]->GetMyName(), g_acSemaphoreNames[i]);
        // Count 1: free at first.
        EXPECT_FALSE(global.m_apSemaphore[i]->Wait(0));
        // The successful Wait above took the only count, so it is given back before the semaphore
        // is deleted.
        global.m_apSemaphore[i]->Signal();
    }
    EXPECT_STREQ(global.m_apSemaphore[kSemaphoreProgress]->GetMyName(), "ProgressSemaphore");
    // Deleting must also clear the pointers, so that no entry refers to a semaphore that is gone.
    DeleteGlobalSemaphores(global);
    for (CVemoSemaphore* pSemaphore : global.m_apSemaphore)
        EXPECT_EQ(pSemaphore, nullptr);
}
}  // namespace
