// One running instance per user: a second start of the real program hands
// its file to the first, which opens it. Both are real processes, headless,
// with their own temporary XDG and socket folders.
#include "core/base/ini_file.h"
#include "library_maker.h"
#include "shell/single_instance.h"
#include "support/test_paths.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace tav {
namespace {

class SecondStart : public ::testing::Test {
protected:
    void SetUp() override {
        env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TAVRIN_NO_SPLASH", "1");
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(dir.file("config")));
        env.insert("XDG_DATA_HOME", QString::fromStdString(dir.file("data")));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(dir.path()));
        // The local socket lives in the temporary folder: this test's
        // instances never meet another running program.
        env.insert("TMPDIR", QString::fromStdString(dir.path()));
        program = QString(TAVRIN_PROGRAM_DIR) + "/tavrin";
    }
    void TearDown() override {
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished(5000);
        }
    }
    std::string LastFile() {
        return IniFile(dir.file("config") + "/tavrin/config.ini").ReadString("setup", "lastfile", "");
    }
    // Waits until pred holds or the time is up; lets nothing else run.
    static bool WaitFor(const std::function<bool()>& pred, int ms = 20000) {
        QDeadlineTimer deadline(ms);
        while (!pred()) {
            if (deadline.hasExpired()) return false;
            QThread::msleep(50);
        }
        return true;
    }

    test::TempDir dir;
    QProcessEnvironment env;
    QString program;
    QProcess first;
};

TEST_F(SecondStart, HandsItsLibraryToTheRunningInstanceAndEnds) {
    SetProgramDir(TAVRIN_PROGRAM_DIR);
    const std::string lib = dir.file("handed.mvd");
    test::LibraryMaker(lib).AddClass(-1, "X");
    const QString socket = QString::fromStdString(dir.path()) + "/" + SingleInstance::ServerName();

    first.setProcessEnvironment(env);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(socket); })) << "first instance did not listen";

    // A relative path: the second start makes it absolute before it hands
    // it over.
    QProcess second;
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(QString::fromStdString(dir.path()));
    second.start(program, {"handed.mvd"});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    EXPECT_TRUE(WaitFor([&] { return LastFile() == lib; })) << "lastfile: " << LastFile();
    EXPECT_EQ(first.state(), QProcess::Running);
}

} // namespace
} // namespace tav
