#include "editor/input_text.h"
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
    setWindowTitle(QString::fromUtf8("输入文字"));
    resize(501, 170);
    font = UiFont(12);
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QString::fromUtf8("文字:")), 0, 0);
    edtText = new QLineEdit;
    edtText->setObjectName("edtText");
    g->addWidget(edtText, 0, 1, 1, 2);
    Panel1 = new QLabel(QString::fromUtf8("示例"));
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setMinimumHeight(60);
    g->addWidget(Panel1, 1, 0, 1, 3);
    auto* btFont = new QPushButton(QString::fromUtf8("字体(&F)"));
    btFont->setObjectName("BitBtn1");
    g->addWidget(btFont, 2, 0);
    cbTransparent = new QCheckBox(QString::fromUtf8("透明"));
    cbTransparent->setObjectName("cbTransparent");
    g->addWidget(cbTransparent, 2, 1);
    auto* box = new QDialogButtonBox;
    QPushButton* ok = box->addButton(QString::fromUtf8("确定(&O)"), QDialogButtonBox::AcceptRole);
    box->addButton(QString::fromUtf8("取消(&C)"), QDialogButtonBox::RejectRole);
    g->addWidget(box, 3, 0, 1, 3);
    // Made default once it is inside the dialog: before that the dialog
    // does not know it and, when shown, makes the first button after the
    // edit (the font button) the one Enter presses.
    ok->setDefault(true);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(edtText, &QLineEdit::textChanged, this, &TfrmInputText::edtTextChange);
    connect(btFont, &QPushButton::clicked, this, &TfrmInputText::BitBtn1Click);
    Panel1->setFont(font);
    edtText->setFocus();
}

void TfrmInputText::edtTextChange() { Panel1->setText(edtText->text()); }

void TfrmInputText::BitBtn1Click() {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, font, this);
    if (!ok) return;
    font = f;
    Panel1->setFont(font);
}

bool ShowInputText(bool& transparent, QFont& font, QString& text) {
    TfrmInputText dlg;
    text.clear();
    if (dlg.exec() != QDialog::Accepted) return false;
    text = dlg.edtText->text();
    transparent = dlg.cbTransparent->isChecked();
    font = dlg.font;
    return !text.isEmpty();
}

} // namespace tav
