// The status bar of the main window: seven panels, their first texts, and
// the two ways other windows write into it.
#include "editor/display_text.h"
#include "editor/pixel_view.h"
#include "editor/status_text.h"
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

// Each panel is wide enough for the longest text written into it, in the
// writers' own formats: the pointer position with a shape's size at the
// pattern limits, the largest colour values, zoom and picture size, a
// colour count of a picture of every colour, and the selection's size.
TEST_F(MainStatusBar, EveryPanelHoldsTheLongestTextItShows) {
    TfrmMain w;
    constexpr int kSide = 16384;
    const std::pair<int, QString> texts[] = {
        {0, PointText(kSide, kSide, std::pair(kSide, kSide))},
        {2, PointColorText(MakeColor(255, 255, 255))},
        {3, ZoomText(PixelView::kMaxZoom)},
        {4, PictureSizeText(kSide, kSide)},
        {5, ColorCountText(16777216)},
        {6, SelectionSizeText(101, 499)},
        {6, SelectionSizeText(kSide, kSide)},
    };
    for (const auto& [panel, text] : texts) {
        w.SetStatusText(panel, text);
        auto* label = w.statusBar()->findChild<QLabel*>(QString("StatusPanel%1").arg(panel));
        ASSERT_NE(label, nullptr);
        EXPECT_LE(label->sizeHint().width(), label->width()) << text.toStdString();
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
