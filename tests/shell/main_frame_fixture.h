#pragma once
// The fixture of the frame's tests: a shown main window with a library of
// two patterns "a" and "b", an empty clipboard, and the ways a designer
// reaches the frame's commands (menu items, tool buttons) and opens faces.

#include "shell_test.h"

#include "core/machine/mvk_test_files.h"
#include "editor/edit_graph.h"
#include "editor/view_mouse.h"
#include "support/gui_input.h"
#include "support/editor_widgets.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTreeView>

namespace tav::test {

class Frame : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        const std::string path = dir.file("frame.mvd");
        CopyTemplateLibrary(path);
        ASSERT_TRUE(w.Library().OpenProject(QString::fromStdString(path)));
        a = AddPattern("a", 5);
        b = AddPattern("b", 6);
        w.RefreshTree();
        QApplication::clipboard()->clear();
    }
    void TearDown() override {
        for (int i = 0; i < 8; ++i) Ui().answer(ID_NO);
        w.MdiArea()->closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::clipboard()->clear();
        ShellTest::TearDown();
    }
    int AddPattern(const std::string& name, int color) {
        const Bitmap face = SmallPicture(12, 8, color);
        const int id = DM.SavePicture(-1, -1, false, name, &face);
        EXPECT_GT(id, 0);
        return id;
    }
    // The event queue has become empty: the idle pass runs.
    static void Idle() { emit QAbstractEventDispatcher::instance()->aboutToBlock(); }
    QAction* Item(const char* name) {
        QAction* act = w.findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(act, nullptr) << name;
        return act;
    }
    QWidget* Button(const char* name) {
        return w.findChild<QToolBar*>("AdvToolBar2")->widgetForAction(Item(name));
    }
    bool On(const char* name) { return Item(name)->isEnabled(); }
    // The command chosen as the designer does: its menu entry clicked, or
    // its tool button for a command of the tool bar only.
    void Choose(const char* name) {
        EXPECT_TRUE(ChooseMenuEntry(&w, name) || ClickToolButton(&w, name)) << name;
    }
    // Opens a face from the tree with a double-click on its node.
    TfrmEditGraph* OpenFace(int id, int face = 0) {
        const QModelIndex pattern = w.SelectPictureNode(id);
        w.TreeView()->expand(pattern);
        DoubleClickNode(w.TreeView(), w.TreeModel()->index(face, 0, pattern));
        return w.FindEditor(id, face);
    }
    // Draws a short pen line into the editor's picture.
    static void Draw(TfrmEditGraph* ed) {
        PickTool(ed, ToolPen);
        ViewDrag(*View(ed), {{0, 0}, {3, 0}});
    }
    static void Select(TfrmEditGraph* ed) {
        PickTool(ed, ToolSelect);
        ViewDrag(*View(ed), {{1, 1}, {4, 3}});
    }
    // The editor's menu stands in the menu bar, in the place of the
    // frame's hidden 工具 entry.
    bool EditorMenuShown(TfrmEditGraph* ed) {
        const QList<QAction*> bar = w.menuBar()->actions();
        const qsizetype at = bar.indexOf(ed->FormMenu()->menuAction());
        return at >= 0 && at + 1 < bar.size() && bar[at + 1] == Item("muToolBar") &&
               bar[at]->isVisible() && !bar[at + 1]->isVisible();
    }
    void ShowActive() {
        w.show();
        QApplication::setActiveWindow(&w);
        Settle();
    }

    TfrmMain w;
    int a = -1, b = -1;
};

} // namespace tav::test
