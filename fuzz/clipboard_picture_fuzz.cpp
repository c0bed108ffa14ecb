// libFuzzer target: pictures other programs put on the clipboard, as the
// pattern editor pastes them, through the same entry point the seed-replay
// test calls.
#include "support/clipboard_fuzz_entry.h"

#include <QGuiApplication>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tav::fuzz::ClipboardPictureEntry(data, size);
    return 0;
}
