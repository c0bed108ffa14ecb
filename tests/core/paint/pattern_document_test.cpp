#include "core/paint/color_count.h"
#include "core/paint/pattern_document.h"
#include "paint_test_util.h"
#include "support/scripted_ui.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace tav {
namespace {

using test::Rows;
using test::PictureOf;
using test::RasterRows;

// A 20 x 10 picture of two colours in a checker.
Picture32 Checker(int w = 20, int h = 10) {
    Picture32 p = Picture32::allocate(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.raster().at(x, y) = (x + y) % 2 ? 'r' : 'b';
    return p;
}

// Writes down what the document reports, in order.
struct Recorder : PatternDocumentObserver {
    std::vector<std::string> heard;
    void pictureChanged(std::optional<PixelRect> area) override {
        heard.push_back(area ? "changed " + std::to_string(area->left) + "," + std::to_string(area->top) + "," +
                                   std::to_string(area->right) + "," + std::to_string(area->bottom)
                             : "changed");
    }
    void pictureReplaced() override { heard.push_back("replaced"); }
    void selectionChanged(bool finished) override { heard.push_back(finished ? "selection" : "selecting"); }
    void modifiedChanged() override { heard.push_back("modified"); }
    void currentLayerChanged() override { heard.push_back("layer"); }
};

TEST(PatternDocument, EditStepTakesTheUndoPointMarksModifiedAndReportsInThatOrder) {
    PatternDocument doc;
    doc.SetPicture(PictureOf({"....", "...."}));
    Recorder r;
    r.observe(&doc);
    const uint64_t revision = doc.Revision();
    doc.EditStep([](const Raster32& px) { px.at(1, 0) = 'x'; });
    EXPECT_EQ(r.heard, (std::vector<std::string>{"modified", "changed"}));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.History().UndoCount(), 1u);
    EXPECT_GT(doc.Revision(), revision);
    EXPECT_EQ(RasterRows(doc.Raster()), (Rows{".x..", "...."}));
    // A stroke that goes on reports its area; an empty area is no change.
    r.heard.clear();
    doc.Changed({1, 0, 3, 2});
    doc.Changed({2, 2, 2, 5});
    EXPECT_EQ(r.heard, (std::vector<std::string>{"changed 1,0,3,2"}));
    // Undo restores the picture before the step: the one loaded.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(RasterRows(doc.Raster()), (Rows{"....", "...."}));
    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(RasterRows(doc.Raster()), (Rows{".x..", "...."}));
}

TEST(PatternDocument, UndoKeepsFiftyPointsAndRedoReturnsEveryStep) {
    PatternDocument doc;
    doc.SetPicture(Picture32::filled(20, 10, 0));
    for (uint32_t i = 1; i <= 51; ++i) doc.EditStep([i](const Raster32& r) { r.at(0, 0) = i; });
    int undone = 0;
    while (doc.Undo()) {
        ++undone;
        EXPECT_EQ(doc.Pixel(0, 0), uint32_t(51 - undone));
    }
    EXPECT_EQ(undone, 50);
    int redone = 0;
    while (doc.Redo()) ++redone;
    EXPECT_EQ(redone, 50);
    EXPECT_EQ(doc.Pixel(0, 0), 51u);
    // A command that made a picture of another size is undone to the old size.
    doc.ReplaceStep(Checker(5, 4));
    EXPECT_EQ(doc.Width(), 5);
    EXPECT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Width(), 20);
    EXPECT_EQ(doc.Height(), 10);
    EXPECT_EQ(doc.Pixel(0, 0), 51u);
}

