// Files read whole and written whole: what is no regular file is refused
// before a byte is read, a size over the limit before the file is read,
// and a replaced file keeps its mode and leaves nothing behind, also when
// the writer dies in the middle.
#include "core/base/file_io.h"

#include "core/base/errors.h"
#include "support/test_paths.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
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
    for (const fs::perms mode : {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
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
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read;
    fs::permissions(target, readOnly);
    CopyFileAtomic(source, target);
    EXPECT_EQ(ReadFileBytes(target), bytes);
    EXPECT_EQ(fs::status(target).permissions(), readOnly);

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
