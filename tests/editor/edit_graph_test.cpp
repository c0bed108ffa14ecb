/*
 * Drives the pattern editor window through real Qt input and checks what it draws, stores and
 * says: its state on opening, each drawing tool, the undo limit, saving and the close question,
 * read-only views, size checks before opening, the palette strip, keyboard shortcuts, pen width
 * and style, and the text input dialog. Most tests use the EditorTest fixture's open editor ed on
 * face id, its fake main frame, whose status panels and tree record what the editor reports, and
 * the library DM. Modal dialogs block inside exec, so they are answered from inside their own
 * event loop, by test::OnNextModalOf or a zero-delay timer set before the action that opens them.
 * Message boxes go to the scripted test::Ui(), which records each text and flags and gives the
 * answer set beforehand.
 */
#include "core/base/errors.h"
#include "core/library/tdm.h"
#include "core/paint/color_labels.h"
#include "core/platform/paths.h"
#include "editor/bitmap_image.h"
#include "editor/display_text.h"
#include "editor/edit_graph.h"
#include "editor/edit_graph_palette.h"
#include "editor/input_text.h"
#include "editor_fixture.h"
#include "support/fake_frame.h"
#include "support/gui_input.h"
#include "support/scripted_ui.h"
#include "support/threads_cannot_start.h"
#include "support/test_paths.h"
#include "view_mouse.h"
#include "support/editor_widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QPointer>
#include <QTabWidget>
#include <QToolBar>
#include <filesystem>
#include <set>
#include <gtest/gtest.h>

