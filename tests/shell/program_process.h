#pragma once
// The base of tests that run the real program as separate processes: the
// built program, headless, without its splash, with temporary XDG, runtime
// and socket folders of its own, so it never meets another running program
// or the user's settings.

#include "core/base/ini_file.h"
#include "support/test_paths.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace tav::test {

class ProgramProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TAVRIN_NO_SPLASH", "1");
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(dir.file("config")));
        env.insert("XDG_DATA_HOME", QString::fromStdString(dir.file("data")));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(dir.path()));
        // The local socket lives in the temporary folder too.
        env.insert("TMPDIR", QString::fromStdString(dir.path()));
        program = QString(TAVRIN_PROGRAM_DIR) + "/tavrin";
    }
    // The library the program's settings name as the last one opened.
    std::string LastFile() const {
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

    TempDir dir;
    QProcessEnvironment env;
    QString program;
};

} // namespace tav::test
