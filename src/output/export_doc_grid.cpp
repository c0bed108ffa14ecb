// The area grids of the export window: each shows the core's TColorGrid of
// its area, and every edit goes straight back into it.
#include "output/export_doc.h"

#include "core/color/palette.h"
#include "editor/bitmap_image.h"
#include "editor/child_window.h"
#include "editor/display_text.h"
#include "output/color_dialog.h"
#include "output/grid_cells.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPixmap>
#include <QTabWidget>
#include <QTableWidget>

namespace tav {

namespace {

// Nine fixed columns; with 调线模式 they are followed by eight finger columns A..H starting at
// cFingerA.
enum Col { cNo, cColor, cFunction, cAt, cPointTo, cLocked, cRepeat, cFed, cOrder, cFingerA };

// A disabled item can only be selected, so its check state cannot be toggled.
QTableWidgetItem* CheckItem(bool on, bool enabled = true) {
    auto* item = new QTableWidgetItem;
    item->setFlags(enabled ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable
                           : Qt::ItemIsSelectable);
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// A 40×16 tile filled with the palette colour of the given number.
QPixmap Swatch(int color) {
    QPixmap pm(40, 16);
    pm.fill(QColor::fromRgb(ToQRgb(GetPaletteColor(color))));
    return pm;
}

QStringList FunctionItems() {
    QStringList l;
    for (const char* s : kFunctionItems) l << U(s);
    return l;
}

} // namespace

// Refills every area's model from the loaded streams, renders each grid, and sets which tabs show
// and whether 分区输出 is offered.
void TfrmExportDoc::FillAllColorGrids() {
    // The back's tab also follows 双面模式 later on, so whether its area has
    // colours is kept apart from whether the tab shows now.
    static const ByteBuffer kNone;
    areaHasColors_ = tav::FillAllColorGrids(grids_, source_ ? source_->frontStream : kNone,
                                            source_ ? source_->backStream : kNone, true, cbEnableFeed_->isChecked(),
                                            cbShowAll_->isChecked());
    int areasShown = 0;
    for (int a = 0; a < kAreaCount; ++a) {
        RenderGrid(a);
        // Only front areas (indices below kBackArea) count towards offering 分区输出.
        if (a < kBackArea && areaHasColors_[size_t(a)]) ++areasShown;
    }
    for (int a = 0; a < kBackArea; ++a) c_.AdvOfficePager1->setTabVisible(a, areaHasColors_[size_t(a)]);
    c_.AdvOfficePager1->setTabVisible(kBackArea, areaHasColors_[kBackArea] && c_.cbDouble->isChecked());
    // Once shown it stays, as the designer may already have looked for it.
    if (areasShown >= 2) cbGroupOut_->setVisible(true);
    // 分区输出 is reset to unchecked on every refill, even while it stays visible.
    cbGroupOut_->setChecked(false);
}

// Unlike the group grids, an area grid is rendered even with no rows. The rendering flag keeps
// OnGridItemChanged from reacting to the rebuild.
void TfrmExportDoc::RenderGrid(int area) {
    const TColorGrid& model = grids_[size_t(area)];
    QTableWidget* g = c_.grids[size_t(area)];
    const bool yarn = cbEnableFeed_->isChecked();
    c_.rendering = true;
    g->clear();
    // With 调线模式 the grid has 9 + 8 = 17 columns; without it, 9.
    const int cols = yarn ? cFingerA + 8 : cFingerA;
    g->setColumnCount(cols);
    g->setRowCount(int(model.rows.size()));
    QStringList headers{U("编号"), U("颜色"), U("功能"), "@", U("指向"), U("锁定"), U("循环"), U("喂纱"), U("顺序")};
    for (int i = 0; i < 8 && yarn; ++i) headers << QString(QChar('A' + i));
    g->setHorizontalHeaderLabels(headers);
    const auto orderItems = OrderItems(model);
    QStringList orders;
    for (const auto& s : orderItems) orders << QString::fromStdString(s);
    const int widths[] = {40, 60, 200, 40, 40, 40, 50, 40};
    // The order column is sized by its choice count. For example, 3 orders give 40 × 3 + 10 = 130.
    for (int c = 0; c < cFingerA && c < 8; ++c) g->setColumnWidth(c, widths[c]);
    g->setColumnWidth(cOrder, 40 * int(orders.size()) + 10);
    for (int c = cFingerA; c < cols; ++c) g->setColumnWidth(c, 30);

    for (int r = 0; r < int(model.rows.size()); ++r) {
        const TColorGridRow& row = model.rows[size_t(r)];
        SetCenteredItem(g, r, cNo, QString::number(r + 1), true);
        SetCenteredItem(g, r, cColor, QString::number(row.color), true);
        g->item(r, cColor)->setIcon(Swatch(row.color));
        auto* fn = new RadioCell(FunctionItems(), row.function);
        ConnectCommand(fn, &RadioCell::indexChanged, this,
                [this, area, r](int i) { grids_[size_t(area)].rows[size_t(r)].function = i; });
        g->setCellWidget(r, cFunction, fn);
        SetCenteredItem(g, r, cAt, QString::fromStdString(row.at), false);
        SetCenteredItem(g, r, cPointTo, QString::fromStdString(row.pointTo), false);
        g->setItem(r, cLocked, CheckItem(row.locked));
        // 循环 is text, read as the settings block reads it (ParseRepeat).
        SetCenteredItem(g, r, cRepeat, QString::fromStdString(row.repeat), false);
        auto* fed = CheckItem(row.fed);
        // Fed rows get a blue background, unfed rows a grey one.
        fed->setBackground(row.fed ? QColor(166, 202, 240) : QColor(128, 128, 128));
        g->setItem(r, cFed, fed);
        // Only fed rows get an order chooser. Unfed rows get an empty item instead.
        if (row.fed) {
            auto* order = new RadioCell(orders, row.order);
            ConnectCommand(order, &RadioCell::indexChanged, this,
                    [this, area, r](int i) { grids_[size_t(area)].rows[size_t(r)].order = i; });
            g->setCellWidget(r, cOrder, order);
        } else {
            SetCenteredItem(g, r, cOrder, QString(), true);
        }
        // An unfed row's finger boxes are unchecked and cannot be toggled.
        for (int k = 0; yarn && k < 8; ++k)
            g->setItem(r, cFingerA + k, row.fed ? CheckItem(row.fingers[size_t(k)]) : CheckItem(false, false));
    }
    c_.rendering = false;
}

// Writes an edited item back into its model row. Edits during rendering, rows outside the model,
// and cells without an item, such as the chooser cells, are ignored.
void TfrmExportDoc::OnGridItemChanged(int area, int r, int col) {
    if (c_.rendering) return;
    TColorGrid& model = grids_[size_t(area)];
    if (r < 0 || size_t(r) >= model.rows.size()) return;
    TColorGridRow& row = model.rows[size_t(r)];
    QTableWidgetItem* item = c_.grids[size_t(area)]->item(r, col);
    if (!item) return;
    switch (col) {
    case cAt: row.at = item->text().toStdString(); break;
    case cPointTo: row.pointTo = item->text().toStdString(); break;
    case cRepeat: row.repeat = item->text().toStdString(); break;
    case cLocked: row.locked = item->checkState() == Qt::Checked; break;
    case cFed:
        row.fed = item->checkState() == Qt::Checked;
        // Feeding changes which rows have an order: the grid's orders and
        // fingers are preset afresh.
        UpdateOrderColumn(model, cbEnableFeed_->isChecked());
        // The grid is rebuilt because the fed change alters the order and finger cells of every
        // row. The rendering flag suppresses the signals this raises.
        RenderGrid(area);
        break;
    default:
        // A finger column updates only that finger of the row; other columns change nothing.
        if (col >= cFingerA && col < cFingerA + 8) row.fingers[size_t(col - cFingerA)] = item->checkState() == Qt::Checked;
        break;
    }
}

// Adds the picked colour to the area of the page shown, but only when that page is visible. A
// negative result from the picker, or a colour already in the grid, adds nothing.
void TfrmExportDoc::SpeedButton1Click() {
    const int area = c_.AdvOfficePager1->currentIndex();
    if (area < 0 || area >= kAreaCount || !c_.AdvOfficePager1->isTabVisible(area)) return;
    const int color = SelectColorNumber(this);
    TColorGrid& model = grids_[size_t(area)];
    if (color < 0 || GridHasColor(model, color)) return;
    AddColorRow(model, color);
    // The new row changes the order choices, so the orders are preset again before the grid is
    // redrawn.
    UpdateOrderColumn(model, cbEnableFeed_->isChecked());
    RenderGrid(area);
}

TColorSettings TfrmExportDoc::ReadColorSettings(int area) const {
    // The settings block is read from the model, never from the table widgets.
    return tav::ReadColorSettings(grids_[size_t(area)], cbEnableFeed_->isChecked());
}

} // namespace tav
