// The channel between the program's instances over real sockets in a
// temporary folder: the running instance's server driven with the times
// it is given, and later starts as raw clients or through HandOverPath
// (from a second thread where the server must answer meanwhile).
#include "core/app/instance_channel.h"

#include "core/app/instance_message.h"
#include "core/base/ui.h"
#include "support/no_descriptors_left.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <gtest/gtest.h>

namespace tav {
namespace {

using namespace std::chrono_literals;
using Clock = InstanceServer::Clock;

std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// What has arrived on a client's end: its bytes, and "|" once the server
// has hung up.
std::string Arrived(int fd) {
    std::string all;
    uint8_t buffer[64];
    for (;;) {
        const ReadResult read = ReadAvailable(fd, buffer);
        if (read.state == ReadState::Nothing) return all;
        if (read.state == ReadState::Closed) return all + "|";
        all.append(reinterpret_cast<const char*>(buffer), read.size);
    }
}

// Waits until fd is readable; the bound only keeps a broken test from
// hanging.
bool Readable(int fd) {
    pollfd watched{fd, POLLIN, 0};
    return ::poll(&watched, 1, 20000) == 1;
}

class Channel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(listener.state(), LocalListener::State::Listening);
        test::Ui().reset();
    }
    UniqueFd Connect() { return ConnectLocal(path, 1000); }
    test::TempDir dir;
    const std::string path = dir.file("s");
    LocalListener listener{path, 1000};
    InstanceServer server;
    const Clock::time_point t0 = Clock::now();
};

// A message that has arrived by the time the connection is taken: the path
// is taken at once, the start gets the receipt and the hang-up, and
// nothing stays to be watched. One that arrives later is taken when its
// connection is read.
TEST_F(Channel, APathIsTakenWithAReceiptAndAHangUp) {
    const UniqueFd start = Connect();
    ASSERT_TRUE(WriteAllLocal(start.get(), Bytes(InstanceMessage("/a/b.mvd")), 1000));
    InstanceServer::Changes c = server.Accept(listener, t0);
    EXPECT_EQ(c.taken, std::vector<std::string>{"/a/b.mvd"});
    EXPECT_TRUE(c.added.empty());
    EXPECT_TRUE(c.ended.empty());
    EXPECT_EQ(Arrived(start.get()), "\n|");
    EXPECT_EQ(server.size(), 0u);

    const UniqueFd later = Connect();
    c = server.Accept(listener, t0);
    ASSERT_EQ(c.added.size(), 1u);
    EXPECT_TRUE(c.taken.empty());
    ASSERT_TRUE(WriteAllLocal(later.get(), Bytes("/c/"), 1000));
    ASSERT_TRUE(Readable(c.added[0]));
    EXPECT_TRUE(server.Read(c.added[0]).taken.empty());
    ASSERT_TRUE(WriteAllLocal(later.get(), Bytes("d.mvd\n"), 1000));
    ASSERT_TRUE(Readable(c.added[0]));
    const InstanceServer::Changes read = server.Read(c.added[0]);
    EXPECT_EQ(read.taken, std::vector<std::string>{"/c/d.mvd"});
    EXPECT_EQ(read.ended, c.added);
    EXPECT_EQ(Arrived(later.get()), "\n|");
    EXPECT_FALSE(server.NextExpiry());
}

// A start that gave up waiting (its end closed) before its message was
// read hands nothing over: no receipt can reach it. A message that is no
// path is refused with a hang-up and no receipt.
TEST_F(Channel, NothingIsTakenFromAStartThatGaveUpOrSentNoPath) {
    {
        const UniqueFd gone = Connect();
        ASSERT_TRUE(WriteAllLocal(gone.get(), Bytes(InstanceMessage("/a/b.mvd")), 1000));
    }
    const UniqueFd relative = Connect();
    ASSERT_TRUE(WriteAllLocal(relative.get(), Bytes("a/b.mvd\n"), 1000));
    const InstanceServer::Changes c = server.Accept(listener, t0);
    EXPECT_TRUE(c.taken.empty());
    EXPECT_TRUE(c.added.empty());
    EXPECT_EQ(Arrived(relative.get()), "|");
    EXPECT_EQ(server.size(), 0u);
}

// A connection ends when its time is out, whatever it sent: one that sent
// nothing and one that sent half a path. Each ends at its own time.
TEST_F(Channel, EachConnectionEndsWhenItsTimeIsOut) {
    const UniqueFd silent = Connect();
    const InstanceServer::Changes first = server.Accept(listener, t0);
    ASSERT_EQ(first.added.size(), 1u);
    const UniqueFd half = Connect();
    ASSERT_TRUE(WriteAllLocal(half.get(), Bytes("/half/way"), 1000));
    const InstanceServer::Changes second = server.Accept(listener, t0 + 1s);
    ASSERT_EQ(second.added.size(), 1u);
    EXPECT_EQ(server.NextExpiry(), t0 + InstanceServer::kConnectionLimit);

    InstanceServer::Changes c = server.Expire(t0 + InstanceServer::kConnectionLimit - 1ms);
    EXPECT_TRUE(c.ended.empty());
    EXPECT_EQ(Arrived(silent.get()), "");
    c = server.Expire(t0 + InstanceServer::kConnectionLimit);
    EXPECT_EQ(c.ended, first.added);
    EXPECT_EQ(Arrived(silent.get()), "|");
    EXPECT_EQ(Arrived(half.get()), "");
    EXPECT_EQ(server.NextExpiry(), t0 + 1s + InstanceServer::kConnectionLimit);
    c = server.Expire(t0 + 1s + InstanceServer::kConnectionLimit);
    EXPECT_EQ(c.ended, second.added);
    EXPECT_TRUE(c.taken.empty());
    EXPECT_EQ(Arrived(half.get()), "|");
    EXPECT_FALSE(server.NextExpiry());
}

