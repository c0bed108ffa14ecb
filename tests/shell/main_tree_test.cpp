// The library tree of the main window, driven on a fixture library.
#include "shell_test.h"

#include "core/library/tdm.h"
#include "editor/display_text.h"
#include "editor/edit_graph.h"
#include "support/editor_widgets.h"
#include "support/gui_input.h"

#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QStyledItemDelegate>
#include <QTimer>
#include <memory>

namespace tav {
namespace {



// Each test writes the fixture library at a path in the test's directory, opens it through a new
// main window and keeps that window's tree model, so no library state carries over from one test
// to the next.
class MainTree : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        path = dir.file("fix.lib.mvd");
        f = test::MakeFixtureLibrary(path);
        // If the open fails, this fatal assertion ends SetUp and gtest skips the test body, so the
        // test never uses a null model.
        ASSERT_TRUE(w.Library().OpenProject(QString::fromStdString(path)));
        m = w.TreeModel();
    }
    // Fresh indexes each time: every rebuild replaces all nodes.
    QModelIndex root() const { return m->index(0, 0); }
    // Looked up by its caption, 图形, under the root on every call, because an index kept from
    // before a rebuild would point at a replaced node.
    QModelIndex graph() const { return ShellTest::Child(m, root(), U("图形")); }
    QModelIndex bin() const { return ShellTest::Child(m, root(), U("回收站")); }
    QModelIndex Node(const QModelIndex& parent, const char* caption) {
        return ShellTest::Child(m, parent, U(caption));
    }
    // Captions of the direct children in row order; the tests compare whole lists, so the order is
    // checked as well as the names.
    QStringList Kids(const QModelIndex& n) { return Children(m, n); }
    // A right click on node and a click on the entry of the pop-up menu.
    void PopupCommand(const QModelIndex& node, const char* entry) {
        // Scrolling first puts the node inside the viewport, so the centre of its visual rectangle
        // is a point the right click can hit.
        QTreeView* t = w.TreeView();
        t->scrollTo(node);
        test::RightClickAt(t->viewport(), t->visualRect(node).center());
        // The entry's name goes into the failure message, so a missing menu entry is named in the
        // test output.
        ASSERT_TRUE(test::ChoosePopupItem(QString::fromLatin1(entry))) << entry;
    }
    // 删除(&D) of the pop-up menu on the current node.
    void Remove() { PopupCommand(w.TreeView()->currentIndex(), "pmRemove"); }

    // Kept so the closed-library test can compare it with the window's project file.
    std::string path;
    test::FixtureLibrary f{};
    TfrmMain w;
    LibraryTreeModel* m = nullptr;
};

