#include "editor/ruler_bar.h"

#include "editor/window_font.h"

#include <QPainter>
#include <cmath>

namespace tav {

namespace {
// Grip base and the tick lengths (a label's tick is the longest).
constexpr int kGripBase = 10, kTick = 5, kLabelTick = 15;
// A number starts this far past its tick.
constexpr int kNumberIndent = 2;
} // namespace

RulerBar::RulerBar(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), orientation_(orientation) {
    setFont(UiFont(11));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    if (orientation == Qt::Horizontal) setFixedHeight(kThickness);
    else setFixedWidth(kThickness);
}

void RulerBar::SetView(double viewPosition, double pixelsPerUnit, RulerSpacing spacing) {
    if (viewPosition == viewPosition_ && pixelsPerUnit == pixelsPerUnit_ && spacing.tick == spacing_.tick &&
        spacing.label == spacing_.label)
        return;
    viewPosition_ = viewPosition;
    pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
    spacing_ = spacing;
    update();
}

void RulerBar::SetMarker(int position) {
    if (position == marker_) return;
    marker_ = position;
    update();
}

std::vector<RulerMark> RulerBar::Marks() const {
    const QFontMetrics fm(font());
    return RulerMarks(viewPosition_, pixelsPerUnit_, spacing_, orientation_ == Qt::Horizontal ? width() : height(),
                      [&fm](long v) { return double(kNumberIndent + fm.horizontalAdvance(QString::number(v))); });
}

void RulerBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool across = orientation_ == Qt::Horizontal;
    const int length = across ? width() : height(), depth = across ? height() : width();
    // Along the ruler s, across it from the view's side d (the grip base
    // is the side away from the view).
    const auto line = [&](double s, int from, int to) {
        const int x = int(std::floor(s));
        if (across) p.drawLine(x, depth - 1 - from, x, depth - 1 - to);
        else p.drawLine(depth - 1 - from, x, depth - 1 - to, x);
    };
    p.setPen(palette().color(QPalette::WindowText));
    line(0, 0, 0);
    if (across) p.drawLine(0, depth - 1, length, depth - 1);
    else p.drawLine(depth - 1, 0, depth - 1, length);
    const QFontMetrics fm(font());
    for (const RulerMark& m : Marks()) {
        line(m.offset, 0, m.labelled ? std::min(kLabelTick, depth - kGripBase) : kTick);
        if (!m.numbered) continue;
        const QString text = QString::number(m.value);
        if (across) {
            p.drawText(QPointF(m.offset + kNumberIndent, fm.ascent() + 1), text);
        } else {
            p.save();
            p.translate(2, m.offset + kNumberIndent);
            p.rotate(90);
            p.drawText(QPointF(0, 0), text);
            p.restore();
        }
    }
    if (marker_ > 0) {
        // The marker over the middle of the pointer's column (row).
        p.setPen(Qt::red);
        const double s = ScreenOf(marker_ + 0.5);
        line(s, 0, depth - 1);
    }
}

} // namespace tav
