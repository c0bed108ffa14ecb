#pragma once
// Unix-domain stream sockets at a path, as the program's instances talk
// over them: a later start connects, writes its message and waits for the
// running instance to hang up; the running instance listens, takes each
// connection without waiting and reads what has arrived. Every descriptor
// is closed on exec; the running instance's descriptors never block, so a
// peer that connects and sends nothing holds up nothing.
//
// Use: a client calls ConnectLocal, WriteAllLocal and WaitForHangUp (which
// also gives it the server's reply); a server keeps a LocalListener, calls
// Accept when its descriptor is readable and ReadAvailable when a
// connection's is. Failures other than
// the ordinary ones (nobody listening, nothing pending) leave their cause
// in the log (LogLine).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>

struct sockaddr_un;

namespace tav {

// Owns one file descriptor (or none, -1) and closes it when it goes.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Gives the descriptor up without closing it.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes the descriptor held (if any) and holds fd instead.
    void reset(int fd = -1);

private:
    int fd_ = -1;
};

// The longest path a socket can have (the address's sun_path less its
// terminating NUL): 107 bytes on Linux. Longer paths are refused.
size_t MaxLocalSocketPath();

// Connects to the socket at path, trying for at most timeoutMs while its
// listener takes no more connections. The connected descriptor (not
// blocking), or none: nobody listens there, the time ran out, or the path
// is too long or the call failed (these two logged).
UniqueFd ConnectLocal(const std::string& path, int timeoutMs);

// Writes all of bytes to the connected socket fd, in as many pieces as it
// takes, waiting at most timeoutMs in all for room. False when the time ran
// out, the peer hung up or the write failed (the last logged). Never raises
// SIGPIPE.
bool WriteAllLocal(int fd, std::span<const uint8_t> bytes, int timeoutMs);

// Waits at most timeoutMs for the peer of fd to hang up. What it sends
// meanwhile is dropped, but for its first kKeptReplyBytes bytes, which go
// to *reply when given. True once it has hung up (or reset the
// connection); false when the time ran out.
inline constexpr size_t kKeptReplyBytes = 64;
bool WaitForHangUp(int fd, int timeoutMs, std::string* reply = nullptr);

// The user id the peer of the connected socket fd runs as; none when it
// cannot be had.
std::optional<uid_t> PeerUid(int fd);

// What one read without waiting gave.
enum class ReadState {
    Read,     // bytes arrived (count in ReadResult::size)
    Nothing,  // nothing has arrived yet
    Closed,   // the peer hung up, or the connection failed (logged)
};
struct ReadResult {
    ReadState state;
    size_t size = 0;
};
// Reads what has arrived on the connected socket fd, at most into.size()
// bytes, without waiting (Nothing when into is empty).
ReadResult ReadAvailable(int fd, std::span<uint8_t> into);

// A socket listening at a path, with a socket file only this user may use
// (mode 0600). A socket file left behind by a listener that is gone (nobody
// answers on it, or another user's process does) is replaced; one that a
// process of this user answers on within probeMs is kept and leaves this
// listener InUse. The socket file is removed when the listener goes, unless
// another listener has replaced it meanwhile.
class LocalListener {
public:
    enum class State {
        Listening,
        InUse,   // a process of this user listens at the path
        Failed,  // no socket at the path (cause logged)
    };

    LocalListener(const std::string& path, int probeMs);
    ~LocalListener();
    LocalListener(const LocalListener&) = delete;
    LocalListener& operator=(const LocalListener&) = delete;

    State state() const { return state_; }
    // The listening descriptor (not blocking); -1 unless Listening. It is
    // readable while a connection is pending.
    int fd() const { return fd_.get(); }

    // What one Accept gave.
    struct Accepted {
        enum class State {
            Connection,        // fd holds it
            NonePending,
            // The process (or the system) has no descriptor or memory left
            // for it: the connection stays pending, and the listener stays
            // readable until there is room again.
            OutOfDescriptors,
            Failed,            // logged
        };
        State state = State::NonePending;
        UniqueFd fd;
        explicit operator bool() const { return state == State::Connection; }
    };
    // Takes one pending connection without waiting; its descriptor is not
    // blocking.
    Accepted Accept();

private:
    // Binds a new socket to address (path_'s) and listens on it; 0, or the
    // errno of the failure.
    int BindAndListen(const sockaddr_un& address);

    std::string path_;
    UniqueFd fd_;
    State state_ = State::Failed;
    // The socket file made, to know it again when the listener goes.
    dev_t dev_ = 0;
    ino_t ino_ = 0;
};

} // namespace tav