// Top-level classes are listed before patterns, and classes are filled lazily while patterns show
// their three face nodes once expanded.
TEST_F(MainTree, RebuildShowsRootClassesPatternsFacesAndRecycleBin) {
    EXPECT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->Caption(root()), "fix");  // the name up to its first point
    EXPECT_EQ(Kids(root()), (QStringList{U("图形"), U("回收站")}));
    EXPECT_EQ(Kids(graph()), (QStringList{"A", "C", "p0"}));
    EXPECT_TRUE(w.TreeView()->isExpanded(root()));
    EXPECT_TRUE(w.TreeView()->isExpanded(graph()));

    const QModelIndex a = Node(graph(), "A");
    EXPECT_EQ(m->Record(a)->Kind, kNodeClass);
    EXPECT_EQ(m->Record(a)->Id, f.classA);
    // A class at the top level has -1 as its owner id.
    EXPECT_EQ(m->Record(a)->OwnerId, -1);
    EXPECT_TRUE(m->canFetchMore(a));  // not filled from the library yet
    EXPECT_TRUE(m->hasChildren(a));  // an expand button before the first expansion
    EXPECT_FALSE(w.TreeView()->isExpanded(a));

    const QModelIndex p0 = Node(graph(), "p0");
    EXPECT_TRUE(m->hasChildren(p0));  // its parts are made when it is first expanded
    w.TreeView()->expand(p0);
    EXPECT_EQ(Kids(p0), (QStringList{U("正面"), U("底面"), U("参数")}));
    // The expected kind and image for rows 0, 1 and 2, in the order 正面, 底面, 参数.
    const int kinds[] = {kNodeFront, kNodeBack, kNodeParams};
    const int images[] = {20, 21, 6};
    for (int i = 0; i < 3; ++i) {
        const QModelIndex face = m->index(i, 0, p0);
        EXPECT_EQ(m->Record(face)->Kind, kinds[i]);
        // Every face node carries its pattern's id, not an id of its own; only the kind tells the
        // faces apart.
        EXPECT_EQ(m->Record(face)->Id, f.p0);
        EXPECT_EQ(m->data(face, LibraryTreeModel::ImageRole).toInt(), images[i]);
    }
    // A pattern node has one image when it is shown normally and another when it is selected.
    EXPECT_EQ(m->data(p0, LibraryTreeModel::ImageRole).toInt(), 28);
    EXPECT_EQ(m->data(p0, LibraryTreeModel::SelectedImageRole).toInt(), 5);

    EXPECT_EQ(Kids(bin()), (QStringList{"gone"}));
    EXPECT_EQ(m->data(bin(), LibraryTreeModel::ImageRole).toInt(), 8);
    const QModelIndex gone = m->index(0, 0, bin());
    // A pattern in the recycle bin has no owner class, and it gets no face children, so it cannot
    // be expanded.
    EXPECT_EQ(m->Record(gone)->OwnerId, -1);
    EXPECT_EQ(m->rowCount(gone), 0);
    EXPECT_EQ(m->data(gone, LibraryTreeModel::ImageRole).toInt(), 4);
}

// Sub-class B and pattern b1 only appear after their parent class has been expanded, one level at
// a time.
TEST_F(MainTree, ClassesAreFilledOnFirstExpansion) {
    const QModelIndex a = Node(graph(), "A");
    w.TreeView()->expand(a);
    EXPECT_FALSE(m->canFetchMore(a));
    EXPECT_EQ(Kids(a), (QStringList{"B", "a1"}));  // sub-classes first, then patterns
    const QModelIndex b = Node(a, "B");
    // A nested class records its parent class's id as its owner.
    EXPECT_EQ(m->Record(b)->OwnerId, f.classA);
    // B has not been fetched yet, so it reports no rows until it is expanded.
    EXPECT_EQ(m->rowCount(b), 0);
    w.TreeView()->expand(b);
    EXPECT_EQ(Kids(b), (QStringList{"b1"}));
    EXPECT_EQ(m->Record(Node(b, "b1"))->OwnerId, f.classB);

    // An empty class loses its expand button when first expanded.
    const QModelIndex c = Node(graph(), "C");
    // C shows an expand button before its contents are known, and the button goes once the fetch
    // finds nothing.
    EXPECT_TRUE(m->hasChildren(c));
    w.TreeView()->expand(c);
    EXPECT_FALSE(m->hasChildren(c));
}

