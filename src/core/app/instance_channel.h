#pragma once
// The channel between the program's instances, over the local socket of
// the running one (core/platform/local_socket.h).
//
// A later start connects, checks that the socket is its own user's, sends
// InstanceMessage(path) and waits for the running instance's receipt
// (HandOverPath). The running instance (InstanceServer) takes each
// connection of its own user, reads it as its bytes arrive, never waiting
// for them, and once the message is complete sends the receipt and hangs
// up: the path counts as taken only when the receipt could be sent, so a
// start that gave up waiting leaves nothing behind to be opened later.
// A connection ends after kConnectionLimit whatever it sent, at most
// kMaxConnections are held at once (a further one ends the oldest), and
// when the process has no descriptor left for a new connection the
// listener rests for kRestWithoutDescriptors rather than being asked again
// and again, which is said once in the log.
//
// Use (running instance): watch the listener's descriptor and call Accept
// when it is readable, unless RestingUntil() says to wait; watch each
// descriptor of Changes::added and call Read when it is readable; stop
// watching each of Changes::ended (already closed) before watching any
// added one; call Expire at NextExpiry(); open each path of
// Changes::taken. Times are passed in, so that the caller's clock rules.

#include "core/platform/local_socket.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tav {

// What a hand-over came to.
enum class HandOver {
    Taken,          // the running instance took the path
    NobodyListens,  // no running instance (or no socket at all)
    NotTheUsers,    // the socket is another user's process: nothing was sent
    NotTaken,       // sent, but no receipt came in time
};

// Hands path (absolute, or empty) to the instance listening at socketPath:
// connects within connectMs, then sends and waits for the receipt within
// transferMs.
HandOver HandOverPath(const std::string& socketPath, const std::string& path, int connectMs, int transferMs);

class InstanceServer {
public:
    using Clock = std::chrono::steady_clock;
    // How long a start may take to send its whole message once connected.
    static constexpr std::chrono::milliseconds kConnectionLimit{3000};
    // The connections held at once.
    static constexpr size_t kMaxConnections = 16;
    // How long the listener rests when no descriptor is left.
    static constexpr std::chrono::milliseconds kRestWithoutDescriptors{1000};

    // What a call changed, for the caller that watches the descriptors.
    struct Changes {
        std::vector<int> ended;          // closed: stop watching these first
        std::vector<int> added;          // watch these, and Read when readable
        std::vector<std::string> taken;  // the paths handed over, in order
    };

    InstanceServer();
    ~InstanceServer();
    InstanceServer(const InstanceServer&) = delete;
    InstanceServer& operator=(const InstanceServer&) = delete;

    // Takes the listener's pending connections at now; another user's are
    // refused (logged). Takes none while resting; when the process has no
    // descriptor left, rests from now on (RestingUntil).
    Changes Accept(LocalListener& listener, Clock::time_point now);
    // Takes the connection fd, accepted at now, reading at once what has
    // arrived on it.
    Changes Watch(UniqueFd fd, Clock::time_point now);
    // Reads what has arrived on the connection fd; nothing for a
    // descriptor that is no connection of this server.
    Changes Read(int fd);
    // Ends the connections whose time ran out by now.
    Changes Expire(Clock::time_point now);

    // When the next connection's time runs out; none while none is held.
    std::optional<Clock::time_point> NextExpiry() const;
    // The end of the listener's rest, while it rests; else none.
    std::optional<Clock::time_point> RestingUntil() const { return restUntil_; }
    // The connections held.
    size_t size() const { return connections_.size(); }

private:
    struct Connection;
    using Connections = std::list<std::unique_ptr<Connection>>;

    // Holds the connection fd, accepted at now, unless the message that has
    // arrived on it already ends it; ends the oldest held past the most.
    void Take(UniqueFd fd, Clock::time_point now, std::vector<std::string>& taken);
    // Reads the connection's message as far as it has arrived; whether the
    // connection is over (taken, refused or gone), its path then in
    // taken when it was taken.
    static bool ReadMessage(Connection& c, std::vector<std::string>& taken);
    // The connections held, by serial number, with their descriptors: what
    // a call changed is worked out from those held before it.
    using Held = std::vector<std::pair<uint64_t, int>>;
    Held HeldNow() const;
    Changes ChangesSince(const Held& before, std::vector<std::string> taken) const;

    Connections connections_;   // oldest first
    uint64_t nextSerial_ = 0;
    std::optional<Clock::time_point> restUntil_;
    bool saidOutOfDescriptors_ = false;
};

} // namespace tav
