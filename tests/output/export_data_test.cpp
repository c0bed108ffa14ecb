// The first exporter's decomposition dialog, driven as a designer does:
// its defaults and enable rules, its grids, and exports through the save
// dialog.
#include "output/export_data.h"

#include "core/base/file_io.h"
#include "core/codec/crc16.h"
#include "editor/display_text.h"
#include "editor/edit_graph.h"
#include "output/grid_cells.h"
#include "support/editor_widgets.h"
#include "support/fake_frame.h"
#include "support/gui_input.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace tav {

using test::Widget;
using test::CurrentTool;
using test::PickTool;
using test::View;
namespace {

using test::HookedUi;

using test::Click;
using test::Key;
using test::OnNextModalOf;
using test::PickFileInNextDialog;

// An 8-bit picture of colour numbers, the top row first.
Bitmap Picture(const std::vector<std::vector<int>>& rows) {
    // Width comes from the first row and height from the row count; each value is cast to uint8_t,
    // so colour numbers must fit in 0 to 255.
    Bitmap b = Bitmap::create(int(rows[0].size()), int(rows.size()), PixelFormat::pf8bit);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) b.row(int(y))[x] = uint8_t(rows[y][x]);
    return b;
}

// 40 x 30: colours 250 and 252 in the top ten rows, 252 and 3 below.
Bitmap FortyByThirty() {
    std::vector<std::vector<int>> rows(30, std::vector<int>(40));
    // For example, row 0 has 252 at even x and 250 at odd x, and row 10 has 3 at x = 0 and 252 at
    // x = 1 and 2. That gives three distinct colours, which the size label and the fixed-count
    // maximum report.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) rows[size_t(y)][size_t(x)] = y < 10 ? (x % 2 ? 250 : 252) : (x % 3 ? 252 : 3);
    return Picture(rows);
}

class ExportDataDialog : public ::testing::Test {
protected:
    // The shared UI stub is reset on both sides of each test, so queued answers and recorded
    // messages never carry over from one test to the next.
    void SetUp() override { test::Ui().reset(); }
    void TearDown() override {
        // Closing the frame's windows first disposes of any views an export opened before the next
        // test starts.
        frame.CloseAll();
        test::Ui().reset();
    }

