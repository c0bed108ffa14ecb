/*
 * Builds the paste dialog from three mode buttons, the key-colour frame spModeC, a row of eight
 * colour swatches and a greyed rotation-angle box. Each swatch keeps its colour in its palette. A
 * press on a swatch is caught by the dialog's event filter and copies that colour into spModeC,
 * unless 全部复制 is on. ShowCopyOptions colours the swatches, runs the dialog and reads back the mode
 * and the key colour.
 */
#include "editor/copy_option.h"

#include "core/color/palette.h"
#include "editor/bitmap_image.h"
#include "editor/dialog_buttons.h"
#include "editor/display_text.h"
#include "editor/window_font.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tav {

namespace {

// A boxed frame of fixed size that paints its own background, so the Window colour of its palette
// shows as a solid swatch.
QFrame* Shape(const QString& name, QSize size) {
    auto* f = new QFrame;
    f->setObjectName(name);
    f->setFixedSize(size);
    f->setFrameShape(QFrame::Box);
    f->setAutoFillBackground(true);
    return f;
}

void SetShapeColor(QFrame* f, QRgb c) {
    // The palette is where a swatch's colour lives: ShapeColor reads it back from the same Window
    // role.
    QPalette p = f->palette();
    p.setColor(QPalette::Window, QColor(c));
    // A disabled shape shows its colour too.
    p.setColor(QPalette::Disabled, QPalette::Window, QColor(c));
    f->setPalette(p);
}

QRgb ShapeColor(const QFrame* f) { return f->palette().color(QPalette::Window).rgb(); }

} // namespace

TfrmCopyOption::TfrmCopyOption(QWidget* parent) : QDialog(parent) {
    setObjectName("frmCopyOption");
    setWindowTitle(U("粘贴参数"));
    setFont(UiFont(12));
    setFixedSize(280, 258);
    auto* v = new QVBoxLayout(this);
    rbCopyAll_ = new QRadioButton(U("全部复制"));
    rbCopyAll_->setObjectName("rbCopyAll");
    rbCopyAll_->setChecked(true);
    rbCopySourceNone_ = new QRadioButton(U("复制指定颜色外的其他色"));
    rbCopySourceNone_->setObjectName("rbCopySourceNone");
    rbCopyDestNone_ = new QRadioButton(U("复制到指定颜色的区域"));
    rbCopyDestNone_->setObjectName("rbCopyDestNone");
    for (QRadioButton* rb : {rbCopyAll_, rbCopySourceNone_, rbCopyDestNone_}) v->addWidget(rb);

    auto* keyRow = new QHBoxLayout;
    lbColorSelect_ = new QLabel(U("指定颜色:"));
    lbColorSelect_->setObjectName("lbColorSelect");
    // Greyed at the start because 全部复制 starts checked; the two click handlers switch it.
    lbColorSelect_->setEnabled(false);
    spModeC_ = Shape("spModeC", {25, 16});
    SetShapeColor(spModeC_, qRgb(0, 0, 0));
    spModeC_->setEnabled(false);
    keyRow->addWidget(lbColorSelect_);
    keyRow->addWidget(spModeC_);
    keyRow->addStretch();
    v->addLayout(keyRow);

    auto* panel1 = new QWidget;
    panel1->setObjectName("Panel1");
    auto* swatches = new QHBoxLayout(panel1);
    swatches->setSpacing(4);
    for (size_t i = 0; i < spColor_.size(); ++i) {
        spColor_[i] = Shape(QString("spColor%1").arg(i), {19, 16});
        // A QFrame has no click signal, so the dialog filters each swatch's events and eventFilter
        // turns a press into spColor0MouseDown.
        spColor_[i]->installEventFilter(this);
        swatches->addWidget(spColor_[i]);
    }
    swatches->addStretch();
    v->addWidget(panel1);

    auto* angleRow = new QHBoxLayout;
    auto* lbAngleLable = new QLabel(U("旋转角度:"));
    lbAngleLable->setObjectName("lbAngleLable");
    auto* edtAngle = new QSpinBox;
    edtAngle->setObjectName("edtAngle");
    edtAngle->setRange(2, 10);
    edtAngle->setValue(2);
    // The casts give the list one element type, QWidget*, so the label and the spin box can share
    // the loop.
    for (QWidget* w : {static_cast<QWidget*>(lbAngleLable), static_cast<QWidget*>(edtAngle)}) {
        w->setEnabled(false);
        angleRow->addWidget(w);
    }
    angleRow->addStretch();
    v->addLayout(angleRow);
    v->addStretch();
    AddOkCancel(this, v, "BitBtn3", "BitBtn4");

    connect(rbCopyAll_, &QRadioButton::clicked, this, &TfrmCopyOption::rbCopyAllClick);
    connect(rbCopySourceNone_, &QRadioButton::clicked, this, &TfrmCopyOption::rbCopySourceNoneClick);
    // Both key-colour modes share one handler, which enables the 指定颜色 label.
    connect(rbCopyDestNone_, &QRadioButton::clicked, this, &TfrmCopyOption::rbCopySourceNoneClick);
}

// Swatch i takes special colour i through ToQRgb; ShowCopyOptions calls this before exec.
void TfrmCopyOption::InitColors() {
    for (size_t i = 0; i < spColor_.size(); ++i) SetShapeColor(spColor_[i], ToQRgb(GetSpecialColor(int(i))));
}

QRgb TfrmCopyOption::KeyColor() const { return ShapeColor(spModeC_); }

// Checks the buttons in order; -1 is returned only when none of the three is checked.
int TfrmCopyOption::Mode() const {
    if (rbCopyAll_->isChecked()) return 0;
    if (rbCopySourceNone_->isChecked()) return 1;
    if (rbCopyDestNone_->isChecked()) return 2;
    return -1;
}

void TfrmCopyOption::rbCopyAllClick() { lbColorSelect_->setEnabled(false); }

void TfrmCopyOption::rbCopySourceNoneClick() { lbColorSelect_->setEnabled(true); }

void TfrmCopyOption::spColor0MouseDown(const QFrame* shape) {
    // With 全部复制 on, a press on a swatch leaves the key colour as it was.
    if (!rbCopyAll_->isChecked()) SetShapeColor(spModeC_, ShapeColor(shape));
}

bool TfrmCopyOption::eventFilter(QObject* watched, QEvent* e) {
    // Only presses count, and only on the eight swatches; events of any other watched object are
    // passed straight on.
    if (e->type() == QEvent::MouseButtonPress)
        for (QFrame* f : spColor_)
            if (watched == f) spColor0MouseDown(f);
    // The press is not consumed here; the base class decides what happens to it.
    return QDialog::eventFilter(watched, e);
}

int ShowCopyOptions(QRgb& keyColor) {
    // Set to black first, so a cancel returns with keyColor black.
    keyColor = qRgb(0, 0, 0);
    TfrmCopyOption dlg;
    dlg.setWindowTitle(U("复制全部"));
    dlg.InitColors();
    if (dlg.exec() != QDialog::Accepted) return -1;
    keyColor = dlg.KeyColor();
    return dlg.Mode();
}

} // namespace tav
