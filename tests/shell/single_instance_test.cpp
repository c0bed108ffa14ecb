// One running instance per user: a second start of the real program hands
// its file to the first, which opens it. Both are real processes, headless,
// with their own temporary XDG and socket folders.
#include "support/library_fixture.h"
#include "program_process.h"
#include "shell/single_instance.h"
#include "core/app/instance_channel.h"
#include "core/app/instance_message.h"
#include "core/platform/local_socket.h"
#include "support/no_descriptors_left.h"
#include "support/scripted_ui.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tav {
namespace {

class SecondStart : public test::ProgramProcessTest {
protected:
    void TearDown() override {
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished(5000);
        }
    }

    QProcess first;
};

TEST_F(SecondStart, HandsItsLibraryToTheRunningInstanceAndEnds) {
    SetProgramDir(TAVRIN_PROGRAM_DIR);
    const std::string lib = dir.file("handed.mvd");
    test::LibraryMaker(lib).AddClass(-1, "X");
    const QString socket = QString::fromStdString(dir.path()) + QString("/Tavrin-%1").arg(::getuid());

    first.setProcessEnvironment(env);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(socket); })) << "first instance did not listen";

    // A relative path: the second start makes it absolute before it hands
    // it over.
    QProcess second;
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(QString::fromStdString(dir.path()));
    second.start(program, {"handed.mvd"});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    EXPECT_TRUE(WaitFor([&] { return LastFile() == lib; })) << "lastfile: " << LastFile();
    EXPECT_EQ(first.state(), QProcess::Running);
}

// ---- Where the socket lives and whom it trusts --------------------------------

namespace fs = std::filesystem;

// Sets (or, with nullptr, unsets) an environment variable for the life of
// the object.
class UseEnv {
public:
    UseEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~UseEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
private:
    const char* name_;
    std::optional<std::string> old_;
};

class SocketFolder : public ::testing::Test {
protected:
    std::string Own() const { return cache.path() + "/tavrin-runtime"; }
    std::string SharedTemp() const { return tmp.path() + "/tavrin-" + std::to_string(::getuid()); }
    test::TempDir runtime, tmp, cache;
    UseEnv useTmp{"TMPDIR", tmp.path().c_str()};
    UseEnv useCache{"XDG_CACHE_HOME", cache.path().c_str()};
};

TEST_F(SocketFolder, SocketLivesInTheUsersRuntimeFolder) {
    UseEnv env("XDG_RUNTIME_DIR", runtime.path().c_str());
    EXPECT_EQ(SingleInstance::ServerName().toStdString(), runtime.path() + "/Tavrin-" + std::to_string(::getuid()));
}

