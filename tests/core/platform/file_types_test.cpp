#include "core/platform/file_types.h"

#include "core/base/file_io.h"
#include "core/base/ini_file.h"
#include "core/platform/paths.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"

#include <algorithm>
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

bool HaveTool(const char* name) {
    for (const char* dir : {"/usr/bin", "/bin", "/usr/local/bin"})
        if (fs::exists(std::string(dir) + "/" + name)) return true;
    return false;
}

// Temporary XDG folders, and the program's resources (the desktop entry's
// template and the icons) where the program keeps them: its source tree.
class FileTypes : public ::testing::Test {
protected:
    void SetUp() override {
        saved = ProgramDir();
        SetProgramDir(TAVRIN_SOURCE_DIR);
    }
    void TearDown() override { SetProgramDir(saved); }
    std::string Entry() const { return XdgDataHome() + "/applications/tavrin.desktop"; }
    std::string Default(const std::string& mime) const {
        return IniFile(XdgConfigHome() + "/mimeapps.list").ReadString("Default Applications", mime, "<none>");
    }
    // Every file below the data folder, as paths relative to it, but the
    // caches the desktop's tools build from the packages and entries.
    static std::vector<std::string> OwnFiles(const std::string& dir) {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
            if (!e.is_regular_file()) continue;
            const std::string rel = fs::relative(e.path(), dir).string();
            const bool cache = (rel.rfind("mime/", 0) == 0 && rel.rfind("mime/packages/", 0) != 0) ||
                               rel == "applications/mimeinfo.cache";
            if (!cache) out.push_back(rel);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    test::UseTempXdg xdg;
    std::string saved;
};

TEST_F(FileTypes, RegisterWritesPackageProgramEntryIconsAndDefault) {
    EXPECT_FALSE(IsFileTypeRegistered(".mvd"));
    ASSERT_TRUE(RegisterFileType(".mvd", "Morvell.mvd", "Morvell 提花库文件 <&>", "/opt/tavrin/tavrin", kIconMvd, false));
    EXPECT_TRUE(IsFileTypeRegistered(".mvd"));
    EXPECT_FALSE(IsFileTypeRegistered(".mvk"));

    const std::string package = ReadText(XdgDataHome() + "/mime/packages/tavrin-mvd.xml");
    EXPECT_TRUE(Contains(package, "<mime-type type=\"application/x-morvell-mvd\">"));
    EXPECT_TRUE(Contains(package, "<comment>Morvell 提花库文件 &lt;&amp;&gt;</comment>"));
    EXPECT_TRUE(Contains(package, "<glob pattern=\"*.mvd\"/>"));
    EXPECT_TRUE(Contains(package, "<icon name=\"tavrin-mvd\"/>"));

    // One entry for the program, named after it, listing both types, shown
    // in the application menu; its Exec runs this program, bare.
    const std::string entry = ReadText(Entry());
    EXPECT_TRUE(Contains(entry, "\nExec=/opt/tavrin/tavrin %f\n")) << entry;
    EXPECT_TRUE(Contains(entry, "\nMimeType=application/x-morvell-mvd;application/x-morvell-mvk;\n")) << entry;
    EXPECT_TRUE(Contains(entry, "\nName=Tavrin\n"));
    EXPECT_TRUE(Contains(entry, "\nIcon=tavrin\n"));
    EXPECT_FALSE(Contains(entry, "NoDisplay"));
    EXPECT_FALSE(fs::exists(XdgDataHome() + "/applications/tavrin-morvell-mvd.desktop"));

    EXPECT_TRUE(fs::exists(XdgDataHome() + "/icons/hicolor/scalable/apps/tavrin.svg"));
    EXPECT_TRUE(fs::exists(XdgDataHome() + "/icons/hicolor/scalable/mimetypes/tavrin-mvd.svg"));
    EXPECT_EQ(Default("application/x-morvell-mvd"), "tavrin.desktop");
}

TEST_F(FileTypes, ExecQuotesOnlyWhereTheDesktopEntryRulesAskIt) {
    const struct { const char* exe; const char* exec; } cases[] = {
        {"/usr/local/bin/tavrin", "/usr/local/bin/tavrin %f"},
        {"/opt/a-b_c.d/tavrin", "/opt/a-b_c.d/tavrin %f"},
        {"/opt/100%/tavrin", "/opt/100%%/tavrin %f"},
        {"/opt/tav rin/tavrin", "\"/opt/tav rin/tavrin\" %f"},
        // Inside the quotes: \$ \" \\ and %%; then every backslash doubled once more.
        {"/a/$x\"y\\z%1", "\"/a/\\\\$x\\\\\"y\\\\\\\\z%%1\" %f"},
        {"/a/(b)", "\"/a/(b)\" %f"},
    };
    for (const auto& c : cases) EXPECT_EQ(DesktopExecLine(c.exe), c.exec) << c.exe;
}

TEST_F(FileTypes, RefusesUnsafeOrMissingParameters) {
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

TEST_F(FileTypes, UnwritableFolderOrMissingTemplateEndsQuietly) {
    fs::create_directories(XdgDataHome());
    WriteFileAtomic(XdgDataHome() + "/mime", std::vector<uint8_t>{1}); // a file where the folder belongs
    EXPECT_FALSE(RegisterFileType(".mvd", "Morvell.mvd", "d", "/bin/x", kIconMvd, true));
    EXPECT_FALSE(IsFileTypeRegistered(".mvd"));
    fs::remove(XdgDataHome() + "/mime");
    SetProgramDir(xdg.dir().path());   // no resources there
    EXPECT_FALSE(RegisterFileType(".mvk", "Morvell.mvk", "d", "/bin/x", kIconMvk, true));
    EXPECT_FALSE(fs::exists(Entry()));
}

TEST_F(FileTypes, UnregisterRemovesEverythingRegistrationWrote) {
    // Someone else's default stays; the user's other settings stay.
    {
        IniFile mimeapps(XdgConfigHome() + "/mimeapps.list");
        mimeapps.WriteString("Default Applications", "text/plain", "gedit.desktop");
        mimeapps.Save();
    }
    const std::vector<std::string> dataBefore = OwnFiles(XdgDataHome());
    ASSERT_TRUE(RegisterFileType(".mvd", "Morvell.mvd", "d", "/bin/x", kIconMvd, false));
    ASSERT_TRUE(RegisterFileType(".mvk", "Morvell.mvk", "d", "/bin/x", kIconMvk, false));

    UnregisterFileType(".mvd", "Morvell.mvd");
    EXPECT_FALSE(IsFileTypeRegistered(".mvd"));
    EXPECT_TRUE(IsFileTypeRegistered(".mvk"));
    EXPECT_FALSE(fs::exists(XdgDataHome() + "/icons/hicolor/scalable/mimetypes/tavrin-mvd.svg"));
    EXPECT_TRUE(fs::exists(XdgDataHome() + "/icons/hicolor/scalable/mimetypes/tavrin-mvk.svg"));
    EXPECT_TRUE(fs::exists(Entry()));   // the other type still opens with it
    EXPECT_EQ(Default("application/x-morvell-mvd"), "<none>");
    EXPECT_EQ(Default("application/x-morvell-mvk"), "tavrin.desktop");
    // An extension no longer registered takes nothing away, whatever type
    // it names.
    UnregisterFileType(".mvd", "Morvell.mvk");
    EXPECT_EQ(Default("application/x-morvell-mvk"), "tavrin.desktop");

    UnregisterFileType(".mvk", "Morvell.mvk");
    EXPECT_EQ(OwnFiles(XdgDataHome()), dataBefore);
    EXPECT_EQ(Default("application/x-morvell-mvk"), "<none>");
    EXPECT_EQ(Default("text/plain"), "gedit.desktop");
}

TEST_F(FileTypes, UnregisterLeavesADefaultThatNamesAnotherProgram) {
    ASSERT_TRUE(RegisterFileType(".mvd", "Morvell.mvd", "d", "/bin/x", kIconMvd, false));
    IniFile mimeapps(XdgConfigHome() + "/mimeapps.list");
    mimeapps.WriteString("Default Applications", "application/x-morvell-mvd", "other.desktop");
    mimeapps.Save();
    UnregisterFileType(".mvd", "Morvell.mvd");
    EXPECT_EQ(Default("application/x-morvell-mvd"), "other.desktop");
}

// A package file of the type grown to 64 MiB (by another program, or
// damage) is no longer the one the registration wrote: it is not read,
// the log says why, and the icon that the package once named stays; the
// package itself goes.
TEST_F(FileTypes, UnregisterDoesNotReadAPackageGrownPastTheLimit) {
    ASSERT_TRUE(RegisterFileType(".mvd", "Morvell.mvd", "d", "/bin/x", kIconMvd, false));
    const std::string package = XdgDataHome() + "/mime/packages/tavrin-mvd.xml";
    const std::string icon = XdgDataHome() + "/icons/hicolor/scalable/mimetypes/tavrin-mvd.svg";
    ASSERT_TRUE(fs::exists(package));
    ASSERT_TRUE(fs::exists(icon));
    fs::resize_file(package, uint64_t(64) << 20);
    test::Ui().reset();
    UnregisterFileType(".mvd", "Morvell.mvd");
    EXPECT_FALSE(fs::exists(package));
    EXPECT_TRUE(fs::exists(icon));
    ASSERT_EQ(test::Ui().logged.size(), 1u);
    EXPECT_TRUE(Contains(test::Ui().logged[0], "无法读取文件类型 .mvd")) << test::Ui().logged[0];
    EXPECT_TRUE(Contains(test::Ui().logged[0], "文件太大")) << test::Ui().logged[0];
}

TEST_F(FileTypes, NotifyingRebuildsTheMimeDatabaseAndTheApplicationsCache) {
    if (!HaveTool("update-mime-database") || !HaveTool("update-desktop-database"))
        GTEST_SKIP() << "update-mime-database or update-desktop-database is not installed";
    ASSERT_TRUE(RegisterFileType(".mvd", "Morvell.mvd", "d", "/bin/x", kIconMvd, true));
    // The tools compile the packages into the folder's glob list and the
    // entries into the applications' MIME cache.
    const std::string globs = XdgDataHome() + "/mime/globs2";
    const std::string cache = XdgDataHome() + "/applications/mimeinfo.cache";
    ASSERT_TRUE(fs::exists(globs));
    ASSERT_TRUE(fs::exists(cache));
    EXPECT_TRUE(Contains(ReadText(globs), "application/x-morvell-mvd:*.mvd"));
    EXPECT_TRUE(Contains(ReadText(cache), "application/x-morvell-mvd=tavrin.desktop;"));
    UnregisterFileType(".mvd", "Morvell.mvd");
    EXPECT_FALSE(Contains(ReadText(globs), "*.mvd"));
    EXPECT_FALSE(Contains(ReadText(cache), "tavrin.desktop"));
}

} // namespace
} // namespace tav
