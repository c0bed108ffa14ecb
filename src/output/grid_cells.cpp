#include "output/grid_cells.h"

#include "core/base/ui.h"
#include "core/pattern/bitmap_helpers.h"
#include "editor/bitmap_image.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPixmap>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

namespace tav {

QCheckBox* Check(const char* name, const QString& text, bool on, QWidget* parent) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    c->setChecked(on);
    return c;
}

QSpinBox* Spin(const char* name, int value, int min, int max) {
    auto* s = new QSpinBox;
    s->setObjectName(name);
    s->setRange(min, max);
    s->setValue(value);
    return s;
}

RadioCell::RadioCell(const QStringList& items, int index, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(2);
    layout->addStretch();
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i]);
        group_.addButton(b, i);
        layout->addWidget(b);
    }
    layout->addStretch();
    setIndex(index);
    connect(&group_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) emit indexChanged(id);
    });
}

void RadioCell::setIndex(int index) {
    if (auto* b = group_.button(index)) b->setChecked(true);
}

void SetCenteredItem(QTableWidget* grid, int row, int col, const QString& text, bool readOnly) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    if (readOnly) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    grid->setItem(row, col, item);
}

QIcon PaletteSwatchIcon(int color) {
    return QIcon(QPixmap::fromImage(BitmapToImage(CreateSwatchBitmap(40, 16, GetPaletteColor(color)))));
}

void SetFingerBoxes(QTableWidget* grid, int row, int firstCol, uint8_t mask) {
    for (int j = 0; j < 6; ++j) {
        auto* item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(mask & (1u << j) ? Qt::Checked : Qt::Unchecked);
        grid->setItem(row, firstCol + j, item);
    }
}

uint8_t ApplyFingerBox(uint8_t mask, int j, const QTableWidgetItem* box) {
    const uint8_t bit = uint8_t(1u << j);
    return box->checkState() == Qt::Checked ? uint8_t(mask | bit) : uint8_t(mask & ~bit);
}

} // namespace tav
