// The thumbnail list "图形列表" in the real main window: opened from the
// menu and the tool bar, its selection and the library tree's following
// each other, and a delete from the list going the tree's way.
#include "shell_test.h"

#include "core/machine/mvk_test_files.h"
#include "editor/display_text.h"
#include "editor/edit_graph.h"
#include "shell/thumb.h"
#include "support/gui_input.h"
#include "support/editor_widgets.h"
#include "support/thumb_cells.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

namespace tav {

using test::Widget;
namespace {

class MainThumbs : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        const std::string path = dir.file("thumbs.mvd");
        f = test::MakeFixtureLibrary(path);
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(w.Library().OpenProject(QString::fromStdString(path)));
        // Faces for the fixture's patterns, so each is listed.
        for (int id : {f.p0, f.a1, f.b1, f.gone}) {
            const Bitmap face = test::SmallPicture(10 + id, 6, 5);
            ASSERT_EQ(DM.SavePicture(-1, id, false, "", &face), id);
        }
    }
    void TearDown() override {
        for (int i = 0; i < 6; ++i) test::Ui().answer(ID_NO);
        w.MdiArea()->closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShellTest::TearDown();
    }
    std::vector<TfrmThumb*> Lists() {
        std::vector<TfrmThumb*> out;
        for (QMdiSubWindow* s : w.MdiArea()->subWindowList())
            if (auto* t = qobject_cast<TfrmThumb*>(s->widget())) out.push_back(t);
        return out;
    }
    static void FinishFill(TfrmThumb* t) {
        // The thumbnails come from the pool's threads: each wait ends with
        // the next one.
        for (int i = 0; i < 10000 && t->IsBusy(); ++i) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ASSERT_FALSE(t->IsBusy());
    }
    static std::vector<int> Tags(TfrmThumb* t) {
        std::vector<int> tags;
        for (int i = 0; i < t->Count(); ++i) tags.push_back(t->Tag(i));
        return tags;
    }
    static int Index(TfrmThumb* t, int id) {
        for (int i = 0; i < t->Count(); ++i)
            if (t->Tag(i) == id) return i;
        return -1;
    }
    // The list's thumbnails, by their name in the window layout.
    static QListView* Thumbs(TfrmThumb* t) { return Widget<QListView>(t, "ImageEnMView1"); }
    // Where the view shows the thumbnail at index.
    static QPoint Centre(TfrmThumb* t, int index) {
        return Thumbs(t)->visualRect(Thumbs(t)->model()->index(index, 0)).center();
    }
    static void ClickThumb(TfrmThumb* t, int index) {
        Thumbs(t)->scrollTo(Thumbs(t)->model()->index(index, 0));
        test::ClickAt(Thumbs(t)->viewport(), Centre(t, index));
    }
    static int SelectedTag(TfrmThumb* t) {
        const QModelIndexList s = Thumbs(t)->selectionModel()->selectedIndexes();
        return s.isEmpty() ? -1 : t->Tag(s.first().row());
    }
    TfrmThumb* OpenList() {
        TfrmThumb* t = OpenFillingList();
        FinishFill(t);
        return t;
    }
    // Opens a list from the tool bar; it has just begun to fill.
    TfrmThumb* OpenFillingList() {
        QTest::mouseClick(w.findChild<QToolBar*>("AdvToolBar2")->widgetForAction(w.findChild<QAction*>("AdvToolBarButton1")),
                          Qt::LeftButton);
        return Lists().back();
    }
    const TLibNodeData* Current() { return w.TreeModel()->Record(w.TreeView()->currentIndex()); }

    test::FixtureLibrary f{};
    TfrmMain w;
};

