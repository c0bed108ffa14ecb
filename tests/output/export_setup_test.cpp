/*
 * These tests exercise the window that splits a pattern's face into row ranges. Each range is a
 * grid row carrying an area, a positioning mode and value, flags and a selvedge. A test selects
 * rows on the picture, adds or replaces a range with the two speed buttons, edits cells, then
 * checks the window's groups, its modified flag, the selection label and the TGroupDef records
 * that DM stores for the pattern. Windows open through the fake frame. Closing a modified window
 * asks a question, and the scripted UI's queued answers decide whether it saves.
 */
#include "output/export_setup.h"

#include "editor/display_text.h"
#include "editor/pixel_view.h"
#include "editor/view_mouse.h"
#include "output/grid_cells.h"
#include "support/fake_frame.h"
#include "support/gui_input.h"
#include "support/library_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace tav {
namespace {

class OutputSettings : public ::testing::Test {
protected:
    void SetUp() override {
        test::Ui().reset();
        // Each test gets its own 200x40 striped pattern, so selections up to row 39 are in range.
        id = lib.AddPattern("setup", test::StripedFace(200, 40, {2, 5}));
    }
    void TearDown() override {
        // Queues NO for up to four close questions, so any window still modified drops its edits
        // instead of storing them. The reset afterwards keeps unused answers out of the next test.
        for (int i = 0; i < 4; ++i) test::Ui().answer(ID_NO);
        frame.CloseAll();
        test::Ui().reset();
    }
    void selectRows(TfrmExportSetup* w, int top, int bottom) {
        // The selection spans the whole 200-pixel width, and top and bottom are both inclusive
        // rows. APartialRectangleSelectsWholeRows shows the box keeping bottom one past the last
        // row.
        w->Face().SetSelection(RectSelection(0, top, 199, bottom, 200, 40));
    }
    RadioCell* radio(TfrmExportSetup* w, int row, int col) {
        // The static_cast assumes a RadioCell at this cell. The tests use it only on the area,
        // positioning and selvedge columns (4, 5, 13).
        return static_cast<RadioCell*>(w->Grid()->cellWidget(row, col));
    }
    // 添加 >> and 替换, clicked.
    static void add(TfrmExportSetup* w) { ASSERT_TRUE(test::ClickButton(w, "SpeedButton1")); }
    // ClickButton returns false when the named button is missing. The ASSERT then ends only this
    // helper.
    static void replace(TfrmExportSetup* w) { ASSERT_TRUE(test::ClickButton(w, "SpeedButton2")); }
    // The 删除 button of a grid row, clicked.
    static void remove(TfrmExportSetup* w, int row) {
        // Column 14 holds a container widget whose push button deletes its row. Clicking its
        // centre goes through real mouse events rather than click().
        QWidget* holder = w->Grid()->cellWidget(row, 14);
        ASSERT_NE(holder, nullptr);
        auto* del = holder->findChild<QPushButton*>();
        ASSERT_NE(del, nullptr);
        test::ClickAt(del, del->rect().center());
    }

