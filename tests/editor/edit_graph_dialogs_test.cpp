// The editor's rotation, size and paste dialogs driven with clicks and
// typed text, and the undo points every command of the selection, row,
// column and transform commands takes.
#include "edit_commands_fixture.h"
#include "core/paint/document_commands.h"
#include "core/paint/layer_merge.h"

#include "editor/clear_options.h"
#include "editor/copy_option.h"
#include "editor/display_text.h"
#include "editor/insert_option.h"
#include "editor/pixel_view.h"
#include "editor/resize.h"
#include "editor/u_rotate.h"
#include "support/editor_widgets.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>
#include <map>

namespace tav {

using test::Widget;
using test::CurrentTool;
using test::PickTool;
using test::View;
namespace {

using test::PixelRows;

// Replaces the text of an edit (or spin box) as the designer does: all of
// it selected, then typed over.
void Retype(QWidget* w, const QString& text) {
    test::Key(w, Qt::Key_A, Qt::ControlModifier);
    test::Type(w, text);
}

void ClickButton(QPushButton* b) { test::ClickAt(b, {5, 5}); }

struct DialogsTest : test::EditCommandsTest {
    // Presses the button with the next dialog of class D answered by answer.
    template <class D>
    void PressWith(const char* button, std::function<void(D*)> answer) {
        test::OnNextModalOf<D>(std::move(answer));
        Press(button);
    }
};

TEST_F(DialogsTest, RotationPreviewsTheAngleAndTurnsThePictureOnOk) {
    QSize preview, turned;
    PressWith<TfrmRotate>("btRotation", [&](TfrmRotate* d) {
        EXPECT_EQ(d->windowTitle(), U("旋转预览"));
        EXPECT_FALSE(Widget<QCheckBox>(d, "CheckBox1")->isChecked()); // cleared on showing
        EXPECT_EQ(Widget<QSpinBox>(d, "Edit1")->value(), 0);
        const PatternDocument& p = *Widget<PixelView>(d, "ImageEnView1")->document();
        preview = QSize(p.Width(), p.Height());
        Retype(Widget<QSpinBox>(d, "Edit1"), "90");
        turned = QSize(p.Width(), p.Height());
        ClickButton(Widget<QPushButton>(d, "Button1"));
    });
    EXPECT_EQ(preview, QSize(185, 148)); // 10 x 8 fitted into 185 x 153
    EXPECT_EQ(turned, QSize(148, 185));
    // A quarter turn counter-clockwise: the last column is the top row.
    EXPECT_EQ(Rows(), (PixelRows{"99999999", "88888888", "77777777", "66666666", "55555555", "44444444", "33333333",
                                 "22222222", "11111111", "00000000"}));
    EXPECT_EQ(frame.panels[4], U("8×10"));
    EXPECT_EQ(UndoPoints(), 1u);
    KeyIn(Qt::Key_Z, Qt::ControlModifier);

    // Cancelled: nothing.
    PressWith<TfrmRotate>("btRotation", [](TfrmRotate* d) {
        Retype(Widget<QSpinBox>(d, "Edit1"), "45");
        ClickButton(Widget<QPushButton>(d, "Button2"));
    });
    EXPECT_EQ(Rows(), test::kColumns);
    EXPECT_EQ(UndoPoints(), 0u);
    // The menu's 旋转(&R) opens the same dialog.
    bool asked = false;
    test::OnNextModalOf<TfrmRotate>([&](TfrmRotate* d) {
        asked = true;
        ClickButton(Widget<QPushButton>(d, "Button2"));
    });
    Choose(ed, "R1");
    EXPECT_TRUE(asked);
    EXPECT_EQ(UndoPoints(), 0u);

    // Other angles grow the picture; every pixel is a pixel of the picture
    // or the view's grey.
    PressWith<TfrmRotate>("btRotation", [](TfrmRotate* d) {
        Retype(Widget<QSpinBox>(d, "Edit1"), "30");
        ClickButton(Widget<QPushButton>(d, "Button1"));
    });
    const PixelRows r = Rows();
    ASSERT_EQ(r.size(), 12u); // 10 sin 30 + 8 cos 30 = 11.9
    ASSERT_EQ(r[0].size(), 13u); // 10 cos 30 + 8 sin 30 = 12.7
    EXPECT_EQ(r[0][0], '%');
    for (const std::string& row : r)
        for (char c : row) EXPECT_TRUE(c == '%' || (c >= '0' && c <= '9')) << row;
}

// A layer merged from two pasted pictures is clear where neither covered:
// the preview shows the dialog's colour there, as at its corners, and the
// rotation keeps those pixels clear.
TEST_F(DialogsTest, TheRotationPreviewShowsTheClearPixelsOfAMergedLayerInTheDialogsColour) {
    PatternDocument& doc = ed->Document();
    doc.AddLayer({Picture32::filled(2, 1, test::ColumnColor(2)), 0, 0, {}});
    doc.AddLayer({Picture32::filled(2, 1, test::ColumnColor(3)), 2, 1, {}});
    ASSERT_TRUE(doc.MergeLayers({1, 2}));
    ASSERT_EQ(doc.CurrentLayer(), 1);
    QApplication::processEvents();
    std::map<char, int> seen;
    int dialogColour = 0;
    PressWith<TfrmRotate>("btRotation", [&](TfrmRotate* d) {
        for (const char* angle : {"0", "90"}) {
            Retype(Widget<QSpinBox>(d, "Edit1"), angle);
            PixelView* v = Widget<PixelView>(d, "ImageEnView1");
            const QImage shown = v->viewport()->grab().toImage();
            const PatternDocument& p = *v->document();
            // Each pixel of the preview at its centre on the screen.
            for (int y = 0; y < p.Height(); ++y)
                for (int x = 0; x < p.Width(); ++x) {
                    const QPointF at = v->pictureToScreen({x + 0.5, y + 0.5});
                    const QRgb c = shown.pixel(int(at.x()), int(at.y()));
                    if (c == (v->backgroundColor() | 0xFF000000u)) ++dialogColour;
                    else ++seen[test::PixelCode(c)];
                }
        }
        Retype(Widget<QSpinBox>(d, "Edit1"), "90");
        ClickButton(Widget<QPushButton>(d, "Button1"));
    });
    // Half of the 4 x 2 layer is clear, half its two colours.
    EXPECT_GT(dialogColour, 0);
    EXPECT_EQ(seen.count('#'), 0u) << seen['#'];
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_GT(seen['2'], dialogColour / 3);
    EXPECT_GT(seen['3'], dialogColour / 3);
    const Raster32 turned = doc.Raster();
    ASSERT_EQ(turned.width, 2);
    ASSERT_EQ(turned.height, 4);
    int clear = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) clear += turned.at(x, y) == kClearPixel;
    EXPECT_EQ(clear, 4);
}

TEST_F(DialogsTest, SizeDialogChangesTheCanvasOrScalesThePicture) {
    PressWith<TfrmResize>("btReSize", [](TfrmResize* d) {
        EXPECT_EQ(d->windowTitle(), U("图形大小"));
        EXPECT_EQ(Widget<QLineEdit>(d, "edtWidth")->text(), QString("10"));
        EXPECT_EQ(Widget<QLineEdit>(d, "edtHeight")->text(), QString("8"));
        EXPECT_FALSE(Widget<QCheckBox>(d, "cbZoomMode")->isEnabled());
        EXPECT_TRUE(Widget<QRadioButton>(d, "rbVAlignLeft")->isChecked());
        EXPECT_TRUE(Widget<QRadioButton>(d, "rbHAlignTop")->isChecked());
        Retype(Widget<QLineEdit>(d, "edtWidth"), "14");
        Retype(Widget<QLineEdit>(d, "edtHeight"), "10");
        test::Click(Widget<QRadioButton>(d, "rbVAlignCenter"));
        test::Click(Widget<QRadioButton>(d, "rbHAlignCenter"));
        ClickButton(Widget<QPushButton>(d, "BitBtn1"));
    });
    // The menu's 大小设置(&S) opens the same dialog.
    bool asked = false;
    test::OnNextModalOf<TfrmResize>([&](TfrmResize* d) {
        asked = true;
        ClickButton(Widget<QPushButton>(d, "BitBtn2"));
    });
    Choose(ed, "S1");
    EXPECT_TRUE(asked);
    PixelRows canvas(10, "______________");
    for (int y = 1; y <= 8; ++y) canvas[size_t(y)] = "__0123456789__";
    EXPECT_EQ(Rows(), canvas);
    EXPECT_EQ(UndoPoints(), 1u);
    KeyIn(Qt::Key_Z, Qt::ControlModifier);

    // Scaled in proportion: the height follows the width and the
    // alignment is of no use.
    PressWith<TfrmResize>("btReSize", [](TfrmResize* d) {
        test::Click(Widget<QCheckBox>(d, "cbZoom"));
        EXPECT_TRUE(Widget<QCheckBox>(d, "cbZoomMode")->isEnabled());
        EXPECT_FALSE(Widget<QRadioButton>(d, "rbVAlignRight")->isEnabled());
        test::Click(Widget<QCheckBox>(d, "cbZoomMode"));
        EXPECT_FALSE(Widget<QLineEdit>(d, "edtHeight")->isEnabled());
        Retype(Widget<QLineEdit>(d, "edtWidth"), "5");
        EXPECT_EQ(Widget<QLineEdit>(d, "edtHeight")->text(), QString("4"));
        ClickButton(Widget<QPushButton>(d, "BitBtn1"));
    });
    EXPECT_EQ(Rows(), PixelRows(4, "02468"));
    EXPECT_EQ(frame.panels[4], U("5×4"));
    EXPECT_EQ(UndoPoints(), 1u);
    KeyIn(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Rows(), test::kColumns);
}

TEST_F(DialogsTest, SizesOutsideThePatternLimitsAreRefusedInTheDialog) {
    std::vector<std::string> told;
    bool stayedOpen = true;
    PressWith<TfrmResize>("btReSize", [&](TfrmResize* d) {
        for (const char* width : {"0", "abc", "16385", "-3"}) {
            test::Ui().reset();
            Retype(Widget<QLineEdit>(d, "edtWidth"), width);
            ClickButton(Widget<QPushButton>(d, "BitBtn1"));
            stayedOpen = stayedOpen && d->isVisible();
            told.push_back(test::Ui().shown.empty() ? "" : test::Ui().last().text);
        }
        EXPECT_EQ(Widget<QLineEdit>(d, "edtWidth")->text(), QString("-3")); // what was typed stays
        ClickButton(Widget<QPushButton>(d, "BitBtn2"));
    });
    EXPECT_TRUE(stayedOpen);
    const std::string limits = "图形的宽度和高度必须在 1 到 16384 之间!";
    EXPECT_EQ(told, (std::vector<std::string>{limits, "\"abc\" 不是有效的整数.", limits, limits}));
    EXPECT_EQ(Rows(), test::kColumns);
    EXPECT_EQ(UndoPoints(), 0u);
}

TEST_F(DialogsTest, PasteDialogOffersTheEightKeyColours) {
    test::OnNextModalOf<TfrmCopyOption>([](TfrmCopyOption* d) {
        EXPECT_EQ(d->windowTitle(), U("复制全部"));
        const QRgb expected[8] = {0x000000, 0x00FF00, 0xFF0000, 0x0000FF, 0x00FFFF, 0xFFFF00, 0xFF00FF, 0xFFFFFF};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(Widget<QFrame>(d, QString("spColor%1").arg(i))->palette().color(QPalette::Window).rgb() & 0xFFFFFF, expected[i]) << i;
        EXPECT_TRUE(Widget<QRadioButton>(d, "rbCopyAll")->isChecked());
        EXPECT_FALSE(Widget<QLabel>(d, "lbColorSelect")->isEnabled());
        test::ClickAt(Widget<QFrame>(d, "spColor2"), {5, 5}); // with 全部复制 on the key colour stays black
        EXPECT_EQ(d->KeyColor(), qRgb(0, 0, 0));
        test::Click(Widget<QRadioButton>(d, "rbCopyDestNone"));
        EXPECT_TRUE(Widget<QLabel>(d, "lbColorSelect")->isEnabled());
        test::ClickAt(Widget<QFrame>(d, "spColor5"), {5, 5});
        test::Click(Widget<QRadioButton>(d, "rbCopyAll"));
        EXPECT_FALSE(Widget<QLabel>(d, "lbColorSelect")->isEnabled());
        test::Click(Widget<QRadioButton>(d, "rbCopySourceNone"));
        EXPECT_TRUE(Widget<QLabel>(d, "lbColorSelect")->isEnabled());
        ClickButton(Widget<QPushButton>(d, "BitBtn3"));
    });
    QRgb key = 0;
    EXPECT_EQ(ShowCopyOptions(key), 1);
    EXPECT_EQ(key, qRgb(255, 255, 0));
    test::OnNextModalOf<TfrmCopyOption>([](TfrmCopyOption* d) {
        test::Click(Widget<QRadioButton>(d, "rbCopyDestNone"));
        test::ClickAt(Widget<QFrame>(d, "spColor3"), {5, 5});
        ClickButton(Widget<QPushButton>(d, "BitBtn4"));
    });
    EXPECT_EQ(ShowCopyOptions(key), -1);
    EXPECT_EQ(key, qRgb(0, 0, 0));
}

// Every command that changes the picture takes exactly one undo point; a
// refused, cancelled or copying command takes none.
TEST_F(DialogsTest, EachCommandTakesOneUndoPointOrNone) {
    // OK is each dialog's default button.
    auto ok = [](auto* d) {
        for (QPushButton* b : d->template findChildren<QPushButton*>())
            if (b->isDefault()) return ClickButton(b);
        ADD_FAILURE() << "no default button in " << d->objectName().toStdString();
    };
    auto cancel = [](auto* d) { d->reject(); };
    QGuiApplication::clipboard()->setImage(BitmapToImage(test::CodedBitmap({"12"})));
    struct Case { const char* what; bool select; std::function<void()> act; size_t points; };
    const std::vector<Case> cases = {
        {"copy", true, [&] { KeyIn(Qt::Key_C, Qt::ControlModifier); }, 0},
        {"cut", true, [&] { KeyIn(Qt::Key_X, Qt::ControlModifier); }, 1},
        {"clear", true, [&] { KeyIn(Qt::Key_Delete); }, 1},
        {"clear without a selection", false, [&] { KeyIn(Qt::Key_Delete); }, 0},
        {"crop", true, [&] { Press("btCut"); }, 1},
        {"copy all", false, [&] { ed->Execute(EditCommand::CopyAll); }, 0},
        {"paste", true, [&] { test::OnNextModalOf<TfrmCopyOption>(ok); KeyIn(Qt::Key_V, Qt::ControlModifier); }, 1},
        {"paste cancelled", true, [&] { test::OnNextModalOf<TfrmCopyOption>(cancel); KeyIn(Qt::Key_V, Qt::ControlModifier); }, 0},
        {"paste as a layer", false, [&] { KeyIn(Qt::Key_V, Qt::ControlModifier); }, 1},
        {"transparent paste", true, [&] { ed->Execute(EditCommand::PasteTransparent); }, 1},
        {"mirror the selection", true, [&] { Press("btMirrorH"); }, 1},
        {"mirror the picture", false, [&] { Press("btMirrorV"); }, 1},
        {"insert columns", true, [&] { Press("btInsertRow1"); }, 1},
        {"insert rows", true, [&] { Press("btInsertCol2"); }, 1},
        {"insert without a selection", false, [&] { Press("btInsertRow2"); }, 0},
        {"insert key", true, [&] { test::OnNextModalOf<TfrmInsertOptions>(ok); Select(2, 0, 3, 7); KeyIn(Qt::Key_Insert); }, 1},
        {"insert key cancelled", true, [&] { test::OnNextModalOf<TfrmInsertOptions>(cancel); Select(2, 0, 3, 7); KeyIn(Qt::Key_Insert); }, 0},
        {"delete", true, [&] { test::OnNextModalOf<TfrmClearOptions>(ok); Press("btDeleteRow"); }, 1},
        {"delete cancelled", true, [&] { test::OnNextModalOf<TfrmClearOptions>(cancel); Press("btDeleteCol"); }, 0},
        {"rotate", false, [&] { test::OnNextModalOf<TfrmRotate>(ok); Press("btRotation"); }, 1},
        {"rotate cancelled", false, [&] { test::OnNextModalOf<TfrmRotate>(cancel); Press("btRotation"); }, 0},
        {"resize", false, [&] { test::OnNextModalOf<TfrmResize>(ok); Press("btReSize"); }, 1},
        {"resize cancelled", false, [&] { test::OnNextModalOf<TfrmResize>(cancel); Press("btReSize"); }, 0},
    };
    for (const Case& c : cases) {
        // Each on the original picture, with a fresh history.
        ed->Document().SetBitmap(std::make_shared<const Bitmap>(test::CodedBitmap(test::kColumns)));
        if (c.select) Select(2, 1, 4, 2);
        else PickTool(ed, ToolArrow);
        c.act();
        EXPECT_EQ(UndoPoints(), c.points) << c.what;
    }
}

// In the repeat view the rotation and the size change show the face and,
// on OK, leave the view first: the face is turned or resized, never the
// tiled picture, and one undo step gives the face back.
TEST_F(DialogsTest, InTheRepeatViewRotateAndResizeLeaveTheViewAndChangeTheFace) {
    KeyIn(Qt::Key_X); // repeat across
    ASSERT_TRUE(ed->InRepeatView());
    ASSERT_EQ(ed->Document().Width(), 30);
    const PixelRows tiled = Rows();
    QSize preview;
    PressWith<TfrmRotate>("btRotation", [&](TfrmRotate* d) {
        const PatternDocument& p = *Widget<PixelView>(d, "ImageEnView1")->document();
        preview = QSize(p.Width(), p.Height());
        Retype(Widget<QSpinBox>(d, "Edit1"), "90");
        ClickButton(Widget<QPushButton>(d, "Button2"));
    });
    EXPECT_EQ(preview, QSize(185, 148)); // the 10 x 8 face, not the 30 x 8 tiling
    EXPECT_TRUE(ed->InRepeatView());
    EXPECT_EQ(Rows(), tiled);

    PressWith<TfrmRotate>("btRotation", [](TfrmRotate* d) {
        Retype(Widget<QSpinBox>(d, "Edit1"), "90");
        ClickButton(Widget<QPushButton>(d, "Button1"));
    });
    EXPECT_FALSE(ed->InRepeatView());
    EXPECT_EQ(Rows(), (PixelRows{"99999999", "88888888", "77777777", "66666666", "55555555", "44444444", "33333333",
                                 "22222222", "11111111", "00000000"}));
    EXPECT_EQ(UndoPoints(), 1u);
    KeyIn(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Rows(), test::kColumns);

    KeyIn(Qt::Key_Y); // repeat down
    ASSERT_EQ(ed->Document().Height(), 24);
    PressWith<TfrmResize>("btReSize", [](TfrmResize* d) {
        EXPECT_EQ(Widget<QLineEdit>(d, "edtWidth")->text(), QString("10"));
        EXPECT_EQ(Widget<QLineEdit>(d, "edtHeight")->text(), QString("8"));
        Retype(Widget<QLineEdit>(d, "edtWidth"), "12");
        ClickButton(Widget<QPushButton>(d, "BitBtn1"));
    });
    EXPECT_FALSE(ed->InRepeatView());
    EXPECT_EQ(Rows(), PixelRows(8, "0123456789__"));
    EXPECT_EQ(UndoPoints(), 1u);
}

// In the repeat view the row, column and crop commands do nothing, and a
// selection wholly outside the centre tile counts as no selection.
TEST_F(DialogsTest, InTheRepeatViewRowsColumnsAndCropDoNothingAndASelectionOutsideTheFaceIsNone) {
    KeyIn(Qt::Key_X);
    ASSERT_TRUE(ed->InRepeatView());
    const PixelRows tiled = Rows();
    Select(22, 1, 25, 2); // right of the face (columns 10 to 19)
    ASSERT_TRUE(ed->HasSelection());
    EXPECT_FALSE(ed->Document().SelectionRect().has_value());
    QGuiApplication::clipboard()->setText("kept");
    test::Ui().reset();
    KeyIn(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("kept"));
    EXPECT_FALSE(FillSelection(ed->Document(), qRgb(0, 0, 0)));
    KeyIn(Qt::Key_Delete);
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().text, "请先用选择框工具在作图区选择删除区域.");
    EXPECT_EQ(Rows(), tiled);

    Select(12, 0, 13, 7); // columns of the face, its full height
    test::Ui().reset();
    test::NoDialogExpected none;
    KeyIn(Qt::Key_Insert);
    for (const char* button : {"btInsertCol1", "btInsertRow1", "btInsertRow2", "btDeleteRow", "btDeleteCol", "btCut"})
        Press(button);
    EXPECT_FALSE(none.Shown());
    EXPECT_TRUE(test::Ui().shown.empty());
    EXPECT_TRUE(ed->InRepeatView());
    EXPECT_EQ(Rows(), tiled);
    EXPECT_EQ(UndoPoints(), 0u);
}

} // namespace
} // namespace tav