TEST_F(MainTree, LookUpsOfSelectionClassAndPicture) {
    const QModelIndex a = Node(graph(), "A");
    w.TreeView()->expand(a);
    const QModelIndex a1 = Node(a, "a1");
    w.TreeView()->expand(a1);
    // Each case gives a node to select, whether it stands for a picture, and the expected picture
    // id, face and class id.
    struct Case { QModelIndex node; bool picture; int id; int face; int classId; };
    const Case cases[] = {
        {a1, true, f.a1, 0, f.classA},
        {m->index(0, 0, a1), true, f.a1, 0, f.classA},
        {m->index(1, 0, a1), true, f.a1, 1, f.classA},
        {m->index(2, 0, a1), false, 0, 0, f.classA},
        {a, false, 0, 0, f.classA},
        {root(), false, 0, 0, -1},
        {m->index(0, 0, bin()), true, f.gone, 0, -1},
    };
    // Worked cases: a1 and its first face give face 0, the second face gives face 1, and 参数 gives
    // no picture but still class A. The root gives class -1, and the recycle-bin pattern gone
    // gives a picture with class -1.
    for (const Case& c : cases) {
        w.TreeView()->setCurrentIndex(c.node);
        // face is seeded with -1, so a true result that leaves the face unwritten fails the
        // comparison.
        int id = 0, face = -1;
        EXPECT_EQ(w.Tree().GetSelectedPicture(id, face), c.picture) << m->Caption(c.node).toStdString();
        if (c.picture) {
            EXPECT_EQ(id, c.id);
            EXPECT_EQ(face, c.face);
        }
        EXPECT_EQ(w.Tree().GetClassId(c.node), c.classId) << m->Caption(c.node).toStdString();
    }
    // Only loaded nodes are found: b1 sits in a class never expanded.
    EXPECT_FALSE(w.SelectPictureNode(f.b1).isValid());
    // Besides returning the found node, the call makes it the current node of the view.
    EXPECT_EQ(w.SelectPictureNode(f.a1), a1);
    EXPECT_EQ(w.TreeView()->currentIndex(), a1);
}

TEST_F(MainTree, AddPictureNodeFillsTheSelectedClassAndListsThePatternOnce) {
    Bitmap pic = Bitmap::create(2, 2, PixelFormat::pf8bit);
    // The pattern is stored in class C directly through the library, so the tree does not know it
    // yet.
    const int id = DM.SavePicture(f.classC, -1, false, "new", &pic);
    ASSERT_GT(id, 0);
    const QModelIndex c = Node(graph(), "C");
    w.TreeView()->setCurrentIndex(c);
    // With C selected, the returned index is the 参数 face of the new pattern, and it becomes
    // current.
    const QModelIndex params = w.Tree().AddPictureNode(id);
    ASSERT_TRUE(params.isValid());
    EXPECT_EQ(m->Caption(params), U("参数"));
    EXPECT_EQ(w.TreeView()->currentIndex(), params);
    EXPECT_EQ(Kids(c), (QStringList{"new"}));  // filled from the library, not added twice
    // An id that the library does not hold gives an invalid index.
    EXPECT_FALSE(w.Tree().AddPictureNode(99999).isValid());
}

TEST_F(MainTree, RenameKeepsQuotesAndRefusesEmptyNames) {
    const QString quoted = QString::fromUtf8("it's \"a1\" -- '");
    const QModelIndex a = Node(graph(), "A");
    w.TreeView()->expand(a);
    w.TreeView()->setCurrentIndex(Node(a, "a1"));
    // Quotes, apostrophes and dashes reach the library unchanged.
    EXPECT_TRUE(w.Tree().RenameSelected(quoted));
    EXPECT_EQ(DM.GetPictureName(f.a1), quoted.toStdString());

    // The rebuild collapsed A; the class is renamed in place.
    const QModelIndex a2 = Node(graph(), "A");
    // Renaming through the model goes to the library. The tree is settled before its captions are
    // read again.
    EXPECT_TRUE(m->setData(a2, U("类'x")));
    test::ShellTest::Settle();
    EXPECT_EQ(Kids(graph()), (QStringList{U("类'x"), "C", "p0"}));
    const QModelIndex renamed = m->index(0, 0, graph());
    // Names that are empty or only spaces are refused, and the caption stays as it was.
    EXPECT_FALSE(m->setData(renamed, "   "));
    EXPECT_FALSE(m->setData(renamed, ""));
    test::ShellTest::Settle();
    EXPECT_EQ(m->Caption(m->index(0, 0, graph())), U("类'x"));
    // Faces and the fixed nodes cannot be edited.
    w.TreeView()->expand(Node(graph(), "p0"));
    // The first face of p0 is tested here; the root is tested next.
    EXPECT_FALSE(m->flags(m->index(0, 0, Node(graph(), "p0"))) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(root()) & Qt::ItemIsEditable);
}

