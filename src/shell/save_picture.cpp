#include "shell/save_picture.h"

#include "core/app/pattern_commands.h"
#include "core/base/ui.h"
#include "core/library/tdm.h"
#include "editor/display_text.h"

#include <QFileDialog>

namespace tav {

void SaveFaceAsPicture(QWidget* parent, int pictureId, int face) {
    QFileDialog dialog(parent);
    dialog.setObjectName("SavePictureDialog1");
    dialog.setNameFilters({U("BMP 文件 (*.bmp)"), U("所有文件 (*)")});
    dialog.setDefaultSuffix("bmp");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(QString::fromStdString(DefaultFaceFileName(DM.GetPictureName(pictureId))));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    if (!DM.ExportFaceToFile(pictureId, face == 1, dialog.selectedFiles().first().toStdString()))
        ShowMsg("导出图片过程出错!", kCaptionInfo, MB_EXCLAMATION);
}

} // namespace tav
