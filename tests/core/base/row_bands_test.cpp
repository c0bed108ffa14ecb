#include "core/base/row_bands.h"

#include "core/base/errors.h"
#include "support/threads_cannot_start.h"

#include <atomic>
#include <gtest/gtest.h>
#include <new>
#include <vector>

namespace tav {
namespace {

TEST(RowBands, BandsCoverEveryRowOnceForSmallAndLargePictures) {
    struct Case {
        int rows;
        size_t pixels;
    };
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
        if (from <= rows / 2 && rows / 2 < to) {
            --inBand;
            throw std::bad_alloc();
        }
        for (int i = 0; i < 1000; ++i) std::this_thread::yield();
        --inBand;
    }), std::bad_alloc);
    EXPECT_EQ(inBand.load(), 0);
}

TEST(RowBands, AThreadThatCannotStartIsAnErrorForTheCaller) {
    test::ThreadsCannotStart limit;
    if (!limit.active()) GTEST_SKIP() << "thread creation cannot be made to fail here";
    std::atomic<int> bands = 0;
    // A small picture needs no thread and is drawn as before.
    ForRowBands(10, 100, [&](int, int) { ++bands; });
    EXPECT_EQ(bands.load(), 1);
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one core: no band needs a thread";
    EXPECT_THROW(ForRowBands(4000, size_t(4000) * 4000, [&](int, int) { ++bands; }), CoreError);
    EXPECT_EQ(bands.load(), 1);
}

} // namespace
} // namespace tav
