/*
 * Keeps at most one non-modal busy window, reached through the global frmProcessBar.
 * ShowProcessBar closes any shown window before making a new one. Both the 终止 button and
 * CloseProcessBar clear the pointer, and the window frees itself on close.
 */
#include "output/process_bar.h"

#include "core/base/ui.h"
#include "editor/child_window.h"
#include "editor/display_text.h"
#include "editor/window_font.h"

#include <QLabel>
#include <QPushButton>

namespace tav {

// A QPointer also turns null by itself once the window is deleted on close.
QPointer<TfrmProcessBar> frmProcessBar;

TfrmProcessBar::TfrmProcessBar(QWidget* parent) : QDialog(parent) {
    setObjectName("frmProcessBar");
    setWindowTitle(U("请稍后"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    SetUiFont(this, 11);
    setFixedSize(346, 71);

    auto* label = new QLabel(U("正在处理数据，请稍后..."), this);
    label->setObjectName("Label1");
    label->setGeometry(16, 26, 230, 16);
    auto* button = new QPushButton(U("终止"), this);
    button->setObjectName("Button1");
    button->setGeometry(258, 21, 75, 25);
    ConnectCommand(button, &QPushButton::clicked, this, &TfrmProcessBar::Button1Click);
}

void TfrmProcessBar::Button1Click() {
    close();
    frmProcessBar = nullptr;
}

void ShowProcessBar() {
    CloseProcessBar(); // at most one at a time
    frmProcessBar = new TfrmProcessBar;
    frmProcessBar->show();
    ProcessMessages();
}

void CloseProcessBar() {
    if (!frmProcessBar) return;
    // The pointer is cleared before close, so while the window closes it already counts as not
    // shown.
    TfrmProcessBar* bar = frmProcessBar;
    frmProcessBar = nullptr;
    bar->close();
}

} // namespace tav
