#include "core/paint/repeat_view.h"
#include "paint_test_util.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using test::RasterRows;
using test::Rows;
using test::TestPicture;

TEST(RepeatView, TileXAndTileYCountWithinTheTile) {
    const RepeatView across{true, true, false, 10, 8};
    const RepeatView both{true, true, true, 10, 8};
    const RepeatView off{false, true, true, 10, 8};
    struct Case { RepeatView v; int x, y, tx, ty; };
    for (const auto& c : std::vector<Case>{
             {across, 16, 5, 6, 5},  // column 16 of a 30-wide view is column 6
             {across, 20, 20, 10, 20}, // a remainder of 0 is the tile width; rows unchanged
             {across, 1, 1, 1, 1},
             {across, 30, 8, 10, 8},
             {both, 11, 9, 1, 1},
             {both, 24, 16, 4, 8},
             {off, 16, 20, 16, 20}}) {
        EXPECT_EQ(TileX(c.v, c.x), c.tx) << c.x;
        EXPECT_EQ(TileY(c.v, c.y), c.ty) << c.y;
    }
}

TEST(RepeatView, OnlyTheCentreTileIsEditable) {
    const RepeatView across{true, true, false, 10, 8};
    const RepeatView down{true, false, true, 10, 8};
    const RepeatView both{true, true, true, 10, 8};
    struct Case { RepeatView v; int x, y; bool editable; };
    for (const auto& c : std::vector<Case>{
             {RepeatView{}, -5, 100, true},
             {across, 10, 0, true}, {across, 19, 7, true}, {across, 9, 3, false}, {across, 20, 3, false},
             {across, 15, -2, true},  // rows do not repeat: a press above the picture still draws what falls inside
             {down, 3, 8, true}, {down, 3, 16, false}, {down, 3, 7, false},
             {both, 10, 8, true}, {both, 19, 15, true}, {both, 15, 3, false}, {both, 3, 12, false}}) {
        EXPECT_EQ(InEditableTile(c.v, c.x, c.y), c.editable) << c.x << "," << c.y;
    }
}

TEST(RepeatView, CopiesAroundTheCentreAreDarkenedBy50) {
    const uint32_t a = 0x12000000u | 100u << 16 | 30u << 8 | 200u;   // top byte kept
    const uint32_t b = 0xFF000000u | 60u << 16 | 255u << 8 | 49u;
    const uint32_t da = 0x12000000u | 50u << 16 | 0u << 8 | 150u;     // 30 - 50 clamps at 0
    const uint32_t db = 0xFF000000u | 10u << 16 | 205u << 8 | 0u;
    TestPicture p(2, 1);
    p.px = {a, b};
    struct Case { bool across, down; int w, h; std::vector<uint32_t> px; };
    for (const auto& c : std::vector<Case>{
             {true, false, 6, 1, {da, db, a, b, da, db}},
             {false, true, 2, 3, {da, db, a, b, da, db}},
             {true, true, 6, 3, {da, db, da, db, da, db, da, db, a, b, da, db, da, db, da, db, da, db}},
             {false, false, 2, 1, {a, b}}}) {
        PictureResult r = MakeRepeatPreview(p.raster(), c.across, c.down);
        ASSERT_TRUE(r.ok());
        const Raster32 o = r.picture.raster();
        ASSERT_EQ(o.width, c.w);
        ASSERT_EQ(o.height, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                EXPECT_EQ(o.at(x, y), c.px[size_t(y) * c.w + x]) << c.across << c.down << " " << x << "," << y;
    }
}

TEST(RepeatView, LeavingKeepsTheCentreTile) {
    TestPicture tiled(Rows{"aaabbbccc", "aaabbbccc", "dddXYZfff", "dddUVWfff", "ggghhhiii", "ggghhhiii"});
    PictureResult both = ExtractTile(tiled.raster(), {true, true, true, 3, 2});
    ASSERT_TRUE(both.ok());
    EXPECT_EQ(RasterRows(both.picture.raster()), (Rows{"XYZ", "UVW"}));
    TestPicture row(Rows{"abcXYZdef"});
    PictureResult across = ExtractTile(row.raster(), {true, true, false, 3, 1});
    EXPECT_EQ(RasterRows(across.picture.raster()), Rows{"XYZ"});
    // A view picture smaller than the tiles expects is cut, never read past.
    TestPicture small(Rows{"abcdX"});
    PictureResult cut = ExtractTile(small.raster(), {true, true, false, 3, 1});
    ASSERT_TRUE(cut.ok());
    EXPECT_EQ(RasterRows(cut.picture.raster()), Rows{"dX"});
}

TEST(RepeatView, EnteringAndLeavingGivesBackThePicture) {
    TestPicture p(Rows{"abcd", "efgh", "ijkl"});
    for (auto [across, down] : std::vector<std::pair<bool, bool>>{{true, false}, {false, true}, {true, true}}) {
        PictureResult tiled = MakeRepeatPreview(p.raster(), across, down);
        ASSERT_TRUE(tiled.ok());
        PictureResult back = ExtractTile(tiled.picture.raster(), {true, across, down, 4, 3});
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(RasterRows(back.picture.raster()), p.rows());
    }
}

TEST(RepeatView, ATiledPictureBeyondTheLimitsIsRefused) {
    std::vector<uint32_t> row(size_t(kMaxPatternSide), 'x');
    const Raster32 wide{row.data(), kMaxPatternSide / 3 + 1, 1, 0};
    EXPECT_FALSE(MakeRepeatPreview(wide, true, false).ok());
    EXPECT_TRUE(MakeRepeatPreview(wide, false, true).ok());
    const Raster32 fits{row.data(), kMaxPatternSide / 3, 1, 0};
    EXPECT_TRUE(MakeRepeatPreview(fits, true, false).ok());
    const Raster32 tall{row.data(), 2, kMaxPatternSide / 3 + 1, 0};
    PictureResult r = MakeRepeatPreview(tall, false, true);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.refusal.find("16384"), std::string::npos);
}

TEST(RepeatView, PreviewTilesSqueezesWiderAndCutsTaller) {
    struct Case { Rows src; int w, h; Rows expect; };
    for (const auto& c : std::vector<Case>{
             {{"ab", "cd"}, 5, 3, {"ababa", "cdcdc", "ababa"}},
             {{"abcd", "efgh", "ijkl"}, 2, 2, {"ac", "eg"}},  // 4 columns into 2, the top 2 rows
             {{"abc"}, 3, 2, {"abc", "abc"}}}) {
        TestPicture p(c.src);
        PictureResult r = TilePreview(p.raster(), c.w, c.h);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(RasterRows(r.picture.raster()), c.expect) << c.src[0];
    }
    TestPicture p(Rows{"ab"});
    EXPECT_FALSE(TilePreview(p.raster(), 0, 3).ok());
    EXPECT_FALSE(TilePreview(p.raster(), 3, -1).ok());
}

} // namespace
} // namespace tav
