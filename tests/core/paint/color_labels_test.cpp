/*
 * Checks three things: the order of the 256 palette colours in the strip, the text put on strip
 * cells and on points, and the colour LabelColor picks for text drawn over a given colour.
 */
#include "core/paint/color_labels.h"

#include <gtest/gtest.h>
#include <set>

namespace tav {
namespace {

TEST(ColorLabels, StripStartsWithTheSpecialColorsThenAscendingNumbers) {
    const auto order = PaletteStripOrder();
    // The strip opens with colour 0, then 250, 249, 252, 254, 251, 253, 255, then 9, 1 and 7.
    // After that come the remaining numbers in ascending order, and 248 ends the strip. The set
    // check below proves all 256 places hold different colours.
    const int firstNumbers[] = {0, 250, 249, 252, 254, 251, 253, 255, 9, 1, 7, 2, 3, 4, 5, 6, 8, 10, 11};
    for (size_t i = 0; i < std::size(firstNumbers); ++i)
        EXPECT_EQ(NearestColorNumber(order[i]), firstNumbers[i]) << i;
    EXPECT_EQ(NearestColorNumber(order[255]), 248);
    std::set<TColor> all(order.begin(), order.end());
    EXPECT_EQ(all.size(), 256u);
}

TEST(ColorLabels, CellAndPointLabels) {
    const auto order = PaletteStripOrder();
    // The first eight strip cells carry no text, the next three carry text labels, and from the
    // twelfth cell on a cell shows its colour number.
    const char* cells[] = {"", "", "", "", "", "", "", "", "编", "集", "浮", "2", "3"};
    for (size_t i = 0; i < std::size(cells); ++i) EXPECT_EQ(PaletteCellLabel(order[i]), cells[i]) << i;
    // The optional out flag is set for a number label such as "2" and cleared for a text label.
    bool small = false;
    EXPECT_EQ(PaletteCellLabel(GetPaletteColor(2), &small), "2");
    EXPECT_TRUE(small);
    EXPECT_EQ(PaletteCellLabel(GetPaletteColor(9), &small), "编");
    EXPECT_FALSE(small);
    EXPECT_EQ(PaletteCellLabel(GetPaletteColor(123)), "123");
    EXPECT_EQ(PointColorLabel(GetPaletteColor(3)), "直");
    EXPECT_EQ(PointColorLabel(GetPaletteColor(1)), "集");
    EXPECT_EQ(PointColorLabel(GetPaletteColor(200)), "200");
}

TEST(ColorLabels, LabelColorContrasts) {
    // White and mid-grey get black text and black gets white, but pure green gets 0x807F80.
    EXPECT_EQ(LabelColor(0xFFFFFF), 0u);
    EXPECT_EQ(LabelColor(0), 0xFFFFFFu);
    EXPECT_EQ(LabelColor(0x808080), 0u);
    EXPECT_EQ(LabelColor(0x00FF00), 0x807F80u);
}

} // namespace
} // namespace tav
