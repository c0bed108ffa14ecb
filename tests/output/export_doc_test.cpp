/*
 * Drives the export (分解处理) window through its widgets: each test adds a pattern to a temporary
 * library, opens the window over a fake frame, clicks or types into its tabs, grids and spin
 * boxes, then checks what is shown or what the window reads back as settings. The fixture clears
 * the shared message recorder before each test. After each test it queues No answers and closes
 * every child, so a question left open cannot block teardown. Some tests swap in a hooked UI
 * service to act while a load or save is still running. The last test compares the saved machine
 * file, edited in the stitch editor, with what the core writer produces for the same settings
 * built without the window.
 */
#include "output/export_doc.h"

#include "core/base/file_io.h"
#include "core/codec/crc16.h"
#include "core/machine/mvk_edit_document.h"
#include "editor/bitmap_image.h"
#include "editor/display_text.h"
#include "editor/pixel_view.h"
#include "editor/view_mouse.h"
#include "output/color_dialog.h"
#include "output/export_setup.h"
#include "output/grid_cells.h"
#include "output/mvk_edit.h"
#include "output/process_bar.h"
#include "support/export_jobs.h"
#include "support/fake_frame.h"
#include "support/gui_input.h"
#include "stitch_editor_input.h"
#include "support/library_fixture.h"
#include "support/threads_cannot_start.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <sqlite3.h>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace tav {
namespace {

using test::HookedUi;

// CRC-16 of a whole row buffer, starting from 0. The end-to-end test compares it with the CRCs
// stored in the file header and in the back section's entry.
uint16_t RowsCrc(const std::vector<uint8_t>& d) { return Crc16Update(d.data(), long(d.size()), 0); }

// Grid column numbers the tests touch directly. SetUpRanges still uses literal columns 4, 9 and
// 10.
enum GridCol { cFunction = 2, cRepeat = 6, cFed = 7, cOrder = 8 };

// A 20 x 10 back face of the stitch colours 9 and 1 in turn, column by column.
Bitmap StitchColorBack() {
    Bitmap back = Bitmap::create(20, 10, PixelFormat::pf24bit);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) back.setPixel(x, y, GetPaletteColor(x % 2 ? 1 : 9));
    return back;
}

