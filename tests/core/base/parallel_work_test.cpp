#include "core/base/parallel_work.h"

#include "core/base/errors.h"
#include "support/threads_cannot_start.h"

#include <atomic>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>
#include <vector>

namespace tav {
namespace {

TEST(ParallelWork, EveryTaskRunsOnceWhateverTheThreadCount) {
    for (const int count : {0, 1, 7, 100})
        for (const int threads : {0, 1, 3, 16}) {
            std::vector<std::atomic<int>> hits(static_cast<size_t>(count));
            ParallelWork work(count, [&](int k) { ++hits[size_t(k)]; }, threads);
            work.wait();
            for (int k = 0; k < count; ++k) EXPECT_EQ(hits[size_t(k)].load(), 1) << count << " tasks on " << threads;
        }
}

TEST(ParallelWork, TheCallerWorksOnWhileTheTasksRun) {
    // The tasks wait for the caller, so they can only end if the caller
    // goes on with its own work after starting them.
    std::atomic<bool> callerDone = false;
    std::atomic<int> done = 0;
    ParallelWork work(4, [&](int) {
        while (!callerDone) std::this_thread::yield();
        ++done;
    }, 4);
    callerDone = true;
    work.wait();
    EXPECT_EQ(done.load(), 4);
}

TEST(ParallelWork, ATaskThatThrowsReachesTheCallerOnceTheOthersHaveEnded) {
    std::atomic<int> running = 0, finished = 0;
    ParallelWork work(8, [&](int k) {
        ++running;
        if (k == 3) {
            --running;
            throw std::bad_alloc();
        }
        for (int i = 0; i < 1000; ++i) std::this_thread::yield();
        ++finished;
        --running;
    }, 4);
    EXPECT_THROW(work.wait(), std::bad_alloc);
    EXPECT_EQ(running.load(), 0);   // every thread joined before the throw
    EXPECT_LT(finished.load(), 8);
}

TEST(ParallelWork, TheFirstFailureWinsAndTasksNotBegunNeverRun) {
    // One worker: task 0 throws, and the 999 tasks after it are left alone,
    // also by the caller.
    std::atomic<int> ran = 0;
    ParallelWork one(1000, [&](int k) {
        ++ran;
        if (k == 0) throw std::runtime_error("first");
    }, 1);
    while (!one.failed()) std::this_thread::yield();
    try {
        one.wait();
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "first");
    }
    EXPECT_EQ(ran.load(), 1);

    // A second failure after the first does not replace it.
    std::atomic<ParallelWork*> self = nullptr;
    ParallelWork two(2, [&](int k) {
        if (k == 0) throw std::runtime_error("first");
        while (!self.load() || !self.load()->failed()) std::this_thread::yield();
        throw std::logic_error("second");
    }, 2);
    self = &two;
    EXPECT_THROW(two.wait(), std::runtime_error);
}

TEST(ParallelWork, AThreadThatCannotStartIsAnErrorForTheCaller) {
    std::atomic<int> ran = 0;
    {
        test::ThreadsCannotStart limit;
        if (!limit.active()) GTEST_SKIP() << "thread creation cannot be made to fail here";
        ParallelWork work(4, [&](int) { ++ran; }, 4);
        EXPECT_TRUE(work.failed());
        try {
            work.wait();
            ADD_FAILURE() << "no exception";
        } catch (const CoreError& e) {
            EXPECT_NE(std::string(e.what()).find("无法启动工作线程"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(ran.load(), 0);
    // Once threads start again, so does the work.
    RunParallel(4, [&](int) { ++ran; }, 4);
    EXPECT_EQ(ran.load(), 4);
}

TEST(ParallelWork, LeftWithoutWaitingItJoinsItsThreads) {
    // As when the caller fails while the tasks run: the object goes, and no
    // task may still be running (or start) afterwards.
    std::atomic<bool> go = false;
    std::atomic<int> running = 0, ran = 0;
    {
        ParallelWork work(1000, [&](int) {
            ++running;
            ++ran;
            while (!go) std::this_thread::yield();
            --running;
        }, 2);
        while (ran.load() < 2) std::this_thread::yield();
        struct Release {
            std::atomic<bool>& go;
            ~Release() { go = true; }
        } release{go};
    }
    EXPECT_EQ(running.load(), 0);
    const int after = ran.load();
    for (int i = 0; i < 1000; ++i) std::this_thread::yield();
    EXPECT_EQ(ran.load(), after);
}

} // namespace
} // namespace tav
