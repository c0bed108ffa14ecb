/*
 * Builds the 图形大小 dialog: two size boxes, the 缩放图形 and 按比例 check boxes, and two groups of
 * alignment radio buttons. Edits to the width and clicks on the check boxes keep the height box
 * and the alignments in step with the scaling choice. accept checks the typed size and stores it
 * only when it is valid. ShowResizeDialog copies the stored size and the choices back to the
 * caller after OK.
 */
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

// Sets the object name and returns the same widget, so a widget can be made, named and stored in
// one expression.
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

    auto* size = Named(new QGroupBox(U("尺寸")), "GroupBox2");
    auto* g = new QGridLayout(size);
    edtWidth_ = Named(new QLineEdit(QString::number(width)), "edtWidth");
    edtHeight_ = Named(new QLineEdit(QString::number(height)), "edtHeight");
    cbZoom_ = Named(new QCheckBox(U("缩放图形")), "cbZoom");
    cbZoomMode_ = Named(new QCheckBox(U("按比例")), "cbZoomMode");
    // 按比例 only matters while scaling, so it starts greyed until cbZoomClick enables it.
    cbZoomMode_->setEnabled(false);
    g->addWidget(Named(new QLabel(U("宽度:")), "Label1"), 0, 0);
    g->addWidget(edtWidth_, 0, 1);
    g->addWidget(cbZoom_, 0, 2);
    g->addWidget(Named(new QLabel(U("高度:")), "Label2"), 1, 0);
    g->addWidget(edtHeight_, 1, 1);
    g->addWidget(cbZoomMode_, 1, 2);
    v->addWidget(size);

    rbVAlignLeft_ = Named(new QRadioButton(U("左对齐")), "rbVAlignLeft");
    rbVAlignCenter_ = Named(new QRadioButton(U("水平居中")), "rbVAlignCenter");
    rbVAlignRight_ = Named(new QRadioButton(U("右对齐")), "rbVAlignRight");
    rbHAlignTop_ = Named(new QRadioButton(U("上对齐")), "rbHAlignTop");
    rbHAlignCenter_ = Named(new QRadioButton(U("垂直居中")), "rbHAlignCenter");
    rbHAlignBottom_ = Named(new QRadioButton(U("下对齐")), "rbHAlignBottom");
    auto* aligns = new QHBoxLayout;
    // The rbVAlign buttons go into the horizontal group and the rbHAlign buttons into the vertical
    // one; HAlign and VAlign read them the same way.
    aligns->addWidget(AlignGroup("GroupBox1", "水平对齐", {rbVAlignLeft_, rbVAlignCenter_, rbVAlignRight_}));
    aligns->addWidget(AlignGroup("GroupBox3", "垂直对齐", {rbHAlignTop_, rbHAlignCenter_, rbHAlignBottom_}));
    v->addLayout(aligns);
    AddOkCancel(this, v, "BitBtn1", "BitBtn2");

    connect(edtWidth_, &QLineEdit::textChanged, this, &TfrmResize::edtWidthChange);
    connect(cbZoom_, &QCheckBox::clicked, this, &TfrmResize::cbZoomClick);
    connect(cbZoomMode_, &QCheckBox::clicked, this, &TfrmResize::cbZoomClick);
}

void TfrmResize::edtWidthChange() {
    if (!cbZoom_->isChecked() || !cbZoomMode_->isChecked()) return;
    const std::optional<int> w = StrToInt(edtWidth_->text().toStdString());
    // A width that does not parse leaves the height alone; only the width box is watched, so
    // typing a height never changes the width.
    if (w) edtHeight_->setText(QString::number(ProportionalHeight(oldWidth_, oldHeight_, *w)));
}

void TfrmResize::cbZoomClick() {
    const bool zoom = cbZoom_->isChecked();
    edtHeight_->setEnabled(!(zoom && cbZoomMode_->isChecked()));
    cbZoomMode_->setEnabled(zoom);
    // Brings the height into proportion as soon as both boxes are ticked, not only at the next
    // width edit.
    edtWidthChange();
    for (QRadioButton* rb : {rbVAlignLeft_, rbVAlignCenter_, rbVAlignRight_, rbHAlignTop_, rbHAlignCenter_, rbHAlignBottom_})
        rb->setEnabled(!zoom);
}

void TfrmResize::accept() {
    try {
        const int w = IntOfEdit(edtWidth_), h = IntOfEdit(edtHeight_);
        // A nonempty refusal is thrown as a CoreError, so it reaches the same message as any other
        // CoreError raised while reading the boxes.
        if (const std::string refusal = CheckPatternSize(w, h); !refusal.empty()) throw CoreError(refusal);
        width_ = w;
        height_ = h;
    } catch (const CoreError& e) {
        ShowMsg(e.what(), kCaptionInfo, MB_EXCLAMATION);
        // Returning before QDialog::accept keeps the dialog open and leaves width_ and height_
        // unchanged.
        return;
    }
    QDialog::accept();
}

bool TfrmResize::Scales() const { return cbZoom_->isChecked(); }

// If neither left nor centre is checked, the result is right (2).
int TfrmResize::HAlign() const { return rbVAlignLeft_->isChecked() ? 0 : rbVAlignCenter_->isChecked() ? 1 : 2; }

int TfrmResize::VAlign() const { return rbHAlignTop_->isChecked() ? 0 : rbHAlignCenter_->isChecked() ? 1 : 2; }

bool ShowResizeDialog(int& width, int& height, int& scale, int& hAlign, int& vAlign) {
    TfrmResize dlg(width, height);
    if (dlg.exec() != QDialog::Accepted) return false;
    width = dlg.NewWidth();
    height = dlg.NewHeight();
    scale = dlg.Scales() ? 1 : 0;
    hAlign = dlg.HAlign();
    vAlign = dlg.VAlign();
    return true;
}

} // namespace tav
