// The pattern editor's key table on a real editor: keys pressed on any of
// its controls, as the designer presses them.
#include "editor/display_text.h"
#include "editor/image_nav.h"
#include "editor/ruler_bar.h"
#include "editor_fixture.h"
#include "view_mouse.h"
#include "support/editor_widgets.h"

#include <QActionGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <cmath>

namespace tav {

using test::Widget;
using test::CurrentTool;
using test::PickTool;
using test::View;
namespace {

using test::ViewDrag;
using test::ViewMouse;

// The controls of the drawing page a designer may leave the focus on.
std::vector<QWidget*> Controls(TfrmEditGraph* ed) {
    return {View(ed)->viewport(), Widget<QTabWidget>(ed, "tsTab")->tabBar(),
            Widget<QToolBar>(ed, "tbEditBar")->widgetForAction(ed->findChild<QAction*>("btPen")), Widget<QComboBox>(ed, "tbPenWidth")};
}

TEST_F(EditorTest, ZoomAndScrollKeysWorkWhereverTheFocusIsInTheEditor) {
    PixelView* v = View(ed);
    for (QWidget* control : Controls(ed)) {
        ASSERT_NE(control, nullptr);
        SCOPED_TRACE(control->metaObject()->className());
        v->setZoom(100);
        QTest::keyClick(control, Qt::Key_I);
        EXPECT_DOUBLE_EQ(v->zoom(), 125);
        QTest::keyClick(control, Qt::Key_Home);
        EXPECT_DOUBLE_EQ(v->zoom(), 150);
        QTest::keyClick(control, Qt::Key_End);
        EXPECT_DOUBLE_EQ(v->zoom(), 125);
        QTest::keyClick(control, Qt::Key_O);
        EXPECT_DOUBLE_EQ(v->zoom(), 100);
        EXPECT_EQ(frame.panels[3], U("×100%"));
        // On the way in, the zoom at which the picture fits is a stop.
        const QSize port = v->viewport()->size();
        const double fit = std::min(port.width() / 40.0, port.height() / 30.0) * 100;
        ASSERT_GT(fit, 300);
        v->setZoom(std::trunc(fit) - 1);
        QTest::keyClick(control, Qt::Key_I);
        EXPECT_NEAR(v->zoom(), fit, 1e-9);
        EXPECT_EQ(v->horizontalScrollBar()->maximum(), 0);
        QTest::keyClick(control, Qt::Key_F6);
        EXPECT_NEAR(v->zoom(), fit - 10, 1e-9);
        QTest::keyClick(control, Qt::Key_F5);
        EXPECT_NEAR(v->zoom(), fit, 1e-9);

        v->setZoom(4000);
        v->setScrollOffset({200, 200});
        QTest::keyClick(control, Qt::Key_Left);
        EXPECT_EQ(v->scrollOffset(), QPoint(190, 200));
        QTest::keyClick(control, Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(v->scrollOffset(), QPoint(190, 250));
        QTest::keyClick(control, Qt::Key_6, Qt::KeypadModifier);
        EXPECT_EQ(v->scrollOffset(), QPoint(200, 250));
        QTest::keyClick(control, Qt::Key_8, Qt::KeypadModifier | Qt::ControlModifier);
        EXPECT_EQ(v->scrollOffset(), QPoint(200, 200));
        QTest::keyClick(control, Qt::Key_Right, Qt::ControlModifier);
        QTest::keyClick(control, Qt::Key_Up);
        EXPECT_EQ(v->scrollOffset(), QPoint(250, 190));
    }
    // The pen width stays as it was: the arrows went to the view.
    EXPECT_EQ(Widget<QComboBox>(ed, "tbPenWidth")->currentIndex(), 0);
}

TEST_F(EditorTest, F6StaysAboveZeroAndF5AddsTen) {
    View(ed)->setZoom(15);
    QTest::keyClick(View(ed)->viewport(), Qt::Key_F6);
    EXPECT_DOUBLE_EQ(View(ed)->zoom(), 5);
    QTest::keyClick(View(ed)->viewport(), Qt::Key_F6);
    EXPECT_DOUBLE_EQ(View(ed)->zoom(), 5);
    QTest::keyClick(View(ed)->viewport(), Qt::Key_F5);
    EXPECT_DOUBLE_EQ(View(ed)->zoom(), 15);
    View(ed)->setZoom(5);
    QTest::keyClick(View(ed)->viewport(), Qt::Key_O);
    EXPECT_DOUBLE_EQ(View(ed)->zoom(), 1);
}

TEST_F(EditorTest, EscapeMidDragRemovesTheRubberBandAndPressesTheArrow) {
    PickTool(ed, ToolRect);
    ViewMouse(*View(ed), QEvent::MouseButtonPress, {5, 5});
    ViewMouse(*View(ed), QEvent::MouseMove, {20, 15});
    ASSERT_NE(At(5, 5), kWhite); // the rubber band is drawn
    QTest::keyClick(View(ed)->viewport(), Qt::Key_Escape);
    ViewMouse(*View(ed), QEvent::MouseMove, {25, 20});
    ViewMouse(*View(ed), QEvent::MouseButtonRelease, {25, 20});
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(At(x, y), kWhite) << x << "," << y;
    EXPECT_EQ(CurrentTool(ed), ToolArrow);
    EXPECT_TRUE(ed->findChild<QAction*>("btArrow")->isChecked());
}

TEST_F(EditorTest, RTAndCShowAndHideRulersToolBarsAndPalette) {
    QWidget* control = View(ed)->viewport();
    struct Case { int key; std::vector<QWidget*> together; };
    for (const Case& c : std::vector<Case>{{Qt::Key_R, {Widget<QWidget>(ed, "HorizRulerPanel"), Widget<RulerBar>(ed, "VertRuler")}},
                                           {Qt::Key_T, {Widget<QWidget>(ed, "dpLeftDock"), Widget<QWidget>(ed, "dpRightDock")}},
                                           {Qt::Key_C, {Widget<QWidget>(ed, "pnColor")}}}) {
        for (QWidget* w : c.together) ASSERT_TRUE(w->isVisible()) << c.key;
        QTest::keyClick(control, c.key);
        for (QWidget* w : c.together) EXPECT_FALSE(w->isVisible()) << c.key;
        QTest::keyClick(control, c.key);
        for (QWidget* w : c.together) EXPECT_TRUE(w->isVisible()) << c.key;
    }
    // The tool bars went with their docks and came back with them.
    EXPECT_TRUE(Widget<QToolBar>(ed, "tbEditBar")->isVisible());
}

// X switches the left-right repeat view on and off; G and Y leave it too,
// whatever their direction; each leaves the same picture, zoom and no
// selection.
TEST_F(EditorTest, XTwiceGivesBackThePictureAndTheOtherKeysLeaveTheView) {
    PickTool(ed, ToolPen);
    ViewDrag(*View(ed), {{3, 4}, {8, 4}});
    const QImage before = Shown();
    View(ed)->setZoom(300);
    ed->Document().SetSelection(RectSelection(1, 1, 5, 5, 40, 30));
    QWidget* control = View(ed)->viewport();
    struct Case { int key; int w, h; };
    for (const Case& c : std::vector<Case>{{Qt::Key_X, 120, 30}, {Qt::Key_G, 120, 90}, {Qt::Key_Y, 40, 90}}) {
        QTest::keyClick(control, c.key);
        EXPECT_TRUE(ed->InRepeatView()) << c.key;
        EXPECT_EQ(ed->Document().Width(), c.w) << c.key;
        EXPECT_EQ(ed->Document().Height(), c.h) << c.key;
        EXPECT_EQ(frame.panels[4], U("%1×%2").arg(c.w).arg(c.h));
        EXPECT_FALSE(ed->HasSelection());
        // Any of the three leaves the view.
        QTest::keyClick(control, Qt::Key_Y);
        EXPECT_FALSE(ed->InRepeatView()) << c.key;
        EXPECT_EQ(Shown(), before) << c.key;
        EXPECT_DOUBLE_EQ(View(ed)->zoom(), 300);
        EXPECT_EQ(frame.panels[4], U("40×30"));
    }
    // Ctrl+X is the clipboard's: no repeat view.
    QTest::keyClick(control, Qt::Key_X, Qt::ControlModifier);
    EXPECT_FALSE(ed->InRepeatView());
}

TEST_F(EditorTest, AMakesTheSelectionItsRectangleAndCtrlZUndoesCtrlRRedoes) {
    ed->Document().SetSelection(PolygonSelection({{2, 2}, {12, 4}, {5, 10}}, 40, 30));
    ASSERT_FALSE(ed->Document().GetSelection().mask.empty());
    const PixelRect box = ed->Document().GetSelection().box;
    QTest::keyClick(View(ed)->viewport(), Qt::Key_A);
    EXPECT_TRUE(ed->Document().GetSelection().mask.empty());
    EXPECT_EQ(ed->Document().GetSelection().box.left, box.left);
    EXPECT_EQ(ed->Document().GetSelection().box.bottom, box.bottom);

    PickTool(ed, ToolPen);
    ViewDrag(*View(ed), {{2, 2}});
    ASSERT_EQ(At(2, 2), kBlack);
    QTest::keyClick(Widget<QTabWidget>(ed, "tsTab")->tabBar(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(At(2, 2), kWhite);
    QTest::keyClick(Widget<QTabWidget>(ed, "tsTab")->tabBar(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(At(2, 2), kBlack);
    EXPECT_TRUE(Widget<QWidget>(ed, "HorizRulerPanel")->isVisible()); // Ctrl+R is no ruler key
    QTest::keyClick(Widget<QTabWidget>(ed, "tsTab")->tabBar(), Qt::Key_Z);  // Z alone does nothing
    EXPECT_EQ(At(2, 2), kBlack);
}

// Keys typed into a text box of the editor are the box's; the function
// keys, which no box uses, still reach the editor.
TEST_F(EditorTest, TextBoxesKeepTheirKeys) {
    Widget<QTabWidget>(ed, "tsTab")->setCurrentIndex(1);
    QLineEdit* box = Widget<QLineEdit>(ed, "edtImgWidth");
    box->setFocus();
    box->setText("120");
    box->setCursorPosition(3);
    const double z = View(ed)->zoom();
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClick(box, Qt::Key_Left);
    EXPECT_EQ(box->text(), QString("20"));
    EXPECT_DOUBLE_EQ(View(ed)->zoom(), z);
    QTest::keyClick(box, Qt::Key_F5);
    EXPECT_DOUBLE_EQ(View(ed)->zoom(), z + 10);
}

// The keys reach an editor only while it is the active window.
TEST_F(EditorTest, KeysReachOnlyTheActiveEditor) {
    TfrmEditGraph* back = Open(id, 1);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(frame.MdiArea()->activeSubWindow()->widget(), back);
    const double za = View(ed)->zoom(), zb = View(back)->zoom();
    QTest::keyClick(View(ed)->viewport(), Qt::Key_I);
    QTest::keyClick(View(ed)->viewport(), Qt::Key_R);
    EXPECT_DOUBLE_EQ(View(ed)->zoom(), za);
    EXPECT_TRUE(Widget<QWidget>(ed, "HorizRulerPanel")->isVisible());
    EXPECT_DOUBLE_EQ(View(back)->zoom(), zb);
    frame.MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(ed->parentWidget()));
    QTest::keyClick(View(ed)->viewport(), Qt::Key_I);
    EXPECT_GT(View(ed)->zoom(), za);
    EXPECT_DOUBLE_EQ(View(back)->zoom(), zb);
}

// F11 moves the editor's content into a window that covers the screen and
// back; the keys go on working there, and closing asks in the frame.
TEST_F(EditorTest, F11CoversTheScreenWithinTheWindowList) {
    QPointer<TfrmEditGraph> alive(ed);
    PixelView* v = View(ed);
    QWidget* frameWindow = ed->window();
    PickTool(ed, ToolPen);
    QTest::keyClick(v->viewport(), Qt::Key_F11);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(ed->IsFullScreen());
    EXPECT_NE(v->window(), frameWindow);
    EXPECT_TRUE(v->window()->windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(v->window()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(CurrentTool(ed), ToolArrow);
    EXPECT_EQ(frame.ChildCount(), 1);
    const double z = v->zoom();
    QTest::keyClick(Widget<QTabWidget>(ed, "tsTab")->tabBar(), Qt::Key_O);
    EXPECT_LT(v->zoom(), z);
    QTest::keyClick(v->viewport(), Qt::Key_F11);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ed->IsFullScreen());
    EXPECT_EQ(v->window(), frameWindow);

    QTest::keyClick(v->viewport(), Qt::Key_F11);
    ed->Execute(EditCommand::ClearAll);
    test::Ui().answer(ID_NO);
    frame.CloseAll();
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().text, "图形 [花样一] 已经被修改,是否保存?");
    EXPECT_FALSE(alive);
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible() && top->objectName() == "FullScreen");
}

// The rulers count picture pixels from 1 at the picture's edge and follow
// every zoom and scroll.
TEST_F(EditorTest, RulersFollowZoomAndScroll) {
    PixelView* v = View(ed);
    v->setZoom(4000);
    v->setScrollOffset({0, 0});
    QTest::keyClick(v->viewport(), Qt::Key_Right);
    QTest::keyClick(v->viewport(), Qt::Key_Down, Qt::ControlModifier);
    // 10 and 50 screen pixels at 40 per picture pixel.
    EXPECT_DOUBLE_EQ(Widget<RulerBar>(ed, "HorizRuler")->ViewPosition(), 1.25);
    EXPECT_DOUBLE_EQ(Widget<RulerBar>(ed, "VertRuler")->ViewPosition(), 2.25);
    EXPECT_DOUBLE_EQ(Widget<RulerBar>(ed, "HorizRuler")->PixelsPerUnit(), 40);
    EXPECT_EQ(Widget<RulerBar>(ed, "HorizRuler")->Spacing().tick, 1);
    EXPECT_EQ(Widget<RulerBar>(ed, "HorizRuler")->Spacing().label, 1);
    QTest::keyClick(v->viewport(), Qt::Key_O);
    EXPECT_DOUBLE_EQ(Widget<RulerBar>(ed, "VertRuler")->PixelsPerUnit(), 39);
    v->setZoom(3500);
    EXPECT_EQ(Widget<RulerBar>(ed, "VertRuler")->Spacing().tick, 1);
    EXPECT_EQ(Widget<RulerBar>(ed, "VertRuler")->Spacing().label, 5);
    v->setZoom(1000);
    EXPECT_EQ(Widget<RulerBar>(ed, "HorizRuler")->Spacing().tick, 2);
    EXPECT_EQ(Widget<RulerBar>(ed, "HorizRuler")->Spacing().label, 10);
    // Zoomed out, the picture is centred: the ruler starts before it.
    v->setZoom(100);
    const int left = (v->viewport()->width() - 40) / 2;
    EXPECT_DOUBLE_EQ(Widget<RulerBar>(ed, "HorizRuler")->ViewPosition(), 1 - left);
    EXPECT_EQ(Widget<RulerBar>(ed, "HorizRuler")->Spacing().tick, 10);
    EXPECT_EQ(Widget<RulerBar>(ed, "HorizRuler")->Spacing().label, 50);
    // The ruler shows the picture's first column at the picture's edge.
    EXPECT_EQ(Widget<RulerBar>(ed, "HorizRuler")->mapTo(ed, QPoint(int(Widget<RulerBar>(ed, "HorizRuler")->ScreenOf(1)), 0)).x(),
              v->viewport()->mapTo(ed, QPoint(left, 0)).x());
    // The marker follows the pointer's column and row.
    v->setZoom(1000);
    v->setScrollOffset({0, 0});
    ViewMouse(*v, QEvent::MouseMove, {7, 3}, Qt::NoButton);
    EXPECT_EQ(Widget<RulerBar>(ed, "HorizRuler")->Marker(), 8);
    EXPECT_EQ(Widget<RulerBar>(ed, "VertRuler")->Marker(), 4);
    // A label stands at column 10: a tick from the ruler's edge.
    const QImage shot = Widget<RulerBar>(ed, "HorizRuler")->grab().toImage();
    const int x = int(Widget<RulerBar>(ed, "HorizRuler")->ScreenOf(10));
    EXPECT_NE(shot.pixel(x, shot.height() - 5), shot.pixel(x + 3, shot.height() - 5));
}

// The navigator's track bar zooms the editor activated last; after that
// editor closed it zooms nothing.
TEST_F(EditorTest, NavigatorZoomsTheActiveEditorUntilItCloses) {
    TfrmImageNav& nav = frame.nav;
    QSlider* trackBar = Widget<QSlider>(&nav, "TrackBar1");
    nav.show();
    EXPECT_EQ(nav.Target(), View(ed));
    trackBar->setValue(400);
    EXPECT_DOUBLE_EQ(View(ed)->zoom(), 400);
    EXPECT_EQ(frame.panels[3], U("×400%"));
    TfrmEditGraph* back = Open(id, 1);
    EXPECT_EQ(nav.Target(), View(back));
    trackBar->setValue(1000);
    EXPECT_DOUBLE_EQ(View(back)->zoom(), 1000);
    EXPECT_DOUBLE_EQ(View(ed)->zoom(), 400);
    // Closing the target makes the other editor the active one, and so the
    // target; the closed one is zoomed no more.
    back->Document().MarkStored();
    ASSERT_TRUE(back->parentWidget()->close());
    EXPECT_EQ(nav.Target(), View(ed));
    trackBar->setValue(2000);
    EXPECT_DOUBLE_EQ(View(back)->zoom(), 1000);
    EXPECT_DOUBLE_EQ(View(ed)->zoom(), 2000);
    // With the last editor closed there is no target: nothing is zoomed.
    QPointer<PixelView> last = View(ed);
    ASSERT_TRUE(ed->parentWidget()->close());
    EXPECT_EQ(nav.Target(), nullptr);
    trackBar->setValue(300);
    ASSERT_TRUE(last);
    EXPECT_DOUBLE_EQ(last->zoom(), 2000);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    trackBar->setValue(500);
    EXPECT_EQ(trackBar->minimum(), 1);
    EXPECT_EQ(trackBar->maximum(), 5000);
    nav.hide();
}

TEST_F(EditorTest, TheWindowsMenuListsItsEntriesInOrder) {
    QStringList captions;
    for (QAction* a : ed->FormMenu()->actions()) captions << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(ed->FormMenu()->title(), U("工具(&T)"));
    EXPECT_EQ(captions.join('|'),
              U("直线(&L)|矩形(&N)|正方形(Q)|菱形(&M)|椭圆形(&E)|半径圆(&C)|直径圆(&D)|三点圆(&T)|折线(&O)|"
                                "多边形(&S)|曲线(&B)|喷雾器(&Y)|颜色填充(&F)|文字(&X)|-|单个复制(&P)|旋转复制(&R)|特殊复制(&I)|"
                                "块编辑(&K)|插入吊线(&X)|插入垂直线(&V)|-|插入图像(&G)|导出图像(&W)|-|大小设置(&S)|"
                                "颜色替换(&F)|局部颜色替换(&A)|-|水平镜像|垂直镜像|旋转(&R)"));
    EXPECT_FALSE(ed->FormMenu()->actions().first()->isEnabled());
    // The shape and copy entries stay greyed (the tool bar holds those
    // tools); every other entry runs its command.
    QStringList enabled;
    for (QAction* a : ed->FormMenu()->actions())
        if (!a->isSeparator() && a->isEnabled()) enabled << a->objectName();
    EXPECT_EQ(enabled.join(' '), QString("X1 V1 tmInsertPicture tmExportPicture S1 F1 A1 N5 N6 R1"));
}

} // namespace
} // namespace tav
