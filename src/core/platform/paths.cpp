#include "core/platform/paths.h"

#include "core/base/ui.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tav {

namespace {
std::string g_programDir = ".";

// The user's home: $HOME when it is an absolute path, else the home that
// the password database gives the user (a program started with an empty
// environment has no $HOME); empty when neither has one.
std::string HomeDir() {
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return home;
    const long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size_t(hint > 0 ? hint : 4096));
    passwd entry{};
    passwd* found = nullptr;
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    return found && found->pw_dir && found->pw_dir[0] == '/' ? found->pw_dir : std::string();
}

// An XDG base folder: the variable when it holds an absolute path, else
// the fallback under the user's home; none without a home.
std::optional<std::string> UsersXdgBase(const char* var, const char* fallbackUnderHome) {
    const char* v = std::getenv(var);
    if (v && *v == '/') return v;
    const std::string home = HomeDir();
    if (home.empty()) return std::nullopt;
    return home + "/" + fallbackUnderHome;
}

// The same, where a user without any home keeps settings and data in the
// shared temporary folder, as nowhere else can take them (the socket's
// folder never goes there: PrivateRuntimeDir).
std::string XdgBase(const char* var, const char* fallbackUnderHome) {
    return UsersXdgBase(var, fallbackUnderHome).value_or(std::string("/tmp/") + fallbackUnderHome);
}

std::string XdgDir(const char* var, const char* fallbackUnderHome) {
    return XdgBase(var, fallbackUnderHome) + "/tavrin";
}
} // namespace

void SetProgramDir(const std::string& dir) { g_programDir = dir; }
const std::string& ProgramDir() { return g_programDir; }

std::string ConfigDir() { return XdgDir("XDG_CONFIG_HOME", ".config"); }
std::string ConfigIniPath() { return ConfigDir() + "/config.ini"; }
std::string DataDir() { return XdgDir("XDG_DATA_HOME", ".local/share"); }
std::string XdgDataHome() { return XdgBase("XDG_DATA_HOME", ".local/share"); }
std::string XdgConfigHome() { return XdgBase("XDG_CONFIG_HOME", ".config"); }
std::string TemplateLibraryPath() { return g_programDir + "/template/morvell.mvt"; }
std::string ResourceDir() { return g_programDir + "/resources"; }

bool IsPrivateFolder(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

std::string PrivateRuntimeDir() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/' && IsPrivateFolder(runtime)) return runtime;
    // A folder under the user's own cache folder: nobody else can make it
    // first, as anyone can in the shared temporary folder.
    const std::optional<std::string> cache = UsersXdgBase("XDG_CACHE_HOME", ".cache");
    if (!cache) {
        LogLine("没有用户的私有文件夹 (XDG_RUNTIME_DIR 和 XDG_CACHE_HOME 未设置, 用户也没有主目录), "
                "程序单独运行, 不与其它启动交接文件");
        return {};
    }
    const std::string own = *cache + "/tavrin-runtime";
    std::error_code ec;
    std::filesystem::create_directories(*cache, ec);
    ::mkdir(own.c_str(), 0700);
    // An existing folder is taken only after the check.
    if (IsPrivateFolder(own)) return own;
    LogLine("文件夹 " + own + " 不是只属于本用户的文件夹, 程序单独运行, 不与其它启动交接文件");
    return {};
}

} // namespace tav
