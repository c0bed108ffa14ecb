// The recent list, the class tree's cycle rule and the update check's
// decisions.
#include "core/library/class_tree.h"
#include "core/app/recent_list.h"
#include "core/app/update_check.h"
#include "core/base/ini_file.h"
#include "support/test_paths.h"

#include <fstream>

#include <gtest/gtest.h>
#include <map>

namespace tav {
namespace {

using List = std::vector<std::string>;

TEST(RecentList, ElevenLibrariesLeaveTheTenNewestNewestFirst) {
    List list;
    for (int i = 1; i <= 11; ++i) EXPECT_TRUE(RecentListAdd(list, "/l/" + std::to_string(i) + ".mvd"));
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front(), "/l/11.mvd");
    EXPECT_EQ(list.back(), "/l/2.mvd");
}

TEST(RecentList, ListedPathKeepsItsPlaceAndCaseMatters) {
    List list = {"/l/c.mvd", "", "/l/b.mvd", "/l/a.mvd"};
    EXPECT_FALSE(RecentListAdd(list, "/l/b.mvd"));
    EXPECT_EQ(list, (List{"/l/c.mvd", "", "/l/b.mvd", "/l/a.mvd"}));
    EXPECT_TRUE(RecentListAdd(list, "/l/B.mvd"));
    EXPECT_EQ(list.front(), "/l/B.mvd");
}

TEST(RecentList, RemoveTakesTheFirstMatchOnly) {
    List list = {"/a", "", "/b", ""};
    EXPECT_TRUE(RecentListRemove(list, "/b"));
    EXPECT_EQ(list, (List{"/a", "", ""}));
    EXPECT_FALSE(RecentListRemove(list, "/A"));
    EXPECT_TRUE(RecentListRemove(list, ""));
    EXPECT_EQ(list, (List{"/a", ""}));
}

TEST(RecentList, ConfigHoldsItAsFile1ToFile10) {
    IniFile ini = IniFile::FromText("[NearFileList]\nfile1=/a\nfile3=\nfile4=/d\nfile11=/k\n[setup]\nlastfile=/a\n");
    // Keys that are missing are skipped; blank ones count; file11 is past the list.
    EXPECT_EQ(ReadRecentList(ini), (List{"/a", "", "/d"}));
    WriteRecentList(ini, {"/n", "/a"});
    EXPECT_EQ(ini.Text(), "[NearFileList]\nfile1=/n\nfile11=/k\nfile2=/a\n[setup]\nlastfile=/a\n");
    EXPECT_EQ(ReadRecentList(ini), (List{"/n", "/a"}));
}

TEST(RecentList, MissingLibrariesAreBlankedInPlace) {
    test::TempDir dir;
    const std::string here = dir.file("here.mvd"), gone = dir.file("gone.mvd");
    std::ofstream(here) << "x";
    IniFile ini = IniFile::FromText("[NearFileList]\nfile1=" + gone + "\nfile2=\nfile3=" + here + "\n");
    List list = ReadRecentList(ini);
    EXPECT_TRUE(BlankMissingRecentFiles(ini, list));
    EXPECT_EQ(list, (List{"", "", here}));
    EXPECT_EQ(ReadRecentList(ini), list);
    // Nothing left to blank: nothing changes.
    const std::string text = ini.Text();
    EXPECT_FALSE(BlankMissingRecentFiles(ini, list));
    EXPECT_EQ(ini.Text(), text);
}

TEST(ClassTree, AClassCannotGoUnderItselfOrItsDescendants) {
    // 1 -> 2 -> 3, 4 alone at the top.
    const std::map<int, int> parent = {{1, -1}, {2, 1}, {3, 2}, {4, -1}};
    auto parentOf = [&](int id) { auto it = parent.find(id); return it == parent.end() ? -1 : it->second; };
    EXPECT_TRUE(IsSelfOrDescendant(1, 1, parentOf));
    EXPECT_TRUE(IsSelfOrDescendant(1, 3, parentOf));
    EXPECT_TRUE(IsSelfOrDescendant(2, 3, parentOf));
    EXPECT_FALSE(IsSelfOrDescendant(3, 1, parentOf));
    EXPECT_FALSE(IsSelfOrDescendant(1, 4, parentOf));
    EXPECT_FALSE(IsSelfOrDescendant(2, -1, parentOf));
}

TEST(ClassTree, ALoopInTheLibraryAnswersTrueInsteadOfHanging) {
    auto loop = [](int id) { return id == 5 ? 6 : 5; };
    EXPECT_TRUE(IsSelfOrDescendant(1, 5, loop));
}

// The server address is read as a URL: the scheme in any letter case, a
// host that must be there, a port, a base path.
TEST(UpdateCheck, ControlUrlIsAnHttpsUrlWithAHost) {
    const std::pair<const char*, const char*> good[] = {
        {"https://up.example/", "https://up.example/Tavrin/Tavrin.inf"},
        {" https://up.example ", "https://up.example/Tavrin/Tavrin.inf"},
        {"HTTPS://Up.Example", "https://Up.Example/Tavrin/Tavrin.inf"},
        {"Https://up.example:8443/base//", "https://up.example:8443/base/Tavrin/Tavrin.inf"},
        {"https://192.0.2.7/u", "https://192.0.2.7/u/Tavrin/Tavrin.inf"},
        {"https://[2001:db8::1]:443", "https://[2001:db8::1]:443/Tavrin/Tavrin.inf"},
    };
    for (const auto& [server, url] : good) EXPECT_EQ(UpdateControlUrl(server), url) << server;
    for (const char* bad : {"", "http://up.example", "ftp://x", "https://", "up.example", "https://///",
                            "https:///path", "https://up.example:0", "https://up.example:99999", "https://up.example:",
                            "https://user:secret@up.example", "https://up example", "https://up.example/a b",
                            "https://up.example/?q=1", "https://up.example#top", "https://[zz::1]", "https//up.example"})
        EXPECT_EQ(UpdateControlUrl(bad), "") << bad;
}

TEST(UpdateCheck, ControlFileGivesVersionAndPage) {
    auto c = ParseUpdateControl("\n 1.2.3 \r\nhttps://up.example/get\r\nmore\n");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->version, "1.2.3");
    EXPECT_EQ(c->page, "https://up.example/get");
    EXPECT_EQ(ParseUpdateControl("2\n")->page, "");
    for (const char* bad : {"", "\n\n", "<html>", "1..2", "v1.2", "1.2.", "1234567890"})
        EXPECT_FALSE(ParseUpdateControl(bad)) << bad;
}

TEST(UpdateCheck, VersionsCompareNumberByNumber) {
    struct Case { const char* a; const char* b; int sign; };
    const Case cases[] = {{"1.10", "1.9", 1}, {"1.0", "1.0.0", 0}, {"1.0.0", "1.0.1", -1},
                          {"2", "1.99.99", 1}, {"0.9", "1", -1}};
    for (const Case& c : cases) {
        const int r = CompareVersions(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

} // namespace
} // namespace tav
