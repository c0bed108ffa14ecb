#pragma once
// The editor's colour widgets: the palette strip (all 256 palette colours
// as labelled cells, the special colours first; 34 pixels in the editor, 48
// in the colour-mapping dialog) and the pointed-colour box (the colour under
// the pointer with its colour number).

#include "core/color/palette.h"

#include <QWidget>
#include <array>

namespace tav {

class PaletteStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCellSize = 34;
    // A strip of cells of cellSize pixels; with margins, the cells start
    // one cell in and one spare cell follows them, as the editor's
    // scrolling strip lays them out.
    explicit PaletteStrip(QWidget* parent = nullptr, int cellSize = kCellSize, bool margins = true);
    int count() const { return int(colors_.size()); }
    QRgb color(int index) const;
    // The cell's rectangle in the strip (cells start one cell in).
    QRect cellRect(int index) const;
    int cellAt(QPoint p) const; // -1 outside every cell
signals:
    void cellClicked(int index, Qt::KeyboardModifiers mods);
protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;
private:
    std::array<TColor, 256> colors_;
    int cell_;
    int lead_; // empty cells before the first
};

class PointColorBox : public QWidget {
    Q_OBJECT
public:
    explicit PointColorBox(QWidget* parent = nullptr);
    void setColor(TColor c);
protected:
    void paintEvent(QPaintEvent* e) override;
private:
    TColor color_ = 0xFFFFFF;
    bool shown_ = false;
};

} // namespace tav
