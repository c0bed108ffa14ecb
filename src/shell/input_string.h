#pragma once
// ShowInputString: the one-line input dialog "输入". It shows prompt above an
// edit field holding def, runs modally and returns the text typed, or an
// empty string when the user cancels.

#include <QString>

class QWidget;

namespace tav {

QString ShowInputString(QWidget* parent, const QString& prompt, const QString& def);

} // namespace tav
