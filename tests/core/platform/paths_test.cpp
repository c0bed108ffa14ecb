// Where the program keeps things when the environment names no home: the
// home the password database gives the user, and for the socket's folder
// never the shared temporary folder.
#include "core/platform/paths.h"

#include "support/scripted_ui.h"
#include "support/test_paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace tav {
namespace {

// The home field of this user's line in /etc/passwd; none when the user
// has no line there.
std::optional<std::string> HomeInPasswdFile(uid_t uid) {
    std::ifstream passwd("/etc/passwd");
    std::string line;
    while (std::getline(passwd, line)) {
        std::vector<std::string> fields;
        std::stringstream parts(line);
        for (std::string field; std::getline(parts, field, ':');) fields.push_back(field);
        if (fields.size() >= 6 && fields[2] == std::to_string(uid)) return fields[5];
    }
    return std::nullopt;
}

// Sets (or, with nullptr, unsets) environment variables for the life of
// the object.
class UseEnv {
public:
    UseEnv(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            if (value) setenv(name, value, 1);
            else unsetenv(name);
        }
    }
    ~UseEnv() {
        for (const auto& [name, old] : saved_) {
            if (old) setenv(name, old->c_str(), 1);
            else unsetenv(name);
        }
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// Without $HOME (or with one that is no absolute path) and without the XDG
// variables, settings and data lie under the home of the user's entry in
// the password database.
TEST(Paths, WithoutHomeTheFoldersLieInTheUsersHomeFromThePasswordDatabase) {
    const std::optional<std::string> home = HomeInPasswdFile(::getuid());
    if (!home || home->empty() || (*home)[0] != '/') GTEST_SKIP() << "this user has no home in /etc/passwd";
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/home"}) {
        SCOPED_TRACE(value ? value : "(unset)");
        const UseEnv env{{"HOME", value}, {"XDG_CONFIG_HOME", nullptr}, {"XDG_DATA_HOME", nullptr}};
        EXPECT_EQ(ConfigDir(), *home + "/.config/tavrin");
        EXPECT_EQ(ConfigIniPath(), *home + "/.config/tavrin/config.ini");
        EXPECT_EQ(DataDir(), *home + "/.local/share/tavrin");
        EXPECT_EQ(XdgConfigHome(), *home + "/.config");
        EXPECT_EQ(XdgDataHome(), *home + "/.local/share");
    }
}

// A user who has no home at all (no $HOME, no entry in the password
// database; acting as such a user needs root, as CI runs) gets no folder
// for the socket: the program runs alone, the log says why, and nothing is
// made in the shared temporary folder, where another user could have made
// the folder first.
TEST(Paths, AUserWithoutAnyHomeRunsAloneAndSaysWhy) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to act as a user without an entry";
    uid_t stranger = 54321;
    while (HomeInPasswdFile(stranger)) ++stranger;
    test::TempDir shared;
    ::chmod(shared.path().c_str(), 01777);
    const UseEnv env{{"HOME", nullptr},           {"XDG_RUNTIME_DIR", nullptr}, {"XDG_CACHE_HOME", nullptr},
                     {"TMPDIR", shared.path().c_str()}};
    test::Ui().reset();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(stranger) != 0 || ::setuid(stranger) != 0) ::_exit(90);
        const std::string folder = PrivateRuntimeDir();
        if (!folder.empty()) ::_exit(91);
        if (test::Ui().logged.size() != 1 || test::Ui().logged[0].find("单独运行") == std::string::npos) ::_exit(92);
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "90: cannot act as the user, 91: a folder was given, 92: no reason logged";
    EXPECT_TRUE(std::filesystem::is_empty(shared.path()));
}

} // namespace
} // namespace tav
