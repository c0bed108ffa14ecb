#include "core/platform/paths.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tav {

namespace {
std::string g_programDir = ".";

// An XDG base folder: the variable when it holds an absolute path, else
// the fallback under $HOME.
std::string XdgBase(const char* var, const char* fallbackUnderHome) {
    const char* v = std::getenv(var);
    if (v && *v == '/') return v;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/" + fallbackUnderHome;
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
    const std::string cache = XdgBase("XDG_CACHE_HOME", ".cache");
    const std::string own = cache + "/tavrin-runtime";
    std::error_code ec;
    std::filesystem::create_directories(cache, ec);
    ::mkdir(own.c_str(), 0700);
    // An existing folder is taken only after the check.
    return IsPrivateFolder(own) ? own : std::string();
}

} // namespace tav
