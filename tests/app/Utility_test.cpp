/*
 * Tests small helper functions: drag weights, number and note texts, range checks, and access to
 * values guarded by semaphores. Most cases are plain tables or single calls. The progress
 * semaphore needs a second thread, which holds it while the main thread checks.
 */
#include "app/Utility.h"

#include "AppTestSupport.h"
#include "app/Global.h"
#include "foundation/VemoSemaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace
{
TEST(Utility, DragWeightFollowsTheParameterRange)
{
    // The weight depends on the width of the range, so -64..63 behaves like 0..127. Empty and
    // reversed ranges give 1, and the width of the last range does not fit in an int.
    struct
    {
        int iMin, iMax, iWeight;
    } const cases[] = {{0, 127, 1}, {0, 1, 12}, {0, 20, 6}, {5, 5, 1}, {-64, 63, 1}, {3, 0, 1}, {-2147483647, 2147483647, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(AdjustDragParameterWeight(c.iMin, c.iMax), c.iWeight) << c.iMin << ".." << c.iMax;
}

TEST(Utility, NumberAndNoteTexts)
{
    char acText[8];
    GetProgramNumberString(0, acText, sizeof(acText));
    EXPECT_STREQ(acText, "001");
    GetProgramNumberString(199, acText, sizeof(acText));
    EXPECT_STREQ(acText, "200");
    // Index 5 stands for "006"; three bytes leave room for two characters and the terminator.
    GetProgramNumberString(5, acText, 3);
    EXPECT_STREQ(acText, "00");
    // The octave is the note divided by 12, less 1: 127 gives 10 - 1 = 9 with remainder 7, a G.
    // For -1 the division has to round down, which gives B in octave -2.
    struct
    {
        int iNote;
        const char* pText;
    } const notes[] = {{60, "C4"}, {0, "C-1"}, {127, "G9"}, {61, "C#4"}, {-1, "B-2"}};
    for (const auto& n : notes)
    {
        UtilityNoteNumberToStr(acText, n.iNote);
        EXPECT_STREQ(acText, n.pText) << n.iNote;
    }
}

TEST(Utility, ContainIsHalfOpen)
{
    EXPECT_TRUE(ContainInt(0, 0, 1));
    EXPECT_FALSE(ContainInt(1, 0, 1));
    EXPECT_FALSE(ContainInt(-1, 0, 1));
    EXPECT_TRUE(ContainFloat(0.5f, 0.0f, 1.0f));
    EXPECT_FALSE(ContainFloat(1.0f, 0.0f, 1.0f));
}

TEST(Utility, ProgressCheckFailsOnlyWhileAnotherThreadHoldsTheSemaphore)
{
    // The check passes while the semaphores have not been created.
    EXPECT_TRUE(CheckProgressSemaphore());
    CreateGlobalSemaphores(g_sGlobal);
    EXPECT_TRUE(CheckProgressSemaphore());
    // The second call shows that the first gave the semaphore back.
    EXPECT_TRUE(CheckProgressSemaphore());
    std::atomic<bool> bTaken{false};
    std::atomic<bool> bRelease{false};
    std::thread holder([&] {
        g_sGlobal.m_apSemaphore[kSemaphoreProgress]->Wait();
        bTaken = true;
        while (!bRelease)
            std::this_thread::yield();
        g_sGlobal.m_apSemaphore[kSemaphoreProgress]->Signal();
    });
    // Waits until the semaphore is really held; otherwise the check could run before the other
    // thread has taken it.
    while (!bTaken)
        std::this_thread::yield();
    EXPECT_FALSE(CheckProgressSemaphore());
    bRelease = true;
    holder.join();
    EXPECT_TRUE(CheckProgressSemaphore());
    // Comes after the join, because the other thread uses the semaphore until it ends.
    DeleteGlobalSemaphores(g_sGlobal);
}

TEST(Utility, SharedIntegersAreReadAndWrittenUnderTheirSemaphore)
{
    CIxoSemaphore semaphore(0, 1);
    int iShared = 0;
    SafetySetIntValue(&semaphore, iShared, 42);
    EXPECT_EQ(SafetyGetIntValue(&semaphore, iShared), 42);
    // The semaphore was given back each time.
    EXPECT_FALSE(semaphore.Wait(0));
}
}  // namespace
