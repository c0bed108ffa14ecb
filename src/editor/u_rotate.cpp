/*
 * Shows a rotation preview. The constructor shrinks the picture once into base_, and every angle
 * change turns that copy anew and lays it over the dialog's background colour into preview_, which
 * ImageEnView1 shows. Showing the dialog resets the angle to 0 and redraws, and the caller reads
 * Angle after the dialog closes.
 */
#include "editor/u_rotate.h"

#include "core/paint/layer_merge.h"
#include "core/paint/resize.h"
#include "core/paint/rotate.h"
#include "editor/display_text.h"
#include "editor/pixel_view.h"
#include "editor/window_font.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

namespace tav {

namespace {

constexpr int kPreviewWidth = 185, kPreviewHeight = 153;

// The picture squeezed or stretched to fit the preview, its sides in
// proportion and at least one pixel each.
Picture32 PreviewOf(const Raster32& picture) {
    // The smaller of the two ratios keeps the sides in proportion: a 370×153 picture gives k =
    // min(0.5, 1) = 0.5 and a 185×76 preview.
    const double k = std::min(double(kPreviewWidth) / picture.width, double(kPreviewHeight) / picture.height);
    // Truncation can reach zero on a very thin picture: 1000×2 gives k = 0.185 and a height of
    // int(0.37) = 0, which is raised to 1.
    const int w = std::max(1, int(picture.width * k)), h = std::max(1, int(picture.height * k));
    return std::move(ScalePicture(picture, w, h).picture);
}

} // namespace

TfrmRotate::TfrmRotate(const Raster32& picture, QWidget* parent) : QDialog(parent), base_(PreviewOf(picture)) {
    setObjectName("frmRotate");
    setWindowTitle(U("旋转预览"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(UiFont(11));
    setFixedSize(316, 219);
    auto* g = new QGridLayout(this);
    ImageEnView1_ = new PixelView;
    ImageEnView1_->setObjectName("ImageEnView1");
    ImageEnView1_->setFixedSize(kPreviewWidth, kPreviewHeight);
    // The view's background is also the colour Edit1Change fills the corners with, so the preview
    // blends into the dialog.
    ImageEnView1_->setBackgroundColor(palette().color(QPalette::Button).rgb());
    ImageEnView1_->setDocument(&preview_);
    g->addWidget(ImageEnView1_, 0, 0, 4, 1);
    auto* label = new QLabel(U("角度:"));
    label->setObjectName("Label1");
    g->addWidget(label, 0, 1);
    Edit1_ = new QSpinBox;
    Edit1_->setObjectName("Edit1");
    Edit1_->setRange(-359, 359);
    g->addWidget(Edit1_, 0, 2);
    CheckBox1_ = new QCheckBox(U("消除据齿"));
    CheckBox1_->setObjectName("CheckBox1");
    CheckBox1_->setChecked(true);
    g->addWidget(CheckBox1_, 1, 1, 1, 2);
    auto* ok = new QPushButton(U("确定(&O)"));
    ok->setObjectName("Button1");
    auto* cancel = new QPushButton(U("取消(&C)"));
    cancel->setObjectName("Button2");
    g->addWidget(ok, 2, 1, 1, 2);
    g->addWidget(cancel, 3, 1, 1, 2);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Each step of the spin box redraws the preview.
    connect(Edit1_, &QSpinBox::valueChanged, this, &TfrmRotate::Edit1Change);
}

TfrmRotate::~TfrmRotate() = default;

int TfrmRotate::Angle() const { return Edit1_->value(); }

void TfrmRotate::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormActivate();
}

void TfrmRotate::FormActivate() {
    // Pattern pixels are never blended: the box is kept for its place in
    // the dialog but turns nothing on.
    CheckBox1_->setChecked(false);
    // Setting 0 emits nothing when the value is 0 already, hence the explicit redraw after it.
    Edit1_->setValue(0);
    Edit1Change();
}

void TfrmRotate::Edit1Change() {
    const uint32_t background = ImageEnView1_->backgroundColor();
    // The preview is always turned from base_, not from the last preview, so repeated turns never
    // build up.
    PictureLayer turned{std::move(RotatePicture(base_.raster(), Angle(), background).picture)};
    // Nothing lies under the preview: a merged layer's clear pixels show
    // the dialog's colour, as the corners do.
    Picture32 shown = Picture32::filled(turned.picture.width(), turned.picture.height(), background);
    DrawLayer(shown.raster(), turned, 0, 0);
    preview_.SetPicture(std::move(shown));
    // A turned picture changes its size, so the view is refit to it each time.
    ImageEnView1_->fit();
}

} // namespace tav