TEST_F(MainTree, RenameThroughTheInputDialog) {
    w.TreeView()->setCurrentIndex(Node(graph(), "p0"));
    QString shownDefault;
    // The rename dialog is modal. This zero-delay timer runs inside the dialog's event loop,
    // checks the dialog and accepts it, all before PopupCommand returns.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        auto* edit = dlg->findChild<QLineEdit*>("edtString");
        EXPECT_EQ(dlg->windowTitle(), U("输入新的名字"));
        EXPECT_EQ(edit->selectedText(), edit->text()); // the whole default selected
        shownDefault = edit->text();
        edit->setText("renamed");
        dlg->accept();
    });
    PopupCommand(w.TreeView()->currentIndex(), "pmRename");
    // The default that the dialog offered was the pattern's current name.
    EXPECT_EQ(shownDefault, "p0");
    EXPECT_EQ(DM.GetPictureName(f.p0), "renamed");
    EXPECT_TRUE(Node(graph(), "renamed").isValid());
}

TEST_F(MainTree, AddClassUnderTheSelectedPatternsClass) {
    w.TreeView()->expand(Node(graph(), "A"));
    w.TreeView()->setCurrentIndex(Node(Node(graph(), "A"), "a1"));
    // With a pattern selected, the new class goes under that pattern's class A. A is expanded
    // again before its children are read.
    EXPECT_TRUE(w.Tree().AddClassNamed("sub"));
    w.TreeView()->expand(Node(graph(), "A"));
    EXPECT_EQ(Kids(Node(graph(), "A")), (QStringList{"B", "sub", "a1"}));
    w.TreeView()->setCurrentIndex(Node(root(), "回收站"));
    // With the recycle bin selected, the class goes to the top level, after the classes and before
    // the patterns.
    EXPECT_TRUE(w.Tree().AddClassNamed("top"));
    EXPECT_EQ(Kids(graph()), (QStringList{"A", "C", "top", "p0"}));
    // A name of only a space is refused.
    EXPECT_FALSE(w.Tree().AddClassNamed(" "));
}

TEST_F(MainTree, DragMovesPatternsAndClassesButNeverUnderThemselves) {
    // The drop is attempted even when canDropMimeData refuses it, so each refused case also shows
    // that the drop changes nothing. Row and column -1 mean a drop onto the target node itself.
    auto drag = [&](const QModelIndex& from, const QModelIndex& to) {
        // The mime data is held here and freed once the drop is done.
        std::unique_ptr<QMimeData> mime(m->mimeData({from}));
        const bool allowed = m->canDropMimeData(mime.get(), Qt::MoveAction, -1, -1, to);
        m->dropMimeData(mime.get(), Qt::MoveAction, -1, -1, to);
        test::ShellTest::Settle();
        return allowed;
    };
    // p0 onto C.
    EXPECT_TRUE(drag(Node(graph(), "p0"), Node(graph(), "C")));
    // After p0 moves into C, only the two classes remain at the top level.
    EXPECT_EQ(DM.FindPicture(f.p0)->classId, f.classC);
    EXPECT_EQ(Kids(graph()), (QStringList{"A", "C"}));

    // A onto its own sub-class B, or onto itself: refused, nothing moves.
    w.TreeView()->expand(Node(graph(), "A"));
    const QModelIndex a = Node(graph(), "A");
    EXPECT_FALSE(drag(a, Node(a, "B")));
    EXPECT_FALSE(drag(a, a));
    // Still two top-level classes (A and C), so neither refused drop moved A.
    EXPECT_EQ(DM.ListClasses(-1).size(), 2u);

    // A pattern is no target, nor is the recycle bin().
    EXPECT_FALSE(drag(Node(graph(), "C"), Node(Node(graph(), "A"), "a1")));
    EXPECT_FALSE(drag(Node(graph(), "C"), Node(root(), "回收站")));

    // B (inside A) onto C moves it with its pattern.
    w.TreeView()->expand(Node(graph(), "A"));
    // Nested class B can be moved out of A into C, and C then lists it before its pattern p0.
    EXPECT_TRUE(drag(Node(Node(graph(), "A"), "B"), Node(graph(), "C")));
    w.TreeView()->expand(Node(graph(), "C"));
    EXPECT_EQ(Kids(Node(graph(), "C")), (QStringList{"B", "p0"}));
}

