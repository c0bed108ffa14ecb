/*
 * Builds the one-line input dialog afresh on the stack for each call: an edit field over an OK and
 * a Cancel button, wired to accept and reject.
 */
#include "shell/input_string.h"

#include "editor/display_text.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav {

QString ShowInputString(QWidget* parent, const QString& caption, const QString& def) {
    QDialog dialog(parent);
    dialog.setObjectName("frmInputString");
    dialog.setWindowTitle(caption);
    dialog.setFixedSize(292, 109);
    auto* layout = new QVBoxLayout(&dialog);
    // The widgets made here without a parent are given to the dialog by its layouts, so they go
    // when the dialog leaves scope at the return.
    auto* edit = new QLineEdit(def);
    edit->setObjectName("edtString");
    edit->selectAll();
    auto* ok = new QPushButton(U("确定(&O)"));
    ok->setObjectName("BitBtn1");
    // Enter in the edit field presses OK and accepts.
    ok->setDefault(true);
    auto* cancel = new QPushButton(U("取消(&C)"));
    cancel->setObjectName("BitBtn2");
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addWidget(edit);
    layout->addLayout(buttons);
    // The text is read while the dialog still exists; an accepted empty field gives the same empty
    // string as a cancel.
    return dialog.exec() == QDialog::Accepted ? edit->text() : QString();
}

} // namespace tav
