// Hanging lines (插入吊线) and single vertical lines (插入垂直线) on a real
// editor, asked for in their dialog as a designer fills it in.
#include "core/paint/document_commands.h"
#include "editor/display_text.h"
#include "editor/draw_dx_option.h"
#include "editor_fixture.h"
#include "support/gui_input.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tav {
namespace {

const QRgb kLine = qRgb(128, 128, 0); // colour number 3

// Replaces a box's text as the designer does: select all, type.
void Fill(QLineEdit* box, const QString& text) {
    box->setFocus();
    test::Key(box, Qt::Key_A, Qt::ControlModifier);
    test::Type(box, text);
}

// The columns whose every pixel holds the line colour; fails on a column
// that holds it only in some rows or on any pixel that is neither colour.
std::vector<int> LineColumns(const PatternDocument& doc) {
    std::vector<int> out;
    for (int x = 0; x < doc.Width(); ++x) {
        int n = 0;
        for (int y = 0; y < doc.Height(); ++y) {
            const QRgb c = doc.Pixel(x, y);
            EXPECT_TRUE(c == kLine || c == kWhite) << x << "," << y;
            n += c == kLine;
        }
        EXPECT_TRUE(n == 0 || n == doc.Height()) << "column " << x << " is partly drawn";
        if (n == doc.Height()) out.push_back(x);
    }
    return out;
}

TEST_F(EditorTest, HangingLinesFromTheDialogAreOneUndoStep) {
    test::OnNextModalOf<TfrmDrawDxOption>([](TfrmDrawDxOption* d) {
        EXPECT_EQ(d->windowTitle(), U("自动吊线分配"));
        EXPECT_EQ(Widget<QLineEdit>(d, "edtXpos")->text(), "0");
        EXPECT_EQ(Widget<QLineEdit>(d, "edtStep")->text(), "27");
        EXPECT_EQ(Widget<QLineEdit>(d, "edtWidth")->text(), "1");
        EXPECT_FALSE(Widget<QLineEdit>(d, "edtStep")->isHidden());
        Fill(Widget<QLineEdit>(d, "edtStep"), "10");
        Fill(Widget<QLineEdit>(d, "edtWidth"), "3");
        test::Click(Widget<QPushButton>(d, "BitBtn3"));
    });
    MenuEntry("X1")->trigger();
    // The first wide line starts at the left edge; the others are centred.
    EXPECT_EQ(LineColumns(ed->Document()), (std::vector<int>{0, 1, 2, 9, 10, 11, 19, 20, 21, 29, 30, 31}));
    EXPECT_EQ(ed->Document().History().UndoCount(), 1u);
    EXPECT_TRUE(ed->IsModified());
    EXPECT_EQ(ed->windowTitle(), U("花样一*"));

    ed->Execute(EditCommand::Undo);
    EXPECT_TRUE(LineColumns(ed->Document()).empty());
    ed->Execute(EditCommand::Redo);
    EXPECT_EQ(LineColumns(ed->Document()).size(), 12u);
}

TEST_F(EditorTest, TheLineDialogRefusesWhatWouldNeverEndOrIsNoNumber) {
    test::OnNextModalOf<TfrmDrawDxOption>([](TfrmDrawDxOption* d) {
        Fill(Widget<QLineEdit>(d, "edtStep"), "0");
        test::Click(Widget<QPushButton>(d, "BitBtn3"));
        ASSERT_FALSE(d->isHidden()); // still asking
        EXPECT_EQ(test::Ui().last().text, "步进长度和线宽必须至少为 1!");
        EXPECT_EQ(test::Ui().last().caption, "提示");
        Fill(Widget<QLineEdit>(d, "edtStep"), "5");
        Fill(Widget<QLineEdit>(d, "edtWidth"), "-2");
        test::Click(Widget<QPushButton>(d, "BitBtn3"));
        ASSERT_FALSE(d->isHidden());
        EXPECT_EQ(test::Ui().shown.size(), 2u);
        Fill(Widget<QLineEdit>(d, "edtWidth"), "abc");
        test::Click(Widget<QPushButton>(d, "BitBtn3"));
        ASSERT_FALSE(d->isHidden());
        EXPECT_EQ(test::Ui().last().text, "\"abc\" 不是有效的整数.");
        test::Click(Widget<QPushButton>(d, "BitBtn4"));
    });
    MenuEntry("X1")->trigger();
    EXPECT_EQ(test::Ui().shown.size(), 3u);
    EXPECT_TRUE(LineColumns(ed->Document()).empty());
    EXPECT_EQ(ed->Document().History().UndoCount(), 0u);
    EXPECT_FALSE(ed->IsModified());
    // The command itself refuses a step below 1 the same way.
    EXPECT_EQ(InsertHangingLines(ed->Document(), 0, 0, 1, PenStyle::Solid), "步进长度和线宽必须至少为 1!");
    EXPECT_EQ(ed->Document().History().UndoCount(), 0u);
}

TEST_F(EditorTest, OneVerticalLineIsAskedWithoutAStep) {
    test::OnNextModalOf<TfrmDrawDxOption>([](TfrmDrawDxOption* d) {
        EXPECT_TRUE(Widget<QLineEdit>(d, "edtStep")->isHidden());
        EXPECT_TRUE(Widget<QLabel>(d, "Label2")->isHidden());
        Fill(Widget<QLineEdit>(d, "edtXpos"), "39");
        Fill(Widget<QLineEdit>(d, "edtWidth"), "2");
        test::Key(Widget<QLineEdit>(d, "edtWidth"), Qt::Key_Return); // the default button
    });
    MenuEntry("V1")->trigger();
    EXPECT_EQ(LineColumns(ed->Document()), (std::vector<int>{38, 39}));
    EXPECT_EQ(ed->Document().History().UndoCount(), 1u);
}

TEST_F(EditorTest, LinesStartingBeyondThePictureStillTakeTheirStep) {
    test::OnNextModalOf<TfrmDrawDxOption>([](TfrmDrawDxOption* d) {
        Fill(Widget<QLineEdit>(d, "edtXpos"), "40");
        Fill(Widget<QLineEdit>(d, "edtStep"), "27");
        Fill(Widget<QLineEdit>(d, "edtWidth"), "1");
        test::Key(Widget<QLineEdit>(d, "edtWidth"), Qt::Key_Return);
    });
    MenuEntry("X1")->trigger();
    EXPECT_TRUE(LineColumns(ed->Document()).empty());
    EXPECT_EQ(ed->Document().History().UndoCount(), 1u);
    EXPECT_TRUE(ed->IsModified());
}

} // namespace
} // namespace tav
