// Replays the fuzz targets' seed corpus through the same entry points the
// fuzzers call, with truncated and bit-flipped variants of every seed.
#include "support/fuzz_entries.h"
#include "support/fuzz_replay.h"
#include "support/instance_channel_fuzz_entry.h"
#include "support/library_file_fuzz_entry.h"

namespace tav {
namespace {

// Every test below is one call of this, naming a seed folder and the entry point that folder's
// bytes are fed to.
void Replay(const char* folder, test::FuzzEntry entry) { test::ReplayFuzzSeeds(folder, entry); }

// The folder name picks the seed set; the entry is the function a fuzz target calls with each
// input.
TEST(FuzzSeeds, BmpReaderSurvivesSeedsAndTheirVariants) { Replay("bmp", fuzz::ReadBmpEntry); }
TEST(FuzzSeeds, JpegDecoderSurvivesSeedsAndTheirVariants) { Replay("jpeg", fuzz::DecodeJpegEntry); }
TEST(FuzzSeeds, DecompressSurvivesSeedsAndTheirVariants) { Replay("compressed", fuzz::DecompressEntry); }
TEST(FuzzSeeds, MvkReaderSurvivesSeedsAndTheirVariants) { Replay("mvk", fuzz::ReadMvkEntry); }
TEST(FuzzSeeds, MvzReaderSurvivesSeedsAndTheirVariants) { Replay("mvz", fuzz::ReadMvzEntry); }
TEST(FuzzSeeds, FaceBlobReaderSurvivesSeedsAndTheirVariants) { Replay("face", fuzz::DecodeFaceEntry); }
// The stitch editor's entry reuses the mvk folder, so it replays the same files as the MVK reader.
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
    // The program directory is set from TAVRIN_PROGRAM_DIR before these seeds are replayed; the
    // next test repeats the call, so it does not depend on this one having run.
    SetProgramDir(TAVRIN_PROGRAM_DIR);
    Replay("library", fuzz::LibraryRowsEntry);
}
TEST(FuzzSeeds, LibraryRecordsSurviveSeedsAndTheirVariants) {
    SetProgramDir(TAVRIN_PROGRAM_DIR);
    Replay("records", fuzz::LibraryRecordsEntry);
}
TEST(FuzzSeeds, LargeSettingsFilesSurviveSeedsAndTheirVariants) {
    const test::UseTempXdg xdg;   // the settings file is the test's own
    Replay("settings", fuzz::LargeSettingsEntry);
}
// A single entry takes the picture folder's files, whatever reader each needs.
TEST(FuzzSeeds, PictureFileReadersSurviveSeedsAndTheirVariants) { Replay("picture", fuzz::DecodePictureFileEntry); }
TEST(FuzzSeeds, LibraryFilesSurviveSeedsAndTheirVariants) { Replay("library_file", fuzz::LibraryFileEntry); }
TEST(FuzzSeeds, InstanceChannelSurvivesSeedsAndTheirVariants) { Replay("instance_channel", fuzz::InstanceChannelEntry); }

} // namespace
} // namespace tav