// gtest builds a new fixture for each test, so each test gets its own library and fake frame.
class ExportWindow : public ::testing::Test {
protected:
    // Resets the shared recorder so the counts of shown messages asserted in a test start at zero.
    void SetUp() override { test::Ui().reset(); }
    void TearDown() override {
        // Six No answers are queued before CloseAll, so up to six questions asked while closing
        // are answered instead of waiting. Any that are not used are dropped by the reset below.
        for (int i = 0; i < 6; ++i) test::Ui().answer(ID_NO);
        frame.CloseAll();
        test::Ui().reset();
    }
    // Stores group records through the output-settings window, as the
    // designer does: rows 0..9 area C with 密度, rows 10..19 area A without
    // 喂纱.
    void SetUpRanges(int id) {
        TfrmExportSetup* s = OpenExportSetup(frame, id);
        ASSERT_NE(s, nullptr);
        const int w = s->Face().Width(), h = s->Face().Height();
        // The selection spans the full width and rows 0..9. SpeedButton1 then adds it as a group
        // record; the second selection covers rows 10..19.
        s->Face().SetSelection(RectSelection(0, 0, w - 1, 9, w, h));
        ASSERT_TRUE(test::ClickButton(s, "SpeedButton1"));
        s->Face().SetSelection(RectSelection(0, 10, w - 1, 19, w, h));
        ASSERT_TRUE(test::ClickButton(s, "SpeedButton1"));
        ASSERT_EQ(s->Groups().size(), 2u);
        // Index 2 of the radio cell in column 4 puts the first record in area C; the second keeps
        // the preset area A. Ticking column 9 of row 0 and unticking column 10 of row 1 give the
        // 密度 and 喂纱 flags named above.
        static_cast<RadioCell*>(s->Grid()->cellWidget(0, 4))->setIndex(2);
        s->Grid()->item(0, 9)->setCheckState(Qt::Checked);
        s->Grid()->item(1, 10)->setCheckState(Qt::Unchecked);
        // The records must be saved before CloseAll drops this window, since the export window
        // opened afterwards sees only what was saved.
        ASSERT_TRUE(s->SaveGroups());
        frame.CloseAll();
    }
    // Looks a child up by object name. A missing child is recorded as a non-fatal failure that
    // names it, and null is returned.
    template <class T> T* find(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Returns the widget of the first MDI child that is a stitch editor, or null when none is
    // open. Tests use it to see that a save opened the editor.
    TfrmMvkEdit* stitchEditor() {
        for (QMdiSubWindow* s : frame.MdiArea()->subWindowList())
            if (auto* e = qobject_cast<TfrmMvkEdit*>(s->widget())) return e;
        return nullptr;
    }

    test::LibraryFixture lib;
    test::FakeFrame frame;
};

TEST_F(ExportWindow, PatternWithoutRecordsShowsOnlyAreaA) {
    const int id = lib.AddPattern("plain", test::StripedFace(20, 10, {2, 5}));
    TfrmExportDoc* w = OpenExportDoc(frame, id);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(frmProcessBar); // the busy window closed after loading
    EXPECT_EQ(w->windowTitle(), U("分解处理-plain"));
    auto* pager = find<QTabWidget>(w, "AdvOfficePager1");
    EXPECT_TRUE(pager->isTabVisible(0));
    // With no group records and 双面 unticked, tabs 1 to 4 stay hidden.
    for (int a = 1; a < 5; ++a) EXPECT_FALSE(pager->isTabVisible(a)) << a;
    EXPECT_FALSE(find<QCheckBox>(w, "cbGroupOut")->isVisibleTo(w));
    // A new pattern's front face is stored as its back face too.
    EXPECT_TRUE(find<QCheckBox>(w, "cbDouble")->isEnabled());
    // Colours 2 and 5 are fed in order; 9 is left out without 全部显示.
    ASSERT_EQ(w->Grids()[0].rows.size(), 2u);
    EXPECT_EQ(w->Grids()[0].rows[0].color, 2);
    // Orders count from zero in row order, so the second fed colour has order 1.
    EXPECT_EQ(w->Grids()[0].rows[1].order, 1);
    // Ticking 全部显示 adds the left-out colour 9 as a third row.
    find<QCheckBox>(w, "cbShowAll")->click();
    EXPECT_EQ(w->Grids()[0].rows.size(), 3u);
}

TEST_F(ExportWindow, RecordsInAreasAAndCShowBothTabsAndGroupOutput) {
    const int id = lib.AddPattern("areas", test::StripedFace(24, 30, {2, 5, 6}));
    // ASSERT_NO_FATAL_FAILURE ends this test if an assertion inside the helper failed, because a
    // failed ASSERT there only returns from the helper.
    ASSERT_NO_FATAL_FAILURE(SetUpRanges(id));
    TfrmExportDoc* w = OpenExportDoc(frame, id);
    ASSERT_NE(w, nullptr);
    auto* pager = find<QTabWidget>(w, "AdvOfficePager1");
    EXPECT_TRUE(pager->isTabVisible(0));
    EXPECT_FALSE(pager->isTabVisible(1));
    // Tab 2 is area C from the first record and tab 0 is area A from the second. Tabs 1 and 3 have
    // no record.
    EXPECT_TRUE(pager->isTabVisible(2));
    EXPECT_FALSE(pager->isTabVisible(3));
    auto* groupOut = find<QCheckBox>(w, "cbGroupOut");
    EXPECT_TRUE(groupOut->isVisibleTo(w));
    // Group output is offered once records exist, but it starts unticked.
    EXPECT_FALSE(groupOut->isChecked());
}

TEST_F(ExportWindow, BackTabFollowsDoubleFacedAlsoWithOnlyStitchColors) {
    const Bitmap back = StitchColorBack();
    const int id = lib.AddPattern("stitches", test::StripedFace(20, 10, {2, 5}), &back);
    TfrmExportDoc* w = OpenExportDoc(frame, id);
    ASSERT_NE(w, nullptr);
    auto* pager = find<QTabWidget>(w, "AdvOfficePager1");
    // A back face exists, yet the back tab stays hidden until 双面 is ticked.
    EXPECT_FALSE(pager->isTabVisible(4));
    find<QCheckBox>(w, "cbDouble")->click();
    EXPECT_TRUE(pager->isTabVisible(4));
    EXPECT_TRUE(w->Grids()[4].rows.empty()); // a tab, but no row without 全部显示
    find<QCheckBox>(w, "cbDouble")->click();
    EXPECT_FALSE(pager->isTabVisible(4));
}

TEST_F(ExportWindow, UntickingTheFirstFedRowMovesTheOrdersUp) {
    const int id = lib.AddPattern("feed", test::StripedFace(24, 10, {2, 5, 6}));
    TfrmExportDoc* w = OpenExportDoc(frame, id);
    ASSERT_NE(w, nullptr);
    find<QCheckBox>(w, "cbEnableFeed")->click();
    // Unticking row 0 (colour 2) takes it out of the feed. Rows 1 and 2 move up to orders 0 and 1,
    // and row 1 takes finger 0.
    w->Grid(0)->item(0, cFed)->setCheckState(Qt::Unchecked);
    const auto& rows = w->Grids()[0].rows;
    EXPECT_FALSE(rows[0].fed);
    EXPECT_EQ(rows[1].order, 0);
    EXPECT_TRUE(rows[1].fingers[0]);
    EXPECT_EQ(rows[2].order, 1);
    // Records are keyed by colour number: colour 5 at order 0 gets finger mask 1, colour 6 at
    // order 1 gets mask 2, and two colours count as fed.
    const TColorSettings s = w->ReadColorSettings(0);
    EXPECT_EQ(s.fedCount, 2);
    EXPECT_EQ(s.records[5].fingerMask, 1);
    EXPECT_EQ(s.records[6].fingerMask, 2);
}

TEST_F(ExportWindow, AddButtonAppendsThePickedColorOnce) {
    const int id = lib.AddPattern("add", test::StripedFace(20, 10, {2, 5}));
    TfrmExportDoc* w = OpenExportDoc(frame, id);
    ASSERT_NE(w, nullptr);
    // The picker comes up over the window: a cell clicked, then 确定.
    auto pick = [&](int cell) {
        // The handler is registered before the click because the picker runs modally inside the
        // click and returns only once it closes.
        test::OnNextModalOf<TfrmColor>([cell](TfrmColor* d) {
            // The point is x = cell * kCellSize + 20, and y is half a cell down, inside the first
            // row of cells.
            test::ClickAt(d->Strip(), QPoint(cell * ColorStrip::kCellSize + 20, ColorStrip::kCellSize / 2));
            test::Click(d->findChild<QPushButton*>("BitBtn3"));
        });
        test::Click(find<QPushButton>(w, "SpeedButton1"));
    };
    pick(2); // red: colour number 249
    ASSERT_EQ(w->Grids()[0].rows.size(), 3u);
    // The new row holds the palette number nearest to special colour 2, not the special colour
    // itself.
    EXPECT_EQ(w->Grids()[0].rows[2].color, NearestColorNumber(GetSpecialColor(2)));
    EXPECT_EQ(w->Grid(0)->rowCount(), 3);
    // Picking the same colour a second time adds no row, so a colour appears once per grid.
    pick(2);
    EXPECT_EQ(w->Grids()[0].rows.size(), 3u);
}

TEST_F(ExportWindow, PlushShowsItsChooserAtTheFirstItem) {
    const int id = lib.AddPattern("plush", test::StripedFace(20, 10, {2, 5}));
    TfrmExportDoc* w = OpenExportDoc(frame, id);
    ASSERT_NE(w, nullptr);
    auto* plush = find<QCheckBox>(w, "cbMaoRong");
    auto* items = find<QComboBox>(w, "cmbMaoRong");
    EXPECT_FALSE(items->isVisibleTo(w));
    test::Click(plush);
    EXPECT_TRUE(items->isVisibleTo(w));
    // The chooser starts at item 0 when shown.
    EXPECT_EQ(items->currentIndex(), 0);
    // Moving to item 1 makes the reset to item 0 on untick visible.
    test::Key(items, Qt::Key_Down);
    ASSERT_EQ(items->currentIndex(), 1);
    test::Click(plush); // off: hidden again, back at the first item
    EXPECT_FALSE(items->isVisibleTo(w));
    EXPECT_EQ(items->currentIndex(), 0);
}

TEST_F(ExportWindow, TheBackTabShowsTheBackFaceAndTheOtherTabsTheFront) {
    // The front's first two pixels share colour 2; the back's are 9 and 1.
    const Bitmap back = StitchColorBack();
    const int id = lib.AddPattern("faces", test::StripedFace(20, 10, {2, 5}), &back);
    TfrmExportDoc* w = OpenExportDoc(frame, id);
    ASSERT_NE(w, nullptr);
    test::Click(find<QCheckBox>(w, "cbDouble"));
    auto* tabs = find<QTabWidget>(w, "AdvOfficePager1")->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    const PatternDocument* shown = find<PixelView>(w, "ImageView")->document();
    // The document pointer is taken once. The checks below expect the view to keep this document
    // and change its pixels when the tab changes.
    const auto showsBack = [shown] { return shown->Pixel(0, 0) != shown->Pixel(1, 0); };
    EXPECT_FALSE(showsBack());
    // Clicks the centre of tab 4's rectangle on the tab bar, as a user would, rather than setting
    // the index.
    test::ClickAt(tabs, tabs->tabRect(4).center());
    EXPECT_TRUE(showsBack());
    test::ClickAt(tabs, tabs->tabRect(0).center());
    EXPECT_FALSE(showsBack());
}

TEST_F(ExportWindow, DoubleFacedBoxesSetTheFixedRowsIntervalAgain) {
    const int id = lib.AddPattern("interval", test::StripedFace(20, 10, {2, 5}));
    TfrmExportDoc* w = OpenExportDoc(frame, id);
    ASSERT_NE(w, nullptr);
    test::Click(find<QCheckBox>(w, "cbDouble"));
    auto* interval = find<QSpinBox>(w, "edInsertSpace");
    for (const char* name : {"cbDoubleTuck", "cbBkEnabled"}) {
        // The interval is set to 9 before each box, so each click's reset to 4 can be seen on its
        // own.
        interval->setValue(9);
        test::Click(find<QCheckBox>(w, name));
        EXPECT_EQ(interval->value(), 4) << name; // two front rows, two back rows
    }
    // The row counts can be typed under 模式3 only.
    auto* fr = find<QSpinBox>(w, "edFrCount");
    // Mode 3 comes back after modes 1 and 2, so both disabling and re-enabling the two count boxes
    // are checked.
    for (const auto& [mode, typed] : {std::pair{"rbDoubleMode3", true}, {"rbDoubleMode1", false},
                                      {"rbDoubleMode3", true}, {"rbDoubleMode2", false}}) {
        test::Click(find<QRadioButton>(w, mode));
        EXPECT_EQ(fr->isEnabled(), typed) << mode;
        EXPECT_EQ(find<QSpinBox>(w, "edBkCount")->isEnabled(), typed) << mode;
    }
}

TEST_F(ExportWindow, SpinBoxesTakeZeroAndStopAtTheWritersLimits) {
    const int id = lib.AddPattern("spin", test::StripedFace(20, 10, {2, 5}));
    TfrmExportDoc* w = OpenExportDoc(frame, id);
    ASSERT_NE(w, nullptr);
    // Float limits and the fixed-row interval take 0, nothing below.
    for (const char* name : {"edtOptimizationValue", "edtLaJiaSpace", "edInsertSpace"}) {
        auto* s = find<QSpinBox>(w, name);
        // QSpinBox clamps a value below its minimum, so -5 becomes 0 when 0 is the minimum.
        s->setValue(-5);
        EXPECT_EQ(s->value(), 0) << name;
    }
    auto* fr = find<QSpinBox>(w, "edFrCount");
    auto* bk = find<QSpinBox>(w, "edBkCount");
    fr->setValue(0);
    bk->setValue(0);
    // As 2 front rows and 2 back rows gave an interval of 4 above, 0 and 0 give 0.
    EXPECT_EQ(find<QSpinBox>(w, "edInsertSpace")->value(), 0);
    // An empty message from CheckExportOptions means these zero values pass the option check.
    EXPECT_EQ(CheckExportOptions(w->ReadOptions()), "");
}

TEST_F(ExportWindow, TheRepeatCellTakesAnyTypedTextAsTheSettingsReadIt) {
    const int id = lib.AddPattern("repeat", test::StripedFace(20, 10, {2, 5}));
    TfrmExportDoc* w = OpenExportDoc(frame, id);
    ASSERT_NE(w, nullptr);
    QTableWidget* g = w->Grid(0);
    ASSERT_NE(g->item(0, cRepeat), nullptr);
    // A new row's repeat cell starts at the text 1.
    EXPECT_EQ(g->item(0, cRepeat)->text(), QString("1"));
    // 0 writes nothing, 300 keeps its low 8 bits, text that is no number
    // reads as 1.
    const struct { const char* typed; int repeat; } cases[] = {{"0", 0}, {"300", 44}, {"abc", 1}, {"3", 3}};
    for (const auto& c : cases) {
        ASSERT_TRUE(test::TypeIntoCell(g, 0, cRepeat, c.typed));
        // The cell keeps the typed text as typed; only the read-back converts it.
        EXPECT_EQ(g->item(0, cRepeat)->text(), QString(c.typed));
        // Records are keyed by colour number, so records[2] belongs to row 0, colour 2.
        EXPECT_EQ(w->ReadColorSettings(0).records[2].repeat, c.repeat) << c.typed;
    }
}

TEST_F(ExportWindow, CancelClosesTheWholeChildWindow) {
    const int id = lib.AddPattern("cancel", test::StripedFace(20, 10, {2, 5}));
    TfrmExportDoc* w = OpenExportDoc(frame, id);
    ASSERT_NE(w, nullptr);
    auto* cancel = find<QPushButton>(w, "BitBtn2");
    EXPECT_EQ(cancel->text(), U("取消(&C)"));
    cancel->click();
    // Flushes deferred deletes so the frame's child count reflects the closed window.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.ChildCount(), 0);   // no empty frame left in the window list
}

TEST_F(ExportWindow, AFaceWhoseConversionThreadCannotStartIsReportedAndLeavesNoWindow) {
    const int id = lib.AddPattern("threads", test::StripedFace(40, 30, {2, 5}));
    {
        test::ThreadsCannotStart limit;
        // Making thread creation fail does not work everywhere, so the test is skipped when the
        // limit is inactive.
        if (!limit.active()) GTEST_SKIP() << "thread creation cannot be made to fail here";
        // The limit is scoped and ends at the closing brace, before the second open below.
        EXPECT_EQ(OpenExportDoc(frame, id), nullptr);
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.ChildCount(), 0);
    EXPECT_NE(test::Ui().last().text.find("无法启动工作线程"), std::string::npos);
    // No busy flag may be left behind, or the reopen below would be refused.
    EXPECT_FALSE(TfrmExportDoc::AnyBusy());
    EXPECT_NE(OpenExportDoc(frame, id), nullptr); // with threads again it opens
}

TEST_F(ExportWindow, ThePictureZoomsOnAClickAndSelectsOnADrag) {
    const int id = lib.AddPattern("mouse", test::StripedFace(40, 30, {2, 5}));
    TfrmExportDoc* w = OpenExportDoc(frame, id);
    ASSERT_NE(w, nullptr);
    PixelView* v = find<PixelView>(w, "ImageView");
    // A click is a drag of a single point; zoom 200 is the baseline for the zoom checks.
    v->setZoom(200);
    test::ViewDrag(*v, {{10, 10}});
    // A left click zooms in without selecting, and a right click zooms out.
    EXPECT_GT(v->zoom(), 200);
    EXPECT_FALSE(v->document()->HasSelection());
    const double in = v->zoom();
    test::ViewDrag(*v, {{10, 10}}, Qt::RightButton);
    EXPECT_LT(v->zoom(), in);
    // A fixed zoom and a scroll origin of (0, 0) make the drag's points fall on known pixels.
    v->setZoom(400);
    v->setScrollOffset({0, 0});
    test::ViewDrag(*v, {{2, 3}, {5, 6}, {8, 9}});
    const PatternDocument& picture = *v->document();
    ASSERT_TRUE(picture.HasSelection());
    EXPECT_EQ(picture.GetSelection().box.left, 2);
    EXPECT_EQ(picture.GetSelection().box.top, 3);
    EXPECT_EQ(picture.GetSelection().box.right, 9);
    // The box runs from the first point to one past the last: right 9 and bottom 10 for a drag
    // that ends at (8, 9).
    EXPECT_EQ(picture.GetSelection().box.bottom, 10);
    // Dragging selects without changing the zoom.
    EXPECT_DOUBLE_EQ(v->zoom(), 400);
}

TEST_F(ExportWindow, SavingOverAFileAsksOnlyTheProgramsQuestion) {
    const int id = lib.AddPattern("twice", test::StripedFace(20, 10, {2, 5}));
    const std::string out = lib.dir.file("twice.mvk");
    // The target file is created first with three bytes, so the overwrite question comes up and an
    // unwritten file can be told apart.
    WriteFileAtomic(out, std::vector<uint8_t>{1, 2, 3});
    TfrmExportDoc* w = OpenExportDoc(frame, id);
    ASSERT_NE(w, nullptr);
    // The real save dialog: the file's name typed, Enter. Any other window
    // that comes up then (a question of the dialog's own) is noted and
    // answered No.
    QStringList others;
    bool dialogSeen = false;
    // The zero timer fires once the save button's modal dialog is running its own event loop, so
    // the lambda finds the dialog as the active modal.
    QTimer::singleShot(0, w, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        dialogSeen = dialog != nullptr;
        if (!dialog) return;
        EXPECT_EQ(dialog->objectName(), QString("SaveDialog1"));
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (!name) {
            ADD_FAILURE() << "no file name field";
            dialog->reject();
            return;
        }
        dialog->setDirectory(QString::fromStdString(lib.dir.path()));   // the folder, as the designer opens it
        // Ctrl+A selects the offered name so the typed name replaces it.
        test::Key(name, Qt::Key_A, Qt::ControlModifier);
        test::Type(name, "twice.mvk");
        // This second timer is queued before Enter. It catches any modal the dialog itself opens,
        // while the program's question goes through the recorder and not through a widget.
        QTimer::singleShot(0, dialog, [&others, dialog] {
            QWidget* other = QApplication::activeModalWidget();
            if (!other || other == dialog) return;
            others << other->windowTitle();
            if (auto* box = qobject_cast<QMessageBox*>(other); box && box->button(QMessageBox::No))
                box->button(QMessageBox::No)->click();
            else
                other->close();
        });
        test::Key(name, Qt::Key_Return);
        // If Enter did not accept, the dialog is rejected so the click below can return.
        if (dialog->isVisible()) dialog->reject();
    });
    test::Ui().reset();
    // One No is queued for the overwrite question.
    test::Ui().answer(ID_NO);
    test::Click(find<QPushButton>(w, "BitBtn1"));
    EXPECT_TRUE(dialogSeen);
    EXPECT_TRUE(others.isEmpty()) << others.join(", ").toStdString();
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().text, "目标文件已经存在!是否覆盖?");
    EXPECT_EQ(test::Ui().last().caption, "警告");
    EXPECT_EQ(test::Ui().last().flags, 52);
    // No: nothing is written and the window stays.
    EXPECT_EQ(ReadFileBytes(out), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(frame.ChildCount(), 1);
}