TEST_F(MainTree, DeleteClassAsksThenRemovesItsPatternsAndLiftsSubClasses) {
    w.TreeView()->setCurrentIndex(Node(graph(), "A"));
    // One answer of No is queued, so the first Remove only asks and changes nothing.
    test::Ui().answer(ID_NO);
    Remove();
    EXPECT_EQ(test::Ui().last().text, "确定要删除当前分类及其分类下的所有图形吗?");
    EXPECT_EQ(test::Ui().last().flags, MB_YESNO_QUESTION);
    EXPECT_EQ(Kids(graph()), (QStringList{"A", "C", "p0"}));

    Remove();  // Yes
    EXPECT_EQ(Kids(graph()), (QStringList{"C", "p0"}));
    EXPECT_FALSE(DM.FindPicture(f.a1));
    EXPECT_FALSE(DM.FindPicture(f.gone));  // its recycle-bin() pattern too
    // Deleting A removes its own pattern a1 but keeps pattern b1 of its sub-class B.
    EXPECT_TRUE(DM.FindPicture(f.b1));
    // After pop-up entry N21, B stands at the top level and the recycle bin is empty. Its image
    // changes from 8, shown while it held a pattern, to 7.
    PopupCommand(w.TreeView()->currentIndex(), "N21");
    EXPECT_EQ(Kids(graph()), (QStringList{"B", "C", "p0"}));
    EXPECT_EQ(Kids(Node(root(), "回收站")), QStringList{});
    EXPECT_EQ(m->data(Node(root(), "回收站"), LibraryTreeModel::ImageRole).toInt(), 7);
}

TEST_F(MainTree, DeletePatternAndNothingForOtherNodes) {
    w.TreeView()->expand(Node(graph(), "p0"));
    w.TreeView()->setCurrentIndex(m->index(0, 0, Node(graph(), "p0")));  // 正面
    Remove();
    // Remove on a face node asks nothing, so nothing is deleted.
    EXPECT_TRUE(test::Ui().shown.empty());
    // The Delete key on the tree.
    w.show();
    QApplication::setActiveWindow(&w);
    w.TreeView()->setFocus();
    w.TreeView()->setCurrentIndex(Node(graph(), "p0"));
    test::Key(w.TreeView(), Qt::Key_Delete);
    EXPECT_EQ(test::Ui().last().text, "确定要删除选中的图形吗?");
    EXPECT_FALSE(DM.FindPicture(f.p0));
    EXPECT_EQ(Kids(graph()), (QStringList{"A", "C"}));
}

TEST_F(MainTree, DeletingPatternsClosesTheirEditorsOfBothFaces) {
    Bitmap pic = Bitmap::create(3, 2, PixelFormat::pf8bit);
    // Saving with a pattern id and no class returns that same id: the picture is stored into the
    // existing pattern.
    ASSERT_EQ(DM.SavePicture(-1, f.p0, false, "", &pic), f.p0);
    ASSERT_EQ(DM.SavePicture(-1, f.a1, false, "", &pic), f.a1);
    const auto shown = std::make_shared<const Bitmap>(pic);
    ASSERT_TRUE(OpenPatternEditor(&w, f.p0, 0, shown, false));
    ASSERT_TRUE(OpenPatternEditor(&w, f.p0, 1, shown, false));
    ASSERT_TRUE(OpenPatternEditor(&w, f.a1, 0, shown, false));
    // Gathers the picture id of every MDI sub-window that holds a pattern editor.
    auto openIds = [&] {
        std::vector<int> ids;
        for (QMdiSubWindow* sub : w.MdiArea()->subWindowList())
            if (auto* ed = qobject_cast<TfrmEditGraph*>(sub->widget())) ids.push_back(ed->GetPictureId());
        return ids;
    };
    w.TreeView()->setCurrentIndex(Node(graph(), "p0"));
    Remove();
    test::ShellTest::Settle();
    // Both editors of p0 (faces 0 and 1) are closed, and the one for a1 stays open.
    EXPECT_EQ(openIds(), std::vector<int>{f.a1});

    // Deleting class A closes the editor of its pattern a1.
    w.TreeView()->setCurrentIndex(Node(graph(), "A"));
    Remove();
    test::ShellTest::Settle();
    EXPECT_TRUE(openIds().empty());
}

