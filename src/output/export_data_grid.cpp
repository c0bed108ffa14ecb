// The group grids of the first exporter's dialog: each shows the core's
// TYarnGrid of its group, and every edit goes straight back into it.
#include "output/export_data.h"

#include "editor/child_window.h"
#include "editor/display_text.h"
#include "output/grid_cells.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableWidget>

namespace tav {

namespace {

// Column indices of a group grid: number, colour, then one feeder column, or with 调线模式 on,
// kFingerColumns finger columns. cFingerA equals cFeeder, so the fingers begin where the feeder
// column would be.
enum Col { cNo, cColor, cFeeder, cFingerA = cFeeder };
constexpr int kFingerColumns = 6;

// Builds one label per feeder, numbered from 1. A count of 3 gives the labels for feeders 1, 2 and
// 3; a count of 0 or less gives an empty list.
QStringList FeederItems(int count) {
    QStringList items;
    for (int k = 1; k <= count; ++k) items << U("第 %1 路  ").arg(k);
    return items;
}

} // namespace

// Rebuilds each group's model from the current numbers and groups, then renders it. A tab is shown
// only when its model is filled. The loop stops before the last grid, so its model and tab are
// left as they were.
void TfrmExportData::FillGroupColorGrids() {
    const bool yarn = cbEnableFeed_->isChecked();
    for (int g = 0; g < kGroupGridCount - 1; ++g) {
        grids_[size_t(g)] = MakeGroupGrid(*numbers_, groups_, g, yarn);
        RenderGrid(g);
        c_.AdvOfficePager1->setTabVisible(g, grids_[size_t(g)].filled);
    }
}

void TfrmExportData::RenderGrid(int index) {
    const TYarnGrid& model = grids_[size_t(index)];
    if (!model.filled) return;   // a grid without a picture stays as it is
    QTableWidget* g = c_.grids[size_t(index)];
    const bool yarn = cbEnableFeed_->isChecked();
    // While set, OnGridItemChanged ignores the change signals raised by clearing and refilling the
    // table. It is cleared at the end, or every later edit would be dropped.
    c_.rendering = true;
    g->clear();
    // With 调线模式 the table has 2 + 6 = 8 columns; without it, 3 (number, colour, one feeder
    // chooser).
    g->setColumnCount(yarn ? cFingerA + kFingerColumns : cFeeder + 1);
    g->setRowCount(int(model.rows.size()));
    g->setIconSize(QSize(40, 16));
    QStringList headers{U("编号"), U("颜色")};
    if (yarn)
        for (int j = 0; j < kFingerColumns; ++j) headers << QString(QChar('A' + j));
    else
        headers << U("纱线排列顺序");
    g->setHorizontalHeaderLabels(headers);
    g->setColumnWidth(cNo, 50);
    g->setColumnWidth(cColor, 60 + 40);   // the number and its swatch
    for (int c = cFeeder; c < g->columnCount(); ++c) g->setColumnWidth(c, yarn ? 50 : 300);
    // The last grid offers as many feeders as the analysis found back colours; every other grid
    // offers as many as front colours.
    const QStringList items = FeederItems(index == kGroupGridCount - 1 ? analysis_.backColorCount
                                                                        : analysis_.frontColorCount);
    for (int i = 0; i < int(model.rows.size()); ++i) {
        const TYarnGridRow& row = model.rows[size_t(i)];
        SetCenteredItem(g, i, cNo, QString::number(i + 1), true);
        SetCenteredItem(g, i, cColor, QString::fromStdString(row.colorText), false);
        // The swatch takes the row's colour text read as a number.
        g->item(i, cColor)->setIcon(PaletteSwatchIcon(std::stoi(row.colorText)));
        if (!yarn) {
            // Picking a feeder writes it straight into the model row at this grid and row index;
            // rendering again replaces the widget.
            auto* cell = new RadioCell(items, row.feeder);
            ConnectCommand(cell, &RadioCell::indexChanged, this,
                    [this, index, i](int feeder) { grids_[size_t(index)].rows[size_t(i)].feeder = feeder; });
            g->setCellWidget(i, cFeeder, cell);
            continue;
        }
        // With 调线模式 the row's fingers become check boxes from column cFingerA on.
        SetFingerBoxes(g, i, cFingerA, row.fingers);
    }
    c_.rendering = false;
}

// Writes an edited cell back into the group's model. Edits made during rendering, rows outside the
// model, and finger columns while 调线模式 is off change nothing. Colour text is stored as typed.
void TfrmExportData::OnGridItemChanged(int index, int row, int col) {
    if (c_.rendering) return;
    std::vector<TYarnGridRow>& rows = grids_[size_t(index)].rows;
    if (row < 0 || size_t(row) >= rows.size()) return;
    const QTableWidgetItem* item = c_.grids[size_t(index)]->item(row, col);
    if (col == cColor) {
        rows[size_t(row)].colorText = item->text().toStdString();
    } else if (col >= cFingerA && col < cFingerA + kFingerColumns && cbEnableFeed_->isChecked()) {
        rows[size_t(row)].fingers = ApplyFingerBox(rows[size_t(row)].fingers, col - cFingerA, item);
    }
}

} // namespace tav
