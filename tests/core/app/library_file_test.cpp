// Copying a library under another name: the checks before, and the copy
// that never leaves a half-written target.
#include "core/app/library_file.h"
#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "support/test_paths.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tav {
namespace {

// Binary mode keeps the bytes as given; the temporary stream is flushed and closed at the end of
// the statement, so the file is complete before anything reads it.
void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
// Counts every entry, folders included, so a temporary file left beside the target makes the count
// one higher.
size_t FilesIn(const std::string& dir) {
    size_t n = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

TEST(LibraryFile, SaveAsChecks) {
    test::TempDir dir;
    const std::string src = dir.file("a.mvd"), other = dir.file("b.mvd");
    Write(src, "A");
    Write(other, "B");
    std::filesystem::create_directory(dir.file("sub"));
    // The target b.mvd exists too, yet a missing source is what is reported.
    EXPECT_EQ(CheckSaveAs(dir.file("none.mvd"), other), SaveAsCheck::SourceMissing);
    EXPECT_EQ(CheckSaveAs(src, src), SaveAsCheck::SameFile);
    // The text differs but sub/.. leads back to the same folder, so the comparison is on the file
    // and not on the string.
    EXPECT_EQ(CheckSaveAs(src, dir.path() + "/sub/../a.mvd"), SaveAsCheck::SameFile);
    std::filesystem::create_symlink(src, dir.file("link.mvd"));
    // A link to the source is an existing target, yet SameFile is what is returned.
    EXPECT_EQ(CheckSaveAs(src, dir.file("link.mvd")), SaveAsCheck::SameFile);
    EXPECT_EQ(CheckSaveAs(src, other), SaveAsCheck::TargetExists);
    // Linux names differ in case: A.mvd is another, free file.
    EXPECT_EQ(CheckSaveAs(src, dir.file("A.mvd")), SaveAsCheck::Ok);
}

TEST(LibraryFile, LongPathsAreNotCut) {
    test::TempDir dir;
    std::string deep = dir.path();
    while (deep.size() < 1500) deep += "/" + std::string(200, 'd');
    std::filesystem::create_directories(deep);
    const std::string src = dir.file("a.mvd"), dst = deep + "/copy.mvd";
    Write(src, "library bytes");
    // Each folder name is 200 characters and the loop stops once the path passes 1500, so the
    // target path is over 1024 characters.
    ASSERT_GT(dst.size(), 1024u);
    CopyFileAtomic(src, dst);
    EXPECT_EQ(Read(dst), "library bytes");
}

TEST(LibraryFile, CopyReplacesTheTargetWhole) {
    test::TempDir dir;
    const std::string src = dir.file("a.mvd"), dst = dir.file("b.mvd");
    std::string big(300000, 'x');
    // Byte i is i * 7 modulo 256, so the content varies and holds zero bytes: byte 37 is 259
    // modulo 256, that is 3.
    for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7);
    Write(src, big);
    Write(dst, "old content that is replaced");
    CopyFileAtomic(src, dst);
    EXPECT_EQ(Read(dst), big);
    EXPECT_EQ(FilesIn(dir.path()), 2u);  // no temporary file left
}

TEST(LibraryFile, FailedCopyLeavesTheTargetAndNoTemporaryFile) {
    test::TempDir dir;
    const std::string dst = dir.file("b.mvd");
    Write(dst, "keep");
    EXPECT_THROW(CopyFileAtomic(dir.file("missing.mvd"), dst), FileError);
    EXPECT_EQ(Read(dst), "keep");
    // Renaming a file over a folder fails after the bytes were written.
    Write(dir.file("a.mvd"), "A");
    std::filesystem::create_directory(dir.file("c.mvd"));
    std::filesystem::create_directory(dir.file("c.mvd/inside"));
    EXPECT_THROW(CopyFileAtomic(dir.file("a.mvd"), dir.file("c.mvd")), FileError);
    // a.mvd, b.mvd and the folder c.mvd are all that remain: the temporary written before the
    // failed rename is gone.
    EXPECT_EQ(FilesIn(dir.path()), 3u);
}

} // namespace
} // namespace tav