    test::LibraryFixture lib;
    test::FakeFrame frame;
    int id = -1;
};

TEST_F(OutputSettings, EachEditOfARowMarksTheWindowModified) {
    // A click on a radio button of the 区域, 定位模式 and 布边 cells, and a
    // typed 定位值, each after the records were stored.
    enum Cell { kArea = 4, kPosMode = 5, kPosValue = 6, kSelvedge = 13 };
    // button -1 marks the positioning-value case, which is typed into the cell instead of clicked.
    const struct { int col; int button; } cases[] = {{kArea, 2}, {kPosMode, 1}, {kSelvedge, 3}, {kPosValue, -1}};
    for (const auto& c : cases) {
        TfrmExportSetup* w = OpenExportSetup(frame, id);
        ASSERT_NE(w, nullptr);
        selectRows(w, 0, 4);
        add(w);
        // Storing clears the modified flag first, so the edit that follows must set it on its own.
        ASSERT_TRUE(w->SaveGroups());
        ASSERT_FALSE(w->IsModified());
        if (c.button < 0) {
            ASSERT_TRUE(test::TypeIntoCell(w->Grid(), 0, c.col, "7"));
        } else {
            const auto buttons = radio(w, 0, c.col)->findChildren<QRadioButton*>();
            ASSERT_GT(buttons.size(), c.button);
            test::Click(buttons[c.button]);
            // The cell's index must follow the clicked button, proving the click went through the
            // RadioCell.
            EXPECT_EQ(radio(w, 0, c.col)->index(), c.button) << c.col;
        }
        EXPECT_TRUE(w->IsModified()) << c.col;
        // The answer is queued before closing because CloseAll asks whether to save.
        test::Ui().answer(ID_NO); // the close question: the edit is dropped
        frame.CloseAll();
    }
}

// Clicking column 0 of a grid row puts its range back on the picture as the selection. The label
// shows first and last row, their count and the size, e.g. rows 10..19 give 10 rows of 200 x 10.
TEST_F(OutputSettings, AClickOnARowSelectsItsRowsOfThePicture) {
    TfrmExportSetup* w = OpenExportSetup(frame, id);
    ASSERT_NE(w, nullptr);
    selectRows(w, 10, 19);
    add(w);
    selectRows(w, 0, 4);
    add(w);
    w->Face().SetSelection({});
    // Clearing the selection empties the label, so the texts below can only come from the row
    // clicks.
    ASSERT_EQ(test::LabelText(w, "lbSelectInfo"), QString());
    QTableWidget* g = w->Grid();
    // Grid row 1 is 10..19 even though it was added first, because rows are listed by start line.
    test::ClickCell(g, g->model()->index(1, 0));
    EXPECT_EQ(test::LabelText(w, "lbSelectInfo"), U("10 - 19 共 10行 大小: 200 x 10"));
    test::ClickCell(g, g->model()->index(0, 0));
    EXPECT_EQ(test::LabelText(w, "lbSelectInfo"), U("0 - 4 共 5行 大小: 200 x 5"));
}

TEST_F(OutputSettings, NoFrontFaceOpensNothingAndSaysNothing) {
    // No pattern has this id, so no window opens, no frame child appears and no message is shown.
    EXPECT_EQ(OpenExportSetup(frame, id + 100), nullptr);
    EXPECT_EQ(frame.ChildCount(), 0);
    EXPECT_TRUE(test::Ui().shown.empty());
}

TEST_F(OutputSettings, RangesRoundTripThroughTheLibrary) {
    TfrmExportSetup* w = OpenExportSetup(frame, id);
    ASSERT_NE(w, nullptr);
    // A window with no records still shows one empty grid row.
    EXPECT_EQ(w->Grid()->rowCount(), 1); // no records: one empty row
    EXPECT_FALSE(w->IsModified());

    selectRows(w, 10, 19);
    EXPECT_EQ(test::LabelText(w, "lbSelectInfo"), U("10 - 19 共 10行 大小: 200 x 10"));
    add(w);
    selectRows(w, 0, 4);
    add(w);
    EXPECT_TRUE(w->IsModified());
    ASSERT_EQ(w->Grid()->rowCount(), 2);
    // Rows are ordered by start line: 0..4 lands above 10..19 though added second.
    EXPECT_EQ(w->Grid()->item(0, 1)->text(), "0");
    EXPECT_EQ(w->Grid()->item(1, 1)->text(), "10");
    EXPECT_EQ(w->Grid()->item(1, 3)->text(), "10");

    // Row 2 (rows 10..19): area C, 绝对 300, 密度 on, selvedge 1X1.
    radio(w, 1, 4)->setIndex(2);
    // Area index 2 (C) is stored as group 12: groups are 10 plus the area index, as row 0's area A
    // stores 10.
    radio(w, 1, 5)->setIndex(1);
    w->Grid()->item(1, 6)->setText("300");
    // The density check adds 0x04 and selvedge item 3 adds 0x40 to the starting flag 11, giving
    // 11|4|64 = 79, while sc_mode takes the selvedge index 3.
    w->Grid()->item(1, 9)->setCheckState(Qt::Checked);
    radio(w, 1, 13)->setIndex(3);
    ASSERT_TRUE(w->SaveGroups());
    // A successful store clears the modified flag.
    EXPECT_FALSE(w->IsModified());

    std::vector<TGroupDef> stored;
    // Records come back ordered by start line, like the grid.
    DM.LoadGroupDef(stored, id);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].start_line, 0);
    EXPECT_EQ(stored[0].end_line, 4);
    EXPECT_EQ(stored[0].group, 10);
    EXPECT_EQ(stored[0].flag, 11);
    EXPECT_EQ(stored[1].start_line, 10);
    EXPECT_EQ(stored[1].end_line, 19);
    EXPECT_EQ(stored[1].group, 12);
    EXPECT_EQ(stored[1].pos_mode, 1);
    EXPECT_EQ(stored[1].feed_no, 44);
    EXPECT_EQ(stored[1].flag, 11 | 0x04 | 0x40);
    EXPECT_EQ(stored[1].sc_mode, 3);

    // A second window shows what was stored.
    TfrmExportSetup* again = OpenExportSetup(frame, id);
    ASSERT_NE(again, nullptr);
    // A fresh window reads the stored records back into its rows. Density is flags[2], the same
    // bit as 0x04 = 1<<2.
    const auto rows = again->GridRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].area, 2);
    EXPECT_EQ(rows[1].feedText, "44");
    EXPECT_TRUE(rows[1].flags[2]);
}

