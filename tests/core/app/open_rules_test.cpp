// Which part of the program a file goes to: start-up and hand-off paths,
// dropped files, the tree root's caption and temporary library names.
#include "core/app/open_rules.h"
#include "support/test_paths.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tav {
namespace {

// Creates a one-byte file, because the open checks below refuse paths that do not exist.
void Touch(const std::string& path) { std::ofstream(path) << "x"; }

TEST(OpenRules, KindFollowsTheExtensionWithoutRegardToCase) {
    struct Case { const char* path; FileKind kind; };
    // Only the last extension of the last path part counts, in any case: b.mvd.bak and a file
    // inside an a.mvd folder are Other, and .tif is no picture kind.
    const Case cases[] = {
        {"/a/b.mvd", FileKind::Library},     {"/a/b.Mvd", FileKind::Library},
        {"/a/b.MVK", FileKind::Jacquard},    {"/a/b.bmp", FileKind::Picture},
        {"/a/b.JPG", FileKind::Picture},     {"/a/b.jpeg", FileKind::Picture},
        {"/a/b.Png", FileKind::Picture},     {"/a/b.jfif", FileKind::Picture},
        {"/a/b.tif", FileKind::Other},       {"/a/b", FileKind::Other},
        {"/a.mvd/b", FileKind::Other},       {"/a/b.mvd.bak", FileKind::Other},
    };
    for (const Case& c : cases) EXPECT_EQ(KindOfPath(c.path), c.kind) << c.path;
}

TEST(OpenRules, OnlyExistingLibrariesAndJacquardFilesOpen) {
    test::TempDir dir;
    const std::string lib = dir.file("x.MVD"), mvk = dir.file("y.mvk"), pic = dir.file("z.png");
    Touch(lib);
    Touch(mvk);
    Touch(pic);
    // An upper-case .MVD that exists goes to the library slot only, and a .mvk to the jacquard
    // slot only.
    EXPECT_EQ(ClassifyOpenPath(lib).library, lib);
    EXPECT_TRUE(ClassifyOpenPath(lib).jacquard.empty());
    EXPECT_EQ(ClassifyOpenPath(mvk).jacquard, mvk);
    EXPECT_TRUE(ClassifyOpenPath(mvk).library.empty());
    // A picture, a library that does not exist and an empty path fill neither slot.
    for (const std::string& p : {pic, dir.file("missing.mvd"), std::string()}) {
        const OpenTargets t = ClassifyOpenPath(p);
        EXPECT_TRUE(t.library.empty() && t.jacquard.empty()) << p;
    }
    // A folder named like a library is no library.
    std::filesystem::create_directory(dir.file("folder.mvd"));
    EXPECT_TRUE(ClassifyOpenPath(dir.file("folder.mvd")).library.empty());
}

TEST(OpenRules, DropsAreDispatchedByTheFirstTestThatHolds) {
    test::TempDir dir;
    // e has no extension and f.wac an unknown one, so only the WAC test below can claim them;
    // d.tif it refuses.
    for (const char* n : {"a.mvd", "b.MVK", "c.Jpeg", "d.tif", "e", "f.wac"}) Touch(dir.file(n));
    // A folder named like a picture, which is to be skipped.
    std::filesystem::create_directory(dir.file("g.bmp"));
    std::vector<std::string> asked;
    // Records each path it is asked about and claims those ending in .wac or /e.
    auto isWac = [&](const std::string& p) {
        asked.push_back(p);
        return p.ends_with(".wac") || p.ends_with("/e");
    };
    struct Case { const char* name; DropAction action; };
    const Case cases[] = {
        {"a.mvd", DropAction::OpenDocument}, {"b.MVK", DropAction::OpenDocument},
        {"c.Jpeg", DropAction::ImportPicture}, {"d.tif", DropAction::Skip},
        {"e", DropAction::ImportWac}, {"f.wac", DropAction::ImportWac},
        {"g.bmp", DropAction::Skip}, {"missing.png", DropAction::Skip},
    };
    for (const Case& c : cases) EXPECT_EQ(ClassifyDrop(dir.file(c.name), isWac), c.action) << c.name;
    // Only files of no known kind reach the WAC test.
    EXPECT_EQ(asked, (std::vector<std::string>{dir.file("d.tif"), dir.file("e"), dir.file("f.wac")}));
}

TEST(OpenRules, UnreadableFilesAreSkipped) {
    test::TempDir dir;
    // A link to itself cannot be opened by anyone, root included.
    const std::string loop = dir.file("loop.mvd");
    // The link names itself, so any open of it fails with a loop of links.
    ASSERT_EQ(::symlink(loop.c_str(), loop.c_str()), 0);
    // The WAC test is null here, so ClassifyDrop must not call it for this path.
    EXPECT_EQ(ClassifyDrop(loop, nullptr), DropAction::Skip);
    // A file without read permission, which only binds a user who is not root.
    if (::geteuid() != 0) {
        const std::string lib = dir.file("locked.mvd");
        Touch(lib);
        ::chmod(lib.c_str(), 0);
        EXPECT_EQ(ClassifyDrop(lib, nullptr), DropAction::Skip);
    }
}

TEST(OpenRules, RootCaptionIsTheNameBeforeItsFirstPoint) {
    // Folders with points in their names are ignored; in a.b.mvd the cut is at the first point,
    // which gives a.
    EXPECT_EQ(LibraryRootCaption("/x/y.z/a.b.mvd"), "a");
    EXPECT_EQ(LibraryRootCaption("/x/lib.mvd"), "lib");
    EXPECT_EQ(LibraryRootCaption("/x/noext"), "noext");
    // A name in Chinese characters comes back whole, since a point byte never occurs inside a
    // UTF-8 multi-byte character.
    EXPECT_EQ(LibraryRootCaption("/x/图库.mvd"), "图库");
}

TEST(OpenRules, TemporaryLibraryTakesTheFirstFreeNumber) {
    test::TempDir dir;
    // In an empty folder the number is 0.
    EXPECT_EQ(TemporaryLibraryPath(dir.path()), dir.file("Tavrin$0.mvd"));
    Touch(dir.file("Tavrin$0.mvd"));
    Touch(dir.file("Tavrin$1.mvd"));
    Touch(dir.file("Tavrin$3.mvd"));
    // 0, 1 and 3 are taken: the first gap, 2, is chosen, not one past the highest.
    EXPECT_EQ(TemporaryLibraryPath(dir.path()), dir.file("Tavrin$2.mvd"));
}

} // namespace
} // namespace tav
