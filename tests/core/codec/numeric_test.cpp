/*
 * Checks the numeric helpers: byte swapping of 16- and 32-bit values, least common multiple with
 * its limits, and two in-place sorts over the first n elements.
 */
#include "core/codec/numeric.h"

#include "core/base/errors.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(Numeric, SwapsBytes) {
    EXPECT_EQ(SwapWord(0x1234), 0x3412);
    EXPECT_EQ(SwapLong(0x12345678u), 0x78563412u);
    // Swapping twice must give back the original value.
    EXPECT_EQ(SwapLong(SwapLong(0xA1B2C3D4u)), 0xA1B2C3D4u);
}

TEST(Numeric, LeastCommonMultiple) {
    const struct { int64_t a, b, lcm; } cases[] = {
        {4, 6, 12}, {6, 3, 6}, {5, 5, 5}, {1, 7, 7}, {0, 5, 0}, {5, 0, 0}, {7, 9, 63},
        {2147483647, 2147483646, int64_t(2147483647) * 2147483646}, // no overflow in 32-bit ranges
    };
    for (auto c : cases) {
        EXPECT_EQ(LeastCommonMultiple(c.a, c.b), c.lcm) << c.a << " " << c.b;
        EXPECT_EQ(LeastCommonMultiple(c.b, c.a), c.lcm);
    }
    // INT64_MAX and INT64_MAX - 1 are consecutive, so their least common multiple is their
    // product, which does not fit in int64_t.
    EXPECT_THROW(LeastCommonMultiple(INT64_MAX, INT64_MAX - 1), LimitError);
    EXPECT_THROW(LeastCommonMultiple(-4, 6), LimitError);
}

TEST(Numeric, SortPairsIsTheUnstableSelectionSort) {
    TPair pairs[] = {{1, 'a'}, {0, 'x'}, {1, 'b'}, {0, 'y'}};
    SortPairs(pairs, 4);
    // The two pairs with key 1 come out as b then a, the reverse of their input order, so equal
    // keys are not kept stable.
    const TPair expected[] = {{0, 'x'}, {0, 'y'}, {1, 'b'}, {1, 'a'}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pairs[i].key, expected[i].key) << i;
        EXPECT_EQ(pairs[i].value, expected[i].value) << i;
    }
    TPair signedKeys[] = {{5, 1}, {-3, 2}, {0, 3}, {-3, 4}};
    SortPairs(signedKeys, 3); // only the first three move
    EXPECT_EQ(signedKeys[0].key, -3);
    EXPECT_EQ(signedKeys[1].key, 0);
    EXPECT_EQ(signedKeys[2].key, 5);
    // Element 3 lies outside the count of 3 and keeps its value.
    EXPECT_EQ(signedKeys[3].value, 4);
}

TEST(Numeric, SortBytesComparesUnsigned) {
    uint8_t bytes[] = {200, 100, 0, 255, 100, 9};
    SortBytes(bytes, 5);
    // 200 and 255 sort above 100, which shows bytes are compared unsigned, and 9 stays last
    // because only five bytes are sorted.
    const uint8_t expected[] = {0, 100, 100, 200, 255, 9};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bytes[i], expected[i]) << i;
    // A count of zero must leave the array alone and not fail.
    SortBytes(bytes, 0);
}

} // namespace
} // namespace tav
