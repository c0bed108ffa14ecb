// The Edit and View commands the frame hands to the active pattern editor,
// the clipboard view, 插入图片 and 缩放粘贴 with their messages, print
// preview and the navigator, on a real main window.
#include "main_frame_fixture.h"

#include "editor/image_nav.h"
#include "editor/picture_clipboard.h"
#include "output/export_setup.h"
#include "shell/thumb.h"
#include "support/editor_widgets.h"

#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QTest>

namespace tav {

using test::Widget;
using test::PickTool;
using test::View;
namespace {

using test::Frame;

class Forward : public Frame {
protected:
    void SetUp() override {
        Frame::SetUp();
        ShowActive();
        ea = OpenFace(a);
        eb = OpenFace(b);
        ASSERT_TRUE(ea && eb);
        Draw(ea);
        Draw(eb);
        ASSERT_EQ(w.MdiArea()->activeSubWindow()->widget(), eb);
        Idle();
    }
    static QRgb At(TfrmEditGraph* ed, int x, int y) { return ed->Document().Merged().raster.row(y)[x] & 0xFFFFFF; }
    TfrmEditGraph* ea = nullptr;
    TfrmEditGraph* eb = nullptr;
};

TEST_F(Forward, EditCommandsReachTheActiveEditorOnly) {
    const uint64_t before = ea->Document().Revision();
    // 撤销 by its shortcut, 重复 from its tool button.
    // (2,0) and (0,2) had the same colour before the pen line.
    QTest::keyClick(View(eb), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(At(eb, 2, 0), At(eb, 0, 2));
    EXPECT_NE(At(eb, 2, 0), 0u);
    QTest::mouseClick(Button("tbRedo"), Qt::LeftButton);
    EXPECT_EQ(At(eb, 2, 0), 0u);
    Choose("muCleanImage");
    for (int x = 0; x < 12; ++x) EXPECT_EQ(At(eb, x, 0), 0xFFFFFFu) << x;
    EXPECT_EQ(ea->Document().Revision(), before);
    EXPECT_EQ(At(ea, 2, 0), 0u);
}

// 撤销 from the menu while a rectangle is dragged in the editor: the
// rectangle ends as its own step and is undone; the pen line drawn before
// stays whole and the rest of the drag draws nothing.
TEST_F(Forward, AForwardedCommandEndsTheDragInProgressFirst) {
    const QRgb line = At(eb, 2, 0), edge = At(eb, 5, 2), beyond = At(eb, 7, 2);
    ASSERT_NE(edge, 0u);
    PickTool(eb, ToolRect);
    test::ViewMouse(*View(eb), QEvent::MouseButtonPress, {1, 0});
    test::ViewMouse(*View(eb), QEvent::MouseMove, {6, 5});
    ASSERT_EQ(At(eb, 5, 2), 0u); // the rectangle's right side
    Choose("muUndo");
    test::ViewMouse(*View(eb), QEvent::MouseMove, {8, 7});
    test::ViewMouse(*View(eb), QEvent::MouseButtonRelease, {8, 7});
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(eb, x, 0), line) << x;
    EXPECT_EQ(At(eb, 5, 2), edge);
    EXPECT_EQ(At(eb, 7, 2), beyond);
    QTest::mouseClick(Button("tbRedo"), Qt::LeftButton);
    EXPECT_EQ(At(eb, 5, 2), 0u);
}

// The clipboard commands of 编辑 and the tool bar on the active editor's
// selection (1,1)-(4,3); the other editor is left as it was.
TEST_F(Forward, ClipboardCommandsReachTheActiveEditorOnly) {
    const uint64_t before = ea->Document().Revision();
    const QRgb inside = At(eb, 2, 2), outside = At(eb, 6, 6);
    ASSERT_NE(inside, 0xFFFFFFu);
    // 复制 by its shortcut: the selection goes onto the clipboard.
    Select(eb);
    QTest::keyClick(View(eb), Qt::Key_C, Qt::ControlModifier);
    PictureResult copied = PictureOf(TakeClipboard());
    ASSERT_TRUE(copied.ok());
    EXPECT_EQ(copied.picture.width(), 4);
    EXPECT_EQ(copied.picture.height(), 3);
    // 清除: the selection white.
    Choose("muClean");
    EXPECT_EQ(At(eb, 2, 2), 0xFFFFFFu);
    EXPECT_EQ(At(eb, 6, 6), outside);
    // 透明粘贴 from its button: the copy back into the selection.
    QTest::mouseClick(Button("btTransPaste"), Qt::LeftButton);
    EXPECT_EQ(At(eb, 2, 2), inside);
    // 剪切 from its button: copied, then erased.
    QApplication::clipboard()->clear();
    QTest::mouseClick(Button("tbCut"), Qt::LeftButton);
    EXPECT_TRUE(ClipboardHasPicture());
    EXPECT_NE(At(eb, 2, 2), inside);
    // 新窗口查看: the selection in a read-only view of its own.
    QTest::mouseClick(Button("tbNewView"), Qt::LeftButton);
    auto* view = qobject_cast<TfrmEditGraph*>(w.MdiArea()->activeSubWindow()->widget());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view, eb);
    EXPECT_EQ(view->GetPictureId(), -1);
    EXPECT_EQ(view->Document().Width(), 4);
    w.MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(eb->parentWidget()));
    // 裁剪: the picture cut down to the selection.
    Choose("muClipRect");
    EXPECT_EQ(eb->Document().Width(), 4);
    EXPECT_EQ(eb->Document().Height(), 3);
    // 粘贴 without a selection: the clipboard's picture as a new layer.
    Choose("muPaste");
    EXPECT_EQ(eb->Document().LayerCount(), 2);
    // 全选: the whole picture into the pattern brush and onto the clipboard.
    w.ClipBitmap() = Bitmap{};
    Choose("muSelectAll");
    EXPECT_EQ(w.ClipBitmap().width, 4);
    EXPECT_EQ(PictureOf(TakeClipboard()).picture.height(), 3);

