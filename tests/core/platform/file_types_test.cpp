#include "core/platform/file_types.h"

#include "core/base/byte_buffer.h"
#include "core/platform/paths.h"
#include "support/test_paths.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tav {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
    const auto bytes = ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(FileTypes, RegisterWritesPackageAndDesktopEntry) {
    test::UseTempXdg xdg;
    EXPECT_FALSE(IsFileTypeRegistered(".mvd"));
    ASSERT_TRUE(RegisterFileType(".mvd", "Morvell.mvd", "Morvell 提花库文件 <&>", "/opt/tav rin/tavrin", kIconMvd, false));
    EXPECT_TRUE(IsFileTypeRegistered(".mvd"));
    EXPECT_FALSE(IsFileTypeRegistered(".mvk"));

    const std::string package = ReadText(XdgDataHome() + "/mime/packages/tavrin-mvd.xml");
    EXPECT_TRUE(Contains(package, "<mime-type type=\"application/x-morvell-mvd\">"));
    EXPECT_TRUE(Contains(package, "<comment>Morvell 提花库文件 &lt;&amp;&gt;</comment>"));
    EXPECT_TRUE(Contains(package, "<glob pattern=\"*.mvd\"/>"));
    EXPECT_TRUE(Contains(package, "<icon name=\"tavrin-mvd\"/>"));

    const std::string entry = ReadText(XdgDataHome() + "/applications/tavrin-morvell-mvd.desktop");
    EXPECT_TRUE(Contains(entry, "Exec=\"/opt/tav rin/tavrin\" %f\n"));
    EXPECT_TRUE(Contains(entry, "MimeType=application/x-morvell-mvd;\n"));
}

TEST(FileTypes, ExecQuotesSpecialCharactersOfThePath) {
    test::UseTempXdg xdg;
    ASSERT_TRUE(RegisterFileType(".mvk", "Morvell.mvk", "Morvell 提花分解文件", "/a/$x\"y\\z%1", kIconMvk, false));
    const std::string entry = ReadText(XdgDataHome() + "/applications/tavrin-morvell-mvk.desktop");
    // Inside the quotes: \$ \" \\ and %%; then every backslash doubled once more.
    EXPECT_TRUE(Contains(entry, "Exec=\"/a/\\\\$x\\\\\"y\\\\\\\\z%%1\" %f\n")) << entry;
}

TEST(FileTypes, RefusesUnsafeOrMissingParameters) {
    test::UseTempXdg xdg;
    const struct { const char* ext; const char* type; const char* exe; } cases[] = {
        {".mvd", "Morvell.mvd", ""},
        {".mvd", "Morvell.mvd", "/bin/x\nExec=evil"},
        {"mvd", "Morvell.mvd", "/bin/x"},
        {".m/d", "Morvell.mvd", "/bin/x"},
        {".mvd", "../Morvell", "/bin/x"},
        {".mvd", "a/b", "/bin/x"},
    };
    for (auto c : cases) EXPECT_FALSE(RegisterFileType(c.ext, c.type, "d", c.exe, 1, true)) << c.ext << c.type << c.exe;
    EXPECT_FALSE(fs::exists(XdgDataHome() + "/mime"));
    EXPECT_FALSE(fs::exists(XdgDataHome() + "/applications"));
}

TEST(FileTypes, UnwritableFolderEndsQuietly) {
    test::UseTempXdg xdg;
    fs::create_directories(XdgDataHome());
    WriteFileAtomic(XdgDataHome() + "/mime", std::vector<uint8_t>{1}); // a file where the folder belongs
    EXPECT_FALSE(RegisterFileType(".mvd", "Morvell.mvd", "d", "/bin/x", 1, true));
    EXPECT_FALSE(IsFileTypeRegistered(".mvd"));
}

TEST(FileTypes, UnregisterRemovesOnlyWhatTheExtensionRegistered) {
    test::UseTempXdg xdg;
    ASSERT_TRUE(RegisterFileType(".mvd", "Morvell.mvd", "d", "/bin/x", 1, false));
    const std::string entry = XdgDataHome() + "/applications/tavrin-morvell-mvd.desktop";

    UnregisterFileType(".mvk", "Morvell.mvd"); // the extension's package is missing: nothing goes
    EXPECT_TRUE(fs::exists(entry));
    EXPECT_TRUE(IsFileTypeRegistered(".mvd"));

    UnregisterFileType(".mvd", "Morvell.mvd");
    EXPECT_FALSE(IsFileTypeRegistered(".mvd"));
    EXPECT_FALSE(fs::exists(entry));
}

TEST(FileTypes, NotifyingRunsUpdateMimeDatabase) {
    bool haveTool = false;
    for (const char* dir : {"/usr/bin", "/bin", "/usr/local/bin"})
        haveTool = haveTool || fs::exists(std::string(dir) + "/update-mime-database");
    if (!haveTool) GTEST_SKIP() << "update-mime-database is not installed";
    test::UseTempXdg xdg;
    ASSERT_TRUE(RegisterFileType(".mvd", "Morvell.mvd", "d", "/bin/x", 1, true));
    // The tool compiles the packages into the folder's glob list.
    const std::string globs = XdgDataHome() + "/mime/globs2";
    ASSERT_TRUE(fs::exists(globs));
    EXPECT_TRUE(Contains(ReadText(globs), "application/x-morvell-mvd:*.mvd"));
    UnregisterFileType(".mvd", "Morvell.mvd");
    EXPECT_FALSE(Contains(ReadText(globs), "*.mvd"));
}

} // namespace
} // namespace tav
