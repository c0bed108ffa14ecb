/*
 * Checks MakeFingerSet, which lists a picture's yarn colours from the bottom row up with one entry
 * per colour, and FingerEntries, which spreads those entries over a 64-slot array; GetIndexColor
 * is checked against the used-colour list. With false the entries are finger bits 1, 2, 4 and so
 * on, and only the first six colours get one. With true they are the plain numbers 0, 1, 2 and so
 * on. Stitch colours 1, 7 and 9 never enter the set.
 */
#include "core/machine/finger_set.h"

#include "core/base/errors.h"
#include "core/machine/feeder_assign.h"
#include "core/pattern/bitmap_helpers.h"
#include "machine_fixture.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using test::Picture;

TEST(FingerSet, YarnColorsFromTheBottomUpWithTheirPresets) {
    // Bottom up: 250, then 252 and 253; stitch colours are not listed.
    const Bitmap p = Picture({{9, 252, 1, 253}, {250, 7, 250, 9}});
    const TFingerSet fingers = MakeFingerSet(p, false);
    EXPECT_EQ(fingers.colors, (std::vector<int>{250, 252, 253}));
    EXPECT_EQ(fingers.entries, (std::vector<uint8_t>{1, 2, 4}));
    const TFingerSet numbers = MakeFingerSet(p, true);
    EXPECT_EQ(numbers.entries, (std::vector<uint8_t>{0, 1, 2}));
    std::array<uint8_t, 64> expected{};
    expected[0] = 1;
    expected[1] = 2;
    expected[2] = 4;
    // Slot i holds the entry of the i-th listed colour; the rest stay zero.
    EXPECT_EQ(FingerEntries(fingers), expected);
}

TEST(FingerSet, OnlyTheFirstSixColorsGetAFinger) {
    const Bitmap p = Picture({{20, 21, 22, 23, 24, 25, 26, 27}});
    EXPECT_EQ(MakeFingerSet(p, false).entries, (std::vector<uint8_t>{1, 2, 4, 8, 16, 32, 0, 0}));
    EXPECT_EQ(MakeFingerSet(p, true).entries, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(FingerSet, StitchColorsOnlyGiveAnEmptySet) {
    const TFingerSet s = MakeFingerSet(Picture({{1, 7, 9}}), false);
    EXPECT_TRUE(s.colors.empty());
    EXPECT_EQ(FingerEntries(s), (std::array<uint8_t, 64>{}));
}

TEST(FingerSet, MoreThanSixtyFourYarnColorsAreRefused) {
    std::vector<std::vector<int>> rows;
    for (int c = 10; c < 75; ++c) rows.push_back({c});
    // 65 yarn colours are refused and 64 are accepted.
    EXPECT_THROW(MakeFingerSet(Picture(rows), false), LimitError);
    rows.pop_back();
    EXPECT_EQ(MakeFingerSet(Picture(rows), true).colors.size(), 64u);
}

TEST(FeederAssign, IndexColorComesFromTheUsedColorList) {
    Bitmap b = Picture({{0, 250, 10}});
    std::vector<std::string> list;
    ListUsedColors(b, list);
    EXPECT_EQ(GetIndexColor(list, 0), MakeColor(0, 0, 0));
    EXPECT_EQ(GetIndexColor(list, 1), GetPaletteColor(250));
    EXPECT_EQ(GetIndexColor(list, 2), GetPaletteColor(10));
    EXPECT_EQ(GetIndexColor(list, 19), MakeColor(0, 0, 0));   // beyond the list
    // Blanks inside the hex text are removed before it is read.
    EXPECT_EQ(GetIndexColor({"3, $00 00 80 80"}, 0), MakeColor(0x80, 0x80, 0));   // blanks removed
    EXPECT_EQ(GetIndexColor({"3,clNothing"}, 0), MakeColor(0, 0, 0));
}

} // namespace
} // namespace tav
