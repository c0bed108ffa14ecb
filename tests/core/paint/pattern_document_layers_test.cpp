// The layer commands of the pattern document (the layer panel's delete,
// move and merge) and undo points that stay with the layer they were taken of.
#include "core/paint/pattern_document.h"
#include "paint_test_util.h"

#include <functional>
#include <gtest/gtest.h>
#include <tuple>
#include <string>

namespace tav {
namespace {

using test::RasterRows;
using test::Rows;

PictureLayer One(char c, int x, int y) { return {Picture32::filled(1, 1, uint32_t(c)), x, y, {}}; }

// The layers' one-pixel pictures from the bottom, the background as '#'.
std::string Stack(const PatternDocument& doc) {
    std::string s;
    for (int i = 0; i < doc.LayerCount(); ++i)
        s += i == 0 ? '#' : char(doc.Layer(i).picture.raster().at(0, 0));
    return s;
}

struct Heard : PatternDocumentObserver {
    int replaced = 0, layer = 0, modified = 0;
    void pictureReplaced() override { ++replaced; }
    void currentLayerChanged() override { ++layer; }
    void modifiedChanged() override { ++modified; }
};

// A 6 x 2 background and three one-pixel layers all at (0, 0), so the top
// one is what the picture shows there.
void ThreeLayers(PatternDocument& doc) {
    doc.SetPicture(Picture32::filled(6, 2, '.'));
    doc.AddLayer(One('a', 0, 0));
    doc.AddLayer(One('b', 0, 0));
    doc.AddLayer(One('c', 0, 0));
}

TEST(PatternDocumentLayers, MovesKeepTheBackgroundAtTheBottomAndTheCurrentLayerCurrent) {
    PatternDocument doc;
    ThreeLayers(doc);
    Heard h;
    h.observe(&doc);
    for (auto [from, to] : std::vector<std::pair<int, int>>{{1, 0}, {0, 1}, {3, 4}, {-1, 2}, {2, 2}})
        EXPECT_FALSE(doc.MoveLayer(from, to)) << from << " -> " << to;
    EXPECT_EQ(Stack(doc), "#abc");
    EXPECT_EQ(h.replaced, 0);
    EXPECT_EQ(h.modified, 0);

    ASSERT_TRUE(doc.MoveLayer(3, 2));
    EXPECT_EQ(Stack(doc), "#acb");
    EXPECT_EQ(doc.CurrentLayer(), 2);
    EXPECT_EQ(doc.Pixel(0, 0), uint32_t('b')); // the order decides what is seen
    EXPECT_EQ(h.replaced, 1);
    EXPECT_EQ(h.layer, 1);
    EXPECT_EQ(h.modified, 1); // what a save stores changed
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.MoveLayer(1, 3));        // another layer moves under the current one
    EXPECT_EQ(Stack(doc), "#cba");
    EXPECT_EQ(doc.CurrentLayer(), 1);        // still 'c'
    EXPECT_EQ(doc.Pixel(0, 0), uint32_t('a'));
}

TEST(PatternDocumentLayers, DeleteLeavesTheBackgroundAndMakesANeighbourCurrent) {
    PatternDocument doc;
    ThreeLayers(doc);
    doc.MarkStored();
    EXPECT_FALSE(doc.DeleteLayer(0));
    EXPECT_FALSE(doc.DeleteLayer(4));
    EXPECT_FALSE(doc.IsModified());
    doc.SetCurrentLayer(2);
    ASSERT_TRUE(doc.DeleteLayer(2));
    EXPECT_TRUE(doc.IsModified()); // what a save stores changed
    EXPECT_EQ(Stack(doc), "#ac");
    EXPECT_EQ(doc.CurrentLayer(), 2); // 'c' took the index
    ASSERT_TRUE(doc.DeleteLayer(2));
    EXPECT_EQ(Stack(doc), "#a");
    EXPECT_EQ(doc.CurrentLayer(), 1); // none above: the one below
    doc.SetCurrentLayer(0);
    ASSERT_TRUE(doc.DeleteLayer(1));  // not the current one: the current stays
    EXPECT_EQ(doc.LayerCount(), 1);
    EXPECT_EQ(doc.CurrentLayer(), 0);
    EXPECT_EQ(doc.Pixel(0, 0), uint32_t('.'));
}

TEST(PatternDocumentLayers, UndoPointsGoBackIntoTheLayerTheyWereTakenOf) {
    PatternDocument doc;
    doc.SetPicture(Picture32::filled(4, 2, '.'));
    doc.EditStep([](const Raster32& r) { r.at(0, 0) = 'x'; });
    doc.AddLayer({Picture32::filled(2, 1, 'g'), 1, 1, {}});
    doc.EditStep([](const Raster32& r) { r.at(0, 0) = 'h'; });
    doc.SetCurrentLayer(0);

    // The last edit was on the layer: undo puts it back there, not into the
    // background, and makes that layer current.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.CurrentLayer(), 1);
    EXPECT_EQ(RasterRows(doc.Layer(1).picture.raster()), Rows{"gg"});
    EXPECT_EQ(RasterRows(doc.Layer(0).picture.raster()), (Rows{"x...", "...."}));
    // The paste is a step: undo takes the layer away.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.LayerCount(), 1);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.CurrentLayer(), 0);
    EXPECT_EQ(RasterRows(doc.Layer(0).picture.raster()), (Rows{"....", "...."}));
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(RasterRows(doc.Layer(0).picture.raster()), (Rows{"x...", "...."}));
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.LayerCount(), 2);
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.CurrentLayer(), 1);
    EXPECT_EQ(RasterRows(doc.Layer(1).picture.raster()), Rows{"hg"});

    // A deleted layer comes back whole with its place, and its undo points
    // go back into it again.
    ASSERT_TRUE(doc.DeleteLayer(1));
    EXPECT_EQ(doc.History().UndoCount(), 4u);
    ASSERT_TRUE(doc.Undo());
    ASSERT_EQ(doc.LayerCount(), 2);
    EXPECT_EQ(std::tie(doc.Layer(1).x, doc.Layer(1).y), std::make_tuple(1, 1));
    EXPECT_EQ(RasterRows(doc.Layer(1).picture.raster()), Rows{"hg"});
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(RasterRows(doc.Layer(1).picture.raster()), Rows{"gg"});
}

