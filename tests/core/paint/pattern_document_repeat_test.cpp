#include "core/base/errors.h"
#include "core/paint/pattern_document.h"
#include "paint_test_util.h"

#include <gtest/gtest.h>
#include <functional>

namespace tav {
namespace {

using test::PictureOf;
using test::RasterRows;
using test::Rows;
using test::SeenRows;

// The darkened copy of a test pixel value (its code minus 50 in the low
// byte, clamped at 0), spelled as a character of the rows.
char Dark(char c) { return char(std::max(int(c) - kRepeatDarken, 0)); }

TEST(PatternDocumentRepeat, EnteringTilesThePictureAndLeavingKeepsTheFace) {
    PatternDocument doc;
    doc.SetPicture(PictureOf({"pq", "rs"}));
    const std::string d = {Dark('p'), Dark('q')}, e = {Dark('r'), Dark('s')};
    ASSERT_EQ(doc.EnterRepeatView(true, false), "");
    EXPECT_TRUE(doc.InRepeatView());
    EXPECT_EQ(SeenRows(doc), (Rows{d + "pq" + d, e + "rs" + e}));
    EXPECT_EQ(doc.Repeat().tileWidth, 2);
    EXPECT_EQ(doc.Repeat().tileHeight, 2);
    EXPECT_FALSE(doc.Editable(1, 0));
    EXPECT_TRUE(doc.Editable(2, 1));
    EXPECT_FALSE(doc.IsModified());
    // A change of the face shows in the centre tile; the copies keep the
    // face as it was on entering.
    doc.EditStep([](const Raster32& r) { r.at(1, 1) = 'X'; });
    EXPECT_EQ(SeenRows(doc), (Rows{d + "pq" + d, e + "rX" + e}));
    doc.LeaveRepeatView();
    EXPECT_FALSE(doc.InRepeatView());
    EXPECT_EQ(RasterRows(doc.Raster()), (Rows{"pq", "rX"}));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.Editable(0, 0));

    for (auto [across, down, w, h] : std::vector<std::tuple<bool, bool, int, int>>{{false, true, 2, 6}, {true, true, 6, 6}}) {
        ASSERT_EQ(doc.EnterRepeatView(across, down), "");
        EXPECT_EQ(doc.Width(), w);
        EXPECT_EQ(doc.Height(), h);
        EXPECT_EQ(doc.Pixel(across ? 3 : 1, 3), uint32_t('X'));
        EXPECT_EQ(doc.Pixel(across ? 3 : 1, 5), uint32_t(Dark('X')));
        doc.LeaveRepeatView();
        EXPECT_EQ(RasterRows(doc.Raster()), (Rows{"pq", "rX"}));
    }
    EXPECT_NE(doc.EnterRepeatView(false, false), "");
    EXPECT_FALSE(doc.InRepeatView());
}

// Undo and redo never cross the view's border: a point taken outside holds
// the face, one taken inside the tiled picture.
TEST(PatternDocumentRepeat, UndoNeverCrossesEnteringOrLeaving) {
    PatternDocument doc;
    doc.SetPicture(PictureOf({"ab", "cd"}));
    doc.EditStep([](const Raster32& r) { r.at(0, 0) = 'x'; });
    doc.EditStep([](const Raster32& r) { r.at(1, 0) = 'y'; });
    ASSERT_TRUE(doc.Undo()); // one point to redo, one to undo
    ASSERT_EQ(doc.EnterRepeatView(true, true), "");
    EXPECT_FALSE(doc.History().CanUndo());
    EXPECT_FALSE(doc.History().CanRedo());
    EXPECT_FALSE(doc.Undo());
    EXPECT_FALSE(doc.Redo());
    EXPECT_EQ(doc.Width(), 6);

    // Entering and leaving without a change gives the history back.
    doc.LeaveRepeatView();
    EXPECT_EQ(RasterRows(doc.Raster()), (Rows{"xb", "cd"}));
    EXPECT_EQ(doc.History().UndoCount(), 1u);
    EXPECT_EQ(doc.History().RedoCount(), 1u);
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(RasterRows(doc.Raster()), (Rows{"xy", "cd"}));

    // A step inside the view is undone there and never reaches back before
    // it; after leaving, the steps from before the view are still there,
    // before those made in it.
    ASSERT_EQ(doc.EnterRepeatView(true, true), "");
    doc.EditStep([](const Raster32& r) { r.at(0, 0) = 'z'; });
    EXPECT_EQ(doc.Pixel(2, 2), uint32_t('z'));
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Pixel(2, 2), uint32_t('x'));
    EXPECT_FALSE(doc.Undo());
    EXPECT_EQ(doc.Width(), 6);
    ASSERT_TRUE(doc.Redo());
    EXPECT_FALSE(doc.History().CanRedo());
    doc.LeaveRepeatView();
    EXPECT_EQ(RasterRows(doc.Raster()), (Rows{"zy", "cd"}));
    for (const Rows& back : {Rows{"xy", "cd"}, Rows{"xb", "cd"}, Rows{"ab", "cd"}}) {
        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(RasterRows(doc.Raster()), back);
    }
    EXPECT_FALSE(doc.Undo());
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(RasterRows(doc.Raster()), (Rows{"xb", "cd"}));
}

