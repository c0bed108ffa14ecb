#include "core/platform/local_socket.h"

#include "core/base/ui.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

namespace tav {

namespace {

std::string Reason(int error) { return std::system_category().message(error); }

// The address of the socket at path; none (logged) when the path cannot be
// one: empty (that would ask for an address made up by the kernel), holding
// a NUL (the kernel would take only the part before it) or too long.
std::optional<sockaddr_un> LocalAddress(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) {
        LogLine("本地套接字路径无效: \"" + ShortValue(path, 200) + "\"");
        return std::nullopt;
    }
    if (path.size() > MaxLocalSocketPath()) {
        LogLine("本地套接字路径过长 (" + std::to_string(path.size()) + " 字节, 最多 " +
                std::to_string(MaxLocalSocketPath()) + " 字节), 未使用: " + ShortValue(path, 200));
        return std::nullopt;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    return address;
}

UniqueFd NewSocket() { return UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)); }

class Deadline {
public:
    explicit Deadline(int timeoutMs)
        : end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0))) {}
    // Milliseconds left, rounded up so that a wait never ends early; 0 once
    // the time is out.
    int remainingMs() const {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now());
        return int(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    }

private:
    std::chrono::steady_clock::time_point end_;
};

// Waits for events on fd until the deadline: true when one (or an error or
// hang-up) came, false when the time ran out.
bool WaitFor(int fd, short events, const Deadline& deadline) {
    for (;;) {
        pollfd watched{fd, events, 0};
        const int ready = ::poll(&watched, 1, deadline.remainingMs());
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return true;  // the call that follows reports the failure
    }
}

// Ends a connection attempt that is in progress on fd: 0 once connected,
// else the errno of the failure (ETIMEDOUT when the deadline passed first).
int FinishConnect(int fd, const Deadline& deadline) {
    if (!WaitFor(fd, POLLOUT, deadline)) return ETIMEDOUT;
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return errno;
    return error;
}

// Waits at most the time left for a listener whose queue of connections is
// full; it offers no event to wait for, so this is a short pause.
void PauseBeforeRetry(const Deadline& deadline) { ::poll(nullptr, 0, std::min(deadline.remainingMs(), 10)); }

} // namespace

void UniqueFd::reset(int fd) {
    if (fd_ >= 0 && fd_ != fd) {
        // Closing must not hide the cause of a failure the caller is about
        // to report.
        const int saved = errno;
        ::close(fd_);
        errno = saved;
    }
    fd_ = fd;
}

size_t MaxLocalSocketPath() { return sizeof(sockaddr_un::sun_path) - 1; }

UniqueFd ConnectLocal(const std::string& path, int timeoutMs) {
    const auto address = LocalAddress(path);
    if (!address) return {};
    const Deadline deadline(timeoutMs);
    UniqueFd fd = NewSocket();
    if (!fd) {
        LogLine("无法创建本地套接字: " + Reason(errno));
        return {};
    }
    for (;;) {
        int error = 0;
        if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) error = errno;
        // An interrupted attempt goes on by itself, as one in progress does.
        if (error == EINPROGRESS || error == EINTR) error = FinishConnect(fd.get(), deadline);
        if (error == 0) return fd;
        if (error == EAGAIN && deadline.remainingMs() > 0) {
            PauseBeforeRetry(deadline);
            continue;
        }
        // Nobody listening (no socket file, or one left by a listener that
        // is gone) and a listener too busy are ordinary answers.
        if (error != ENOENT && error != ECONNREFUSED && error != EAGAIN && error != ETIMEDOUT)
            LogLine("无法连接本地套接字 " + path + ": " + Reason(error));
        return {};
    }
}

bool WriteAllLocal(int fd, std::span<const uint8_t> bytes, int timeoutMs) {
    const Deadline deadline(timeoutMs);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0) {
            done += size_t(n);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!WaitFor(fd, POLLOUT, deadline)) return false;
        } else if (errno != EINTR) {
            if (errno != EPIPE && errno != ECONNRESET) LogLine("本地套接字写入失败: " + Reason(errno));
            return false;
        }
    }
    return true;
}

