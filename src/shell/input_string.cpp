#include "shell/input_string.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav {

QString ShowInputString(QWidget* parent, const QString& prompt, const QString& def) {
    QDialog dialog(parent);
    dialog.setObjectName("frmInputString");
    dialog.setWindowTitle(QString::fromUtf8("输入"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(prompt);
    auto* edit = new QLineEdit(def);
    edit->setObjectName("edInput");
    edit->selectAll();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("取消"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    dialog.resize(300, dialog.sizeHint().height());
    return dialog.exec() == QDialog::Accepted ? edit->text() : QString();
}

} // namespace tav
