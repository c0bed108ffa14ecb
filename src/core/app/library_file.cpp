#include "core/app/library_file.h"

#include "core/app/open_rules.h"
#include "core/base/errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace tav {

namespace fs = std::filesystem;

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec) && !ec;
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

SaveAsCheck CheckSaveAs(const std::string& source, const std::string& target) {
    if (!IsReadableFile(source)) return SaveAsCheck::SourceMissing;
    if (SameFile(source, target)) return SaveAsCheck::SameFile;
    std::error_code ec;
    if (fs::exists(target, ec)) return SaveAsCheck::TargetExists;
    return SaveAsCheck::Ok;
}

namespace {
// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    ~Fd() { if (fd >= 0) ::close(fd); }
};

mode_t CurrentUmask() {
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
}

[[noreturn]] void Fail(const std::string& what, const std::string& path, int err) {
    throw FileError(what + " " + path + ": " + std::strerror(err));
}
} // namespace

void CopyFileAtomic(const std::string& source, const std::string& target) {
    Fd in;
    in.fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0) Fail("cannot open", source, errno);

    std::string tmpl = target + ".XXXXXX";
    Fd out;
    out.fd = ::mkstemp(tmpl.data());
    if (out.fd < 0) Fail("cannot create a file beside", target, errno);
    auto discard = [&](const std::string& what, int err) {
        ::close(out.fd);
        out.fd = -1;
        ::unlink(tmpl.c_str());
        Fail(what, target, err);
    };

    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in.fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            discard("cannot read " + source + " for", errno);
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out.fd, buf + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                discard("cannot write", errno);
            }
            done += w;
        }
    }
    // mkstemp makes the file private; a library is an ordinary document.
    ::fchmod(out.fd, 0666 & ~CurrentUmask());
    if (::fsync(out.fd) != 0) discard("cannot flush", errno);
    if (::close(out.fd) != 0) {
        out.fd = -1;
        const int err = errno;
        ::unlink(tmpl.c_str());
        Fail("cannot write", target, err);
    }
    out.fd = -1;
    if (::rename(tmpl.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmpl.c_str());
        Fail("cannot replace", target, err);
    }
}

} // namespace tav
