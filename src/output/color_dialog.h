#pragma once
// The colour-number picker "选择颜色号": one strip of 256 cells, the special
// colours first, from which the designer picks the colour number of a new
// row of an export window's area grid. `SelectColorNumber` runs it modally.

#include "core/color/palette.h"

#include <QDialog>
#include <QString>
#include <vector>

class QScrollArea;

namespace tav {

// The palette strip inside the picker: fixed 48-pixel cells in one row, one
// of them selected (black, the first cell, at the start).
class ColorStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCellSize = 48;

    explicit ColorStrip(QWidget* parent = nullptr);

    // The cells' colours, left to right.
    const std::vector<TColor>& colors() const { return colors_; }
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);
    TColor selectedColor() const { return colors_[size_t(selected_)]; }
    // The cell under a point of the strip, or -1.
    int cellAt(QPoint p) const;

signals:
    void cellDoubleClicked(int index);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    // Paints one cell: the colour's swatch and its label.
    void mbColorPalette1PaintCell(class QPainter& p, const QRect& cell, TColor c) const;

    std::vector<TColor> colors_;
    int selected_ = 0;
};

class TfrmColor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmColor(QWidget* parent = nullptr);

    // The chosen colour number, -1 until 确定 is pressed.
    int Result() const { return result_; }
    ColorStrip* Strip() const { return mbColorPalette1_; }

private:
    // Handlers, connected through ConnectCommand (editor/child_window.h).
    // 确定(&O) (or a double-click on a cell): the selected cell's colour
    // number becomes the result and the dialog closes.
    void BitBtn3Click();
    // 取消(&C): no colour number (-1).
    void BitBtn4Click();

    QScrollArea* psColorPal_ = nullptr;
    ColorStrip* mbColorPalette1_ = nullptr;
    int result_ = -1;
};

// Runs the picker modally over parent; returns the chosen colour number
// 0..255, or -1 when the designer cancels or closes the dialog.
int SelectColorNumber(QWidget* parent = nullptr);

} // namespace tav
