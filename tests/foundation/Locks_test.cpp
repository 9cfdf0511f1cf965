/*
 * Pins down the return values and ownership rules of the locking classes, which differ from one
 * another. Semaphores count signals and belong to no thread, the guard belongs to a thread but
 * does not count nested locks, and the critical section does count them. Most checks need a second
 * thread, because the owning thread cannot see that a lock keeps others out. Waits on futures are
 * bounded so that a broken lock fails the test instead of stalling it at that point.
 */
#include "foundation/IxoCriticalSection.h"
#include "foundation/IxoGuard.h"
#include "foundation/IxoSemaphore.h"
#include "foundation/VemoSemaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>

namespace {

// Bounds a hang only; nothing depends on how long a step takes.
constexpr auto kHangBound = std::chrono::seconds(10);

} // namespace

TEST(Semaphore, SignalsAnAnswerFromAnotherThread)
{
	// The arguments are the policy and the starting count; a count of zero makes the first wait
	// block until somebody signals.
	CIxoSemaphore reply(0, 0);
	std::atomic<int> iAnswer{0};
	std::thread judge([&] {
		// The answer is stored before the signal, so whoever the signal wakes is sure to see 42.
		iAnswer = 42;
		reply.Signal();
	});
	// The timed wait answers false when the answer came.
	EXPECT_FALSE(reply.Wait(10000));
	EXPECT_EQ(iAnswer.load(), 42);
	judge.join();
}

TEST(Semaphore, TimedWaitAnswersTrueWhenTheTimeRunsOut)
{
	CIxoSemaphore reply(0, 0);
	EXPECT_TRUE(reply.Wait(1));
	EXPECT_TRUE(reply.Wait(0));
	// Signals add up: two of them satisfy two waits, and the third finds the count at zero again.
	reply.Signal();
	reply.Signal();
	EXPECT_FALSE(reply.Wait(0));
	// The untimed wait answers true on success, the opposite of the timed one, where true means
	// the time ran out. Swapping one form for the other means inverting the test on its result.
	EXPECT_TRUE(reply.Wait());
	EXPECT_TRUE(reply.Wait(0));
}

TEST(Semaphore, CountOneWorksAsALockAcrossThreads)
{
	// Policy 5 is not kept and reads back as 0, while policy 1 in the named semaphore's test stays
	// 1.
	CIxoSemaphore lock(5, 1);
	EXPECT_EQ(lock.GetPolicy(), 0);
	ASSERT_TRUE(lock.Wait());
	// True here means the other thread timed out, because the count of one is already taken.
	auto other = std::async(std::launch::async, [&] { return lock.Wait(1); });
	ASSERT_EQ(other.wait_for(kHangBound), std::future_status::ready);
	EXPECT_TRUE(other.get());
	lock.Signal();
	auto after = std::async(std::launch::async, [&] { return lock.Wait(10000); });
	ASSERT_EQ(after.wait_for(kHangBound), std::future_status::ready);
	EXPECT_FALSE(after.get());
}

TEST(Semaphore, UntimedWaitBlocksUntilSignalled)
{
	CIxoSemaphore reply(0, 0);
	std::atomic<bool> bTaken{false};
	std::thread waiter([&] {
		reply.Wait();
		bTaken = true;
	});
	// Holds however the threads are scheduled: nothing has signalled yet, so the waiter cannot
	// have got past its wait.
	EXPECT_FALSE(bTaken.load());
	reply.Signal();
	waiter.join();
	EXPECT_TRUE(bTaken.load());
}

TEST(VemoSemaphore, NameIsCutOrUntitled)
{
	const CVemoSemaphore named(0, 1, "MidiMonitorSemaphore");
	EXPECT_STREQ(named.GetMyName(), "MidiMonitorSemaphore");
	const std::string sLong(40, 'a');
	const CVemoSemaphore cut(0, 1, sLong.c_str());
	// At most 31 characters of the name are kept, so 40 letters come back as the first 31.
	EXPECT_EQ(std::string(cut.GetMyName()), sLong.substr(0, 31));
	const CVemoSemaphore untitled(1, 0, nullptr);
	EXPECT_STREQ(untitled.GetMyName(), "Untitled");
	EXPECT_EQ(untitled.GetPolicy(), 1);
}

