// The pattern editor's keys inside the main window: the tree's Insert and
// Delete keys never reach past the tree, and an editor in full screen is
// still one of the windows that switching the library and closing the
// program ask about.
#include "shell_test.h"

#include "core/machine/mvk_test_files.h"
#include "editor/display_text.h"
#include "editor/edit_graph.h"
#include "editor/view_mouse.h"
#include "support/editor_widgets.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace tav {

using test::Widget;
using test::PickTool;
using test::View;
namespace {

class EditorInFrame : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        const std::string path = dir.file("keys.mvd");
        std::filesystem::copy_file(TemplateLibraryPath(), path);
        ASSERT_TRUE(w.Library().OpenProject(QString::fromStdString(path)));
        const Bitmap face = test::SmallPicture(30, 20, 5);
        id = DM.SavePicture(-1, -1, false, "键", &face);
        ASSERT_GT(id, 0);
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_NO_FATAL_FAILURE(OpenFront());
    }
    // Opens the pattern's front in an editor from the tree, as a
    // double-click does.
    void OpenFront() {
        w.RefreshTree();
        const QModelIndex pattern = w.SelectPictureNode(id);
        ASSERT_TRUE(pattern.isValid());
        w.TreeView()->expand(pattern);
        DoubleClickNode(w.TreeView(), Child(w.TreeModel(), pattern, U("正面")));
        ed = w.FindEditor(id, 0);
        ASSERT_NE(ed, nullptr);
    }
    void TearDown() override {
        for (int i = 0; i < 6; ++i) test::Ui().answer(ID_NO);
        w.MdiArea()->closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShellTest::TearDown();
    }
    int Editors() {
        int n = 0;
        for (QMdiSubWindow* s : w.MdiArea()->subWindowList())
            if (qobject_cast<TfrmEditGraph*>(s->widget())) ++n;
        return n;
    }
    void Draw() {
        PickTool(ed, ToolPen);
        test::ViewDrag(*View(ed), {{1, 1}});
        ASSERT_TRUE(ed->IsModified());
    }

    TfrmMain w;
    TfrmEditGraph* ed = nullptr;
    int id = -1;
};

// Delete and Insert typed into one of the editor's text boxes edit the
// text; only on the focused tree do they remove a node or import a picture.
TEST_F(EditorInFrame, InsertAndDeleteInATextBoxNeverRunTheTreesCommands) {
    QTabBar* tabs = Widget<QTabWidget>(ed, "tsTab")->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QLineEdit* box = Widget<QLineEdit>(ed, "edtImgWidth");
    box->setFocus();
    box->setText("1234");
    box->setCursorPosition(1);
    const QModelIndex before = w.TreeView()->currentIndex();
    // Had Insert run the import, its file dialog would be open when the
    // timer fires.
    int dialogs = 0;
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            ++dialogs;
            d->reject();
        }
    });
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClick(box, Qt::Key_Insert);
    Settle();
    EXPECT_EQ(box->text(), QString("134"));
    EXPECT_TRUE(test::Ui().shown.empty());
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(w.TreeView()->currentIndex(), before);
    EXPECT_TRUE(DM.FindPicture(id));

    // On the tree, Delete asks to remove the pattern (answered No).
    w.TreeView()->setFocus();
    w.TreeView()->setCurrentIndex(w.SelectPictureNode(id));
    test::Ui().answer(ID_NO);
    QTest::keyClick(w.TreeView(), Qt::Key_Delete);
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_TRUE(DM.FindPicture(id));
}

// 放大 and 缩小 name Ctrl + and Ctrl - in their captions: those keys, also
// with the keypad's plus and minus, zoom the active editor a step as its
// own Home and End do.
TEST_F(EditorInFrame, CtrlPlusAndMinusZoomTheActiveEditorAsHomeAndEndDo) {
    PixelView* v = View(ed);
    v->setFocus();
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        int sameAs; // the editor's own key for the same step
    };
    const Case cases[] = {
        {Qt::Key_Plus, Qt::ControlModifier, Qt::Key_Home},
        {Qt::Key_Equal, Qt::ControlModifier, Qt::Key_Home},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Home},
        {Qt::Key_Minus, Qt::ControlModifier, Qt::Key_End},
        {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_End},
    };
    for (double start : {100.0, 300.0}) {
        for (const Case& c : cases) {
            v->setZoom(start);
            QTest::keyClick(v->viewport(), Qt::Key(c.sameAs));
            const double expected = v->zoom();
            ASSERT_NE(expected, start);
            v->setZoom(start);
            QTest::keyClick(v->viewport(), Qt::Key(c.key), c.mods);
            EXPECT_EQ(v->zoom(), expected) << c.key << " from " << start;
            EXPECT_EQ(test::StatusPanelText(w, 3), U("×%1%").arg(expected, 0, 'f', 0)) << c.key;
        }
    }
}

// With the editor's content in full screen (F11), switching the library and
// closing the program ask about its changes, and nothing of it stays on the
// screen.
TEST_F(EditorInFrame, FullScreenEditorIsAskedOnSwitchAndExit) {
    const std::string other = dir.file("other.mvd");
    std::filesystem::copy_file(TemplateLibraryPath(), other);
    const std::string mine = dir.file("keys.mvd");
    for (int answer : {ID_YES, ID_NO}) {
        if (answer == ID_NO) {
            ASSERT_TRUE(w.Library().OpenProject(QString::fromStdString(mine)));
            ASSERT_NO_FATAL_FAILURE(OpenFront());
        }
        Draw();
        QTest::keyClick(View(ed)->viewport(), Qt::Key_F11);
        ASSERT_TRUE(ed->IsFullScreen());
        QTest::keyClick(View(ed)->viewport(), Qt::Key_F11);
        ASSERT_FALSE(ed->IsFullScreen());
        QTest::keyClick(View(ed)->viewport(), Qt::Key_F11);
        ASSERT_TRUE(ed->IsFullScreen());
        ASSERT_NE(View(ed)->window(), &w);
        ASSERT_NO_FATAL_FAILURE(SwitchOrExitAnswering(w, answer, other));
        EXPECT_EQ(test::Ui().last().text, "图形 [键] 已经被修改,是否保存?");
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Editors(), 0);
        for (QWidget* top : QApplication::topLevelWidgets())
            EXPECT_FALSE(top != &w && top->isVisible()) << top->objectName().toStdString();
    }
    // Yes saved the drawing into the first library.
    ASSERT_TRUE(w.Library().OpenProject(QString::fromStdString(mine)));
    Bitmap stored;
    ASSERT_TRUE(DM.LoadFace(id, false, stored));
    EXPECT_NE(stored.pixels, test::SmallPicture(30, 20, 5).pixels);
}

} // namespace
} // namespace tav
