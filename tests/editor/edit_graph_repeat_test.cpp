// The pattern editor's repeat view, preview page and printing, driven as
// the designer does: keys, the pager's tabs, the page's buttons.
#include "editor/display_text.h"
#include "editor/picture_output.h"
#include "editor/preview.h"
#include "editor/ruler_bar.h"
#include "editor_fixture.h"
#include "support/gui_input.h"
#include "view_mouse.h"
#include "support/editor_widgets.h"

#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

namespace tav {

using test::Widget;
using test::CurrentTool;
using test::PickTool;
using test::View;
namespace {

using test::ViewDrag;
using test::ViewMouse;

// White darkened by 50 on each channel.
const QRgb kDarkWhite = qRgb(205, 205, 205);

struct RepeatTest : EditorTest {
    QWidget* Keys() { return View(ed)->viewport(); }
    void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(Keys(), key, mods); }
    Bitmap Stored() {
        Bitmap b;
        EXPECT_TRUE(DM.LoadFace(id, false, b));
        return b;
    }
};

TEST_F(RepeatTest, DrawingInTheRepeatViewChangesOnlyTheFaceAndLeavingKeepsIt) {
    PickTool(ed, ToolPen);
    Press(Qt::Key_G);
    ASSERT_TRUE(ed->InRepeatView());
    ASSERT_EQ(ed->Document().Width(), 120);
    ASSERT_EQ(ed->Document().Height(), 90);
    EXPECT_EQ(At(5, 5), kDarkWhite);
    EXPECT_EQ(At(45, 35), kWhite);
    View(ed)->setZoom(400);
    View(ed)->setScrollOffset({0, 0});
    // The pointer over view column 46, row 35 is column 6, row 5 of the tile.
    ViewMouse(*View(ed), QEvent::MouseMove, {45, 34}, Qt::NoButton);
    EXPECT_EQ(frame.panels[0], QString("6,5"));
    ViewMouse(*View(ed), QEvent::MouseMove, {79, 59}, Qt::NoButton);
    EXPECT_EQ(frame.panels[0], QString("40,30"));
    EXPECT_EQ(Widget<RulerBar>(ed, "HorizRuler")->Marker(), 80);

    ViewDrag(*View(ed), {{45, 35}});            // in the centre tile
    ViewDrag(*View(ed), {{5, 5}, {20, 20}});    // beside it: nothing
    EXPECT_EQ(At(45, 35), kBlack);
    EXPECT_EQ(At(5, 5), kDarkWhite);                 // the copies keep the face as it was
    EXPECT_EQ(At(12, 12), kDarkWhite);
    EXPECT_TRUE(ed->IsModified());
    QApplication::processEvents();
    EXPECT_EQ(frame.panels[5], U("颜色量: 2")); // the face's colours

    // Undo inside the view stays inside it.
    ViewDrag(*View(ed), {{46, 35}});
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(At(46, 35), kWhite);
    EXPECT_EQ(ed->Document().Width(), 120);

    Press(Qt::Key_G);
    EXPECT_FALSE(ed->InRepeatView());
    EXPECT_EQ(ed->Document().Width(), 40);
    EXPECT_EQ(ed->Document().Height(), 30);
    EXPECT_EQ(At(5, 5), kBlack);
    // The steps made in the view are steps of the face: undo and redo go on
    // after leaving it, at the face's size.
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ed->Document().Width(), 40);
    EXPECT_EQ(At(5, 5), kWhite);
    Press(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(ed->Document().Width(), 40);
    EXPECT_EQ(At(5, 5), kBlack);
    EXPECT_EQ(frame.panels[4], U("40×30"));
}

// Entering shares the face with the copies round it; a change waits for
// nothing: the copies keep apart only the tiles it changes (here the top
// sixteen rows of the face), and go on showing the face as it was.
TEST_F(RepeatTest, AChangeAfterEnteringKeepsApartOnlyWhatItChanges) {
    PickTool(ed, ToolPen);
    View(ed)->setZoom(400);
    View(ed)->setScrollOffset({0, 0});
    // Drawn on once, the face is held as pixels, which the copies share.
    ViewDrag(*View(ed), {{1, 1}});
    Press(Qt::Key_G);
    ASSERT_TRUE(ed->InRepeatView());
    View(ed)->setScrollOffset({0, 0});
    const int before = test::Ui().busyEntries;
    ViewDrag(*View(ed), {{45, 35}});
    ViewDrag(*View(ed), {{47, 35}});
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(test::Ui().busyEntries, before);
    EXPECT_EQ(ed->Document().Copies().memoryBytes(), size_t(40 * 16));
    EXPECT_EQ(At(45, 35), kBlack);
    EXPECT_EQ(At(47, 35), kWhite);
    EXPECT_EQ(At(5, 5), kDarkWhite);
    EXPECT_EQ(At(7, 5), kDarkWhite);
}

TEST_F(RepeatTest, TheFaceStaysWhereTheDesignerWasLooking) {
    View(ed)->setZoom(200);
    const QPointF before = View(ed)->pictureToScreen({3, 4});
    Press(Qt::Key_G);
    EXPECT_EQ(View(ed)->pictureToScreen({43, 34}), before);
    Press(Qt::Key_G);
    EXPECT_EQ(View(ed)->pictureToScreen({3, 4}), before);
}

TEST_F(RepeatTest, SavingInTheRepeatViewStoresTheFace) {
    PickTool(ed, ToolPen);
    Press(Qt::Key_X);
    ViewDrag(*View(ed), {{41, 2}});
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(ed->InRepeatView());
    EXPECT_FALSE(ed->IsModified());
    const Bitmap b = Stored();
    EXPECT_EQ(b.width, 40);
    EXPECT_EQ(b.height, 30);
    EXPECT_EQ(BitmapToImage(b).pixel(1, 2), kBlack);
    EXPECT_EQ(BitmapToImage(b).pixel(0, 2), kWhite);
}

// A face replaced in the library (an import) while the repeat view is on
// replaces the face, not the tiled picture; any command that would change
// the picture's size leaves the view first.
TEST_F(RepeatTest, ACommandThatChangesTheSizeLeavesTheViewFirst) {
    Press(Qt::Key_Y);
    ASSERT_TRUE(ed->InRepeatView());
    const Bitmap small = ImageToBitmap([] { QImage i(10, 8, QImage::Format_RGB32); i.fill(qRgb(0, 0, 0)); return i; }());
    ed->ReplaceByStoredFace(small);
    EXPECT_FALSE(ed->InRepeatView());
    EXPECT_EQ(ed->Document().Width(), 10);
    EXPECT_EQ(ed->Document().Height(), 8);
    // The picture before the import is one undo step away, at its own size.
    ed->Execute(EditCommand::Undo);
    EXPECT_EQ(ed->Document().Height(), 30);
    // No edit step changes the tiled picture's size: it is refused.
    Press(Qt::Key_X);
    EXPECT_THROW(ed->Document().ReplaceStep(Picture32::filled(5, 5, kWhite)), CoreError);
    Press(Qt::Key_X);
    ed->Document().ReplaceStep(Picture32::filled(5, 5, kWhite));
    EXPECT_EQ(ed->Document().Width(), 5);
}

// The view draws its copies from the face: a face whose tiled picture
// would pass the pattern limits is seen repeated all the same.
TEST_F(RepeatTest, AnyFaceIsSeenRepeated) {
    const Bitmap wide = ImageToBitmap([] { QImage i(6000, 2, QImage::Format_RGB32); i.fill(qRgb(255, 255, 255)); return i; }());
    const int wideId = DM.SavePicture(-1, -1, false, "宽", &wide);
    ed = Open(wideId, 0);
    ASSERT_NE(ed, nullptr);
    Press(Qt::Key_X);
    EXPECT_TRUE(ed->InRepeatView());
    EXPECT_TRUE(test::Ui().shown.empty());
    EXPECT_EQ(ed->Document().Width(), 18000);
    EXPECT_EQ(At(17999, 1), kDarkWhite);
    Press(Qt::Key_X);
    Press(Qt::Key_Y);
    EXPECT_TRUE(ed->InRepeatView());
    EXPECT_EQ(ed->Document().Height(), 6);
}

// --- the preview page ---------------------------------------------------------------

struct PreviewTest : EditorTest {
    void ShowPage(int index) {
        QTabBar* bar = Widget<QTabWidget>(ed, "tsTab")->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(Widget<QTabWidget>(ed, "tsTab")->currentIndex(), index);
    }
    const PatternDocument& Preview() { return *Widget<PixelView>(ed, "PreviewIE")->document(); }
};

TEST_F(PreviewTest, ThePageTilesThePictureThreeTimesEachWayUntilTheDesignerTypesASize) {
    PickTool(ed, ToolPen);
    ViewDrag(*View(ed), {{1, 2}});
    EXPECT_TRUE(Widget<QLineEdit>(ed, "edtImgWidth")->text().isEmpty());
    ShowPage(1);
    EXPECT_EQ(Widget<QLineEdit>(ed, "edtImgWidth")->text(), QString("120"));
    EXPECT_EQ(Widget<QLineEdit>(ed, "edtImgHeight")->text(), QString("90"));
    ASSERT_EQ(Preview().Width(), 120);
    ASSERT_EQ(Preview().Height(), 90);
    for (QPoint p : {QPoint(1, 2), QPoint(41, 2), QPoint(81, 62)}) EXPECT_EQ(Preview().Pixel(p.x(), p.y()), kBlack);
    EXPECT_EQ(Preview().Pixel(2, 2), kWhite);

    // A width of 25 squeezes the 40 columns; the typed size stays.
    Widget<QLineEdit>(ed, "edtImgWidth")->setText("25");
    test::Click(Widget<QPushButton>(ed, "AdvGlowButton2"));
    EXPECT_EQ(Preview().Width(), 25);
    ShowPage(0);
    ShowPage(1);
    EXPECT_EQ(Widget<QLineEdit>(ed, "edtImgWidth")->text(), QString("25"));
    EXPECT_EQ(Preview().Width(), 25);
    // A size outside the limits is refused; the preview stays.
    Widget<QLineEdit>(ed, "edtImgHeight")->setText("0");
    test::Click(Widget<QPushButton>(ed, "AdvGlowButton2"));
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(Preview().Height(), 90);
    Widget<QLineEdit>(ed, "edtImgHeight")->clear();
    test::Click(Widget<QPushButton>(ed, "AdvGlowButton2"));
    EXPECT_EQ(test::Ui().shown.size(), 2u);
    EXPECT_EQ(Preview().Height(), 90);
}

TEST_F(PreviewTest, InTheRepeatViewThePreviewTilesTheDarkenedCopiesToo) {
    QTest::keyClick(View(ed)->viewport(), Qt::Key_X);
    ShowPage(1);
    EXPECT_EQ(Widget<QLineEdit>(ed, "edtImgWidth")->text(), QString("360"));
    EXPECT_EQ(Preview().Pixel(0, 0), kDarkWhite);
    EXPECT_EQ(Preview().Pixel(40, 0), kWhite);
}

TEST_F(PreviewTest, ExportWritesThePreviewOrSaysWhyAndLeavesNothing) {
    PickTool(ed, ToolPen);
    ViewDrag(*View(ed), {{1, 2}});
    ShowPage(1);
    for (const char* name : {"tiles.png", "tiles.bmp"}) {
        const QString path = QString::fromStdString(dir.file(name));
        test::PickFileInNextDialog(path);
        test::Click(Widget<QPushButton>(ed, "AdvGlowButton3"));
        const QImage written(path);
        EXPECT_TRUE(test::Ui().shown.empty()) << name;
        ASSERT_EQ(written.size(), QSize(120, 90)) << name;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 120; ++x) ASSERT_EQ(written.pixel(x, y), Preview().Pixel(x, y)) << name << x << "," << y;
    }
    // An existing file is replaced without a question.
    Widget<QLineEdit>(ed, "edtImgWidth")->setText("50");
    test::Click(Widget<QPushButton>(ed, "AdvGlowButton2"));
    test::PickFileInNextDialog(QString::fromStdString(dir.file("tiles.png")));
    test::Click(Widget<QPushButton>(ed, "AdvGlowButton3"));
    EXPECT_EQ(QImage(QString::fromStdString(dir.file("tiles.png"))).width(), 50);
    EXPECT_TRUE(test::Ui().shown.empty());

