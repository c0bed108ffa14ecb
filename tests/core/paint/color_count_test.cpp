#include "core/paint/color_count.h"
#include "paint_test_util.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace tav {
namespace {

TEST(ColorCount, CountsDistinctColorsIgnoringTheTopByte) {
    test::TestPicture p(50, 40);
    std::set<uint32_t> expect;
    for (size_t i = 0; i < p.px.size(); ++i) {
        p.px[i] = uint32_t((i * 7919) % 3000) | (i % 2 ? 0xFF000000u : 0); // many colours, table grows
        expect.insert(p.px[i] & 0xFFFFFF);
    }
    EXPECT_EQ(ColorTally::Of(p.raster()).Distinct(), expect.size());
    test::TestPicture one(9, 9, 0xFF123456u);
    EXPECT_EQ(ColorTally::Of(one.raster()).Distinct(), 1u);
    test::TestPicture none(0, 0);
    EXPECT_EQ(ColorTally::Of(none.raster()).Distinct(), 0u);
}

// Each pixel is counted once, whatever its runs: dithered rows of two
// colours, rows of three alternating, long runs. Counted out again, the
// pixels of a part leave the colours of the rest.
TEST(ColorCount, CountsEachPixelOnceWhateverItsRuns) {
    test::TestPicture p(40, 6);
    const std::vector<std::vector<uint32_t>> rowColors{{1, 2}, {3, 4, 5}, {6}, {1, 1, 2, 2, 7}, {8, 2}, {9}};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::vector<uint32_t>& c = rowColors[size_t(y)];
            // The right half holds colours 1 to 4 only.
            p.px[size_t(y) * 40 + size_t(x)] = x >= 20 ? 1 + uint32_t(x + y) % 4 : c[size_t(x) % c.size()];
        }
    ColorTally t = ColorTally::Of(p.raster());
    EXPECT_EQ(t.Distinct(), 9u);
    t.Add(p.raster().within({0, 0, 20, 6}), -1);
    EXPECT_EQ(t.Distinct(), 4u);
    t.Add(p.raster().within({20, 0, 40, 6}), -1);
    EXPECT_EQ(t.Distinct(), 0u);
}

TEST(ColorCount, LargePictureCountedInBandsCountsEachColorOnce) {
    // Large enough to be read in bands on several threads; colours recur
    // across the bands and each band also has colours of its own.
    test::TestPicture p(2053, 2047);
    std::vector<bool> seen(size_t(1) << 24);
    size_t expect = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const uint32_t c = x % 3 ? uint32_t(x / 40) : uint32_t(100000 + y * 7 + x / 500);
            p.px[size_t(y) * size_t(p.width) + size_t(x)] = c | 0xFF000000u;
            if (!seen[c]) seen[c] = true, ++expect;
        }
    }
    EXPECT_EQ(ColorTally::Of(p.raster()).Distinct(), expect);
}

TEST(ColorCount, BitmapCountsWhatItsPictureShows) {
    // 8-bit: only the indices in use count, and two indices of one colour
    // are one colour; the table's top byte is not a colour.
    Bitmap indexed = Bitmap::create(5, 3, PixelFormat::pf8bit);
    for (size_t i = 0; i < 256; ++i) indexed.colorTable[i] = MakeColor(uint8_t(i), 1, 2);
    indexed.colorTable[7] = indexed.colorTable[3] | 0x01000000u;
    const uint8_t idx[15] = {3, 3, 7, 7, 3, 9, 9, 3, 7, 200, 200, 3, 3, 3, 3};
    std::copy(idx, idx + 15, indexed.pixels.begin());
    EXPECT_EQ(ColorTally::Of(indexed).Distinct(), 3u); // 3 (= 7), 9, 200

    // Long runs of one index: a single other pixel is found at every place
    // of a row.
    Bitmap runs = Bitmap::create(21, 21, PixelFormat::pf8bit);
    for (size_t i = 0; i < 256; ++i) runs.colorTable[i] = MakeColor(uint8_t(i), 0, 0);
    std::fill(runs.pixels.begin(), runs.pixels.end(), uint8_t(5));
    for (int y = 0; y < 21; ++y) runs.row(y)[y] = uint8_t(10 + y);
    EXPECT_EQ(ColorTally::Of(runs).Distinct(), 22u);

    // 24-bit, colours that share bytes in other places and recur after
    // other colours.
    Bitmap rgb = Bitmap::create(4, 2, PixelFormat::pf24bit);
    const uint8_t bgr[24] = {1, 2, 3, 3, 2, 1, 1, 2, 3, 0, 0, 0, 0, 0, 0, 2, 1, 3, 1, 2, 3, 1, 2, 3};
    std::copy(bgr, bgr + 24, rgb.pixels.begin());
    EXPECT_EQ(ColorTally::Of(rgb).Distinct(), 4u);
}

} // namespace
} // namespace tav
