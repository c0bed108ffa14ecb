#include "shell/new_graph.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <climits>

namespace tav {

TfrmNewGraphEdit::TfrmNewGraphEdit(QWidget* parent) : QDialog(parent) {
    setObjectName("frmNewGraphEdit");
    setWindowTitle(QString::fromUtf8("新建图形"));
    resize(279, 150);
    auto* form = new QFormLayout(this);
    edName = new QLineEdit(QString::fromUtf8("新花型"));
    edName->setObjectName("edName");
    // The boxes take any number; the size limits are checked by the command
    // with a message, so a wrong value is explained rather than clipped.
    Edit_Col = new QSpinBox;
    Edit_Col->setObjectName("Edit_Col");
    Edit_Col->setRange(INT_MIN, INT_MAX);
    Edit_Row = new QSpinBox;
    Edit_Row->setObjectName("Edit_Row");
    Edit_Row->setRange(INT_MIN, INT_MAX);
    form->addRow(QString::fromUtf8("图形名称:"), edName);
    form->addRow(QString::fromUtf8("图形宽度:"), Edit_Col);
    form->addRow(QString::fromUtf8("图形高度:"), Edit_Row);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QString::fromUtf8("确定"));
    ok->setObjectName("BitBtn1");
    ok->setDefault(true);
    auto* cancel = new QPushButton(QString::fromUtf8("取消"));
    cancel->setObjectName("BitBtn2");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    connect(ok, &QPushButton::clicked, this, &TfrmNewGraphEdit::BitBtn1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(Edit_Col, Edit_Row);
    Edit_Col->setFocus();
}

void TfrmNewGraphEdit::BitBtn1Click() {
    result = true;
    accept();
}

bool ShowNewGraphDialog(QString& name, int& height, int& width) {
    TfrmNewGraphEdit dlg;
    dlg.Edit_Row->setValue(height);
    dlg.Edit_Col->setValue(width);
    dlg.exec();
    height = dlg.Edit_Row->value();
    width = dlg.Edit_Col->value();
    name = dlg.edName->text();
    return dlg.result;
}

} // namespace tav