    EXPECT_EQ(ea->Document().Revision(), before);
    EXPECT_EQ(ea->Document().Width(), 12);
}

TEST_F(Forward, ViewCommandsReachTheActiveEditorOnly) {
    Choose("muExportAll");
    EXPECT_TRUE(eb->InRepeatView());
    Choose("muExportAll");
    EXPECT_FALSE(eb->InRepeatView());
    Choose("muExportLR");
    EXPECT_TRUE(eb->InRepeatView());
    EXPECT_EQ(eb->Document().Width(), 3 * 12);
    EXPECT_EQ(eb->Document().Height(), 8);
    Choose("muExportLR");
    Choose("muExportUD");
    EXPECT_EQ(eb->Document().Width(), 12);
    EXPECT_EQ(eb->Document().Height(), 3 * 8);
    EXPECT_FALSE(ea->InRepeatView());

    // The check marks belong to the frame: each click inverts them and
    // hands the new state to the active editor.
    const bool gridA = View(ea)->gridVisible();
    Choose("muShowGrid");
    EXPECT_FALSE(Item("muShowGrid")->isChecked());
    EXPECT_FALSE(View(eb)->gridVisible());
    Choose("muShowGrid");
    EXPECT_TRUE(View(eb)->gridVisible());
    Choose("muShowCross");
    EXPECT_TRUE(Item("muShowCross")->isChecked());
    EXPECT_TRUE(eb->ShowCross());
    Choose("muShowCross");
    EXPECT_FALSE(eb->ShowCross());
    EXPECT_EQ(View(ea)->gridVisible(), gridA);
    EXPECT_TRUE(ea->ShowCross());

    const double zoomA = View(ea)->zoom(), zoomB = View(eb)->zoom();
    Choose("muZoomIn");
    EXPECT_GT(View(eb)->zoom(), zoomB);
    Choose("muZoomOut");
    Choose("muZoomOut");
    EXPECT_LT(View(eb)->zoom(), zoomB);
    EXPECT_EQ(View(ea)->zoom(), zoomA);
    const bool docks = Widget<QWidget>(eb, "dpLeftDock")->isVisible();
    Choose("muShowDrawTool");
    EXPECT_NE(Widget<QWidget>(eb, "dpLeftDock")->isVisible(), docks);
}

