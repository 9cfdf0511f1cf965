/*
 * Drives the headless platform's message loop through posted closures, nested modal loops and
 * quitting. Closures may be posted from any thread but run on the thread that created the
 * platform, which is also the one that calls Run, RunModal or PumpPending here. Most cases post
 * their work first and then enter the loop, so a closure must call Quit or StopModal to let the
 * test go on.
 */
#include "platform/headless/IxoHeadlessPlatform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Checks the order within each posting thread only; how the threads interleave is left open.
TEST(PlatformLoop, PostsFromThreadsArriveInOrderPerThreadAndRunEnds)
{
    CIxoHeadlessPlatform platform;
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    // Needs no lock: the closures append on the main thread, and the test reads the lists after
    // Run has returned.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
            {
                platform.Post([&, t, i] {
                    EXPECT_TRUE(platform.IsMainThread());
                    seen[t].push_back(i);
                    // The counter reaches 4 * 500 = 2000 in the last closure, whichever thread
                    // posted it, and that one ends Run.
                    if (++done == kThreads * kPerThread)
                        platform.Quit();
                });
            }
        });
    }
    platform.Run();
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
    {
        // Asserted first so that the loop below cannot index past a short list.
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i)
            EXPECT_EQ(seen[t][i], i);
    }
}

// A pump inside a running closure continues with the queue where it stands. B and C were queued
// before A ran and D during A, so the pump runs B, C and D before A writes its closing bracket. E
// is posted while C runs inside the pump and waits for Run.
TEST(PlatformLoop, PumpInsideADeliveryKeepsTheQueueOrder)
{
    CIxoHeadlessPlatform platform;
    std::string log;
    platform.Post([&] {
        log += "A(";
        platform.Post([&] { log += "D"; });
        platform.PumpPending();
        log += ")";
    });
    platform.Post([&] { log += "B"; });
    platform.Post([&] {
        log += "C";
        // A closure posted during a pump waits for the next turn, so a pump always ends.
        platform.Post([&] {
            log += "E";
            platform.Quit();
        });
    });
    platform.Run();
    EXPECT_EQ(log, "A(BCD)E");
}

TEST(PlatformLoop, PumpPendingReturnsWithNothingQueued)
{
    CIxoHeadlessPlatform platform;
    int ran = 0;
    platform.PumpPending();
    platform.Post([&] { ++ran; });
    platform.PumpPending();
    EXPECT_EQ(ran, 1);
}

// The outer loop runs the first closure, which posts a second one and enters an inner loop. There
// the depth is 2 and StopModal(7) ends only the inner loop; StopModal(3) then ends the outer one.
// Results are stored as the loops return, so 7 comes before 3.
TEST(PlatformLoop, NestedModalLoopsReturnTheirResults)
{
    CIxoHeadlessPlatform platform;
    std::vector<int> results;
    platform.Post([&] {
        platform.Post([&] {
            EXPECT_EQ(platform.GetModalDepth(), 2);
            platform.StopModal(7);
        });
        results.push_back(platform.RunModal());  // inner
        EXPECT_EQ(platform.GetModalDepth(), 1);
        platform.StopModal(3);
    });
    results.push_back(platform.RunModal());  // outer
    EXPECT_EQ(platform.GetModalDepth(), 0);
    EXPECT_EQ(results, (std::vector<int>{7, 3}));
}

TEST(PlatformLoop, QuitEndsEveryModalLoopAndRun)
{
    CIxoHeadlessPlatform platform;
    int modalResult = 0;
    platform.Post([&] {
        // Queued before RunModal starts, so the modal loop itself delivers the Quit. It returns
        // -1, which tells quitting apart from the results passed to StopModal in these tests.
        platform.Post([&] { platform.Quit(); });
        modalResult = platform.RunModal();
    });
    platform.Run();
    EXPECT_EQ(modalResult, -1);
    EXPECT_TRUE(platform.IsQuitting());
}

// Works in either order: Quit may come before Run begins or while it is waiting, and Run must
// return in both cases.
TEST(PlatformLoop, QuitFromAnotherThreadWakesTheLoop)
{
    CIxoHeadlessPlatform platform;
    std::thread quitter([&] { platform.Quit(); });
    platform.Run();
    quitter.join();
    EXPECT_TRUE(platform.IsQuitting());
}

TEST(PlatformLoop, MainThreadIsTheCreatingThread)
{
    CIxoHeadlessPlatform platform;
    bool other = true;
    std::thread([&] { other = platform.IsMainThread(); }).join();
    EXPECT_TRUE(platform.IsMainThread());
    EXPECT_FALSE(other);
}

TEST(PlatformLoop, ScopeMakesThePlatformCurrentAndRestoresThePrevious)
{
    EXPECT_EQ(IxoGetPlatform(), nullptr);
    {
        CIxoPlatformScope outer(EIxoPlatformBackend::Headless);
        ASSERT_NE(outer.Get(), nullptr);
        EXPECT_EQ(IxoGetPlatform(), outer.Get());
        {
            // Scopes nest like a stack: the inner platform is current until its block closes, then
            // the outer one is current again.
            CIxoPlatformScope inner(EIxoPlatformBackend::Headless);
            EXPECT_EQ(IxoGetPlatform(), inner.Get());
        }
        EXPECT_EQ(IxoGetPlatform(), outer.Get());
    }
    EXPECT_EQ(IxoGetPlatform(), nullptr);
}
}  // namespace
