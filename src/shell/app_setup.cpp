#include "shell/app_setup.h"

#include "editor/window_font.h"
#include "shell/shell_icons.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

namespace tav {

Q_LOGGING_CATEGORY(lcSetup, "tavrin.setup")

bool InstallQtTranslations(QApplication& app) {
    auto* qt = new QTranslator(&app);
    // The interface is Chinese whatever the system's language.
    if (!qt->load(QLocale(QLocale::Chinese, QLocale::China), "qtbase", "_",
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        qCWarning(lcSetup) << "Qt's Chinese translations are not installed (qt6-translations-l10n)";
        delete qt;
        return false;
    }
    return QCoreApplication::installTranslator(qt);
}

void SetUpApplication(QApplication& app) {
    QApplication::setApplicationName("tavrin");
    QApplication::setDesktopFileName("tavrin");
    QApplication::setStyle(new ShellStyle);
    QApplication::setFont(UiFont(12));
    InstallQtTranslations(app);
}

} // namespace tav
