// Files read whole and written whole: what is no regular file is refused
// before a byte is read, a size over the limit before the file is read,
// and a replaced file keeps its mode and leaves nothing behind, also when
// the writer dies in the middle.
#include "core/base/file_io.h"

#include "core/base/errors.h"
#include "support/test_paths.h"

#include <algorithm>
#include <cstdio>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tav {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A FIFO without a writer, a folder, a character device and a link to
// one: opening never waits, and nothing is read.
TEST(FileReader, RefusesWhatIsNoRegularFileWithoutWaiting) {
    test::TempDir dir;
    const std::string fifo = dir.file("pipe.mvk");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir.file("folder.mvk");
    fs::create_directory(folder);
    const std::string zero = dir.file("zero.mvz");
    fs::create_symlink("/dev/zero", zero);
    for (const std::string& path : {fifo, folder, zero, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        try {
            FileReader reader(path);
            ADD_FAILURE() << "opened for reading";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find("不是普通文件"), std::string::npos) << e.what();
        }
        EXPECT_THROW(ReadFileBytes(path, 1000), FileError);
    }
    EXPECT_THROW(FileReader(dir.file("missing")), FileError);
}

// A sparse file of 3 GiB: its size is known at once, a few bytes of it
// are read where asked, and the whole of it is refused by its size before
// any of it is read.
TEST(FileReader, KnowsTheSizeFirstAndRefusesAFileOverTheLimitBeforeReadingIt) {
    test::TempDir dir;
    const std::string path = dir.file("big.bin");
    {
        std::ofstream out(path, std::ios::binary);
        out << "MVD\x00rest";
    }
    const uint64_t huge = uint64_t(3) << 30;
    fs::resize_file(path, huge);
    const FileReader reader(path);
    EXPECT_EQ(reader.size(), huge);
    EXPECT_EQ(reader.readAt(0, 3), (std::vector<uint8_t>{'M', 'V', 'D'}));
    EXPECT_EQ(reader.readAt(huge - 2, 10), (std::vector<uint8_t>{0, 0}));   // cut where the file ends
    EXPECT_TRUE(reader.readAt(huge, 10).empty());
    try {
        reader.readAll(1 << 20);
        ADD_FAILURE() << "read over the limit";
    } catch (const LimitError& e) {
        EXPECT_NE(std::string(e.what()).find(std::to_string(huge)), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(std::to_string(1 << 20)), std::string::npos) << e.what();
    }
    fs::resize_file(path, 9);
    EXPECT_EQ(ReadFileBytes(path, 9).size(), 9u);
    EXPECT_THROW(ReadFileBytes(path, 8), LimitError);
}

// A read-only file replaced after the designer agreed stays read-only; any
// other mode is kept too, and a new file gets the usual mode.
TEST(WriteFileAtomic, KeepsTheModeOfTheFileItReplaces) {
    test::TempDir dir;
    for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
                                 fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read}) {
        const std::string path = dir.file("kept.mvk");
        WriteFileAtomic(path, std::vector<uint8_t>{1});
        fs::permissions(path, mode);
        WriteFileAtomic(path, std::vector<uint8_t>{2, 3});
        EXPECT_EQ(fs::status(path).permissions(), mode);
        EXPECT_EQ(ReadFileBytes(path), (std::vector<uint8_t>{2, 3}));
        fs::permissions(path, fs::perms::owner_all);
        fs::remove(path);
    }
    const mode_t mask = ::umask(022);
    WriteFileAtomic(dir.file("new.mvk"), std::vector<uint8_t>{1});
    ::umask(mask);
    EXPECT_EQ(fs::status(dir.file("new.mvk")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

// A writer that dies while it writes (here the system stops it at a file
// size limit, as a kill would) leaves the old file whole and no temporary
// file beside it, however often it happens.
TEST(WriteFileAtomic, AWriterThatDiesMidWriteLeavesNothingBehind) {
    test::TempDir dir;
    const std::string path = dir.file("out.mvk");
    WriteFileAtomic(path, std::vector<uint8_t>{7, 7, 7});
    for (int round = 0; round < 5; ++round) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const rlimit noCore{0, 0}, small{4096, 4096};
            ::setrlimit(RLIMIT_CORE, &noCore);
            ::setrlimit(RLIMIT_FSIZE, &small);
            WriteFileAtomic(path, std::vector<uint8_t>(1 << 20, 1));
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was not stopped";
        EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    }
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"out.mvk"});
    EXPECT_EQ(ReadFileBytes(path), (std::vector<uint8_t>{7, 7, 7}));
}

