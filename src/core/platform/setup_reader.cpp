/*
 * Keeps one process-wide copy of config.ini under a mutex and hands out copies of it while the
 * file's stat fields stay the same. ConfigIni stats the file under the lock and reads it again
 * only when nothing is cached yet, the path changed or the stamp differs. SaveConfigIni writes
 * first, then stores the saved copy with the file's new stamp, so the next ConfigIni does not read
 * the file again.
 */
#include "core/platform/setup_reader.h"

#include "core/platform/paths.h"

#include <mutex>
#include <optional>
#include <sys/stat.h>

namespace tav {

namespace {

// What tells one state of a file from another without reading it.
struct FileStamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{}, ctime{};

    // A file that stat cannot reach gives exists false and zeros, so it compares equal to itself
    // and is not read again while it stays missing.
    static FileStamp Of(const std::string& path) {
        struct stat st {};
        FileStamp f;
        if (::stat(path.c_str(), &st) != 0) return f;
        f = {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
        return f;
    }
    bool operator==(const FileStamp& o) const {
        // Nanoseconds count too, and ctime changes even when a write sets mtime back.
        return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

struct Cache {
    std::mutex lock;
    std::string path;
    FileStamp stamp;
    std::optional<IniFile> ini;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

} // namespace

IniFile ConfigIni() {
    const std::string path = ConfigIniPath();
    Cache& c = TheCache();
    const std::lock_guard<std::mutex> hold(c.lock);
    const FileStamp now = FileStamp::Of(path);
    // An empty cache forces the first read, even of a missing file.
    if (!c.ini || c.path != path || !(c.stamp == now)) {
        c.ini.emplace(path);
        c.path = path;
        c.stamp = now;
    }
    // A copy by value: callers may change it without touching the cache.
    return *c.ini;
}

void SaveConfigIni(const IniFile& ini) {
    // Saved before the lock is taken; if Save throws, the cache is left as it was.
    ini.Save();
    Cache& c = TheCache();
    const std::lock_guard<std::mutex> hold(c.lock);
    c.ini = ini;
    c.path = ini.path();
    c.stamp = FileStamp::Of(c.path);
}

bool ReadSetupBool(const std::string& key) { return ConfigIni().ReadBool("setup", key, false); }

} // namespace tav
