/*
 * Builds and reads the controls that the two export windows share. BuildExportControls creates
 * every widget of an ExportControls with the window's captions, object names and limits, and sets
 * their starting choices and enabled states. It wires two things itself: each grid's cell edits,
 * forwarded with the grid's index, and the two row-count boxes, which recompute the fixed-rows
 * interval. ReadExportControls copies the controls' state into an options struct. It is explicitly
 * instantiated here for TExportOptions and TFirstExportOptions only.
 */
#include "output/export_controls.h"

#include "core/machine/export_options.h"
#include "core/machine/first_export_colors.h"
#include "core/machine/first_export_options.h"
#include "editor/display_text.h"
#include "output/grid_cells.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tav {

// The export window indexes its kGroupGridCount-sized arrays with the same grid numbers as these
// kExportGridCount widgets, so the two counts must match.
static_assert(kGroupGridCount == kExportGridCount, "both windows show five grids");

namespace {

// Object names by grid index: 0..3 are the groups A..D and 4 is the back.
const char* const kPageNames[kExportGridCount] = {"opPageA", "opPageB", "opPageC", "opPageD", "opPageBack"};
const char* const kGridNames[kExportGridCount] = {"grGroupAColor", "grGroupBColor", "grGroupCColor",
                                                   "grGroupDColor", "grGroupBkColor"};

QTabWidget* BuildGridPager(ExportControls& c, const ExportControlTexts& texts, QWidget* owner,
                           const std::function<void(int, int, int)>& onCellChanged) {
    auto* pager = new QTabWidget(owner);
    pager->setObjectName("AdvOfficePager1");
    pager->setTabPosition(QTabWidget::South);
    for (int g = 0; g < kExportGridCount; ++g) {
        auto* grid = new QTableWidget;
        grid->setObjectName(kGridNames[g]);
        grid->verticalHeader()->setVisible(false);
        grid->verticalHeader()->setDefaultSectionSize(22);
        c.grids[size_t(g)] = grid;
        ConnectCommand(grid, &QTableWidget::cellChanged, owner,
                       [onCellChanged, g](int row, int col) { onCellChanged(g, row, col); });
        auto* page = new QWidget;
        page->setObjectName(kPageNames[g]);
        auto* l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(grid);
        pager->addTab(page, U(texts.pages[size_t(g)]));
    }
    return pager;
}

// Three radio buttons named prefix + (first .. first + 2), the first
// checked, in a group of their own: a window may hold them beside other
// buttons.
void BuildRadioSet(std::array<QRadioButton*, 3>& set, const char* prefix, int first,
                   const std::array<const char*, 3>& captions, QWidget* owner) {
    // The group is parented to owner, so it lives as long as the window, and its exclusivity binds
    // only these three buttons together.
    auto* group = new QButtonGroup(owner);
    for (int i = 0; i < 3; ++i) {
        set[size_t(i)] = new QRadioButton(U(captions[size_t(i)]), owner);
        // For example, prefix rbDoubleMode with first 1 gives rbDoubleMode1..rbDoubleMode3.
        set[size_t(i)]->setObjectName(QString::fromLatin1(prefix) + QString::number(first + i));
        group->addButton(set[size_t(i)]);
    }
    set[0]->setChecked(true);
}

} // namespace