TEST(PatternDocumentRepeat, NoStepChangesTheFacesSizeInTheView) {
    PatternDocument doc;
    doc.SetPicture(PictureOf({"ab", "cd"}));
    ASSERT_EQ(doc.EnterRepeatView(true, false), "");
    doc.EditStep([](const Raster32& r) { r.at(0, 0) = 'q'; });
    EXPECT_THROW(doc.ReplaceStep(PictureOf({"ab"})), CoreError);
    EXPECT_THROW(doc.ReplaceStep(PictureOf({"cdabcd", "cdabcd"})), CoreError);
    EXPECT_EQ(doc.Width(), 6);
    EXPECT_EQ(doc.History().UndoCount(), 1u);
    // A picture of the face's size (a mirror of the whole) is an edit like any.
    doc.ReplaceStep(PictureOf({"ba", "dc"}));
    doc.LeaveRepeatView();
    EXPECT_EQ(RasterRows(doc.Raster()), (Rows{"ba", "dc"}));
    // Out of the view, any size goes.
    doc.ReplaceStep(PictureOf({"abc"}));
    EXPECT_EQ(doc.Width(), 3);
}

TEST(PatternDocumentRepeat, PastedLayersAndSelectionsGoIntoThePicture) {
    PatternDocument doc;
    doc.SetPicture(PictureOf({"....", "...."}));
    doc.AddLayer({PictureOf({"L"}), 1, 1, {}});
    doc.SetSelection(RectSelection(0, 0, 2, 2, 4, 2));
    ASSERT_EQ(doc.EnterRepeatView(true, false), "");
    EXPECT_EQ(doc.LayerCount(), 1);
    EXPECT_EQ(doc.CurrentLayer(), 0);
    EXPECT_FALSE(doc.HasSelection());
    EXPECT_EQ(doc.Pixel(5, 1), uint32_t('L'));
    // A layer pasted in the view is merged onto the face on leaving; what of
    // it lies beside the face is left out.
    doc.AddLayer({PictureOf({"M"}), 6, 0, {}});
    doc.SetSelection(RectSelection(0, 0, 2, 2, 12, 2));
    doc.LeaveRepeatView();
    EXPECT_EQ(doc.LayerCount(), 1);
    EXPECT_FALSE(doc.HasSelection());
    EXPECT_EQ(RasterRows(doc.Raster()), (Rows{"..M.", ".L.."}));
    // Loading a picture ends the view.
    ASSERT_EQ(doc.EnterRepeatView(true, true), "");
    doc.SetPicture(PictureOf({"ab"}));
    EXPECT_FALSE(doc.InRepeatView());
    EXPECT_TRUE(doc.Editable(0, 0));
}

