#pragma once
// The program's one way to ask for a file name. Every file dialog is Qt's
// own (Chinese like the rest of the program, the same on every desktop),
// named by its object name so scripts and tests can answer it.
#include <QString>

class QWidget;

namespace tav {

struct FileQuestion {
    const char* name = "";          // the dialog's object name
    QString filter{};               // filters apart by ";;", e.g. U("编辑文件(*.mvk);;所有文件(*)")
    bool save = false;              // a file to write (any name) or one to read (it must exist)
    QString suffix{};               // added to a name typed without one
    QString offered{};              // the name a save dialog offers
    bool confirmOverwrite = true;   // false where the caller asks its own question
    QString caption{};              // empty: Qt's own caption
    QString* folder = nullptr;      // the folder to start in; set to the folder the designer left
};

// The file the designer picks, or an empty string when he cancels.
QString AskFileName(QWidget* parent, const FileQuestion& question);

// The program's own question before a file is replaced (for dialogs whose
// confirmOverwrite is false): true when path does not exist yet or the
// designer answers Yes.
bool ConfirmOverwrite(const QString& path);

} // namespace tav
