#pragma once
// RulerBar: a ruler beside a picture view (the editor's HorizRuler above
// the view and VertRuler at its left). It counts picture pixels: value v
// lies (v - view position) x pixels-per-unit screen pixels from the ruler's
// start, the view position being the value at the start (1 at the
// picture's first column or row, see RulerViewPosition). Ticks and labels
// fall on the multiples of their spacing, numbers only where they fit; one
// marker shows the pointer's column or row.
//
// Use: the window sets the view (SetView) after every change of the view's
// zoom or scroll position and the marker from its mouse handling.

#include "core/paint/ruler.h"

#include <QWidget>
#include <vector>

namespace tav {

class RulerBar : public QWidget {
public:
    // The ruler's thickness across, in pixels.
    static constexpr int kThickness = 30;

    explicit RulerBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Before the first call: position 1, one screen pixel per unit and the
    // initial spacing (kInitialRulerSpacing).
    void SetView(double viewPosition, double pixelsPerUnit, RulerSpacing spacing);
    // The 1-based column (row) under the pointer.
    void SetMarker(int position);

    double ViewPosition() const { return viewPosition_; }
    double PixelsPerUnit() const { return pixelsPerUnit_; }
    RulerSpacing Spacing() const { return spacing_; }
    int Marker() const { return marker_; }
    // The ticks along the ruler as painted, with the numbers written where
    // they fit (RulerMarks).
    std::vector<RulerMark> Marks() const;
    // The screen offset along the ruler of value v.
    double ScreenOf(double v) const { return (v - viewPosition_) * pixelsPerUnit_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Qt::Orientation orientation_;
    double viewPosition_ = 1;
    double pixelsPerUnit_ = 1;
    RulerSpacing spacing_ = kInitialRulerSpacing;
    int marker_ = 0;
};

} // namespace tav