namespace tav {

using test::Widget;
using test::CurrentTool;
using test::PickTool;
using test::View;
namespace {

using test::ViewDrag;
using test::ViewMouse;

// Status panel 4 carries the picture's size and panel 5 its colour count; the frame's expanded
// list shows that the library tree opened the entry of the edited face.
TEST_F(EditorTest, OpensCaptionedAndFittedWithItsStatus) {
    EXPECT_EQ(ed->windowTitle(), U("花样一 - 正面"));
    EXPECT_EQ(CurrentTool(ed), ToolArrow);
    ASSERT_EQ(Widget<QTabWidget>(ed, "tsTab")->count(), 4);
    EXPECT_EQ(Widget<QTabWidget>(ed, "tsTab")->tabText(0), U("绘图"));
    EXPECT_TRUE(Widget<QTabWidget>(ed, "tsTab")->isTabVisible(1));
    EXPECT_FALSE(Widget<QTabWidget>(ed, "tsTab")->isTabVisible(3));
    EXPECT_EQ(frame.panels[4], U("40×30"));
    EXPECT_EQ(frame.panels[5], U("颜色量: 1"));
    EXPECT_TRUE(std::find(frame.expanded.begin(), frame.expanded.end(), id) != frame.expanded.end());
    EXPECT_FALSE(ed->IsModified());
}

// Each step builds on the pixels left by the steps before: the fill further down works on the
// inside of the square the rectangle step drew, so the order of steps cannot change freely.
TEST_F(EditorTest, EachToolDrawsExactPalettePixels) {
    const QRgb red = Strip(2), blue = Strip(3), lime = Strip(1);
    Pick(2);                              // red foreground and background
    Pick(3, Qt::ControlModifier);         // blue background only
    EXPECT_EQ(ed->ForegroundColor(), red);
    EXPECT_EQ(ed->BackgroundColor(), blue);

    PickTool(ed, ToolPen);
    ViewDrag(*View(ed), {{1, 1}});
    EXPECT_EQ(At(1, 1), red);
    // With the right button the pen draws in the background colour instead.
    ViewDrag(*View(ed), {{2, 1}}, Qt::RightButton);
    EXPECT_EQ(At(2, 1), blue);
    ViewDrag(*View(ed), {{0, 3}, {5, 3}});
    for (int x = 0; x <= 5; ++x) EXPECT_EQ(At(x, 3), red) << x;

    // A release away from the last move draws up to the release point.
    ViewMouse(*View(ed), QEvent::MouseButtonPress, {0, 5});
    ViewMouse(*View(ed), QEvent::MouseButtonRelease, {4, 5});
    for (int x = 0; x <= 4; ++x) EXPECT_EQ(At(x, 5), red) << x;

    PickTool(ed, ToolRectFill);
    // The drag passes 12,11 before ending at 14,13; with the far corner excluded, the filled
    // rectangle covers columns 10 to 13 and rows 10 to 12.
    ViewDrag(*View(ed), {{10, 10}, {12, 11}, {14, 13}});
    EXPECT_EQ(At(10, 10), red);            // outline in the drawing colour
    EXPECT_EQ(At(13, 10), red);
    EXPECT_EQ(At(11, 11), blue);           // inside in the background colour
    EXPECT_EQ(At(14, 13), kWhite);         // far corner exclusive
    EXPECT_EQ(At(12, 11), blue);           // the rubber band left nothing behind

    PickTool(ed, ToolRect);
    // Ctrl turns the 10 by 4 drag into a square, and its side follows the larger span, 10, not 4.
    ViewDrag(*View(ed), {{20, 2}, {30, 6}}, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(frame.panels[0], QString("31,13 [10,10]"));
    EXPECT_EQ(At(20, 11), red);            // a square: 20..29 x 2..11
    EXPECT_EQ(At(29, 2), red);
    EXPECT_EQ(At(25, 6), kWhite);

    // Dragged beyond the picture, the corner stops at its edge.
    PickTool(ed, ToolRect);
    // The release at 60,45 lies beyond the 40 by 30 picture, so the outline's far side runs along
    // column 39 and row 29.
    ViewDrag(*View(ed), {{33, 20}, {38, 25}, {60, 45}});
    EXPECT_EQ(frame.panels[0], QString("40,30 [27,25]"));
    EXPECT_EQ(At(39, 29), red);
    EXPECT_EQ(At(39, 22), red);
    EXPECT_EQ(At(36, 27), kWhite);
    // The undo is needed: this rectangle's top edge would cover 35,20, which the fill step below
    // expects to stay white.
    ed->Execute(EditCommand::Undo);

    PickTool(ed, ToolFill);
    Pick(1);
    // Pick(1) sets lime as both colours; the click at 25,6 lies inside the square, so the fill
    // spreads over its white inside (21,3 too) and stops at the red outline.
    ViewDrag(*View(ed), {{25, 6}});
    EXPECT_EQ(At(25, 6), lime);
    EXPECT_EQ(At(21, 3), lime);
    EXPECT_EQ(At(35, 20), kWhite);         // outside the square untouched

    PickTool(ed, ToolRubber);
    ViewDrag(*View(ed), {{1, 1}, {2, 1}});
    EXPECT_EQ(At(1, 1), kWhite);
    EXPECT_EQ(At(2, 1), kWhite);

    PickTool(ed, ToolSpray);
    const QImage before = Shown();
    ViewDrag(*View(ed), {{2, 16}});
    // Every pixel is compared with the copy taken before the spray, so the count holds only what
    // the spray changed, all of them lime and within the box checked.
    int changed = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (At(x, y) != before.pixel(x, y)) {
                ++changed;
                EXPECT_EQ(At(x, y), lime);
                EXPECT_TRUE(x >= 2 && x <= 15 && y >= 16 && y <= 29);
            }
    EXPECT_GT(changed, 0);

    // The text tool asks its dialog; cancelled, it changes nothing.
    PickTool(ed, ToolText);
    const QImage sprayed = Shown();
    // The undo count is kept so the cancelled text dialog can be shown to add no undo point.
    const size_t points = ed->Document().History().UndoCount();
    test::OnNextModalOf<TfrmInputText>([](TfrmInputText* dlg) {
        test::Type(Widget<QLineEdit>(dlg, "edtText"), "X");
        dlg->reject();
    });
    ViewDrag(*View(ed), {{30, 18}});
    EXPECT_EQ(Shown(), sprayed);
    EXPECT_EQ(ed->Document().History().UndoCount(), points);
    test::OnNextModalOf<TfrmInputText>([](TfrmInputText* dlg) {
        test::Type(Widget<QLineEdit>(dlg, "edtText"), "X");
        test::Click(Widget<QCheckBox>(dlg, "cbTransparent"));
        dlg->accept();
    });
    // Accepted with the transparent box ticked, the text goes in at 30,18 in lime, and every pixel
    // of the box is lime or white, so no blended colour is left between them.
    ViewDrag(*View(ed), {{30, 18}});
    EXPECT_EQ(ed->Document().History().UndoCount(), points + 1);
    int textPixels = 0;
    for (int y = 18; y < 30; ++y)
        for (int x = 30; x < 40; ++x) {
            const QRgb c = At(x, y);
            EXPECT_TRUE(c == lime || c == kWhite) << "smoothed pixel at " << x << "," << y;
            textPixels += c == lime;
        }
    EXPECT_GT(textPixels, 3);
    EXPECT_TRUE(ed->IsModified());
    // A modified face's title loses the face suffix and gains a star.
    EXPECT_EQ(ed->windowTitle(), U("花样一*"));
    // The colour count panel changes through the event loop, so pending events are run before it
    // is read.
    QApplication::processEvents();
    EXPECT_EQ(frame.panels[5], U("颜色量: 4")); // white, red, blue, lime
}

// For each tool the back and forward mouse buttons drag over the picture; afterwards no pixel,
// selection or undo point shows that anything happened.
TEST_F(EditorTest, TheMouseSideButtonsDoNothing) {
    for (int tool : {ToolPen, ToolBrush, ToolRect, ToolFill, ToolSelect}) {
        PickTool(ed, tool);
        for (Qt::MouseButton b : {Qt::BackButton, Qt::ForwardButton}) ViewDrag(*View(ed), {{1, 1}, {6, 4}}, b);
        EXPECT_EQ(At(1, 1), kWhite) << tool;
        EXPECT_EQ(At(6, 4), kWhite) << tool;
        EXPECT_FALSE(ed->Document().HasSelection()) << tool;
    }
    EXPECT_EQ(ed->Document().History().UndoCount(), 0u);
    EXPECT_FALSE(ed->IsModified());
}

// The fill click at 45,5 lies right of the 40 columns and the spray at 39,35 below the 30 rows;
// neither changes a pixel or adds an undo point.
TEST_F(EditorTest, ToolsOutsideThePictureDoNothing) {
    PickTool(ed, ToolFill);
    const QImage before = Shown();
    ViewDrag(*View(ed), {{45, 5}});
    PickTool(ed, ToolSpray);
    ViewDrag(*View(ed), {{39, 35}});
    EXPECT_EQ(Shown(), before);
    EXPECT_FALSE(ed->Document().History().CanUndo());
    EXPECT_FALSE(ed->IsModified());
}

// Escape goes to the editor itself between the move and the release; the release that follows
// draws nothing, and the editor is left on the arrow tool.
TEST_F(EditorTest, EscapeDuringAShapeDragLeavesNoRubberBand) {
    PickTool(ed, ToolEllipse);
    ViewMouse(*View(ed), QEvent::MouseButtonPress, {5, 5});
    ViewMouse(*View(ed), QEvent::MouseMove, {20, 15});
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(ed, &esc);
    ViewMouse(*View(ed), QEvent::MouseButtonRelease, {20, 15});
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(At(x, y), kWhite);
    EXPECT_EQ(CurrentTool(ed), ToolArrow);
}

// Stroke i draws one pixel at (i % 40, i / 40), so the 51 strokes run from 0,0 to 10,1; the 60
// undos go past the 50 steps kept, and the extra calls change nothing.
TEST_F(EditorTest, FiftyOneStrokesUndoFiftyAndRedoAll) {
    PickTool(ed, ToolPen);
    for (int i = 0; i < 51; ++i) ViewDrag(*View(ed), {{i % 40, i / 40}});
    const QImage drawn = Shown();
    for (int i = 0; i < 60; ++i) ed->Execute(EditCommand::Undo);
    EXPECT_EQ(At(0, 0), kBlack);           // the first stroke is beyond the 50 points
    for (int i = 1; i < 51; ++i) EXPECT_EQ(At(i % 40, i / 40), kWhite) << i;
    for (int i = 0; i < 60; ++i) ed->Execute(EditCommand::Redo);
    EXPECT_EQ(Shown(), drawn);
}

// The pen stroke and a 2 by 2 layer at 30,20 are stored together, so the face read back from the
// library equals the document's merged raster.
TEST_F(EditorTest, SaveStoresTheMergedPictureAndReloadsIt) {
    PickTool(ed, ToolPen);
    Pick(9); // maroon, colour number 1
    ViewDrag(*View(ed), {{3, 4}, {9, 4}});
    ed->Document().AddLayer({Picture32::filled(2, 2, Strip(5)), 30, 20, {}});
    ASSERT_TRUE(ed->IsModified());
    test::Key(ed, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ed->windowTitle(), U("花样一"));
    EXPECT_FALSE(ed->IsModified());
    Bitmap back;
    ASSERT_TRUE(DM.LoadFace(id, false, back));
    const QImage stored = BitmapToImage(back);
    const MergedPicture merged = ed->Document().Merged();
    EXPECT_EQ(stored, RasterImage(merged.raster));
    EXPECT_EQ(stored.pixel(5, 4), Strip(9));
    EXPECT_EQ(stored.pixel(31, 21), Strip(5));
    EXPECT_EQ(back.format, PixelFormat::pf8bit); // all palette colours: 8 bits
}

// Three closes in a row: No discards the stroke, Yes with the library closed fails, Yes with the
// library reopened saves.
TEST_F(EditorTest, CloseQuestionAnswers) {
    PickTool(ed, ToolPen);
    ViewDrag(*View(ed), {{1, 1}});
    // No: the child window closes (as the user closes it) without saving.
    QPointer<QMdiSubWindow> sub = frame.MdiArea()->subWindowList().at(0);
    test::Ui().answer(ID_NO);
    EXPECT_TRUE(sub->close());
    // The subwindow is deleted later, so posted deferred deletes are run before the QPointer can
    // read as null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sub.isNull());
    EXPECT_TRUE(frame.MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(test::Ui().last().text, "图形 [花样一] 已经被修改,是否保存?");
    EXPECT_EQ(test::Ui().last().flags, MB_YESNO_QUESTION);
    Bitmap b;
    ASSERT_TRUE(DM.LoadFace(id, false, b));
    EXPECT_EQ(BitmapToImage(b).pixel(1, 1), kWhite);

    // Yes with a library that refuses: message, stays open and modified.
    ed = Open(id, 0);
    PickTool(ed, ToolPen);
    ViewDrag(*View(ed), {{1, 1}});
    // With the project closed the save cannot store anything, so answering Yes keeps the window
    // open and still modified.
    DM.CloseProject();
    test::Ui().reset();
    test::Ui().answer(ID_YES);
    sub = frame.MdiArea()->subWindowList().at(0);
    EXPECT_FALSE(sub->close());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(sub.isNull());
    // Two messages: the close question, then the save's error.
    ASSERT_EQ(test::Ui().shown.size(), 2u);
    // The message, then the library's reason on a line of its own.
    EXPECT_EQ(test::Ui().last().text, "保存图形出错!请检查.\n没有打开的图库");
    EXPECT_TRUE(ed->IsModified());

    // Yes with the library back: saved and closed; a second close asks nothing.
    ASSERT_TRUE(DM.OpenProject(dir.file("lib.mvd")));
    test::Ui().reset();
    test::Ui().answer(ID_YES);
    EXPECT_TRUE(ed->close());
    ASSERT_TRUE(DM.LoadFace(id, false, b));
    EXPECT_EQ(BitmapToImage(b).pixel(1, 1), kBlack);
    EXPECT_TRUE(ed->close());
    EXPECT_EQ(test::Ui().shown.size(), 1u);
    // The frame's collapsed list shows the tree closed the face's entry when the editor closed.
    ASSERT_FALSE(frame.collapsed.empty());
    EXPECT_EQ(frame.collapsed.back(), id);
}

// After a save, undo shows a picture the library no longer holds: the
// editor is modified (closing asks) until redo comes back to the saved one.
TEST_F(EditorTest, UndoAfterASaveIsModifiedAndRedoBackIsNot) {
    PickTool(ed, ToolPen);
    ViewDrag(*View(ed), {{1, 1}});
    ViewDrag(*View(ed), {{2, 1}});
    test::Key(ed, Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(ed->IsModified());
    test::Key(ed, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(At(2, 1), kWhite);
    EXPECT_TRUE(ed->IsModified());
    EXPECT_EQ(ed->windowTitle(), U("花样一*"));
    test::Key(ed, Qt::Key_R, Qt::ControlModifier); // redo
    EXPECT_EQ(At(2, 1), kBlack);
    EXPECT_FALSE(ed->IsModified());
    EXPECT_EQ(ed->windowTitle(), U("花样一"));
    // A last undo leaves the editor modified again, so the close below has to ask.
    test::Key(ed, Qt::Key_Z, Qt::ControlModifier);
    // Closing asks; No keeps the library's picture.
    test::Ui().reset();
    test::Ui().answer(ID_NO);
    EXPECT_TRUE(ed->close());
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().text, "图形 [花样一] 已经被修改,是否保存?");
    Bitmap b;
    ASSERT_TRUE(DM.LoadFace(id, false, b));
    EXPECT_EQ(BitmapToImage(b).pixel(2, 1), kBlack);
}

// Face 1 opens with the back face suffix; ClearAll gives the modified title and the save the plain
// name.
TEST_F(EditorTest, BackFaceCaptionCycle) {
    TfrmEditGraph* back = Open(id, 1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->windowTitle(), U("花样一 - 背面"));
    back->Execute(EditCommand::ClearAll);
    EXPECT_EQ(back->windowTitle(), U("花样一*"));
    test::Key(back, Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(back->IsModified());
    EXPECT_EQ(back->windowTitle(), U("花样一"));
}

// A bitmap given directly with pid -1 and read-only set: the title has an empty name, the drawing
// controls are hidden, and ClearAll changes no pixel and leaves it unmodified.
TEST_F(EditorTest, ReadOnlyViewHasNoToolsAndIsNeverSaved) {
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(kWhite);
    TfrmEditGraph* view = OpenPatternEditor(&frame, -1, 0, std::make_shared<const Bitmap>(ImageToBitmap(img)), true);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), U(" - 正面"));
    EXPECT_FALSE(Widget<QToolBar>(view, "tbEditBar")->isVisible());
    EXPECT_FALSE(Widget<QTabWidget>(view, "tsTab")->isTabVisible(1)); // "预览"
    EXPECT_FALSE(Widget<QTabWidget>(view, "tsTab")->isTabVisible(3)); // "排纱"
    EXPECT_FALSE(Widget<QWidget>(view, "pnColor")->isVisible());
    view->Execute(EditCommand::ClearAll);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(view->Document().Pixel(x, y), kWhite);
    EXPECT_FALSE(view->IsModified());
    test::Ui().reset();
    test::Key(view, Qt::Key_S, Qt::ControlModifier); // nothing to store: nothing said
    EXPECT_FALSE(view->SaveOrReport());               // as the main window's 保存 asks
    EXPECT_TRUE(view->close());
    EXPECT_TRUE(test::Ui().shown.empty());
}

// Before each tool is picked a fresh selection of 1..5 is set in the 40 by 30 picture; only the
// three selecting tools keep it, and only the fill tool changes the cursor to a pointing hand.
TEST_F(EditorTest, EachToolKeepsOrDropsTheSelectionAndSetsItsCursor) {
    struct Case { int tool; bool keepsSelection; Qt::CursorShape cursor; };
    const Case cases[] = {
        {ToolArrow, false, Qt::CrossCursor},   {ToolSelect, true, Qt::CrossCursor},
        {ToolMagic, true, Qt::CrossCursor},    {ToolLasso, true, Qt::CrossCursor},
        {ToolPen, false, Qt::CrossCursor},     {ToolFill, false, Qt::PointingHandCursor},
        {ToolRubber, false, Qt::CrossCursor},  {ToolBrush, false, Qt::CrossCursor},
        {ToolSpray, false, Qt::CrossCursor},   {ToolText, false, Qt::CrossCursor},
        {ToolLine, false, Qt::CrossCursor},    {ToolRectFill, false, Qt::CrossCursor},
        {ToolDiamond, false, Qt::CrossCursor}, {ToolRect, false, Qt::CrossCursor},
        {ToolRoundRect, false, Qt::CrossCursor}, {ToolRoundRectFill, false, Qt::CrossCursor},
        {ToolEllipse, false, Qt::CrossCursor}, {ToolEllipseFill, false, Qt::CrossCursor},
        {ToolDiamondFill, false, Qt::CrossCursor},
    };
    for (const Case& c : cases) {
        ed->Document().SetSelection(RectSelection(1, 1, 5, 5, 40, 30));
        PickTool(ed, c.tool);
        EXPECT_EQ(ed->HasSelection(), c.keepsSelection) << c.tool;
        EXPECT_EQ(View(ed)->viewport()->cursor().shape(), c.cursor) << c.tool;
        EXPECT_EQ(CurrentTool(ed), c.tool);
    }
}

// In a read-only view only the four pointing and selecting actions stay enabled; btBezier is left
// out of the count, so the 15 disabled actions are the drawing tools.
TEST_F(EditorTest, AReadOnlyViewDisablesExactlyTheToolsThatDraw) {
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(kWhite);
    TfrmEditGraph* view = OpenPatternEditor(&frame, -1, 0, std::make_shared<const Bitmap>(ImageToBitmap(img)), true);
    ASSERT_NE(view, nullptr);
    const std::set<QString> pointing{"btArrow", "btSelect", "btSelectMagic", "btLassoSelect"};
    int drawing = 0;
    for (QAction* a : Widget<QToolBar>(view, "tbEditBar")->actions()) {
        if (a->objectName() == "btBezier") {
            EXPECT_FALSE(a->isEnabled()); // never enabled
            continue;
        }
        EXPECT_EQ(a->isEnabled(), pointing.count(a->objectName()) == 1) << a->objectName().toStdString();
        drawing += !a->isEnabled();
    }
    EXPECT_EQ(drawing, 15);
}

// A width one past kMaxPatternSide is refused with an exclamation message; a null bitmap is
// refused as well.
TEST_F(EditorTest, PatternSizesAreCheckedBeforeOpening) {
    auto huge = std::make_shared<Bitmap>();
    huge->width = kMaxPatternSide + 1;
    huge->height = 1; // no pixels: the size is refused before anything is read
    EXPECT_EQ(OpenPatternEditor(&frame, -1, 0, huge, true), nullptr);
    EXPECT_EQ(test::Ui().last().flags, MB_EXCLAMATION);
    EXPECT_EQ(OpenPatternEditor(&frame, -1, 0, nullptr, true), nullptr);
}

// Inside this scope new threads cannot start, so the colour count cannot run; opening fails with
// one message under the application title, and the test is skipped where the limit cannot be set.
TEST_F(EditorTest, AColourCountWhoseThreadCannotStartIsShownAndLeavesNoWindow) {
    const qsizetype before = frame.MdiArea()->subWindowList().size();
    {
        test::ThreadsCannotStart limit;
        if (!limit.active()) GTEST_SKIP() << "thread creation cannot be made to fail here";
        auto b = std::make_shared<Bitmap>();
        ASSERT_TRUE(DM.LoadFace(id, true, *b));
        test::Ui().reset();
        EXPECT_EQ(OpenPatternEditor(&frame, id, 1, b, false), nullptr);
        ASSERT_EQ(test::Ui().shown.size(), 1u);
        EXPECT_EQ(test::Ui().last().caption, kAppTitle);
    }
    // Once posted deletes have run, the number of subwindows is back to what it was, so no
    // half-made window is left.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.MdiArea()->subWindowList().size(), before);
    // The limit ended with the scope, and the same face opens normally.
    EXPECT_NE(Open(id, 1), nullptr); // with threads again it opens
}

TEST_F(EditorTest, PaletteStripOrderLabelsAndCtrlFill) {
    // Strip position i shows colour order[i], with black first and white at position 7.
    const auto order = PaletteStripOrder();
    ASSERT_EQ(Widget<PaletteStrip>(ed, "mbColorPalette1")->count(), 256);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(Strip(i), ToQRgb(order[size_t(i)]));
    EXPECT_EQ(Strip(0), kBlack);
    EXPECT_EQ(Strip(7), kWhite);
    // Ctrl+click with a lasso selection fills it; with the rectangle tool it
    // only sets the background colour.
    PickTool(ed, ToolLasso);
    // The lasso drag encloses the square from 0,0 to 10,10, which panel 6 reports; Ctrl with a
    // palette colour then fills that area and leaves 20,20 white.
    ViewDrag(*View(ed), {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    ASSERT_TRUE(ed->HasSelection());
    EXPECT_EQ(frame.panels[6], U("选择区域: (10,10)"));
    Pick(4, Qt::ControlModifier);
    EXPECT_EQ(At(5, 5), Strip(4));
    EXPECT_EQ(At(20, 20), kWhite);
    // With the rectangle selection tool, Ctrl with a palette colour only changes the background
    // colour; the selected pixels stay white.
    PickTool(ed, ToolSelect);
    ViewDrag(*View(ed), {{20, 20}, {25, 25}});
    Pick(5, Qt::ControlModifier);
    EXPECT_EQ(At(22, 22), kWhite);
    EXPECT_EQ(ed->BackgroundColor(), Strip(5));
}

} // namespace
} // namespace tav

namespace tav {
namespace {

// Sends a single KeyPress straight to w, with no release, so the editor's key handling runs
// without a focus change.
void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &e);
}

TEST_F(EditorTest, KeysZoomScrollAndTogglePalette) {
    View(ed)->setZoom(15);
    Key(ed, Qt::Key_F6);
    EXPECT_DOUBLE_EQ(View(ed)->zoom(), 5);
    Key(ed, Qt::Key_F6); // at or below 10: nothing
    EXPECT_DOUBLE_EQ(View(ed)->zoom(), 5);
    Key(ed, Qt::Key_F5);
    EXPECT_DOUBLE_EQ(View(ed)->zoom(), 15);
    View(ed)->setZoom(4000);
    View(ed)->setScrollOffset({200, 200});
    ASSERT_EQ(View(ed)->scrollOffset(), QPoint(200, 200));
    Key(ed, Qt::Key_Left);
    EXPECT_EQ(View(ed)->scrollOffset(), QPoint(190, 200));
    Key(ed, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(View(ed)->scrollOffset(), QPoint(190, 250));
    Key(ed, Qt::Key_I);
    EXPECT_DOUBLE_EQ(View(ed)->zoom(), 4100);
    EXPECT_EQ(frame.panels[3], U("×4100%"));
    ASSERT_TRUE(Widget<QWidget>(ed, "pnColor")->isVisible());
    Key(ed, Qt::Key_C);
    EXPECT_FALSE(Widget<QWidget>(ed, "pnColor")->isVisible());
    Key(ed, Qt::Key_C);
    EXPECT_TRUE(Widget<QWidget>(ed, "pnColor")->isVisible());
    // Ctrl+Z undoes the last stroke.
    PickTool(ed, ToolPen);
    // Zoom and scroll go back to 1000 and the origin, so the drag lands on pixel 2,2.
    View(ed)->setZoom(1000);
    View(ed)->setScrollOffset({0, 0});
    ViewDrag(*View(ed), {{2, 2}});
    EXPECT_EQ(At(2, 2), kBlack);
    Key(ed, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(At(2, 2), kWhite);
}

} // namespace
} // namespace tav

namespace tav {
namespace {

TEST_F(EditorTest, PenWidthAndStyleChoosersShapeTheBrushAndEraser) {
    // Width entry 3 draws three pixels wide, so a stroke along row 10 covers rows 9 to 11.
    Widget<QComboBox>(ed, "tbPenWidth")->setCurrentIndex(3); // "1 pt": 3 pixels
    PickTool(ed, ToolBrush);
    ViewDrag(*View(ed), {{5, 10}, {15, 10}});
    for (int y = 8; y <= 12; ++y) EXPECT_EQ(At(10, y), y >= 9 && y <= 11 ? kBlack : kWhite) << y;
    PickTool(ed, ToolRubber);
    // The eraser has the same width: it clears rows 9 to 11 at column 10, but 8,10 lies outside it
    // and stays black.
    ViewDrag(*View(ed), {{10, 10}, {10, 10}});
    for (int y = 9; y <= 11; ++y) EXPECT_EQ(At(10, y), kWhite) << y;
    EXPECT_EQ(At(8, 10), kBlack);
    Widget<QComboBox>(ed, "tbPenWidth")->setCurrentIndex(0);
    // The dot style on a one pixel pen, drawn from 0,20 to 11,20, leaves three pixels on and three
    // off along the row.
    Widget<QComboBox>(ed, "tbPenStyle")->setCurrentIndex(2); // "Dot": three on, three off
    PickTool(ed, ToolLine);
    ViewDrag(*View(ed), {{0, 20}, {11, 20}});
    std::string row;
    for (int x = 0; x < 12; ++x) row += At(x, 20) == kBlack ? '#' : '.';
    EXPECT_EQ(row, "###...###...");
}

TEST(InputTextDialog, ReturnsTheTextTheFontAndTheTransparency) {
    // The zero-delay timer fires once ShowInputText has entered the dialog's modal loop, so the
    // active modal widget is the dialog.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<TfrmInputText*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), U("输入文字"));
        Widget<QLineEdit>(dlg, "edtText")->setText(U("提花"));
        EXPECT_EQ(Widget<QLabel>(dlg, "Panel1")->text(), U("提花")); // the sample follows
        Widget<QCheckBox>(dlg, "cbTransparent")->setChecked(true);
        dlg->accept();
    });
    bool transparent = false;
    QFont font;
    QString text;
    EXPECT_TRUE(ShowInputText(transparent, font, text));
    EXPECT_EQ(text, U("提花"));
    EXPECT_TRUE(transparent);
    // Closing the dialog instead of accepting it makes ShowInputText return false and leaves text
    // empty.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_FALSE(ShowInputText(transparent, font, text));
    EXPECT_TRUE(text.isEmpty());
}

TEST(InputTextDialog, TheFontButtonChoosesTheFontOfTheSampleAndTheText) {
    QFont chosen = QApplication::font();
    chosen.setPointSize(31);
    // The font dialog is opened from inside the text dialog, so its answer is set up inside the
    // text dialog's callback before BitBtn1 is clicked.
    test::OnNextModalOf<TfrmInputText>([chosen](TfrmInputText* dlg) {
        test::OnNextModalOf<QFontDialog>([chosen](QFontDialog* f) {
            f->setCurrentFont(chosen);
            f->accept();
        });
        test::Click(Widget<QPushButton>(dlg, "BitBtn1"));
        EXPECT_EQ(Widget<QLabel>(dlg, "Panel1")->font().pointSize(), 31);
        test::Type(Widget<QLineEdit>(dlg, "edtText"), "A");
        dlg->accept();
    });
    bool transparent = false;
    QFont font;
    QString text;
    EXPECT_TRUE(ShowInputText(transparent, font, text));
    EXPECT_EQ(font.pointSize(), 31);
}

TEST(InputTextDialog, CancelReturnsNoText) {
    test::OnNextModalOf<TfrmInputText>([](TfrmInputText* dlg) {
        test::Type(Widget<QLineEdit>(dlg, "edtText"), "A");
        // The cancel button is found by its text; if the click left the dialog open, the test
        // fails and accepts it so ShowInputText returns.
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            if (b->text() == U("取消(&C)")) test::Click(b);
        if (dlg->isVisible()) {
            ADD_FAILURE() << "取消 left the dialog open";
            dlg->accept();
        }
    });
    bool transparent = false;
    QFont font;
    QString text;
    EXPECT_FALSE(ShowInputText(transparent, font, text));
    EXPECT_TRUE(text.isEmpty());
}

TEST(InputTextDialog, EnterInTheTextConfirmsWithTheOkButton) {
    bool fontDialogOpened = false;
    // Enter must press the default OK button; the inner timer catches any other modal window it
    // opens and closes it, so the test cannot block.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<TfrmInputText*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        QPushButton* ok = nullptr;
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            if (b->text() == U("确定(&O)")) ok = b;
        EXPECT_TRUE(ok && ok->isDefault());
        test::Type(Widget<QLineEdit>(dlg, "edtText"), "Ab1");
        // Were the font button the default, Enter would open the font
        // dialog: close it and remember.
        QTimer::singleShot(0, [&] {
            if (QWidget* w = QApplication::activeModalWidget(); w && w != dlg) {
                fontDialogOpened = true;
                w->close();
            }
        });
        test::Key(Widget<QLineEdit>(dlg, "edtText"), Qt::Key_Return);
        if (dlg->isVisible()) dlg->reject();   // Enter did not end the dialog
    });
    // transparent starts true; the false result shows the dialog writes back its checkbox, left
    // unticked here.
    bool transparent = true;
    QFont font;
    QString text;
    EXPECT_TRUE(ShowInputText(transparent, font, text));
    EXPECT_FALSE(fontDialogOpened);
    EXPECT_EQ(text, QString("Ab1"));
    EXPECT_FALSE(transparent);
}

} // namespace
} // namespace tav
