/*
 * Tests the colour picker dialog and the busy window. The picker's strip holds 256 cells with the
 * eleven special colours first, and each picker test registers its actions with OnNextModalOf
 * before SelectColorNumber runs the dialog modally. Cells are clicked by pixel position worked out
 * from ColorStrip::kCellSize. The busy-window tests follow the global frmProcessBar pointer, which
 * is set when the window shows and is null again after a close, a click on its stop button, or a
 * guard's unwinding.
 */
#include "output/color_dialog.h"

#include "editor/display_text.h"
#include "output/process_bar.h"
#include "support/gui_input.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>
#include <functional>
#include <set>
#include <stdexcept>

namespace tav {
namespace {

// Searches the strip linearly for the palette colour of number n and returns its cell index, or -1
// when no cell holds that colour.
int CellOfNumber(const ColorStrip& strip, int n) {
    const auto& cs = strip.colors();
    for (size_t i = 0; i < cs.size(); ++i)
        if (cs[i] == GetPaletteColor(n)) return int(i);
    return -1;
}

TEST(ColorPicker, CellsHoldEveryColorOnceSpecialColorsFirst) {
    TfrmColor dlg;
    const auto& cs = dlg.Strip()->colors();
    ASSERT_EQ(cs.size(), 256u);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(cs[size_t(i)], GetSpecialColor(i)) << i;
    std::vector<int> rest;
    for (size_t i = 11; i < cs.size(); ++i) rest.push_back(NearestColorNumber(cs[i]));
    // After the eleven special cells come numbers 2 to 6, then 8, then 10 to 248: 5 + 1 + 239 =
    // 245 cells, and 11 + 245 = 256.
    std::vector<int> expected;
    for (int n = 2; n <= 6; ++n) expected.push_back(n);
    expected.push_back(8);
    for (int n = 10; n <= 248; ++n) expected.push_back(n);
    EXPECT_EQ(rest, expected);
    std::set<TColor> distinct(cs.begin(), cs.end());
    EXPECT_EQ(distinct.size(), 256u);
}

// Runs the picker modally, as the export window does; act works on it once
// it shows.
int RunPicker(std::function<void(TfrmColor*)> act) {
    test::OnNextModalOf<TfrmColor>(std::move(act));
    return SelectColorNumber();
}

// A click on a cell of the strip, then on a button of the dialog.
void ChooseCell(TfrmColor* d, int cell, const char* button = "BitBtn3") {
    // Aims at the middle of the given cell in the strip's first row of cells: x = cell * kCellSize
    // + kCellSize / 2, y = kCellSize / 2.
    test::ClickAt(d->Strip(), QPoint(cell * ColorStrip::kCellSize + ColorStrip::kCellSize / 2, ColorStrip::kCellSize / 2));
    test::Click(d->findChild<QPushButton*>(button));
}

TEST(ColorPicker, OkReturnsTheColorNumberOfTheClickedCell) {
    // Cells do not follow number order: cell 8 gives 9 and cell 9 gives 1, so each case pairs a
    // clicked cell with the number it stands for.
    struct Case { int cell; int number; } cases[] = {
        {0, 0}, {8, 9}, {9, 1}, {10, 7}, {7, 255},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunPicker([&](TfrmColor* d) { ChooseCell(d, c.cell); }), c.number) << c.cell;
    EXPECT_EQ(RunPicker([](TfrmColor* d) { ChooseCell(d, CellOfNumber(*d->Strip(), 200)); }), 200);
}

TEST(ColorPicker, OkWithoutChoosingGivesBlackAndCancelOrCloseGivesMinusOne) {
    EXPECT_EQ(RunPicker([](TfrmColor* d) { test::Click(d->findChild<QPushButton*>("BitBtn3")); }), 0);
    // Choosing cell 5 first shows that Cancel discards a choice already made.
    EXPECT_EQ(RunPicker([](TfrmColor* d) { ChooseCell(d, 5, "BitBtn4"); }), -1);
    EXPECT_EQ(RunPicker([](TfrmColor* d) { d->close(); }), -1);
}

TEST(ColorPicker, ADoubleClickOnACellChoosesIt) {
    EXPECT_EQ(RunPicker([](TfrmColor* d) {
        // The point 5 pixels into cell 9 falls inside that cell, which the case table above maps
        // to number 1.
        test::DoubleClickAt(d->Strip(), QPoint(9 * ColorStrip::kCellSize + 5, 5));
    }), 1);
}

TEST(ProcessBar, ShowsAndCloses) {
    ShowProcessBar();
    ASSERT_TRUE(frmProcessBar);
    EXPECT_EQ(frmProcessBar->windowTitle(), U("请稍后"));
    EXPECT_TRUE(frmProcessBar->isVisible());
    // The QPointer turns null once the window is destroyed, so after the posted DeferredDelete
    // events are delivered it shows whether closing scheduled the window's deletion.
    QPointer<TfrmProcessBar> shown = frmProcessBar;
    CloseProcessBar();
    EXPECT_FALSE(frmProcessBar);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(shown); // freed itself
}

TEST(ProcessBar, StopButtonClosesOnlyTheBusyWindow) {
    ShowProcessBar();
    frmProcessBar->findChild<QPushButton*>("Button1")->click();
    EXPECT_FALSE(frmProcessBar);
    CloseProcessBar(); // nothing left to close
    EXPECT_FALSE(frmProcessBar);
}

TEST(ProcessBar, GuardClosesTheBusyWindowWhenTheWorkThrows) {
    try {
        // The guard shows the busy window when it is built, and its destructor closes it again
        // while the exception unwinds the scope.
        ProcessBarGuard busy;
        ASSERT_TRUE(frmProcessBar);
        throw std::runtime_error("work failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(frmProcessBar);
}

} // namespace
} // namespace tav