TEST_F(OutputSettings, ReplaceAndDeleteKeepTheSettingsWhereTheTableSays) {
    TfrmExportSetup* w = OpenExportSetup(frame, id);
    ASSERT_NE(w, nullptr);
    selectRows(w, 0, 9);
    add(w);
    ASSERT_EQ(w->Groups().size(), 1u);
    radio(w, 0, 4)->setIndex(2);
    w->Grid()->item(0, 9)->setCheckState(Qt::Checked);
    // The current cell picks the row that replace rewrites.
    w->Grid()->setCurrentCell(0, 1);
    selectRows(w, 20, 29);
    replace(w);
    ASSERT_EQ(w->Groups().size(), 1u);
    EXPECT_EQ(w->Groups()[0].start_line, 20);
    // Replace moves the range to 20..29 but keeps the area C (group 12) and density bit set on it
    // before.
    EXPECT_EQ(w->Groups()[0].group, 12);
    EXPECT_TRUE(w->Groups()[0].flag & 0x04);

    test::ClickCell(w->Grid(), w->Grid()->model()->index(0, 1));
    EXPECT_EQ(w->Face().GetSelection().box.top, 20);
    // The box is half-open: rows 20..29 end at bottom 30.
    EXPECT_EQ(w->Face().GetSelection().box.bottom, 30);
    remove(w, 0);
    // Deleting the only range empties the groups, and the grid falls back to its single empty row.
    EXPECT_TRUE(w->Groups().empty());
    EXPECT_EQ(w->Grid()->rowCount(), 1);
}

TEST_F(OutputSettings, AClickInAnyCellOfARowMakesItTheRowThatReplaceActsOn) {
    // Two stored ranges, 2..10 and 30..35 (area A, flag 11: 上针 下针 喂纱);
    // the designer clicks radio buttons and check boxes of the grid, drags
    // rows 20..25 on the picture and clicks 替换: the range of the row
    // clicked last becomes 20..25 and keeps the settings its clicks gave.
    enum { kArea = 4, kUpper = 7, kDensity = 9, kSelvedge = 13 };
    // For check-box clicks, button is -1 and the click lands on the cell's check box instead of a
    // radio button.
    struct ClickOn { int row, col, button; }; // button -1: the cell's check box
    struct Range { int start, end, group, flag, sc; };
    struct Case {
        const char* what;
        std::vector<ClickOn> clicks;
        std::vector<Range> after;
    } cases[] = {
        {"区域 B and 密度 of row 1", {{0, kArea, 1}, {0, kDensity, -1}},
         {{20, 25, 11, 11 | 0x04, 0}, {30, 35, 10, 11, 0}}},
        {"布边 1X1 of row 2", {{1, kSelvedge, 3}}, {{2, 10, 10, 11, 0}, {20, 25, 10, 11 | 0x40, 3}}},
        {"上针 of row 2", {{1, kUpper, -1}}, {{2, 10, 10, 11, 0}, {20, 25, 10, 11 & ~0x01, 0}}},
        {"区域 D of row 1, then 密度 of row 2", {{0, kArea, 3}, {1, kDensity, -1}},
         {{2, 10, 13, 11, 0}, {20, 25, 10, 11 | 0x04, 0}}},
    };
    // The two ranges go straight into the library before any window opens, so every case starts
    // from the same records. Each case's window is closed with NO, so nothing it does is stored.
    std::vector<TGroupDef> stored(2);
    stored[0].start_line = 2;
    stored[0].end_line = 10;
    stored[1].start_line = 30;
    stored[1].end_line = 35;
    for (TGroupDef& g : stored) {
        g.group = 10;
        g.flag = 11;
    }
    ASSERT_TRUE(DM.SaveGroupDef(stored, id));
    for (const Case& c : cases) {
        TfrmExportSetup* w = OpenExportSetup(frame, id);
        ASSERT_NE(w, nullptr);
        QTableWidget* g = w->Grid();
        for (const ClickOn& k : c.clicks) {
            if (k.button >= 0) {
                test::Click(radio(w, k.row, k.col)->findChildren<QRadioButton*>().at(k.button));
            } else {
                const QRect box = g->visualItemRect(g->item(k.row, k.col));
                // Ten pixels in from the left edge at mid-height, where the item's check box sits.
                test::ClickAt(g->viewport(), box.topLeft() + QPoint(10, box.height() / 2)); // on the box
            }
        }
        // Rows 20..25 dragged on the picture, whole screen pixels to each.
        w->ImageView()->setZoom(400);
        // The drag's y values run 20..25 while x varies, and the label still shows the full 200
        // width, since a selection always covers whole rows.
        test::ViewDrag(*w->ImageView(), {{5, 20}, {40, 23}, {60, 25}});
        ASSERT_EQ(test::LabelText(w, "lbSelectInfo"), U("20 - 25 共 6行 大小: 200 x 6")) << c.what;
        replace(w);
        std::vector<Range> after;
        // Only start, end, group, flag and sc_mode are compared, in the order the window lists its
        // groups.
        for (const TGroupDef& r : w->Groups()) after.push_back({r.start_line, r.end_line, r.group, r.flag, r.sc_mode});
        ASSERT_EQ(after.size(), c.after.size()) << c.what;
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].start, c.after[i].start) << c.what << " " << i;
            EXPECT_EQ(after[i].end, c.after[i].end) << c.what << " " << i;
            EXPECT_EQ(after[i].group, c.after[i].group) << c.what << " " << i;
            EXPECT_EQ(after[i].flag, c.after[i].flag) << c.what << " " << i;
            EXPECT_EQ(after[i].sc, c.after[i].sc) << c.what << " " << i;
        }
        // Closing with NO leaves the stored records as saved above for the next case.
        test::Ui().answer(ID_NO); // the close question: nothing is stored
        frame.CloseAll();
    }
}

