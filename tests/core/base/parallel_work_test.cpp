#include "core/base/parallel_work.h"

#include "core/base/errors.h"
#include "support/threads_cannot_start.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <thread>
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
    WorkerPool pool(2);
    {
        ParallelWork work(1000, [&](int) {
            ++running;
            ++ran;
            while (!go) std::this_thread::yield();
            --running;
        }, 2, pool);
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

TEST(WorkerPool, EveryTaskRunsOnceOnTheSameThreadsRunAfterRun) {
    WorkerPool pool(3);
    for (const int count : {0, 1, 2, 7, 100}) {
        std::vector<std::atomic<int>> hits(static_cast<size_t>(count));
        pool.run(count, [&](int k) { ++hits[size_t(k)]; });
        for (int k = 0; k < count; ++k) EXPECT_EQ(hits[size_t(k)].load(), 1) << count;
    }
    EXPECT_EQ(pool.startedThreads(), 3);
    // Many short runs in a row: none loses or repeats a task, and the pool
    // starts no thread beyond its own.
    std::atomic<long> sum = 0;
    for (int run = 0; run < 2000; ++run) pool.run(8, [&](int k) { sum += k; });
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
        othersRunningAtTheEnd = running != 0;
    }
    EXPECT_FALSE(othersRunningAtTheEnd);
    EXPECT_LT(started.load(), 64 + 1);
    // The pool goes on serving.
    std::atomic<int> hits = 0;
    pool.run(10, [&](int) { ++hits; });
    EXPECT_EQ(hits.load(), 10);
}

TEST(WorkerPool, RunsFromSeveralThreadsShareThePoolAndEachRunsItsOwnTasks) {
    WorkerPool pool(2);
    std::atomic<int> hits = 0, strays = 0;
    auto caller = [&](int me) {
        for (int i = 0; i < 200; ++i) {
            std::atomic<int> mine[3] = {0, 0, 0};
            pool.run(3, [&](int k) {
                if (k < 0 || k >= 3) ++strays;
                ++mine[k];
                std::this_thread::yield();
                ++hits;
            });
            for (const std::atomic<int>& m : mine) EXPECT_EQ(m.load(), 1) << me;
        }
    };
    std::thread a(caller, 0), b(caller, 1);
    a.join();
    b.join();
    EXPECT_EQ(hits.load(), 2 * 200 * 3);
    EXPECT_EQ(strays.load(), 0);
    EXPECT_LE(pool.startedThreads(), 2);
}

TEST(WorkerPool, ABackgroundJobHoldsUpNoOtherRun) {
    // A job that runs until the caller is done with everything else (a
    // colour count while its window is built) keeps one pool thread; the
    // runs meanwhile share the rest, or the caller does them.
    for (const int threads : {1, 3}) {
        WorkerPool pool(threads);
        std::atomic<bool> release = false, background = false;
        ParallelWork job(1, [&](int) {
            background = true;
            while (!release) std::this_thread::yield();
        }, 1, pool);
        while (!background) std::this_thread::yield();
        std::atomic<int> hits = 0;
        for (int i = 0; i < 50; ++i) pool.run(8, [&](int) { ++hits; });
        EXPECT_EQ(hits.load(), 50 * 8) << threads;
        release = true;
        job.wait();
    }
}

TEST(ParallelWork, ItsTasksBeginBeforeTheCallerWaitsThoughThePoolIsBusy) {
    // A pool of one thread, taken by a job that runs until the caller lets
    // it go (held: it is seen running first; promised: the pool's idle
    // thread has just been promised to it). The tasks of a second run must
    // still begin while the caller waits for them, not in wait(): a writer
    // waits so for the pieces it has handed to the pool.
    for (const bool held : {true, false}) {
        WorkerPool pool(1);
        pool.run(2, [](int) {});   // the pool's thread, now idle
        std::mutex lock;
        std::condition_variable changed;
        bool release = false;
        int begun = 0;
        auto begin = [&] {
            const std::lock_guard<std::mutex> l(lock);
            ++begun;
            changed.notify_all();
        };
        // The bounded waits only keep a failing run from hanging.
        auto waitUntil = [&](auto done) {
            std::unique_lock<std::mutex> l(lock);
            return changed.wait_for(l, std::chrono::seconds(60), done);
        };
        ParallelWork job(1, [&](int) {
            begin();
            std::unique_lock<std::mutex> l(lock);
            changed.wait(l, [&] { return release; });
        }, 1, pool);
        if (held) {
            EXPECT_TRUE(waitUntil([&] { return begun == 1; }));
        }
        ParallelWork second(1, [&](int) { begin(); }, 1, pool);
        EXPECT_TRUE(waitUntil([&] { return begun == 2; })) << (held ? "held" : "promised");
        {
            const std::lock_guard<std::mutex> l(lock);
            release = true;
        }
        changed.notify_all();
        second.wait();
        job.wait();
        EXPECT_EQ(begun, 2);
    }
}

TEST(WorkerPool, ARunStartedFromATaskEnds) {
    // Picture bands inside a background job, or inside a band: the inner
    // run's caller is a pool thread, which does what no other thread takes.
    WorkerPool pool(2);
    std::atomic<int> inner = 0;
    pool.run(4, [&](int) { pool.run(4, [&](int) { ++inner; }); });
    EXPECT_EQ(inner.load(), 16);
    ParallelWork job(3, [&](int) { pool.run(5, [&](int) { ++inner; }); }, 3, pool);
    job.wait();
    EXPECT_EQ(inner.load(), 16 + 15);
}

TEST(WorkerPool, WithoutThreadsTheCallerDoesAllTheTasks) {
    test::ThreadsCannotStart noThreads;
    if (!noThreads.active()) GTEST_SKIP() << "threads cannot be kept from starting here";
    WorkerPool pool(4);
    std::set<std::thread::id> threads;
    int hits = 0;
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
