// The modified flag after undo and redo once the picture was stored: the
// document is modified exactly when its history stands elsewhere than where
// the picture was stored.
#include "core/paint/pattern_document.h"

#include "paint_test_util.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using test::PictureOf;

// One edit step that writes c at (x, 0).
void Draw(PatternDocument& doc, int x, char c) {
    doc.EditStep([&](const Raster32& r) { r.at(x, 0) = uint32_t(c); });
}

void Loaded(PatternDocument& doc) { doc.SetPicture(PictureOf({"....", "...."})); }

TEST(PatternDocumentStored, UndoAndRedoAroundTheStoredPointSetTheFlag) {
    PatternDocument doc;
    Loaded(doc);
    Draw(doc, 0, 'a');
    Draw(doc, 1, 'b');
    doc.MarkStored();
    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(doc.IsModified()); // the picture the library no longer holds
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.Redo());
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.Redo());
    EXPECT_FALSE(doc.IsModified()); // back where it was stored
    // A step after an undo leaves the stored point for good.
    ASSERT_TRUE(doc.Undo());
    Draw(doc, 1, 'c');
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(doc.IsModified()); // 'a' alone: never stored
    ASSERT_TRUE(doc.Redo());
    EXPECT_TRUE(doc.IsModified());
}

TEST(PatternDocumentStored, StoredWithNoStepUndoneBeyondTheLimitIsModified) {
    PatternDocument doc;
    Loaded(doc);
    doc.MarkStored();
    // One step more than the history keeps: undoing all it keeps still
    // leaves the first step in the picture.
    for (size_t i = 0; i <= UndoHistory::kDefaultLimit; ++i) Draw(doc, int(i % 4), char('a' + i % 20));
    while (doc.Undo()) EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.Pixel(0, 0), uint32_t('a'));
}

TEST(PatternDocumentStored, StepsInTheRepeatViewCountFromWhereTheViewWasEntered) {
    PatternDocument doc;
    Loaded(doc);
    Draw(doc, 0, 'a');
    doc.MarkStored();
    ASSERT_EQ(doc.EnterRepeatView(true, false), "");
    Draw(doc, 1, 'b');
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.Undo());
    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(doc.Redo());
    doc.LeaveRepeatView();
    ASSERT_TRUE(doc.Undo());
    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(doc.IsModified());
}

// A loaded picture is the one stored: undo back to it leaves the document
// unmodified, and a layer command is a step like any other.
TEST(PatternDocumentStored, ALoadedPictureCountsAsStoredAndLayerCommandsAreSteps) {
    PatternDocument doc;
    Loaded(doc);
    Draw(doc, 0, 'a');
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.Undo());
    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(doc.Redo());
    EXPECT_TRUE(doc.IsModified());
    doc.MarkStored();
    doc.AddLayer({PictureOf({"x"}), 1, 1});
    EXPECT_TRUE(doc.IsModified());
    doc.BeginLayerDrag();
    doc.DragLayer(2, 1);
    doc.EndEdit();
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(doc.IsModified()); // the layer is still there
    ASSERT_TRUE(doc.Undo());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.LayerCount(), 1);
}

} // namespace
} // namespace tav