// With positioning mode 2 and the value "x7", the next add is refused with one message under the
// application title. The range list, the library and the modified flag stay as they were, and
// SaveGroups fails too.
TEST_F(OutputSettings, NonNumericPositioningValueStopsTheOperation) {
    TfrmExportSetup* w = OpenExportSetup(frame, id);
    ASSERT_NE(w, nullptr);
    selectRows(w, 0, 9);
    add(w);
    ASSERT_EQ(w->Groups().size(), 1u);
    radio(w, 0, 5)->setIndex(2);
    w->Grid()->item(0, 6)->setText("x7");
    selectRows(w, 20, 24);
    // Reset so the count below sees only the message from this add.
    test::Ui().reset();
    add(w);
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().caption, kAppTitle);
    EXPECT_EQ(w->Groups().size(), 1u); // nothing added
    EXPECT_FALSE(w->SaveGroups());
    EXPECT_TRUE(w->IsModified());
    std::vector<TGroupDef> stored;
    DM.LoadGroupDef(stored, id);
    EXPECT_TRUE(stored.empty());
}

// Closing the project makes the store fail. Answering YES to the save question then shows the
// error with its reason, and the window stays open and modified.
TEST_F(OutputSettings, FailedStoreSaysSoAndKeepsTheWindowModifiedAndOpen) {
    TfrmExportSetup* w = OpenExportSetup(frame, id);
    ASSERT_NE(w, nullptr);
    selectRows(w, 0, 9);
    add(w);
    DM.CloseProject();
    test::Ui().reset();
    test::Ui().answer(ID_YES);
    frame.CloseAll();
    ASSERT_EQ(test::Ui().shown.size(), 2u);
    EXPECT_EQ(test::Ui().shown[0].text, "数据已经被修改,是否保存?");
    EXPECT_EQ(test::Ui().shown[1].text, "数据保存出错!请检查.\n没有打开的图库");
    EXPECT_EQ(frame.ChildCount(), 1);
    EXPECT_TRUE(w->IsModified());
    // The project is reopened so TearDown and later tests find a library.
    ASSERT_TRUE(DM.OpenProject(lib.path));
}

// Answering NO closes the window without storing. The frame also records the pattern's id in its
// collapsed list.
TEST_F(OutputSettings, CloseWithNoDropsTheChanges) {
    TfrmExportSetup* w = OpenExportSetup(frame, id);
    ASSERT_NE(w, nullptr);
    selectRows(w, 0, 9);
    add(w);
    test::Ui().answer(ID_NO);
    frame.CloseAll();
    EXPECT_EQ(frame.ChildCount(), 0);
    std::vector<TGroupDef> stored;
    DM.LoadGroupDef(stored, id);
    EXPECT_TRUE(stored.empty());
    ASSERT_FALSE(frame.collapsed.empty());
    EXPECT_EQ(frame.collapsed.back(), id);
}

