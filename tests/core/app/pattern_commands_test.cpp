/*
 * Checks two pattern-command helpers: the default face file name made from a pattern name, and the
 * size check for a new pattern, which refuses with exactly one shown message.
 */
#include "core/app/pattern_commands.h"
#include "core/paint/raster.h"
#include "support/scripted_ui.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(PatternCommands, DefaultFaceFileNameNeverNamesAFolder) {
    EXPECT_EQ(DefaultFaceFileName("花样一"), "花样一.bmp");
    EXPECT_EQ(DefaultFaceFileName("a/b\\c"), "a_b_c.bmp");
    // Points stay and only separators become underscores, so the name cannot lead out of the
    // folder.
    EXPECT_EQ(DefaultFaceFileName("../x"), ".._x.bmp");
}

TEST(PatternCommands, NewPatternSizesAreCheckedBeforeAnyAllocation) {
    struct Case { int w, h; bool ok; };
    for (auto c : std::vector<Case>{{1, 1, true}, {100, 100, true}, {kMaxPatternSide, kMaxPatternSide, true},
                                    {0, 10, false}, {10, 0, false}, {-5, 10, false},
                                    {kMaxPatternSide + 1, 1, false}, {1, 2000000000, false}}) {
        // Cleared for each case, so shown holds only this case's message.
        test::Ui().reset();
        EXPECT_EQ(CheckNewPatternSize(c.w, c.h), c.ok) << c.w << "x" << c.h;
        EXPECT_EQ(test::Ui().shown.size(), c.ok ? 0u : 1u);
    }
}

} // namespace
} // namespace tav
