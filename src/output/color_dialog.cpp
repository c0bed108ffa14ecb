/*
 * Builds the colour-number picker: a one-row strip of palette cells in a horizontally scrolling
 * area, with 确定 and 取消 below. The strip keeps its colours and one selected index. A click moves
 * the selection, and a double-click emits cellDoubleClicked, which the dialog treats like 确定. On
 * 确定 the selected cell's colour goes through NearestColorNumber and becomes the result before
 * accept(), while 取消 stores -1. SelectColorNumber builds the dialog on the stack, runs it modally
 * and returns that result.
 */
#include "output/color_dialog.h"

#include "core/paint/color_labels.h"
#include "editor/bitmap_image.h"
#include "editor/child_window.h"
#include "editor/display_text.h"
#include "editor/window_font.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tav {

ColorStrip::ColorStrip(QWidget* parent) : QWidget(parent) {
    setObjectName("mbColorPalette1");
    // The editor's strip order: every palette colour once, special colours first.
    const std::array<TColor, 256> order = PaletteStripOrder();
    colors_.assign(order.begin(), order.end());
    // The strip is exactly as wide as its cells, so 256 cells of 48 pixels give 12288 pixels; the
    // scroll area scrolls it, and cellAt can map x straight to an index.
    setFixedSize(int(colors_.size()) * kCellSize, kCellSize);
}

void ColorStrip::setSelectedIndex(int index) {
    // Out-of-range indices are ignored, so selected_ stays a valid index for selectedColor().
    if (index < 0 || index >= int(colors_.size())) return;
    selected_ = index;
    update();
}

int ColorStrip::cellAt(QPoint p) const {
    // Points above, below or left of the strip give -1.
    if (p.y() < 0 || p.y() >= kCellSize || p.x() < 0) return -1;
    // The column is x divided by the cell size, so x = 100 gives cell 2 with 48-pixel cells;
    // columns past the last colour give -1 below.
    int i = p.x() / kCellSize;
    return i < int(colors_.size()) ? i : -1;
}


void ColorStrip::mbColorPalette1PaintCell(QPainter& p, const QRect& cell, TColor c) const {
    const int w = cell.width();
    // o centres a 25-pixel swatch in the cell: with 48-pixel cells o = (48 - 25) / 2 = 11, so the
    // swatch covers pixels 11..35.
    const int o = (w - 25) / 2;
    const QRect swatch(cell.left() + o, cell.top() + o, 25, 25);
    p.fillRect(swatch, QColor::fromRgb(ToQRgb(c)));
    p.setPen(QColor(128, 128, 128));
    // The frame is shrunk by one pixel on the right and bottom so that the 1-pixel outline stays
    // within the 25-pixel swatch.
    p.drawRect(swatch.adjusted(0, 0, -1, -1));

    bool small = false;
    // PaletteCellLabel reports through small whether the label takes the 7-point font instead of
    // the 9-point one; an empty label leaves just the swatch.
    const QString label = QString::fromStdString(PaletteCellLabel(c, &small));
    if (label.isEmpty()) return;
    QFont f = font();
    f.setPointSize(small ? 7 : 9);
    p.setFont(f);
    const QFontMetrics fm(f);
    const QRect text = fm.boundingRect(label);
    // Only cells that are neither black nor white carry a label.
    p.setPen(QColor::fromRgb(ToQRgb(LabelColor(c))));
    // x centres the label by its advance width. y centres its bounding height in the swatch and
    // then adds the ascent, because drawText takes a baseline point.
    const int x = cell.left() + (w - fm.horizontalAdvance(label)) / 2;
    const int y = cell.top() + o + (25 - text.height()) / 2;
    p.drawText(QPoint(x, y + fm.ascent()), label);
}

void ColorStrip::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QRect dirty = e->rect();
    for (int i = 0; i < int(colors_.size()); ++i) {
        const QRect cell(i * kCellSize, 0, kCellSize, kCellSize);
        // Only cells that meet the repaint rectangle are drawn, so scrolling repaints just the
        // exposed cells.
        if (!cell.intersects(dirty)) continue;
        mbColorPalette1PaintCell(p, cell, colors_[size_t(i)]);
    }
    // Selection mark: a double frame around the chosen cell.
    const QRect sel(selected_ * kCellSize, 0, kCellSize, kCellSize);
    // The selection frame is drawn after the cells, whatever the dirty rectangle, at insets 1 and
    // 2 that fall between the cell edge and the swatch at inset 11.
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(sel.adjusted(1, 1, -2, -2));
    p.setPen(QPen(Qt::white, 1));
    p.drawRect(sel.adjusted(2, 2, -3, -3));
}

void ColorStrip::mousePressEvent(QMouseEvent* e) {
    int i = cellAt(e->position().toPoint());
    // A press outside every cell leaves the selection as it was.
    if (i >= 0) setSelectedIndex(i);
}

void ColorStrip::mouseDoubleClickEvent(QMouseEvent* e) {
    int i = cellAt(e->position().toPoint());
    // The press that comes before a double-click has already selected this cell, so the dialog's
    // 确定 handler reads this cell's colour.
    if (i >= 0) emit cellDoubleClicked(i);
}

TfrmColor::TfrmColor(QWidget* parent) : QDialog(parent) {
    setObjectName("frmColor");
    setWindowTitle(U("选择颜色号"));
    SetUiFont(this, 11);

    psColorPal_ = new QScrollArea(this);
    psColorPal_->setObjectName("psColorPal");
    // The area is one cell tall plus the horizontal scroll bar's hinted height and 2 pixels, so
    // only the strip's row and the bar fit.
    psColorPal_->setFixedSize(561, ColorStrip::kCellSize + psColorPal_->horizontalScrollBar()->sizeHint().height() + 2);
    psColorPal_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    psColorPal_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Created without a parent; setWidget hands it to the scroll area, which then owns it.
    mbColorPalette1_ = new ColorStrip;
    psColorPal_->setWidget(mbColorPalette1_);

    auto* ok = new QPushButton(U("确定(&O)"));
    ok->setObjectName("BitBtn3");
    ok->setDefault(true);
    auto* cancel = new QPushButton(U("取消(&C)"));
    cancel->setObjectName("BitBtn4");
    ConnectCommand(ok, &QPushButton::clicked, this, &TfrmColor::BitBtn3Click);
    ConnectCommand(cancel, &QPushButton::clicked, this, &TfrmColor::BitBtn4Click);
    // The index is ignored because the press before the double-click already selected that cell.
    ConnectCommand(mbColorPalette1_, &ColorStrip::cellDoubleClicked, this, [this](int) { BitBtn3Click(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(psColorPal_);
    layout->addLayout(buttons);
    setFixedSize(584, 167);
}

void TfrmColor::BitBtn3Click() {
    // The result is the colour number that NearestColorNumber finds for the cell's colour, not the
    // cell's position in the strip.
    result_ = NearestColorNumber(mbColorPalette1_->selectedColor());
    accept();
}

void TfrmColor::BitBtn4Click() {
    // -1 lets callers tell a cancel apart from colour number 0.
    result_ = -1;
    reject();
}

int SelectColorNumber(QWidget* parent) {
    TfrmColor dlg(parent);
    dlg.exec();
    // Closing through the window's close button runs QDialog's reject, which leaves result_ at its
    // initial -1.
    return dlg.Result();
}

} // namespace tav
