/*
 * Draws the editor's palette strip and its pointed-colour box. PaletteStrip holds the 256 colours
 * in PaletteStripOrder and lays them out as square cells of cell_ pixels, shifted right by lead_
 * cells. cellRect maps an index to pixels and cellAt maps a point back to an index, so painting,
 * clicks and tooltips agree on the same cells. PointColorBox paints nothing until setColor is
 * first called, and then shows that colour with its label.
 */
#include "editor/edit_graph_palette.h"

#include "core/paint/color_labels.h"
#include "editor/bitmap_image.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace tav {

namespace {
// Antialiasing is off so the small digits stay crisp on the coloured swatches.
QFont LabelFont(int points) {
    QFont f;
    f.setPointSize(points);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}
} // namespace

PaletteStrip::PaletteStrip(QWidget* parent, int cellSize, bool margins)
    : QWidget(parent), colors_(PaletteStripOrder()), cell_(cellSize), lead_(margins ? 1 : 0) {
    setObjectName("mbColorPalette1");
    // Width covers the cells plus lead_ spare cells on each side, e.g. 256 cells of 34 pixels with
    // margins give (256 + 2) * 34 = 8772 pixels.
    setFixedSize((count() + 2 * lead_) * cell_, cell_);
}

QRgb PaletteStrip::color(int index) const { return ToQRgb(colors_.at(size_t(index))); }

QRect PaletteStrip::cellRect(int index) const { return QRect((index + lead_) * cell_, 0, cell_, cell_); }

int PaletteStrip::cellAt(QPoint p) const {
    // E.g. cell 34 and lead 1: x = 40 gives 40 / 34 - 1 = 0, cell 0. The x >= 0 test is needed
    // because division truncates toward zero, so x = -10 with no lead would give 0.
    const int i = p.x() / cell_ - lead_;
    return p.x() >= 0 && p.y() >= 0 && p.y() < cell_ && i >= 0 && i < count() ? i : -1;
}

void PaletteStrip::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.fillRect(e->rect(), palette().window());
    const QFont big = LabelFont(9), small = LabelFont(7);
    for (int i = 0; i < count(); ++i) {
        const QRect cell = cellRect(i);
        // Only cells inside the exposed area are repainted.
        if (!cell.intersects(e->rect())) continue;
        const TColor c = colors_[size_t(i)];
        // The 20-pixel swatch is centred in the cell: a cell of 34 gives an inset of 7, a cell of
        // 48 an inset of 14.
        const int w = cell.width(), a = (w - 20) / 2;
        const QRect swatch(cell.left() + a, cell.top() + a, 20, 20);
        p.fillRect(swatch, QColor(ToQRgb(c)));
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(swatch.adjusted(0, 0, -1, -1));
        bool isSmall = false;
        const QString label = QString::fromStdString(PaletteCellLabel(c, &isSmall));
        if (label.isEmpty()) continue;
        p.setFont(isSmall ? small : big);
        // XOR with 0x808080 flips the top bit of each channel so the text contrasts with its
        // swatch, e.g. white text becomes 0x7F7F7F.
        p.setPen(QColor(ToQRgb(c ^ 0x808080)));
        const QFontMetrics fm(p.font());
        const int tx = cell.left() + (w - fm.horizontalAdvance(label)) / 2;
        const int ty = cell.top() + a + (20 - fm.height()) / 2;
        p.drawText(QRect(tx, ty, fm.horizontalAdvance(label), fm.height()), Qt::AlignLeft | Qt::AlignTop, label);
    }
}

void PaletteStrip::mousePressEvent(QMouseEvent* e) {
    const int i = cellAt(e->position().toPoint());
    // Presses outside every cell, including the lead cells, emit nothing.
    if (i >= 0) emit cellClicked(i, e->modifiers());
}

bool PaletteStrip::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* h = static_cast<QHelpEvent*>(e);
        const int i = cellAt(h->pos());
        // Returning true consumes the event, so no inherited tooltip appears over the margins.
        if (i < 0) {
            QToolTip::hideText();
            return true;
        }
        const QRgb c = color(i);
        QToolTip::showText(h->globalPos(), QString("RGB(%1, %2, %3)\nHex: %4")
                                               .arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c))
                                               .arg(QString::asprintf("%06X", c & 0xFFFFFF)), this);
        return true;
    }
    return QWidget::event(e);
}

PointColorBox::PointColorBox(QWidget* parent) : QWidget(parent) {
    setObjectName("pbMousePointColor");
    setFixedSize(24, 24);
}

void PointColorBox::setColor(TColor c) {
    color_ = c;
    // From the first call on the box paints; nothing here turns it back off.
    shown_ = true;
    update();
}

void PointColorBox::paintEvent(QPaintEvent*) {
    if (!shown_) return;
    QPainter p(this);
    // The 22-pixel square is centred in the 24-pixel box, leaving a 1-pixel border.
    const QRect sq((width() - 22) / 2, (height() - 22) / 2, 22, 22);
    p.fillRect(sq, QColor(ToQRgb(color_)));
    p.setPen(Qt::black);
    p.drawRect(sq.adjusted(0, 0, -1, -1));
    p.setFont(LabelFont(9));
    p.setPen(QColor(ToQRgb(LabelColor(color_))));
    p.drawText(QRect(0, sq.top(), width(), sq.height()), Qt::AlignCenter,
               QString::fromStdString(PointColorLabel(color_)));
}

} // namespace tav
