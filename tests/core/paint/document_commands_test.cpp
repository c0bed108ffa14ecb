// The editor's commands with a pasted layer current at an offset: the
// selection and the picture coordinates land on the layer's pixels where
// the layer lies, the background stays.
#include "core/paint/document_commands.h"

#include "paint_test_util.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using test::PictureOf;
using test::RasterRows;
using test::Rows;
using test::SeenRows;

// An 8 x 5 background of '.' with a 3 x 3 layer "abc/def/ghi" at (4, 2),
// current.
struct LayerDoc {
    PatternDocument doc;
    LayerDoc() {
        doc.SetPicture(Picture32::filled(8, 5, '.'));
        doc.AddLayer({PictureOf({"abc", "def", "ghi"}), 4, 2, {}});
    }
    void Select(int x1, int y1, int x2, int y2) { doc.SetSelection(RectSelection(x1, y1, x2, y2, 8, 5)); }
    Rows Layer() { return RasterRows(doc.Layer(1).picture.raster()); }
    Rows Background() { return RasterRows(doc.Layer(0).picture.raster()); }
};

const Rows kBackground = {"........", "........", "........", "........", "........"};

TEST(DocumentCommands, SelectionCommandsWorkOnTheLayerWhereItLies) {
    LayerDoc d;
    // A selection beside the layer: nothing to clear, no step.
    d.Select(0, 0, 1, 1);
    const size_t steps = d.doc.History().UndoCount(); // the paste's
    EXPECT_FALSE(FillSelection(d.doc, kWhitePixel));
    EXPECT_EQ(d.Layer(), (Rows{"abc", "def", "ghi"}));
    EXPECT_EQ(d.doc.History().UndoCount(), steps);
    // Over the layer's top-left pixels.
    d.Select(3, 1, 4, 2);
    EXPECT_TRUE(FillSelection(d.doc, kWhitePixel));
    EXPECT_EQ(d.Layer(), (Rows{"_bc", "def", "ghi"}));
    EXPECT_EQ(d.Background(), kBackground);

    d.Select(5, 3, 6, 4);
    const PictureResult copy = CopySelection(d.doc, 'k');
    ASSERT_TRUE(copy.ok());
    EXPECT_EQ(RasterRows(copy.picture.raster()), (Rows{"ef", "hi"}));

    EXPECT_TRUE(PasteIntoSelection(d.doc, PictureOf({"x"}).raster(), PasteMode::All, 0));
    EXPECT_EQ(d.Layer(), (Rows{"_bc", "dxx", "gxx"}));
    EXPECT_TRUE(StretchIntoSelection(d.doc, PictureOf({"yz"}).raster()));
    EXPECT_EQ(d.Layer(), (Rows{"_bc", "dyz", "gyz"}));
    Mirror(d.doc, true);
    EXPECT_EQ(d.Layer(), (Rows{"_bc", "dzy", "gzy"}));
    EXPECT_EQ(d.Background(), kBackground);
}

TEST(DocumentCommands, CropKeepsTheLayersPixelsWhereTheyWereAndUndoTakesItBack) {
    LayerDoc d;
    d.Select(5, 3, 7, 4);
    ASSERT_TRUE(CropToSelection(d.doc, 'k'));
    EXPECT_FALSE(d.doc.HasSelection());
    EXPECT_EQ(d.Layer(), (Rows{"ef", "hi"}));
    EXPECT_EQ(d.doc.Layer(1).x, 5);
    EXPECT_EQ(d.doc.Layer(1).y, 3);
    EXPECT_EQ(d.doc.Pixel(5, 3), uint32_t('e'));
    ASSERT_TRUE(d.doc.Undo());
    EXPECT_EQ(d.Layer(), (Rows{"abc", "def", "ghi"}));
    EXPECT_EQ(d.doc.Layer(1).x, 4);
    EXPECT_EQ(d.doc.Layer(1).y, 2);
    ASSERT_TRUE(d.doc.Redo());
    EXPECT_EQ(d.doc.Layer(1).x, 5);
    EXPECT_EQ(d.doc.Pixel(6, 4), uint32_t('i'));
}

TEST(DocumentCommands, RowsColumnsAndLinesCountOnTheLayer) {
    LayerDoc d;
    // Column 5 of the picture is the layer's column 1.
    d.Select(5, 0, 5, 4);
    EXPECT_EQ(InsertColumnsAtSelection(d.doc, true), "");
    EXPECT_EQ(d.Layer(), (Rows{"a_bc", "d_ef", "g_hi"}));
    d.Select(4, 3, 7, 3);
    ASSERT_TRUE(SelectionDeletesSomething(d.doc, false));
    EXPECT_EQ(DeleteSelected(d.doc, false, DeleteMode::RemoveFromCanvas), "");
    EXPECT_EQ(d.Layer(), (Rows{"a_bc", "g_hi"}));
    // Hanging lines are counted on the picture: columns 0 and 6, of which
    // only 6 lies on the layer (its column 2).
    EXPECT_EQ(InsertHangingLines(d.doc, 0, 6, 1, PenStyle::Solid), "");
    const uint32_t line = RasterPixel(GetPaletteColor(3));
    EXPECT_EQ(d.doc.Layer(1).picture.raster().at(2, 0), line);
    EXPECT_EQ(d.doc.Layer(1).picture.raster().at(2, 1), line);
    EXPECT_EQ(d.doc.Layer(1).picture.raster().at(0, 0), uint32_t('a'));
    EXPECT_EQ(d.Background(), kBackground);
}

