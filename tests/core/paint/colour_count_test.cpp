/*
 * Checks CountDistinctColors on a picture with many colours, a one-colour picture and an empty
 * one, with the same pictures as the ColorTally test.
 */
#include "core/paint/colour_count.h"
#include "paint_test_util.h"

#include <gtest/gtest.h>
#include <set>

namespace tav {
namespace {

TEST(ColourCount, CountsDistinctColoursIgnoringTheTopByte) {
    test::TestPicture p(50, 40);
    std::set<uint32_t> expect;
    for (size_t i = 0; i < p.px.size(); ++i) {
        // The top byte is set on odd pixels only, so the expected set masks it off to count by the
        // low 24 bits.
        p.px[i] = uint32_t((i * 7919) % 3000) | (i % 2 ? 0xFF000000u : 0); // many colours, table grows
        expect.insert(p.px[i] & 0xFFFFFF);
    }
    EXPECT_EQ(CountDistinctColors(p.raster()), expect.size());
    test::TestPicture one(9, 9, 0xFF123456u);
    EXPECT_EQ(CountDistinctColors(one.raster()), 1u);
    test::TestPicture none(0, 0);
    EXPECT_EQ(CountDistinctColors(none.raster()), 0u);
}

} // namespace
} // namespace tav
