/*
 * Tests MergeSelectedLayers on a background and small layers built from text rows. The selected
 * layers are drawn into the lowest selected one, higher over lower. Unselected layers keep their
 * pictures, places and order. A merged layer spans the union of its sources' boxes and covers only
 * where a source covered. A selection with fewer than two distinct valid indices returns false and
 * leaves the list alone.
 */
#include "core/paint/layer_merge.h"
#include "paint_test_util.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using test::RasterRows;
using test::Rows;
using test::TestPicture;

// The picture is copied out of the TestPicture because p and its pixels die on return.
PictureLayer Layer(const Rows& rows, int x, int y) {
    TestPicture p(rows);
    return {Picture32::copyOf(p.raster()), x, y, {}};
}

// Background 4 x 3 and four small layers above it; layer 3 reaches beyond
// layer 2.
std::vector<PictureLayer> FiveLayers() {
    std::vector<PictureLayer> l;
    l.push_back(Layer({"....", "....", "...."}, 0, 0));
    l.push_back(Layer({"b"}, 0, 0));
    l.push_back(Layer({"cc"}, 1, 1));
    l.push_back(Layer({"dd"}, 2, 1));
    l.push_back(Layer({"e"}, 3, 2));
    return l;
}

TEST(LayerMerge, MergesFromTheHighestSelectedDownAndLeavesTheOthers) {
    std::vector<PictureLayer> l = FiveLayers();
    // 3 goes into 2, then 2 into 0; 1 and 4 stay as they are.
    ASSERT_TRUE(MergeSelectedLayers(l, {3, 0, 2}));
    ASSERT_EQ(l.size(), 3u);
    // Column 2 of row 1 is 'd', not 'c', because layer 3 is drawn over layer 2's second pixel.
    EXPECT_EQ(RasterRows(l[0].picture.raster()), (Rows{"....", ".cdd", "...."}));
    EXPECT_EQ(RasterRows(l[1].picture.raster()), Rows{"b"});
    EXPECT_EQ(RasterRows(l[2].picture.raster()), Rows{"e"});
    EXPECT_EQ(l[2].x, 3);
    EXPECT_EQ(l[2].y, 2);
}

TEST(LayerMerge, TwoLayersAboveTheBackgroundMergeIntoOneHoldingBoth) {
    std::vector<PictureLayer> l = FiveLayers();
    // The union of cc at (1,1) and e at (3,2) spans x 1..3 and y 1..2. That gives a 3 x 2 layer at
    // (1,1) with e at local (2,1).
    ASSERT_TRUE(MergeSelectedLayers(l, {2, 4}));
    ASSERT_EQ(l.size(), 4u);
    const PictureLayer& m = l[2];
    EXPECT_EQ(m.x, 1);
    EXPECT_EQ(m.y, 1);
    ASSERT_EQ(m.picture.width(), 3);
    ASSERT_EQ(m.picture.height(), 2);
    const Raster32 r = m.picture.raster();
    EXPECT_EQ(r.at(0, 0), uint32_t('c'));
    EXPECT_EQ(r.at(1, 0), uint32_t('c'));
    EXPECT_EQ(r.at(2, 1), uint32_t('e'));
    // Neither layer covered the rest: it lets the layers below show.
    EXPECT_TRUE(m.covers(0, 0));
    EXPECT_TRUE(m.covers(2, 1));
    EXPECT_FALSE(m.covers(2, 0));
    EXPECT_FALSE(m.covers(0, 1));
    EXPECT_EQ(RasterRows(l[3].picture.raster()), Rows{"dd"}); // layer 3 untouched, now index 3
    // Only covered pixels reach the background, so (3,1) keeps its '.'. The unselected dd stays a
    // layer of its own.
    ASSERT_TRUE(MergeSelectedLayers(l, {0, 2}));
    EXPECT_EQ(RasterRows(l[0].picture.raster()), (Rows{"....", ".cc.", "...e"}));
}

TEST(LayerMerge, MergingEveryLayerLeavesThePictureAsSeen) {
    std::vector<PictureLayer> l = FiveLayers();
    ASSERT_TRUE(MergeSelectedLayers(l, {0, 1, 2, 3, 4}));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(RasterRows(l[0].picture.raster()), (Rows{"b...", ".cdd", "...e"}));
}

TEST(LayerMerge, FewerThanTwoSelectedChangesNothing) {
    // Duplicates and out-of-range indices are ignored, so each list here holds fewer than two
    // distinct valid layers.
    for (const std::vector<int>& sel : std::vector<std::vector<int>>{{}, {2}, {2, 2}, {2, 9, -1}}) {
        std::vector<PictureLayer> l = FiveLayers();
        EXPECT_FALSE(MergeSelectedLayers(l, sel));
        EXPECT_EQ(l.size(), 5u);
    }
    std::vector<PictureLayer> l = FiveLayers();
    // This reduces to {1, 4}. b at (0,0) and e at (3,2) span a 4 x 3 layer, which takes index 1.
    EXPECT_TRUE(MergeSelectedLayers(l, {4, 4, 1, 7}));
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[1].x, 0);
    EXPECT_EQ(l[1].picture.width(), 4); // 'b' and 'e' in one layer
    EXPECT_EQ(l[1].picture.height(), 3);
}

} // namespace
} // namespace tav
