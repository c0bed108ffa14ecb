// The editor's row and column commands and mirrors, driven with the Insert
// key, the right tool bar's buttons and the insert and delete dialogs.
#include "edit_commands_fixture.h"

#include "editor/clear_options.h"
#include "editor/display_text.h"
#include "editor/insert_option.h"
#include "support/editor_widgets.h"

#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace tav {

using test::Widget;
using test::CurrentTool;
using test::PickTool;
using test::View;
namespace {

using test::PixelRows;

// Rows of one colour each, '0' at the top to '7' at the bottom.
const PixelRows kRows{"0000000000", "1111111111", "2222222222", "3333333333",
                      "4444444444", "5555555555", "6666666666", "7777777777"};

// n rows of one colour each, by the codes of colours.
PixelRows RowsOf(const std::string& colours) {
    PixelRows out;
    for (char c : colours) out.push_back(std::string(10, c));
    return out;
}

struct RowsTest : test::EditCommandsTest {
    void SetUp() override {
        EditCommandsTest::SetUp();
        rows = Open(lib.AddPattern("行", test::CodedBitmap(kRows)));
        ASSERT_NE(rows, nullptr);
    }
    // Runs act with the next dialog of class D answered: the radio button
    // named choice (nullptr: Cancel) clicked, then OK.
    template <class D>
    static void Answer(const char* choice, const std::function<void()>& act, QString* caption = nullptr) {
        test::OnNextModalOf<D>([=](D* d) {
            if (caption) *caption = d->windowTitle();
            EXPECT_TRUE(d->Button(0)->isChecked()); // the first choice is on at opening
            if (choice) test::Click(Widget<QRadioButton>(d, choice));
            test::ClickAt(d->template findChild<QPushButton*>(choice ? "BitBtn1" : "BitBtn2"), {5, 5});
        });
        act();
    }
    TfrmEditGraph* rows = nullptr;
};

TEST_F(RowsTest, TheInsertKeyInsertsColumnsOrRowsByTheSelectionsSpan) {
    using D = TfrmInsertOptions;
    struct Case { TfrmEditGraph** editor; QRect sel; const char* choice; PixelRows expect; };
    const Case cases[] = {
        {&ed, {3, 0, 3, 8}, "rbInsertEmpty", PixelRows(8, "012___3456")},        // full height: columns
        {&ed, {3, 0, 3, 8}, "rbInsertAndResize", PixelRows(8, "012___3456789")},
        {&ed, {3, 0, 3, 8}, nullptr, test::kColumns},                               // cancelled
        {&rows, {0, 2, 10, 2}, "rbInsertEmpty", RowsOf("01__2345")},            // full width: rows
        {&rows, {0, 2, 10, 2}, "rbInsertAndResize", RowsOf("01__234567")},
    };
    for (const Case& c : cases) {
        TfrmEditGraph* e = *c.editor;
        const PixelRows before = Rows(e);
        Select(e, c.sel.left(), c.sel.top(), c.sel.right(), c.sel.bottom());
        QString caption;
        Answer<D>(c.choice, [e] { KeyIn(e, Qt::Key_Insert); }, &caption);
        EXPECT_EQ(caption, U("插入空行选项"));
        EXPECT_EQ(Rows(e), c.expect) << c.sel.left() << "," << c.sel.top();
        EXPECT_EQ(UndoPoints(e), c.choice ? 1u : 0u);
        KeyIn(e, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Rows(e), before);
    }
    // A selection of neither the full height nor the full width, or of
    // both: no dialog, nothing changes.
    for (QRect sel : {QRect(3, 1, 3, 6), QRect(0, 0, 10, 8)}) {
        Select(sel.left(), sel.top(), sel.right(), sel.bottom());
        test::NoDialogExpected none;
        KeyIn(Qt::Key_Insert);
        EXPECT_FALSE(none.Shown());
        EXPECT_EQ(Rows(), test::kColumns);
        EXPECT_EQ(UndoPoints(), 0u);
    }
}

TEST_F(RowsTest, InsertButtonsInsertOverTheWholePictureAtTheSelection) {
    for (const char* button : {"btInsertCol1", "btInsertCol2", "btInsertRow1", "btInsertRow2"}) {
        test::Ui().reset();
        Press(button);
        ASSERT_EQ(test::Ui().shown.size(), 1u) << button;
        EXPECT_EQ(test::Ui().last().text, "请先用选择框工具在作图区选择插入点.");
        EXPECT_EQ(test::Ui().last().flags, MB_OK_);
    }
    EXPECT_EQ(UndoPoints(), 0u);
    // Columns 3 to 5 of a selection of two rows: the columns are inserted
    // over the full height.
    struct Case { TfrmEditGraph** editor; const char* button; PixelRows expect; };
    for (const Case& c : {Case{&ed, "btInsertRow2", PixelRows(8, "012___3456")},
                          Case{&ed, "btInsertRow1", PixelRows(8, "012___3456789")},
                          Case{&rows, "btInsertCol2", RowsOf("0123____")},
                          Case{&rows, "btInsertCol1", RowsOf("0123____4567")}}) {
        TfrmEditGraph* e = *c.editor;
        if (e == ed) Select(e, 3, 2, 5, 3);
        else Select(e, 4, 4, 6, 7);
        Press(e, c.button);
        EXPECT_EQ(Rows(e), c.expect) << c.button;
        EXPECT_EQ(UndoPoints(e), 1u) << c.button;
        EXPECT_EQ(frame.panels[4], U("%1×%2").arg(c.expect[0].size()).arg(c.expect.size()));
        KeyIn(e, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Rows(e), e == ed ? test::kColumns : kRows);
    }
}

TEST_F(RowsTest, DeleteButtonsAskHowAndRemoveTheSelection) {
    using D = TfrmClearOptions;
    struct Case { TfrmEditGraph** editor; const char* button; const char* choice; PixelRows expect; };
    const Case cases[] = {
        {&ed, "btDeleteRow", "rbClearAll", PixelRows(8, "012___6789")},
        {&ed, "btDeleteRow", "rbRemoveGraph", PixelRows(8, "0126789___")},
        {&ed, "btDeleteRow", "rbRemoveCanvas", PixelRows(8, "0126789")},
        {&ed, "btDeleteRow", nullptr, test::kColumns},
        {&rows, "btDeleteCol", "rbClearAll", RowsOf("012___67")},
        {&rows, "btDeleteCol", "rbRemoveGraph", RowsOf("01267___")},
        {&rows, "btDeleteCol", "rbRemoveCanvas", RowsOf("01267")},
    };
    for (const Case& c : cases) {
        TfrmEditGraph* e = *c.editor;
        const PixelRows before = Rows(e);
        if (e == ed) Select(e, 3, 1, 5, 6); // columns 3 to 5
        else Select(e, 2, 3, 8, 5);         // rows 3 to 5
        QString caption;
        Answer<D>(c.choice, [&] { Press(e, c.button); }, &caption);
        EXPECT_EQ(caption, U("清除选项"));
        EXPECT_EQ(Rows(e), c.expect) << c.button;
        EXPECT_EQ(UndoPoints(e), c.choice ? 1u : 0u);
        EXPECT_EQ(e->HasSelection(), !c.choice);
        KeyIn(e, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Rows(e), before);
    }
    // Every column (row) selected: nothing to delete, no dialog.
    Select(0, 0, 9, 2);
    test::NoDialogExpected none;
    Press("btDeleteRow");
    EXPECT_FALSE(none.Shown());
    EXPECT_EQ(Rows(), test::kColumns);
    // No selection: the message.
    PickTool(ed, ToolArrow);
    test::Ui().reset();
    Press("btDeleteCol");
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().text, "请先用选择框工具在作图区选择删除区域.");
    EXPECT_EQ(UndoPoints(), 0u);
}