TEST_F(MainTree, EditorFrameExpandsAndCollapsesPatternNodes) {
    // Expanding with true also makes p0 the current node.
    w.ExpandPatternNode(f.p0, true);
    const QModelIndex p0 = Node(graph(), "p0");
    EXPECT_TRUE(w.TreeView()->isExpanded(p0));
    EXPECT_EQ(w.TreeView()->currentIndex(), p0);
    w.CollapsePatternNode(f.p0);
    EXPECT_FALSE(w.TreeView()->isExpanded(p0));
    // b1's class was never expanded, so no node for b1 exists and the selection stays on p0.
    w.ExpandPatternNode(f.b1, true);  // not loaded: nothing happens
    EXPECT_EQ(w.TreeView()->currentIndex(), p0);
}

TEST_F(MainTree, ClosedLibraryLeavesAnEmptyTree) {
    EXPECT_TRUE(w.Library().CloseProject());
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_FALSE(DM.IsProjectOpen());
    // An invalid index gives class id 0, unlike the -1 given for the root.
    EXPECT_EQ(w.Tree().GetClassId({}), 0);
    // The window still reports the path of the library it has just closed.
    EXPECT_EQ(w.ProjectFile(), QString::fromStdString(path));
}

// Counts the sizes the view asks its delegate for.
class SizeCounter : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Counts each size request before handing it to the default delegate; the counter is mutable
    // because sizeHint is const.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        ++asked;
        return QStyledItemDelegate::sizeHint(option, index);
    }
    mutable int asked = 0;
};

// A library of thousands of patterns at the top level, listed in the busy
// state: selecting the last one (as the thumbnail list does for a click)
// scrolls the tree to it
// without the view asking every node above it for its size, which took a
// second and more in a library of 20,000.
TEST_F(MainTree, SelectingAPatternAmongThousandsAsksForNoSizeOfEachNode) {
    // A recursive CTE inserts patterns q1 to q3000 at the top level (class -1), directly through
    // the connection. The tree is only refreshed afterwards, which is why RefreshTree is called.
    ASSERT_TRUE(ExecSqlOn(DM.Connection(),
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                          "INSERT INTO picture (class_id, name, width, height, Deleted) SELECT -1, 'q' || i, 1, 1, 0 FROM n"));
    w.show();
    // Listing them is a moment's work, in the busy state.
    test::Ui().reset();
    w.RefreshTree();
    // The refresh enters the busy state exactly once and leaves it, bringing the depth back to 0.
    EXPECT_EQ(test::Ui().busyEntries, 1);
    EXPECT_EQ(test::Ui().busyDepth, 0);
    // The view is the delegate's parent, so the view frees it.
    auto* counter = new SizeCounter(w.TreeView());
    w.TreeView()->setItemDelegate(counter);
    const int last = DM.FindPictureId("q3000");
    ASSERT_GT(last, 0);
    w.SelectPictureNode(last);
    EXPECT_EQ(m->Caption(w.TreeView()->currentIndex()), "q3000");
    // The selected last row must lie within the viewport, so the tree really did scroll to it.
    EXPECT_TRUE(w.TreeView()->viewport()->rect().intersects(w.TreeView()->visualRect(w.TreeView()->currentIndex())));
    // Far fewer than the 3000 nodes above q3000, so the view did not measure every row to find its
    // position.
    EXPECT_LT(counter->asked, 100);
}

} // namespace
} // namespace tav