    // Runs the dialog over picture; script drives it while it is shown.
    bool Run(const Bitmap& picture, std::function<void(TfrmExportData*)> script) {
        // The script has to be registered before RunExport, because RunExport blocks in the modal
        // dialog until the script closes it. RunExport returns true only after an export has been
        // written.
        OnNextModalOf<TfrmExportData>([script](TfrmExportData* d) { script(d); });
        TfrmExportData dialog(&frame);
        return dialog.RunExport(&picture, &stream);
    }
    // Uses EXPECT rather than ASSERT, so a missing widget is recorded as a failure under its name
    // and the lookup still returns null.
    template <class T> static T* find(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Clicks "导出(&E)" and answers the save dialog with path.
    static void ExportTo(TfrmExportData* d, const std::string& path) {
        // The file answer has to be queued before the click, because the click opens the save
        // dialog modally.
        PickFileInNextDialog(path);
        Click(find<QPushButton>(d, "BitBtn1"));
    }

    // The written file is rendered as the settings say: they are the test's own.
    test::UseTempXdg xdg;
    test::FakeFrame frame;
    test::TempDir dir;
    // Receives the exported bytes; tests compare it with the file written on disk.
    ByteBuffer stream;
};

TEST_F(ExportDataDialog, OpensWithTheAnalysedDefaults) {
    const Bitmap p = FortyByThirty();
    EXPECT_FALSE(Run(p, [](TfrmExportData* d) {
        EXPECT_EQ(d->windowTitle(), U("分解处理"));
        EXPECT_EQ(find<QLabel>(d, "lbSize")->text(), U("大小: 40 x 30  最大 3 色     "));
        // The default fixed count is 2, and its maximum equals the picture's three colours.
        auto* fix = find<QSpinBox>(d, "edtFixColorCount");
        EXPECT_EQ(fix->value(), 2);
        EXPECT_EQ(fix->maximum(), 3);
        EXPECT_TRUE(fix->isEnabled());
        EXPECT_TRUE(find<QCheckBox>(d, "cbDxEnabled")->isChecked());   // the picture has colour 3
        auto* even = find<QCheckBox>(d, "cbOneColorTuck");
        EXPECT_FALSE(even->isEnabled());
        EXPECT_FALSE(even->isChecked());
        EXPECT_TRUE(find<QRadioButton>(d, "rbDoubleMode1")->isChecked());
        for (const char* name : {"rbDoubleMode1", "rbDoubleMode2", "rbDoubleMode3", "edFrCount", "edBkCount",
                                 "cbDoubleTuck", "edDoubleTuckSpace"})
            EXPECT_FALSE(find<QWidget>(d, name)->isEnabled()) << name;
        EXPECT_TRUE(find<QCheckBox>(d, "cbBkEnabled")->isChecked());
        EXPECT_EQ(find<QSpinBox>(d, "edDoubleTuckSpace")->value(), 4);
        EXPECT_EQ(find<QSpinBox>(d, "edtOptimizationValue")->value(), 3);
        EXPECT_EQ(find<QSpinBox>(d, "edMaxHeight")->value(), 0);
        EXPECT_TRUE(find<QRadioButton>(d, "rbDivMod0")->isChecked());
        EXPECT_EQ(find<RadioCell>(d, "rgDoubleOrder")->index(), 1);
        EXPECT_EQ(find<RadioCell>(d, "rgInsertMode")->index(), 0);
        // These yarn-change file widgets exist in the layout but stay hidden.
        for (const char* name : {"cbExportDxData", "edtDxOptimizationValue", "cbDataType", "Label2", "ProgressBar1"})
            EXPECT_FALSE(find<QWidget>(d, name)->isVisible()) << name;
        EXPECT_EQ(find<QSpinBox>(d, "edtDxOptimizationValue")->value(), 8);
        EXPECT_TRUE(find<QCheckBox>(d, "cbDataType")->isChecked());
        auto* pager = find<QTabWidget>(d, "AdvOfficePager1");
        // Only the first of the five pages is visible at the start; page 4 appears once cbDouble
        // is ticked.
        EXPECT_TRUE(pager->isTabVisible(0));
        for (int t = 1; t < 5; ++t) EXPECT_FALSE(pager->isTabVisible(t)) << t;
        Click(find<QPushButton>(d, "BitBtn2"));
    }));
}

TEST_F(ExportDataDialog, HandlersEnableTheirOptions) {
    // No colour 3 here, so the option that cbDxEnabled stands for starts unticked.
    const Bitmap p = Picture({{20, 21, 9}});
    EXPECT_FALSE(Run(p, [](TfrmExportData* d) {
        auto* even = find<QCheckBox>(d, "cbOneColorTuck");
        auto* fixed = find<QCheckBox>(d, "cbAllColorTh");
        auto* fixCount = find<QSpinBox>(d, "edtFixColorCount");
        EXPECT_FALSE(find<QCheckBox>(d, "cbDxEnabled")->isChecked());   // no colour 3
        Click(find<QCheckBox>(d, "cbEnableFeed"));
        EXPECT_TRUE(even->isEnabled());
        Click(even);
        EXPECT_TRUE(even->isChecked());
        Click(fixed);   // 固定数 on: 均匀 off and disabled, the count enabled
        EXPECT_FALSE(even->isChecked());
        EXPECT_FALSE(even->isEnabled());
        EXPECT_TRUE(fixCount->isEnabled());
        Click(fixed);
        EXPECT_TRUE(even->isEnabled());
        EXPECT_FALSE(fixCount->isEnabled());

        auto* tuck = find<QCheckBox>(d, "cbUseBNeeSel");
        Click(tuck);
        EXPECT_TRUE(even->isEnabled());
        EXPECT_TRUE(find<QSpinBox>(d, "edtOptimizationValue")->isEnabled());
        Click(even);
        Click(tuck);   // 集圈 off: 均匀 off and disabled, its interval disabled
        EXPECT_FALSE(even->isChecked());
        EXPECT_FALSE(even->isEnabled());
        EXPECT_FALSE(find<QSpinBox>(d, "edtOptimizationValue")->isEnabled());
        EXPECT_FALSE(find<QLabel>(d, "Label1")->isEnabled());

        auto* hang = find<QCheckBox>(d, "cbDxEnabled");
        Click(hang);
        EXPECT_TRUE(find<QSpinBox>(d, "edtDxSpace")->isEnabled());
        Click(hang);
        EXPECT_FALSE(find<QSpinBox>(d, "edtDxSpace")->isEnabled());

        Click(find<QCheckBox>(d, "cbDouble"));
        EXPECT_TRUE(find<QTabWidget>(d, "AdvOfficePager1")->isTabVisible(4));
        for (const char* name : {"rbDoubleMode1", "rbDoubleMode2", "rbDoubleMode3", "cbDoubleTuck", "edDoubleTuckSpace"})
            EXPECT_TRUE(find<QWidget>(d, name)->isEnabled()) << name;
        Click(find<QRadioButton>(d, "rbDoubleMode3"));
        auto* fr = find<QSpinBox>(d, "edFrCount");
        EXPECT_TRUE(fr->isEnabled());
        EXPECT_TRUE(find<QSpinBox>(d, "edBkCount")->isEnabled());
        EXPECT_FALSE(find<QSpinBox>(d, "edDoubleTuckSpace")->isEnabled());
        Key(fr, Qt::Key_Up);   // 3 front rows + 2 back rows
        // The tuck space tracks front plus back rows: the defaults give 2 + 2 = 4, and one step up
        // on the front count gives 3 + 2 = 5.
        EXPECT_EQ(find<QSpinBox>(d, "edDoubleTuckSpace")->value(), 5);
        Key(find<QSpinBox>(d, "edBkCount"), Qt::Key_Up);   // 3 + 3
        EXPECT_EQ(find<QSpinBox>(d, "edDoubleTuckSpace")->value(), 6);
        Click(find<QRadioButton>(d, "rbDoubleMode2"));
        EXPECT_FALSE(fr->isEnabled());
        EXPECT_TRUE(find<QSpinBox>(d, "edDoubleTuckSpace")->isEnabled());
        // Passing through mode 3 first shows that mode 1 disables the row counts even when it is
        // reached from the mode that enabled them.
        Click(find<QRadioButton>(d, "rbDoubleMode3"));
        Click(find<QRadioButton>(d, "rbDoubleMode1"));
        EXPECT_FALSE(fr->isEnabled());
        EXPECT_TRUE(find<QSpinBox>(d, "edDoubleTuckSpace")->isEnabled());
        Click(find<QCheckBox>(d, "cbDouble"));
        EXPECT_FALSE(find<QTabWidget>(d, "AdvOfficePager1")->isTabVisible(4));
        EXPECT_FALSE(find<QWidget>(d, "rbDoubleMode1")->isEnabled());

        // The yarn-change file's options (laid out hidden) follow their box.
        auto* yarnFile = find<QCheckBox>(d, "cbExportDxData");
        Click(yarnFile);
        for (const char* name : {"Label2", "edtDxOptimizationValue", "cbDataType"})
            EXPECT_TRUE(find<QWidget>(d, name)->isEnabled()) << name;
        Click(yarnFile);
        for (const char* name : {"Label2", "edtDxOptimizationValue", "cbDataType"})
            EXPECT_FALSE(find<QWidget>(d, name)->isEnabled()) << name;
        d->close();   // the close box: Cancel
    }));
}

TEST_F(ExportDataDialog, GridsListTheColorsWithTheirPresets) {
    // Four distinct colours give four grid rows; row 1 holds 250.
    const Bitmap p = Picture({{9, 250, 1, 252}});
    EXPECT_FALSE(Run(p, [](TfrmExportData* d) {
        QTableWidget* g = d->Grid(0);
        ASSERT_EQ(g->rowCount(), 4);
        ASSERT_EQ(g->columnCount(), 3);
        EXPECT_EQ(g->horizontalHeaderItem(2)->text(), U("纱线排列顺序"));
        EXPECT_EQ(g->item(1, 1)->text(), "250");
        auto* cell = static_cast<RadioCell*>(g->cellWidget(0, 2));
        EXPECT_EQ(cell->count(), 2);   // two yarn colours: two feeders
        EXPECT_EQ(cell->index(), 0);
        // Only two feeders exist, so the preset leaves rows past the second feeder with no choice
        // (-1).
        EXPECT_EQ(static_cast<RadioCell*>(g->cellWidget(2, 2))->index(), -1);   // beyond the feeders
        // A choice in the grid goes into the table...
        auto* second = static_cast<RadioCell*>(g->cellWidget(1, 2));
        // Picks the first feeder for row 1, overriding its preset of 1, which comes back at the
        // end once the grids are rebuilt.
        Click(second->findChildren<QRadioButton*>()[0]);
        EXPECT_EQ(d->Grids()[0].rows[1].feeder, 0);
        // ...and is lost when the grids are rebuilt.
        Click(find<QCheckBox>(d, "cbEnableFeed"));
        // With feeding enabled the grid grows to 8 columns; columns 2 and 3 are the finger boxes
        // checked below, and in them rows 1 and 3 each start with one finger ticked.
        ASSERT_EQ(g->columnCount(), 8);
        const Qt::CheckState expected[4][2] = {{Qt::Unchecked, Qt::Unchecked}, {Qt::Checked, Qt::Unchecked},
                                                {Qt::Unchecked, Qt::Unchecked}, {Qt::Unchecked, Qt::Checked}};
        for (int r = 0; r < 4; ++r)
            for (int f = 0; f < 2; ++f) EXPECT_EQ(g->item(r, 2 + f)->checkState(), expected[r][f]) << r << f;
        // Ticking finger C for colour 9 goes into the table.
        const QRect box = g->visualItemRect(g->item(0, 4));
        // Clicks 10 pixels in from the cell's left edge, halfway down, where the item's check
        // indicator is drawn.
        test::ClickAt(g->viewport(), box.topLeft() + QPoint(10, box.height() / 2));
        EXPECT_EQ(d->Grids()[0].rows[0].fingers, 4);
        std::array<TGroupTable, kGroupGridCount> tables;
        // ReadTables returns an empty string when every row parses. The tables are indexed by
        // colour number, so entry 9 of the first table holds colour 9's fingers.
        ASSERT_EQ(d->ReadTables(tables), "");
        EXPECT_EQ(tables[0][9], 4);
        Click(find<QCheckBox>(d, "cbEnableFeed"));
        EXPECT_EQ(d->Grids()[0].rows[1].feeder, 1);
        Click(find<QPushButton>(d, "BitBtn2"));
    }));
}

TEST_F(ExportDataDialog, ExportWritesTheFileAndOpensItsView) {
    const Bitmap p = Picture({{20, 9, 7}, {21, 7, 21}});
    const std::string path = dir.file("out.mvk");
    EXPECT_TRUE(Run(p, [&](TfrmExportData* d) {
        // A cancelled save dialog writes nothing and keeps the dialog open.
        OnNextModalOf<QFileDialog>([](QFileDialog* fd) { fd->reject(); });
        // The save dialog's rejection is queued first, so this click opens the dialog and returns
        // without writing anything.
        Click(find<QPushButton>(d, "BitBtn1"));
        EXPECT_TRUE(d->isVisible());
        ExportTo(d, path);
    }));
    const std::vector<uint8_t> file = ReadFileBytes(path);
    // The stream holds exactly the bytes of the file and is left rewound to position 0.
    EXPECT_EQ(stream.bytes(), file);
    EXPECT_EQ(stream.position(), 0u);
    const std::optional<TMvkSection> s = ReadMvkSection(file, MvkSide::Front);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->entry.rows, 4);   // feeder order: both colours in every row
    // The written file opens in a read-only view of its pass rows.
    ASSERT_EQ(frame.ChildCount(), 1);
    auto* view = qobject_cast<TfrmEditGraph*>(frame.MdiArea()->subWindowList()[0]->widget());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Widget<QToolBar>(view, "tbEditBar")->isHidden()); // a read-only view has no tools
    // The view opened on the exported file is not linked to any picture, so it reports id -1.
    EXPECT_EQ(view->GetPictureId(), -1);
    EXPECT_EQ(view->Document().Height(), 4);
    // A successful export shows no message box.
    EXPECT_TRUE(test::Ui().shown.empty());
}

