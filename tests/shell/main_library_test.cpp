// The library lifecycle of the main window: open, new, save-as, close,
// temporary libraries, and child windows that refuse to close.
#include "shell_test.h"

#include "core/base/ini_file.h"
#include "core/platform/paths.h"
#include "shell/recent_libraries.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>

namespace tav {
namespace {

namespace fs = std::filesystem;

// A child window that keeps unsaved work: it refuses to close while dirty.
class StubbornChild : public QWidget {
public:
    // Lets a test withdraw the refusal once it has checked the blocked path, so the same window
    // can then close normally.
    void SetDirty(bool dirty) { dirty_ = dirty; }
protected:
    // Ignoring the event is what makes a close report refusal; accepting lets Qt hide the window
    // and, with WA_DeleteOnClose on its sub-window, delete it.
    void closeEvent(QCloseEvent* e) override {
        if (dirty_) e->ignore();
        else e->accept();
    }
private:
    // Starts dirty, so a freshly added child blocks every close until SetDirty(false) is called.
    bool dirty_ = true;
};

// A child window without unsaved work that counts the close requests.
class CountingChild : public QWidget {
public:
    // Number of close events received; a test compares it with 0 to show that a closing sweep
    // stopped before it reached this window.
    int Asked() const { return asked_; }
protected:
    void closeEvent(QCloseEvent* e) override {
        // Counted before accepting, so each request is recorded even though the window then
        // closes.
        ++asked_;
        e->accept();
    }
private:
    int asked_ = 0;
};

// Fixture holding one real main window; each test builds its libraries in the test's folder dir,
// and the helpers read back what the window recorded: the tree's top level, the child windows and
// the lastfile key of config.ini.
class MainLibrary : public test::ShellTest {
protected:
    // Creates library name in the test folder with one top-level class (parent -1) named
    // className, and returns its full path as a QString, the form that OpenProject and the recent
    // list are compared against.
    QString Make(const char* name, const char* className) {
        const std::string p = dir.file(name);
        test::LibraryMaker(p).AddClass(-1, className);
        return QString::fromStdString(p);
    }
    // Names of the nodes directly under the tree's graph root, in row order; these are the
    // library's top-level classes, so an empty list means a fresh or emptied library.
    QStringList TopLevel() { return Children(w.TreeModel(), w.Tree().GraphRoot()); }
    // A child window of the given kind in the main window's list.
    template <class Child = StubbornChild>
    Child* AddChild() {
        // The sub-window made by addSubWindow takes the widget, and WA_DeleteOnClose deletes both
        // once a close is accepted, so the returned pointer is only usable while the window stays
        // open.
        auto* child = new Child;
        QMdiSubWindow* sub = w.MdiArea()->addSubWindow(child);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // Shown, so the MDI area lists it and sends it close requests like any other open child.
        sub->show();
        return child;
    }
    // Reads the lastfile key of the [setup] section from disk, "" when absent, so the check sees
    // what was really written.
    std::string LastFile() { return IniFile(ConfigIniPath()).ReadString("setup", "lastfile", ""); }