TEST_F(ExportWindow, WhileSavingTheWindowStaysAndNoSecondExportStarts) {
    const int id = lib.AddPattern("busy", test::StripedFace(20, 10, {2, 5}));
    TfrmExportDoc* w = OpenExportDoc(frame, id);
    ASSERT_NE(w, nullptr);
    test::PickFileInNextDialog(lib.dir.file("busy.mvk"));
    HookedUi ui;
    bool tried = false;
    // The hook runs when the UI service shows a message, and acts only the first time. During the
    // save, the window must report busy, refuse to close, and refuse a second export.
    ui.hook = [&] {
        if (tried) return;
        tried = true;
        EXPECT_TRUE(w->IsBusy());
        EXPECT_FALSE(w->close());
        EXPECT_EQ(OpenExportDoc(frame, id), nullptr);
    };
    // The hooked service is installed only around the click and then restored, so later messages
    // go to the shared recorder again.
    SetUiServices(&ui);
    test::Click(find<QPushButton>(w, "BitBtn1"));
    SetUiServices(&test::Ui());
    EXPECT_TRUE(tried);
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown[0].text, "正在分解另一个图形, 请等它完成后再分解.");
    // Once the save has returned, the busy state is cleared and the stitch editor is open.
    EXPECT_FALSE(TfrmExportDoc::AnyBusy());
    EXPECT_NE(stitchEditor(), nullptr);
}