    for (const std::string& bad : {dir.file("missing/tiles.png"), dir.file("tiles.xyz")}) {
        test::Ui().reset();
        test::PickFileInNextDialog(bad);
        test::Click(Widget<QPushButton>(ed, "AdvGlowButton3"));
        ASSERT_EQ(test::Ui().shown.size(), 1u) << bad;
        EXPECT_EQ(test::Ui().last().text.rfind("导出图片过程出错!", 0), 0u) << bad;
        EXPECT_FALSE(std::filesystem::exists(bad));
    }
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"lib.mvd", "tiles.bmp", "tiles.png"}));
}

TEST_F(PreviewTest, FullScreenPreviewShowsTheTilesAndEscCloses) {
    ShowPage(1);
    Widget<QLineEdit>(ed, "edtImgWidth")->setText("70");
    test::Click(Widget<QPushButton>(ed, "AdvGlowButton7"));
    TfrmPreview* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TfrmPreview*>(w); p && p->isVisible()) shown = p;
    ASSERT_NE(shown, nullptr);
    QPointer<TfrmPreview> alive(shown);
    EXPECT_EQ(shown->windowTitle(), U("预览"));
    EXPECT_TRUE(shown->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(shown->Document().Width(), 70);
    EXPECT_EQ(shown->Document().Height(), 90);
    QTest::keyClick(Widget<PixelView>(shown, "PreviewIE")->viewport(), Qt::Key_I);
    EXPECT_TRUE(alive);
    QTest::keyClick(Widget<PixelView>(shown, "PreviewIE")->viewport(), Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(ed->isVisible());
}

// 全屏显示 shows the page's own picture, the one 导出图片 writes: a size
// typed into the boxes first makes the page's picture at that size.
TEST_F(PreviewTest, FullScreenShowsThePictureThatTheExportWrites) {
    PickTool(ed, ToolPen);
    ViewDrag(*View(ed), {{1, 2}});
    ShowPage(1);
    Widget<QLineEdit>(ed, "edtImgWidth")->setText("70");
    test::Click(Widget<QPushButton>(ed, "AdvGlowButton7"));
    TfrmPreview* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TfrmPreview*>(w); p && p->isVisible()) shown = p;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Preview().Width(), 70);
    const QString path = QString::fromStdString(dir.file("tiles.png"));
    test::PickFileInNextDialog(path);
    test::Click(Widget<QPushButton>(ed, "AdvGlowButton3"));
    const QImage written(path);
    ASSERT_EQ(written.size(), QSize(70, 90));
    ASSERT_EQ(shown->Document().Width(), 70);
    ASSERT_EQ(shown->Document().Height(), 90);
    EXPECT_EQ(shown->Document().Pixel(41, 2), kBlack);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 70; ++x) ASSERT_EQ(shown->Document().Pixel(x, y), written.pixel(x, y)) << x << "," << y;
    shown->close();
}

