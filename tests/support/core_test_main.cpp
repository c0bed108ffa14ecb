// Test main of the core: installs the scripted message-box routine.
#include "support/scripted_ui.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    tav::SetUiServices(&tav::test::Ui());
    return RUN_ALL_TESTS();
}
