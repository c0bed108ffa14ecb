#pragma once
// Whole numbers typed into the edits of the editor's windows and dialogs.

class QLineEdit;

namespace tav {

// The whole number in the edit (surrounding spaces allowed). Throws
// CoreError ("\"text\" 不是有效的整数.") for any other text, as a failed
// conversion is refused.
int IntOfEdit(const QLineEdit* edit);

} // namespace tav
