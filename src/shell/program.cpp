// Program entry: the application and its main window.
#include "core/base/ui.h"
#include "core/platform/paths.h"
#include "shell/main.h"
#include "shell/qt_ui_services.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tav::SetProgramDir(QCoreApplication::applicationDirPath().toStdString());
    tav::QtUiServices ui;
    tav::SetUiServices(&ui);
    tav::TfrmMain w;
    w.setWindowTitle(QString::fromUtf8(tav::kAppTitle));
    w.showMaximized();
    return app.exec();
}