// 插入图片 and 缩放粘贴 say why they cannot run, in that order of checks.
TEST_F(Forward, InsertPictureAndZoomPasteSayWhyTheyCannotRun) {
    QApplication::clipboard()->setImage(QImage(2, 1, QImage::Format_RGB32));
    // An editor without a selection.
    for (const char* item : {"muInsertPic", "muZoomPaste"}) {
        test::Ui().reset();
        Choose(item);
        ASSERT_EQ(test::Ui().shown.size(), 1u) << item;
        EXPECT_EQ(test::Ui().last().text, "请先选择一个区域!");
        EXPECT_EQ(test::Ui().last().caption, "提示");
        EXPECT_EQ(test::Ui().last().flags, MB_OK_);
    }
    // The thumbnail list after an editor: 插入图片 keeps its state and says
    // the window is no editor.
    QTest::mouseClick(Button("AdvToolBarButton1"), Qt::LeftButton);
    Idle();
    ASSERT_TRUE(On("muInsertPic"));
    for (const char* item : {"muInsertPic", "muZoomPaste"}) {
        test::Ui().reset();
        Choose(item);
        ASSERT_EQ(test::Ui().shown.size(), 1u) << item;
        EXPECT_EQ(test::Ui().last().text, "当前窗口不是图形编辑窗口");
    }
    // The output settings: 插入图片 is off, 缩放粘贴 says the same.
    w.SelectPictureNode(a);
    Choose("N12");
    Idle();
    EXPECT_FALSE(On("muInsertPic"));
    EXPECT_FALSE(On("tbInsertPic"));
    test::Ui().reset();
    Choose("muZoomPaste");
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().text, "当前窗口不是图形编辑窗口");
    // No window.
    for (int i = 0; i < 4; ++i) test::Ui().answer(ID_NO);
    w.MdiArea()->closeAllSubWindows();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Idle();
    EXPECT_FALSE(On("muInsertPic"));
    test::Ui().reset();
    Choose("muZoomPaste");
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().text, "没有激动的编辑窗口");
    // With an empty clipboard 缩放粘贴 does nothing and says nothing.
    QApplication::clipboard()->clear();
    test::Ui().reset();
    Choose("muZoomPaste");
    EXPECT_TRUE(test::Ui().shown.empty());
}

TEST_F(Forward, ZoomPasteStretchesTheClipboardsPictureIntoTheSelection) {
    QImage two(2, 1, QImage::Format_RGB32);
    two.setPixel(0, 0, qRgb(255, 0, 0));
    two.setPixel(1, 0, qRgb(0, 0, 255));
    QApplication::clipboard()->setImage(two);
    Select(eb);
    const uint64_t before = ea->Document().Revision();
    Choose("muZoomPaste");
    EXPECT_TRUE(test::Ui().shown.empty());
    // The selection (1,1)-(4,3): the left half red, the right half blue.
    for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 4; ++x) EXPECT_EQ(At(eb, x, y), x <= 2 ? 0xFF0000u : 0x0000FFu) << x << "," << y;
    // Beside it the picture is as it was ((5,1) had the colour of (0,2)).
    EXPECT_EQ(At(eb, 5, 1), At(eb, 0, 2));
    EXPECT_EQ(ea->Document().Revision(), before);
}

TEST_F(Forward, InsertPictureAsksForAFileForTheActiveEditorsSelection) {
    Select(eb);
    QString asked;
    test::OnNextModalOf<QFileDialog>([&](QFileDialog* d) {
        asked = d->objectName();
        QMetaObject::invokeMethod(d, "reject");
    });
    const uint64_t before = eb->Document().Revision();
    QTest::mouseClick(Button("tbInsertPic"), Qt::LeftButton);
    Settle();
    EXPECT_EQ(asked, QString("OpenPictureDialog1"));
    EXPECT_EQ(eb->Document().Revision(), before);
    EXPECT_TRUE(test::Ui().shown.empty());
}

TEST_F(Forward, PrintShowsThePreviewOfTheEditorOrTheOutputSettings) {
    QStringList titles;
    std::vector<bool> maximised;
    const auto answer = [&] {
        test::OnNextModalOf<QPrintPreviewDialog>([&](QPrintPreviewDialog* d) {
            titles << d->windowTitle();
            maximised.push_back(d->isMaximized());
            d->reject();
        });
    };
    answer();
    QTest::mouseClick(Button("tbPrint"), Qt::LeftButton);
    w.SelectPictureNode(a);
    Choose("N12");
    Idle();
    answer();
    Choose("muPrint");
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[0], QString("b"));
    EXPECT_FALSE(maximised[0]);
    EXPECT_TRUE(maximised[1]);
}

TEST_F(Forward, TheNavigatorFollowsItsCheckMarkAndClosesWithTheLastChildWindow) {
    TfrmImageNav* nav = w.findChild<TfrmImageNav*>("frmImageNav");
    ASSERT_NE(nav, nullptr);
    EXPECT_FALSE(nav->isVisible());
    Choose("muShowNavWin");
    EXPECT_TRUE(nav->isVisible());
    EXPECT_EQ(nav->Target(), View(eb));
    Choose("muShowNavWin");
    EXPECT_FALSE(nav->isVisible());
    Choose("muShowNavWin");
    for (int i = 0; i < 4; ++i) test::Ui().answer(ID_NO);
    w.MdiArea()->closeAllSubWindows();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Idle();
    EXPECT_FALSE(nav->isVisible());
    EXPECT_TRUE(Item("muShowNavWin")->isChecked());
}

} // namespace
} // namespace tav
