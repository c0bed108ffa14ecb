// The layer panel on a real editor: thumbnails "第 i 层", a click making a
// layer current, delete, move up and down, and the merge of the selected
// thumbnails, driven by clicks on the panel.
#include "editor/display_text.h"
#include "editor_fixture.h"
#include "editor/layer_panel.h"
#include "support/gui_input.h"
#include "support/editor_widgets.h"

#include <QTest>
#include <QToolButton>

namespace tav {

using test::Widget;
using test::CurrentTool;
using test::PickTool;
using test::View;
namespace {

struct LayerPanelTest : EditorTest {
    QRgb red = 0, blue = 0, lime = 0, yellow = 0;

    // Four pasted pictures above the 40 x 30 white background: red at
    // (0, 0), blue over (1, 1)-(2, 1), yellow over (2, 1)-(3, 1), lime at
    // (3, 2); blue and yellow overlap at (2, 1).
    void AddFourLayers() {
        red = Strip(2), blue = Strip(3), lime = Strip(1), yellow = Strip(5);
        PatternDocument& doc = ed->Document();
        doc.AddLayer({Picture32::filled(1, 1, red), 0, 0, {}});
        doc.AddLayer({Picture32::filled(2, 1, blue), 1, 1, {}});
        doc.AddLayer({Picture32::filled(2, 1, yellow), 2, 1, {}});
        doc.AddLayer({Picture32::filled(1, 1, lime), 3, 2, {}});
        QApplication::processEvents();
    }
    // A click on thumbnail i, with Ctrl to add it to the selection.
    void ClickThumbnail(int i, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        LayerThumbnails* list = Widget<LayerThumbnails>(ed, "ImageEnMView1");
        list->scrollToItem(list->item(i));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, list->visualItemRect(list->item(i)).center());
    }
    // The picture the panel's cell i draws.
    QImage CellPicture(int i) {
        return Widget<LayerThumbnails>(ed, "ImageEnMView1")->item(i)->data(LayerThumbnails::kPictureRole).value<QImage>();
    }
    // The picture as seen, row by row, as letters: r b y l for the layers'
    // colours, '.' for white.
    std::vector<std::string> Seen(int w = 5, int h = 3) {
        std::vector<std::string> out;
        for (int y = 0; y < h; ++y) {
            std::string row;
            for (int x = 0; x < w; ++x) {
                const QRgb c = At(x, y);
                row += c == red ? 'r' : c == blue ? 'b' : c == yellow ? 'y' : c == lime ? 'l' : c == kWhite ? '.' : '?';
            }
            out.push_back(row);
        }
        return out;
    }
};

TEST_F(LayerPanelTest, ThePanelListsEveryLayerAndFollowsClicks) {
    EXPECT_TRUE(Widget<QWidget>(ed, "pnlLayerList")->isHidden());
    AddFourLayers();
    ASSERT_FALSE(Widget<QWidget>(ed, "pnlLayerList")->isHidden());
    ASSERT_EQ(Widget<LayerThumbnails>(ed, "ImageEnMView1")->count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Widget<LayerThumbnails>(ed, "ImageEnMView1")->item(i)->text(), U("第 %1 层").arg(i));
    EXPECT_EQ(Widget<LayerThumbnails>(ed, "ImageEnMView1")->SelectedIndices(), std::vector<int>{4}); // the pasted one, current
    // Each thumbnail shows its own layer: the background white, the others
    // their one colour.
    EXPECT_EQ(CellPicture(0).pixel(10, 10), kWhite);
    EXPECT_EQ(CellPicture(2).pixel(0, 0), blue);

    ClickThumbnail(2);
    EXPECT_EQ(ed->Document().CurrentLayer(), 2);
    // Drawing goes into the current layer; its thumbnail follows.
    ed->Document().EditStep([&](const Raster32& r) { r.at(0, 0) = lime; });
    QApplication::processEvents();
    EXPECT_EQ(CellPicture(2).pixel(0, 0), lime);
    EXPECT_EQ(Widget<LayerThumbnails>(ed, "ImageEnMView1")->SelectedIndices(), std::vector<int>{2});
}

TEST_F(LayerPanelTest, DeleteAndMovesLeaveTheBackgroundAtTheBottom) {
    AddFourLayers();
    ClickThumbnail(0);
    ed->Document().MarkStored();
    test::Click(Widget<QToolButton>(ed, "tbDelLayer"));
    test::Click(Widget<QToolButton>(ed, "tbLayerBringFornt"));
    test::Click(Widget<QToolButton>(ed, "tbLayerBringBack"));
    EXPECT_EQ(Widget<LayerThumbnails>(ed, "ImageEnMView1")->count(), 5);
    EXPECT_EQ(ed->Document().CurrentLayer(), 0);
    EXPECT_FALSE(ed->IsModified());

    // Yellow over blue; moved under it, blue shows at (2, 1).
    ClickThumbnail(3);
    EXPECT_EQ(Seen()[1], ".byy.");
    test::Click(Widget<QToolButton>(ed, "tbLayerBringFornt"));
    EXPECT_EQ(ed->Document().CurrentLayer(), 2);
    EXPECT_EQ(Widget<LayerThumbnails>(ed, "ImageEnMView1")->SelectedIndices(), std::vector<int>{2});
    EXPECT_EQ(Seen()[1], ".bby.");
    EXPECT_TRUE(ed->IsModified()); // what a save stores changed
    test::Click(Widget<QToolButton>(ed, "tbLayerBringBack"));
    EXPECT_EQ(Seen()[1], ".byy.");
    // Each layer command is a step of its own: undo takes back the last
    // move, redo does it again.
    test::Key(ed, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Seen()[1], ".bby.");
    test::Key(ed, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(Seen()[1], ".byy.");

    // A save stores the picture as seen, layers and all.
    test::Key(ed, Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(ed->IsModified());
    Bitmap stored;
    ASSERT_TRUE(DM.LoadFace(id, false, stored));
    const QImage img = BitmapToImage(stored);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(img.pixel(x, y), At(x, y)) << x << "," << y;

    ClickThumbnail(4);
    test::Click(Widget<QToolButton>(ed, "tbDelLayer"));
    EXPECT_EQ(Widget<LayerThumbnails>(ed, "ImageEnMView1")->count(), 4);
    EXPECT_EQ(ed->Document().CurrentLayer(), 3); // none above: the one below
    EXPECT_EQ(Seen()[2], ".....");
    EXPECT_TRUE(ed->IsModified());
}

TEST_F(LayerPanelTest, FiveLayersMergeFromTheHighestSelectedDown) {
    AddFourLayers();
    PickTool(ed, ToolSelect);
    const std::vector<std::string> before = Seen();
    EXPECT_EQ(before, (std::vector<std::string>{"r....", ".byy.", "...l."}));
    ed->Document().MarkStored();

    // Layers 0, 2 and 3: 3 goes into 2, then 2 into 0; 1 and 4 stay.
    ClickThumbnail(0);
    ClickThumbnail(2, Qt::ControlModifier);
    ClickThumbnail(3, Qt::ControlModifier);
    EXPECT_EQ(Widget<LayerThumbnails>(ed, "ImageEnMView1")->SelectedIndices(), (std::vector<int>{0, 2, 3}));
    test::Click(Widget<QToolButton>(ed, "tbLayerMerge"));
    ASSERT_EQ(ed->Document().LayerCount(), 3);
    EXPECT_EQ(Widget<LayerThumbnails>(ed, "ImageEnMView1")->count(), 3);
    EXPECT_EQ(ed->Document().CurrentLayer(), 0);
    const PatternDocument& doc = ed->Document();
    EXPECT_EQ(doc.Layer(0).picture.raster().at(2, 1), yellow); // yellow was drawn over blue
    EXPECT_EQ(doc.Layer(0).picture.raster().at(1, 1), blue);
    EXPECT_EQ(doc.Layer(0).picture.raster().at(0, 0), kWhite); // red is not in the background
    EXPECT_EQ(doc.Layer(1).picture.raster().at(0, 0), red);
    EXPECT_EQ(doc.Layer(2).picture.raster().at(0, 0), lime);
    EXPECT_EQ(Seen(), before);
    EXPECT_FALSE(Widget<QWidget>(ed, "pnlLayerList")->isHidden());
    EXPECT_EQ(CurrentTool(ed), ToolSelect);

    // The rest merged: one layer is left, the panel goes, the arrow tool
    // comes back, and the picture as seen is still the same.
    ClickThumbnail(0);
    ClickThumbnail(1, Qt::ControlModifier);
    ClickThumbnail(2, Qt::ControlModifier);
    test::Click(Widget<QToolButton>(ed, "tbLayerMerge"));
    EXPECT_EQ(ed->Document().LayerCount(), 1);
    EXPECT_TRUE(Widget<QWidget>(ed, "pnlLayerList")->isHidden());
    EXPECT_EQ(CurrentTool(ed), ToolArrow);
    EXPECT_EQ(Seen(), before);
    // The face as seen is the same, but the layers are not: the merges are
    // steps, which undo takes back one by one.
    EXPECT_TRUE(ed->IsModified());
    test::Key(ed, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ed->Document().LayerCount(), 3);
    test::Key(ed, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ed->Document().LayerCount(), 5);
    EXPECT_EQ(Seen(), before);
    EXPECT_FALSE(ed->IsModified());
}

TEST_F(LayerPanelTest, OneSelectedThumbnailMergesNothing) {
    AddFourLayers();
    ClickThumbnail(2);
    test::Click(Widget<QToolButton>(ed, "tbLayerMerge"));
    EXPECT_EQ(ed->Document().LayerCount(), 5);
}

} // namespace
} // namespace tav