void BuildExportControls(ExportControls& c, const ExportControlTexts& texts, QWidget* owner,
                         std::function<void(int grid, int row, int col)> onCellChanged) {
    // Building the pager also fills c.grids.
    c.AdvOfficePager1 = BuildGridPager(c, texts, owner, onCellChanged);
    BuildRadioSet(c.rbDivMod, "rbDivMod", 0, texts.tuckModes, owner);
    c.cbMirrorH = Check("cbMirrorH", U("水平翻转"), false, owner);
    c.cbMirrorV = Check("cbMirrorV", U("垂直翻转"), false, owner);

    c.cbDouble = Check("cbDouble", U(texts.doubleFaced), false, owner);
    c.rgDoubleOrder = new RadioCell({U("正->底"), U("底->正")}, 1, owner);
    c.rgDoubleOrder->setObjectName("rgDoubleOrder");
    // These mode captions are the same for both windows, unlike the tuck-mode captions taken from
    // texts.
    BuildRadioSet(c.rbDoubleMode, "rbDoubleMode", 1, {"模式1  自动", "模式2  1 ：1", "模式3  自定义"}, owner);
    c.edFrCount = Spin("edFrCount", 2, 0, texts.rowCountMax);
    c.cbBkEnabled = Check("cbBkEnabled", U(texts.backRows), true, owner);
    c.edBkCount = Spin("edBkCount", 2, 0, texts.rowCountMax);
    c.cbDoubleTuck = Check("cbDoubleTuck", U(texts.fixedRows), false, owner);
    c.fixedRowsInterval = Spin(texts.fixedRowsInterval, 4, 0, texts.fixedRowsIntervalMax);
    QStringList insertModes;
    for (const char* m : texts.insertModes) insertModes << U(m);
    c.rgInsertMode = new RadioCell(insertModes, 0, owner);
    c.rgInsertMode->setObjectName("rgInsertMode");
    // The controls that only make sense when knitting double-faced start greyed. cbDouble, the
    // order choice, the back-rows box and the insert modes stay enabled, and each window's
    // handlers enable the rest.
    for (QWidget* w : std::initializer_list<QWidget*>{c.rbDoubleMode[0], c.rbDoubleMode[1], c.rbDoubleMode[2],
                                                      c.edFrCount, c.edBkCount, c.cbDoubleTuck,
                                                      c.fixedRowsInterval})
        w->setEnabled(false);
    // Whichever count changes, the interval box is recomputed from the current pair.
    for (QSpinBox* count : {c.edFrCount, c.edBkCount})
        ConnectCommand(count, &QSpinBox::valueChanged, owner, [&c] { c.edBkCountChange(); });

    c.lbSize = new QLabel(owner);
    c.lbSize->setObjectName("lbSize");
    c.ProgressBar1 = new QProgressBar(owner);
    c.ProgressBar1->setObjectName("ProgressBar1");
    c.ProgressBar1->setVisible(false);
    c.BitBtn1 = new QPushButton(U(texts.save), owner);
    c.BitBtn1->setObjectName("BitBtn1");
    c.BitBtn2 = new QPushButton(U("取消(&C)"), owner);
    c.BitBtn2->setObjectName("BitBtn2");
}

void ExportControls::edBkCountChange() {
    // The interval is whatever FixedRowsInterval derives from the front and back counts. Setting
    // it fires only the interval box's own valueChanged, which is not connected here, so this does
    // not recurse.
    fixedRowsInterval->setValue(FixedRowsInterval(edFrCount->value(), edBkCount->value()));
}

int CheckedIndex(const std::array<QRadioButton*, 3>& buttons) {
    // Returns the first checked button; with the exclusive group from BuildRadioSet at most one is
    // checked.
    for (int i = 0; i < 3; ++i)
        if (buttons[size_t(i)]->isChecked()) return i;
    return -1;
}

template <class Options>
void ReadExportControls(const ExportControls& c, Options& o) {
    // Radio sets are read as indices, so stagger is 0..2.
    o.stagger = CheckedIndex(c.rbDivMod);
    o.mirrorH = c.cbMirrorH->isChecked();
    o.mirrorV = c.cbMirrorV->isChecked();
    o.doubleOrder = c.rgDoubleOrder->index();
    // doubleMode adds 1 so that 模式1..模式3 read as 1..3; with nothing checked it would read 0.
    o.doubleMode = CheckedIndex(c.rbDoubleMode) + 1;
    o.frCount = c.edFrCount->value();
    o.bkEnabled = c.cbBkEnabled->isChecked();
    o.bkCount = c.edBkCount->value();
    o.insertRows = c.cbDoubleTuck->isChecked();
    // The interval box's value may have been set by edBkCountChange rather than typed.
    o.insertSpace = c.fixedRowsInterval->value();
    o.insertMode = c.rgInsertMode->index();
}

// Explicit instantiations: the template's body lives only in this file, so only these two option
// types link.
template void ReadExportControls(const ExportControls&, TExportOptions&);
template void ReadExportControls(const ExportControls&, TFirstExportOptions&);

} // namespace tav
