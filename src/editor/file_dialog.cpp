/*
 * Asks for file names through a non-native Qt dialog built from a FileQuestion, returning the
 * first selected path or an empty string. It also asks before an existing file is replaced.
 */
#include "editor/file_dialog.h"

#include "core/base/ui.h"

#include <QFileDialog>
#include <QFileInfo>

namespace tav {

QString AskFileName(QWidget* parent, const FileQuestion& question) {
    QFileDialog dialog(parent, question.caption);
    dialog.setObjectName(question.name);
    dialog.setNameFilter(question.filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The Qt option is the inverse of confirmOverwrite.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !question.confirmOverwrite);
    dialog.setAcceptMode(question.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(question.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!question.suffix.isEmpty()) dialog.setDefaultSuffix(question.suffix);
    if (!question.offered.isEmpty()) dialog.selectFile(question.offered);
    if (question.folder && !question.folder->isEmpty()) dialog.setDirectory(*question.folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    // The folder is written back only when the dialog was accepted.
    if (question.folder) *question.folder = dialog.directory().absolutePath();
    return dialog.selectedFiles().constFirst();
}

bool ConfirmOverwrite(const QString& path) {
    // The message appears only when the file already exists.
    return !QFileInfo::exists(path) ||
           ShowMsg("目标文件已经存在!是否覆盖?", kCaptionWarning, MB_YESNO_EXCLAMATION) == ID_YES;
}

} // namespace tav
