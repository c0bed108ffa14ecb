#pragma once
// TfrmResize "图形大小": the new width and height of the picture, whether it
// is scaled to them (缩放图形, in proportion: 按比例) or its canvas changes
// around it, and where the old picture then sits (水平对齐, 垂直对齐).
// ShowResizeDialog runs it.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace tav {

class TfrmResize : public QDialog {
    Q_OBJECT
public:
    // Opens with the picture's size in both boxes, remembered as the old
    // size for the proportional height.
    TfrmResize(int width, int height, QWidget* parent = nullptr);

    // After OK: the size typed, checked.
    int NewWidth() const { return width_; }
    int NewHeight() const { return height_; }
    // Whether 缩放图形 is ticked: the picture is scaled to the new size,
    // else its canvas changes around it.
    bool Scales() const;
    // Where the old picture sits on a changed canvas: across 0 left,
    // 1 centre, 2 right (水平对齐); down 0 top, 1 centre, 2 bottom (垂直对齐).
    int HAlign() const;
    int VAlign() const;

    // OK: both boxes must hold whole numbers of 1 to 16384; otherwise the
    // designer is told why and the dialog stays open with what was typed.
    void accept() override;

private:
    // While 缩放图形 and 按比例 are both ticked, the height follows the
    // width in proportion to the old size; a width that is no whole number
    // leaves the height as it is.
    void edtWidthChange();
    // 缩放图形 or 按比例 clicked: scaling greys the alignments, in
    // proportion the height box too.
    void cbZoomClick();

    QLineEdit* edtWidth_;
    QLineEdit* edtHeight_;
    QCheckBox* cbZoom_;
    QCheckBox* cbZoomMode_;
    QRadioButton* rbVAlignLeft_;
    QRadioButton* rbVAlignCenter_;
    QRadioButton* rbVAlignRight_;
    QRadioButton* rbHAlignTop_;
    QRadioButton* rbHAlignCenter_;
    QRadioButton* rbHAlignBottom_;
    int oldWidth_, oldHeight_;
    int width_ = 0, height_ = 0;
};

// Runs the dialog with width and height as the old size. On OK: true, the
// checked new size in width and height, scale 1 for scaling (else 0), the
// horizontal alignment 0 left, 1 centre, 2 right and the vertical one 0
// top, 1 centre, 2 bottom. On Cancel: false, nothing changed.
bool ShowResizeDialog(int& width, int& height, int& scale, int& hAlign, int& vAlign);

} // namespace tav
