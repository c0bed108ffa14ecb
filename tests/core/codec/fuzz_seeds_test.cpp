// Replays the fuzz targets' seed corpus through the same entry points the
// fuzzers call, with truncated and bit-flipped variants of every seed.
#include "core/base/byte_buffer.h"
#include "support/fuzz_entries.h"
#include "support/test_paths.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tav {
namespace {

using Entry = bool (*)(const uint8_t*, size_t);

void Replay(const char* folder, Entry entry) {
    int seeds = 0;
    for (const auto& f : std::filesystem::directory_iterator(test::TestDataPath(std::string("fuzz_seeds/") + folder))) {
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

TEST(FuzzSeeds, BmpReaderSurvivesSeedsAndTheirVariants) { Replay("bmp", fuzz::ReadBmpEntry); }
TEST(FuzzSeeds, JpegDecoderSurvivesSeedsAndTheirVariants) { Replay("jpeg", fuzz::DecodeJpegEntry); }
TEST(FuzzSeeds, DecompressSurvivesSeedsAndTheirVariants) { Replay("compressed", fuzz::DecompressEntry); }
TEST(FuzzSeeds, MvkReaderSurvivesSeedsAndTheirVariants) { Replay("mvk", fuzz::ReadMvkEntry); }
TEST(FuzzSeeds, MvzReaderSurvivesSeedsAndTheirVariants) { Replay("mvz", fuzz::ReadMvzEntry); }
TEST(FuzzSeeds, FaceBlobReaderSurvivesSeedsAndTheirVariants) { Replay("face", fuzz::DecodeFaceEntry); }
TEST(FuzzSeeds, StitchEditorDocumentSurvivesSeedsAndTheirVariants) { Replay("mvk", fuzz::MvkEditDocumentEntry); }
TEST(FuzzSeeds, ConfigIniSurvivesSeedsAndTheirVariants) {
    const test::UseTempXdg xdg;   // the setup reader's config.ini is the test's own
    Replay("ini", fuzz::IniFileEntry);
}
TEST(FuzzSeeds, UpdateCheckSurvivesSeedsAndTheirVariants) { Replay("update", fuzz::UpdateCheckEntry); }
TEST(FuzzSeeds, WacReaderSurvivesSeedsAndTheirVariants) { Replay("wac", fuzz::ReadWacEntry); }
TEST(FuzzSeeds, PcxReaderSurvivesSeedsAndTheirVariants) { Replay("pcx", fuzz::ReadPcxEntry); }
TEST(FuzzSeeds, PsdReaderSurvivesSeedsAndTheirVariants) { Replay("psd", fuzz::ReadPsdEntry); }
TEST(FuzzSeeds, InstanceMessageReaderSurvivesSeedsAndTheirVariants) { Replay("instance", fuzz::InstanceMessageEntry); }
TEST(FuzzSeeds, LibraryRowsSurviveSeedsAndTheirVariants) {
    SetProgramDir(TAVRIN_PROGRAM_DIR);
    Replay("library", fuzz::LibraryRowsEntry);
}

} // namespace
} // namespace tav
