/*
 * Builds the modal grid that assigns fingers to a TFingerSet's colours and hands the result back.
 * The dialog owns its copy of the set. The grid's radio cells and check boxes write into
 * set_.entries as they are clicked, so after OK the caller only reads Set(). ShowFingerSet builds
 * the set from the picture's colour numbers, reports a refused picture, and copies the entries out
 * only on accept.
 */
#include "output/finger_set.h"

#include "core/base/errors.h"
#include "core/base/ui.h"
#include "core/machine/first_export_colors.h"
#include "editor/child_window.h"
#include "editor/display_text.h"
#include "editor/window_font.h"
#include "output/grid_cells.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tav {

namespace {

// Grid columns: the number, the swatch, then either the single finger column (number mode) or the
// first of six finger columns A to F.
enum Col { cNo, cColor, cFinger };
constexpr int kFingerColumns = 6;

} // namespace

TfrmFingerSet::TfrmFingerSet(TFingerSet set, QWidget* parent) : QDialog(parent), set_(std::move(set)) {
    setObjectName("frmFingerSet");
    setWindowTitle(U("颜色分配表"));
    SetUiFont(this, 12);
    setFixedSize(574, 402);
    grCtrGrid_ = new QTableWidget(this);
    grCtrGrid_->setObjectName("grCtrGrid");
    grCtrGrid_->setFont(UiFont(11));
    grCtrGrid_->verticalHeader()->setVisible(false);
    grCtrGrid_->setGeometry(0, 0, 520, 304);
    auto* label = new QLabel(U("设置颜色号所对应的手指"), this);
    label->setObjectName("Label1");
    label->setGeometry(8, 314, 300, 20);
    BitBtn3_ = new QPushButton(U("确定(&O)"), this);
    BitBtn3_->setObjectName("BitBtn3");
    BitBtn3_->setDefault(true);
    BitBtn3_->setGeometry(380, 350, 80, 26);
    BitBtn4_ = new QPushButton(U("取消(&C)"), this);
    BitBtn4_->setObjectName("BitBtn4");
    BitBtn4_->setGeometry(470, 350, 80, 26);
    ConnectCommand(BitBtn3_, &QPushButton::clicked, this, &QDialog::accept);
    ConnectCommand(BitBtn4_, &QPushButton::clicked, this, &QDialog::reject);
    FillFingerGrid();
}

void TfrmFingerSet::FillFingerGrid() {
    const int count = int(set_.colors.size());
    // Number mode gives 3 columns. Otherwise there are 2 + 6 = 8, with columns 2 to 7 for fingers
    // A to F.
    grCtrGrid_->setColumnCount(set_.numberMode ? cFinger + 1 : cFinger + kFingerColumns);
    grCtrGrid_->setRowCount(count);
    grCtrGrid_->setIconSize(QSize(40, 16));
    QStringList headers{U("编号"), U("颜色")};
    if (set_.numberMode)
        headers << U("手指号");
    else
        for (int j = 0; j < kFingerColumns; ++j) headers << QString(QChar('A' + j));
    grCtrGrid_->setHorizontalHeaderLabels(headers);
    grCtrGrid_->setColumnWidth(cNo, 50);
    grCtrGrid_->setColumnWidth(cColor, 50);
    for (int c = cFinger; c < grCtrGrid_->columnCount(); ++c) grCtrGrid_->setColumnWidth(c, set_.numberMode ? 300 : 60);
    QStringList items;
    // Each radio cell has one button per colour, labelled 1 to count. Button k stores k, so entry
    // 0 shows as "1" and entry 2 as "3".
    for (int k = 1; k <= count; ++k) items << QString::asprintf("%d   ", k);
    for (int i = 0; i < count; ++i) {
        SetCenteredItem(grCtrGrid_, i, cNo, QString::number(i + 1), true);
        SetCenteredItem(grCtrGrid_, i, cColor, QString(), true);
        grCtrGrid_->item(i, cColor)->setIcon(PaletteSwatchIcon(set_.colors[size_t(i)]));
        uint8_t& entry = set_.entries[size_t(i)];
        if (set_.numberMode) {
            auto* cell = new RadioCell(items, entry);
            // The lambda keeps a reference into set_.entries, which lives in the dialog as long as
            // the cell inside it does.
            ConnectCommand(cell, &RadioCell::indexChanged, this, [&entry](int k) { entry = uint8_t(k); });
            grCtrGrid_->setCellWidget(i, cFinger, cell);
            continue;
        }
        SetFingerBoxes(grCtrGrid_, i, cFinger, entry);
    }
    // Connected only after every box is placed, so filling the grid writes nothing back. Changes
    // to the number and swatch cells give j below 0 and are ignored. A tick in column 4 gives j =
    // 2, which sets bit 1 << 2 (finger C) in that row's entry.
    ConnectCommand(grCtrGrid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        const int j = item->column() - cFinger;
        if (set_.numberMode || j < 0 || j >= kFingerColumns) return;
        uint8_t& entry = set_.entries[size_t(item->row())];
        entry = ApplyFingerBox(entry, j, item);
    });
}

int ShowFingerSet(int mode, const Bitmap* picture, std::array<uint8_t, kFingerEntries>& entries, QWidget* parent) {
    if (!picture) return 0;
    TFingerSet set;
    try {
        // Any non-zero mode selects finger numbers. A LimitError from MakeFingerSet ends the call
        // before any dialog is made.
        set = MakeFingerSet(ColorNumberPicture(*picture), mode != 0);
    } catch (const LimitError& e) {
        ShowMsg(e.what(), kCaptionWarning, MB_EXCLAMATION);
        return 0;
    }
    TfrmFingerSet dialog(std::move(set), parent);
    if (dialog.exec() != QDialog::Accepted) return 0;
    entries = FingerEntries(dialog.Set());
    return int(dialog.Set().colors.size());
}

} // namespace tav
