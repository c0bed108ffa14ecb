// The main window's commands that open the machine-output windows.
#include "shell_test.h"

#include "support/gui_input.h"

#include "core/base/file_io.h"
#include "core/machine/mvk_test_files.h"
#include "editor/pixel_view.h"
#include "editor/view_mouse.h"
#include "editor/edit_graph.h"
#include "output/export_doc.h"
#include "output/export_setup.h"
#include "output/mvk_edit.h"
#include "support/editor_widgets.h"

#include <QAction>
#include <QTest>
#include <QToolBar>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace tav {
namespace {

// Each test starts from a copy of the template library that holds one 30 x 20 pattern named out,
// selected in the tree, with the main window not yet shown.
class OutputCommands : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        const std::string path = dir.file("out.mvd");
        // copy_file fails when the target already exists, so it relies on the per-test directory;
        // the copy keeps the template file itself unchanged.
        std::filesystem::copy_file(TemplateLibraryPath(), path);
        ASSERT_TRUE(w.Library().OpenProject(QString::fromStdString(path)));
        // The face is kept in the fixture so tests can store more patterns from it.
        face = test::SmallPicture(30, 20, 5);
        id = DM.SavePicture(-1, -1, false, "out", &face);
        ASSERT_GT(id, 0);
        w.RefreshTree();
        // Commands that act on the tree's selection need a pattern selected.
        ASSERT_TRUE(w.SelectPictureNode(id).isValid());
    }
    void TearDown() override {
        // No is queued for any save question that closing modified windows asks, so teardown never
        // waits on a message box.
        for (int i = 0; i < 6; ++i) test::Ui().answer(ID_NO);
        w.MdiArea()->closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShellTest::TearDown();
    }
    // Counts the sub-windows whose content widget is a T; qobject_cast gives null for every other
    // kind.
    template <class T> int Count() {
        int n = 0;
        for (QMdiSubWindow* s : w.MdiArea()->subWindowList())
            if (qobject_cast<T*>(s->widget())) ++n;
        return n;
    }
    // The menu entry (or, for none, the tool button) of the action clicked.
    void Trigger(const char* name) {
        // The menu is tried first; a name found in neither the menus nor the tool bars fails with
        // the name printed.
        ASSERT_TRUE(test::ChooseMenuEntry(&w, name) || test::ClickToolButton(&w, name)) << name;
    }

    TfrmMain w;
    Bitmap face;
    int id = -1;
};

TEST_F(OutputCommands, TreeMenuOpensTheOutputSettingsOfThePattern) {
    Trigger("N12");
    ASSERT_EQ(Count<TfrmExportSetup>(), 1);
    Trigger("N12"); // each call opens a new window
    EXPECT_EQ(Count<TfrmExportSetup>(), 2);
}

TEST_F(OutputCommands, ExportFromEveryEntryOpensTheExportWindow) {
    // All windows are closed and deleted between entries, so each entry on its own has to open
    // exactly one export window.
    for (const char* name : {"pmExport", "N23", "tbExportFile"}) {
        Trigger(name);
        EXPECT_EQ(Count<TfrmExportDoc>(), 1) << name;
        w.MdiArea()->closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // An unmodified pattern raises no message box on any path.
    EXPECT_TRUE(test::Ui().shown.empty());
}

TEST_F(OutputCommands, TheToolButtonExportsTheActiveEditorsPatternAndTheMenusTheSelectedOne) {
    const int other = DM.SavePicture(-1, -1, false, "other", &face);
    ASSERT_GT(other, 0);
    w.RefreshTree();
    // An editor of the pattern's back face is active; the tree selects the
    // other pattern.
    ASSERT_NE(OpenPatternEditor(&w, id, 1, std::make_shared<const Bitmap>(face), false), nullptr);
    ASSERT_TRUE(w.SelectPictureNode(other).isValid());
    // Triggers a command, gathers the picture ids of the export windows it opened and closes them;
    // the result is -1 unless exactly one opened.
    const auto exported = [&](const char* name) {
        Trigger(name);
        std::vector<int> pictures;
        for (QMdiSubWindow* s : w.MdiArea()->subWindowList())
            if (auto* doc = qobject_cast<TfrmExportDoc*>(s->widget())) {
                pictures.push_back(doc->PictureId());
                s->close();
            }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return pictures.size() == 1 ? pictures[0] : -1;
    };
    // The tool button follows the active editor's pattern, while both menu entries follow the
    // tree's selection.
    EXPECT_EQ(exported("tbExportFile"), id);
    for (const char* menu : {"N23", "pmExport"}) EXPECT_EQ(exported(menu), other) << menu;
    // With no editor active the tool button exports the selected pattern.
    w.MdiArea()->closeAllSubWindows();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(exported("tbExportFile"), other);
    EXPECT_TRUE(test::Ui().shown.empty());
}

TEST_F(OutputCommands, ExportAsksAboutAModifiedFrontFaceEditorFirst) {
    TfrmEditGraph* e = OpenPatternEditor(&w, id, 0, std::make_shared<const Bitmap>(face), false);
    ASSERT_NE(e, nullptr);
    e->Document().EditStep([](const Raster32& r) { r.at(0, 0) ^= 0xFFFFFFu; });
    ASSERT_TRUE(w.SelectPictureNode(id).isValid());
    // No is queued for the save question, so the export goes on without saving and the editor
    // stays modified.
    test::Ui().answer(ID_NO);
    Trigger("pmExport");
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().text, "图形已经被修改,是否保存?");
    EXPECT_EQ(Count<TfrmExportDoc>(), 1);
    EXPECT_TRUE(e->IsModified()); // No: the export goes on with the stored faces
}

