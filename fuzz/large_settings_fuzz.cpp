// libFuzzer target: config.ini of any size as the program reads it at
// start, through the same entry point the seed-replay tests call.
#include "support/fuzz_entries.h"

#include <cstdlib>
#include <string>

// The settings are read from XDG_CONFIG_HOME: a folder of this run's own,
// never the user's.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string folder = (std::filesystem::temp_directory_path() / "tavrin-fuzz-settings-XXXXXX").string();
    if (!mkdtemp(folder.data())) std::abort();
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tav::fuzz::LargeSettingsEntry(data, size);
    return 0;
}
