// The file associations as the desktop uses them: after the real program's
// first start, under temporary XDG folders, the desktop's own tools name the
// program as the default application of both file types, and opening a
// library with xdg-open starts the program on it (on a plain desktop and
// under GNOME, where xdg-open hands over to gio).
#include "core/base/ini_file.h"
#include "support/library_fixture.h"
#include "program_process.h"

#include <QStandardPaths>

namespace tav {
namespace {

class DesktopIntegration : public test::ProgramProcessTest {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("xdg-open").isEmpty() || QStandardPaths::findExecutable("xdg-mime").isEmpty())
            GTEST_SKIP() << "xdg-utils is not installed (scripts/setup.sh installs it)";
        ProgramProcessTest::SetUp();
        // No session of the machine's own; a desktop is said to be there,
        // and the program ends once it has shown its window.
        for (const char* var : {"DBUS_SESSION_BUS_ADDRESS", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                                "MATE_DESKTOP_SESSION_ID", "DESKTOP_SESSION", "WAYLAND_DISPLAY", "BROWSER"})
            env.remove(var);
        env.insert("XDG_CURRENT_DESKTOP", "X-Generic");
        env.insert("DISPLAY", ":9999");
        env.insert("TAVRIN_QUIT_AFTER_SHOW", "1");
        env.insert("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    }
    // Runs a program to its end; its standard output, or "<failed>".
    std::string Run(const QString& exe, const QStringList& args, int* exitCode = nullptr) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QString::fromStdString(dir.path()));
        // What it starts and leaves running writes elsewhere than into this
        // process's pipes, which close when it ends.
        p.setStandardErrorFile(QProcess::nullDevice());
        if (exe != "xdg-mime") p.setStandardOutputFile(QProcess::nullDevice());
        p.start(exe, args);
        if (!p.waitForFinished(60000)) return "<failed>";
        if (exitCode) *exitCode = p.exitCode();
        return p.readAllStandardOutput().trimmed().toStdString();
    }
    void ClearLastFile() {
        IniFile ini(dir.file("config") + "/tavrin/config.ini");
        ini.WriteString("setup", "lastfile", "");
        ini.Save();
    }
};

TEST_F(DesktopIntegration, AfterTheFirstStartXdgOpenStartsTheProgramOnALibrary) {
    int rc = -1;
    Run(program, {}, &rc);   // the first start registers the file types
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(Run("xdg-mime", {"query", "default", "application/x-morvell-mvd"}), "tavrin.desktop");
    EXPECT_EQ(Run("xdg-mime", {"query", "default", "application/x-morvell-mvk"}), "tavrin.desktop");

    const std::string lib = dir.file("opened by xdg-open.mvd");
    test::LibraryMaker(lib).AddClass(-1, "X");
    EXPECT_EQ(Run("xdg-mime", {"query", "filetype", QString::fromStdString(lib)}), "application/x-morvell-mvd");
    ClearLastFile();
    rc = -1;
    Run("xdg-open", {QString::fromStdString(lib)}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(LastFile(), lib);   // the program ran and opened it

    if (QStandardPaths::findExecutable("gio").isEmpty()) GTEST_SKIP() << "gio is not installed: GNOME's way not tried";
    env.insert("XDG_CURRENT_DESKTOP", "GNOME");
    ClearLastFile();
    rc = -1;
    Run("xdg-open", {QString::fromStdString(lib)}, &rc);
    EXPECT_EQ(rc, 0);
    // gio starts the program and does not wait for it.
    EXPECT_TRUE(WaitFor([&] { return LastFile() == lib; })) << "lastfile: " << LastFile();
}

} // namespace
} // namespace tav