// Past the most connections held at once, each new one ends the oldest:
// silent connections cannot use up the descriptors, and the start that
// comes after them is heard.
TEST_F(Channel, PastTheMostConnectionsTheOldestEnds) {
    std::vector<UniqueFd> silent;
    std::vector<int> watched;
    for (size_t i = 0; i < InstanceServer::kMaxConnections + 2; ++i) {
        silent.push_back(Connect());
        const InstanceServer::Changes c = server.Accept(listener, t0);
        for (int fd : c.ended) std::erase(watched, fd);
        watched.insert(watched.end(), c.added.begin(), c.added.end());
        EXPECT_LE(server.size(), InstanceServer::kMaxConnections);
    }
    EXPECT_EQ(watched.size(), InstanceServer::kMaxConnections);
    EXPECT_EQ(Arrived(silent[0].get()), "|");
    EXPECT_EQ(Arrived(silent[1].get()), "|");
    for (size_t i = 2; i < silent.size(); ++i) EXPECT_EQ(Arrived(silent[i].get()), "") << i;
    const UniqueFd start = Connect();
    ASSERT_TRUE(WriteAllLocal(start.get(), Bytes(InstanceMessage("/after/them.mvd")), 1000));
    EXPECT_EQ(server.Accept(listener, t0).taken, std::vector<std::string>{"/after/them.mvd"});
}

// With no descriptor left, the pending connection stays pending and the
// listener rests: asked again before the rest is over it takes nothing,
// and the log has one line for the whole time, however often the rest is
// taken again. Once descriptors are free the start is heard.
TEST_F(Channel, WithoutDescriptorsTheListenerRestsAndSaysSoOnce) {
    const UniqueFd start = Connect();
    ASSERT_TRUE(WriteAllLocal(start.get(), Bytes(InstanceMessage("/waiting.mvd")), 1000));
    // The sanitizers check the object of a virtual call, the log's among
    // them, with descriptors of their own the first time they meet it: it
    // is met once before none are left.
    LogLine("");
    test::Ui().reset();
    {
        const test::NoDescriptorsLeft full;
        const InstanceServer::Changes c = server.Accept(listener, t0);
        EXPECT_TRUE(c.taken.empty() && c.added.empty());
        EXPECT_EQ(server.RestingUntil(), t0 + InstanceServer::kRestWithoutDescriptors);
        EXPECT_TRUE(server.Accept(listener, t0 + InstanceServer::kRestWithoutDescriptors - 1ms).taken.empty());
        EXPECT_TRUE(server.Accept(listener, t0 + InstanceServer::kRestWithoutDescriptors).taken.empty());
        EXPECT_EQ(server.RestingUntil(), t0 + 2 * InstanceServer::kRestWithoutDescriptors);
    }
    ASSERT_EQ(test::Ui().logged.size(), 1u);
    EXPECT_NE(test::Ui().logged[0].find("没有可用的文件描述符"), std::string::npos) << test::Ui().logged[0];
    EXPECT_TRUE(server.Accept(listener, t0 + InstanceServer::kRestWithoutDescriptors).taken.empty());
    const InstanceServer::Changes c = server.Accept(listener, t0 + 2 * InstanceServer::kRestWithoutDescriptors);
    EXPECT_EQ(c.taken, std::vector<std::string>{"/waiting.mvd"});
    EXPECT_FALSE(server.RestingUntil());
    EXPECT_EQ(Arrived(start.get()), "\n|");
    EXPECT_EQ(test::Ui().logged.size(), 1u);
}

// A hand-over counts as taken only when the receipt came: not when nobody
// listens, when the listener never takes the connection, or when it reads
// the path and hangs up without a receipt; and it is taken when the
// server answers.
TEST_F(Channel, AHandOverIsTakenOnlyWithTheReceipt) {
    EXPECT_EQ(HandOverPath(dir.file("nobody"), "/x.mvd", 100, 100), HandOver::NobodyListens);
    // The listener never takes it: the start gives up when its time is out.
    EXPECT_EQ(HandOverPath(path, "/x.mvd", 1000, 100), HandOver::NotTaken);

    std::atomic<HandOver> result = HandOver::NobodyListens;
    std::thread refused([&] { result = HandOverPath(path, "/y.mvd", 1000, 20000); });
    // The connection the start before left behind, then this one's.
    for (int n = 0; n < 2; ++n) {
        ASSERT_TRUE(Readable(listener.fd()));
        UniqueFd fd = listener.Accept().fd;
        ASSERT_TRUE(fd);
        if (n == 0) continue;
        ASSERT_TRUE(Readable(fd.get()));
        EXPECT_EQ(Arrived(fd.get()), "/y.mvd\n");
    }
    refused.join();
    EXPECT_EQ(result, HandOver::NotTaken);

    std::thread taken([&] { result = HandOverPath(path, "/z.mvd", 1000, 20000); });
    ASSERT_TRUE(Readable(listener.fd()));
    InstanceServer::Changes c = server.Accept(listener, Clock::now());
    std::vector<std::string> paths = c.taken;
    // Taken before its message had come: read as it comes.
    for (int fd : c.added) {
        while (server.size() != 0 && Readable(fd)) {
            const InstanceServer::Changes read = server.Read(fd);
            paths.insert(paths.end(), read.taken.begin(), read.taken.end());
        }
    }
    taken.join();
    EXPECT_EQ(paths, std::vector<std::string>{"/z.mvd"});
    EXPECT_EQ(result, HandOver::Taken);
}

} // namespace
} // namespace tav
