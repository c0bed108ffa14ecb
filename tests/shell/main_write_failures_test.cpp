// Library writes that fail: each is reported with the reason the library
// gave on a line of its own (and in the log), and the tree and the windows
// stay as the library is. The library refuses every write here because its
// connection is switched to read-only, as a read-only file would be.
#include "shell_test.h"

#include "core/base/file_io.h"
#include "core/library/tdm.h"
#include "editor/display_text.h"
#include "editor/edit_graph.h"
#include "core/machine/mvk_test_files.h"
#include "editor/view_mouse.h"
#include "shell/filter_color.h"
#include "shell/new_pattern_store.h"
#include "support/editor_widgets.h"
#include "support/gui_input.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <filesystem>

namespace tav {

using test::Widget;
using test::PickTool;
using test::View;
namespace {

class WriteFailures : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        f = test::MakeFixtureLibrary(dir.file("lib.mvd"));
        ASSERT_TRUE(w.Library().OpenProject(QString::fromStdString(dir.file("lib.mvd"))));
        m = w.TreeModel();
    }
    void TearDown() override {
        ExecSqlOn(DM.Connection(), "PRAGMA query_only = 0");
        for (int i = 0; i < 6; ++i) test::Ui().answer(ID_NO);
        w.MdiArea()->closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShellTest::TearDown();
    }
    static void RefuseWrites() { ASSERT_TRUE(ExecSqlOn(DM.Connection(), "PRAGMA query_only = 1")); }
    QModelIndex Graph() const { return Child(m, m->index(0, 0), U("图形")); }
    QStringList Top() const { return Children(m, Graph()); }
    // The last message: its first line is text and its second the library's
    // reason, which the log holds too.
    static void ExpectFailure(const std::string& text) {
        ASSERT_FALSE(test::Ui().shown.empty());
        const std::string& shown = test::Ui().last().text;
        const size_t nl = shown.find('\n');
        ASSERT_NE(nl, std::string::npos) << shown;
        EXPECT_EQ(shown.substr(0, nl), text);
        const std::string reason = shown.substr(nl + 1);
        EXPECT_NE(reason.find("只读"), std::string::npos) << reason;
        EXPECT_EQ(test::Ui().last().caption, kCaptionInfo);
        ASSERT_FALSE(test::Ui().logged.empty());
        EXPECT_NE(test::Ui().logged.back().find(reason), std::string::npos) << test::Ui().logged.back();
    }
    TfrmEditGraph* OpenFace(int id) {
        Bitmap pic = Bitmap::create(4, 3, PixelFormat::pf24bit);
        pic.pixels.assign(pic.pixels.size(), 255);
        EXPECT_EQ(DM.SavePicture(-1, id, false, "", &pic), id);
        w.OpenPattern(id, 0);
        return w.FindEditor(id, 0);
    }
    static void Draw(TfrmEditGraph* ed) {
        PickTool(ed, ToolPen);
        test::ViewDrag(*View(ed), {{0, 0}, {2, 1}});
        ASSERT_TRUE(ed->IsModified());
    }

    test::FixtureLibrary f{};
    TfrmMain w;
    LibraryTreeModel* m = nullptr;
};

// The Delete key on a pattern and on a class: the library keeps both, so
// the tree keeps their nodes.
TEST_F(WriteFailures, FailedDeleteKeepsTheNodeAndSaysWhy) {
    w.show();
    QApplication::setActiveWindow(&w);  // the tree's Delete key needs an active window
    RefuseWrites();
    const struct { const char* node; const char* message; } cases[] = {
        {"p0", "删除图形出错!"}, {"A", "删除分类出错!"}};
    for (const auto& c : cases) {
        test::Ui().reset();
        w.TreeView()->setFocus();
        w.TreeView()->setCurrentIndex(Child(m, Graph(), QString::fromUtf8(c.node)));
        QTest::keyClick(w.TreeView(), Qt::Key_Delete);
        ASSERT_EQ(test::Ui().shown.size(), 2u) << c.node;  // the question (Yes), then the failure
        ExpectFailure(c.message);
        EXPECT_EQ(Top(), (QStringList{"A", "C", "p0"}));
    }
    EXPECT_TRUE(DM.FindPicture(f.p0));
    EXPECT_EQ(DM.ListClasses(-1).size(), 2u);
}

TEST_F(WriteFailures, FailedAddRenameAndCopySayWhy) {
    RefuseWrites();
    w.TreeView()->setCurrentIndex(Child(m, Graph(), "p0"));
    EXPECT_FALSE(w.Tree().AddClassNamed("new"));
    ExpectFailure("增加分类出错!");
    w.TreeView()->setCurrentIndex(Child(m, Graph(), "p0"));
    EXPECT_FALSE(w.Tree().RenameSelected("other"));
    ExpectFailure("重命名出错!");
    EXPECT_FALSE(m->setData(Child(m, Graph(), "C"), "renamed"));
    ExpectFailure("重命名出错!");
    w.TreeView()->setCurrentIndex(Child(m, Graph(), "p0"));
    test::Ui().reset();
    ASSERT_TRUE(test::ChooseMenuEntry(&w, "N7"));
    ExpectFailure("复制图形出错!");
    test::Ui().reset();
    EXPECT_EQ(w.Store().CreateBlankPicture("blank", 10, 10), -1);
    ExpectFailure(kMsgSaveFailed);
    Settle();
    EXPECT_EQ(Top(), (QStringList{"A", "C", "p0"}));
    EXPECT_EQ(DM.GetPictureName(f.p0), "p0");
}