TEST(PatternDocument, LoadingStartsAfreshAndRestoreTouchedErasesARubberBand) {
    PatternDocument doc;
    doc.SetPicture(PictureOf({"....", "...."}));
    doc.BeginEdit();
    doc.Touch({0, 0, 4, 2});
    doc.Raster().at(0, 0) = 'a';
    doc.Raster().at(3, 1) = 'b';
    doc.RestoreTouched({0, 0, 2, 2});
    EXPECT_EQ(RasterRows(doc.Raster()), (Rows{"....", "...b"}));
    doc.EndEdit();
    doc.SetSelection(RectSelection(0, 0, 1, 1, 4, 2));
    Recorder r;
    r.observe(&doc);
    doc.SetPicture(PictureOf({"ab", "cd", "ef"}));
    EXPECT_EQ(r.heard, (std::vector<std::string>{"selection", "replaced", "modified"}));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.HasSelection());
    EXPECT_FALSE(doc.History().CanUndo());
    EXPECT_EQ(doc.Width(), 2);
    EXPECT_EQ(doc.Height(), 3);
}

TEST(PatternDocument, LayersShowAtTheirPlaceAndMergeOntoTheBackground) {
    PatternDocument doc;
    doc.SetPicture(Checker());
    Recorder r;
    r.observe(&doc);
    EXPECT_EQ(doc.AddLayer({Picture32::filled(3, 2, 'g'), 4, 4, {}}), 1);
    EXPECT_EQ(r.heard, (std::vector<std::string>{"modified", "replaced", "layer"}));
    EXPECT_EQ(doc.CurrentLayer(), 1);
    EXPECT_EQ(doc.Pixel(5, 5), uint32_t('g'));
    doc.BeginLayerDrag();
    doc.DragLayer(7, 6);
    doc.EndEdit();
    EXPECT_EQ(doc.Pixel(5, 5), uint32_t('b'));
    // A layer clear in places (left by merging layers) shows what is under it.
    Picture32 half = Picture32::filled(2, 1, 'm');
    half.raster().at(1, 0) = kClearPixel;
    doc.AddLayer({std::move(half), 0, 0});
    EXPECT_EQ(doc.Pixel(0, 0), uint32_t('m'));
    EXPECT_EQ(doc.Pixel(1, 0), uint32_t('r'));
    // Beyond the background nothing counts, a layer hanging out included.
    doc.AddLayer({Picture32::filled(4, 4, 'o'), 18, 8, {}});
    EXPECT_EQ(doc.Pixel(20, 8), 0u);

    std::vector<std::string> want = RasterRows(Checker().raster());
    for (int y = 6; y < 8; ++y) want[size_t(y)].replace(7, 3, "ggg");
    want[0][0] = 'm';
    want[8].replace(18, 2, "oo");
    want[9].replace(18, 2, "oo");
    const MergedPicture merged = doc.Merged();
    EXPECT_EQ(RasterRows(merged.raster), want);
    EXPECT_EQ(doc.LayerCount(), 4);
    doc.MergeLayers();
    EXPECT_EQ(doc.LayerCount(), 1);
    EXPECT_EQ(doc.CurrentLayer(), 0);
    EXPECT_EQ(RasterRows(doc.Raster()), want);
    // One layer: the merged picture is the background itself, no copy.
    EXPECT_EQ(doc.Merged().raster.bits, doc.Raster().bits);
}

TEST(PatternDocument, BitmapIsReadAsItIsAndConvertedOnlyWhenDrawnOn) {
    for (PixelFormat format : {PixelFormat::pf8bit, PixelFormat::pf24bit}) {
        SCOPED_TRACE(int(format));
        const auto b = test::BlockBitmap(format);
        PatternDocument doc;
        doc.SetBitmap(b);
        EXPECT_EQ(doc.Width(), 23);
        EXPECT_EQ(doc.Height(), 17);
        EXPECT_EQ(doc.BackgroundBitmap(), b.get());
        for (auto [x, y] : {std::pair{2, 1}, {22, 16}, {9, 4}}) EXPECT_EQ(doc.Pixel(x, y), RasterPixel(b->pixel(x, y)));
        EXPECT_EQ(b.use_count(), 2) << "read without converting";
        // Drawing converts it, exactly, and lets the bitmap go.
        const Raster32 r = doc.Raster();
        EXPECT_EQ(doc.BackgroundBitmap(), nullptr);
        EXPECT_EQ(b.use_count(), 1);
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 23; ++x) ASSERT_EQ(r.at(x, y), RasterPixel(b->pixel(x, y))) << x << "," << y;
        const MergedPicture back = doc.Merged();
        for (auto [x, y] : {std::pair{0, 0}, {22, 16}}) EXPECT_EQ(RasterColor(back.raster.at(x, y)), b->pixel(x, y));
    }
}

