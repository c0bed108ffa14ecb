#pragma once
// NoDescriptorsLeft: while it lives, the process can open no new file
// descriptor (its limit of open descriptors is set to the number in use),
// as a process that many connections have filled up. The limit is put
// back when it goes.

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace tav::test {

class NoDescriptorsLeft {
public:
    NoDescriptorsLeft() {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        // A new descriptor gets the lowest free number: every one below it
        // is in use.
        const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ::close(lowestFree);
        rlimit tight = saved_;
        tight.rlim_cur = rlim_t(lowestFree);
        ::setrlimit(RLIMIT_NOFILE, &tight);
    }
    ~NoDescriptorsLeft() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
    NoDescriptorsLeft(const NoDescriptorsLeft&) = delete;
    NoDescriptorsLeft& operator=(const NoDescriptorsLeft&) = delete;

private:
    rlimit saved_{};
};

} // namespace tav::test