// Without a runtime folder that only the user can enter, the program makes
// a folder of its own under the user's cache folder, mode 0700.
TEST_F(SocketFolder, WithoutAPrivateRuntimeFolderAFolderOfItsOwnIsMade) {
    fs::permissions(runtime.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    for (const char* value : {static_cast<const char*>(nullptr), "", runtime.path().c_str()}) {
        UseEnv env("XDG_RUNTIME_DIR", value);
        EXPECT_EQ(SingleInstance::ServerName().toStdString(), Own() + "/Tavrin-" + std::to_string(::getuid()));
        EXPECT_EQ(fs::status(Own()).permissions(), fs::perms::owner_all);
    }
}

// Another local user who makes the program's folder in the shared
// temporary folder first changes nothing: the fallback lies in the user's
// own folder, and a second start still hands its library over.
TEST_F(SocketFolder, AFolderTakenFirstInTheSharedTemporaryFolderDoesNotStopTheHandOver) {
    UseEnv env("XDG_RUNTIME_DIR", nullptr);
    fs::create_directory(SharedTemp());
    fs::permissions(SharedTemp(), fs::perms::all);
    SingleInstance running;
    ASSERT_TRUE(running.Listen());
    EXPECT_EQ(SingleInstance::ServerName().toStdString(), Own() + "/Tavrin-" + std::to_string(::getuid()));
    QString received;
    QObject::connect(&running, &SingleInstance::PathReceived, [&](const QString& p) { received = p; });
    std::atomic<bool> finished = false;
    bool handed = false;
    std::thread second([&] {
        handed = SingleInstance::HandOff("/some/library.mvd");
        finished = true;
    });
    // The running instance answers from this thread's events.
    while (!finished || received.isEmpty()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (finished && !handed) break;
    }
    second.join();
    EXPECT_TRUE(handed);
    EXPECT_EQ(received, "/some/library.mvd");
    EXPECT_TRUE(fs::is_empty(SharedTemp()));
}

// A fallback folder that is not the user's private one (open to others, a
// symbolic link, another user's) is never used: the program runs alone,
// handing nothing over and listening nowhere.
TEST_F(SocketFolder, FolderTakenFirstIsNeverUsed) {
    UseEnv env("XDG_RUNTIME_DIR", nullptr);
    const std::string elsewhere = tmp.file("elsewhere");
    fs::create_directory(elsewhere);
    std::vector<std::function<void()>> takers = {
        [&] {
            fs::create_directory(Own());
            fs::permissions(Own(), fs::perms::all);
        },
        [&] { fs::create_directory_symlink(elsewhere, Own()); },
    };
    if (::getuid() == 0) takers.push_back([&] {
        fs::create_directory(Own());
        fs::permissions(Own(), fs::perms::owner_all);
        ASSERT_EQ(::chown(Own().c_str(), 65534, 65534), 0);
    });
    for (const auto& take : takers) {
        fs::remove(Own());
        take();
        EXPECT_TRUE(SingleInstance::ServerName().isEmpty());
        EXPECT_FALSE(SingleInstance::HandOff("/some/library.mvd"));
        SingleInstance alone;
        EXPECT_TRUE(alone.Listen());
        EXPECT_TRUE(fs::is_empty(elsewhere));
    }
}

// ---- What the running instance does with its connections -------------------

sockaddr_un SocketAddress(const std::string& path) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
    return a;
}

class RunningInstance : public ::testing::Test {
protected:
    // Lets the running instance answer until done() holds; false when it
    // never came to.
    template <class Done>
    static bool AnswerUntil(Done done) {
        QDeadlineTimer deadline(20000);
        while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }
    // A later start in another thread; true when it handed path over.
    bool HandOffFromAnotherStart(const QString& path) {
        std::atomic<bool> finished = false;
        bool handed = false;
        std::thread second([&] {
            handed = SingleInstance::HandOff(path);
            finished = true;
        });
        AnswerUntil([&] { return finished.load(); });
        second.join();
        return handed;
    }
    test::TempDir runtime;
    UseEnv env{"XDG_RUNTIME_DIR", runtime.path().c_str()};
};

// A start that connects and sends nothing holds up neither the window's
// thread nor the starts that follow it.
TEST_F(RunningInstance, AStartThatSendsNothingHoldsUpNoOtherStart) {
    SingleInstance instance;
    ASSERT_TRUE(instance.Listen());
    QStringList received;
    QObject::connect(&instance, &SingleInstance::PathReceived, [&](const QString& p) { received << p; });
    const UniqueFd silent = ConnectLocal(SingleInstance::ServerName().toStdString(), 1000);
    ASSERT_TRUE(silent);
    EXPECT_TRUE(HandOffFromAnotherStart("/first/library.mvd"));
    EXPECT_TRUE(HandOffFromAnotherStart(""));
    EXPECT_EQ(received, QStringList({"/first/library.mvd", ""}));
    // The silent start is still connected, waiting to be heard.
    QCoreApplication::processEvents();
    EXPECT_FALSE(WaitForHangUp(silent.get(), 0));
}