TEST_F(ExportWindow, WhileLoadingTheWindowStaysAndNoSecondExportStarts) {
    const int id = lib.AddPattern("loading", test::StripedFace(20, 10, {2, 5}));
    HookedUi ui;
    bool tried = false;
    ui.hook = [&] {
        if (tried) return;
        tried = true;
        TfrmExportDoc* loading = nullptr;
        // The window being loaded has not been returned yet, so it is found among the frame's MDI
        // children.
        for (QMdiSubWindow* s : frame.MdiArea()->subWindowList())
            if (auto* d = qobject_cast<TfrmExportDoc*>(s->widget())) loading = d;
        ASSERT_NE(loading, nullptr);
        // The busy window is still up, which shows the hook fired during the load.
        EXPECT_TRUE(frmProcessBar);
        EXPECT_FALSE(loading->close());
        EXPECT_EQ(OpenExportDoc(frame, id), nullptr);
    };
    SetUiServices(&ui);
    TfrmExportDoc* w = OpenExportDoc(frame, id);
    SetUiServices(&test::Ui());
    EXPECT_TRUE(tried);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->IsBusy());
    EXPECT_FALSE(frmProcessBar);
    // The refused second open leaves one child only.
    EXPECT_EQ(frame.ChildCount(), 1);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "正在分解另一个图形, 请等它完成后再分解.");
}