// A file without write permission (0444, 0555, 0400) is refused with the
// reason and left as it was, whoever writes; so is a copy onto it.
TEST(WriteFileAtomic, AReadOnlyFileIsRefusedWithTheReason) {
    test::TempDir dir;
    const std::string path = dir.file("kept.mvk"), source = dir.file("source.mvk");
    WriteFileAtomic(source, std::vector<uint8_t>{9});
    for (const fs::perms mode : {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                                 fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
                                 fs::perms::owner_read}) {
        WriteFileAtomic(path, std::vector<uint8_t>{1});
        fs::permissions(path, mode);
        try {
            WriteFileAtomic(path, std::vector<uint8_t>{2, 3});
            ADD_FAILURE() << "a read-only file was replaced";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("只读"), std::string::npos) << e.what();
        }
        EXPECT_THROW(CopyFileAtomic(source, path), FileError);
        EXPECT_EQ(ReadFileBytes(path), (std::vector<uint8_t>{1}));
        EXPECT_EQ(fs::status(path).permissions(), mode);
        fs::permissions(path, fs::perms::owner_all);
        fs::remove(path);
    }
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"source.mvk"});
}

// A symbolic link is written through: the file it leads to gets the new
// content and the link stays a link, also through a chain of two links,
// and a link that leads nowhere yet makes the file it names.
TEST(WriteFileAtomic, ASymbolicLinkIsWrittenThroughToItsTarget) {
    test::TempDir dir;
    fs::create_directory(dir.file("real"));
    const std::string target = dir.file("real/pattern.bmp"), link = dir.file("link.bmp"), chain = dir.file("chain.bmp");
    WriteFileAtomic(target, std::vector<uint8_t>{1});
    fs::create_symlink("real/pattern.bmp", link);
    fs::create_symlink(link, chain);
    WriteFileAtomic(link, std::vector<uint8_t>{2});
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(target), (std::vector<uint8_t>{2}));
    WriteFileAtomic(chain, std::vector<uint8_t>{3});
    EXPECT_TRUE(fs::is_symlink(chain));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(target), (std::vector<uint8_t>{3}));
    const std::string dangling = dir.file("new.bmp");
    fs::create_symlink("real/made.bmp", dangling);
    WriteFileAtomic(dangling, std::vector<uint8_t>{4});
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(ReadFileBytes(dir.file("real/made.bmp")), (std::vector<uint8_t>{4}));
    EXPECT_EQ(FilesIn(dir.file("real")), (std::vector<std::string>{"made.bmp", "pattern.bmp"}));
}

