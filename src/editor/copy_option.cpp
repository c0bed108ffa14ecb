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

QFrame* Shape(const QString& name, QSize size) {
    auto* f = new QFrame;
    f->setObjectName(name);
    f->setFixedSize(size);
    f->setFrameShape(QFrame::Box);
    f->setAutoFillBackground(true);
    return f;
}

void SetShapeColor(QFrame* f, QRgb c) {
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
    rbCopyAll = new QRadioButton(U("全部复制"));
    rbCopyAll->setObjectName("rbCopyAll");
    rbCopyAll->setChecked(true);
    rbCopySourceNone = new QRadioButton(U("复制指定颜色外的其他色"));
    rbCopySourceNone->setObjectName("rbCopySourceNone");
    rbCopyDestNone = new QRadioButton(U("复制到指定颜色的区域"));
    rbCopyDestNone->setObjectName("rbCopyDestNone");
    for (QRadioButton* rb : {rbCopyAll, rbCopySourceNone, rbCopyDestNone}) v->addWidget(rb);

    auto* keyRow = new QHBoxLayout;
    lbColorSelect = new QLabel(U("指定颜色:"));
    lbColorSelect->setObjectName("lbColorSelect");
    lbColorSelect->setEnabled(false);
    spModeC = Shape("spModeC", {25, 16});
    SetShapeColor(spModeC, qRgb(0, 0, 0));
    spModeC->setEnabled(false);
    keyRow->addWidget(lbColorSelect);
    keyRow->addWidget(spModeC);
    keyRow->addStretch();
    v->addLayout(keyRow);

    Panel1 = new QWidget;
    Panel1->setObjectName("Panel1");
    auto* swatches = new QHBoxLayout(Panel1);
    swatches->setSpacing(4);
    for (size_t i = 0; i < spColor.size(); ++i) {
        spColor[i] = Shape(QString("spColor%1").arg(i), {19, 16});
        spColor[i]->installEventFilter(this);
        swatches->addWidget(spColor[i]);
    }
    swatches->addStretch();
    v->addWidget(Panel1);

    auto* angleRow = new QHBoxLayout;
    lbAngleLable = new QLabel(U("旋转角度:"));
    lbAngleLable->setObjectName("lbAngleLable");
    edtAngle = new QSpinBox;
    edtAngle->setObjectName("edtAngle");
    edtAngle->setRange(2, 10);
    edtAngle->setValue(2);
    for (QWidget* w : {static_cast<QWidget*>(lbAngleLable), static_cast<QWidget*>(edtAngle)}) {
        w->setEnabled(false);
        angleRow->addWidget(w);
    }
    angleRow->addStretch();
    v->addLayout(angleRow);
    v->addStretch();
    const OkCancel b = AddOkCancel(this, v, "BitBtn3", "BitBtn4");
    BitBtn3 = b.ok;
    BitBtn4 = b.cancel;

    connect(rbCopyAll, &QRadioButton::clicked, this, &TfrmCopyOption::rbCopyAllClick);
    connect(rbCopySourceNone, &QRadioButton::clicked, this, &TfrmCopyOption::rbCopySourceNoneClick);
    connect(rbCopyDestNone, &QRadioButton::clicked, this, &TfrmCopyOption::rbCopySourceNoneClick);
}

void TfrmCopyOption::InitColors() {
    for (size_t i = 0; i < spColor.size(); ++i) SetShapeColor(spColor[i], ToQRgb(GetSpecialColor(int(i))));
}

QRgb TfrmCopyOption::KeyColor() const { return ShapeColor(spModeC); }

void TfrmCopyOption::rbCopyAllClick() { lbColorSelect->setEnabled(false); }

void TfrmCopyOption::rbCopySourceNoneClick() { lbColorSelect->setEnabled(true); }

void TfrmCopyOption::spColor0MouseDown(const QFrame* shape) {
    if (!rbCopyAll->isChecked()) SetShapeColor(spModeC, ShapeColor(shape));
}

bool TfrmCopyOption::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress)
        for (QFrame* f : spColor)
            if (watched == f) spColor0MouseDown(f);
    return QDialog::eventFilter(watched, e);
}

int ShowCopyOptions(QRgb& keyColor) {
    keyColor = qRgb(0, 0, 0);
    TfrmCopyOption dlg;
    dlg.setWindowTitle(QString::fromUtf8("复制全部"));
    dlg.InitColors();
    if (dlg.exec() != QDialog::Accepted) return -1;
    keyColor = dlg.KeyColor();
    if (dlg.rbCopyAll->isChecked()) return 0;
    if (dlg.rbCopySourceNone->isChecked()) return 1;
    if (dlg.rbCopyDestNone->isChecked()) return 2;
    return -1;
}

} // namespace tav
