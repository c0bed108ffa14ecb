/*
 * Checks picture snapshots and the undo history. Snapshots must restore exactly and stay compact,
 * and area restores must stay inside their rectangle. The history keeps fifty points, moves each
 * replaced picture between undo and redo, and drops redo when a new point is pushed. Point and
 * Restored build and read whole-picture records for these checks.
 */
#include "core/paint/undo_history.h"
#include "paint_test_util.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using test::TestPicture;

PictureSnapshot Snap(TestPicture& p) { return PictureSnapshot::capture(p.raster()); }
// An undo point of the whole picture, as a command that changes every
// pixel takes it.
UndoRecord Point(TestPicture& p) {
    UndoRecord r = UndoRecord::Parts(p.width, p.height, 0);
    r.Keep(p.raster(), {0, 0, p.width, p.height});
    return r;
}
uint32_t Restored(const UndoRecord& s) {
    // Restores into a fresh picture of the record's size and reads back pixel (0, 0), which in
    // these tests holds the picture's single value.
    TestPicture out(s.width(), s.height());
    s.restore(out.raster());
    return out.at(0, 0);
}

TEST(PictureSnapshot, RoundTripsPicturesOfFewAndManyColors) {
    TestPicture few(301, 7);
    // Runs of five equal pixels over 17 opaque colours make the kind of picture that must pack
    // below a byte per pixel.
    for (int i = 0; i < int(few.px.size()); ++i) few.px[i] = 0xFF000000u | uint32_t((i / 5) % 17) * 0x010203u;
    TestPicture many(300, 4);
    for (int i = 0; i < int(many.px.size()); ++i) many.px[i] = uint32_t(i) * 2654435761u;
    for (TestPicture* p : {&few, &many}) {
        PictureSnapshot s = Snap(*p);
        // The target starts from another value, so restore has to write every pixel for the
        // comparison to pass.
        TestPicture out(p->width, p->height, 0xDEAD);
        s.restore(out.raster());
        EXPECT_EQ(out.px, p->px);
    }
    EXPECT_LT(Snap(few).memoryBytes(), few.px.size()); // under a byte per pixel
}

TEST(PictureSnapshot, PalettePictureStaysWithinOneByteAndABitPerPixel) {
    TestPicture p(1000, 100);
    // 7919 is odd, so neighbouring pixels always differ while all 256 values occur.
    for (size_t i = 0; i < p.px.size(); ++i) p.px[i] = uint32_t((i * 7919) % 256); // no runs at all
    PictureSnapshot s = Snap(p);
    EXPECT_LE(s.memoryBytes(), p.px.size() + p.px.size() / 64 + 8192);
    TestPicture out(p.width, p.height);
    s.restore(out.raster());
    EXPECT_EQ(out.px, p.px);
}

TEST(PictureSnapshot, AreaRestoreTouchesOnlyTheArea) {
    TestPicture p(8, 6, 'a');
    PictureSnapshot s = Snap(p);
    std::fill(p.px.begin(), p.px.end(), 'b');
    // The rectangle runs past the 8-wide picture. Only columns 2..7 of rows 1 and 2 come back, so
    // right and bottom are exclusive and clipped.
    RestoreSnapshotArea(s, p.raster(), {2, 1, 20, 3});
    EXPECT_EQ(p.rows(), (std::vector<std::string>{"bbbbbbbb", "bbaaaaaa", "bbaaaaaa", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb"}));
    TestPicture other(3, 3, 'b');
    RestoreSnapshotArea(s, other.raster(), {0, 0, 3, 3}); // other size: nothing
    EXPECT_EQ(other.at(1, 1), uint32_t('b'));
}

TEST(UndoHistory, KeepsTheLastFiftyAndRedoNeverLosesAnEdit) {
    TestPicture p(2, 2, 0);
    UndoHistory h;
    // 51 edits: picture value v, undo point taken before each change.
    for (uint32_t v = 1; v <= 51; ++v) {
        h.Push(Point(p));
        std::fill(p.px.begin(), p.px.end(), v);
    }
    EXPECT_EQ(h.UndoCount(), 50u);
    uint32_t cur = 51;
    while (h.CanUndo()) {
        // Undo takes the current picture as the redo point and hands back the older record to
        // restore.
        UndoRecord s = h.Undo(Point(p));
        s.restore(p.raster());
        EXPECT_EQ(p.at(0, 0), --cur);
    }
    EXPECT_EQ(cur, 1u); // picture 0 is beyond the limit
    while (h.CanRedo()) {
        h.Redo(Point(p)).restore(p.raster());
        EXPECT_EQ(p.at(0, 0), ++cur);
    }
    EXPECT_EQ(cur, 51u);
    // Redo kept every replaced picture undoable.
    EXPECT_EQ(h.UndoCount(), 50u);
    h.Undo(Point(p)).restore(p.raster());
    EXPECT_EQ(p.at(0, 0), 50u);
}

TEST(UndoHistory, NewPointClearsRedoAndUndoAfterRedoReturns) {
    TestPicture p(1, 1, 'a');
    UndoHistory h;
    h.Push(Point(p));
    p.px[0] = 'b';
    h.Undo(Point(p)).restore(p.raster());
    EXPECT_EQ(p.px[0], uint32_t('a'));
    h.Redo(Point(p)).restore(p.raster());
    EXPECT_EQ(p.px[0], uint32_t('b'));
    h.Undo(Point(p)).restore(p.raster());
    EXPECT_EQ(p.px[0], uint32_t('a'));
    EXPECT_TRUE(h.CanRedo());
    // Pushing after an undo drops the redo point, and Last is this new point, holding 'a'.
    h.Push(Point(p));
    EXPECT_FALSE(h.CanRedo());
    EXPECT_EQ(Restored(*h.Last()), uint32_t('a'));
}

} // namespace
} // namespace tav