TEST_F(MainThumbs, TheMenuAndTheToolButtonEachOpenOneMoreListOfTheLivePatterns) {
    ASSERT_TRUE(DM.CopyPicture(-1, f.p0));
    const int copy = DM.FindPictureId("p0 副本");
    ASSERT_TRUE(test::ChooseMenuEntry(&w, "P2"));
    ASSERT_EQ(Lists().size(), 1u);
    TfrmThumb* first = Lists().front();
    FinishFill(first);
    EXPECT_EQ(first->windowTitle(), U("图形列表"));
    EXPECT_TRUE(first->parentWidget()->isMaximized());
    // Every class's patterns and the copy; the one in the recycle bin not.
    std::vector<int> tags = Tags(first);
    std::sort(tags.begin(), tags.end());
    std::vector<int> want = {f.p0, f.a1, f.b1, copy};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(tags, want);
    EXPECT_EQ(test::ThumbInfo(first, Index(first, copy)), QString("0 X 0"));
    EXPECT_EQ(test::ThumbInfo(first, Index(first, f.a1)), QString("%1 X 6").arg(10 + f.a1));
    EXPECT_EQ(test::ThumbCaption(first, Index(first, f.b1)), QString("b1"));

    TfrmThumb* second = OpenList();
    EXPECT_EQ(Lists().size(), 2u);
    EXPECT_NE(second, first);
    EXPECT_EQ(Tags(second), Tags(first));
}

TEST_F(MainThumbs, TheListAndTheTreeFollowEachOthersSelection) {
    TfrmThumb* t = OpenList();
    // A click on a thumbnail selects the pattern's node.
    ClickThumb(t, Index(t, f.p0));
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->Kind, kNodePattern);
    EXPECT_EQ(Current()->Id, f.p0);
    // A pattern of a class never opened has no node yet: the tree stays.
    ClickThumb(t, Index(t, f.b1));
    EXPECT_EQ(Current()->Id, f.p0);

    // The tree's face node of another pattern selects that thumbnail; the
    // tree keeps its face node.
    w.TreeView()->expand(w.TreeModel()->FindNode(kNodeClass, f.classA));
    const QModelIndex a1 = w.SelectPictureNode(f.a1);
    w.TreeView()->expand(a1);
    const QModelIndex back = w.TreeModel()->index(1, 0, a1);
    w.TreeView()->setCurrentIndex(back);
    EXPECT_EQ(SelectedTag(t), f.a1);
    EXPECT_EQ(w.TreeView()->currentIndex(), back);
    EXPECT_EQ(Current()->Kind, kNodeBack);

    // A class selects no thumbnail, nor does a pattern in the recycle bin,
    // which is not listed.
    w.TreeView()->setCurrentIndex(w.TreeModel()->FindNode(kNodeClass, f.classA));
    EXPECT_EQ(SelectedTag(t), -1);
    w.TreeView()->setCurrentIndex(w.TreeModel()->FindNode(kNodePattern, f.p0));
    EXPECT_EQ(SelectedTag(t), f.p0);
    w.TreeView()->setCurrentIndex(w.TreeModel()->FindNode(kNodePattern, f.gone));
    EXPECT_EQ(SelectedTag(t), -1);
}