// The pixels of a loaded face are made when first drawn on, in the busy
// state (a large face takes a second or more), and only then.
TEST(PatternDocument, ThePixelsOfALoadedFaceAreMadeInTheBusyState) {
    PatternDocument doc;
    doc.SetBitmap(test::BlockBitmap(PixelFormat::pf8bit));
    test::Ui().reset();
    doc.Raster();
    EXPECT_EQ(test::Ui().busyEntries, 1);
    EXPECT_EQ(test::Ui().busyDepth, 0);
    doc.Raster();
    doc.EditStep({0, 0, 1, 1}, [](const Raster32& r) { r.at(0, 0) = 0xFF000000u; });
    EXPECT_EQ(test::Ui().busyEntries, 1);
}

TEST(PatternDocument, SelectionMovesKeepItsShapeAndTheRectangleCommandsUseItsBox) {
    PatternDocument doc;
    doc.SetPicture(Checker());
    Recorder r;
    r.observe(&doc);
    EXPECT_FALSE(doc.SelectionRect());
    doc.SetSelection(PolygonSelection({{2, 2}, {8, 2}, {8, 6}}, 20, 10), false);
    const Selection before = doc.GetSelection();
    doc.MoveSelection(before.box.left + 3, before.box.top + 1, true);
    EXPECT_EQ(r.heard, (std::vector<std::string>{"selecting", "selection"}));
    const Selection& after = doc.GetSelection();
    EXPECT_EQ(after.mask, before.mask);
    EXPECT_EQ(after.box.left, before.box.left + 3);
    EXPECT_EQ(after.box.bottom, before.box.bottom + 1);
    ASSERT_TRUE(doc.SelectionRect());
    EXPECT_EQ(doc.SelectionRect()->right, after.box.right);
    r.heard.clear();
    doc.ClearSelection();
    doc.ClearSelection(); // nothing to clear: nothing heard
    EXPECT_EQ(r.heard, (std::vector<std::string>{"selection"}));
    // With the repeat view off every pixel of the picture may be drawn on.
    EXPECT_TRUE(doc.Editable(0, 0));
    EXPECT_TRUE(doc.Editable(19, 9));
    EXPECT_FALSE(doc.Editable(20, 0));
    EXPECT_FALSE(doc.Editable(0, -1));
}

TEST(PatternDocument, DocumentAndObserversMayGoInEitherOrder) {
    auto doc = std::make_unique<PatternDocument>();
    auto first = std::make_unique<Recorder>();
    Recorder second;
    first->observe(doc.get());
    second.observe(doc.get());
    first.reset(); // an observer gone is no longer told
    doc->MarkStored();
    EXPECT_EQ(second.heard, (std::vector<std::string>{"modified"}));
    doc.reset();
    EXPECT_EQ(second.observed(), nullptr);

    // An observer that stops observing while it is told is told no more.
    PatternDocument other;
    struct Leaver : Recorder {
        void modifiedChanged() override {
            Recorder::modifiedChanged();
            observe(nullptr);
        }
    } leaver;
    leaver.observe(&other);
    other.MarkStored();
    other.MarkStored();
    EXPECT_EQ(leaver.heard.size(), 1u);
}

// Large enough to be drawn in bands on several threads and in huge pages;
// odd sizes so that the bands and the rows do not divide evenly.
constexpr int kW = 2053, kH = 2047;
uint32_t Expected(int x, int y) { return 0xFF000000u | uint32_t((x * 7 + y) & 0xFF) << 16 | uint32_t((x + y * 3) & 0xFF) << 8 | uint32_t((x ^ y) & 0xFF); }