    // Constructed after the ShellTest base and destroyed before it, as C++ orders derived members.
    TfrmMain w;
};

// A successful open records the file in three places, the window's ProjectFile, config.ini's
// lastfile and the recent list, and rebuilds the tree from the library.
TEST_F(MainLibrary, OpenRecordsLastFileAndRecentListAndBuildsTheTree) {
    const QString a = Make("a.mvd", "ClassA");
    ASSERT_TRUE(w.Library().OpenProject(a));
    EXPECT_EQ(w.ProjectFile(), a);
    EXPECT_EQ(LastFile(), a.toStdString());
    EXPECT_EQ(test::RecentFiles(), QStringList{a});
    EXPECT_EQ(TopLevel(), QStringList{"ClassA"});

    // A missing file leaves the open library open and the tree as it was.
    EXPECT_FALSE(w.Library().OpenProject(QString::fromStdString(dir.file("none.mvd"))));
    EXPECT_TRUE(DM.IsProjectOpen());
    EXPECT_EQ(TopLevel(), QStringList{"ClassA"});
    // The missing file fails quietly: nothing is put on screen.
    EXPECT_TRUE(test::Ui().shown.empty());

    // A file that is no library: the data module says so and none is open.
    std::ofstream(dir.file("junk.mvd")) << "not a library";
    EXPECT_FALSE(w.Library().OpenProject(QString::fromStdString(dir.file("junk.mvd"))));
    // Unlike the missing file, the unreadable one has already closed the previous library, so
    // nothing is open and the tree is empty, while ProjectFile still names a.
    EXPECT_FALSE(DM.IsProjectOpen());
    EXPECT_EQ(w.TreeModel()->rowCount(), 0);
    EXPECT_EQ(w.ProjectFile(), a);
}

// Open, close and save-as each first close every child window; with the dirty child refusing, each
// gives up before touching the library, so c.mvd is never written and a stays open.
TEST_F(MainLibrary, SwitchIsAbandonedWhileAChildRefusesToClose) {
    const QString a = Make("a.mvd", "ClassA"), b = Make("b.mvd", "ClassB");
    ASSERT_TRUE(w.Library().OpenProject(a));
    StubbornChild* child = AddChild();
    EXPECT_FALSE(w.Library().OpenProject(b));
    EXPECT_FALSE(w.Library().CloseProject());
    EXPECT_FALSE(w.Library().SaveProjectAs(QString::fromStdString(dir.file("c.mvd"))));
    EXPECT_FALSE(fs::exists(dir.file("c.mvd")));
    EXPECT_EQ(DM.ProjectFile(), a.toStdString());
    EXPECT_EQ(TopLevel(), QStringList{"ClassA"});

    // Once the child agrees, the same switch goes through and the child's sub-window is deleted.
    child->SetDirty(false);
    EXPECT_TRUE(w.Library().OpenProject(b));
    EXPECT_TRUE(w.MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(TopLevel(), QStringList{"ClassB"});
}

// The main window's close is refused while a child refuses, and the window stays visible;
// w.close() returns whether the close was accepted.
TEST_F(MainLibrary, ExitWaitsForEveryChildToAgree) {
    w.show();
    StubbornChild* child = AddChild();
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    child->SetDirty(false);
    EXPECT_TRUE(w.close());
}

// The first window that refuses ends the exit or the switch: the windows
// after it are not asked and stay open.
TEST_F(MainLibrary, ClosingStopsAtTheFirstWindowThatRefuses) {
    // Two children in order: a stubborn one first, the counting one after it.
    const QString a = Make("a.mvd", "ClassA"), b = Make("b.mvd", "ClassB");
    ASSERT_TRUE(w.Library().OpenProject(a));
    w.show();
    AddChild();
    CountingChild* later = AddChild<CountingChild>();
    // Sent directly rather than through close() so the test can read isAccepted on the very event
    // the window handled.
    QCloseEvent exitRequest;
    QApplication::sendEvent(&w, &exitRequest);
    EXPECT_FALSE(exitRequest.isAccepted());
    EXPECT_FALSE(w.Library().OpenProject(b));
    EXPECT_FALSE(w.Library().NewProject(QString::fromStdString(dir.file("n.mvd"))));
    // Zero requests over three sweeps (exit, open, new) shows each stopped at the stubborn window;
    // both sub-windows remain and a is still the library.
    EXPECT_EQ(later->Asked(), 0);
    EXPECT_EQ(w.MdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(DM.ProjectFile(), a.toStdString());
}

// NewProject asks its overwrite question before it closes any window: a
// No leaves every window open.
TEST_F(MainLibrary, NewLibraryAsksBeforeClosingTheWindows) {
    // b already exists, so NewProject has to ask whether to overwrite it.
    const QString a = Make("a.mvd", "ClassA"), b = Make("b.mvd", "ClassB");
    ASSERT_TRUE(w.Library().OpenProject(a));
    CountingChild* child = AddChild<CountingChild>();
    // The fake UI gives No to the next question.
    test::Ui().answer(ID_NO);
    EXPECT_FALSE(w.Library().NewProject(b));
    EXPECT_EQ(test::Ui().shown[0].text, "目标文件已经存在!是否覆盖源文件?");
    // The question came before any close request: the counting child was never asked and its
    // window is still listed.
    EXPECT_EQ(child->Asked(), 0);
    EXPECT_EQ(w.MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(DM.ProjectFile(), a.toStdString());

    // After reset the question gets its default answer, taken here as Yes, so the child is asked
    // once and b becomes the empty template.
    test::Ui().reset();
    ASSERT_TRUE(w.Library().NewProject(b));  // Yes: the window closes, then the copy
    EXPECT_EQ(child->Asked(), 1);
    EXPECT_EQ(DM.ProjectFile(), b.toStdString());
    EXPECT_EQ(TopLevel(), QStringList{});
}

// A new library is made from the template, so it has no classes; it goes to the head of the recent
// list ahead of a, while lastfile keeps a.
TEST_F(MainLibrary, NewLibraryIsTheTemplateAndEntersTheRecentListOnly) {
    const QString a = Make("a.mvd", "ClassA");
    ASSERT_TRUE(w.Library().OpenProject(a));
    const QString n = QString::fromStdString(dir.file("new.mvd"));
    ASSERT_TRUE(w.Library().NewProject(n));
    EXPECT_EQ(DM.ProjectFile(), n.toStdString());
    EXPECT_EQ(TopLevel(), QStringList{});
    EXPECT_EQ(test::RecentFiles(), (QStringList{n, a}));
    EXPECT_EQ(LastFile(), a.toStdString());  // not the last library until opened
}

// Creating over the open file: after No the test expects a second message with the warning
// caption, and the tree of a stays as it was.
TEST_F(MainLibrary, NewLibraryOverTheOpenOneAsksAndClosesItFirst) {
    const QString a = Make("a.mvd", "ClassA");
    ASSERT_TRUE(w.Library().OpenProject(a));
    test::Ui().answer(ID_NO);
    EXPECT_FALSE(w.Library().NewProject(a));
    EXPECT_EQ(test::Ui().shown[0].text, "目标文件已经存在!是否覆盖源文件?");
    EXPECT_EQ(test::Ui().shown[1].text, "无法创建工程文件!");
    EXPECT_EQ(test::Ui().shown[1].caption, kCaptionWarning);
    EXPECT_EQ(TopLevel(), QStringList{"ClassA"});

    test::Ui().reset();
    // With the default answer, a is replaced by the template: no classes remain, in the tree or
    // under parent -1.
    ASSERT_TRUE(w.Library().NewProject(a));  // Yes: replaced by the template
    EXPECT_EQ(TopLevel(), QStringList{});
    EXPECT_TRUE(DM.ListClasses(-1).empty());
}

// The program folder is pointed at the empty test folder, so the template looked for under it is
// absent; it is set back right after the call so later code uses the real one.
TEST_F(MainLibrary, NewLibraryWithoutTemplateSaysWhyAndWhatToDo) {
    SetProgramDir(dir.path());  // no template there
    EXPECT_FALSE(w.Library().NewProject(QString::fromStdString(dir.file("n.mvd"))));
    SetProgramDir(TAVRIN_PROGRAM_DIR);
    // The message names the expected template path, <program folder>/template/morvell.mvt, and how
    // to recover.
    EXPECT_EQ(test::Ui().last().text, "无法创建工程文件!\n找不到图库模板: " + dir.path() +
                                          "/template/morvell.mvt\n请重新安装程序; 从源代码运行时请用 ./run.sh 重新构建.");
    EXPECT_EQ(test::Ui().last().caption, kCaptionWarning);
    EXPECT_FALSE(fs::exists(dir.file("n.mvd")));
}

TEST_F(MainLibrary, NewLibraryThatCannotBeWrittenSaysWhyAndWhatToDo) {
    // The parent folder does not exist, so the file cannot be created there.
    const std::string target = dir.file("missing/n.mvd");  // a folder that is not there
    EXPECT_FALSE(w.Library().NewProject(QString::fromStdString(target)));
    const std::string text = test::Ui().last().text;
    // Only the start and the end are checked; the text between them, after dir/missing/, is left
    // open.
    EXPECT_TRUE(text.starts_with("无法创建工程文件!\n无法创建文件: " + dir.path() + "/missing/")) << text;
    EXPECT_TRUE(text.ends_with("\n请检查目标文件夹是否存在并可以写入.")) << text;
    EXPECT_FALSE(fs::exists(target));
}

// The class added to a is carried into the copy, which is then opened: ProjectFile, tree and
// recent list follow it, and no message appears.
TEST_F(MainLibrary, SaveAsCopiesAndOpensTheCopy) {
    const QString a = Make("a.mvd", "ClassA");
    ASSERT_TRUE(w.Library().OpenProject(a));
    ASSERT_TRUE(DM.AddClass(-1, "Added"));
    const QString copy = QString::fromStdString(dir.file("copy.mvd"));
    ASSERT_TRUE(w.Library().SaveProjectAs(copy));
    EXPECT_EQ(DM.ProjectFile(), copy.toStdString());
    EXPECT_EQ(TopLevel(), (QStringList{"ClassA", "Added"}));
    EXPECT_EQ(test::RecentFiles(), (QStringList{copy, a}));
    EXPECT_TRUE(test::Ui().shown.empty());
}

// With the target existing, No leaves both files as they were, as reopening b shows; the second
// attempt, given the default answer, copies a over b.
TEST_F(MainLibrary, SaveAsNeverReplacesAnotherLibraryWithoutAsking) {
    const QString a = Make("a.mvd", "ClassA"), b = Make("b.mvd", "ClassB");
    ASSERT_TRUE(w.Library().OpenProject(a));
    test::Ui().answer(ID_NO);
    EXPECT_FALSE(w.Library().SaveProjectAs(b));
    EXPECT_EQ(test::Ui().last().text, "目标文件已经存在!是否覆盖源文件?");
    EXPECT_EQ(DM.ProjectFile(), a.toStdString());
    w.Library().CloseProject();
    ASSERT_TRUE(w.Library().OpenProject(b));
    EXPECT_EQ(TopLevel(), QStringList{"ClassB"});  // untouched

    ASSERT_TRUE(w.Library().OpenProject(a));
    ASSERT_TRUE(w.Library().SaveProjectAs(b));  // Yes
    EXPECT_EQ(TopLevel(), QStringList{"ClassA"});
}

// The target written with "/./" is the same file as a and is recognised as such: no overwrite
// question, no copy, and the same tree reopened.
TEST_F(MainLibrary, SaveAsOntoItselfCopiesNothingAndReopens) {
    const QString a = Make("a.mvd", "ClassA");
    ASSERT_TRUE(w.Library().OpenProject(a));
    // The write time is compared before and after to show the file was not copied over itself.
    const auto before = fs::last_write_time(a.toStdString());
    ASSERT_TRUE(w.Library().SaveProjectAs(QString::fromStdString(dir.path() + "/./a.mvd")));
    EXPECT_TRUE(test::Ui().shown.empty());
    EXPECT_EQ(fs::last_write_time(a.toStdString()), before);
    EXPECT_EQ(TopLevel(), QStringList{"ClassA"});
}

// A copy into a missing folder fails with a warning whose text begins with the copy failure (rfind
// at 0 tests the prefix), and a stays open.
TEST_F(MainLibrary, FailedSaveAsSaysSoAndKeepsTheOriginalOpen) {
    const QString a = Make("a.mvd", "ClassA");
    ASSERT_TRUE(w.Library().OpenProject(a));
    EXPECT_FALSE(w.Library().SaveProjectAs(QString::fromStdString(dir.file("no/such/folder/c.mvd"))));
    EXPECT_EQ(test::Ui().last().caption, kCaptionWarning);
    EXPECT_EQ(test::Ui().last().text.rfind("无法复制图库文件!", 0), 0u);
    EXPECT_EQ(DM.ProjectFile(), a.toStdString());
    EXPECT_EQ(TopLevel(), QStringList{"ClassA"});
}

// After CloseProject, save-as still copies the library last open, a, and opens the copy with a's
// class.
TEST_F(MainLibrary, SaveAsAfterCloseCopiesTheClosedLibrary) {
    const QString a = Make("a.mvd", "ClassA");
    ASSERT_TRUE(w.Library().OpenProject(a));
    ASSERT_TRUE(w.Library().CloseProject());
    const QString copy = QString::fromStdString(dir.file("copy.mvd"));
    ASSERT_TRUE(w.Library().SaveProjectAs(copy));
    EXPECT_EQ(DM.ProjectFile(), copy.toStdString());
    EXPECT_EQ(TopLevel(), QStringList{"ClassA"});
}

// Tavrin$0 and Tavrin$1 already exist, so EnsureProjectOpen takes 2 as the first free number and
// records that file as lastfile and first recent entry.
TEST_F(MainLibrary, TemporaryLibrariesGoToTheDataFolderWithTheFirstFreeNumber) {
    fs::create_directories(DataDir());
    std::ofstream(DataDir() + "/Tavrin$0.mvd") << "x";
    std::ofstream(DataDir() + "/Tavrin$1.mvd") << "x";
    ASSERT_TRUE(w.Library().EnsureProjectOpen());
    const std::string expected = DataDir() + "/Tavrin$2.mvd";
    EXPECT_EQ(DM.ProjectFile(), expected);
    EXPECT_EQ(LastFile(), expected);
    EXPECT_EQ(test::RecentFiles().value(0).toStdString(), expected);
    // A second call with a library already open creates nothing, so Tavrin$3 never appears.
    EXPECT_TRUE(w.Library().EnsureProjectOpen());  // already open: nothing new
    EXPECT_FALSE(fs::exists(DataDir() + "/Tavrin$3.mvd"));
}

// config.ini that cannot be written (here a folder stands in its place):
// the library opens all the same and shows its tree, and the settings
// failure is reported on its own.
TEST_F(MainLibrary, UnwritableSettingsDoNotKeepTheLibraryFromOpening) {
    const QString a = Make("a.mvd", "ClassA"), b = Make("b.mvd", "ClassB");
    // A folder at config.ini's path makes every settings write fail.
    fs::create_directories(ConfigIniPath());
    ASSERT_TRUE(w.Library().OpenProject(a));
    EXPECT_EQ(DM.ProjectFile(), a.toStdString());
    EXPECT_EQ(TopLevel(), QStringList{"ClassA"});
    // Exactly one message, the settings failure naming that path, plus a log entry; the open
    // itself still reports success.
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().text.rfind("无法保存设置!\n", 0), 0u) << test::Ui().last().text;
    EXPECT_NE(test::Ui().last().text.find(ConfigIniPath()), std::string::npos);
    EXPECT_FALSE(test::Ui().logged.empty());

    test::Ui().reset();
    // NewProject also succeeds, again with the single settings message.
    ASSERT_TRUE(w.Library().NewProject(QString::fromStdString(dir.file("n.mvd"))));
    EXPECT_EQ(TopLevel(), QStringList{});
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().text.rfind("无法保存设置!\n", 0), 0u);
    ASSERT_TRUE(w.Library().OpenProject(b));
    EXPECT_EQ(TopLevel(), QStringList{"ClassB"});
}

} // namespace
} // namespace tav