// In the repeat view the background's rows and columns are the face's, not
// those of the tiled picture: a selection of the whole centre tile spans
// every one of them.
TEST(DocumentCommands, RowsAndColumnsOfTheBackgroundAreTheFacesInTheRepeatView) {
    PatternDocument doc;
    doc.SetPicture(Picture32::filled(4, 3, '.'));
    ASSERT_EQ(doc.EnterRepeatView(true, false), "");
    doc.SetSelection(RectSelection(4, 0, 7, 2, doc.Width(), doc.Height()));
    EXPECT_EQ(InsertDirectionOfSelection(doc), InsertDirection::None);
    EXPECT_FALSE(SelectionDeletesSomething(doc, true));
    EXPECT_FALSE(SelectionDeletesSomething(doc, false));
}

TEST(DocumentCommands, TheWandReadsTheLayerAtThePointer) {
    LayerDoc d;
    // The letters lie within the wand's tolerance of each other: it takes
    // the whole layer, in picture coordinates.
    const Selection s = d.doc.WandSelection(5, 3, WandMode::Connected);
    EXPECT_EQ(s.box.left, 4);
    EXPECT_EQ(s.box.top, 2);
    EXPECT_EQ(s.box.width(), 3);
    EXPECT_EQ(s.box.height(), 3);
    EXPECT_TRUE(d.doc.WandSelection(0, 0, WandMode::Connected).empty());
}

// In the repeat view the whole-picture commands change the face in the
// centre tile only, and hanging lines count from the tile's left edge.
TEST(DocumentCommands, WholePictureCommandsInTheRepeatViewChangeTheCentreTile) {
    PatternDocument doc;
    doc.SetPicture(PictureOf({"ab..", "cd.."}));
    ASSERT_EQ(doc.EnterRepeatView(true, false), "");
    const Rows tiled = SeenRows(doc);
    Mirror(doc, true);
    Rows want = tiled;
    want[0].replace(4, 4, "..ba");
    want[1].replace(4, 4, "..dc");
    EXPECT_EQ(SeenRows(doc), want);
    EXPECT_EQ(InsertVerticalLine(doc, 1, 1, PenStyle::Solid), "");
    EXPECT_EQ(doc.Pixel(5, 0), RasterPixel(GetPaletteColor(3)));
    EXPECT_EQ(SeenRows(doc)[0].substr(0, 4), tiled[0].substr(0, 4));
    ClearAll(doc);
    for (int x = 0; x < 12; ++x) EXPECT_EQ(doc.Pixel(x, 1) == kWhitePixel, x >= 4 && x < 8) << x;
}

// An undo point costs what its edit changed: a few pixels of a large
// picture are kept as the tiles under them, and undo and redo put back
// exactly those.
TEST(UndoRecord, PartsOfALargePictureCostWhatTheyChanged) {
    PatternDocument doc;
    Picture32 p = Picture32::allocate(2000, 1500);
    for (int y = 0; y < 1500; ++y)
        for (int x = 0; x < 2000; ++x) p.raster().at(x, y) = 0xFF000000u | uint32_t((x / 7 + y / 5) % 200);
    doc.SetPicture(std::move(p));
    const uint32_t before = doc.Pixel(1000, 700);
    doc.BeginEdit();
    doc.Touch({990, 690, 1010, 710});
    doc.Raster().at(1000, 700) = 1;
    doc.EndEdit();
    EXPECT_LT(doc.History().MemoryBytes(), size_t(64 * 1024));
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Pixel(1000, 700), before);
    EXPECT_LT(doc.History().MemoryBytes(), size_t(64 * 1024));
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.Pixel(1000, 700), 1u);
    EXPECT_EQ(doc.Pixel(999, 700), 0xFF000000u | uint32_t((999 / 7 + 700 / 5) % 200));
}

// A merge onto a large face keeps only the face's parts the merged layer
// covers, and its undo and redo give them back exactly.
TEST(UndoRecord, AMergeOntoALargeFaceCostsWhatTheLayerCovers) {
    PatternDocument doc;
    Picture32 p = Picture32::allocate(2000, 1500);
    const auto face = [](int x, int y) { return 0xFF000000u | uint32_t((x ^ y) % 200); }; // dithered: no runs
    for (int y = 0; y < 1500; ++y)
        for (int x = 0; x < 2000; ++x) p.raster().at(x, y) = face(x, y);
    doc.SetPicture(std::move(p));
    doc.AddLayer({Picture32::filled(30, 20, 0xFF00FF00u), 900, 700});
    const size_t colours = doc.DistinctColors();
    doc.MergeLayers();
    ASSERT_EQ(doc.LayerCount(), 1);
    EXPECT_LT(doc.History().MemoryBytes(), size_t(64 * 1024));
    EXPECT_EQ(doc.Pixel(910, 710), 0xFF00FF00u);
    EXPECT_EQ(doc.DistinctColors(), colours);
    ASSERT_TRUE(doc.Undo());
    ASSERT_EQ(doc.LayerCount(), 2);
    EXPECT_LT(doc.History().MemoryBytes(), size_t(64 * 1024));
    for (int y = 690; y < 730; ++y)
        for (int x = 890; x < 940; ++x) ASSERT_EQ(doc.Layer(0).picture.raster().at(x, y), face(x, y)) << x << "," << y;
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.Pixel(910, 710), 0xFF00FF00u);
    EXPECT_EQ(doc.Pixel(930, 710), face(930, 710));
}

} // namespace
} // namespace tav