TEST_F(MainThumbs, DeletingFromTheListClosesThePatternsEditorsAndRebuildsTheTree) {
    w.OpenPattern(f.p0, 0);
    w.OpenPattern(f.p0, 1);
    w.TreeView()->expand(w.TreeModel()->FindNode(kNodeClass, f.classA));
    w.OpenPattern(f.a1, 0);
    ASSERT_NE(w.FindEditor(f.p0, 1), nullptr);
    TfrmThumb* t = OpenList();
    ClickThumb(t, Index(t, f.p0));
    test::Ui().answer(ID_YES);
    test::RightClickAt(Thumbs(t)->viewport(), Centre(t, Index(t, f.p0)));
    ASSERT_TRUE(test::ChoosePopupItem("N3"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FinishFill(t);
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().text, "确定要删除选中的图形吗?");
    EXPECT_FALSE(DM.FindPicture(f.p0).has_value());
    EXPECT_EQ(Index(t, f.p0), -1);
    // Both faces' editors closed (a face of a deleted pattern could never
    // be saved); the other pattern's stays.
    EXPECT_EQ(w.FindEditor(f.p0, 0), nullptr);
    EXPECT_EQ(w.FindEditor(f.p0, 1), nullptr);
    EXPECT_NE(w.FindEditor(f.a1, 0), nullptr);
    const QModelIndex graph = Child(w.TreeModel(), w.TreeModel()->index(0, 0), U("图形"));
    EXPECT_EQ(Children(w.TreeModel(), graph), (QStringList{"A", "C"}));

    // No to the question: nothing goes.
    ClickThumb(t, Index(t, f.a1));
    test::Ui().answer(ID_NO);
    test::RightClickAt(Thumbs(t)->viewport(), Centre(t, Index(t, f.a1)));
    ASSERT_TRUE(test::ChoosePopupItem("N3"));
    EXPECT_TRUE(DM.FindPicture(f.a1).has_value());
    EXPECT_NE(w.FindEditor(f.a1, 0), nullptr);
    EXPECT_NE(Index(t, f.a1), -1);
}

TEST_F(MainThumbs, WhatTheDesignerChoosesWhileTheListFillsStaysChosen) {
    // 300 more patterns in the top class, copies of p0: the list goes on
    // filling while the designer acts, as its steps run only when events
    // are let through.
    ASSERT_TRUE(ExecSqlOn(DM.Connection(),
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                          "INSERT INTO picture (class_id, name, width, height, Deleted, image, bkImage) "
                          "SELECT -1, 'q' || i, width, height, 0, image, bkImage FROM n, picture WHERE id = " +
                              std::to_string(f.p0) + " ORDER BY i"));
    w.RefreshTree();
    enum class Act { CardThenCtrlEnd, ClassInTree, ScrollOnly };
    const struct { const char* what; Act act; } cases[] = {
        {"a click on a card, then Ctrl+End", Act::CardThenCtrlEnd},
        {"a click on a class in the tree", Act::ClassInTree},
        {"nothing chosen, the list scrolled down", Act::ScrollOnly},
    };
    for (const auto& c : cases) {
        TfrmThumb* t = OpenFillingList();
        // The first step: the list has its cards, the fill goes on.
        for (int i = 0; i < 100000 && t->IsBusy() && !test::HasThumbPicture(t, 0); ++i)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ASSERT_TRUE(t->IsBusy()) << c.what;
        QListView* view = Thumbs(t);
        const int last = t->Count() - 1;
        ASSERT_EQ(last, 302) << c.what; // b1, a1, p0 and the copies
        const QModelIndex classA = w.TreeModel()->FindNode(kNodeClass, f.classA);
        QScrollBar* bar = view->verticalScrollBar();
        switch (c.act) {
        case Act::CardThenCtrlEnd:
            ClickThumb(t, 1);
            test::Key(view, Qt::Key_End, Qt::ControlModifier);
            break;
        case Act::ClassInTree:
            w.TreeView()->scrollTo(classA);
            test::ClickAt(w.TreeView()->viewport(), w.TreeView()->visualRect(classA).center());
            ASSERT_EQ(w.TreeView()->currentIndex(), classA) << c.what;
            break;
        case Act::ScrollOnly:
            // A click on the scroll bar below its handle: a page down.
            test::ClickAt(bar, QPoint(bar->width() / 2, bar->height() - bar->width() - 3));
            ASSERT_GT(bar->value(), 0) << c.what;
            break;
        }
        ASSERT_TRUE(t->IsBusy()) << c.what;
        const int scrolled = bar->value();
        FinishFill(t);
        const auto inView = [&](int index) {
            return view->viewport()->rect().intersects(view->visualRect(view->model()->index(index, 0)));
        };
        switch (c.act) {
        case Act::CardThenCtrlEnd:
            EXPECT_EQ(SelectedTag(t), t->Tag(last)) << c.what;
            ASSERT_NE(Current(), nullptr) << c.what;
            EXPECT_EQ(Current()->Id, t->Tag(last)) << c.what;
            EXPECT_TRUE(inView(last)) << c.what;
            break;
        case Act::ClassInTree:
            EXPECT_EQ(SelectedTag(t), -1) << c.what;
            EXPECT_EQ(w.TreeView()->currentIndex(), classA) << c.what;
            break;
        case Act::ScrollOnly:
            // The first card is chosen, as after a fill left alone; the
            // view stays where the designer scrolled it.
            EXPECT_EQ(SelectedTag(t), t->Tag(0)) << c.what;
            ASSERT_NE(Current(), nullptr) << c.what;
            EXPECT_EQ(Current()->Id, t->Tag(0)) << c.what;
            EXPECT_EQ(bar->value(), scrolled) << c.what;
            break;
        }
        w.MdiArea()->closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace tav
