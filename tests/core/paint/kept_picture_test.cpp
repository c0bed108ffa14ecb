// Whole pictures kept for undo: handed over as they are, packed on the pool
// afterwards, given back as taken or unpacked exactly.
#include "core/paint/kept_picture.h"
#include "core/paint/undo_history.h"
#include "paint_test_util.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

bool SamePixels(const Raster32& a, const Raster32& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

TEST(KeptPicture, IsGivenBackAsTakenUntilPacked) {
    Picture32 p = test::LargePattern(1500, 900);
    const uint32_t* bits = p.raster().bits;
    KeptPicture k(7);
    k.Take(std::move(p), std::nullopt);
    EXPECT_EQ(k.layer(), 7u);
    EXPECT_EQ(k.width(), 1500);
    EXPECT_TRUE(k.AsTaken());
    EXPECT_EQ(k.PixelsToPack(), 1500 * 900);
    EXPECT_GE(k.memoryBytes(), size_t(1500 * 900 * 4));
    // The very pixels, no copy.
    EXPECT_EQ(k.Release().raster().bits, bits);
}

// Packed, it holds a fraction of the picture's bytes and gives back every
// pixel, whole or within an area; the picture as taken is gone.
TEST(KeptPicture, PackedIsCompactAndUnpacksExactly) {
    const Picture32 was = test::LargePattern(1500, 900);
    KeptPicture k(1);
    k.Take(Picture32::copyOf(was.raster()), std::nullopt);
    k.Pack();
    k.Finish();
    EXPECT_FALSE(k.AsTaken());
    EXPECT_EQ(k.PixelsToPack(), 0);
    EXPECT_LT(k.memoryBytes(), size_t(1500 * 900)); // under a byte a pixel
    EXPECT_TRUE(SamePixels(k.Copy().raster(), was.raster()));
    Picture32 out = Picture32::filled(1500, 900, 'z');
    k.RestoreArea(out.raster(), {100, 300, 1200, 1000});
    for (int y = 0; y < 900; y += 7)
        for (int x = 0; x < 1500; x += 11) {
            const bool inside = x >= 100 && x < 1200 && y >= 300;
            ASSERT_EQ(out.raster().at(x, y), inside ? was.raster().at(x, y) : uint32_t('z')) << x << "," << y;
        }
}

// Held while it is being packed, it is either as taken or packed whole, and
// gives back the same pixels either way; packing can go on later.
TEST(KeptPicture, HeldWhilePackingGivesBackTheSamePixels) {
    const Picture32 was = test::LargePattern(2000, 1200);
    for (int round = 0; round < 3; ++round) {
        KeptPicture k(1);
        k.Take(Picture32::copyOf(was.raster()), std::nullopt);
        k.Pack();
        k.Hold();
        EXPECT_TRUE(SamePixels(k.Copy().raster(), was.raster()));
        k.Pack();
        k.Finish();
        EXPECT_FALSE(k.AsTaken());
        EXPECT_TRUE(SamePixels(k.Copy().raster(), was.raster()));
    }
}

TEST(KeptPicture, KeepsTheTallyGivenWithIt) {
    Picture32 p = test::LargePattern(900, 120);
    const size_t colors = test::DistinctColors(p.raster());
    ColorTally t = ColorTally::Of(p.raster());
    KeptPicture k(0);
    k.Take(std::move(p), std::move(t));
    std::optional<ColorTally> back = k.TakeTally();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Distinct(), colors);
    EXPECT_FALSE(k.TakeTally().has_value());
}

// A history holds at most its last undo point and its last redo record as
// pictures not packed yet: the step that takes another whole picture waits
// for the others first.
TEST(UndoHistory, FinishPackingLeavesOnlyTheLastPointsAsTaken) {
    test::TestPicture p(1200, 900, 'a');
    UndoHistory h;
    for (uint32_t v = 0; v < 4; ++v) {
        UndoRecord r = UndoRecord::Parts(p.width, p.height, 0);
        r.Keep(p.raster(), {0, 0, p.width, p.height});
        ASSERT_TRUE(r.whole());
        h.Push(std::move(r));
        std::fill(p.px.begin(), p.px.end(), 'b' + v);
    }
    EXPECT_EQ(h.PixelsToPack(), 3 * 1200 * 900);
    h.FinishPacking();
    EXPECT_EQ(h.PixelsToPack(), 0);
    EXPECT_EQ(h.Last()->PixelsToPack(), 1200 * 900);
    EXPECT_LT(h.MemoryBytes(), size_t(2 * 1200 * 900 * 4));
    // The points packed give back their pictures.
    for (char v = 'd'; v >= 'a'; --v) {
        UndoRecord current = UndoRecord::Parts(p.width, p.height, 0);
        current.Keep(p.raster(), {0, 0, p.width, p.height});
        h.Undo(std::move(current)).restore(p.raster());
        EXPECT_EQ(p.at(600, 450), uint32_t(v));
    }
}

} // namespace
} // namespace tav