TEST(PatternDocumentLayers, AMergeIsOneStepThatUndoTakesBackWhole) {
    PatternDocument doc;
    doc.SetPicture(Picture32::filled(4, 3, '.'));
    doc.AddLayer(One('b', 0, 0));
    doc.AddLayer(One('c', 1, 1));
    doc.EditStep([](const Raster32& r) { r.at(0, 0) = 'C'; });
    doc.AddLayer(One('d', 2, 1));
    doc.AddLayer(One('e', 3, 2));
    doc.EditStep([](const Raster32& r) { r.at(0, 0) = 'E'; });
    Heard h;
    h.observe(&doc);
    EXPECT_FALSE(doc.MergeLayers({2}));
    EXPECT_FALSE(doc.MergeLayers({2, 9}));
    EXPECT_EQ(h.replaced, 0);

    // 3 into 2, then 2 into 0; 1 and 4 stay.
    ASSERT_TRUE(doc.MergeLayers({3, 0, 2}));
    EXPECT_EQ(doc.LayerCount(), 3);
    EXPECT_EQ(doc.CurrentLayer(), 0);
    EXPECT_EQ(RasterRows(doc.Raster()), (Rows{"....", ".Cd.", "...."}));
    EXPECT_EQ(h.replaced, 1);
    EXPECT_EQ(h.layer, 1);
    // Undo gives back the five layers as they were, the background
    // untouched; the edits before the merge then go back into their layers.
    ASSERT_TRUE(doc.Undo());
    ASSERT_EQ(doc.LayerCount(), 5);
    EXPECT_EQ(RasterRows(doc.Layer(0).picture.raster()), (Rows{"....", "....", "...."}));
    EXPECT_EQ(RasterRows(doc.Layer(2).picture.raster()), Rows{"C"});
    EXPECT_EQ(RasterRows(doc.Layer(4).picture.raster()), Rows{"E"});
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(RasterRows(doc.Layer(4).picture.raster()), Rows{"e"});
    ASSERT_TRUE(doc.Redo());
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.LayerCount(), 3);
    EXPECT_EQ(RasterRows(doc.Layer(0).picture.raster()), (Rows{"....", ".Cd.", "...."}));
}

// Undo makes current the layer that was current before the step, redo the
// one the step left current, whichever layer was picked in between (the
// next stroke then lands on the layer the step changed).
TEST(PatternDocumentLayers, UndoAndRedoMakeCurrentTheLayerEachSideOfTheStepHadCurrent) {
    struct Case {
        const char* step;
        int current; // before the step
        std::function<void(PatternDocument&)> take;
    };
    const Case cases[] = {
        {"a layer sized by its handles", 1, [](PatternDocument& d) { d.SetLayer(1, {Picture32::filled(8, 8, 'S'), 0, 0, {}}); }},
        {"a paste as a layer", 2, [](PatternDocument& d) { d.AddLayer(One('n', 1, 1)); }},
        {"a delete", 2, [](PatternDocument& d) { ASSERT_TRUE(d.DeleteLayer(2)); }},
        {"a move", 3, [](PatternDocument& d) { ASSERT_TRUE(d.MoveLayer(3, 1)); }},
        {"a merge", 3, [](PatternDocument& d) { ASSERT_TRUE(d.MergeLayers({2, 3})); }},
        {"a new picture of a layer", 2, [](PatternDocument& d) { d.ReplaceStep(Picture32::filled(2, 2, 'R'), 1, 0); }},
        {"a drag", 1, [](PatternDocument& d) {
             d.BeginLayerDrag();
             d.DragLayer(3, 1);
             d.EndEdit();
         }},
    };
    const auto currentId = [](const PatternDocument& d) { return d.Layer(d.CurrentLayer()).id; };
    // The designer clicks a layer other than the one with that id.
    const auto pickOther = [](PatternDocument& d, uint64_t id) {
        d.SetCurrentLayer(d.Layer(0).id != id ? 0 : d.LayerCount() - 1);
    };
    for (const Case& c : cases) {
        PatternDocument doc;
        ThreeLayers(doc);
        doc.SetCurrentLayer(c.current);
        const uint64_t before = currentId(doc);
        const size_t points = doc.History().UndoCount();
        c.take(doc);
        ASSERT_EQ(doc.History().UndoCount(), points + 1) << c.step;
        const uint64_t after = currentId(doc);
        for (int round = 0; round < 2; ++round) {
            pickOther(doc, before);
            ASSERT_TRUE(doc.Undo()) << c.step;
            EXPECT_EQ(currentId(doc), before) << c.step << ", undo " << round;
            pickOther(doc, after);
            ASSERT_TRUE(doc.Redo()) << c.step;
            EXPECT_EQ(currentId(doc), after) << c.step << ", redo " << round;
        }
    }
}

} // namespace
} // namespace tav
