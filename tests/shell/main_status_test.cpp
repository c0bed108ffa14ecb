// The status bar of the main window: seven panels, their first texts, and
// the two ways other windows write into it.
#include "core/codec/bmp.h"
#include "editor/display_text.h"
#include "editor/pixel_view.h"
#include "editor/status_text.h"
#include "shell/main.h"
#include "shell_test.h"
#include "main_frame_fixture.h"
#include "output/mvk_edit.h"

#include <QFrame>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

namespace tav {
namespace {

// The main window keeps its settings and data in temporary folders.
class MainStatusBar : public test::ShellTest {};

TEST_F(MainStatusBar, SevenPanelsStartWithZeroZeroAndEmptyTexts) {
    TfrmMain w;
    const int widths[] = {150, 30, 120, 100, 100, 100, 100};
    for (int i = 0; i < TfrmMain::kStatusPanels; ++i) {
        auto* label = w.statusBar()->findChild<QLabel*>(QString("StatusPanel%1").arg(i));
        ASSERT_NE(label, nullptr) << i;
        // At least as wide as given; wider where its longest text needs it.
        EXPECT_GE(label->width(), widths[i]) << i;
        EXPECT_EQ(test::StatusPanelText(w, i), i == 0 ? QString("0,0") : QString()) << i;
    }
}

// Each panel is wide enough for the longest text written into it, in the
// writers' own formats: the pointer position with a shape's size at the
// pattern limits, the largest colour values, zoom and picture size, a
// colour count of a picture of every colour, and the selection's size.
TEST_F(MainStatusBar, EveryPanelHoldsTheLongestTextItShows) {
    TfrmMain w;
    constexpr int kSide = 16384;
    const std::pair<int, QString> texts[] = {
        {0, PointText(kSide, kSide, std::pair(kSide, kSide))},
        {2, PointColorText(MakeColor(255, 255, 255))},
        {3, ZoomText(PixelView::kMaxZoom)},
        {4, PictureSizeText(kSide, kSide)},
        {5, ColorCountText(16777216)},
        {6, SelectionSizeText(101, 499)},
        {6, SelectionSizeText(kSide, kSide)},
    };
    for (const auto& [panel, text] : texts) {
        w.SetStatusText(panel, text);
        auto* label = w.statusBar()->findChild<QLabel*>(QString("StatusPanel%1").arg(panel));
        ASSERT_NE(label, nullptr);
        EXPECT_LE(label->sizeHint().width(), label->width()) << text.toStdString();
    }
}

TEST_F(MainStatusBar, SetStatusTextWritesOnlyValidPanels) {
    TfrmMain w;
    w.SetStatusText(4, U("12×7"));
    w.SetStatusText(7, "ignored");
    w.SetStatusText(-1, "ignored");
    EXPECT_EQ(test::StatusPanelText(w, 4), U("12×7"));
    for (int i : {1, 2, 3, 5, 6}) EXPECT_TRUE(test::StatusPanelText(w, i).isEmpty()) << i;
}

TEST_F(MainStatusBar, ShowPointColorReadsRedFromTheLowByte) {
    struct Case { uint32_t colour; const char* text; QColor swatch; };
    const Case cases[] = {
        {0x0000FF, "RGB(255,0,0)", QColor(255, 0, 0)},
        {0xFF0000, "RGB(0,0,255)", QColor(0, 0, 255)},
        {0x336699, "RGB(153,102,51)", QColor(153, 102, 51)},
    };
    TfrmMain w;
    auto* swatch = w.findChild<QFrame*>("ShapePointColor");
    ASSERT_NE(swatch, nullptr);
    for (const Case& c : cases) {
        w.ShowPointColor(c.colour);
        EXPECT_EQ(test::StatusPanelText(w, 2), QString(c.text));
        EXPECT_EQ(swatch->palette().color(QPalette::Window), c.swatch);
        EXPECT_TRUE(swatch->isHidden());
    }
}

using test::View;

// The status bar speaks of the active window: driven by the designer's
// clicks and keys, each panel shows the active editor's state, or nothing
// when no window is active.
class ActiveStatus : public test::Frame {
protected:
    // The colour count of the editor's picture, counted here pixel by pixel.
    static QString CountOf(TfrmEditGraph* ed) {
        std::set<uint32_t> colours;
        const MergedPicture m = ed->Document().Merged();
        for (int y = 0; y < m.raster.height; ++y)
            for (int x = 0; x < m.raster.width; ++x) colours.insert(m.raster.row(y)[x] & 0xFFFFFF);
        return ColorCountText(int64_t(colours.size()));
    }
    void CloseActiveByItsButton() {
        QTest::mouseClick(Button("AdvToolBarButton16"), Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Settle();
    }
};

// A drawn editor closed without saving: the one that becomes active shows
// its own colour count, size and zoom, not the closed one's.
TEST_F(ActiveStatus, ClosingAnEditorShowsTheStateOfTheOneThatBecomesActive) {
    ShowActive();
    TfrmEditGraph* ea = OpenFace(a);
    TfrmEditGraph* eb = OpenFace(b);
    Settle();
    Draw(eb);   // a black line: a third colour
    Settle();
    ASSERT_EQ(test::StatusPanelText(w, 5), CountOf(eb));
    ASSERT_NE(CountOf(eb), CountOf(ea));
    test::Ui().answer(ID_NO);   // not saved
    CloseActiveByItsButton();
    ASSERT_EQ(w.MdiArea()->activeSubWindow()->widget(), ea);
    EXPECT_EQ(test::StatusPanelText(w, 5), CountOf(ea));
    EXPECT_EQ(test::StatusPanelText(w, 4), PictureSizeText(12, 8));
    EXPECT_EQ(test::StatusPanelText(w, 6), QString());
}

// Undoing the only line of a colour takes the colour out of the count.
TEST_F(ActiveStatus, UndoingTheOnlyLineOfAColourCountsItNoMore) {
    ShowActive();
    TfrmEditGraph* ed = OpenFace(a);
    Settle();
    const QString before = CountOf(ed);
    EXPECT_EQ(test::StatusPanelText(w, 5), before);
    Draw(ed);
    Settle();
    EXPECT_EQ(test::StatusPanelText(w, 5), CountOf(ed));
    ASSERT_NE(CountOf(ed), before);
    QTest::keyClick(View(ed), Qt::Key_Z, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(CountOf(ed), before);
    EXPECT_EQ(test::StatusPanelText(w, 5), before);
    QTest::keyClick(View(ed), Qt::Key_Y, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(test::StatusPanelText(w, 5), CountOf(ed));
}

// A library switch closes every window: the bar is empty, none of the
// closed editor's count, colour or position left.
TEST_F(ActiveStatus, AfterALibrarySwitchNothingOfTheClosedEditorStays) {
    ShowActive();
    TfrmEditGraph* ed = OpenFace(a);
    Settle();
    Select(ed);
    QTest::mouseMove(View(ed)->viewport(), View(ed)->viewport()->rect().center());
    Settle();
    EXPECT_FALSE(test::StatusPanelText(w, 5).isEmpty());
    EXPECT_FALSE(test::StatusPanelText(w, 6).isEmpty());
    const std::string other = dir.file("other.mvd");
    test::CopyTemplateLibrary(other);
    ASSERT_TRUE(w.Library().OpenProject(QString::fromStdString(other)));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Settle();
    ASSERT_TRUE(w.MdiArea()->subWindowList().isEmpty());
    for (int i = 0; i < TfrmMain::kStatusPanels; ++i) EXPECT_TRUE(test::StatusPanelText(w, i).isEmpty()) << i;
}

// A drag that runs far past the stitch editor's picture leaves a position
// on the picture, not one thousands of points off.
TEST_F(ActiveStatus, ADragPastTheStitchEditorsPictureShowsAPositionOnIt) {
    ShowActive();
    const std::string path = dir.file("drag.mvk");
    test::FileSpec spec;
    WriteFileAtomic(path, test::MakeFile(spec));
    TfrmMvkEdit* editor = OpenMvkEditor(w, QString::fromStdString(path));
    ASSERT_NE(editor, nullptr);
    Settle();
    PixelView* view = editor->findChildren<PixelView*>().front();
    QWidget* port = view->viewport();
    const QPoint start = port->rect().center();
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, start);
    for (const QPoint to : {QPoint(-4000, 3000), QPoint(9000, -2000), QPoint(-9000, 9000)}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(to), port->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(port, &move);
        const QStringList xy = test::StatusPanelText(w, 0).split(',');
        ASSERT_EQ(xy.size(), 2) << test::StatusPanelText(w, 0).toStdString();
        EXPECT_GE(xy[0].toInt(), 0);
        EXPECT_LT(xy[0].toInt(), spec.width + 10);
        EXPECT_GE(xy[1].toInt(), 0);
        EXPECT_LT(xy[1].toInt(), spec.rows);
    }
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, start);
}

} // namespace
} // namespace tav
