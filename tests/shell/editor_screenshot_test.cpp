// The main window as the designer sees it while drawing: the library tree
// beside a jacquard pattern open in the editor, with shapes drawn on it by
// the editor's own tools. The grab is checked to show the pattern; with
// TAVRIN_SCREENSHOT_DIR set (run under Xvfb for real fonts) it is also
// written there as editor.png; the editor in its repeat view with rulers
// as repeat-view.png.
#include "shell_test.h"

#include "core/color/palette.h"
#include "editor/bitmap_image.h"
#include "editor/display_text.h"
#include "editor/edit_graph.h"
#include "editor/edit_graph_palette.h"
#include "editor/ruler_bar.h"
#include "editor/view_mouse.h"
#include "support/screenshots.h"
#include "support/editor_widgets.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <cstdlib>

namespace tav {

using test::Widget;
using test::PickTool;
using test::View;
namespace {

QRgb Palette(int n) { return ToQRgb(GetPaletteColor(n)); }

// A 64x48 jacquard of palette colours, repeating every 24 rows: a navy
// border, a chequer of blue and white blocks each holding a small diamond of
// the other colour, and a border of green dots.
Bitmap JacquardFace() {
    QImage img(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const int row = y % 24;
            int n = 255;                                      // white
            if (row < 3) n = 4;                               // navy
            else if (row >= 21) n = (x / 2 + row) % 2 ? 2 : 255;
            else if (row > 3 && row < 20) {
                const int band = row - 4;
                const bool blue = (x / 8 + band / 8) % 2 == 0;
                const bool motif = std::abs(2 * (x % 8) - 7) + std::abs(2 * (band % 8) - 7) <= 4;
                n = blue != motif ? 16 : 255;
            }
            img.setPixel(x, y, Palette(n));
        }
    return ImageToBitmap(img);
}

class EditorScreenshot : public test::ShellTest {
protected:
    void TearDown() override {
        for (QMdiSubWindow* s : w.MdiArea()->subWindowList()) {
            if (auto* e = qobject_cast<TfrmEditGraph*>(s->widget())) e->Document().MarkStored();
            delete s;
        }
        ShellTest::TearDown();
    }
    // Clicks the colour-strip cell of palette colour n: without Ctrl it sets
    // the drawing and the fill colour, with Ctrl the fill colour only.
    static void Pick(TfrmEditGraph& ed, int n, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        PaletteStrip* strip = Widget<PaletteStrip>(&ed, "mbColorPalette1");
        int cell = 0;
        while (cell < strip->count() && strip->color(cell) != Palette(n)) ++cell;
        ASSERT_LT(cell, strip->count()) << "colour " << n << " is not on the strip";
        const QPointF p = strip->cellRect(cell).center();
        QMouseEvent e(QEvent::MouseButtonPress, p, strip->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, mods);
        QApplication::sendEvent(strip, &e);
    }

    // Opens a library of two classes and three patterns in the main window
    // (1280x800), the jacquard face among them, and the face's front in the
    // editor from the tree, as a double-click does.
    TfrmEditGraph* OpenJacquard() {
        const std::string path = dir.file("花型库.mvd");
        int sweaters = -1;
        {
            test::LibraryMaker m(path);
            sweaters = m.AddClass(-1, "毛衫");
            m.AddClass(-1, "围巾");
            m.AddPattern(sweaters, "条纹");
            m.AddPattern(sweaters, "菱格");
        }
        w.resize(1280, 800);
        w.show();
        EXPECT_TRUE(w.Library().OpenProject(QString::fromStdString(path)));
        const Bitmap face = JacquardFace();
        const int id = DM.SavePicture(-1, -1, false, "提花样例", &face);
        EXPECT_GT(id, 0);
        w.RefreshTree();
        w.TreeView()->expand(w.TreeModel()->FindNode(kNodeClass, sweaters));
        const QModelIndex pattern = w.TreeModel()->FindNode(kNodePattern, id);
        w.TreeView()->expand(pattern);
        const QModelIndex front = Child(w.TreeModel(), pattern, U("正面"));
        EXPECT_TRUE(front.isValid());
        DoubleClickNode(w.TreeView(), front);
        TfrmEditGraph* ed = w.FindEditor(id, 0);
        EXPECT_NE(ed, nullptr);
        return ed;
    }

