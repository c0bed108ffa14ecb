// libFuzzer target: the core's readers of picture files behind the imports'
// dispatch, through the same entry point the seed-replay tests call.
#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tav::fuzz::DecodePictureFileEntry(data, size);
    return 0;
}
