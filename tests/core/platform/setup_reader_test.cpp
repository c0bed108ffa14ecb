#include "core/platform/setup_reader.h"

#include "core/base/file_io.h"
#include "core/platform/paths.h"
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

} // namespace
} // namespace tav
