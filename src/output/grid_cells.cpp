#include "output/grid_cells.h"

#include "core/base/ui.h"

#include <QHBoxLayout>
#include <QRadioButton>
#include <QTableWidget>

namespace tav {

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

} // namespace tav
