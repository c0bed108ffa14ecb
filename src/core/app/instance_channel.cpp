/*
 * Carries paths from later starts to the running instance over a local socket, and both sides
 * check that the peer runs as the same user. On the server, Accept and Watch hand each new
 * connection to Take, which reads what has already arrived and holds the connection only while its
 * message is incomplete. Read continues a held connection and Expire drops those past their
 * deadline. Each public call snapshots the held connections first and reports the difference, with
 * the paths whose receipt went out.
 */
#include "core/app/instance_channel.h"

#include "core/app/instance_message.h"
#include "core/base/ui.h"

#include <algorithm>
#include <array>
#include <span>
#include <unistd.h>

namespace tav {

namespace {

std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Connections taken by one Accept: a flood of them leaves the window's
// thread to other work between calls (the listener stays readable).
constexpr int kAcceptsPerCall = 64;

} // namespace

HandOver HandOverPath(const std::string& socketPath, const std::string& path, int connectMs, int transferMs) {
    const UniqueFd socket = ConnectLocal(socketPath, connectMs);
    if (!socket) return HandOver::NobodyListens;
    if (PeerUid(socket.get()) != ::getuid()) return HandOver::NotTheUsers;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(transferMs);
    // Time left of the single transferMs budget, rounded up to whole milliseconds and never below
    // zero, so the write and the wait share it: with 500 ms and a write taking 120.3 ms, the wait
    // gets 380.
    const auto left = [&] {
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        return int(std::max<decltype(ms)>(ms, 0));
    };
    if (!WriteAllLocal(socket.get(), Bytes(InstanceMessage(path)), left())) return HandOver::NotTaken;
    // The receipt, then the hang-up; a hang-up without it is a refusal.
    std::string reply;
    const bool hungUp = WaitForHangUp(socket.get(), left(), &reply);
    // Only a hang-up whose reply is exactly the one receipt byte counts as taken; a timeout, other
    // bytes or a silent hang-up all give NotTaken.
    return hungUp && reply == std::string(1, kInstanceReceipt) ? HandOver::Taken : HandOver::NotTaken;
}

// The serial tells connections apart even when a descriptor number is reused, the reader keeps a
// partial message between reads, and the deadline is acceptance time plus kConnectionLimit.
struct InstanceServer::Connection {
    uint64_t serial;
    UniqueFd fd;
    InstanceMessageReader reader;
    Clock::time_point deadline;
};

InstanceServer::InstanceServer() = default;
InstanceServer::~InstanceServer() = default;

bool InstanceServer::ReadMessage(Connection& c, std::vector<std::string>& taken) {
    // A piece at a time: a message too long is refused before much more of
    // it is read.
    std::array<uint8_t, 4096> bytes;
    for (;;) {
        const ReadResult read = ReadAvailable(c.fd.get(), bytes);
        // No more bytes for now: the connection stays held until more arrive or its deadline
        // passes.
        if (read.state == ReadState::Nothing) return false;
        // The peer hung up before a complete message, so the connection is over with nothing
        // taken.
        if (read.state == ReadState::Closed) return true;
        const auto state = c.reader.take(std::span(bytes).first(read.size));
        if (state == InstanceMessageReader::State::Waiting) continue;
        if (state == InstanceMessageReader::State::Refused) {
            LogLine("本地套接字: 拒绝了一条不是路径的消息");
            return true;
        }
        // A start that gave up waiting is gone: the receipt cannot reach
        // it, and it has not counted on the path being opened.
        const char receipt[] = {kInstanceReceipt};
        // The write gets no time to wait; the path is recorded only when the receipt byte went
        // out, and either way the connection ends.
        if (WriteAllLocal(c.fd.get(), Bytes({receipt, 1}), 0)) taken.push_back(c.reader.path());
        return true;
    }
}

InstanceServer::Held InstanceServer::HeldNow() const {
    Held held;
    for (const auto& c : connections_) held.emplace_back(c->serial, c->fd.get());
    return held;
}

InstanceServer::Changes InstanceServer::ChangesSince(const Held& before, std::vector<std::string> taken) const {
    Changes changes;
    changes.taken = std::move(taken);
    const Held now = HeldNow();
    const auto in = [](const Held& held, uint64_t serial) {
        return std::any_of(held.begin(), held.end(), [&](const auto& h) { return h.first == serial; });
    };
    // Matching by serial rather than by descriptor reports a connection that ended and a new one
    // given the same descriptor number as one ended and one added.
    for (const auto& [serial, fd] : before)
        if (!in(now, serial)) changes.ended.push_back(fd);
    for (const auto& [serial, fd] : now)
        if (!in(before, serial)) changes.added.push_back(fd);
    return changes;
}

void InstanceServer::Take(UniqueFd fd, Clock::time_point now, std::vector<std::string>& taken) {
    auto c = std::make_unique<Connection>(Connection{nextSerial_++, std::move(fd), {}, now + kConnectionLimit});
    // Its message has mostly arrived already.
    if (ReadMessage(*c, taken)) return;
    connections_.push_back(std::move(c));
    // A 17th held connection ends the one accepted earliest.
    if (connections_.size() > kMaxConnections) connections_.pop_front();
}

InstanceServer::Changes InstanceServer::Accept(LocalListener& listener, Clock::time_point now) {
    // While resting nothing is accepted; the first call at or after the rest's end clears it.
    if (restUntil_ && now < *restUntil_) return {};
    restUntil_.reset();
    const Held before = HeldNow();
    std::vector<std::string> taken;
    for (int i = 0; i < kAcceptsPerCall; ++i) {
        LocalListener::Accepted a = listener.Accept();
        // Running out of descriptors starts a rest of kRestWithoutDescriptors from now, which the
        // caller reads through RestingUntil.
        if (a.state == LocalListener::Accepted::State::OutOfDescriptors) {
            // The pending connection keeps the listener readable: asked
            // again at once, it would fail again at once.
            restUntil_ = now + kRestWithoutDescriptors;
            if (!saidOutOfDescriptors_)
                LogLine("本地套接字: 没有可用的文件描述符, 暂停接受新的连接, 每次 " +
                        std::to_string(kRestWithoutDescriptors.count()) + " 毫秒, 直到又有空余");
            saidOutOfDescriptors_ = true;
        }
        if (!a) break;
        // A successful accept ends the run of shortages, so the next shortage is logged again.
        saidOutOfDescriptors_ = false;
        if (PeerUid(a.fd.get()) != ::getuid()) {
            LogLine("本地套接字: 拒绝了另一个用户的连接");
            continue;
        }
        Take(std::move(a.fd), now, taken);
    }
    return ChangesSince(before, std::move(taken));
}

InstanceServer::Changes InstanceServer::Watch(UniqueFd fd, Clock::time_point now) {
    const Held before = HeldNow();
    std::vector<std::string> taken;
    Take(std::move(fd), now, taken);
    return ChangesSince(before, std::move(taken));
}

InstanceServer::Changes InstanceServer::Read(int fd) {
    const auto c = std::find_if(connections_.begin(), connections_.end(), [&](const auto& c) { return c->fd.get() == fd; });
    if (c == connections_.end()) return {};
    const Held before = HeldNow();
    std::vector<std::string> taken;
    if (ReadMessage(**c, taken)) connections_.erase(c);
    return ChangesSince(before, std::move(taken));
}

InstanceServer::Changes InstanceServer::Expire(Clock::time_point now) {
    const Held before = HeldNow();
    // A deadline equal to now counts as expired, so a call at exactly NextExpiry() ends that
    // connection.
    connections_.remove_if([&](const auto& c) { return c->deadline <= now; });
    return ChangesSince(before, {});
}

std::optional<InstanceServer::Clock::time_point> InstanceServer::NextExpiry() const {
    if (connections_.empty()) return std::nullopt;
    return (*std::min_element(connections_.begin(), connections_.end(),
                              [](const auto& a, const auto& b) { return a->deadline < b->deadline; }))
        ->deadline;
}

} // namespace tav