// The full-screen preview shows the whole picture as large as the screen
// allows, once the window has its size and again whenever that changes.
TEST_F(PreviewTest, FullScreenPreviewIsFittedToItsWindow) {
    ShowPage(1);
    test::Click(Widget<QPushButton>(ed, "AdvGlowButton7"));
    TfrmPreview* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TfrmPreview*>(w); p && p->isVisible()) shown = p;
    ASSERT_NE(shown, nullptr);
    QApplication::processEvents();
    PixelView* v = Widget<PixelView>(shown, "PreviewIE");
    const auto fitted = [&] {
        const QSize room = v->viewport()->size();
        return 100 * std::min(room.width() / 120.0, room.height() / 90.0);
    };
    EXPECT_EQ(shown->size(), shown->screen()->availableGeometry().size());
    EXPECT_DOUBLE_EQ(v->zoom(), fitted());
    // The whole picture on the screen, touching two of its edges.
    const QRectF picture(v->pictureToScreen(QPointF(0, 0)), v->pictureToScreen(QPointF(120, 90)));
    EXPECT_TRUE(QRectF(v->viewport()->rect()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(picture));
    EXPECT_TRUE(std::abs(picture.width() - v->viewport()->width()) < 1 ||
                std::abs(picture.height() - v->viewport()->height()) < 1);
    for (QSize size : {QSize(500, 300), QSize(300, 500)}) {
        shown->resize(size);
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(v->zoom(), fitted()) << size.width();
    }
    shown->close();
}

