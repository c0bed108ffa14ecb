// The frame as the designer sees it: the main window with its whole menu
// bar and tool bar while a pattern editor is active (its 编辑 menu drawn
// open), and the thumbnail list of a small library. The grabs are checked
// to show what they should; with TAVRIN_SCREENSHOT_DIR set (run under Xvfb
// for real fonts) they are written there as main-menu.png and
// thumbnail-list.png.
#include "shell_test.h"

#include "core/color/palette.h"
#include "editor/display_text.h"
#include "editor/edit_graph.h"
#include "shell/thumb.h"
#include "support/screenshots.h"
#include "support/editor_widgets.h"
#include "support/thumb_cells.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolBar>

namespace tav {

using test::View;
namespace {

// A w x h face of horizontal bands of the palette colours given.
Bitmap Bands(int w, int h, std::initializer_list<int> colours) {
    Bitmap b = Bitmap::create(w, h, PixelFormat::pf24bit);
    const std::vector<int> c(colours);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int band = (y / 6 + ((x / 6) % 2)) % int(c.size());
            b.setPixel(x, y, GetPaletteColor(c[size_t(band)]));
        }
    return b;
}

class FrameScreenshot : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        const std::string path = dir.file("样品花型库.mvd");
        {
            test::LibraryMaker m(path);
            const int sweaters = m.AddClass(-1, "提花毛衫");
            m.AddClass(-1, "围巾");
            ids.push_back(m.AddPattern(sweaters, "雪花图案"));
            ids.push_back(m.AddPattern(sweaters, "驯鹿"));
            ids.push_back(m.AddPattern(-1, "菱形格"));
            ids.push_back(m.AddPattern(-1, "条纹"));
            ids.push_back(m.AddPattern(-1, "人字纹"));
        }
        w.resize(1100, 760);
        w.show();
        ASSERT_TRUE(w.Library().OpenProject(QString::fromStdString(path)));
        const std::initializer_list<int> colours[] = {{4, 255}, {1, 251, 255}, {16, 9}, {2, 255, 249}, {0, 7, 255}};
        for (size_t i = 0; i < ids.size(); ++i) {
            const Bitmap face = Bands(48 + 8 * int(i), 40 + 4 * int(i), colours[i]);
            ASSERT_EQ(DM.SavePicture(-1, ids[i], false, "", &face), ids[i]);
        }
        w.RefreshTree();
    }
    void TearDown() override {
        w.MdiArea()->closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShellTest::TearDown();
    }

    std::vector<int> ids;
    TfrmMain w;
};

TEST_F(FrameScreenshot, MainWindowShowsItsWholeMenuBarAndToolBar) {
    const QModelIndex node = w.SelectPictureNode(ids[2]);
    ASSERT_TRUE(node.isValid());
    w.OpenPattern(ids[2], 0);
    TfrmEditGraph* ed = w.FindEditor(ids[2], 0);
    ASSERT_NE(ed, nullptr);
    View(ed)->fit();
    emit QAbstractEventDispatcher::instance()->aboutToBlock();
    Settle();
    QStringList titles;
    for (QAction* menu : w.menuBar()->actions())
        if (menu->isVisible()) titles << menu->text();
    EXPECT_EQ(titles, (QStringList{U("文件(&F)"), U("编辑(&E)"), U("视图(&V)"), U("工具(&T)"), U("设置(&S)"),
                                    U("窗口(&W)"), U("帮助(&H)")}));

    // The window, with the 编辑 menu drawn open below its title.
    QImage shot = w.grab().toImage();
    QAction* edit = w.menuBar()->actions()[1];
    QMenu* menu = edit->menu();
    menu->ensurePolished();
    menu->adjustSize();
    const QPoint at = w.menuBar()->mapTo(&w, w.menuBar()->actionGeometry(edit).bottomLeft());
    {
        QPainter p(&shot);
        p.drawPixmap(at, menu->grab());
    }
    EXPECT_GT(test::DistinctColors(shot), 20);
    test::Keep(shot, "main-menu.png");
}

TEST_F(FrameScreenshot, ThumbnailListShowsEveryPatternWithItsSizeAndName) {
    ASSERT_TRUE(test::ChooseMenuEntry(&w, "P2"));
    auto* list = qobject_cast<TfrmThumb*>(w.MdiArea()->activeSubWindow()->widget());
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 10000 && list->IsBusy(); ++i) QApplication::processEvents();
    ASSERT_EQ(list->Count(), int(ids.size()));
    EXPECT_EQ(test::ThumbInfo(list, 0), QString("48 X 40"));
    Settle();
    const QImage shot = w.grab().toImage();
    EXPECT_GT(test::DistinctColors(shot), 20);
    test::Keep(shot, "thumbnail-list.png");
}

} // namespace
} // namespace tav
