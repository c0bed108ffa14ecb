/*
 * Tests ForRowBands, which splits a picture's rows into bands and passes each half-open band
 * [from, to) to a callback, on several threads for large pictures. The tests check that each row
 * is covered exactly once and that a small picture stays one band on the caller's thread. They
 * also check that a throwing band reaches the caller only after the other bands end, and that a
 * thread that cannot start becomes a CoreError. Finally, the number of bands follows the
 * processors the process may run on, as reported by WorkThreads.
 */
#include "core/base/row_bands.h"

#include "core/base/errors.h"
#include "core/base/parallel_work.h"
#include "support/threads_cannot_start.h"

#include <atomic>
#include <gtest/gtest.h>
#include <new>
#include <sched.h>
#include <thread>
#include <vector>

namespace tav {
namespace {

TEST(RowBands, BandsCoverEveryRowOnceForSmallAndLargePictures) {
    struct Case {
        int rows;
        size_t pixels;
    };
    // The cases range from one pixel to a large odd-sized picture, and include three rows holding
    // 64 Mi pixels: few rows but much work.
    for (const Case c : {Case{1, 1}, Case{7, 70}, Case{2047, size_t(2047) * 2053}, Case{3, size_t(64) << 20}}) {
        std::vector<std::atomic<int>> hits(size_t(c.rows));
        std::atomic<int> calls = 0;
        ForRowBands(c.rows, c.pixels, [&](int from, int to) {
            ++calls;
            for (int y = from; y < to; ++y) ++hits[size_t(y)];
        });
        for (int y = 0; y < c.rows; ++y) EXPECT_EQ(hits[size_t(y)].load(), 1) << c.rows << " row " << y;
        // A small picture is one band on the caller's thread.
        if (c.pixels < 1000) {
            EXPECT_EQ(calls.load(), 1);
        }
    }
}

TEST(RowBands, ABandThatThrowsReachesTheCallerAfterTheOtherBandsEnd) {
    const int rows = 4000;
    std::atomic<int> inBand = 0;
    EXPECT_THROW(ForRowBands(rows, size_t(rows) * 4000, [&](int from, int to) {
        ++inBand;
        // Exactly one band holds the middle row, so only that band throws.
        if (from <= rows / 2 && rows / 2 < to) {
            --inBand;
            throw std::bad_alloc();
        }
        for (int i = 0; i < 1000; ++i) std::this_thread::yield();
        --inBand;
    }), std::bad_alloc);
    // Back at zero: every band had left before the exception reached the caller.
    EXPECT_EQ(inBand.load(), 0);
}

TEST(RowBands, AThreadThatCannotStartIsAnErrorForTheCaller) {
    test::ThreadsCannotStart limit;
    if (!limit.active()) GTEST_SKIP() << "thread creation cannot be made to fail here";
    std::atomic<int> bands = 0;
    // A small picture needs no thread and is drawn as before.
    ForRowBands(10, 100, [&](int, int) { ++bands; });
    EXPECT_EQ(bands.load(), 1);
    // With a single work thread even the large picture needs no thread, so the throw below cannot
    // be expected.
    if (WorkThreads() < 2) GTEST_SKIP() << "one processor: no band needs a thread";
    EXPECT_THROW(ForRowBands(4000, size_t(4000) * 4000, [&](int, int) { ++bands; }), CoreError);
    // The failed call ran no band at all, so the count is still the one from the small picture.
    EXPECT_EQ(bands.load(), 1);
}

TEST(RowBands, AProgramAllowedTwoProcessorsSplitsPicturesForTwo) {
    // As under `taskset -c 2,3` on a machine of more cores: the processors
    // the program may run on count, not the machine's.
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    if (CPU_COUNT(&all) < 3) GTEST_SKIP() << "fewer than three processors here";
    const auto bandsOfALargePicture = [] {
        std::atomic<int> bands = 0;
        ForRowBands(4000, size_t(4000) * 4000, [&](int, int) { ++bands; });
        return bands.load();
    };
    EXPECT_GT(bandsOfALargePicture(), 2);
    cpu_set_t two;
    CPU_ZERO(&two);
    // Takes the first two processors in the allowed set, which need not be 0 and 1.
    for (int cpu = 0, taken = 0; taken < 2; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
    const int threads = WorkThreads();
    const int bands = bandsOfALargePicture();
    // Restores the full affinity before checking, so a failed expectation does not leave later
    // tests on two processors.
    sched_setaffinity(0, sizeof all, &all);
    EXPECT_EQ(threads, 2);
    EXPECT_EQ(bands, 2);
}

} // namespace
} // namespace tav
