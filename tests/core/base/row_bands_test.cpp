#include "core/base/row_bands.h"

#include <atomic>
#include <gtest/gtest.h>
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

} // namespace
} // namespace tav
