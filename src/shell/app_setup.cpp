/*
 * Sets the application-wide name, desktop entry, style, font and Qt's Chinese translations in one
 * call, and defers start-up work until a window has painted once. RunAfterFirstPaint hands the
 * work to a helper object parented to the window, which waits for the window's first update
 * request and then runs the work when the event loop next waits.
 */
#include "shell/app_setup.h"

#include "editor/window_font.h"
#include "shell/shell_icons.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>
#include <QWidget>

namespace tav {

Q_LOGGING_CATEGORY(lcSetup, "tavrin.setup")

bool InstallQtTranslations(QApplication& app) {
    // Parented to app so the translator lives as long as the application; a failed load deletes it
    // at once instead.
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

namespace {

// Watches the window for its first paint, then waits for the loop.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* window, std::function<void()> work) : QObject(window), work_(std::move(work)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The window paints itself on this request.
        if (event->type() != QEvent::UpdateRequest) return false;
        // Removed on the first request so later repaints never schedule the work again; returning
        // false lets that paint go ahead.
        watched->removeEventFilter(this);
        // The single-shot connection, with this as context, fires once when the loop is about to
        // block; if the window, and so this object, is destroyed first, the connection goes with
        // it and work never runs.
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            work_();
            deleteLater();
        }, Qt::SingleShotConnection);
        return false;
    }

private:
    std::function<void()> work_;
};

} // namespace

void RunAfterFirstPaint(QWidget* window, std::function<void()> work) { new AfterFirstPaint(window, std::move(work)); }

void SetUpApplication(QApplication& app) {
    QApplication::setApplicationName("tavrin");
    QApplication::setDesktopFileName("tavrin");
    QApplication::setStyle(new ShellStyle);
    QApplication::setFont(UiFont(12));
    InstallQtTranslations(app);
}

} // namespace tav