TEST(PatternDocument, LargePictureMergesAndUndoesPixelForPixel) {
    Picture32 picture = Picture32::allocate(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) picture.raster().at(x, y) = Expected(x, y);
    PatternDocument doc;
    doc.SetPicture(std::move(picture));
    doc.EditStep([](const Raster32&) {});
    doc.AddLayer({Picture32::filled(5, 4, 0xFF00FF00u), kW - 5, kH - 4, {}});
    const auto want = [](int x, int y) { return x >= kW - 5 && y >= kH - 4 ? 0xFF00FF00u : Expected(x, y); };
    const auto mismatches = [](const Raster32& r, auto&& expect) {
        int64_t bad = 0;
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) bad += r.at(x, y) != expect(x, y);
        return bad;
    };
    EXPECT_EQ(mismatches(doc.Merged().raster, want), 0);
    doc.MergeLayers();
    EXPECT_EQ(mismatches(doc.Raster(), want), 0);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.LayerCount(), 2);
    EXPECT_EQ(mismatches(doc.Layer(0).picture.raster(), Expected), 0);
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(mismatches(doc.Raster(), want), 0);
}

// A 300 x 200 bitmap in blocks of three colours (six in its table).
std::shared_ptr<Bitmap> BlockBitmap() {
    auto bitmap = std::make_shared<Bitmap>(Bitmap::create(300, 200, PixelFormat::pf8bit));
    for (int i = 0; i < 6; ++i) bitmap->colorTable[size_t(i)] = MakeColor(uint8_t(40 * i), 7, 9);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) bitmap->row(y)[x] = uint8_t((x / 50 + y / 100) % 3);
    return bitmap;
}

// The count of distinct colours follows the parts each step changes; after
// every step it is the count of the whole picture.
TEST(PatternDocument, DistinctColorsFollowEveryStepWithoutAFullCount) {
    PatternDocument doc;
    doc.SetBitmap(BlockBitmap());
    const auto full = [&] { return test::DistinctColors(doc.Merged().raster); };
    EXPECT_EQ(doc.DistinctColors(), 3u);
    const std::vector<std::function<void()>> steps = {
        [&] { doc.EditStep({10, 10, 20, 20}, [](const Raster32& r) { r.at(12, 12) = 0xFF00FF00u; }); },
        [&] {
            doc.BeginEdit();
            doc.Touch({100, 0, 200, 200});
            for (int x = 100; x < 200; ++x) doc.Raster().at(x, 150) = 0xFF0000FFu;
            doc.EndEdit();
        },
        [&] { doc.Undo(); },
        [&] { doc.Undo(); },
        [&] { doc.Redo(); },
        [&] { doc.EditStep([](const Raster32& r) { Fill(r, 0xFF123456u); }); },
        [&] { doc.Undo(); },
        [&] { doc.AddLayer({Picture32::filled(4, 4, 0xFFABCDEFu), 1, 1, {}}); },
        [&] { doc.MergeLayers(); },
        [&] { doc.Undo(); },
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i]();
        EXPECT_EQ(doc.DistinctColors(), full()) << "after step " << i;
    }
}

// Undo and redo move the count by the parts they put back and never count
// the face afresh: a pixel of a new colour written far from those parts
// without Changed stays out of the count, where a full count would see it.
// Changed, which callers use after writing pixels, brings it in.
TEST(PatternDocument, UndoAndRedoMoveTheColourCountByTheirPartsAlone) {
    PatternDocument doc;
    doc.SetBitmap(BlockBitmap());
    const auto full = [&] { return test::DistinctColors(doc.Merged().raster); };
    doc.EditStep({10, 10, 20, 20}, [](const Raster32& r) { r.at(12, 12) = 0xFF00FF00u; });
    ASSERT_EQ(doc.DistinctColors(), full());
    doc.Raster().at(290, 190) = 0xFF0000FFu;
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.DistinctColors(), full() - 1);
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.DistinctColors(), full() - 1);
    doc.Changed({290, 190, 291, 191});
    EXPECT_EQ(doc.DistinctColors(), full());
}

} // namespace
} // namespace tav