// A rectangle over columns 30..60 and rows 5..7 widens to the full width 0..200. Bottom becomes 8,
// one past row 7, and the label counts 3 rows.
TEST_F(OutputSettings, APartialRectangleSelectsWholeRows) {
    TfrmExportSetup* w = OpenExportSetup(frame, id);
    ASSERT_NE(w, nullptr);
    w->Face().SetSelection(RectSelection(30, 5, 60, 7, 200, 40));
    const PixelRect& box = w->Face().GetSelection().box;
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 200);
    EXPECT_EQ(box.top, 5);
    EXPECT_EQ(box.bottom, 8);
    EXPECT_EQ(test::LabelText(w, "lbSelectInfo"), U("5 - 7 共 3行 大小: 200 x 3"));
}

// Positions outside the picture are held to its edges and shown 1-based: (10,3) shows "11,4",
// (-5,-1) shows "1,1" and (500,70) shows "200,40".
TEST_F(OutputSettings, MousePositionIsHeldToThePicture) {
    TfrmExportSetup* w = OpenExportSetup(frame, id);
    ASSERT_NE(w, nullptr);
    struct Case { QPoint at; const char* text; } cases[] = {{{-5, -1}, "1,1"}, {{0, 0}, "1,1"}, {{199, 39}, "200,40"},
                                                             {{500, 70}, "200,40"}, {{10, 3}, "11,4"}};
    // Whole screen pixels per picture pixel, so each point is met exactly.
    w->ImageView()->setZoom(400);
    for (const auto& c : cases) {
        test::ViewMouse(*w->ImageView(), QEvent::MouseMove, c.at, Qt::NoButton);
        EXPECT_EQ(test::LabelText(w, "lbPos"), QString(c.text)) << c.at.x() << "," << c.at.y();
    }
}

// Expected colours: areas A..D use the button face, olive, grey and maroon. Positioning uses the
// face for 自动, olive for 绝对 and grey for 等间. pos_mode i % 3 gives 0, 1, 2, 0, so the last row is
// 自动 again.
TEST_F(OutputSettings, AreaAndPositioningCellsShowTheirColorsAndNoCaptionIsCut) {
    // Four ranges: areas A..D, positioning 自动, 绝对, 等间, 自动.
    std::vector<TGroupDef> groups(4);
    for (int i = 0; i < 4; ++i) {
        groups[size_t(i)].start_line = i * 5;
        groups[size_t(i)].end_line = i * 5 + 4;
        groups[size_t(i)].group = 10 + i;
        groups[size_t(i)].pos_mode = i % 3;
        groups[size_t(i)].feed_no = 3;
    }
    ASSERT_TRUE(DM.SaveGroupDef(groups, id));
    TfrmExportSetup* w = OpenExportSetup(frame, id);
    ASSERT_NE(w, nullptr);
    QTableWidget* t = w->Grid();
    const QColor face = QApplication::palette().color(QPalette::Button);
    const QColor olive(128, 128, 0), grey(128, 128, 128), maroon(128, 0, 0);
    // The colour shows beside the radio buttons, at the cell's right edge.
    auto shown = [&](int row, int col) {
        // Sampled two pixels in from the cell's right edge at mid-height, beside the radio
        // buttons.
        const QImage img = t->viewport()->grab().toImage();
        const QRect cell = t->visualRect(t->model()->index(row, col));
        return QColor(img.pixel(cell.right() - 2, cell.center().y()));
    };
    const QColor areas[4] = {face, olive, grey, maroon};
    const QColor positions[4] = {face, olive, grey, face};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(shown(r, 4), areas[r]) << r;
        EXPECT_EQ(shown(r, 5), positions[r]) << r;
    }
    // Choosing another item recolours the cell.
    radio(w, 0, 4)->findChildren<QRadioButton*>().at(3)->click();
    // Choosing item 3 (D) on row 0 turns the area cell maroon, and item 2 (等间) on row 1 turns the
    // positioning cell grey. Either click marks the window modified.
    EXPECT_EQ(shown(0, 4), maroon);
    radio(w, 1, 5)->findChildren<QRadioButton*>().at(2)->click();
    EXPECT_EQ(shown(1, 5), grey);
    EXPECT_TRUE(w->IsModified());
    // Every radio caption is shown whole within its cell.
    for (int col : {4, 5, 13}) {
        // Each cell must be at least as wide as its size hint, and every button must fit its hint
        // and end inside the cell.
        QWidget* cell = t->cellWidget(0, col);
        EXPECT_GE(cell->width(), cell->sizeHint().width()) << col;
        for (QRadioButton* b : cell->findChildren<QRadioButton*>()) {
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
            EXPECT_LE(b->geometry().right(), cell->width()) << b->text().toStdString();
        }
    }
}

} // namespace
} // namespace tav

