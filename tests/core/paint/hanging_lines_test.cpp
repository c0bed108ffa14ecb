#include "core/paint/hanging_lines.h"
#include "paint_test_util.h"

#include <gtest/gtest.h>
#include <climits>

namespace tav {
namespace {

using test::TestPicture;

constexpr uint32_t kLine = 'L';

// The columns holding the line colour in every row, and whether any column
// holds it in some rows only.
std::vector<int> LineColumns(const TestPicture& p, bool* partial) {
    std::vector<int> out;
    *partial = false;
    for (int x = 0; x < p.width; ++x) {
        int n = 0;
        for (int y = 0; y < p.height; ++y) n += p.at(x, y) == kLine;
        if (n == p.height) out.push_back(x);
        else if (n) *partial = true;
    }
    return out;
}

TEST(HangingLines, ColumnsForWidthsOneAndThree) {
    struct Case { int width, start, step, lineWidth; std::vector<int> columns; };
    for (const auto& c : std::vector<Case>{
             {100, 0, 27, 1, {0, 27, 54, 81}},
             {100, 0, 27, 3, {0, 1, 2, 26, 27, 28, 53, 54, 55, 80, 81, 82}},
             {100, 5, 27, 1, {5, 32, 59, 86}},
             {100, 100, 27, 1, {}},                 // starts beyond the picture: nothing
             {100, 99, 27, 3, {98, 99}},            // cut at the right edge
             {100, -30, 27, 1, {24, 51, 78}},       // lines left of the picture are skipped
             {100, -28, 27, 3, {0, 25, 26, 27, 52, 53, 54, 79, 80, 81}}, // centred on -1: reaches column 0
             {100, 0, 50, 2, {0, 1, 49, 50}},       // an even width: one more column left of the centre
             {100, 0, 50, 5, {0, 1, 2, 3, 4, 48, 49, 50, 51, 52}}, // a wide line is a full band, top and bottom rows too
             {10, 3, 100, INT_MAX, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, // a huge width covers the picture, no more
             {10, 5, INT_MAX, 1, {5}},              // the next step would pass the largest int
             {10, INT_MIN, 1, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}}) {
        TestPicture p(c.width, 4, '.');
        ASSERT_EQ(InsertHangingLines(p.raster(), c.start, c.step, c.lineWidth, Pen{kLine}), "");
        bool partial = false;
        EXPECT_EQ(LineColumns(p, &partial), c.columns) << c.start << " " << c.step << " " << c.lineWidth;
        EXPECT_FALSE(partial) << c.start << " " << c.step << " " << c.lineWidth;
    }
}

TEST(HangingLines, AClearPenDrawsNothingAndAThinLineKeepsTheDashStyle) {
    TestPicture clear(20, 3, '.');
    ASSERT_EQ(InsertHangingLines(clear.raster(), 0, 5, 3, Pen{kLine, 1, PenStyle::Clear}), "");
    EXPECT_EQ(clear.rows(), (test::Rows(3, std::string(20, '.'))));
    TestPicture dotted(3, 6, '.');
    ASSERT_EQ(InsertVerticalLine(dotted.raster(), 1, 1, Pen{kLine, 1, PenStyle::Dot}), "");
    EXPECT_EQ(dotted.rows(), (test::Rows{".L.", ".L.", ".L.", "...", "...", "..."})); // dots of 3 on, 3 off
    // Wider than one pixel, the band is solid whatever the style.
    TestPicture wide(3, 4, '.');
    ASSERT_EQ(InsertVerticalLine(wide.raster(), 1, 2, Pen{kLine, 1, PenStyle::Dot}), "");
    EXPECT_EQ(wide.rows(), (test::Rows{"LL.", "LL.", "LL.", "LL."}));
}

TEST(HangingLines, CentresPutTheFirstWideLineAtTheLeftEdge) {
    EXPECT_EQ(HangingLineCentres(100, 0, 27, 1), (std::vector<int>{0, 27, 54, 81}));
    EXPECT_EQ(HangingLineCentres(100, 0, 27, 3), (std::vector<int>{1, 27, 54, 81}));
    EXPECT_EQ(HangingLineCentres(100, 0, 27, 6), (std::vector<int>{3, 27, 54, 81}));
    EXPECT_TRUE(HangingLineCentres(100, 100, 27, 1).empty());
}

TEST(HangingLines, AStepOrWidthBelowOneIsRefused) {
    for (auto [step, width] : std::vector<std::pair<int, int>>{{0, 1}, {-27, 1}, {27, 0}, {27, -3}}) {
        TestPicture p(30, 2, '.');
        EXPECT_NE(InsertHangingLines(p.raster(), 0, step, width, Pen{kLine}), "") << step << " " << width;
        EXPECT_TRUE(HangingLineCentres(30, 0, step, width).empty());
        bool partial = false;
        EXPECT_TRUE(LineColumns(p, &partial).empty());
    }
    TestPicture p(30, 2, '.');
    EXPECT_NE(InsertVerticalLine(p.raster(), 4, 0, Pen{kLine}), "");
}

TEST(HangingLines, ASingleVerticalLine) {
    struct Case { int x, width; std::vector<int> columns; };
    for (const auto& c : std::vector<Case>{{0, 3, {0, 1, 2}}, {12, 1, {12}}, {12, 3, {11, 12, 13}}, {29, 4, {27, 28, 29}}}) {
        TestPicture p(30, 5, '.');
        ASSERT_EQ(InsertVerticalLine(p.raster(), c.x, c.width, Pen{kLine}), "");
        bool partial = false;
        EXPECT_EQ(LineColumns(p, &partial), c.columns) << c.x << " " << c.width;
        EXPECT_FALSE(partial);
    }
}

} // namespace
} // namespace tav