    TfrmMain w;
};

TEST_F(EditorScreenshot, MainWindowShowsTheTreeAndAPatternBeingDrawn) {
    TfrmEditGraph* ed = nullptr;
    ASSERT_NO_FATAL_FAILURE(ed = OpenJacquard());
    EXPECT_EQ(ed->windowTitle(), U("提花样例 - 正面"));
    View(ed)->fit();
    Settle();
    EXPECT_GT(View(ed)->zoom(), 800.0); // the pattern fills the editor

    Pick(*ed, 1);                          // maroon outline
    Pick(*ed, 9, Qt::ControlModifier);     // sky-blue inside
    PickTool(ed, ToolEllipseFill);
    test::ViewDrag(*View(ed), {{6, 8}, {20, 20}, {30, 32}});
    Pick(*ed, 249);                        // red
    Widget<QComboBox>(ed, "tbPenWidth")->setCurrentIndex(2);
    PickTool(ed, ToolLine);
    test::ViewDrag(*View(ed), {{2, 46}, {30, 40}, {62, 34}});
    Pick(*ed, 0);                          // black outline
    Pick(*ed, 251, Qt::ControlModifier);   // yellow inside
    PickTool(ed, ToolDiamondFill);
    test::ViewDrag(*View(ed), {{36, 4}, {50, 20}, {62, 36}});
    Settle();

    const PatternDocument& pic = ed->Document();
    EXPECT_EQ(pic.Pixel(18, 20), Palette(9));   // inside the ellipse
    EXPECT_EQ(pic.Pixel(6, 20), Palette(1));    // its left edge
    EXPECT_EQ(pic.Pixel(49, 20), Palette(251)); // inside the diamond
    EXPECT_EQ(pic.Pixel(49, 4), Palette(0));    // its top corner
    EXPECT_EQ(pic.Pixel(32, 40), Palette(249)); // on the line
    EXPECT_EQ(pic.Pixel(0, 0), Palette(4));     // the pattern around them
    EXPECT_TRUE(ed->IsModified());
    // White, navy, green and blue of the pattern; maroon, sky blue, red,
    // black and yellow drawn.
    EXPECT_EQ(test::StatusPanelText(w, 5), U("颜色量: 9"));

    const QImage shot = w.grab().toImage();
    EXPECT_GT(test::DistinctColors(shot), 12);
    // The editor's picture shows the drawing, pixel for pixel at its zoom.
    const QPoint centre = View(ed)->viewport()->mapTo(&w, View(ed)->pictureToScreen({18.5, 20.5}).toPoint());
    EXPECT_EQ(shot.pixel(centre), Palette(9));
    test::Keep(shot, "editor.png");
}

// The editor alone in the repeat view 3 x 3 (key G) with its rulers: the
// face in the middle, its darkened copies around it.
TEST_F(EditorScreenshot, EditorInTheRepeatViewWithRulers) {
    TfrmEditGraph* ed = OpenJacquard();
    ASSERT_NE(ed, nullptr);
    ed->parentWidget()->showMaximized();
    Settle();
    QTest::keyClick(View(ed)->viewport(), Qt::Key_G);
    ASSERT_TRUE(ed->InRepeatView());
    EXPECT_EQ(ed->Document().Width(), 3 * 64);
    View(ed)->fit();
    Settle();
    ASSERT_TRUE(Widget<RulerBar>(ed, "HorizRuler")->isVisible());
    ASSERT_TRUE(Widget<RulerBar>(ed, "VertRuler")->isVisible());

    const QImage shot = ed->grab().toImage();
    EXPECT_GT(test::DistinctColors(shot), 8);
    // The face's navy border in the centre tile, darkened in the copy above
    // it (navy darkened by 50 on each channel).
    const auto at = [&](double x, double y) {
        return shot.pixel(View(ed)->viewport()->mapTo(ed, View(ed)->pictureToScreen({x, y}).toPoint()));
    };
    const QRgb navy = Palette(4);
    EXPECT_EQ(at(64 + 10.5, 48 + 1.5), navy);
    EXPECT_EQ(at(64 + 10.5, 1.5), qRgb(std::max(qRed(navy) - 50, 0), std::max(qGreen(navy) - 50, 0),
                                        std::max(qBlue(navy) - 50, 0)));
    test::Keep(shot, "repeat-view.png");
}

} // namespace
} // namespace tav