// A message that is no path is refused: the instance hangs up and opens
// nothing. A start that hangs up before its message is complete is let go
// the same way.
TEST_F(RunningInstance, AMessageThatIsNoPathIsRefusedWithAHangUp) {
    SingleInstance instance;
    ASSERT_TRUE(instance.Listen());
    int received = 0;
    QObject::connect(&instance, &SingleInstance::PathReceived, [&] { ++received; });
    const std::string name = SingleInstance::ServerName().toStdString();
    const std::string messages[] = {"relative/library.mvd\n", std::string(70000, '/'), "/no/newline"};
    for (const std::string& message : messages) {
        UniqueFd start = ConnectLocal(name, 1000);
        ASSERT_TRUE(start);
        const std::span bytes(reinterpret_cast<const uint8_t*>(message.data()), message.size());
        ASSERT_TRUE(WriteAllLocal(start.get(), bytes, 1000));
        if (message.back() != '\n' && message.size() < kMaxInstanceMessage) ::shutdown(start.get(), SHUT_WR);
        EXPECT_TRUE(AnswerUntil([&] { return WaitForHangUp(start.get(), 0); })) << message.substr(0, 20);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(received, 0);
}

// Silent starts past the most connections held at once: the oldest is let
// go as each new one comes, so they cannot use up the descriptors, and a
// start after them still hands its path over.
TEST_F(RunningInstance, SilentStartsPastTheMostLetTheOldestGo) {
    SingleInstance instance;
    ASSERT_TRUE(instance.Listen());
    QStringList received;
    QObject::connect(&instance, &SingleInstance::PathReceived, [&](const QString& p) { received << p; });
    std::vector<UniqueFd> silent;
    for (size_t i = 0; i <= InstanceServer::kMaxConnections; ++i) {
        silent.push_back(ConnectLocal(SingleInstance::ServerName().toStdString(), 1000));
        ASSERT_TRUE(silent.back());
    }
    EXPECT_TRUE(AnswerUntil([&] { return WaitForHangUp(silent.front().get(), 0); }));
    for (size_t i = 1; i < silent.size(); ++i) EXPECT_FALSE(WaitForHangUp(silent[i].get(), 0)) << i;
    EXPECT_TRUE(HandOffFromAnotherStart("/after/them.mvd"));
    EXPECT_EQ(received, QStringList{"/after/them.mvd"});
}

// With no descriptor left for a pending start, the running instance does
// not ask for it again at every turn of its event loop: one log line, not
// one per turn.
TEST_F(RunningInstance, WithoutDescriptorsTheListenerRestsInsteadOfSpinning) {
    SingleInstance instance;
    ASSERT_TRUE(instance.Listen());
    const UniqueFd pending = ConnectLocal(SingleInstance::ServerName().toStdString(), 1000);
    ASSERT_TRUE(pending);
    test::Ui().reset();
    {
        const test::NoDescriptorsLeft full;
        for (int turn = 0; turn < 200; ++turn) QCoreApplication::processEvents();
    }
    ASSERT_EQ(test::Ui().logged.size(), 1u);
    EXPECT_NE(test::Ui().logged[0].find("没有可用的文件描述符"), std::string::npos) << test::Ui().logged[0];
}

// A hand-over is reported only when the running instance took the path:
// not when the one listening reads it and hangs up without the receipt.
TEST_F(RunningInstance, AHandOverIsReportedOnlyWhenTaken) {
    const std::string name = SingleInstance::ServerName().toStdString();
    LocalListener listening(name, 1000);
    ASSERT_EQ(listening.state(), LocalListener::State::Listening);
    std::string got;
    std::thread reader([&] {
        pollfd waiting{listening.fd(), POLLIN, 0};
        if (::poll(&waiting, 1, 20000) != 1) return;
        const UniqueFd fd = listening.Accept().fd;
        char c = 0;
        pollfd data{fd.get(), POLLIN, 0};
        while (c != '\n' && ::poll(&data, 1, 20000) == 1 && ::read(fd.get(), &c, 1) == 1) got += c;
    });
    EXPECT_FALSE(SingleInstance::HandOff("/not/taken.mvd"));
    reader.join();
    EXPECT_EQ(got, "/not/taken.mvd\n");
}

// A socket file left by an instance that died is replaced; a live
// instance's is kept, and the later instance hands over to it.
TEST_F(RunningInstance, ASocketLeftByADeadInstanceIsReplacedAndALiveOneKept) {
    {
        const std::string name = SingleInstance::ServerName().toStdString();
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un a = SocketAddress(name);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
        ::close(fd);
    }
    SingleInstance first;
    ASSERT_TRUE(first.Listen());
    QString received = "none";
    QObject::connect(&first, &SingleInstance::PathReceived, [&](const QString& p) { received = p; });
    {
        SingleInstance later;
        EXPECT_FALSE(later.Listen());
    }
    EXPECT_TRUE(HandOffFromAnotherStart("/kept/library.mvd"));
    EXPECT_EQ(received, "/kept/library.mvd");
}

// Acting as another local user needs root (as CI runs); elsewhere these
// are skipped.
class ForeignPeer : public ::testing::Test {
protected:
    void SetUp() override {
        if (::getuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    }
    // Runs body in a child process as user nobody; returns its pid. body
    // may use only plain system calls.
    template <class Body>
    pid_t AsNobody(Body body) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(90);
            ::_exit(body());
        }
        return pid;
    }
    static sockaddr_un Address(const std::string& path) { return SocketAddress(path); }
    test::TempDir runtime;
    UseEnv env{"XDG_RUNTIME_DIR", runtime.path().c_str()};
};

