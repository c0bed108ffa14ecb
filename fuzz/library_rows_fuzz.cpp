// libFuzzer target: small libraries built from fuzzed row values, opened
// and read as the library tree and the thumbnail list read them, through
// the same entry point the seed-replay tests call.
#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tav::SetProgramDir(TAVRIN_PROGRAM_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tav::fuzz::LibraryRowsEntry(data, size);
    return 0;
}
