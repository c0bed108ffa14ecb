// The finger-set dialog "颜色分配表", driven through its grid and buttons.
#include "output/finger_set.h"

#include "editor/display_text.h"
#include "output/grid_cells.h"
#include "support/gui_input.h"
#include "support/scripted_ui.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace tav {
namespace {

using test::Click;
using test::OnNextModalOf;
using Entries = std::array<uint8_t, kFingerEntries>;

// Bottom up: 250, then 252 and 253, among stitch colours.
Bitmap ThreeColors() {
    // A 4x2 8-bit picture. Read from the bottom row up, colour 250 comes first, then 252 and 253,
    // so the grid rows are 250, 252, 253. Values 1, 7 and 9 get no row.
    Bitmap b = Bitmap::create(4, 2, PixelFormat::pf8bit);
    const uint8_t rows[2][4] = {{9, 252, 1, 253}, {250, 7, 250, 9}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) b.row(y)[x] = rows[y][x];
    return b;
}

Entries Expected(std::initializer_list<uint8_t> first) {
    // Leading entries come from the list and the rest stay zero, matching a full kFingerEntries
    // array.
    Entries e{};
    std::copy(first.begin(), first.end(), e.begin());
    return e;
}

// Runs the dialog; script drives it, then "确定(&O)" or "取消(&C)" closes it.
int RunDialog(int mode, const Bitmap* p, Entries& entries, std::function<void(TfrmFingerSet*)> script, bool ok = true) {
    // The script runs once the next TfrmFingerSet is shown modally, then BitBtn3 (OK) or BitBtn4
    // (Cancel) closes it. An ASSERT failing inside the script skips that close click.
    OnNextModalOf<TfrmFingerSet>([script, ok](TfrmFingerSet* d) {
        script(d);
        Click(d->findChild<QPushButton*>(ok ? "BitBtn3" : "BitBtn4"));
    });
    // These tests expect the number of listed colours on OK and 0 on cancel, on a missing picture,
    // on an empty grid or on refusal.
    return ShowFingerSet(mode, p, entries);
}

TEST(FingerSetDialog, FingersAToFPresetAndTicked) {
    const Bitmap p = ThreeColors();
    Entries entries;
    entries.fill(99);
    // Mode 0 offers fingers A..F as check columns 2..7. The 99s are replaced by presets 1, 2, 4:
    // the n-th colour gets bit n, so 253, the third, is ticked on C.
    EXPECT_EQ(RunDialog(0, &p, entries, [](TfrmFingerSet* d) {
        QTableWidget* g = d->Grid();
        EXPECT_EQ(d->windowTitle(), U("颜色分配表"));
        ASSERT_EQ(g->rowCount(), 3);
        ASSERT_EQ(g->columnCount(), 8);
        EXPECT_EQ(g->horizontalHeaderItem(2)->text(), "A");
        EXPECT_EQ(g->horizontalHeaderItem(7)->text(), "F");
        EXPECT_EQ(g->item(2, 4)->checkState(), Qt::Checked);   // 253: finger C
        EXPECT_EQ(g->item(2, 3)->checkState(), Qt::Unchecked);
    }), 3);
    EXPECT_EQ(entries, Expected({1, 2, 4}));
    // Ticking finger F for 250 as well.
    EXPECT_EQ(RunDialog(0, &p, entries, [](TfrmFingerSet* d) {
        QTableWidget* g = d->Grid();
        const QRect r = g->visualItemRect(g->item(0, 7));
        test::ClickAt(g->viewport(), r.topLeft() + QPoint(10, r.height() / 2));   // on the box
    }), 3);
    // Ticking F adds bit 32 to A's 1, giving 33 for colour 250.
    EXPECT_EQ(entries[0], 1 | 32);
}

TEST(FingerSetDialog, FingerNumbersPresetAndChosen) {
    const Bitmap p = ThreeColors();
    Entries entries{};
    // Mode 1 has a single radio column of finger numbers. Each colour is preset to its own
    // position, 0, 1, 2, and the index is what gets stored.
    EXPECT_EQ(RunDialog(1, &p, entries, [](TfrmFingerSet* d) {
        QTableWidget* g = d->Grid();
        ASSERT_EQ(g->columnCount(), 3);
        EXPECT_EQ(g->horizontalHeaderItem(2)->text(), U("手指号"));
        auto* cell = static_cast<RadioCell*>(g->cellWidget(1, 2));
        ASSERT_EQ(cell->count(), 3);
        EXPECT_EQ(cell->findChildren<QRadioButton*>()[2]->text(), "3   ");
        EXPECT_EQ(cell->index(), 1);
    }), 3);
    EXPECT_EQ(entries, Expected({0, 1, 2}));
    EXPECT_EQ(RunDialog(1, &p, entries, [](TfrmFingerSet* d) {
        Click(static_cast<RadioCell*>(d->Grid()->cellWidget(2, 2))->findChildren<QRadioButton*>()[0]);
    }), 3);
    EXPECT_EQ(entries, Expected({0, 1, 0}));
}

TEST(FingerSetDialog, CancelAndMissingPictureLeaveTheEntries) {
    const Bitmap p = ThreeColors();
    Entries entries;
    entries.fill(7);
    // Cancel returns 0 and leaves all entries at 7, as does a null picture, which opens no dialog.
    EXPECT_EQ(RunDialog(0, &p, entries, [](TfrmFingerSet*) {}, false), 0);
    Entries sevens;
    sevens.fill(7);
    EXPECT_EQ(entries, sevens);
    EXPECT_EQ(ShowFingerSet(0, nullptr, entries), 0);
    EXPECT_EQ(entries[0], 7);
}

TEST(FingerSetDialog, StitchColorsOnlyGiveAnEmptyGrid) {
    Bitmap p = Bitmap::create(3, 1, PixelFormat::pf8bit);
    p.row(0)[0] = 1, p.row(0)[1] = 7, p.row(0)[2] = 9;
    Entries entries;
    entries.fill(5);
    // A picture of stitch colours only gives an empty grid. Pressing OK returns 0 and zeroes every
    // entry, the 5s included.
    EXPECT_EQ(RunDialog(0, &p, entries, [](TfrmFingerSet* d) { EXPECT_EQ(d->Grid()->rowCount(), 0); }), 0);
    EXPECT_EQ(entries, Entries{});
}

TEST(FingerSetDialog, MoreThanSixtyFourColorsAreRefused) {
    test::Ui().reset();
    Bitmap p = Bitmap::create(65, 1, PixelFormat::pf8bit);
    // 65 different colours, 10..74, exceed the limit. The call returns 0 after one warning and
    // never shows the dialog.
    for (int x = 0; x < 65; ++x) p.row(0)[x] = uint8_t(10 + x);
    Entries entries{};
    EXPECT_EQ(ShowFingerSet(0, &p, entries), 0);
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().caption, "警告");
    test::Ui().reset();
}

} // namespace
} // namespace tav
