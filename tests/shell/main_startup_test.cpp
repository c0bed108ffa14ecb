// Start-up of the main window (the file on the command line, auto-load of
// the last library), dropped files, settings and the recent-library list.
#include "shell_test.h"

#include "core/base/ini_file.h"
#include "core/platform/file_types.h"
#include "core/platform/paths.h"
#include "shell/recent_libraries.h"
#include "support/gui_input.h"
#include "support/log_capture.h"

#include <QAction>
#include <QMenu>
#include <filesystem>
#include <fstream>

namespace tav {
namespace {

namespace fs = std::filesystem;

// Fixture whose helpers seed the config ini, build libraries in the test folder and start main
// windows; jacquard gathers every path a window sends through JacquardFileRequested.
class MainStartup : public test::ShellTest {
protected:
    // Builds a real library file at dir.file(name) so that opening it can succeed, and returns its
    // path as a QString for the window calls.
    QString Make(const std::string& name) {
        const std::string p = dir.file(name);
        test::LibraryMaker(p).AddClass(-1, name);
        return QString::fromStdString(p);
    }
    // Saves straight away, so a window started afterwards reads the value from disk.
    void Setting(const char* section, const std::string& key, const std::string& value) {
        IniFile ini(ConfigIniPath());
        ini.WriteString(section, key, value);
        ini.Save();
    }
    std::string Read(const char* section, const std::string& key) {
        return IniFile(ConfigIniPath()).ReadString(section, key, "<none>");
    }
    // Shows a fresh main window started with file; records .mvk requests.
    std::unique_ptr<TfrmMain> Start(const QString& file) {
        auto w = std::make_unique<TfrmMain>();
        // Connected before show(), so a request raised while the window starts is still recorded.
        QObject::connect(w.get(), &TfrmMain::JacquardFileRequested, [this](const QString& p) { jacquard << p; });
        w->SetStartupFile(file);
        w->show();
        return w;
    }
    // Yields nullptr when no child has that object name, and the tests dereference the result
    // without a check.
    QAction* Act(TfrmMain& w, const char* name) { return w.findChild<QAction*>(name); }
    QStringList jacquard;
};

// With an empty config nothing opens and no message box appears, yet start-up creates the data
// folder, registers both extensions and installs the icons and the desktop entry.
TEST_F(MainStartup, EmptySettingsOpenNothingAndTheFileTypesAreRegistered) {
    auto w = Start({});
    EXPECT_FALSE(DM.IsProjectOpen());
    EXPECT_TRUE(fs::is_directory(DataDir() + "/data"));
    EXPECT_TRUE(IsFileTypeRegistered(".mvk"));
    EXPECT_TRUE(IsFileTypeRegistered(".mvd"));
    for (const char* icon : {"apps/tavrin.svg", "mimetypes/tavrin-mvd.svg", "mimetypes/tavrin-mvk.svg"})
        EXPECT_TRUE(fs::exists(XdgDataHome() + "/icons/hicolor/scalable/" + icon)) << icon;
    // The recent menu is disabled while its list is empty.
    EXPECT_FALSE(Act(*w, "muNearOpenList")->isEnabled());
    EXPECT_FALSE(Act(*w, "pmOpenLastProject")->isChecked());
    EXPECT_TRUE(test::Ui().shown.empty());
    // The program's own entry, named as the application names itself.
    EXPECT_TRUE(fs::exists(XdgDataHome() + "/applications/tavrin.desktop"));

    // 取消文件关联 takes back all the registration wrote.
    ASSERT_TRUE(test::ChooseMenuEntry(w.get(), "N25"));
    EXPECT_FALSE(IsFileTypeRegistered(".mvk"));
    EXPECT_FALSE(IsFileTypeRegistered(".mvd"));
    EXPECT_FALSE(fs::exists(XdgDataHome() + "/applications/tavrin.desktop"));
    // Unregistering removes the whole icons folder, not just the three files written at start.
    EXPECT_FALSE(fs::exists(XdgDataHome() + "/icons"));
    EXPECT_FALSE(fs::exists(XdgDataHome() + "/mime/packages/tavrin-mvd.xml"));
}

// The argument b wins over lastfile a even with AutoLoadLast on; its upper-case ".MVD" is still
// taken as a library, and lastfile is then rewritten to b.
TEST_F(MainStartup, LibraryArgumentOpensItWithoutConsultingAutoLoad) {
    const QString a = Make("a.mvd"), b = Make("b.MVD");
    Setting("setup", "AutoLoadLast", "1");
    Setting("setup", "lastfile", a.toStdString());
    auto w = Start(b);
    EXPECT_EQ(DM.ProjectFile(), b.toStdString());
    EXPECT_EQ(Read("setup", "lastfile"), b.toStdString());
    EXPECT_TRUE(Act(*w, "pmOpenLastProject")->isChecked());
}

TEST_F(MainStartup, JacquardArgumentAutoLoadsTheLastLibraryAndAsksForTheStitchEditor) {
    const QString a = Make("a.mvd");
    const std::string mvk = dir.file("x.mvk");
    // The content is only a placeholder; the window does not need to parse it here, only to pass
    // the path on.
    std::ofstream(mvk) << "MVD";
    Setting("setup", "AutoLoadLast", "1");
    Setting("setup", "lastfile", a.toStdString());
    // An .mvk argument is not a library, so AutoLoadLast loads a and the path is handed on exactly
    // once.
    auto w = Start(QString::fromStdString(mvk));
    EXPECT_EQ(DM.ProjectFile(), a.toStdString());
    EXPECT_EQ(jacquard, QStringList{QString::fromStdString(mvk)});
}

TEST_F(MainStartup, MissingArgumentFallsBackToAutoLoadOnlyWhenSet) {
    const QString a = Make("a.mvd");
    Setting("setup", "lastfile", a.toStdString());
    {
        // AutoLoadLast is unset, so a missing argument leaves no project open and shows no
        // message.
        auto w = Start(QString::fromStdString(dir.file("missing.mvd")));
        EXPECT_FALSE(DM.IsProjectOpen());
        EXPECT_TRUE(test::Ui().shown.empty());
    }
    // The non-numeric-looking "0x10" is still taken as on, so the missing argument now falls back
    // to lastfile.
    Setting("setup", "AutoLoadLast", "0x10");
    auto w = Start(QString::fromStdString(dir.file("missing.mvd")));
    EXPECT_EQ(DM.ProjectFile(), a.toStdString());
    EXPECT_TRUE(jacquard.isEmpty());
}

TEST_F(MainStartup, ToggleAutoLoadWritesOptionAndLastFile) {
    auto w = Start({});
    // With no project open, switching the option on writes "1" and an empty lastfile; the second
    // choice writes "0".
    ASSERT_TRUE(test::ChooseMenuEntry(w.get(), "pmOpenLastProject"));
    EXPECT_EQ(Read("setup", "AutoLoadLast"), "1");
    EXPECT_EQ(Read("setup", "lastfile"), "");
    ASSERT_TRUE(test::ChooseMenuEntry(w.get(), "pmOpenLastProject"));
    EXPECT_EQ(Read("setup", "AutoLoadLast"), "0");
}

// Opening lib1 to lib11 keeps ten entries, newest first: lib11 down to lib2, with lib1 dropped and
// no file11 key.
TEST_F(MainStartup, ElevenLibrariesLeaveTheTenNewestAndReopeningKeepsTheOrder) {
    TfrmMain w;
    QStringList libs;
    for (int i = 1; i <= 11; ++i) {
        libs << Make("lib" + std::to_string(i) + ".mvd");
        ASSERT_TRUE(w.Library().OpenProject(libs.back()));
    }
    QStringList expected;
    for (int i = 11; i >= 2; --i) expected << libs[i - 1];
    EXPECT_EQ(test::RecentFiles(), expected);
    EXPECT_EQ(Read("NearFileList", "file1"), libs[10].toStdString());
    EXPECT_EQ(Read("NearFileList", "file11"), "<none>");

    // Reopening lib5, which is already listed, leaves the order as it was and only updates
    // lastfile.
    ASSERT_TRUE(w.Library().OpenProject(libs[4]));
    EXPECT_EQ(test::RecentFiles(), expected);
    EXPECT_EQ(Read("setup", "lastfile"), libs[4].toStdString());
}

TEST_F(MainStartup, MissingRecentEntriesAreBlankedAtStartAndKeepTheirPlace) {
    const QString a = Make("a.mvd"), b = Make("b.mvd"), c = Make("c.mvd");
    Setting("NearFileList", "file1", c.toStdString());
    Setting("NearFileList", "file2", b.toStdString());
    Setting("NearFileList", "file3", a.toStdString());
    // Entry two points to a deleted file, so start-up blanks it but keeps its slot.
    fs::remove(b.toStdString());
    auto w = Start({});
    EXPECT_EQ(test::RecentFiles(), (QStringList{c, "", a}));
    EXPECT_TRUE(Act(*w, "muNearOpenList")->isEnabled());
    EXPECT_TRUE(Act(*w, "pmNearFile1")->isVisible());
    // The blank slot's action is hidden, and so is slot 4, because only three entries exist.
    EXPECT_FALSE(Act(*w, "pmNearFile2")->isVisible());
    EXPECT_TRUE(Act(*w, "pmNearFile3")->isVisible());
    EXPECT_FALSE(Act(*w, "pmNearFile4")->isVisible());
    EXPECT_EQ(Act(*w, "pmNearFile3")->data().toString(), a);

    // Opening a listed entry does not move it to the top.
    ASSERT_TRUE(test::ChooseMenuEntry(w.get(), "pmNearFile3"));
    EXPECT_EQ(DM.ProjectFile(), a.toStdString());
    EXPECT_EQ(test::RecentFiles(), (QStringList{c, "", a}));
}

TEST_F(MainStartup, ClickingAVanishedEntryRemovesIt) {
    // weird and a name the same path; the ampersand tests the caption escaping.
    const std::string weird = dir.file("R&D 图库.mvd");
    const QString a = Make("R&D 图库.mvd");
    Setting("NearFileList", "file1", weird);
    auto w = Start({});
    QAction* item = Act(*w, "pmNearFile1");
    // Qt treats a single & in action text as a mnemonic, so the caption doubles it while data
    // keeps the real path.
    EXPECT_EQ(item->text(), QString::fromStdString(dir.file("R&&D 图库.mvd")));
    EXPECT_EQ(item->data().toString(), a);  // the path itself, not the caption
    fs::remove(weird);
    // The file is gone, so choosing it opens nothing, drops the entry and disables the menu
    // without a message box.
    ASSERT_TRUE(test::ChooseMenuEntry(w.get(), "pmNearFile1"));
    EXPECT_FALSE(DM.IsProjectOpen());
    EXPECT_EQ(test::RecentFiles(), QStringList{});
    EXPECT_FALSE(Act(*w, "muNearOpenList")->isEnabled());
    EXPECT_TRUE(test::Ui().shown.empty());
}

// One drop holds a folder named like a library, a picture, a library with a mixed-case extension,
// a missing .mvk, a tif and an .mvk.
TEST_F(MainStartup, DropsAreDispatchedInOrderAndBadFilesSkipped) {
    TfrmMain w;
    QObject::connect(&w, &TfrmMain::JacquardFileRequested, [this](const QString& p) { jacquard << p; });
    // The one picture goes to the import, which cannot read it: the log
    // says so.
    test::LogCapture imports("tavrin.import");
    const QString lib = Make("drop.Mvd");
    const std::string png = dir.file("pic.PNG"), mvk = dir.file("k.mvk"), tif = dir.file("t.tif");
    for (const std::string& p : {png, mvk, tif}) std::ofstream(p) << "x";
    fs::create_directory(dir.file("folder.mvd"));
    w.DropFiles({QString::fromStdString(dir.file("folder.mvd")), QString::fromStdString(png), lib,
                 QString::fromStdString(dir.file("missing.mvk")), QString::fromStdString(tif),
                 QString::fromStdString(mvk)});
    // Only the png yields an import log line; the folder and the missing file are skipped.
    ASSERT_EQ(imports.lines.size(), 1);
    EXPECT_TRUE(imports.lines[0].contains(QString::fromStdString(png))) << imports.lines[0].toStdString();
    EXPECT_EQ(DM.ProjectFile(), lib.toStdString());
    // Only the .mvk that exists is handed on.
    EXPECT_EQ(jacquard, QStringList{QString::fromStdString(mvk)});
}

TEST_F(MainStartup, HandOffOpensTheFileAndFlashes) {
    const QString a = Make("a.mvd");
    auto w = Start({});
    // An empty hand-off opens nothing and does not flash.
    w->WMActivateInstance({});
    EXPECT_FALSE(w->IsFlashing());
    // A path that does not exist makes the window flash and leaves no project open.
    w->WMActivateInstance(QString::fromStdString(dir.file("missing.mvd")));
    EXPECT_TRUE(w->IsFlashing());
    EXPECT_FALSE(DM.IsProjectOpen());
    w->WMActivateInstance(a);
    EXPECT_EQ(DM.ProjectFile(), a.toStdString());
}

TEST_F(MainStartup, HandOffRestoresAMinimisedWindowMaximised) {
    const QString a = Make("a.mvd");
    TfrmMain w;
    w.showMaximized();
    // Minimised from the maximised state, so the hand-off must bring back the maximised state and
    // not just a normal window.
    w.showMinimized();
    ASSERT_TRUE(w.isMinimized());
    w.WMActivateInstance({});
    EXPECT_FALSE(w.isMinimized());
    EXPECT_TRUE(w.isMaximized());
    w.showMinimized();
    w.WMActivateInstance(a);
    EXPECT_FALSE(w.isMinimized());
    EXPECT_TRUE(w.isMaximized());
    EXPECT_EQ(DM.ProjectFile(), a.toStdString());
}

TEST_F(MainStartup, HandOffDuringTheSplashOpensTheFileWithoutShowingTheWindow) {
    const QString a = Make("a.mvd");
    TfrmMain w;   // created, not shown yet: the splash is up
    // The library opens although the window was never shown.
    w.WMActivateInstance(a);
    EXPECT_EQ(DM.ProjectFile(), a.toStdString());
    EXPECT_FALSE(w.isVisible());
    w.showMaximized();   // the start-up shows it once the splash is gone
    EXPECT_TRUE(w.isMaximized());
}

} // namespace
} // namespace tav
