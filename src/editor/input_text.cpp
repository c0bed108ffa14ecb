/*
 * Builds the text tool's dialog: a line edit, a sample label that mirrors the typed text in the
 * chosen font, a font button, a transparency check box and OK/Cancel. ShowInputText runs the
 * dialog modally and copies its three values out only when OK is pressed.
 */
#include "editor/input_text.h"

#include "editor/display_text.h"
#include "editor/window_font.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tav {

TfrmInputText::TfrmInputText(QWidget* parent) : QDialog(parent) {
    setObjectName("frmInputText");
    setWindowTitle(U("输入文字"));
    resize(501, 170);
    // The sample shows this font until the font dialog replaces it, and TextFont returns it
    // unchanged when no font is chosen.
    font_ = UiFont(12);
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(U("文字:")), 0, 0);
    edtText_ = new QLineEdit;
    edtText_->setObjectName("edtText");
    g->addWidget(edtText_, 0, 1, 1, 2);
    Panel1_ = new QLabel(U("示例"));
    Panel1_->setObjectName("Panel1");
    Panel1_->setFrameShape(QFrame::Panel);
    Panel1_->setFrameShadow(QFrame::Sunken);
    Panel1_->setMinimumHeight(60);
    g->addWidget(Panel1_, 1, 0, 1, 3);
    auto* btFont = new QPushButton(U("字体(&F)"));
    btFont->setObjectName("BitBtn1");
    g->addWidget(btFont, 2, 0);
    cbTransparent_ = new QCheckBox(U("透明"));
    cbTransparent_->setObjectName("cbTransparent");
    g->addWidget(cbTransparent_, 2, 1);
    auto* box = new QDialogButtonBox;
    QPushButton* ok = box->addButton(U("确定(&O)"), QDialogButtonBox::AcceptRole);
    box->addButton(U("取消(&C)"), QDialogButtonBox::RejectRole);
    g->addWidget(box, 3, 0, 1, 3);
    // Made default once it is inside the dialog: before that the dialog
    // does not know it and, when shown, makes the first button after the
    // edit (the font button) the one Enter presses.
    ok->setDefault(true);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Each edit to the text updates the sample at once, so the preview always matches what Text
    // returns.
    connect(edtText_, &QLineEdit::textChanged, this, &TfrmInputText::edtTextChange);
    connect(btFont, &QPushButton::clicked, this, &TfrmInputText::BitBtn1Click);
    Panel1_->setFont(font_);
    // Focus starts in the text edit, so the user can type immediately.
    edtText_->setFocus();
}

void TfrmInputText::edtTextChange() { Panel1_->setText(edtText_->text()); }

void TfrmInputText::BitBtn1Click() {
    bool ok = false;
    // The font dialog opens on the current font.
    const QFont f = QFontDialog::getFont(&ok, font_, this);
    // Cancelling the font dialog keeps both the stored font and the sample as they were.
    if (!ok) return;
    font_ = f;
    Panel1_->setFont(font_);
}

QString TfrmInputText::Text() const { return edtText_->text(); }

bool TfrmInputText::Transparent() const { return cbTransparent_->isChecked(); }

bool ShowInputText(bool& transparent, QFont& font, QString& text) {
    // The dialog has no parent and is destroyed when this function returns, so its values are
    // copied out first.
    TfrmInputText dlg;
    // Text is cleared before the dialog runs, so a cancel always leaves it empty; transparent and
    // font keep their old values in that case.
    text.clear();
    if (dlg.exec() != QDialog::Accepted) return false;
    text = dlg.Text();
    transparent = dlg.Transparent();
    font = dlg.TextFont();
    // OK with an empty edit still fills transparent and font, but returns false.
    return !text.isEmpty();
}

} // namespace tav