TEST_F(ExportDataDialog, WhileExportingTheDialogNeitherClosesNorExportsAgain) {
    const Bitmap p = Picture({{20, 21}, {21, 20}, {20, 20}});
    const std::string path = dir.file("busy.mvk");
    // HookedUi takes the place of the shared stub while the export runs, and its hook fires from
    // the export's calls into the UI services.
    HookedUi ui;
    SetUiServices(&ui);
    int attempts = 0;
    EXPECT_TRUE(Run(p, [&](TfrmExportData* d) {
        ui.hook = [&, d] {
            // Only the first call checks, while the export is still busy: both Cancel and the
            // close box must leave the dialog open.
            if (attempts++ > 0) return;
            EXPECT_TRUE(d->IsBusy());
            EXPECT_FALSE(find<QPushButton>(d, "BitBtn1")->isEnabled());
            Click(find<QPushButton>(d, "BitBtn2"));
            d->close();
            EXPECT_TRUE(d->isVisible());
        };
        ExportTo(d, path);
    }));
    // Restores the shared stub so that TearDown and the later checks see it again.
    SetUiServices(&test::Ui());
    EXPECT_GT(attempts, 0);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(ExportDataDialog, OverwriteIsAskedAndNoKeepsTheFile) {
    const Bitmap p = Picture({{20, 20}});
    const std::string path = dir.file("old.mvk");
    WriteFileAtomic(path, std::vector<uint8_t>{1, 2, 3});
    // Answers are consumed in order: No for the first overwrite question, Yes for the second.
    test::Ui().answer(ID_NO);
    test::Ui().answer(ID_YES);
    EXPECT_TRUE(Run(p, [&](TfrmExportData* d) {
        ExportTo(d, path);
        EXPECT_TRUE(d->isVisible());
        // After No the old bytes are still there and the dialog stays open for another try.
        EXPECT_EQ(ReadFileBytes(path), (std::vector<uint8_t>{1, 2, 3}));
        ExportTo(d, path);
    }));
    ASSERT_EQ(test::Ui().shown.size(), 2u);
    EXPECT_EQ(test::Ui().shown[0].text, "目标文件已经存在!是否覆盖?");
    EXPECT_EQ(test::Ui().shown[0].caption, "警告");
    EXPECT_EQ(test::Ui().shown[0].flags, 52);
    // The Yes answer let the second export replace the old bytes with the exported stream.
    EXPECT_EQ(ReadFileBytes(path), stream.bytes());
}

// The yarn-change file is written as NAME.MVZ whatever extension was
// chosen: the overwrite question is about that file. Chosen "yarn.mvz"
// with a "yarn.MVZ" beside it asks (No keeps it); a "plain.mvz" with no
// "plain.MVZ" beside it is not asked about and stays as it is.
TEST_F(ExportDataDialog, YarnChangeSaveAsksAboutTheFileItWrites) {
    const Bitmap p = Picture({{20, 21}, {21, 20}});
    const std::string written = dir.file("yarn.MVZ");
    WriteFileAtomic(written, std::vector<uint8_t>{1, 2, 3});
    const std::string plainChosen = dir.file("plain.mvz");
    WriteFileAtomic(plainChosen, std::vector<uint8_t>{4, 5});
    test::Ui().answer(ID_NO);
    EXPECT_TRUE(Run(p, [&](TfrmExportData* d) {
        // Feeding has to be on before the yarn-change file is written.
        Click(find<QCheckBox>(d, "cbEnableFeed"));
        find<QCheckBox>(d, "cbExportDxData")->setChecked(true);   // hidden: no designer reaches it
        ExportTo(d, dir.file("yarn.mvz"));
        ASSERT_EQ(test::Ui().shown.size(), 1u);
        EXPECT_EQ(test::Ui().last().text, "目标文件已经存在!是否覆盖?");
        EXPECT_EQ(ReadFileBytes(written), (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_TRUE(d->isVisible());
        ExportTo(d, plainChosen);
    }));
    ASSERT_EQ(test::Ui().shown.size(), 1u);   // nothing asked about plain.mvz
    EXPECT_EQ(ReadFileBytes(plainChosen), (std::vector<uint8_t>{4, 5}));
    // The yarn-change file is written beside the chosen one, with the extension MVZ.
    EXPECT_EQ(ReadFileBytes(dir.file("plain.MVZ")), stream.bytes());
    EXPECT_EQ(ReadFileBytes(written), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(ExportDataDialog, DoubleJerseyWithoutABackWritesNothing) {
    const Bitmap p = Picture({{20, 20}});
    const std::string path = dir.file("double.mvk");
    // Ticking double jersey on a picture that gives no back makes the export stop without writing
    // a file and without showing a message, and the dialog stays open.
    EXPECT_FALSE(Run(p, [&](TfrmExportData* d) {
        Click(find<QCheckBox>(d, "cbDouble"));
        ExportTo(d, path);
        EXPECT_TRUE(d->isVisible());
        Click(find<QPushButton>(d, "BitBtn2"));
    }));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(test::Ui().shown.empty());
}

TEST_F(ExportDataDialog, ColorCellThatIsNoNumberStopsTheExportFirst) {
    const Bitmap p = Picture({{20, 21}});
    EXPECT_FALSE(Run(p, [&](TfrmExportData* d) {
        QTableWidget* g = d->Grid(0);
        g->setFocus();
        g->setCurrentCell(1, 1);
        // F2 opens the cell's line editor; Ctrl+A then selects its text so that the typed "x1"
        // replaces the colour number.
        Key(g, Qt::Key_F2);
        auto* editor = g->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        Key(editor, Qt::Key_A, Qt::ControlModifier);
        test::Type(editor, "x1");
        Key(editor, Qt::Key_Return);
        QApplication::processEvents();   // the grid takes the edit once the editor closes
        EXPECT_EQ(d->Grids()[0].rows[1].colorText, "x1");
        // A save dialog, were one shown, would be answered by this.
        bool asked = false;
        // The timer only fires inside a nested event loop, such as a modal save dialog's, so asked
        // becomes true only if that dialog was opened.
        QTimer::singleShot(0, [&] {
            if (auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                asked = true;
                fd->reject();
            }
        });
        Click(find<QPushButton>(d, "BitBtn1"));
        EXPECT_FALSE(asked);   // refused before the save dialog
        ASSERT_EQ(test::Ui().shown.size(), 1u);
        // The message counts rows from 1, so grid row index 1 is reported as row 2.
        EXPECT_EQ(test::Ui().last().text, "A组: 颜色表第 2 行的颜色号 \"x1\" 不是 0 - 255 的数字!");
        Click(find<QPushButton>(d, "BitBtn2"));
    }));
}

TEST_F(ExportDataDialog, PicturesBeyondTheTablesAreRefusedBeforeTheDialog) {
    std::vector<int> row;
    // Colours 20 to 36 are 17 distinct yarn colours, more than the tables take, so RunExport
    // refuses with a warning before showing the dialog; no modal answer is needed.
    for (int c = 20; c < 37; ++c) row.push_back(c);   // 17 yarn colours in one row
    const Bitmap p = Picture({row});
    TfrmExportData dialog(&frame);
    EXPECT_FALSE(dialog.RunExport(&p, &stream));
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().caption, "警告");
    // A null picture or a null stream also makes RunExport return false.
    EXPECT_FALSE(dialog.RunExport(nullptr, &stream));
    EXPECT_FALSE(dialog.RunExport(&p, nullptr));
}

} // namespace
} // namespace tav
