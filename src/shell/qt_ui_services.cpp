/*
 * Connects the core's user-facing services to Qt. Message boxes are built from a flag code through
 * KindOf, run modally, and their clicked button is mapped back to a result code. Log writes to a
 * logging category, and ProcessMessages runs pending events while holding back user input.
 * Progress creates a progress dialog on its first call and holds it through a QPointer, so
 * EndProgress or the death of its parent window both leave it null. SetBusy keeps a depth count so
 * the destructor can undo every wait cursor still pushed.
 */
#include "shell/qt_ui_services.h"

#include "editor/display_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>

namespace tav {

// The category that Log writes to, at warning level.
Q_LOGGING_CATEGORY(lcTavrin, "tavrin")

namespace {

struct BoxKind {
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon;
    QMessageBox::StandardButton defaultButton;
    QMessageBox::StandardButton escapeButton; // NoButton: the box takes an answer
};

// Unknown flags fall to a plain box with OK and no icon. Only the two Yes/No cases carry NoButton
// as their escape button, and BuildMessageBox reads that as "an answer is required". For example,
// MB_OKCANCEL_INFORMATION gives Ok|Cancel, with Ok as default and Cancel on Esc.
BoxKind KindOf(int flags) {
    switch (flags) {
    case MB_STOP: return {QMessageBox::Ok, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok};
    case MB_QUESTION_OK: return {QMessageBox::Ok, QMessageBox::Question, QMessageBox::Ok, QMessageBox::Ok};
    case MB_YESNO_QUESTION:
        return {QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, QMessageBox::Yes, QMessageBox::NoButton};
    case MB_EXCLAMATION: return {QMessageBox::Ok, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok};
    case MB_YESNO_EXCLAMATION:
        return {QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning, QMessageBox::Yes, QMessageBox::NoButton};
    case MB_INFORMATION: return {QMessageBox::Ok, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok};
    case MB_OKCANCEL_INFORMATION:
        return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Cancel};
    default: return {QMessageBox::Ok, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok};
    }
}

// A question of Yes and No without Cancel takes an answer: Esc and the
// title bar's close button do nothing, so no key or click away from the
// buttons can count as No and throw work away.
class AnswerRequiredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    // The Cancel key sequence is accepted here and never reaches QMessageBox's handler, so it
    // cannot close the box.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->matches(QKeySequence::Cancel)) {
            e->accept();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    // clickedButton stays null until a button is pressed, so a close from the title bar or the
    // window manager is refused. The close that follows a button press goes through.
    void closeEvent(QCloseEvent* e) override {
        if (!clickedButton()) {
            e->ignore();
            return;
        }
        QMessageBox::closeEvent(e);
    }
};

} // namespace

// An answer-required box is built as AnswerRequiredBox and also loses its close button hint. Every
// other box gets its escape button instead.
std::unique_ptr<QMessageBox> BuildMessageBox(const std::string& text, const std::string& caption, int flags,
                                             QWidget* parent) {
    const BoxKind kind = KindOf(flags);
    const bool answerRequired = kind.escapeButton == QMessageBox::NoButton;
    const QString title = QString::fromStdString(caption), body = QString::fromStdString(text);
    std::unique_ptr<QMessageBox> box =
        answerRequired ? std::make_unique<AnswerRequiredBox>(kind.icon, title, body, kind.buttons, parent)
                       : std::make_unique<QMessageBox>(kind.icon, title, body, kind.buttons, parent);
    box->setDefaultButton(kind.defaultButton);
    if (answerRequired) box->setWindowFlag(Qt::WindowCloseButtonHint, false);
    else box->setEscapeButton(kind.escapeButton);
    // Application modality blocks every window of the program, not only the parent.
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

// Any other button, including the NoButton that a box closed without a click yields, counts as
// ID_CANCEL.
int MessageBoxResult(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Ok: return ID_OK;
    case QMessageBox::Cancel: return ID_CANCEL;
    case QMessageBox::Yes: return ID_YES;
    case QMessageBox::No: return ID_NO;
    default: return ID_CANCEL;
    }
}

// Override cursors stack in Qt, so one restore is made per SetBusy(true) still outstanding.
QtUiServices::~QtUiServices() {
    EndProgress();
    while (busyDepth_ > 0) SetBusy(false);
}

int QtUiServices::ShowMsg(const std::string& text, const std::string& caption, int flags) {
    // QPointer turns null if the active window is destroyed while the box runs, and then the
    // re-activation is skipped.
    const QPointer<QWidget> active = QApplication::activeWindow();
    const std::unique_ptr<QMessageBox> box = BuildMessageBox(text, caption, flags, active);
    box->exec();
    if (active) active->activateWindow();
    return MessageBoxResult(box->standardButton(box->clickedButton()));
}

void QtUiServices::Log(const std::string& line) { qCWarning(lcTavrin).noquote() << QString::fromStdString(line); }

void QtUiServices::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void QtUiServices::Progress(const std::string& caption, int done, int total) {
    // The dialog's parent is the active window, so it dies with that window. progress_ then reads
    // null and the next call builds a new dialog.
    if (!progress_) {
        progress_ = new QProgressDialog(QApplication::activeWindow());
        progress_->setObjectName("ProgressWindow");
        progress_->setWindowTitle(U(kAppTitle));
        progress_->setCancelButton(nullptr);
        progress_->setWindowModality(Qt::ApplicationModal);
        // Without auto-close and auto-reset, reaching the maximum neither hides nor resets the
        // dialog. Only EndProgress closes it.
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
        progress_->setMinimumDuration(0);
        progress_->show();
    }
    progress_->setLabelText(QString::fromStdString(caption));
    progress_->setMaximum(std::max(total, 1));
    // total ≤ 0 becomes a maximum of 1, and done is clamped into range. For example, done 5 of
    // total 3 shows 3, and done −2 shows 0.
    progress_->setValue(std::clamp(done, 0, std::max(total, 1)));
    ProcessMessages();
}

// Deleting a null pointer does nothing, so repeated calls are harmless.
void QtUiServices::EndProgress() { delete progress_.data(); }

void QtUiServices::SetBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busyDepth_;
    } else if (busyDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --busyDepth_;
    }
}

} // namespace tav
