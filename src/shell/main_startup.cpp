// TfrmMain: the first show, files named on the command line, handed over by
// a later start, or dropped on the window, drawing the user's attention,
// and closing the window.
#include "shell/main.h"

#include "core/app/open_rules.h"
#include "core/base/errors.h"
#include "core/machine/wac_format.h"
#include "core/platform/file_types.h"
#include "core/base/ui.h"
#include "editor/child_window.h"
#include "editor/waiting_requests.h"
#include "shell/import_commands.h"
#include "shell/library_commands.h"
#include "shell/recent_libraries.h"
#include "output/mvk_edit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QShowEvent>
#include <QUrl>

namespace tav {

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_ || event->spontaneous()) return;
    shown_ = true;
    FormShow();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // While long work is out the window stays and the close waits for its
    // end; then each child window asks about its own unsaved work, and the
    // first that refuses keeps the program running.
    if (IsBusy()) {
        event->ignore();
        RunWhenIdle([this] { close(); }, this);
        return;
    }
    if (!library_->CloseAllChildren()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TfrmMain::FormShow() {
    RunGuarded([this] {
        recent_->LoadRecentFiles();
        recent_->LoadSettings();
        OpenFileByExtension(startupFile_, true);
        if (!IsFileTypeRegistered(".mvk")) library_->N24Click();
    });
}

void TfrmMain::OpenFileByExtension(const QString& path, bool autoLoad) {
    const OpenTargets targets = ClassifyOpenPath(path.toStdString());
    if (!targets.library.empty())
        library_->OpenProject(QString::fromStdString(targets.library));
    else if (autoLoad)
        recent_->AutoLoadLastProject();
    if (!targets.jacquard.empty()) OpenJacquardFile(QString::fromStdString(targets.jacquard));
}

void TfrmMain::WMActivateInstance(const QString& path) {
    // While the splash is up the window has not been shown yet: the file
    // opens now, the window comes as the start-up shows it.
    if (shown_) {
        RestoreWindow();
        raise();
        activateWindow();
    }
    if (path.isEmpty()) return;
    RunWhenIdle([this, path] { OpenHandedOver(path); }, this);
}

void TfrmMain::OpenHandedOver(const QString& path) {
    RunGuarded([&] { OpenFileByExtension(path, false); });
    FlashApplication(true);
}

void TfrmMain::RestoreWindow() {
    // Back to the state it had before it was minimised: maximised stays so.
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
}

void TfrmMain::FlashApplication(bool start) {
    if (start && shown_) {
        RestoreWindow();
        // Four flashes of a quarter second each, on and off.
        QApplication::alert(this, 4 * 2 * 250);
    }
    flashing_ = start;
}

void TfrmMain::OpenJacquardFile(const QString& path) {
    emit JacquardFileRequested(path);
    OpenMvkEditor(*this, path);
}

// ---- Dropped files --------------------------------------------------------------

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    event->acceptProposedAction();
    DropFiles(paths);
}

void TfrmMain::DropFiles(const QStringList& paths) {
    RunWhenIdle([this, paths] { DispatchDropped(paths); }, this);
}

void TfrmMain::DispatchDropped(const QStringList& paths) {
    for (const QString& path : paths) {
        // One file's failure does not stop the rest of the drop.
        RunGuarded([&] {
            const DropAction action = ClassifyDrop(path.toStdString(), [](const std::string& p) { return IsWacFile(p); });
            switch (action) {
            case DropAction::OpenDocument: OpenFileByExtension(path, false); break;
            case DropAction::ImportPicture: imports_->ImportPicture(path); break;
            case DropAction::ImportWac: imports_->ImportWacFile(path, kWacDrawing); break;
            case DropAction::Skip: break;
            }
        });
    }
}

} // namespace tav
