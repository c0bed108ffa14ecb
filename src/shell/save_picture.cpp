/*
 * Asks for a .bmp file name, offering one derived from the pattern's name, and exports the chosen
 * face there. A cancelled dialog does nothing, and a false return from the export shows a warning
 * box.
 */
#include "shell/save_picture.h"

#include "core/app/pattern_commands.h"
#include "core/base/ui.h"
#include "core/library/tdm.h"
#include "editor/display_text.h"
#include "editor/file_dialog.h"


namespace tav {

void SaveFaceAsPicture(QWidget* parent, int pictureId, int face) {
    const QString path =
        AskFileName(parent, {.name = "SavePictureDialog1",
                             .filter = U("BMP 文件 (*.bmp);;所有文件 (*)"),
                             .save = true,
                             .suffix = "bmp",
                             .offered = QString::fromStdString(DefaultFaceFileName(DM.GetPictureName(pictureId)))});
    if (path.isEmpty()) return;
    // Only face 1 passes true; any other number, 0 included, passes false.
    if (!DM.ExportFaceToFile(pictureId, face == 1, path.toStdString()))
        ShowMsg("导出图片过程出错!", kCaptionInfo, MB_EXCLAMATION);
}

} // namespace tav
