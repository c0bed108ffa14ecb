#pragma once
// The entry point of the fuzz target of the channel between the program's
// instances, shared with the test that replays its seed corpus: the
// running instance's side (InstanceServer) reading a real socket pair as
// the program reads a connection, the start's side sending the input. The
// input's first byte sets the size of the pieces the rest arrives in (1 to
// 256 bytes, each read before the next is sent); the low bit of its second
// byte says whether the start then shuts its side for writing. A path is
// taken, with the receipt, exactly when the bytes sent read as a message
// in one piece; every connection ends, and none before its time unless it
// is over; anything else is a fault (std::logic_error).

#include "core/app/instance_channel.h"
#include "core/app/instance_message.h"

#include <sys/socket.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tav::fuzz {

// Returns whether a path was taken.
inline bool InstanceChannelEntry(const uint8_t* data, size_t size) {
    if (size < 2) return false;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0)
        throw std::logic_error("no socket pair");
    const UniqueFd start(ends[0]);
    const int fd = ends[1];
    // The times are the server's to be given: any start will do.
    const InstanceServer::Clock::time_point t0{};
    InstanceServer server;
    std::vector<std::string> taken;
    const auto follow = [&](const InstanceServer::Changes& c) { taken.insert(taken.end(), c.taken.begin(), c.taken.end()); };
    follow(server.Watch(UniqueFd(fd), t0));
    const size_t piece = size_t(data[0]) + 1;
    std::string sent;
    for (size_t at = 2; at < size && server.size() != 0; at += piece) {
        const size_t n = std::min(piece, size - at);
        const ssize_t written = ::send(start.get(), data + at, n, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written <= 0) throw std::logic_error("a piece could not be sent to a connection still held");
        sent.append(reinterpret_cast<const char*>(data + at), size_t(written));
        follow(server.Read(fd));
    }
    if ((data[1] & 1) != 0 && server.size() != 0) {
        ::shutdown(start.get(), SHUT_WR);
        follow(server.Read(fd));
    }
    if (server.size() != 0) {
        if (!server.Expire(t0 + InstanceServer::kConnectionLimit - std::chrono::milliseconds(1)).ended.empty())
            throw std::logic_error("a connection ended before its time");
        server.Expire(t0 + InstanceServer::kConnectionLimit);
        if (server.size() != 0) throw std::logic_error("a connection outlived its time");
    }
    // What reached the start: the receipt, if any, then the hang-up.
    std::string reply;
    for (;;) {
        uint8_t bytes[16];
        const ReadResult read = ReadAvailable(start.get(), bytes);
        if (read.state == ReadState::Closed) break;
        if (read.state == ReadState::Nothing) throw std::logic_error("the server never hung up");
        reply.append(reinterpret_cast<const char*>(bytes), read.size);
    }
    InstanceMessageReader whole;
    whole.take({reinterpret_cast<const uint8_t*>(sent.data()), sent.size()});
    if (whole.state() == InstanceMessageReader::State::Complete) {
        if (taken != std::vector<std::string>{whole.path()}) throw std::logic_error("a path sent was not taken as sent");
        if (reply != std::string(1, kInstanceReceipt)) throw std::logic_error("a path taken without its receipt");
        return true;
    }
    if (!taken.empty()) throw std::logic_error("a path taken from what is no message");
    if (!reply.empty()) throw std::logic_error("a receipt for no path");
    return false;
}

} // namespace tav::fuzz
