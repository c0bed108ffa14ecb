// Test main of the window layers: runs headless (offscreen) unless a
// platform is set, installs the scripted message-box routine in place of
// the real one, and points the XDG folders at temporary ones for the whole
// run, so no window writes into the user's real settings (the tests of the
// main window each take fresh ones besides).
#include "core/platform/paths.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);
    const tav::test::UseTempXdg xdg;
    QApplication app(argc, argv);
    tav::SetProgramDir(TAVRIN_PROGRAM_DIR);
    tav::SetUiServices(&tav::test::Ui());
    return RUN_ALL_TESTS();
}