TEST(Guard, NestedLockAnswersFalseWithoutBlocking)
{
	CIxoGuard guard;
	ASSERT_TRUE(guard.Lock());
	// False means the thread already owns the guard, not that locking failed. The nested call is
	// not counted, so code that gets false must not unlock.
	EXPECT_FALSE(guard.Lock());
	EXPECT_TRUE(guard.IsOwnedByCurrentThread());

	// Another thread's Unlock does not release it, and its Lock waits.
	auto stranger = std::async(std::launch::async, [&] {
		guard.Unlock();
		return guard.IsOwnedByCurrentThread();
	});
	ASSERT_EQ(stranger.wait_for(kHangBound), std::future_status::ready);
	EXPECT_FALSE(stranger.get());
	EXPECT_TRUE(guard.IsOwnedByCurrentThread());

	// These promises fix the order: the first reports that the other thread has the guard, the
	// second keeps it there while this thread checks that it is no longer the owner.
	std::promise<void> locked;
	std::promise<void> release;
	std::thread other([&] {
		EXPECT_TRUE(guard.Lock());
		locked.set_value();
		release.get_future().wait();
		guard.Unlock();
	});
	// One Unlock releases it even after a nested Lock.
	guard.Unlock();
	auto lockedFuture = locked.get_future();
	ASSERT_EQ(lockedFuture.wait_for(kHangBound), std::future_status::ready);
	EXPECT_FALSE(guard.IsOwnedByCurrentThread());
	release.set_value();
	other.join();
}

TEST(Guard, HolderUnlocksOnlyWhatItTook)
{
	CIxoGuard guard;
	{
		CIxoGuardHolder outer(guard);
		EXPECT_TRUE(outer.IsLocked());
		{
			CIxoGuardHolder inner(guard);
			// The inner holder took nothing and so must release nothing. Since one Unlock frees
			// the guard completely, unlocking here would take it away from the outer holder.
			EXPECT_FALSE(inner.IsLocked());
		}
		EXPECT_TRUE(guard.IsOwnedByCurrentThread());
	}
	EXPECT_FALSE(guard.IsOwnedByCurrentThread());
}

TEST(CriticalSection, RecursiveLockNeedsAsManyUnlocks)
{
	CIxoCriticalSection section;
	section.Lock();
	EXPECT_TRUE(section.TryLock());
	auto tryFromOther = [&] {
		// The attempt has to run on another thread, as the owner would simply succeed recursively.
		// It unlocks on that same thread, so a successful try leaves the section as it was.
		return std::async(std::launch::async, [&] {
			const bool bTaken = section.TryLock();
			if (bTaken)
				section.Unlock();
			return bTaken;
		}).get();
	};
	EXPECT_FALSE(tryFromOther());
	// Lock and TryLock each counted once, so after one Unlock the section is still held and others
	// are kept out.
	section.Unlock();
	EXPECT_FALSE(tryFromOther());
	section.Unlock();
	EXPECT_TRUE(tryFromOther());
}

TEST(UiLock, ScopedHolderOfTheProcessLock)
{
	{
		CIxoUiLock lock;
		// Both holders share one static lock, and nesting them on one thread must not deadlock;
		// that lock is free again after both have gone.
		const CIxoUiLock nested;
		const bool bOtherGotIt = std::async(std::launch::async, [] {
			const bool bTaken = CIxoUiLock::sm_mLock.TryLock();
			if (bTaken)
				CIxoUiLock::sm_mLock.Unlock();
			return bTaken;
		}).get();
		EXPECT_FALSE(bOtherGotIt);
	}
	const bool bFree = std::async(std::launch::async, [] {
		const bool bTaken = CIxoUiLock::sm_mLock.TryLock();
		if (bTaken)
			CIxoUiLock::sm_mLock.Unlock();
		return bTaken;
	}).get();
	EXPECT_TRUE(bFree);
}
