/*
 * Parses a line edit's text as an int and turns any failure into a CoreError that quotes the text.
 */
#include "editor/int_edit.h"

#include "core/base/errors.h"
#include "core/pattern/text_helpers.h"

#include <QLineEdit>

namespace tav {

int IntOfEdit(const QLineEdit* edit) {
    const std::string text = edit->text().toStdString();
    const std::optional<int> n = StrToInt(text);
    // The message quotes the text exactly as it was, spaces included.
    if (!n) throw CoreError("\"" + text + "\" 不是有效的整数.");
    return *n;
}

} // namespace tav
