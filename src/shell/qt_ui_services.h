#pragma once
// QtUiServices: the core's way to the user (core/base/ui.h) over Qt. The
// program installs one at start-up with SetUiServices.
//
// Message boxes take the flags 0, 32, 36, 48, 52, 64, 65 and answer 1 OK,
// 2 Cancel, 6 Yes, 7 No. The box is modal to the whole program and the
// window that was active gets the focus back afterwards.

#include "core/base/ui.h"

#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <memory>

class QWidget;

namespace tav {

// The message box for text, caption and flags, with its buttons, icon,
// default (first) button and escape button set, not yet shown. Unknown flags
// give a plain OK box. A Yes/No question (36, 52) has no escape button: Esc
// and the title bar's close button leave it open until Yes or No is pressed.
std::unique_ptr<QMessageBox> BuildMessageBox(const std::string& text, const std::string& caption, int flags,
                                             QWidget* parent);

// The result code of a pressed standard button (MsgResult); a box closed
// otherwise counts as its escape button.
int MessageBoxResult(QMessageBox::StandardButton button);

class QtUiServices : public UiServices {
public:
    ~QtUiServices() override;
    int ShowMsg(const std::string& text, const std::string& caption, int flags) override;
    // Delivers pending events except user input (no clicks or keys re-enter
    // a running command).
    void ProcessMessages() override;
    // The wait cursor over the whole program; calls nest.
    void SetBusy(bool busy) override;
    // A warning of the logging category "tavrin".
    void Log(const std::string& line) override;
    // A progress window over the whole program (no cancel button), shown
    // at the first call and closed by EndProgress. It belongs to the window
    // that was active, so it goes with that window should the window close
    // first (a later call then shows a new one).
    void Progress(const std::string& caption, int done, int total) override;
    void EndProgress() override;
    QProgressDialog* ProgressWindow() const { return progress_; }

private:
    int busyDepth_ = 0;
    QPointer<QProgressDialog> progress_;
};

} // namespace tav
