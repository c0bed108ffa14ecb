#pragma once
// Saving a face of a library pattern as a BMP file, the one path of the
// tree's "另存为图片(&A).." and the thumbnail list's "导出图片".

class QWidget;

namespace tav {

// Offers the pattern's name followed by ".bmp" in the save dialog
// `SavePictureDialog1` ("BMP 文件" or every file) and writes the face (0
// front, 1 back) into the chosen file, replacing an existing one. Nothing
// when cancelled; "导出图片过程出错!" ("提示", 48) when the pattern has no
// such face. Throws what the library throws for a damaged face or a file
// that cannot be written.
void SaveFaceAsPicture(QWidget* parent, int pictureId, int face);

} // namespace tav
