#pragma once
// Replays a fuzz target's seed corpus (tests/data/fuzz_seeds/<folder>)
// through the target's entry point, with truncated and bit-flipped
// variants of every seed: each seed must be taken, no variant may throw.

#include "core/base/file_io.h"
#include "support/test_paths.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace tav::test {

using FuzzEntry = bool (*)(const uint8_t*, size_t);

inline void ReplayFuzzSeeds(const char* folder, FuzzEntry entry) {
    int seeds = 0;
    for (const auto& f : std::filesystem::directory_iterator(TestDataPath(std::string("fuzz_seeds/") + folder))) {
        const std::vector<uint8_t> seed = ReadFileBytes(f.path().string());
        ++seeds;
        EXPECT_TRUE(entry(seed.data(), seed.size())) << f.path();
        for (size_t keep = 0; keep < seed.size(); keep += 1 + seed.size() / 40)
            EXPECT_NO_THROW(entry(seed.data(), keep)) << f.path() << " cut at " << keep;
        for (size_t i = 0; i < seed.size(); i += 1 + seed.size() / 60) {
            std::vector<uint8_t> bent = seed;
            bent[i] ^= uint8_t(0x5A);
            EXPECT_NO_THROW(entry(bent.data(), bent.size())) << f.path() << " byte " << i;
        }
    }
    EXPECT_GE(seeds, 2) << folder;
}

} // namespace tav::test
