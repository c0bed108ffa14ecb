#include "core/platform/setup_reader.h"

#include "core/base/file_io.h"
#include "core/platform/paths.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(ReadSetupBool, ReadsTheSetupSectionOfConfigIni) {
    test::UseTempXdg xdg;
    EXPECT_FALSE(ReadSetupBool("AutoLoadLast")); // no file
    std::filesystem::create_directories(ConfigDir());
    const std::string text = "[setup]\na=1\nb=-1\nc=0x10\nd=0\ne=\nf=yes\n[other]\ng=1\n";
    WriteFileAtomic(ConfigIniPath(), std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    const std::pair<const char*, bool> cases[] = {{"a", true},  {"B", true},  {"c", true},  {"d", false},
                                                  {"e", false}, {"f", false}, {"g", false}, {"missing", false}};
    for (auto [key, value] : cases) EXPECT_EQ(ReadSetupBool(key), value) << key;
}

// A settings file far larger than any the program writes is refused before
// it is read: one line in the log, every setting at its default, and the
// reads that follow do not read it again while it stays as it is. A file
// written afterwards is read.
TEST(ConfigIni, FileOfSeveralMiBIsRefusedOnceAndTheDefaultsHold) {
    test::UseTempXdg xdg;
    test::Ui().reset();
    std::filesystem::create_directories(ConfigDir());
    std::string text = "[setup]\nAutoLoadLast=1\nShowColorPanel=1\n";
    text.resize(size_t(5) << 20, ';');
    WriteFileAtomic(ConfigIniPath(), std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    EXPECT_FALSE(ReadSetupBool("AutoLoadLast"));
    EXPECT_FALSE(ReadSetupBool("ShowColorPanel"));
    EXPECT_EQ(ConfigIni().ReadString("setup", "lastfile", "none"), "none");
    ASSERT_EQ(test::Ui().logged.size(), 1u);
    EXPECT_NE(test::Ui().logged[0].find("设置文件太大"), std::string::npos) << test::Ui().logged[0];
    EXPECT_NE(test::Ui().logged[0].find(ConfigIniPath()), std::string::npos);

    const std::string small = "[setup]\nAutoLoadLast=1\n";
    WriteFileAtomic(ConfigIniPath(), std::span(reinterpret_cast<const uint8_t*>(small.data()), small.size()));
    EXPECT_TRUE(ReadSetupBool("AutoLoadLast"));
}

// A change saved through SaveConfigIni is what the next read gives.
TEST(ConfigIni, SavedChangesAreReadBack) {
    test::UseTempXdg xdg;
    EXPECT_FALSE(ReadSetupBool("AutoLoadLast"));
    IniFile ini = ConfigIni();
    ini.WriteBool("setup", "AutoLoadLast", true);
    SaveConfigIni(ini);
    EXPECT_TRUE(ReadSetupBool("AutoLoadLast"));
    EXPECT_EQ(IniFile(ConfigIniPath()).ReadString("setup", "AutoLoadLast", ""), "1");
}

} // namespace
} // namespace tav
