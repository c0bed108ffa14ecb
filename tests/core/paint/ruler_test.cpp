#include "core/paint/ruler.h"

#include <gtest/gtest.h>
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

} // namespace
} // namespace tav
