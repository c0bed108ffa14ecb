#include "output/grid_cells.h"

#include "core/base/ui.h"
#include "core/pattern/bitmap_helpers.h"
#include "editor/bitmap_image.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QMouseEvent>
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

namespace {

// Watches the presses on a grid's viewport and on the widgets in its
// cells, and makes the pressed cell current before the press goes on.
class CellPressWatch : public QObject {
public:
    static constexpr const char* kName = "cellPressWatch";
    explicit CellPressWatch(QTableWidget* grid) : QObject(grid), grid_(grid) {
        setObjectName(kName);
        grid->viewport()->installEventFilter(this);
    }
    void Watch(QWidget* widget) {
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonPress) return false;
        const QModelIndex cell = PressedCell(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(e));
        if (!cell.isValid() || cell == grid_->currentIndex()) return false;
        // As a press on a plain cell first does: the cell becomes current,
        // the selection is left to the press, and the grid does not scroll
        // under the mouse, so the release lands where the press did.
        const bool scroll = grid_->hasAutoScroll();
        grid_->setAutoScroll(false);
        grid_->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
        grid_->setAutoScroll(scroll);
        return false;
    }

private:
    // The cell under a press on the viewport, or the cell that holds the
    // widget pressed (invalid when it is in none).
    QModelIndex PressedCell(QWidget* pressed, const QMouseEvent* e) const {
        QWidget* viewport = grid_->viewport();
        if (pressed == viewport) return grid_->indexAt(e->position().toPoint());
        QWidget* top = pressed;
        while (top && top->parentWidget() != viewport) top = top->parentWidget();
        for (int r = 0; top && r < grid_->rowCount(); ++r)
            for (int c = 0; c < grid_->columnCount(); ++c)
                if (grid_->cellWidget(r, c) == top) return grid_->model()->index(r, c);
        return {};
    }

    QTableWidget* grid_;
};

} // namespace

void SetCellWidget(QTableWidget* grid, int row, int col, QWidget* widget) {
    // One watch per grid, made with its first cell widget.
    auto* watch = static_cast<CellPressWatch*>(grid->findChild<QObject*>(CellPressWatch::kName, Qt::FindDirectChildrenOnly));
    if (!watch) watch = new CellPressWatch(grid);
    grid->setCellWidget(row, col, widget);
    watch->Watch(widget);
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
