// libFuzzer target: the library's group, colour, feeder and
// feeder-assignment records of a pattern, any values in any column, read by
// their loaders and deleted with the pattern, through the same entry point
// the seed-replay tests call.
#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tav::SetProgramDir(TAVRIN_PROGRAM_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tav::fuzz::LibraryRecordsEntry(data, size);
    return 0;
}
