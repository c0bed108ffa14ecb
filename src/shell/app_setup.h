#pragma once
// The program's application-wide settings, made once at start-up before any
// window exists: its name and desktop entry, style and font, and Qt's own
// Chinese translations, so the standard dialogs and buttons (Yes, No, OK,
// Cancel, the file and font dialogs) speak the program's language.
//
// No application display name is set: the platform would append it to the
// caption of every window, and the captions are the program's own.

#include <functional>

class QApplication;
class QWidget;

namespace tav {

void SetUpApplication(QApplication& app);

// Loads Qt's Chinese translations from Qt's translations folder and
// installs them in app (they stay owned by app). False, with a log line,
// when they are not installed; the dialogs then keep Qt's English.
bool InstallQtTranslations(QApplication& app);

// Runs work once the window has been painted the first time, when the event
// loop next turns to wait for events: start-up work that the first sight of
// the window does not need comes after it. Nothing runs when the window is
// destroyed first.
void RunAfterFirstPaint(QWidget* window, std::function<void()> work);

} // namespace tav
