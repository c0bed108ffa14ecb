// Program entry. The order matters: a second start hands its file to the
// running instance and ends before it creates anything; the first start
// creates the main window and starts listening for later starts before the
// splash, so a start during the splash is handed over too.
//
// Environment for measurements and documentation only:
//   TAVRIN_NO_SPLASH=1        skip the splash window
//   TAVRIN_QUIT_AFTER_SHOW=1  end as soon as the main window has been shown
//   TAVRIN_SCREENSHOT=file    save a picture of the main window to file
//                             once it is shown, then end
#include "core/base/ui.h"
#include "core/platform/paths.h"
#include "editor/display_text.h"
#include "shell/app_setup.h"
#include "shell/flash_form.h"
#include "shell/main.h"
#include "shell/qt_ui_services.h"
#include "shell/single_instance.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <cstdlib>

namespace {
bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::string(v) != "0";
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString file = args.size() > 1 ? args.at(1) : QString();

    if (tav::SingleInstance::HandOff(file)) return 0;

    tav::SetProgramDir(QCoreApplication::applicationDirPath().toStdString());
    tav::SetUpApplication(app);

    tav::QtUiServices ui;
    tav::SetUiServices(&ui);

    tav::TfrmMain frmMain;
    frmMain.setWindowTitle(tav::U(tav::kAppTitle));
    frmMain.SetStartupFile(file);

    tav::SingleInstance instance;
    if (!instance.Listen()) {
        // Another start got there first: it is the running instance.
        return tav::SingleInstance::HandOff(file) ? 0 : 1;
    }
    QObject::connect(&instance, &tav::SingleInstance::PathReceived, &frmMain, &tav::TfrmMain::WMActivateInstance);

    if (!EnvSet("TAVRIN_NO_SPLASH")) tav::ShowSplash();

    frmMain.showMaximized();
    if (const char* shot = std::getenv("TAVRIN_SCREENSHOT"); shot && *shot) {
        const QString target = QString::fromLocal8Bit(shot);
        QTimer::singleShot(1000, &frmMain, [&frmMain, target] {
            frmMain.grab().save(target, "PNG");
            QApplication::quit();
        });
    } else if (EnvSet("TAVRIN_QUIT_AFTER_SHOW")) {
        QTimer::singleShot(0, &app, &QApplication::quit);
    }
    // The icon (read through the picture plugins) is not needed to show the
    // window.
    tav::RunAfterFirstPaint(&frmMain, [] {
        QApplication::setWindowIcon(QIcon(QString::fromStdString(tav::ResourceDir()) + "/icons/tavrin.svg"));
    });
    const int rc = app.exec();
    tav::SetUiServices(nullptr);
    return rc;
}