TEST_F(PreviewTest, PrintingDrawsThePictureAndThePreviewDialogOpens) {
    ShowPage(1);
    // The page's picture printed into a PDF file.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = QString::fromStdString(dir.file("print.pdf"));
    printer.setOutputFileName(pdf);
    const MergedPicture shown = ed->Document().Merged();
    ASSERT_TRUE(PrintPicture(printer, RasterImage(shown.raster)));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(4) == "%PDF");
    EXPECT_GT(f.size(), 500);

    // The print preview of the page shown, and of the yarn report.
    for (auto [page, title] : std::vector<std::pair<int, QString>>{{1, U("花样一")},
                                                                   {0, U("花样一")}}) {
        Widget<QTabWidget>(ed, "tsTab")->setCurrentIndex(page);
        QString seen;
        test::OnNextModalOf<QPrintPreviewDialog>([&](QPrintPreviewDialog* d) {
            seen = d->windowTitle();
            d->reject();
        });
        ed->Execute(EditCommand::Print);
        EXPECT_EQ(seen, title);
    }
    QString seen;
    test::OnNextModalOf<QPrintPreviewDialog>([&](QPrintPreviewDialog* d) {
        seen = d->windowTitle();
        d->reject();
    });
    Widget<QTextEdit>(ed, "RichEdit1")->setPlainText("report");
    Widget<QPushButton>(ed, "AdvGlowButton4")->click();
    EXPECT_EQ(seen, U("排纱"));
}

} // namespace
} // namespace tav
