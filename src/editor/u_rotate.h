#pragma once
// TfrmRotate "旋转预览": the angle by which the picture is turned, with a
// live preview of a small copy of the picture that turns as the angle
// changes. The editor's rotation command runs it over its picture.

#include "core/paint/pattern_document.h"

#include <QDialog>

class QCheckBox;
class QSpinBox;

namespace tav {

class PixelView;

class TfrmRotate : public QDialog {
    Q_OBJECT
public:
    // The preview is a copy of picture squeezed (nearest pixel) to fit the
    // preview view; the caller's picture is not changed.
    TfrmRotate(const Raster32& picture, QWidget* parent = nullptr);
    ~TfrmRotate() override;

    // The angle in degrees, -359 to 359, positive counter-clockwise.
    int Angle() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // On showing: the angle 0, antialiasing cleared, the preview unturned.
    void FormActivate();
    // The preview turned by the angle from its unturned copy; the corners
    // and the clear pixels of a merged layer in the dialog's own
    // background colour.
    void Edit1Change();

    PixelView* ImageEnView1_; // the preview
    QSpinBox* Edit1_;         // the angle
    QCheckBox* CheckBox1_;    // 消除据齿
    PatternDocument preview_;
    Picture32 base_;
};

} // namespace tav
