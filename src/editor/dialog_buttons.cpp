#include "editor/dialog_buttons.h"

#include "editor/display_text.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace tav {

OkCancel AddOkCancel(QDialog* dlg, QBoxLayout* layout, const char* okName, const char* cancelName) {
    auto* box = new QDialogButtonBox;
    OkCancel b{box->addButton(U("确定(&O)"), QDialogButtonBox::AcceptRole),
               box->addButton(U("取消(&C)"), QDialogButtonBox::RejectRole)};
    b.ok->setObjectName(okName);
    b.cancel->setObjectName(cancelName);
    layout->addWidget(box);
    // Made default once it is inside the dialog: before that the dialog
    // does not know it and, when shown, makes the first button after the
    // focused control the one Enter presses.
    b.ok->setDefault(true);
    QObject::connect(box, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    return b;
}

} // namespace tav
