#include "support/held_flush.h"

#include <condition_variable>
#include <mutex>

#include <sys/syscall.h>
#include <unistd.h>

namespace tav::test {

namespace {
std::mutex g_lock;
std::condition_variable g_released;
std::string g_folder; // empty: nothing is held
bool g_reached = false;

// The file fd refers to, as the system names it ("... (deleted)" for a
// file without a name yet).
std::string FileOf(int fd) {
    char name[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), name, sizeof name - 1);
    return n > 0 ? std::string(name, size_t(n)) : std::string();
}
} // namespace

HeldFlush::HeldFlush(const std::string& folder) {
    const std::lock_guard lock(g_lock);
    g_folder = folder + "/";
    g_reached = false;
}

HeldFlush::~HeldFlush() { release(); }

bool HeldFlush::reached() const {
    const std::lock_guard lock(g_lock);
    return g_reached;
}

void HeldFlush::release() {
    const std::lock_guard lock(g_lock);
    g_folder.clear();
    g_released.notify_all();
}

} // namespace tav::test

// The program's fsync within the test program: a file in the held folder
// waits for the release, then every file is flushed by the system.
extern "C" int fsync(int fd) {
    using namespace tav::test;
    {
        std::unique_lock lock(g_lock);
        if (!g_folder.empty() && FileOf(fd).starts_with(g_folder)) {
            g_reached = true;
            g_released.wait(lock, [] { return g_folder.empty(); });
            g_reached = false;
        }
    }
    return int(::syscall(SYS_fsync, fd));
}