// Ctrl+S in the editor: a refused save says so and the caption keeps its
// "*"; once the library takes writes again the same keys save.
TEST_F(WriteFailures, FailedCtrlSKeepsTheChangesMarkedAndSaysWhy) {
    TfrmEditGraph* ed = OpenFace(f.p0);
    ASSERT_NE(ed, nullptr);
    Draw(ed);
    RefuseWrites();
    test::Ui().reset();
    QTest::keyClick(View(ed), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    ExpectFailure(kMsgSaveFailed);
    EXPECT_EQ(test::Ui().last().flags, MB_OK_);
    EXPECT_TRUE(ed->IsModified());
    EXPECT_EQ(ed->windowTitle(), QString::fromUtf8("p0*"));

    ASSERT_TRUE(ExecSqlOn(DM.Connection(), "PRAGMA query_only = 0"));
    test::Ui().reset();
    QTest::keyClick(View(ed), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(test::Ui().shown.empty());
    EXPECT_FALSE(ed->IsModified());
    EXPECT_EQ(ed->windowTitle(), QString::fromUtf8("p0"));
}

// Every import whose store the library refuses says so, with the
// library's reason, and leaves the tree as it was: a picture as a new
// pattern and into a face, a WAC drawing, a jacquard file's picture and a
// yarn-change file.
TEST_F(WriteFailures, FailedImportsSayWhy) {
    w.resize(1200, 800);
    w.show();
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    const std::string png = dir.file("red.png");
    ASSERT_TRUE(picture.save(QString::fromStdString(png), "PNG"));
    const std::string wac = dir.file("views.wac");
    std::filesystem::copy_file(test::TestDataPath("fuzz_seeds/wac/views.wac"), wac);
    const std::string mvz = dir.file("example.mvz");
    std::filesystem::copy_file(test::TestDataPath("fuzz_seeds/mvz/example.mvz"), mvz);
    const std::string mvk = dir.file("woven.mvk");
    WriteFileAtomic(mvk, test::MakeFile({}));
    const auto confirmMapping = [] {
        test::OnNextModalOf<TfrmFilterColor>([](TfrmFilterColor* d) { test::Click(Widget<QPushButton>(d, "btOk")); });
    };
    const size_t patterns = DM.ListAllPictures().size();
    RefuseWrites();
    const struct {
        const char* action;
        std::string file;
        bool mapped;
    } imports[] = {
        {"muImportPic", png, true}, {"I1", png, true}, {"muImportWac", wac, false},
        {"N19", mvk, false},        {"muImportZyj", mvz, false},
    };
    for (const auto& import : imports) {
        SCOPED_TRACE(import.action);
        test::Ui().reset();
        w.TreeView()->setCurrentIndex(Child(m, Graph(), "p0"));
        test::PickFileInNextDialog(import.file);
        if (import.mapped) confirmMapping();
        ASSERT_TRUE(test::ChooseMenuEntry(&w, import.action));
        Settle();
        ASSERT_EQ(test::Ui().shown.size(), 1u);
        ExpectFailure(kMsgSaveFailed);
        EXPECT_EQ(test::Ui().last().flags, MB_OK_);
        EXPECT_EQ(DM.ListAllPictures().size(), patterns);
        EXPECT_EQ(Top(), (QStringList{"A", "C", "p0"}));
    }
}

// Exit with two modified editors whose saves fail: the first asks, fails,
// says why and keeps the program open; the second is not asked at all.
TEST_F(WriteFailures, FailedSaveOnExitStopsAtTheFirstEditor) {
    TfrmEditGraph* first = OpenFace(f.p0);
    TfrmEditGraph* second = OpenFace(f.a1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Draw(first);
    Draw(second);
    RefuseWrites();
    test::Ui().reset();
    QCloseEvent exitRequest;
    QApplication::sendEvent(&w, &exitRequest);
    EXPECT_FALSE(exitRequest.isAccepted());
    ASSERT_EQ(test::Ui().shown.size(), 2u);
    EXPECT_EQ(test::Ui().shown[0].text, "图形 [p0] 已经被修改,是否保存?");
    ExpectFailure(kMsgSaveFailed);
    EXPECT_EQ(w.MdiArea()->subWindowList().size(), 2);
    EXPECT_TRUE(first->IsModified());
    EXPECT_TRUE(second->IsModified());
}

} // namespace
} // namespace tav