bool WaitForHangUp(int fd, int timeoutMs, std::string* reply) {
    const Deadline deadline(timeoutMs);
    uint8_t dropped[512];
    for (;;) {
        const ssize_t n = ::recv(fd, dropped, sizeof dropped, MSG_DONTWAIT);
        if (n == 0) return true;
        if (n > 0) {
            if (reply && reply->size() < kKeptReplyBytes)
                reply->append(reinterpret_cast<const char*>(dropped),
                              std::min(size_t(n), kKeptReplyBytes - reply->size()));
            if (deadline.remainingMs() == 0) return false;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!WaitFor(fd, POLLIN, deadline)) return false;
        } else if (errno == ECONNRESET) {
            return true;
        } else if (errno != EINTR) {
            LogLine("本地套接字读取失败: " + Reason(errno));
            return false;
        }
    }
}

std::optional<uid_t> PeerUid(int fd) {
    ucred cred{};
    socklen_t size = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || size != sizeof cred) return std::nullopt;
    return cred.uid;
}

ReadResult ReadAvailable(int fd, std::span<uint8_t> into) {
    if (into.empty()) return {ReadState::Nothing};
    for (;;) {
        const ssize_t n = ::recv(fd, into.data(), into.size(), MSG_DONTWAIT);
        if (n > 0) return {ReadState::Read, size_t(n)};
        if (n == 0) return {ReadState::Closed};
        if (errno == EAGAIN || errno == EWOULDBLOCK) return {ReadState::Nothing};
        if (errno != EINTR) {
            if (errno != ECONNRESET) LogLine("本地套接字读取失败: " + Reason(errno));
            return {ReadState::Closed};
        }
    }
}

LocalListener::LocalListener(const std::string& path, int probeMs) : path_(path) {
    const auto address = LocalAddress(path_);
    if (!address) return;
    int error = BindAndListen(*address);
    if (error == EADDRINUSE) {
        // The path is taken: by a live listener, or by a socket file left by
        // one that died. A live one of this user's answers.
        const UniqueFd probe = ConnectLocal(path_, probeMs);
        if (probe && PeerUid(probe.get()) == ::getuid()) {
            state_ = State::InUse;
            return;
        }
        if (::unlink(path_.c_str()) != 0 && errno != ENOENT) {
            LogLine("无法替换遗留的本地套接字 " + path_ + ": " + Reason(errno));
            return;
        }
        error = BindAndListen(*address);
    }
    if (error != 0) {
        LogLine("无法在 " + path_ + " 监听本地套接字: " + Reason(error));
        return;
    }
    state_ = State::Listening;
}

LocalListener::~LocalListener() {
    if (state_ != State::Listening) return;
    // Only the file this listener made: a later listener may have replaced
    // it with its own.
    struct stat st {};
    if (::lstat(path_.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_) ::unlink(path_.c_str());
}

int LocalListener::BindAndListen(const sockaddr_un& address) {
    UniqueFd fd = NewSocket();
    if (!fd) return errno;
    // The socket file is made with the socket's own mode (less the umask):
    // only this user may connect, whatever the umask allows.
    if (::fchmod(fd.get(), 0600) != 0) return errno;
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return errno;
    struct stat st {};
    if (::lstat(path_.c_str(), &st) != 0 || ::listen(fd.get(), SOMAXCONN) != 0) {
        const int error = errno;
        ::unlink(path_.c_str());
        return error;
    }
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    fd_ = std::move(fd);
    return 0;
}

LocalListener::Accepted LocalListener::Accept() {
    using State = Accepted::State;
    for (;;) {
        const int fd = ::accept4(fd_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) return {State::Connection, UniqueFd(fd)};
        if (errno == EAGAIN || errno == EWOULDBLOCK) return {State::NonePending, {}};
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
            return {State::OutOfDescriptors, {}};
        if (errno != EINTR && errno != ECONNABORTED) {
            LogLine("无法接受本地套接字连接: " + Reason(errno));
            return {State::Failed, {}};
        }
    }
}

} // namespace tav
