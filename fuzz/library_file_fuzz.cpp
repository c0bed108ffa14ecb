// libFuzzer target: whole library files as bytes, opened and read as the
// program opens and reads a library, through the same entry point the
// seed-replay tests call.
#include "support/library_file_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tav::fuzz::LibraryFileEntry(data, size);
    return 0;
}
