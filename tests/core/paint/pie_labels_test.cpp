// The labels of the statistics pie: outside the pie, left off where they
// would cover another one.
#include "core/paint/pie_labels.h"

#include <gtest/gtest.h>
#include <vector>

namespace tav {
namespace {

// Boxes on the right half start at the arm's end, on the left half end
// there; the text stands on the arm.
TEST(PieLabels, BoxesStandOnTheArmsEnd) {
    struct Case {
        double angle;
        PieLabelBox box;
    };
    const PieLabelSize size{40, 16};
    // Radius 100 and arms of 15: the arm ends 115 from the centre.
    for (const Case& c : std::vector<Case>{{0, {0, -131, 40, -115}},
                                           {90, {115, -16, 155, 0}},
                                           {180, {-40, 99, 0, 115}},
                                           {270, {-155, -16, -115, 0}}}) {
        const PieLabelBox b = PieLabelBoxAt(c.angle, 100, 15, size);
        EXPECT_NEAR(b.left, c.box.left, 1e-9) << c.angle;
        EXPECT_NEAR(b.top, c.box.top, 1e-9) << c.angle;
        EXPECT_NEAR(b.right, c.box.right, 1e-9) << c.angle;
        EXPECT_NEAR(b.bottom, c.box.bottom, 1e-9) << c.angle;
    }
}

TEST(PieLabels, ALabelThatWouldCoverAnotherIsLeftOff) {
    struct Case {
        std::vector<double> shares;
        double gap;
        std::vector<bool> shown;
    };
    const std::vector<Case> cases = {
        // Three slices far apart: every label.
        {{0.49, 0.02, 0.49}, 4, {true, true, true}},
        // Two small slices side by side at the top: their labels, at 349.2
        // and 356.4 degrees, would cover each other; the earlier one stays.
        {{0.96, 0.02, 0.02}, 4, {true, true, false}},
        // The larger share keeps its label whatever its place.
        {{0.96, 0.015, 0.025}, 4, {true, false, true}},
        // Ten small slices in a row just left of the top, 3.6 degrees (a
        // few pixels) apart: the labels lie side by side, so only the
        // first and the eighth are clear of each other.
        {{0.9, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01}, 4,
         {true, true, false, false, false, false, false, false, true, false, false}},
        // Ten slices of 18 degrees round the left half, from 6 o'clock up
        // to 12: the labels one above the other, but for the third, beside
        // the second near the bottom, and the last, beside the one before
        // it near the top.
        {{0.5, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05}, 4,
         {true, true, false, true, true, true, true, true, true, true, false}},
        {{}, 4, {}},
    };
    for (const Case& c : cases) {
        const std::vector<PieLabelSize> sizes(c.shares.size(), PieLabelSize{40, 16});
        EXPECT_EQ(PieLabelsThatFit(c.shares, sizes, 100, 15, c.gap), c.shown) << c.shares.size();
    }
}

// A gap smaller than the one asked for counts as covering.
TEST(PieLabels, LabelsKeepTheGap) {
    const std::vector<double> shares{0.5, 0.5};
    const std::vector<PieLabelSize> sizes{{40, 16}, {40, 16}};
    // At 90 and 270 degrees the boxes face away from each other, 230 apart.
    EXPECT_EQ(PieLabelsThatFit(shares, sizes, 100, 15, 229), (std::vector<bool>{true, true}));
    EXPECT_EQ(PieLabelsThatFit(shares, sizes, 100, 15, 231), (std::vector<bool>{true, false}));
}

} // namespace
} // namespace tav
