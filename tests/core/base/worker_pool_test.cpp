/*
 * Tests WorkerPool, whose run(count, task) spreads tasks 0 to count-1 over a fixed set of threads,
 * with the calling thread also doing tasks. The tests check that each task runs once across many
 * runs on the same threads and that tasks really run side by side. They check that a throwing task
 * reaches the caller only after the others end and that the pool still works afterwards. They also
 * check that runs from two callers never overlap, and that when no thread can start the caller
 * does every task.
 */
#include "core/base/worker_pool.h"

#include "support/threads_cannot_start.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tav {
namespace {

TEST(WorkerPool, EveryTaskRunsOnceOnTheSameThreadsRunAfterRun) {
    WorkerPool pool(3);
    for (const int count : {0, 1, 2, 7, 100}) {
        std::vector<std::atomic<int>> hits(static_cast<size_t>(count));
        pool.run(count, [&](int k) { ++hits[size_t(k)]; });
        for (int k = 0; k < count; ++k) EXPECT_EQ(hits[size_t(k)].load(), 1) << count;
    }
    // startedThreads stays at the count given to the constructor, so later runs reuse the threads
    // already started.
    EXPECT_EQ(pool.startedThreads(), 3);
    // Many short runs in a row: none loses or repeats a task, and the pool
    // starts no thread beyond its own.
    std::atomic<long> sum = 0;
    for (int run = 0; run < 2000; ++run) pool.run(8, [&](int k) { sum += k; });
    // Each run adds 0+1+...+7 = 28, so the total is 56000 only if no task is lost or repeated.
    EXPECT_EQ(sum.load(), 2000L * 28);
    EXPECT_EQ(pool.startedThreads(), 3);
}

TEST(WorkerPool, TheTasksRunSideBySide) {
    // Four tasks that each wait until all four have begun can only end when
    // four threads run them at once.
    WorkerPool pool(3);
    std::atomic<int> begun = 0;
    std::set<std::thread::id> threads;
    std::mutex lock;
    pool.run(4, [&](int) {
        ++begun;
        while (begun < 4) std::this_thread::yield();
        const std::lock_guard<std::mutex> l(lock);
        threads.insert(std::this_thread::get_id());
    });
    EXPECT_EQ(threads.size(), 4u);
    // The caller is one of the four threads, so run itself works through tasks.
    EXPECT_TRUE(threads.count(std::this_thread::get_id()));
}

TEST(WorkerPool, ATaskThatThrowsReachesTheCallerOnceTheOthersHaveEnded) {
    WorkerPool pool(3);
    std::atomic<int> running = 0, started = 0;
    bool othersRunningAtTheEnd = true;
    try {
        pool.run(64, [&](int k) {
            ++started;
            ++running;
            // Task 1 throws, while the others yield once so some are still mid-flight when it
            // does.
            if (k == 1) {
                --running;
                throw std::runtime_error("band 1");
            }
            std::this_thread::yield();
            --running;
        });
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "band 1");
        // Read inside the catch, so this counts tasks that were still running when run threw.
        othersRunningAtTheEnd = running != 0;
    }
    EXPECT_FALSE(othersRunningAtTheEnd);
    // At most 64 starts: no task runs twice, and tasks after the failure may be skipped.
    EXPECT_LT(started.load(), 64 + 1);
    // The pool goes on serving.
    std::atomic<int> hits = 0;
    pool.run(10, [&](int) { ++hits; });
    EXPECT_EQ(hits.load(), 10);
}

TEST(WorkerPool, RunsFromSeveralThreadsTakeTurns) {
    // Two callers' tasks are never in flight at the same time.
    WorkerPool pool(2);
    // Each caller counts its own tasks now running; seeing the other caller's count above zero
    // marks an overlap.
    std::atomic<int> inFlight[2] = {0, 0};
    std::atomic<int> overlap = 0, hits = 0;
    auto caller = [&](int me) {
        for (int i = 0; i < 200; ++i)
            pool.run(3, [&](int) {
                ++inFlight[me];
                if (inFlight[1 - me] > 0) ++overlap;
                std::this_thread::yield();
                ++hits;
                --inFlight[me];
            });
    };
    std::thread a(caller, 0), b(caller, 1);
    a.join();
    b.join();
    EXPECT_EQ(hits.load(), 2 * 200 * 3);
    // No overlap means a second caller's run waits until every task of the first has ended.
    EXPECT_EQ(overlap.load(), 0);
}

TEST(WorkerPool, WithoutThreadsTheCallerDoesAllTheTasks) {
    test::ThreadsCannotStart noThreads;
    if (!noThreads.active()) GTEST_SKIP() << "threads cannot be kept from starting here";
    WorkerPool pool(4);
    std::set<std::thread::id> threads;
    int hits = 0;
    // No lock is needed, since every task is expected to run on the caller alone.
    pool.run(20, [&](int) {
        threads.insert(std::this_thread::get_id());
        ++hits;
    });
    EXPECT_EQ(hits, 20);
    EXPECT_EQ(pool.startedThreads(), 0);
    EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
}

} // namespace
} // namespace tav
