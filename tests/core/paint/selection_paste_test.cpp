/*
 * Checks how a pattern is pasted into a target rectangle of a picture whose new pixels are 0,
 * shown as '.'. PasteIntoRect repeats the pattern from the target's own top-left corner and cuts
 * it at the right and bottom. It copies all pixels, skips pattern pixels equal to the key, or
 * writes only onto picture pixels equal to the key, and it is refused for a target that misses the
 * picture or is empty. StretchIntoRect scales the source to the target by picking whole pixels.
 */
#include "core/paint/selection_paste.h"
#include "paint_test_util.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using test::Rows;
using test::TestPicture;

// The target is 10 x 6 from (1, 1), so the 4 x 4 pattern shows 2.5 times across and 1.5 times
// down, and the border stays '.'.
TEST(SelectionPaste, ASmallerPatternRepeatsFromTheTargetsCorner) {
    TestPicture p(12, 8);
    TestPicture pattern(Rows{"ABCD", "EFGH", "IJKL", "MNOP"});
    ASSERT_TRUE(PasteIntoRect(p.raster(), {1, 1, 11, 7}, pattern.raster(), PasteMode::All, 0));
    EXPECT_EQ(p.rows(), (Rows{"............",
                              ".ABCDABCDAB.",
                              ".EFGHEFGHEF.",
                              ".IJKLIJKLIJ.",
                              ".MNOPMNOPMN.",
                              ".ABCDABCDAB.",
                              ".EFGHEFGHEF.",
                              "............"}));
}

// Picture pixel (x, y) inside the target shows pattern pixel (x - 1, y - 1): the pattern is not
// scaled, and its columns past 9 and rows past 5 are unused.
TEST(SelectionPaste, ALargerPatternIsCutAtTheRightAndBottom) {
    TestPicture p(12, 8);
    TestPicture pattern(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) pattern.px[size_t(y) * 20 + x] = uint32_t('a' + (x + 3 * y) % 26);
    ASSERT_TRUE(PasteIntoRect(p.raster(), {1, 1, 11, 7}, pattern.raster(), PasteMode::All, 0));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool inside = x >= 1 && x < 11 && y >= 1 && y < 7;
            EXPECT_EQ(p.at(x, y), inside ? uint32_t('a' + (x - 1 + 3 * (y - 1)) % 26) : 0u) << x << "," << y;
        }
}

// In the cases with the key 0xFF000000, '.' in the pattern and K in the picture still match the
// key: only the low 24 bits are compared.
TEST(SelectionPaste, TheThreeModesWithAKeyColor) {
    struct Case { PasteMode mode; uint32_t key; std::string picture, pattern, expect; };
    const uint32_t K = 'K';
    for (const auto& c : std::vector<Case>{
             {PasteMode::All, K, "aKbKc", "KxKyz", "KxKyz"},
             {PasteMode::AllButKey, K, "aKbKc", "KxKyz", "axbyz"},  // K of the pattern is transparent
             {PasteMode::OntoKey, K, "aKbKc", "KxKyz", "axbyc"},    // only onto K of the picture
             {PasteMode::AllButKey, kWhitePixel, "abcd", "._._", ".b.d"}, // black is pasted as black
             {PasteMode::OntoKey, kWhitePixel, "_a_.", "wxyz", "way."},   // black stays, whatever the key
             {PasteMode::AllButKey, 0xFF000000u, "abcd", ".x.y", "axcy"}, // the transparent paste; top byte ignored
             {PasteMode::OntoKey, 0xFF000000u | K, "aKbK", "wxyz", "axbz"}}) {
        TestPicture p(Rows{c.picture});
        TestPicture pattern(Rows{c.pattern});
        ASSERT_TRUE(PasteIntoRect(p.raster(), {0, 0, p.width, 1}, pattern.raster(), c.mode, c.key));
        EXPECT_EQ(p.rows(), Rows{c.expect}) << int(c.mode) << " " << c.picture;
    }
}

// The target starts at column -2, so picture column 0 shows pattern column 2 ('C'), and the tiling
// wraps to 'A' at column 2.
TEST(SelectionPaste, ATargetBeyondThePictureIsClippedButTilesFromItsOwnCorner) {
    TestPicture p(Rows{"...."});
    TestPicture pattern(Rows{"ABCD"});
    ASSERT_TRUE(PasteIntoRect(p.raster(), {-2, 0, 3, 1}, pattern.raster(), PasteMode::All, 0));
    EXPECT_EQ(p.rows(), Rows{"CDA."});
    // A target wholly right of the 4-wide picture, and a target 0 wide, are both refused and
    // change nothing.
    EXPECT_FALSE(PasteIntoRect(p.raster(), {5, 0, 8, 1}, pattern.raster(), PasteMode::All, 0));
    EXPECT_FALSE(PasteIntoRect(p.raster(), {0, 0, 0, 1}, pattern.raster(), PasteMode::All, 0));
    EXPECT_EQ(p.rows(), Rows{"CDA."});
}

// Each target pixel takes one source pixel. For example, 4 columns squeezed into 2 pick columns 0
// and 2 ("AC"), and 3 rows into 2 pick rows 0 and 1.
TEST(SelectionPaste, StretchedPastePicksPixelsWithoutBlending) {
    struct Case { Rows src; PixelRect target; Rows expect; };
    for (const auto& c : std::vector<Case>{
             {{"AB", "CD"}, {0, 0, 4, 4}, {"AABB", "AABB", "CCDD", "CCDD"}},
             {{"ABCD"}, {0, 0, 2, 1}, {"AC.."}},
             {{"ABC"}, {1, 0, 3, 1}, {".AB."}},
             {{"ABCD", "EFGH", "IJKL"}, {0, 0, 4, 2}, {"ABCD", "EFGH"}},   // rows 0 and 1 of 3
             {{"AB"}, {0, 0, 4, 2}, {"AABB", "AABB"}}}) {
        TestPicture src(c.src);
        TestPicture p(4, int(c.expect.size()));
        ASSERT_TRUE(StretchIntoRect(p.raster(), c.target, src.raster()));
        EXPECT_EQ(p.rows(), c.expect) << c.src[0];
    }
    TestPicture p(4, 1);
    TestPicture src(Rows{"AB"});
    EXPECT_FALSE(StretchIntoRect(p.raster(), {2, 0, 2, 1}, src.raster()));
}

} // namespace
} // namespace tav
