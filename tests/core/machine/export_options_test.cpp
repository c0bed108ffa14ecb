#include "core/machine/export_options.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(ExportOptions, TheCountsOfModeThreeSetTheFixedRowsInterval) {
    // front rows, back rows, the interval: one round of both.
    const int cases[][3] = {{2, 2, 4}, {3, 2, 5}, {2, 0, 2}, {0, 0, 0}, {100, 50, 150}};
    for (const auto& c : cases) EXPECT_EQ(FixedRowsInterval(c[0], c[1]), c[2]) << c[0] << "," << c[1];
}

} // namespace
} // namespace tav
