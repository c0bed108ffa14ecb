#pragma once
// The OK and Cancel buttons of the editor's small dialogs: "确定(&O)", the
// default button that Enter presses, and "取消(&C)", wired to the dialog's
// accept() (which a dialog may override to check its input first) and
// reject().

class QBoxLayout;
class QDialog;
class QPushButton;

namespace tav {

struct OkCancel {
    QPushButton* ok;
    QPushButton* cancel;
};

// Adds the two buttons, right-aligned, at the end of layout (a layout of
// dlg) and names them okName and cancelName.
OkCancel AddOkCancel(QDialog* dlg, QBoxLayout* layout, const char* okName, const char* cancelName);

} // namespace tav