TEST_F(OutputCommands, JacquardFilesOpenInTheStitchEditor) {
    const std::string mvk = dir.file("a.mvk");
    WriteFileAtomic(mvk, test::MakeFile({}));
    w.OpenFileByExtension(QString::fromStdString(mvk), false);
    ASSERT_EQ(Count<TfrmMvkEdit>(), 1);
    // Dropping the same file opens a second window instead of reusing the first.
    w.DropFiles({QString::fromStdString(mvk)});
    EXPECT_EQ(Count<TfrmMvkEdit>(), 2); // one window per opening
}

// A stitch editor in full screen is still one of the main window's
// windows: switching the library and closing the program ask about its
// changes, and nothing of it is left on the screen afterwards.
TEST_F(OutputCommands, FullScreenStitchEditorIsAskedOnSwitchAndExit) {
    // The window is shown so that F11 can move the stitch view into a window of its own.
    w.show();
    const std::string mvk = dir.file("a.mvk");
    WriteFileAtomic(mvk, test::MakeFile({}));
    const std::string other = dir.file("other.mvd");
    std::filesystem::copy_file(TemplateLibraryPath(), other);
    // With Yes the file on disk changes; with No it stays as it was.
    for (int answer : {ID_YES, ID_NO}) {
        w.OpenFileByExtension(QString::fromStdString(mvk), false);
        ASSERT_EQ(Count<TfrmMvkEdit>(), 1);
        auto* editor = qobject_cast<TfrmMvkEdit*>(w.MdiArea()->subWindowList().first()->widget());
        PixelView* view = editor->View(0);
        // Choosing the tuck tool and clicking cell (1, 1) makes the editor modified, so the switch
        // or exit has something to ask about.
        QTest::mouseClick(editor->findChild<QToolBar*>("tbEditBar")->widgetForAction(
                              editor->findChild<QAction*>("btTuck")), Qt::LeftButton);
        test::ViewMouse(*view, QEvent::MouseButtonPress, {1, 1});
        test::ViewMouse(*view, QEvent::MouseButtonRelease, {1, 1});
        ASSERT_TRUE(editor->IsModified());
        QTest::keyClick(view, Qt::Key_F11);
        // After F11 the view belongs to a top-level window other than the main one.
        ASSERT_NE(view->window(), &w);
        // The bytes before the answer tell whether the answer saved the file.
        const auto before = ReadFileBytes(mvk);
        ASSERT_NO_FATAL_FAILURE(SwitchOrExitAnswering(w, answer, other));
        EXPECT_EQ(test::Ui().last().text, "数据已被修改!是否保存?");
        EXPECT_EQ(ReadFileBytes(mvk) != before, answer == ID_YES);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Count<TfrmMvkEdit>(), 0);
        // Any visible top-level window other than the main one fails, so the full-screen window
        // has to be gone too.
        for (QWidget* top : QApplication::topLevelWidgets())
            EXPECT_FALSE(top != &w && top->isVisible()) << top->objectName().toStdString();
    }
}

} // namespace
} // namespace tav
