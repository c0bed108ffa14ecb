// The thumbnail list "图形列表" on a stand-in main window: what it lists,
// how it draws a thumbnail, its pop-up menu driven by clicks, and what
// happens when the designer refreshes, closes the list or closes the
// library while the list fills.
#include "shell_test.h"

#include "core/base/parallel_work.h"
#include "core/codec/bmp.h"
#include "core/library/tdm.h"
#include "editor/bitmap_image.h"
#include "editor/display_text.h"
#include "support/library_fixture.h"
#include "shell/thumb.h"
#include "support/editor_widgets.h"
#include "support/fake_frame.h"
#include "support/gui_input.h"
#include "support/threads_cannot_start.h"
#include "support/thumb_cells.h"

#include <QFileDialog>
#include <QItemSelectionModel>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <filesystem>
#include <fstream>
#include <map>

namespace tav {
namespace {

// A w x h face of one colour.
Bitmap Plain(int w, int h, QRgb c) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return ImageToBitmap(img);
}

using test::FakeFrame;

class ThumbList : public test::ShellTest {
protected:
    void TearDown() override {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        frame.reset();
        ShellTest::TearDown();
    }
    TfrmThumb* Open() { return OpenThumbList(*frame); }
    // Lets events through until the list has filled.
    static void FinishFill(TfrmThumb* w) {
        // The thumbnails come from the pool's threads: each wait ends with
        // the next one.
        for (int i = 0; i < 100000 && w->IsBusy(); ++i) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ASSERT_FALSE(w->IsBusy());
    }
    // Lets events through until a step of the fill has run: the list has
    // grown or a thumbnail more shows its picture, or the fill has ended.
    static int Filled(TfrmThumb* w) {
        int n = 0;
        for (int i = 0; i < w->Count(); ++i) n += test::HasThumbPicture(w, i);
        return n;
    }
    static void OneStep(TfrmThumb* w) {
        const int listed = w->Count(), filled = Filled(w);
        for (int i = 0; i < 100000 && w->IsBusy() && w->Count() == listed && Filled(w) == filled; ++i)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    static std::vector<int> Tags(TfrmThumb* w) {
        std::vector<int> tags;
        for (int i = 0; i < w->Count(); ++i) tags.push_back(w->Tag(i));
        return tags;
    }
    // The list's components, by their names in the window layout.
    static QListView* Thumbs(TfrmThumb* w) { return test::Widget<QListView>(w, "ImageEnMView1"); }
    // Where the view shows the thumbnail at index.
    static QRect Cell(TfrmThumb* w, int index) { return Thumbs(w)->visualRect(Thumbs(w)->model()->index(index, 0)); }
    // The rows of the selected thumbnails.
    static std::vector<int> SelectedRows(TfrmThumb* w) {
        std::vector<int> rows;
        for (const QModelIndex& i : Thumbs(w)->selectionModel()->selectedIndexes()) rows.push_back(i.row());
        return rows;
    }
    static QMenu* PopupMenu(TfrmThumb* w) { return test::Widget<QMenu>(w, "AdvPopupMenu1"); }
    static QPoint ItemCentre(TfrmThumb* w, int index) {
        Thumbs(w)->scrollTo(Thumbs(w)->model()->index(index, 0));
        return Cell(w, index).center();
    }
    static void ClickItem(TfrmThumb* w, int index) {
        test::ClickAt(Thumbs(w)->viewport(), ItemCentre(w, index));
    }
    // Opens the pop-up menu on the thumbnail (or on empty space for -1).
    static void RightClickItem(TfrmThumb* w, int index) {
        QWidget* viewport = Thumbs(w)->viewport();
        const QPoint at = index < 0 ? QPoint(viewport->width() - 3, viewport->height() - 3) : ItemCentre(w, index);
        test::RightClickAt(viewport, at);
    }
    // n patterns of one small face, stored in one statement; their ids.
    std::vector<int> AddMany(int n) {
        const int first = lib.AddPattern("p", Plain(6, 6, qRgb(9, 9, 9)));
        EXPECT_TRUE(ExecSqlOn(DM.Connection(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                            std::to_string(n - 1) +
                            ") INSERT INTO picture (class_id, name, width, height, Deleted, image, bkImage) "
                            "SELECT -1, 'p' || i, width, height, 0, image, bkImage FROM n, picture WHERE id = " +
                            std::to_string(first) + " ORDER BY i"));
        std::vector<int> ids;
        for (const LibPicture& p : DM.ListAllPictures()) ids.push_back(p.id);
        EXPECT_EQ(ids.size(), size_t(n));
        return ids;
    }
    static QAction* MenuItem(TfrmThumb* w, const char* name) {
        return PopupMenu(w)->findChild<QAction*>(QString::fromLatin1(name));
    }

    test::LibraryFixture lib;
    std::unique_ptr<FakeFrame> frame = std::make_unique<FakeFrame>();
};

TEST_F(ThumbList, LiveAndCopiedPatternsOfEveryClassAreListedWithTheirSizeAndName) {
    const int a = lib.AddPattern("红", Plain(30, 20, qRgb(255, 0, 0)));
    ASSERT_TRUE(DM.AddClass(-1, "类"));
    const int b = lib.AddPattern("蓝", Plain(8, 40, qRgb(0, 0, 255)));
    ASSERT_TRUE(DM.MovePicture(b, DM.ListClasses(-1).front().id));
    const int gone = lib.AddPattern("回收", Plain(5, 5, qRgb(0, 255, 0)));
    ASSERT_TRUE(ExecSqlOn(DM.Connection(), "UPDATE picture SET Deleted = 1 WHERE id = " + std::to_string(gone)));
    ASSERT_TRUE(DM.CopyPicture(-1, a));
    const int copy = DM.FindPictureId("红 副本");

    TfrmThumb* w = Open();
    EXPECT_EQ(w->windowTitle(), U("图形列表"));
    FinishFill(w);
    ASSERT_EQ(Tags(w), (std::vector<int>{a, b, copy}));
    EXPECT_EQ(test::ThumbInfo(w, 0), QString("30 X 20"));
    EXPECT_EQ(test::ThumbCaption(w, 0), U("红"));
    EXPECT_EQ(test::ThumbInfo(w, 1), QString("8 X 40"));
    // A copy has no size until one of its faces is saved.
    EXPECT_EQ(test::ThumbInfo(w, 2), QString("0 X 0"));
    EXPECT_EQ(test::ThumbCaption(w, 2), U("红 副本"));
    // The fill ends on the first thumbnail, which selects its pattern.
    EXPECT_EQ(SelectedRows(w), std::vector<int>{0});
    EXPECT_EQ(frame->selectedNodes, std::vector<int>{a});
    EXPECT_EQ(w->Tag(3), -1);
}

TEST_F(ThumbList, AThumbnailShowsTheFrontFaceInALimeFrameWhenSelectedAndWhiteOtherwise) {
    lib.AddPattern("红", Plain(30, 30, qRgb(255, 0, 0)), nullptr);
    const Bitmap back = Plain(30, 30, qRgb(0, 0, 0));
    lib.AddPattern("蓝", Plain(30, 30, qRgb(0, 0, 255)), &back);
    TfrmThumb* w = Open();
    FinishFill(w);
    const QImage shot = Thumbs(w)->viewport()->grab().toImage();
    for (int i = 0; i < 2; ++i) {
        const QRect cell = Cell(w, i);
        // The box is centred in the frame; the frame's edge lies a few
        // pixels inside the cell.
        const QRect frameRect(cell.left() + 6, cell.top() + 6, TfrmThumb::kThumbBox + 10, TfrmThumb::kThumbBox + 10);
        EXPECT_EQ(shot.pixel(frameRect.left() + 2, frameRect.center().y()),
                  i == 0 ? qRgb(0, 255, 0) : qRgb(255, 255, 255)) << i;
        EXPECT_EQ(shot.pixel(frameRect.center() + QPoint(10, 10)), i == 0 ? qRgb(255, 0, 0) : qRgb(0, 0, 255)) << i;
    }
}

TEST_F(ThumbList, TheFirstScreenIsDrawnWhileTheListFills) {
    AddMany(2000);
    TfrmThumb* w = Open();
    // Every name is listed at once.
    EXPECT_EQ(w->Count(), 2000);
    for (int i = 0; i < 100000 && w->IsBusy() && !test::HasThumbPicture(w, 0); ++i)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_TRUE(w->IsBusy());
    ASSERT_TRUE(test::HasThumbPicture(w, 0));
    // What the view draws now, before anything asks it where its items lie.
    const QImage shot = Thumbs(w)->viewport()->grab().toImage();
    const QRect cell = Cell(w, 0);
    const QRect frameRect(cell.left() + 6, cell.top() + 6, TfrmThumb::kThumbBox + 10, TfrmThumb::kThumbBox + 10);
    EXPECT_EQ(shot.pixel(frameRect.left() + 2, frameRect.center().y()), qRgb(255, 255, 255));
    // The face is a very dark grey; the box shows it, not the wallpaper.
    EXPECT_LT(qGray(shot.pixel(frameRect.center())), 40);
}

// The fill follows the scroll: with the scroll bar's slider dragged to its
// end, the thumbnails then in view are made before those above them. While
// the list is refreshed the library is held from the moment the patterns
// are listed, so the decoders wait on their first faces until the slider is
// there.
TEST_F(ThumbList, TheFillFollowsTheScrollBar) {
    TfrmThumb* w = Open();
    ASSERT_EQ(w->Count(), 0);
    AddMany(2000);
    bool held = false;
    const QMetaObject::Connection hold = QObject::connect(Thumbs(w)->model(), &QAbstractItemModel::modelReset, [&] {
        if (!held && Thumbs(w)->model()->rowCount() > 0) held = ExecSqlOn(DM.Connection(), "BEGIN EXCLUSIVE");
    });
    RightClickItem(w, -1);
    ASSERT_TRUE(test::ChoosePopupItem("N6"));
    QObject::disconnect(hold);
    ASSERT_TRUE(held);
    ASSERT_EQ(w->Count(), 2000);
    // The view lays out its scroll bar.
    QApplication::processEvents();
    QScrollBar* bar = Thumbs(w)->verticalScrollBar();
    QStyleOptionSlider slider;
    slider.initFrom(bar);
    slider.subControls = QStyle::SC_All;
    slider.orientation = bar->orientation();
    slider.minimum = bar->minimum();
    slider.maximum = bar->maximum();
    slider.sliderPosition = bar->sliderPosition();
    slider.sliderValue = bar->value();
    slider.singleStep = bar->singleStep();
    slider.pageStep = bar->pageStep();
    const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &slider, QStyle::SC_ScrollBarSlider, bar);
    ASSERT_FALSE(handle.isEmpty());
    const QPoint from = handle.center(), to(from.x(), bar->height() + 50);
    for (const auto& [type, at] : {std::pair{QEvent::MouseButtonPress, from}, {QEvent::MouseMove, to}, {QEvent::MouseButtonRelease, to}}) {
        QMouseEvent e(type, QPointF(at), bar->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &e);
    }
    ASSERT_EQ(bar->value(), bar->maximum());
    const QRect shown = Thumbs(w)->viewport()->rect();
    std::vector<int> inView;
    for (int i = w->Count() - 1; i >= 0 && Cell(w, i).intersects(shown); --i) inView.push_back(i);
    ASSERT_FALSE(inView.empty());
    const int above = inView.back() - 1;
    ASSERT_GT(above, 1000);
    ASSERT_TRUE(ExecSqlOn(DM.Connection(), "ROLLBACK"));

    // The step of the fill at which each of them showed its picture.
    std::map<int, int> cameAt;
    for (int step = 0; w->IsBusy(); ++step) {
        OneStep(w);
        for (int i : inView)
            if (!cameAt.count(i) && test::HasThumbPicture(w, i)) cameAt[i] = step;
        if (!cameAt.count(above) && test::HasThumbPicture(w, above)) cameAt[above] = step;
    }
    ASSERT_TRUE(cameAt.count(above));
    for (int i : inView) {
        ASSERT_TRUE(cameAt.count(i)) << i;
        EXPECT_LT(cameAt[i], cameAt[above]) << i;
    }
}

// A pattern whose front face is damaged or missing keeps its card with its
// name and size and an empty picture crossed out in red; the log gives the
// real reason (bytes that are no compressed data are named so, not by the
// size their first bytes would claim).
TEST_F(ThumbList, PatternsWithAMissingOrDamagedFaceKeepTheirCardWithAMarkedEmptyPicture) {
    const int first = lib.AddPattern("一", Plain(4, 4, qRgb(1, 1, 1)));
    const int damaged = lib.AddPattern("坏", Plain(4, 4, qRgb(2, 2, 2)));
    const int missing = lib.AddPattern("缺", Plain(4, 4, qRgb(3, 3, 3)));
    const int garbage = lib.AddPattern("乱", Plain(6, 5, qRgb(5, 5, 5)));
    const int last = lib.AddPattern("末", Plain(4, 4, qRgb(4, 4, 4)));
    // A length field of 4 GB in front of a tiny zlib stream.
    ASSERT_TRUE(ExecSqlOn(DM.Connection(), "UPDATE picture SET image = x'FFFFFFFF789C0300' WHERE id = " + std::to_string(damaged)));
    ASSERT_TRUE(ExecSqlOn(DM.Connection(), "UPDATE picture SET image = NULL WHERE id = " + std::to_string(missing)));
    // Bytes of no format at all.
    ASSERT_TRUE(ExecSqlOn(DM.Connection(), "UPDATE picture SET image = x'A1B2C3D4E5F60718293A4B5C6D7E8F90' WHERE id = " +
                                               std::to_string(garbage)));
    TfrmThumb* w = Open();
    FinishFill(w);
    EXPECT_EQ(Tags(w), (std::vector<int>{first, damaged, missing, garbage, last}));
    EXPECT_EQ(test::ThumbCaption(w, 3), U("乱"));
    EXPECT_EQ(test::ThumbInfo(w, 3), QString("6 X 5"));
    EXPECT_TRUE(test::Ui().shown.empty());
    // One line for each, in the order the faces were read (several are read
    // side by side).
    ASSERT_EQ(test::Ui().logged.size(), 3u);
    const auto lineOf = [](int id) {
        for (const std::string& line : test::Ui().logged)
            if (line.find("图形 " + std::to_string(id) + " ") != std::string::npos) return line;
        return std::string();
    };
    for (int id : {damaged, missing, garbage}) EXPECT_FALSE(lineOf(id).empty()) << id;
    EXPECT_NE(lineOf(garbage).find("不是压缩数据"), std::string::npos) << lineOf(garbage);
    for (const std::string& line : test::Ui().logged) EXPECT_EQ(line.find("图形尺寸超出限制"), std::string::npos) << line;
    // As drawn: the damaged cards show the red cross in their box, the
    // others their face.
    const QImage shot = Thumbs(w)->viewport()->grab().toImage();
    for (int i = 0; i < 5; ++i) {
        const QRect cell = Cell(w, i);
        const QPoint centre(cell.left() + 6 + 5 + TfrmThumb::kThumbBox / 2, cell.top() + 6 + 5 + TfrmThumb::kThumbBox / 2);
        const bool marked = i >= 1 && i <= 3;
        EXPECT_EQ(shot.pixel(centre) == qRgb(255, 0, 0), marked) << i;
        if (marked) {
            EXPECT_EQ(shot.pixel(centre + QPoint(20, 0)), qRgb(255, 255, 255)) << i;
        }
    }
}

TEST_F(ThumbList, AFillThatFailsSaysWhyAndEndsWithWhatItListed) {
    const std::vector<int> ids = AddMany(200);
    TfrmThumb* w = Open();
    FinishFill(w);
    {
        test::ThreadsCannotStart limit;
        if (!limit.active()) GTEST_SKIP() << "threads cannot be held off";
        RightClickItem(w, 0);
        ASSERT_TRUE(test::ChoosePopupItem("N6"));
    }
    // Every pattern is listed; no picture could be made.
    EXPECT_FALSE(w->IsBusy());
    EXPECT_EQ(Tags(w), ids);
    EXPECT_FALSE(test::HasThumbPicture(w, 0));
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().flags, MB_STOP);
    // The list works as before; a refresh fills it whole.
    RightClickItem(w, 0);
    ASSERT_TRUE(test::ChoosePopupItem("N6"));
    FinishFill(w);
    EXPECT_EQ(w->Count(), 200);
    EXPECT_TRUE(test::HasThumbPicture(w, 199));
}

TEST_F(ThumbList, ClickingAThumbnailSelectsItsPatternInTheTreeAndADoubleClickOpensItsFrontFace) {
    std::vector<int> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(lib.AddPattern("p" + std::to_string(i), Plain(6, 6, qRgb(9, 9, 9))));
    TfrmThumb* w = Open();
    FinishFill(w);
    frame->selectedNodes.clear();
    ClickItem(w, 2);
    EXPECT_EQ(frame->selectedNodes, std::vector<int>{ids[2]});
    EXPECT_EQ(w->CurrentId(), ids[2]);
    test::DoubleClickAt(Thumbs(w)->viewport(), ItemCentre(w, 1));
    EXPECT_EQ(frame->opened, (std::vector<std::pair<int, int>>{{ids[1], 0}}));
    EXPECT_EQ(frame->selectedNodes.back(), ids[1]);
    // A click beside the thumbnails leaves none selected: the commands then
    // have nothing to act on.
    const QPoint beside(Thumbs(w)->viewport()->width() - 3, Thumbs(w)->viewport()->height() - 3);
    test::ClickAt(Thumbs(w)->viewport(), beside);
    EXPECT_TRUE(SelectedRows(w).empty());
    test::DoubleClickAt(Thumbs(w)->viewport(), beside);
    RightClickItem(w, -1);
    EXPECT_FALSE(MenuItem(w, "N1")->isEnabled());
    EXPECT_FALSE(MenuItem(w, "N5")->isEnabled());
    EXPECT_EQ(frame->opened.size(), 1u);
    // Choosing the same thumbnail again selects its pattern again.
    ClickItem(w, 1);
    EXPECT_EQ(frame->selectedNodes.back(), ids[1]);
    EXPECT_EQ(w->CurrentId(), ids[1]);
}

TEST_F(ThumbList, DuringTheFillOnlyTheCommandsThatLeaveTheLibraryAloneRun) {
    AddMany(200);
    TfrmThumb* w = Open();
    OneStep(w);
    ASSERT_TRUE(w->IsBusy());
    ASSERT_GT(w->Count(), 1);
    test::DoubleClickAt(Thumbs(w)->viewport(), ItemCentre(w, 1));
    EXPECT_TRUE(frame->opened.empty());
    // Selecting still follows the tree.
    EXPECT_EQ(frame->selectedNodes.back(), w->Tag(1));
    RightClickItem(w, 1);
    EXPECT_FALSE(MenuItem(w, "N1")->isEnabled());
    EXPECT_FALSE(MenuItem(w, "N2")->isEnabled());
    EXPECT_FALSE(MenuItem(w, "N3")->isEnabled());
    EXPECT_TRUE(MenuItem(w, "N5")->isEnabled());
    EXPECT_TRUE(MenuItem(w, "N6")->isEnabled());
    // Their greyed entries do nothing when clicked.
    for (const char* entry : {"N2", "N3"}) {
        RightClickItem(w, 1);
        ASSERT_TRUE(test::ChoosePopupItem(entry)) << entry;
        PopupMenu(w)->close();
    }
    EXPECT_TRUE(frame->exported.empty());
    EXPECT_TRUE(frame->deleteAsked.empty());

    FinishFill(w);
    test::DoubleClickAt(Thumbs(w)->viewport(), ItemCentre(w, 1));
    EXPECT_EQ(frame->opened, (std::vector<std::pair<int, int>>{{w->Tag(1), 0}}));
}

TEST_F(ThumbList, RefreshDuringA500PatternFillStartsOverWithoutASecondFill) {
    std::vector<int> ids = AddMany(500);
    TfrmThumb* w = Open();
    for (int i = 0; i < 5; ++i) OneStep(w);
    ASSERT_TRUE(w->IsBusy());
    const int shownBefore = w->Count();
    ASSERT_GT(shownBefore, 0);
    // A pattern stored meanwhile shows up after the refresh.
    ids.push_back(lib.AddPattern("new", Plain(6, 6, qRgb(9, 9, 9))));
    RightClickItem(w, 0);
    ASSERT_TRUE(test::ChoosePopupItem("N6"));
    EXPECT_TRUE(w->IsBusy());
    // Listed again at once, the new pattern too, without pictures yet.
    EXPECT_EQ(Tags(w), ids);
    EXPECT_FALSE(test::HasThumbPicture(w, 0));
    // A second refresh while it fills again.
    OneStep(w);
    RightClickItem(w, 0);
    ASSERT_TRUE(test::ChoosePopupItem("N6"));
    FinishFill(w);
    EXPECT_EQ(Tags(w), ids);
}

TEST_F(ThumbList, ClosingTheListDuringTheFillEndsIt) {
    AddMany(200);
    QPointer<TfrmThumb> w = Open();
    OneStep(w);
    ASSERT_TRUE(w->IsBusy());
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_TRUE(sub->close());
    for (int i = 0; i < 100 && w; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(frame->MdiArea()->subWindowList().isEmpty());
    // Nothing of the fill runs afterwards.
    const size_t selections = frame->selectedNodes.size();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    EXPECT_EQ(frame->selectedNodes.size(), selections);
}

TEST_F(ThumbList, ClosingOrSwitchingTheLibraryDuringTheFillEndsItWithWhatItListed) {
    AddMany(200);
    const std::string other = lib.dir.file("other.mvd");
    std::filesystem::copy_file(lib.path, other);
    for (bool switchLibrary : {false, true}) {
        ASSERT_TRUE(DM.OpenProject(lib.path));
        TfrmThumb* w = Open();
        OneStep(w);
        ASSERT_TRUE(w->IsBusy());
        const std::vector<int> listed = Tags(w);
        const std::vector<int> selected = frame->selectedNodes;
        if (switchLibrary) ASSERT_TRUE(DM.OpenProject(other));
        else DM.CloseProject();
        FinishFill(w);
        EXPECT_EQ(Tags(w), listed) << switchLibrary;
        // Nothing of the old library is selected in the new one's tree.
        EXPECT_EQ(frame->selectedNodes, selected) << switchLibrary;
        // A refresh without a library keeps what the list shows.
        if (!switchLibrary) {
            RightClickItem(w, 0);
            ASSERT_TRUE(test::ChoosePopupItem("N6"));
            EXPECT_EQ(Tags(w), listed);
            EXPECT_FALSE(w->IsBusy());
        }
        frame->MdiArea()->closeAllSubWindows();
    }
}

TEST_F(ThumbList, DeletingAsksThenDeletesAndRefreshesTheListAndTheTree) {
    const int a = lib.AddPattern("a", Plain(6, 6, qRgb(9, 9, 9)));
    const int b = lib.AddPattern("b", Plain(6, 6, qRgb(9, 9, 9)));
    TfrmThumb* w = Open();
    FinishFill(w);
    ClickItem(w, 1);
    test::Ui().answer(ID_NO);
    RightClickItem(w, 1);
    ASSERT_TRUE(test::ChoosePopupItem("N3"));
    EXPECT_EQ(frame->deleteAsked, std::vector<int>{b});
    EXPECT_EQ(Tags(w), (std::vector<int>{a, b}));
    EXPECT_EQ(frame->treeRefreshes, 0);

    test::Ui().answer(ID_YES);
    RightClickItem(w, 1);
    ASSERT_TRUE(test::ChoosePopupItem("N3"));
    FinishFill(w);
    EXPECT_EQ(Tags(w), std::vector<int>{a});
    EXPECT_EQ(frame->treeRefreshes, 1);
    EXPECT_FALSE(DM.FindPicture(b).has_value());
}

TEST_F(ThumbList, ExportCommandsActOnTheSelectedPattern) {
    const int a = lib.AddPattern("a/b", Plain(6, 4, qRgb(255, 0, 0)));
    const int b = lib.AddPattern("c", Plain(6, 4, qRgb(0, 0, 255)));
    TfrmThumb* w = Open();
    FinishFill(w);
    RightClickItem(w, 1);
    ASSERT_TRUE(test::ChoosePopupItem("N2"));
    EXPECT_EQ(frame->exported, std::vector<int>{b});

    const std::string target = dir.file("out.bmp");
    QString offered;
    test::OnNextModal([&](QWidget* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(fd, nullptr);
        EXPECT_EQ(fd->objectName(), QString("SavePictureDialog1"));
        offered = QFileInfo(fd->selectedFiles().value(0)).fileName();
        fd->selectFile(QString::fromStdString(target));
        QMetaObject::invokeMethod(fd, "accept");
    });
    RightClickItem(w, 0);
    ASSERT_TRUE(test::ChoosePopupItem("N5"));
    EXPECT_EQ(offered, QString("a_b.bmp"));
    EXPECT_EQ(w->CurrentId(), a);
    std::ifstream in(target, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(bytes.empty());
    const QImage written = BitmapToImage(ReadBmp(bytes));
    EXPECT_EQ(written.size(), QSize(6, 4));
    EXPECT_EQ(written.pixel(2, 2), qRgb(255, 0, 0));
}

TEST_F(ThumbList, WithNoThumbnailOnlyTheRefreshCanBeChosen) {
    TfrmThumb* w = Open();
    FinishFill(w);
    ASSERT_EQ(w->Count(), 0);
    RightClickItem(w, -1);
    for (const char* name : {"N1", "N2", "N3", "N5"}) EXPECT_FALSE(MenuItem(w, name)->isEnabled()) << name;
    EXPECT_TRUE(MenuItem(w, "N6")->isEnabled());
    // A pattern stored afterwards shows up with 刷新列表.
    const int a = lib.AddPattern("a", Plain(6, 6, qRgb(9, 9, 9)));
    ASSERT_TRUE(test::ChoosePopupItem("N6"));
    FinishFill(w);
    EXPECT_EQ(Tags(w), std::vector<int>{a});
    EXPECT_TRUE(frame->opened.empty() && frame->exported.empty() && frame->deleteAsked.empty());
}

} // namespace
} // namespace tav