TEST_F(RowsTest, MirrorsTurnTheSelectionOrTheWholePictureInOneUndoStep) {
    // A tool-bar button, or an entry of the editor's menu (N5, N6).
    struct Case { TfrmEditGraph** editor; const char* button; bool select; PixelRows expect; bool menu = false; };
    // The selection: columns 1 to 3 of rows 1 to 3.
    PixelRows leftRight = test::kColumns;
    leftRight[1] = leftRight[2] = leftRight[3] = "0321456789";
    PixelRows topBottom = kRows;
    topBottom[1] = "1333111111";
    topBottom[3] = "3111333333";
    for (const Case& c : {Case{&ed, "btMirrorH", true, leftRight},
                          Case{&ed, "btMirrorH", false, PixelRows(8, "9876543210")},
                          Case{&rows, "btMirrorV", true, topBottom},
                          Case{&rows, "btMirrorV", false, RowsOf("76543210")},
                          Case{&ed, "N5", true, leftRight, true},
                          Case{&rows, "N6", false, RowsOf("76543210"), true}}) {
        TfrmEditGraph* e = *c.editor;
        const PixelRows before = Rows(e);
        PickTool(e, ToolArrow);
        if (c.select) Select(e, 1, 1, 3, 3);
        if (c.menu)
            Choose(e, c.button);
        else
            Press(e, c.button);
        EXPECT_EQ(Rows(e), c.expect) << c.button << " " << c.select;
        EXPECT_EQ(UndoPoints(e), 1u);
        KeyIn(e, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Rows(e), before);
    }
}

TEST_F(RowsTest, InsertingPastThePatternLimitsIsRefusedAndChangesNothing) {
    TfrmEditGraph* wide = OpenView(PixelRows(2, std::string(16384, '4')), false);
    ASSERT_NE(wide, nullptr);
    Select(wide, 3, 0, 4, 1);
    test::Ui().reset();
    Press(wide, "btInsertRow1");
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().text, "图形的宽度和高度必须在 1 到 16384 之间!");
    EXPECT_EQ(wide->Document().Width(), 16384);
    EXPECT_EQ(UndoPoints(wide), 0u);
    EXPECT_FALSE(wide->IsModified());
    // Without enlarging the same columns go in.
    Press(wide, "btInsertRow2");
    EXPECT_EQ(wide->Document().Width(), 16384);
    EXPECT_EQ(wide->Document().Pixel(3, 1), qRgb(255, 255, 255));
    EXPECT_EQ(UndoPoints(wide), 1u);
}

TEST_F(RowsTest, AReadOnlyViewInsertsAndDeletesNothing) {
    TfrmEditGraph* view = OpenView(test::kColumns, true);
    ASSERT_NE(view, nullptr);
    Select(view, 3, 0, 5, 7);
    test::Ui().reset();
    test::NoDialogExpected none;
    KeyIn(view, Qt::Key_Insert);
    // The buttons are hidden in a view; their actions do nothing either.
    for (const char* name : {"btInsertRow1", "btInsertCol2", "btDeleteRow", "btDeleteCol"})
        Widget<QToolBar>(view, "tbEditSetBar")->findChild<QAction*>(name)->trigger();
    EXPECT_FALSE(none.Shown());
    EXPECT_TRUE(test::Ui().shown.empty());
    EXPECT_EQ(Rows(view), test::kColumns);
    EXPECT_EQ(UndoPoints(view), 0u);
}

} // namespace
} // namespace tav
