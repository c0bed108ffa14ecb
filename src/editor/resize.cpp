#include "editor/resize.h"

#include "core/base/errors.h"
#include "core/base/ui.h"
#include "core/paint/picture.h"
#include "core/paint/resize.h"
#include "core/pattern/text_helpers.h"
#include "editor/dialog_buttons.h"
#include "editor/display_text.h"
#include "editor/int_edit.h"
#include "editor/window_font.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tav {

namespace {

template <class W>
W* Named(W* w, const char* name) {
    w->setObjectName(name);
    return w;
}

// A group of three radio buttons, the first one on.
QGroupBox* AlignGroup(const char* name, const char* caption, std::initializer_list<QRadioButton*> buttons) {
    auto* g = Named(new QGroupBox(U(caption)), name);
    auto* v = new QVBoxLayout(g);
    for (QRadioButton* b : buttons) v->addWidget(b);
    (*buttons.begin())->setChecked(true);
    return g;
}

} // namespace

TfrmResize::TfrmResize(int width, int height, QWidget* parent)
    : QDialog(parent), oldWidth_(width), oldHeight_(height) {
    setObjectName("frmResize");
    setWindowTitle(U("图形大小"));
    setFont(UiFont(12));
    setFixedSize(277, 268);
    auto* v = new QVBoxLayout(this);

    GroupBox2 = Named(new QGroupBox(U("尺寸")), "GroupBox2");
    auto* g = new QGridLayout(GroupBox2);
    edtWidth = Named(new QLineEdit(QString::number(width)), "edtWidth");
    edtHeight = Named(new QLineEdit(QString::number(height)), "edtHeight");
    cbZoom = Named(new QCheckBox(U("缩放图形")), "cbZoom");
    cbZoomMode = Named(new QCheckBox(U("按比例")), "cbZoomMode");
    cbZoomMode->setEnabled(false);
    g->addWidget(Named(new QLabel(U("宽度:")), "Label1"), 0, 0);
    g->addWidget(edtWidth, 0, 1);
    g->addWidget(cbZoom, 0, 2);
    g->addWidget(Named(new QLabel(U("高度:")), "Label2"), 1, 0);
    g->addWidget(edtHeight, 1, 1);
    g->addWidget(cbZoomMode, 1, 2);
    v->addWidget(GroupBox2);

    rbVAlignLeft = Named(new QRadioButton(U("左对齐")), "rbVAlignLeft");
    rbVAlignCenter = Named(new QRadioButton(U("水平居中")), "rbVAlignCenter");
    rbVAlignRight = Named(new QRadioButton(U("右对齐")), "rbVAlignRight");
    rbHAlignTop = Named(new QRadioButton(U("上对齐")), "rbHAlignTop");
    rbHAlignCenter = Named(new QRadioButton(U("垂直居中")), "rbHAlignCenter");
    rbHAlignBottom = Named(new QRadioButton(U("下对齐")), "rbHAlignBottom");
    GroupBox1 = AlignGroup("GroupBox1", "水平对齐", {rbVAlignLeft, rbVAlignCenter, rbVAlignRight});
    GroupBox3 = AlignGroup("GroupBox3", "垂直对齐", {rbHAlignTop, rbHAlignCenter, rbHAlignBottom});
    auto* aligns = new QHBoxLayout;
    aligns->addWidget(GroupBox1);
    aligns->addWidget(GroupBox3);
    v->addLayout(aligns);
    const OkCancel b = AddOkCancel(this, v, "BitBtn1", "BitBtn2");
    BitBtn1 = b.ok;
    BitBtn2 = b.cancel;

    connect(edtWidth, &QLineEdit::textChanged, this, &TfrmResize::edtWidthChange);
    connect(cbZoom, &QCheckBox::clicked, this, &TfrmResize::cbZoomClick);
    connect(cbZoomMode, &QCheckBox::clicked, this, &TfrmResize::cbZoomClick);
}

void TfrmResize::edtWidthChange() {
    if (!cbZoom->isChecked() || !cbZoomMode->isChecked()) return;
    const std::optional<int> w = StrToInt(edtWidth->text().toStdString());
    if (w) edtHeight->setText(QString::number(ProportionalHeight(oldWidth_, oldHeight_, *w)));
}

void TfrmResize::cbZoomClick() {
    const bool zoom = cbZoom->isChecked();
    edtHeight->setEnabled(!(zoom && cbZoomMode->isChecked()));
    cbZoomMode->setEnabled(zoom);
    edtWidthChange();
    for (QRadioButton* rb : {rbVAlignLeft, rbVAlignCenter, rbVAlignRight, rbHAlignTop, rbHAlignCenter, rbHAlignBottom})
        rb->setEnabled(!zoom);
}

void TfrmResize::accept() {
    try {
        const int w = IntOfEdit(edtWidth), h = IntOfEdit(edtHeight);
        if (const std::string refusal = CheckPatternSize(w, h); !refusal.empty()) throw CoreError(refusal);
        width_ = w;
        height_ = h;
    } catch (const CoreError& e) {
        ShowMsg(e.what(), kCaptionInfo, MB_EXCLAMATION);
        return;
    }
    QDialog::accept();
}

bool ShowResizeDialog(int& width, int& height, int& scale, int& hAlign, int& vAlign) {
    TfrmResize dlg(width, height);
    if (dlg.exec() != QDialog::Accepted) return false;
    width = dlg.NewWidth();
    height = dlg.NewHeight();
    scale = dlg.cbZoom->isChecked() ? 1 : 0;
    hAlign = dlg.rbVAlignLeft->isChecked() ? 0 : dlg.rbVAlignCenter->isChecked() ? 1 : 2;
    vAlign = dlg.rbHAlignTop->isChecked() ? 0 : dlg.rbHAlignCenter->isChecked() ? 1 : 2;
    return true;
}

} // namespace tav
