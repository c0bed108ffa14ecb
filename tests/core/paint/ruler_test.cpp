#include "core/paint/ruler.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tav {
namespace {

TEST(Ruler, SpacingByZoom) {
    struct Case { double zoom; int tick, label; };
    for (auto c : std::vector<Case>{{5000, 1, 1}, {3501, 1, 1}, {3500, 1, 5}, {1001, 1, 5}, {1000, 2, 10},
                                    {501, 2, 10}, {500, 5, 25}, {101, 5, 25}, {100, 10, 50}, {51, 10, 50},
                                    {50, 25, 100}, {25.5, 25, 100}, {25, 200, 500}, {1, 200, 500}}) {
        const RulerSpacing s = RulerSpacingForZoom(c.zoom);
        EXPECT_EQ(s.tick, c.tick) << c.zoom;
        EXPECT_EQ(s.label, c.label) << c.zoom;
    }
    EXPECT_EQ(kInitialRulerSpacing.tick, 10);
    EXPECT_EQ(kInitialRulerSpacing.label, 50);
}

TEST(Ruler, CountsPicturePixelsFromOneAtThePicturesEdge) {
    EXPECT_DOUBLE_EQ(RulerViewPosition(0, 0, 100), 1);
    EXPECT_DOUBLE_EQ(RulerViewPosition(400, 0, 200), 201);  // 400 screen pixels are 200 picture pixels
    EXPECT_DOUBLE_EQ(RulerViewPosition(0, 30, 100), -29);   // the picture starts 30 pixels in
    EXPECT_DOUBLE_EQ(RulerViewPosition(0, 30, 300), -9);
    EXPECT_DOUBLE_EQ(RulerViewPosition(25, 0, 50), 51);
}

// A number as wide as its digits, 6 screen pixels each (the sign too).
double SixPerDigit(long v) { return 6.0 * double(std::to_string(v).size()); }

std::vector<long> ValuesWhere(const std::vector<RulerMark>& marks, bool RulerMark::*flag) {
    std::vector<long> out;
    for (const RulerMark& m : marks)
        if (m.*flag) out.push_back(m.value);
    return out;
}

// Long ticks fall on every multiple of the label spacing, also where that
// is no multiple of the tick spacing (500 at 200 and 500).
TEST(Ruler, LongTicksOnEveryMultipleOfTheLabelSpacing) {
    const std::vector<RulerMark> marks = RulerMarks(1, 0.25, RulerSpacingForZoom(25), 800, SixPerDigit);
    EXPECT_EQ(ValuesWhere(marks, &RulerMark::labelled), (std::vector<long>{500, 1000, 1500, 2000, 2500, 3000}));
    EXPECT_EQ(ValuesWhere(marks, &RulerMark::numbered), (std::vector<long>{500, 1000, 1500, 2000, 2500, 3000}));
    std::vector<long> all;
    for (const RulerMark& m : marks) {
        all.push_back(m.value);
        EXPECT_DOUBLE_EQ(m.offset, (double(m.value) - 1) * 0.25) << m.value;
    }
    EXPECT_EQ(all, (std::vector<long>{200, 400, 500, 600, 800, 1000, 1200, 1400, 1500, 1600, 1800, 2000, 2200, 2400,
                                      2500, 2600, 2800, 3000, 3200}));
}

// Numbers are written only where they fit before the next written one:
// on every second, fourth... long tick, counted from 0, so they keep
// their values while the ruler scrolls.
TEST(Ruler, NumbersOnlyWhereTheyFit) {
    struct Case {
        double position, zoom;
        int length;
        std::vector<long> numbered;
    };
    const std::vector<Case> cases = {
        // Three digits (18 pixels and the gap) fit into 25.25.
        {1, 101, 130, {25, 50, 75, 100, 125}},
        // Four digits (24 and the gap) do not: every second long tick.
        {990, 101, 200, {1000, 1050, 1100, 1150}},
        {1010, 101, 200, {1050, 1100, 1150, 1200}},
        // Five digits (30 and the gap) fit into 35 pixels at 3501 %.
        {10000.5, 3501, 300, {10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008, 10009}},
        // Labels every 100 at 26 pixels: five digits on every second one.
        {9001, 26, 300, {9200, 9400, 9600, 9800, 10000}},
        // Still every label at 1001 %: 50 pixels apart.
        {1, 1001, 200, {5, 10, 15, 20}},
    };
    for (const Case& c : cases) {
        const RulerSpacing spacing = RulerSpacingForZoom(c.zoom);
        const std::vector<RulerMark> marks = RulerMarks(c.position, c.zoom / 100, spacing, c.length, SixPerDigit);
        EXPECT_EQ(ValuesWhere(marks, &RulerMark::numbered), c.numbered) << c.position << " at " << c.zoom;
        const RulerMark* before = nullptr;
        for (const RulerMark& m : marks) {
            EXPECT_EQ(m.labelled, m.value % spacing.label == 0) << m.value;
            if (!m.numbered) continue;
            if (before) {
                EXPECT_GE(m.offset - before->offset, SixPerDigit(before->value) + kRulerNumberGap) << m.value;
            }
            before = &m;
        }
    }
}

} // namespace
} // namespace tav
