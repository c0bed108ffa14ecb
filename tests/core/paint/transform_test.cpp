// Mirroring, rotating and resizing the picture.
#include "core/paint/mirror.h"
#include "core/paint/resize.h"
#include "core/paint/rotate.h"
#include "paint_test_util.h"

#include <gtest/gtest.h>
#include <set>

namespace tav {
namespace {

using test::RasterRows;
using test::Rows;
using test::TestPicture;

const Rows kLetters{"abcde", "fghij", "klmno"};

// A view of a huge picture over a single row (every row the same pixels), for
// size checks that must refuse before touching the pixels.
struct HugeView {
    std::vector<uint32_t> row;
    Raster32 raster(int w, int h) {
        row.assign(size_t(w), 'x');
        return Raster32{row.data(), w, h, 0};
    }
};

TEST(Mirror, TheRectangleOrTheWholePicture) {
    struct Case { PixelRect area; bool leftRight; Rows expect; };
    for (const auto& c : std::vector<Case>{
             {{1, 0, 4, 2}, true, {"adcbe", "fihgj", "klmno"}},
             {{1, 0, 4, 2}, false, {"aghie", "fbcdj", "klmno"}},
             {{0, 0, 5, 3}, true, {"edcba", "jihgf", "onmlk"}},
             {{0, 0, 5, 3}, false, {"klmno", "fghij", "abcde"}},
             {{3, 1, 9, 9}, true, {"abcde", "fghji", "klmon"}}}) { // clipped to the picture
        TestPicture p(kLetters);
        MirrorRect(p.raster(), c.area, c.leftRight);
        EXPECT_EQ(p.rows(), c.expect) << c.area.left << " " << c.leftRight;
        // The whole picture mirrored into a new one, the old one untouched.
        if (c.area.left == 0 && c.area.right == 5) {
            TestPicture old(kLetters);
            EXPECT_EQ(RasterRows(MirroredPicture(old.raster(), c.leftRight).raster()), c.expect) << c.leftRight;
            EXPECT_EQ(old.rows(), kLetters);
        }
    }
}

TEST(Rotate, QuarterTurnsAreExact) {
    struct Case { int degrees; Rows expect; };
    for (const auto& c : std::vector<Case>{
             {90, {"cf", "be", "ad"}},       // counter-clockwise: the right column goes to the top
             {-270, {"cf", "be", "ad"}},
             {270, {"da", "eb", "fc"}},
             {-90, {"da", "eb", "fc"}},
             {180, {"fed", "cba"}},
             {-180, {"fed", "cba"}},
             {0, {"abc", "def"}},
             {360, {"abc", "def"}}}) {
        TestPicture p(Rows{"abc", "def"});
        PictureResult r = RotatePicture(p.raster(), c.degrees, '#');
        ASSERT_TRUE(r.ok()) << c.degrees;
        EXPECT_EQ(RasterRows(r.picture.raster()), c.expect) << c.degrees;
    }
}

// A picture of many blocks of the turn's work, split into bands on several
// threads, its sides no multiple of a block: every pixel lands where a turn
// by a quarter puts it.
TEST(Rotate, QuarterTurnsOfALargePictureAreExact) {
    TestPicture p(2051, 2101);
    for (size_t i = 0; i < p.px.size(); ++i) p.px[i] = uint32_t(i);
    for (const int degrees : {90, 270}) {
        const PictureResult r = RotatePicture(p.raster(), degrees, 0);
        ASSERT_EQ(r.picture.width(), p.height);
        ASSERT_EQ(r.picture.height(), p.width);
        for (int y = 0; y < r.picture.height(); ++y)
            for (int x = 0; x < r.picture.width(); ++x) {
                const uint32_t want = degrees == 90 ? p.at(p.width - 1 - y, x) : p.at(y, p.height - 1 - x);
                ASSERT_EQ(r.picture.raster().at(x, y), want) << degrees << " " << x << "," << y;
            }
    }
}

TEST(Rotate, OtherAnglesOnlyPickPixelsAndGrowToHoldTheTurnedPicture) {
    TestPicture p(40, 20);
    // Distinct columns and rows: pixel (x, y) has a value of its own.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) p.px[size_t(y) * 40 + x] = 0xFF000000u | uint32_t(y << 8 | x);
    const std::set<uint32_t> colours(p.px.begin(), p.px.end());
    struct Case { int degrees, width, height; };
    // 40 x 20 turned by 30 degrees spans 40 cos 30 + 20 sin 30 = 44.6 by
    // 40 sin 30 + 20 cos 30 = 37.3; by 45 degrees 42.4 both ways.
    for (const auto& c : std::vector<Case>{{30, 45, 38}, {-30, 45, 38}, {45, 43, 43}, {135, 43, 43}}) {
        PictureResult r = RotatePicture(p.raster(), c.degrees, 7);
        ASSERT_TRUE(r.ok()) << c.degrees;
        EXPECT_EQ(r.picture.width(), c.width) << c.degrees;
        EXPECT_EQ(r.picture.height(), c.height) << c.degrees;
        int background = 0;
        const Raster32 o = r.picture.raster();
        for (int y = 0; y < o.height; ++y)
            for (int x = 0; x < o.width; ++x) {
                if (o.at(x, y) == 7) ++background;
                else EXPECT_TRUE(colours.count(o.at(x, y))) << c.degrees << ": " << x << "," << y;
            }
        EXPECT_GT(background, 0) << c.degrees; // the corners
        EXPECT_EQ(o.at(0, 0), 7u) << c.degrees;
    }
}

TEST(Rotate, PositiveAnglesTurnCounterClockwise) {
    // Left half 'L', right half 'R': turned by 80 degrees the right half
    // stands at the top.
    TestPicture p(Rows(20, std::string(10, 'L') + std::string(10, 'R')));
    PictureResult r = RotatePicture(p.raster(), 80, '#');
    ASSERT_TRUE(r.ok());
    const Raster32 o = r.picture.raster();
    EXPECT_EQ(o.at(o.width / 2, o.height / 4), uint32_t('R'));
    EXPECT_EQ(o.at(o.width / 2, 3 * o.height / 4), uint32_t('L'));
    PictureResult back = RotatePicture(p.raster(), -80, '#');
    EXPECT_EQ(back.picture.raster().at(o.width / 2, o.height / 4), uint32_t('L'));
}

TEST(Rotate, AResultBeyondTheLimitsIsRefused) {
    HugeView v;
    PictureResult r = RotatePicture(v.raster(kMaxPatternSide, kMaxPatternSide), 45, 0);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.picture.empty());
}

TEST(Resize, ScalingPicksPixels) {
    struct Case { Rows src; int w, h; Rows expect; };
    for (const auto& c : std::vector<Case>{
             {{"ab", "cd"}, 4, 4, {"aabb", "aabb", "ccdd", "ccdd"}},
             {{"abcd"}, 2, 1, {"ac"}},
             {{"abcde", "fghij", "klmno"}, 3, 2, {"abd", "fgi"}},
             {{"ab"}, 3, 1, {"aab"}}}) {
        TestPicture p(c.src);
        PictureResult r = ScalePicture(p.raster(), c.w, c.h);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(RasterRows(r.picture.raster()), c.expect) << c.src[0];
    }
}

TEST(Resize, CanvasChangeAlignsTheOldPictureOnWhite) {
    using A = CanvasAlign;
    struct Case { int w, h; A ha, va; Rows expect; };
    for (const auto& c : std::vector<Case>{
             {4, 3, A::Start, A::Start, {"ab__", "cd__", "____"}},
             {4, 3, A::Centre, A::Centre, {"_ab_", "_cd_", "____"}},  // (4 - 2) / 2, (3 - 2) / 2 = 0
             {4, 4, A::End, A::Centre, {"____", "__ab", "__cd", "____"}},
             {1, 1, A::End, A::End, {"d"}},
             {1, 2, A::Centre, A::Start, {"a", "c"}}}) { // (1 - 2) / 2 rounds towards zero
        TestPicture p(Rows{"ab", "cd"});
        PictureResult r = ResizeCanvas(p.raster(), c.w, c.h, c.ha, c.va);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(RasterRows(r.picture.raster()), c.expect) << c.w << "x" << c.h;
    }
    // 100 x 50 to 200 x 60, centred both ways: the old picture at (50, 5).
    TestPicture big(100, 50, 'p');
    PictureResult r = ResizeCanvas(big.raster(), 200, 60, A::Centre, A::Centre);
    ASSERT_TRUE(r.ok());
    const Raster32 o = r.picture.raster();
    EXPECT_EQ(o.at(50, 5), uint32_t('p'));
    EXPECT_EQ(o.at(149, 54), uint32_t('p'));
    EXPECT_EQ(o.at(49, 5), kWhitePixel);
    EXPECT_EQ(o.at(150, 54), kWhitePixel);
    EXPECT_EQ(o.at(50, 4), kWhitePixel);
    EXPECT_EQ(o.at(50, 55), kWhitePixel);
}

TEST(Resize, SizesOutsideTheLimitsAreRefused) {
    TestPicture p(Rows{"ab"});
    for (auto [w, h] : std::vector<std::pair<int, int>>{{0, 5}, {5, 0}, {-3, 4}, {kMaxPatternSide + 1, 1}}) {
        EXPECT_FALSE(ScalePicture(p.raster(), w, h).ok()) << w << "x" << h;
        EXPECT_FALSE(ResizeCanvas(p.raster(), w, h, CanvasAlign::Start, CanvasAlign::Start).ok()) << w << "x" << h;
    }
    EXPECT_TRUE(ScalePicture(p.raster(), kMaxPatternSide, 1).ok());
}

TEST(Resize, ProportionalHeight) {
    EXPECT_EQ(ProportionalHeight(100, 50, 33), 16);
    EXPECT_EQ(ProportionalHeight(100, 50, 200), 100);
    EXPECT_EQ(ProportionalHeight(3, 10, 1), 3);
    EXPECT_EQ(ProportionalHeight(3, 10, 0), 0);
    EXPECT_EQ(ProportionalHeight(1, 16384, 2000000000), 2147483647); // kept within int
}

} // namespace
} // namespace tav