// The running instance takes no path from another user's process, even
// one that reached its socket.
TEST_F(ForeignPeer, RunningInstanceRefusesAnotherUsersStart) {
    SingleInstance instance;
    ASSERT_TRUE(instance.Listen());
    int received = 0;
    QObject::connect(&instance, &SingleInstance::PathReceived, [&] { ++received; });
    const std::string socketPath = SingleInstance::ServerName().toStdString();
    // Open the way to the socket, as a mistake in the folder's rights would.
    fs::permissions(runtime.path(), fs::perms::all);
    fs::permissions(socketPath, fs::perms::all);
    const pid_t child = AsNobody([&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un a = Address(socketPath);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) return 91;
        const char line[] = "/home/victim/secret.mvd\n";
        if (::write(fd, line, sizeof line - 1) != ssize_t(sizeof line - 1)) return 92;
        char c;
        while (::read(fd, &c, 1) > 0) {
        }
        return 0;  // the instance hung up
    });
    ASSERT_GT(child, 0);
    int status = 0;
    QDeadlineTimer deadline(20000);
    while (::waitpid(child, &status, WNOHANG) == 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    ASSERT_TRUE(WIFEXITED(status)) << "the other user's start did not end";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(received, 0);
}

// A later start hands nothing to a socket that another user's process
// answers on, even in the user's own folder.
TEST_F(ForeignPeer, LaterStartHandsNothingToAnotherUsersSocket) {
    const std::string socketPath = SingleInstance::ServerName().toStdString();
    int ready[2], report[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(report), 0);
    fs::permissions(runtime.path(), fs::perms::all);
    const pid_t child = AsNobody([&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un a = Address(socketPath);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 1) != 0) return 91;
        char ok = 1;
        if (::write(ready[1], &ok, 1) != 1) return 92;
        // -1: the later start never came to the socket.
        int got = -1;
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, 20000) == 1) {
            const int peer = ::accept(fd, nullptr, nullptr);
            got = 0;
            char c;
            while (::read(peer, &c, 1) > 0) ++got;
        }
        return ::write(report[1], &got, sizeof got) == sizeof got ? 0 : 93;
    });
    ASSERT_GT(child, 0);
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    // The folder is the user's own again: only the peer's user is wrong.
    fs::permissions(runtime.path(), fs::perms::owner_all);
    EXPECT_FALSE(SingleInstance::HandOff("/home/victim/secret.mvd"));
    int got = -1;
    ASSERT_EQ(::read(report[0], &got, sizeof got), ssize_t(sizeof got));
    EXPECT_EQ(got, 0) << "bytes handed to another user";
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (int fd : {ready[0], ready[1], report[0], report[1]}) ::close(fd);
}

} // namespace
} // namespace tav
