// Test main of the window layers: runs headless (offscreen) unless a
// platform is set, installs the scripted message-box routine in place of
// the real one, and points the XDG folders at temporary ones for the whole
// run, so no window writes into the user's real settings (the tests of the
// main window each take fresh ones besides). A test that leaves an answer to
// a dialog that never came fails.
#include "core/platform/paths.h"
#include "support/gui_input.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {
struct DialogsLeftWaiting : testing::EmptyTestEventListener {
    // Runs before the result is printed, so the failure counts.
    void OnTestEnd(const testing::TestInfo&) override { tav::test::EndModalAnswers(); }
};
} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new DialogsLeftWaiting);
    const tav::test::UseTempXdg xdg;
    QApplication app(argc, argv);
    tav::SetProgramDir(TAVRIN_PROGRAM_DIR);
    tav::SetUiServices(&tav::test::Ui());
    return RUN_ALL_TESTS();
}
