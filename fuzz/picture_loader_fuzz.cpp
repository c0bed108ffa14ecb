// libFuzzer target: the picture loader as the imports call it, every
// reader behind its dispatch (the core's, instrumented, and Qt's), through
// the same entry point the seed-replay test calls.
#include "support/picture_fuzz_entry.h"

#include <QGuiApplication>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_LOGGING_RULES", "tavrin.import.warning=false", 0); // every refusal is logged
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tav::fuzz::LoadPictureEntry(data, size);
    return 0;
}
