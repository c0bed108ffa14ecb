// A library whose pattern and class carry names of 256 KiB (damaged, or
// made by another program), opened in the real main window: it says once
// that the names are damaged, and the tree, the editor's title and the
// thumbnail list show only their start.
#include "shell_test.h"

#include "core/machine/mvk_test_files.h"
#include "editor/display_text.h"
#include "editor/edit_graph.h"
#include "shell/thumb.h"
#include "support/gui_input.h"
#include "support/thumb_cells.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <filesystem>

namespace tav {
namespace {

class MainLongName : public test::ShellTest {
protected:
    void TearDown() override {
        for (int i = 0; i < 6; ++i) test::Ui().answer(ID_NO);
        w.MdiArea()->closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShellTest::TearDown();
    }
    TfrmMain w;
};

TEST_F(MainLongName, LongNamesAreNamedOnceAndShownCut) {
    const std::string path = dir.file("long.mvd");
    std::filesystem::copy_file(TemplateLibraryPath(), path);
    int id = -1;
    {
        TDM maker;
        ASSERT_TRUE(maker.OpenProject(path));
        const Bitmap face = test::SmallPicture(12, 8, 5);
        id = maker.SavePicture(-1, -1, false, "p", &face);
        ASSERT_GT(id, 0);
        ASSERT_TRUE(maker.AddClass(-1, "c"));
    }
    {
        test::RawDb raw(path);
        raw.exec("UPDATE picture SET name = replace(hex(zeroblob(131072)), '00', 'pq')");
        raw.exec("UPDATE class SET name = replace(hex(zeroblob(131072)), '00', 'cd')");
    }
    w.show();
    QApplication::setActiveWindow(&w);
    test::Ui().reset();
    ASSERT_TRUE(w.Library().OpenProject(QString::fromStdString(path)));
    EXPECT_EQ(test::Ui().shown.size(), 1u);
    const std::string said = test::Ui().shown.empty() ? std::string() : test::Ui().last().text;
    EXPECT_NE(said.find("图库中有 2 行的名称已损坏"), std::string::npos) << said;
    EXPECT_NE(said.find("图形 1 的名称 (262144 字节)"), std::string::npos);
    EXPECT_NE(said.find("分类 1 的名称 (262144 字节)"), std::string::npos);

    // The start of each name: 1021 bytes and the three points.
    QString shownPattern, shownClass;
    for (int i = 0; i < 1021; ++i) {
        shownPattern += i % 2 ? 'q' : 'p';
        shownClass += i % 2 ? 'd' : 'c';
    }
    shownPattern += "...";
    shownClass += "...";
    LibraryTreeModel* m = w.TreeModel();
    const QModelIndex graph = Child(m, m->index(0, 0), U("图形"));
    EXPECT_EQ(Children(m, graph), (QStringList{shownClass, shownPattern}));
    // The tree draws them.
    w.TreeView()->viewport()->repaint();

    // The editor opened from the tree carries the start in its title.
    const QModelIndex node = Child(m, graph, shownPattern);
    ASSERT_TRUE(node.isValid());
    w.TreeView()->expand(node);
    DoubleClickNode(w.TreeView(), Child(m, node, U("正面")));
    for (int i = 0; i < 1000 && !w.FindEditor(id, 0); ++i) QApplication::processEvents();
    TfrmEditGraph* ed = w.FindEditor(id, 0);
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->windowTitle(), shownPattern + U(" - 正面"));

    // The thumbnail list.
    ASSERT_TRUE(test::ChooseMenuEntry(&w, "P2"));
    TfrmThumb* list = nullptr;
    for (QMdiSubWindow* s : w.MdiArea()->subWindowList())
        if (auto* t = qobject_cast<TfrmThumb*>(s->widget())) list = t;
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 10000 && list->IsBusy(); ++i) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(test::ThumbCaption(list, 0), shownPattern);
    list->repaint();

    EXPECT_EQ(test::Ui().shown.size(), 1u);
}

} // namespace
} // namespace tav
