// Unix-domain sockets with real sockets in a temporary folder, both ends in
// this process (the large write from a second thread).
#include "core/platform/local_socket.h"

#include "support/scripted_ui.h"
#include "support/test_paths.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <gtest/gtest.h>

namespace tav {
namespace {

namespace fs = std::filesystem;

std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

bool Blocks(int fd) { return (::fcntl(fd, F_GETFL) & O_NONBLOCK) == 0; }
bool ClosesOnExec(int fd) { return (::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0; }

// Waits until fd is readable; the bound only keeps a broken test from
// hanging.
bool Readable(int fd) {
    pollfd watched{fd, POLLIN, 0};
    return ::poll(&watched, 1, 20000) == 1;
}

// Everything that arrives on fd until its peer hangs up, read in pieces of
// at most piece bytes.
std::string ReadToHangUp(int fd, size_t piece) {
    std::string all;
    std::vector<uint8_t> buffer(piece);
    for (;;) {
        const ReadResult read = ReadAvailable(fd, buffer);
        if (read.state == ReadState::Closed) return all;
        if (read.state == ReadState::Read) all.append(reinterpret_cast<const char*>(buffer.data()), read.size);
        else if (!Readable(fd)) return all + "<nothing more arrived>";
    }
}

// A socket file at path whose listener is gone (bound, and listening when
// listens is set, then closed), as an instance that died leaves it.
void LeaveStaleSocket(const std::string& path, bool listens) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    if (listens) {
        ASSERT_EQ(::listen(fd, 1), 0);
    }
    ::close(fd);
    ASSERT_TRUE(fs::is_socket(path));
}

// A listener in a folder of its own and one connection to it, both ends
// taken.
class LocalConnection : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(listener.state(), LocalListener::State::Listening);
        client = ConnectLocal(path, 1000);
        ASSERT_TRUE(client);
        server = listener.Accept().fd;
        ASSERT_TRUE(server);
    }
    test::TempDir dir;
    const std::string path = dir.file("s");
    LocalListener listener{path, 1000};
    UniqueFd client, server;
};

TEST_F(LocalConnection, BytesGoBothWaysAndAHangUpIsSeen) {
    for (int fd : {listener.fd(), client.get(), server.get()}) {
        EXPECT_FALSE(Blocks(fd));
        EXPECT_TRUE(ClosesOnExec(fd));
    }
    EXPECT_EQ(PeerUid(client.get()), ::getuid());
    EXPECT_EQ(PeerUid(server.get()), ::getuid());
    EXPECT_EQ(PeerUid(-1), std::nullopt);

    ASSERT_TRUE(WriteAllLocal(server.get(), Bytes("ok"), 1000));
    ASSERT_TRUE(WriteAllLocal(client.get(), Bytes("/home/user/library.mvd\n"), 1000));
    // The server is still there: no hang-up yet, only its bytes.
    EXPECT_FALSE(WaitForHangUp(client.get(), 0));
    client.reset();
    EXPECT_EQ(ReadToHangUp(server.get(), 64), "/home/user/library.mvd\n");

    UniqueFd second = ConnectLocal(path, 1000);
    ASSERT_TRUE(second);
    UniqueFd secondServer = listener.Accept().fd;
    ASSERT_TRUE(secondServer);
    EXPECT_FALSE(WaitForHangUp(second.get(), 0));
    ASSERT_TRUE(WriteAllLocal(secondServer.get(), Bytes("dropped"), 1000));
    secondServer.reset();
    EXPECT_TRUE(WaitForHangUp(second.get(), 1000));
}