// A target that is no regular file, named directly or through a link: a
// FIFO, a socket, a folder and (for the superuser, who may make one) a
// device node. The write is refused with the reason and the node stays
// what it was, with nothing left beside it.
TEST(WriteFileAtomic, ATargetThatIsNoRegularFileIsRefusedAndKept) {
    test::TempDir dir;
    struct Node {
        const char* name;
        fs::file_type type;
        const char* kind;
    };
    std::vector<Node> nodes = {{"pipe", fs::file_type::fifo, "管道"},
                               {"socket", fs::file_type::socket, "套接字"},
                               {"folder", fs::file_type::directory, "文件夹"}};
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0666), 0);
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", dir.file("socket").c_str());
    ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
    ::close(s);
    fs::create_directory(dir.file("folder"));
    // A node of the null device of our own, so that a write that replaced
    // it would harm nothing.
    if (::getuid() == 0) {
        ASSERT_EQ(::mknod(dir.file("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        nodes.push_back({"null", fs::file_type::character, "设备"});
    }
    const std::string source = dir.file("source.bin");
    WriteFileAtomic(source, std::vector<uint8_t>{9});
    for (const Node& n : nodes) {
        const std::string link = dir.file(std::string(n.name) + ".link");
        fs::create_symlink(n.name, link);
        for (const std::string& path : {dir.file(n.name), link}) {
            SCOPED_TRACE(path);
            try {
                WriteFileAtomic(path, std::vector<uint8_t>{1, 2});
                ADD_FAILURE() << "written";
            } catch (const FileError& e) {
                EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find(std::string("不是普通文件 (") + n.kind), std::string::npos)
                    << e.what();
            }
            EXPECT_THROW(CopyFileAtomic(source, path), FileError);
            EXPECT_EQ(fs::symlink_status(dir.file(n.name)).type(), n.type);
        }
        EXPECT_TRUE(fs::is_symlink(link));
    }
    EXPECT_EQ(FilesIn(dir.file("folder")), std::vector<std::string>{});
    std::vector<std::string> expected = {"folder", "folder.link", "pipe", "pipe.link", "socket", "socket.link",
                                         "source.bin"};
    if (::getuid() == 0) expected.insert(expected.begin() + 2, {"null", "null.link"});
    EXPECT_EQ(FilesIn(dir.path()), expected);
}

// A writer killed after it named its complete temporary and before the
// rename leaves NAME.tmp-XXXXXX beside the target: the next write of that
// target removes it. A temporary that a live writer holds, and names that
// only look alike, stay.
TEST(WriteFileAtomic, TheNextWriteRemovesATemporaryLeftByAKilledWriter) {
    test::TempDir dir;
    const std::string path = dir.file("out.mvk");
    WriteFileAtomic(path, std::vector<uint8_t>{7});
    for (const char* name : {"out.mvk.tmp-a1B2c3", "out.mvk.tmp-Zz9yx0", "out.mvk.tmp-held00", "out.mvk.tmp-abc",
                             "out.mvk.tmp-abcdefg", "out.mvk.tmp-ab.def", "other.mvk.tmp-abcdef"})
        WriteFileAtomic(dir.file(name), std::vector<uint8_t>{7, 7});
    const int held = ::open(dir.file("out.mvk.tmp-held00").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    WriteFileAtomic(path, std::vector<uint8_t>{8});
    ::close(held);
    EXPECT_EQ(FilesIn(dir.path()),
              (std::vector<std::string>{"other.mvk.tmp-abcdef", "out.mvk", "out.mvk.tmp-ab.def", "out.mvk.tmp-abc",
                                        "out.mvk.tmp-abcdefg", "out.mvk.tmp-held00"}));
    EXPECT_EQ(ReadFileBytes(path), (std::vector<uint8_t>{8}));
}

// A copy (a library saved under another name) goes the same way: more
// than one piece of 1 MiB copied whole, the mode of a replaced file kept,
// a source that is no regular file refused with the target untouched, and
// a copy that dies midway leaves nothing behind.
TEST(CopyFileAtomic, CopiesWholeKeepsTheReplacedModeAndLeavesNothingBehind) {
    test::TempDir dir;
    const std::string source = dir.file("a.mvd"), target = dir.file("b.mvd");
    std::vector<uint8_t> bytes((5 << 19) + 3);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 31 + i / 977);
    WriteFileAtomic(source, bytes);
    WriteFileAtomic(target, std::vector<uint8_t>{1});
    const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(target, ownerOnly);
    CopyFileAtomic(source, target);
    EXPECT_EQ(ReadFileBytes(target), bytes);
    EXPECT_EQ(fs::status(target).permissions(), ownerOnly);

    const std::string fifo = dir.file("pipe.mvd");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_THROW(CopyFileAtomic(fifo, target), FileError);
    EXPECT_EQ(ReadFileBytes(target), bytes);

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const rlimit noCore{0, 0}, small{1 << 20, 1 << 20};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &small);
        CopyFileAtomic(source, dir.file("c.mvd"));
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"a.mvd", "b.mvd", "pipe.mvd"}));
}

} // namespace
} // namespace tav