TEST_F(ExportWindow, ALoadThatFailsClosesTheBusyWindowAndTheExportWindow) {
    const int id = lib.AddPattern("broken", test::StripedFace(20, 10, {2, 5}));
    // The group records can no longer be read: LoadGroupDef throws.
    ASSERT_EQ(sqlite3_exec(DM.Connection(), "DROP TABLE group_def", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(OpenExportDoc(frame, id), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmProcessBar);
    EXPECT_FALSE(TfrmExportDoc::AnyBusy());
    EXPECT_EQ(frame.ChildCount(), 0);
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    // The single failure message uses the application title as its caption.
    EXPECT_EQ(test::Ui().last().caption, kAppTitle);
}

// The job the core's use case makes of a pattern in the library for the
// settings the end-to-end test chooses in the window, built without the
// window: the source loaded from the library, the grids filled with their
// presets and then changed as the test changes the window's.
TExportJob CoreJob(int id, TExportSource& source) {
    // Uses EXPECT so that a job is still returned; a failed load shows up as a test failure.
    EXPECT_TRUE(test::LoadExportSource(id, source));
    std::array<TColorGrid, kAreaCount> grids;
    tav::FillAllColorGrids(grids, source.frontStream, source.backStream, true, false, false);
    // Area C: colour 5 first, written twice, colour 2 second.
    EXPECT_EQ(grids[2].rows.size(), 3u);
    // Swaps the orders of rows 0 and 1, the same swap the test makes with the order radio cells.
    grids[2].rows[1].order = 0;
    grids[2].rows[0].order = 1;
    // Assigned as a string: GCC 12 warns falsely (-Wrestrict) about the
    // literal's copy here.
    grids[2].rows[1].repeat = std::string("2");
    // Area A: colour 6 not fed (the orders are preset afresh), colour 2 成圈.
    grids[0].rows[2].fed = false;
    // Orders are recomputed after unfeeding, as the window does when a fed box is unticked.
    UpdateOrderColumn(grids[0], false);
    // Stands for function radio index 1, which the test sets on the same row.
    grids[0].rows[0].function = cfKnit;
    TAreaSettings settings;
    // Each area's settings are read from its own grid.
    for (int a = 0; a < kAreaCount; ++a) settings[size_t(a)] = tav::ReadColorSettings(grids[size_t(a)], false);
    TExportOptions options;
    // These four options follow the boxes the test ticks, in the same order: cbDouble,
    // cbDoubleDiv, cbUseBNeeSel and cbGroupOut.
    options.doubleFaced = options.doubleDiv = true;
    options.tuckFloat = true;
    options.groupOut = true;
    return MakeExportJob(source, settings, options);
}

// From the output settings to the stitch editor and back through the core
// reader: the file on disk is what the core writer makes for the same
// settings, with exactly the needles changed in the stitch editor.
TEST_F(ExportWindow, EndToEndFromOutputSettingsToEditedMachineFile) {
    const Bitmap front = test::StripedFace(48, 30, {2, 5, 6});
    // The back face is narrower than the front (40 against 48) and uses colours 3 and 4.
    const Bitmap back = test::StripedFace(40, 30, {3, 4}, 3);
    const int id = lib.AddPattern("e2e", front, &back);
    ASSERT_NO_FATAL_FAILURE(SetUpRanges(id));

    TfrmExportDoc* w = OpenExportDoc(frame, id);
    ASSERT_NE(w, nullptr);
    // Feeds and orders: in area C colour 5 goes first and is written twice;
    // in area A colour 6 is not fed; double-faced with separate sections.
    auto* c = w->Grid(2);
    ASSERT_EQ(w->Grids()[2].rows.size(), 3u);
    // Row 1 (colour 5) gets order index 0 and row 0 gets index 1.
    static_cast<RadioCell*>(c->cellWidget(1, cOrder))->setIndex(0);
    static_cast<RadioCell*>(c->cellWidget(0, cOrder))->setIndex(1);
    ASSERT_TRUE(test::TypeIntoCell(c, 1, cRepeat, "2"));
    w->Grid(0)->item(2, cFed)->setCheckState(Qt::Unchecked);
    // Function radio index 1 on row 0 of area A, matched by cfKnit in CoreJob.
    static_cast<RadioCell*>(w->Grid(0)->cellWidget(0, cFunction))->setIndex(1);
    find<QCheckBox>(w, "cbDouble")->click();
    find<QCheckBox>(w, "cbDoubleDiv")->click();
    find<QCheckBox>(w, "cbUseBNeeSel")->click();
    find<QCheckBox>(w, "cbGroupOut")->click();

    // What the core writer gives for the same settings, from the library.
    TExportSource source;
    // The expected job is built from the library alone, independent of the window's state.
    const TExportJob job = CoreJob(id, source);
    ByteBuffer expected;
    ASSERT_TRUE(WriteJacquardFile(job, expected));

    const std::string out = lib.dir.file("e2e.mvk");
    // The save dialog offers the pattern's name; the name is typed without
    // its extension.
    QString offered;
    test::OnNextModalOf<QFileDialog>([&](QFileDialog* d) {
        offered = QFileInfo(d->selectedFiles().value(0)).fileName();
        // Selects the path without its extension; the check on FileName below shows the saved file
        // is e2e.mvk.
        d->selectFile(QString::fromStdString(lib.dir.file("e2e")));
        QMetaObject::invokeMethod(d, "accept");
    });
    test::Ui().reset();
    test::Click(find<QPushButton>(w, "BitBtn1"));
    EXPECT_EQ(offered, "e2e.mvk");
    // No message was shown, so the save neither asked a question nor failed.
    EXPECT_TRUE(test::Ui().shown.empty());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TfrmMvkEdit* e = stitchEditor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(frame.ChildCount(), 1); // the export window closed
    EXPECT_EQ(e->FileName(), QString::fromStdString(out));
    // Tab 1 being shown means the file has a back page.
    ASSERT_TRUE(test::TabShown(e, "tsTab", 1));

    MvkEditDocument want;
    {
        const std::string p = lib.dir.file("expected.mvk");
        // The writer's bytes go to a file so that the same loader used by the editor can open
        // them.
        WriteFileAtomic(p, expected.span());
        ASSERT_TRUE(LoadMvkEditDocument(p, want));
        ASSERT_TRUE(OpenMvkBackSection(want));
    }
    e->View(1); // the back page shown: its rows are opened for editing
    // Before any edit, the editor holds exactly the writer's rows on both faces.
    ASSERT_EQ(e->Document().front.rows, want.front.rows);
    ASSERT_EQ(e->Document().back.rows, want.back.rows);

    // Three needles with each tool, on both faces.
    struct Click { const char* tool; int tag; int x, y; int code; } clicks[] = {
        {"btKnit", 0, 0, 0, stKnit},  {"btKnit", 0, 7, 3, stKnit},   {"btKnit", 1, 5, 2, stKnit},
        {"btTuck", 0, 1, 0, stTuck},  {"btTuck", 0, 47, 10, stTuck}, {"btTuck", 1, 39, 0, stTuck},
        {"btMiss", 0, 2, 5, stMiss},  {"btMiss", 0, 20, 20, stMiss}, {"btMiss", 1, 0, 1, stMiss},
    };
    for (const auto& k : clicks) {
        ASSERT_TRUE(test::ClickToolButton(e, k.tool)) << k.tool;
        test::ClickNeedle(e, k.tag, {k.x, k.y});
        // Each click is mirrored into the expected document, so only these needles may differ from
        // the writer's rows.
        SetStitch(k.tag == 0 ? want.front : want.back, k.code, k.x, k.y);
    }
    ASSERT_TRUE(e->SaveToFile());

    const std::vector<uint8_t> bytes = ReadFileBytes(out);
    auto gotFront = ReadMvkSection(bytes, MvkSide::Front);
    auto gotBack = ReadMvkSection(bytes, MvkSide::Back);
    ASSERT_TRUE(gotFront && gotBack);
    // A front pass row is 16 bytes plus one per needle. For example, a width of 48 gives rows of
    // 64 bytes.
    const size_t fr = size_t(16 + gotFront->entry.width);
    ASSERT_EQ(gotFront->rows.size(), want.front.rows.size());
    // Compared row by row so that a failure names the row.
    for (size_t r = 0; r < gotFront->rows.size() / fr; ++r)
        ASSERT_TRUE(std::equal(gotFront->rows.begin() + long(r * fr), gotFront->rows.begin() + long((r + 1) * fr),
                               want.front.rows.begin() + long(r * fr)))
            << "front pass row " << r;
    ASSERT_EQ(gotBack->rows, want.back.rows);
    const TMvkHeader h = TMvkHeader::readFrom(bytes.data());
    const TMvkHeader wh = TMvkHeader::readFrom(expected.data());
    // The header CRC matches the edited rows, so the save recomputes it rather than keeping the
    // writer's.
    EXPECT_EQ(h.crc, RowsCrc(want.front.rows));
    EXPECT_EQ(gotBack->entry.crc, RowsCrc(want.back.rows));
    // The other header fields stay as the writer set them.
    EXPECT_EQ(h.colorCount, wh.colorCount);
    EXPECT_EQ(h.yarnChange, wh.yarnChange);
    EXPECT_EQ(h.width, wh.width);
    EXPECT_EQ(h.rows, wh.rows);
    // Before the edit the writer's CRCs were those of its own rows.
    auto expFront = ReadMvkSection(expected.span(), MvkSide::Front);
    ASSERT_TRUE(expFront);
    // The writer's own CRC covered its unedited rows, which shows the CRC above did change.
    EXPECT_EQ(wh.crc, RowsCrc(expFront->rows));
    // The view shows exactly the rows on disk.
    EXPECT_EQ(RasterImage(e->Picture(0).Layer(0).picture.raster()), RasterImage(RenderPassRows(*gotFront).raster()));
    EXPECT_EQ(RasterImage(e->Picture(1).Layer(0).picture.raster()), RasterImage(RenderPassRows(*gotBack).raster()));
}

} // namespace
} // namespace tav