TEST(LocalSocket, TheSocketFileIsOnlyTheUsersWhateverTheUmask) {
    test::TempDir dir;
    const mode_t old = ::umask(0);
    LocalListener listener(dir.file("s"), 1000);
    ::umask(old);
    ASSERT_EQ(listener.state(), LocalListener::State::Listening);
    struct stat st {};
    ASSERT_EQ(::lstat(dir.file("s").c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// A socket file nobody answers on is replaced by a new listener, which then
// takes connections.
TEST(LocalListener, ReplacesASocketFileLeftByAListenerThatIsGone) {
    for (bool listened : {true, false}) {
        test::TempDir dir;
        const std::string path = dir.file("s");
        LeaveStaleSocket(path, listened);
        EXPECT_FALSE(ConnectLocal(path, 1000)) << "the left socket answered";
        LocalListener listener(path, 1000);
        ASSERT_EQ(listener.state(), LocalListener::State::Listening) << listened;
        UniqueFd client = ConnectLocal(path, 1000);
        ASSERT_TRUE(client) << listened;
        EXPECT_TRUE(listener.Accept()) << listened;
    }
}

TEST(LocalListener, KeepsOffThePathOfALiveListener) {
    test::TempDir dir;
    const std::string path = dir.file("s");
    LocalListener first(path, 1000);
    ASSERT_EQ(first.state(), LocalListener::State::Listening);
    {
        LocalListener second(path, 1000);
        EXPECT_EQ(second.state(), LocalListener::State::InUse);
        EXPECT_EQ(second.fd(), -1);
        // The probe's connection is pending at the first: it is taken and
        // hung up at once.
        EXPECT_TRUE(first.Accept());
    }
    // The first keeps its socket file and takes connections.
    UniqueFd client = ConnectLocal(path, 1000);
    ASSERT_TRUE(client);
    EXPECT_TRUE(first.Accept());
}

TEST(LocalListener, RemovesOnlyItsOwnSocketFileWhenItGoes) {
    test::TempDir dir;
    const std::string path = dir.file("s");
    {
        LocalListener alone(path, 1000);
        ASSERT_TRUE(fs::is_socket(path));
    }
    EXPECT_FALSE(fs::exists(path));

    auto replaced = std::make_unique<LocalListener>(path, 1000);
    ASSERT_EQ(replaced->state(), LocalListener::State::Listening);
    fs::remove(path);
    LocalListener replacing(path, 1000);
    ASSERT_EQ(replacing.state(), LocalListener::State::Listening);
    replaced.reset();
    ASSERT_TRUE(fs::is_socket(path));
    UniqueFd client = ConnectLocal(path, 1000);
    ASSERT_TRUE(client);
    EXPECT_TRUE(replacing.Accept());
}

TEST(LocalSocket, APathTheAddressCannotHoldIsRefusedAndLogged) {
    // sun_path holds 108 bytes on Linux, its terminating NUL included.
    EXPECT_EQ(MaxLocalSocketPath(), 107u);
    test::TempDir dir;
    ASSERT_LT(dir.path().size() + 2, MaxLocalSocketPath()) << "temporary folder too deep for this test";
    const auto ofLength = [&](size_t length) {
        return dir.path() + "/" + std::string(length - dir.path().size() - 1, 'x');
    };

    const std::string longest = ofLength(107);
    LocalListener fits(longest, 1000);
    ASSERT_EQ(fits.state(), LocalListener::State::Listening);
    EXPECT_TRUE(ConnectLocal(longest, 1000));

    const std::string nul = dir.file("a") + std::string(1, '\0') + "b";
    const std::pair<std::string, const char*> cases[] = {
        {ofLength(108), "过长"}, {ofLength(400), "过长"}, {"", "无效"}, {nul, "无效"}};
    for (const auto& [path, reason] : cases) {
        test::Ui().reset();
        LocalListener listener(path, 1000);
        EXPECT_EQ(listener.state(), LocalListener::State::Failed) << path.size();
        EXPECT_EQ(listener.fd(), -1);
        EXPECT_FALSE(ConnectLocal(path, 1000)) << path.size();
        ASSERT_EQ(test::Ui().logged.size(), 2u) << path.size();
        for (const std::string& line : test::Ui().logged) EXPECT_NE(line.find(reason), std::string::npos) << line;
    }
    // Nothing was made in the folder under a shortened name.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// The running instance takes each connection and reads only what has
// arrived: a client that connects and writes nothing holds up neither the
// next connection nor the reading of another client's message.
TEST(LocalSocket, AClientThatWritesNothingHoldsUpNoOtherClient) {
    test::TempDir dir;
    const std::string path = dir.file("s");
    LocalListener listener(path, 1000);
    ASSERT_EQ(listener.state(), LocalListener::State::Listening);
    // Were these to block, the calls below would wait for ever.
    ASSERT_FALSE(Blocks(listener.fd()));
    EXPECT_FALSE(listener.Accept()) << "no connection was pending";

    UniqueFd silent = ConnectLocal(path, 1000);
    UniqueFd talker = ConnectLocal(path, 1000);
    ASSERT_TRUE(silent && talker);
    ASSERT_TRUE(WriteAllLocal(talker.get(), Bytes("/a/b.mvd\n"), 1000));
    UniqueFd fromSilent = listener.Accept().fd;
    UniqueFd fromTalker = listener.Accept().fd;
    ASSERT_TRUE(fromSilent && fromTalker);
    EXPECT_FALSE(listener.Accept());
    ASSERT_FALSE(Blocks(fromSilent.get()));

    uint8_t buffer[64];
    EXPECT_EQ(ReadAvailable(fromSilent.get(), buffer).state, ReadState::Nothing);
    const ReadResult read = ReadAvailable(fromTalker.get(), buffer);
    ASSERT_EQ(read.state, ReadState::Read);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), read.size), "/a/b.mvd\n");
    EXPECT_EQ(ReadAvailable(fromSilent.get(), buffer).state, ReadState::Nothing);
    silent.reset();
    EXPECT_EQ(ReadAvailable(fromSilent.get(), buffer).state, ReadState::Closed);
}

// Far more than the socket holds at once: the writer goes on piece by piece
// as the reader makes room, and every byte arrives in order.
TEST_F(LocalConnection, ALargeWriteArrivesWholeThroughASlowReader) {
    std::string data(size_t(8) << 20, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = char((i * 131) ^ (i >> 13));
    std::atomic<bool> written = false;
    std::thread writer([&] {
        written = WriteAllLocal(client.get(), Bytes(data), 120000);
        client.reset();
    });
    const std::string arrived = ReadToHangUp(server.get(), 1000);
    writer.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(arrived.size(), data.size());
    EXPECT_TRUE(arrived == data) << "the bytes arrived changed";
}

// Writing to a peer that hung up fails, and no SIGPIPE ends the program.
TEST_F(LocalConnection, WritingToAPeerThatHungUpFails) {
    server.reset();
    EXPECT_FALSE(WriteAllLocal(client.get(), Bytes(std::string(size_t(1) << 20, 'x')), 1000));
    EXPECT_TRUE(WaitForHangUp(client.get(), 0));
}

// Nobody listening is an ordinary answer: no connection, nothing logged.
TEST(ConnectLocal, NobodyListeningGivesNoConnectionAndNoLogLine) {
    test::TempDir dir;
    LeaveStaleSocket(dir.file("stale"), true);
    test::Ui().reset();
    for (const std::string& path : {dir.file("missing"), dir.file("stale")})
        EXPECT_FALSE(ConnectLocal(path, 1000)) << path;
    EXPECT_TRUE(test::Ui().logged.empty());
}

// A listener whose queue of connections is full takes none until it
// accepts one: a connection tried meanwhile gives up when its time runs
// out, and one tried after the accept gets through.
TEST(ConnectLocal, AListenerWithAFullQueueIsGivenUpOnWhenTheTimeRunsOut) {
    test::TempDir dir;
    const std::string path = dir.file("s");
    const UniqueFd busy(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(::bind(busy.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(busy.get(), 0), 0);
    std::vector<UniqueFd> queued;
    while (queued.size() < 100) {
        UniqueFd fd = ConnectLocal(path, 0);
        if (!fd) break;
        queued.push_back(std::move(fd));
    }
    ASSERT_LT(queued.size(), 100u) << "the queue never filled";
    test::Ui().reset();
    EXPECT_FALSE(ConnectLocal(path, 50));
    EXPECT_TRUE(test::Ui().logged.empty());
    UniqueFd accepted(::accept(busy.get(), nullptr, nullptr));
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(ConnectLocal(path, 1000));
}

} // namespace
} // namespace tav