// The copies read the face until it first changes, however it changes:
// then they hold it as it was on entering, the centre tile as it is. Faces
// of palette colours (kept as colour numbers) and of others.
TEST(PatternDocumentRepeat, TheCopiesKeepTheFaceWhateverChangesItFirst) {
    constexpr int kW = 4, kH = 3;
    const uint32_t x = 'X';
    struct Change { const char* name; std::function<void(PatternDocument&)> make; };
    const std::vector<Change> changes{
        {"step", [&](PatternDocument& d) { d.EditStep([&](const Raster32& r) { Fill(r, x); }); }},
        {"written outside a step", [&](PatternDocument& d) {
             Fill(d.Raster(), x);
             d.Changed({0, 0, kW, kH});
         }},
        {"a picture of its size", [&](PatternDocument& d) { d.ReplaceStep(Picture32::filled(kW, kH, x)); }},
        {"a layer merged onto it", [&](PatternDocument& d) {
             d.AddLayer({Picture32::filled(kW, kH, x), kW, kH, {}});
             ASSERT_TRUE(d.MergeLayers({0, 1}));
         }},
        {"a tool's edit", [&](PatternDocument& d) {
             d.BeginEdit();
             const PatternDocument::Canvas c = d.EditCanvas();
             d.Touch(c.inLayer);
             Fill(c.raster, x);
             d.EndEdit();
         }}};
    for (const bool palette : {true, false}) {
        for (const Change& change : changes) {
            SCOPED_TRACE(testing::Message() << palette << " " << change.name);
            Picture32 face = Picture32::allocate(kW, kH);
            for (int y = 0; y < kH; ++y)
                for (int fx = 0; fx < kW; ++fx)
                    face.raster().at(fx, y) = palette ? RasterPixel(GetPaletteColor(10 + fx + y * kW)) : uint32_t('a' + fx + y * kW);
            const Picture32 was = Picture32::copyOf(face.raster());
            PatternDocument doc;
            doc.SetPicture(std::move(face));
            ASSERT_EQ(doc.EnterRepeatView(true, true), "");
            change.make(doc);
            for (int y = 0; y < 3 * kH; ++y)
                for (int px = 0; px < 3 * kW; ++px) {
                    const bool centre = px >= kW && px < 2 * kW && y >= kH && y < 2 * kH;
                    ASSERT_EQ(doc.Pixel(px, y), centre ? x : DarkenedPixel(was.raster().at(px % kW, y % kH))) << px << "," << y;
                }
            EXPECT_EQ(doc.Copies().memoryBytes(), palette ? size_t(kW * kH) : size_t(kW * kH) * sizeof(uint32_t));
            doc.LeaveRepeatView();
            EXPECT_EQ(RasterRows(doc.Raster()), Rows(kH, std::string(kW, 'X')));
        }
    }
}

// The view draws the copies from the one face: any face is seen repeated,
// its copies kept at a byte a pixel whatever the tiling. Only as one
// picture (exported, printed) is a tiled picture beyond the limits refused.
TEST(PatternDocumentRepeat, AnyFaceIsSeenRepeated) {
    constexpr int kW = kMaxPatternSide / 3 + 1;
    const uint32_t a = RasterPixel(GetPaletteColor(20)), b = RasterPixel(GetPaletteColor(21));
    PatternDocument doc;
    doc.SetPicture(Picture32::filled(kW, 2, a));
    doc.EditStep([&](const Raster32& r) { r.at(0, 0) = b; });
    ASSERT_EQ(doc.EnterRepeatView(true, true), "");
    EXPECT_EQ(doc.Width(), 3 * kW);
    EXPECT_EQ(doc.Height(), 6);
    EXPECT_EQ(doc.Pixel(0, 0), DarkenedPixel(b));
    EXPECT_EQ(doc.Pixel(kW, 2), b);
    EXPECT_EQ(doc.Pixel(kW + 1, 2), a);
    EXPECT_LE(doc.Copies().memoryBytes(), size_t(kW) * 2);
    EXPECT_FALSE(doc.SeenPicture().ok());
    EXPECT_FALSE(doc.History().CanUndo());
    doc.LeaveRepeatView();
    EXPECT_TRUE(doc.History().CanUndo());
    EXPECT_TRUE(doc.SeenPicture().ok());
}

} // namespace
} // namespace tav
