// One running instance per user: a second start of the real program hands
// its file to the first, which opens it. Both are real processes, headless,
// with their own temporary XDG and socket folders.
#include "library_maker.h"
#include "program_process.h"
#include "shell/single_instance.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace tav {
namespace {

class SecondStart : public test::ProgramProcessTest {
protected:
    void TearDown() override {
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished(5000);
        }
    }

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
