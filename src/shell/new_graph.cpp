/*
 * Builds the new-pattern dialog: a name box and two unbounded spin boxes for width and height,
 * with 确定 recording confirmation before accepting. ShowNewGraphDialog presets the sizes, runs the
 * dialog modally and reads all three boxes back however it closed, so callers must check the flag
 * it returns before using them.
 */
#include "shell/new_graph.h"

#include "editor/child_window.h"
#include "editor/display_text.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <climits>

namespace tav {

TfrmNewGraphEdit::TfrmNewGraphEdit(QWidget* parent) : QDialog(parent) {
    setObjectName("frmNewGraphEdit");
    setWindowTitle(U("新建图形"));
    resize(279, 150);
    auto* form = new QFormLayout(this);
    edName_ = new QLineEdit(U("新花型"));
    edName_->setObjectName("edName");
    // The boxes take any number; the size limits are checked by the command
    // with a message, so a wrong value is explained rather than clipped.
    Edit_Col_ = new QSpinBox;
    Edit_Col_->setObjectName("Edit_Col");
    Edit_Col_->setRange(INT_MIN, INT_MAX);
    Edit_Row_ = new QSpinBox;
    Edit_Row_->setObjectName("Edit_Row");
    Edit_Row_->setRange(INT_MIN, INT_MAX);
    form->addRow(U("图形名称:"), edName_);
    form->addRow(U("图形宽度:"), Edit_Col_);
    form->addRow(U("图形高度:"), Edit_Row_);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(U("确定"));
    ok->setObjectName("BitBtn1");
    ok->setDefault(true);
    auto* cancel = new QPushButton(U("取消"));
    cancel->setObjectName("BitBtn2");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    ConnectCommand(ok, &QPushButton::clicked, this, &TfrmNewGraphEdit::BitBtn1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Width comes before height in the tab order, and the dialog opens with the width box focused.
    setTabOrder(Edit_Col_, Edit_Row_);
    Edit_Col_->setFocus();
}

void TfrmNewGraphEdit::SetPatternSize(int width, int height) {
    Edit_Col_->setValue(width);
    Edit_Row_->setValue(height);
}

QString TfrmNewGraphEdit::PatternName() const { return edName_->text(); }
int TfrmNewGraphEdit::PatternWidth() const { return Edit_Col_->value(); }
int TfrmNewGraphEdit::PatternHeight() const { return Edit_Row_->value(); }

void TfrmNewGraphEdit::BitBtn1Click() {
    // Set before accept, so Confirmed is true only after this button; Cancel, Escape or closing
    // the window leave it false.
    result_ = true;
    accept();
}

bool ShowNewGraphDialog(QString& name, int& height, int& width) {
    TfrmNewGraphEdit dlg;
    // The caller passes height before width, but SetPatternSize takes width first; with 100 and
    // 100 both boxes simply start at 100.
    dlg.SetPatternSize(width, height);
    // The value exec returns is not used; the outcome is read from Confirmed.
    dlg.exec();
    height = dlg.PatternHeight();
    width = dlg.PatternWidth();
    name = dlg.PatternName();
    return dlg.Confirmed();
}

} // namespace tav
