// scripts/setup.sh, which ./run.sh and ./test.sh run first, on a machine
// where packages are missing: the commands it calls are stubs in a PATH of
// their own (apt-get and sudo only note that they ran), so nothing is
// installed and the user seen is the test's choice.
#include "support/test_paths.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace tav {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every run of blanks and line breaks as one space.
std::string OneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    return out;
}

class SetupScript : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(bin);
        fs::create_directories(build);
        std::ofstream(build + "/build.ninja");   // configured already: no cmake run
        for (const char* tool : {"bash", "grep", "dirname"}) fs::create_symlink("/usr/bin/" + std::string(tool), bin + "/" + tool);
        Stub("dpkg-query", "exit 1");   // nothing is installed
        Stub("apt-get", "echo \"apt-get $*\" >> \"$STUB_LOG\"");
    }
    void Stub(const std::string& name, const std::string& body) {
        const std::string path = bin + "/" + name;
        std::ofstream(path) << "#!/bin/bash\n" << body << "\n";
        fs::permissions(path, fs::perms::owner_all);
    }
    // Runs the script as the user uid; its exit status.
    int Run(int uid) {
        Stub("id", "echo " + std::to_string(uid));
        const std::string command = "/usr/bin/env -i PATH='" + bin + "' STUB_LOG='" + log + "' BUILD_DIR='" + build +
                                    "' /bin/bash '" TAVRIN_SOURCE_DIR "/scripts/setup.sh' >'" + out + "' 2>'" + err + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    test::TempDir dir;
    const std::string bin = dir.file("bin"), build = dir.file("build"), log = dir.file("log"), out = dir.file("out"),
                      err = dir.file("err");
};

// Neither root nor sudo: it stops before anything runs, with the sentence
// the README gives, and lists what is missing.
TEST_F(SetupScript, WithoutRootOrSudoItStopsSayingWhatItNeeds) {
    EXPECT_NE(Run(1000), 0);
    const std::string said = ReadText(err);
    EXPECT_NE(said.find("fonts-wqy-zenhei"), std::string::npos) << said;
    const std::string sentence =
        "Installing the missing packages needs root: run ./run.sh or ./test.sh as root, or as a user who may use sudo.";
    EXPECT_NE(said.find(sentence), std::string::npos) << said;
    EXPECT_NE(OneLine(ReadText(TAVRIN_SOURCE_DIR "/README.md")).find(sentence), std::string::npos);
    EXPECT_EQ(said.find("command not found"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(log));
}

// Root installs with apt-get itself; another user through sudo.
TEST_F(SetupScript, RootInstallsItselfAndAnotherUserThroughSudo) {
    EXPECT_EQ(Run(0), 0) << ReadText(err);
    std::string ran = ReadText(log);
    EXPECT_NE(ran.find("apt-get update"), std::string::npos) << ran;
    EXPECT_NE(ran.find("apt-get install"), std::string::npos) << ran;
    EXPECT_EQ(ran.find("sudo"), std::string::npos) << ran;

    fs::remove(log);
    Stub("sudo", "echo sudo >> \"$STUB_LOG\"; exec \"$@\"");
    EXPECT_EQ(Run(1000), 0) << ReadText(err);
    ran = ReadText(log);
    EXPECT_NE(ran.find("sudo\napt-get update"), std::string::npos) << ran;
    EXPECT_NE(ran.find("sudo\napt-get install"), std::string::npos) << ran;
}

// A user who may run sudo but whom sudo refuses (not in the sudoers file):
// after sudo's own words, the sentence of the README and the apt-get line
// to run as root; nothing was installed.
TEST_F(SetupScript, AUserWhomSudoRefusesIsToldWhatToRun) {
    Stub("sudo", "echo sudo \"$*\" >> \"$STUB_LOG\"; echo 'user is not in the sudoers file.' >&2; exit 1");
    EXPECT_NE(Run(1000), 0);
    const std::string said = ReadText(err);
    EXPECT_NE(said.find("user is not in the sudoers file."), std::string::npos) << said;
    EXPECT_NE(said.find("Installing the missing packages needs root: run ./run.sh or ./test.sh as root, or as a user "
                        "who may use sudo."),
              std::string::npos)
        << said;
    const size_t line = said.find("apt-get install -y --no-install-recommends ");
    ASSERT_NE(line, std::string::npos) << said;
    EXPECT_NE(said.find("fonts-wqy-zenhei", line), std::string::npos) << said;
    EXPECT_EQ(said.find("command not found"), std::string::npos) << said;
    // apt-get never ran: every line of the log is sudo's.
    std::istringstream lines(ReadText(log));
    for (std::string l; std::getline(lines, l);) EXPECT_EQ(l.rfind("sudo ", 0), 0u) << l;
}

} // namespace
} // namespace tav
