#pragma once
// ShowInputString: the one-line input dialog (`TfrmInputString`). Its window
// caption is the caller's caption, the edit field holds def with the whole
// text selected; it runs modally and returns the text typed, or an empty
// string when the user cancels or closes it (callers treat both alike).

#include <QString>

class QWidget;

namespace tav {

QString ShowInputString(QWidget* parent, const QString& caption, const QString& def);

} // namespace tav
