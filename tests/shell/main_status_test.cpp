// The status bar of the main window: seven panels, their first texts, and
// the two ways other windows write into it.
#include "editor/display_text.h"
#include "shell/main.h"
#include "shell_test.h"

#include <QFrame>
#include <QLabel>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace tav {
namespace {

// The main window keeps its settings and data in temporary folders.
class MainStatusBar : public test::ShellTest {};

TEST_F(MainStatusBar, SevenPanelsStartWithZeroZeroAndEmptyTexts) {
    TfrmMain w;
    const int widths[] = {150, 30, 120, 100, 100, 100, 100};
    for (int i = 0; i < TfrmMain::kStatusPanels; ++i) {
        auto* label = w.statusBar()->findChild<QLabel*>(QString("StatusPanel%1").arg(i));
        ASSERT_NE(label, nullptr) << i;
        // At least as wide as given; wider where its longest text needs it.
        EXPECT_GE(label->width(), widths[i]) << i;
        EXPECT_EQ(w.StatusText(i), i == 0 ? QString("0,0") : QString()) << i;
    }
}

// Each panel is wide enough for the longest text written into it: the
// pointer position with a shape's size at the pattern limits, the largest
// colour values, zoom and picture size, a colour count of a picture of
// every colour, and the selection's size.
TEST_F(MainStatusBar, EveryPanelHoldsTheLongestTextItShows) {
    TfrmMain w;
    const std::pair<int, const char*> texts[] = {
        {0, "16384,16384 [16384,16384]"}, {2, "RGB(255,255,255)"}, {3, "×5000%"}, {4, "16384×16384"},
        {5, "颜色量: 16777216"}, {6, "选择区域: (101,499)"}, {6, "选择区域: (16384,16384)"},
    };
    for (const auto& [panel, text] : texts) {
        w.SetStatusText(panel, U(text));
        auto* label = w.statusBar()->findChild<QLabel*>(QString("StatusPanel%1").arg(panel));
        ASSERT_NE(label, nullptr);
        EXPECT_LE(label->sizeHint().width(), label->width()) << text;
    }
}

TEST_F(MainStatusBar, SetStatusTextWritesOnlyValidPanels) {
    TfrmMain w;
    w.SetStatusText(4, U("12×7"));
    w.SetStatusText(7, "ignored");
    w.SetStatusText(-1, "ignored");
    EXPECT_EQ(w.StatusText(4), U("12×7"));
    for (int i : {1, 2, 3, 5, 6}) EXPECT_TRUE(w.StatusText(i).isEmpty()) << i;
}

TEST_F(MainStatusBar, ShowPointColorReadsRedFromTheLowByte) {
    struct Case { uint32_t colour; const char* text; QColor swatch; };
    const Case cases[] = {
        {0x0000FF, "RGB(255,0,0)", QColor(255, 0, 0)},
        {0xFF0000, "RGB(0,0,255)", QColor(0, 0, 255)},
        {0x336699, "RGB(153,102,51)", QColor(153, 102, 51)},
    };
    TfrmMain w;
    auto* swatch = w.findChild<QFrame*>("ShapePointColor");
    ASSERT_NE(swatch, nullptr);
    for (const Case& c : cases) {
        w.ShowPointColor(c.colour);
        EXPECT_EQ(w.StatusText(2), QString(c.text));
        EXPECT_EQ(swatch->palette().color(QPalette::Window), c.swatch);
        EXPECT_TRUE(swatch->isHidden());
    }
}

} // namespace
} // namespace tav
