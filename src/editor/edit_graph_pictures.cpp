// The pattern editor's picture commands: a picture file inserted into the
// selection, the stretched paste it ends with, the export of the picture as
// a BMP file, and the colour replacement of the whole picture or of the
// selection through the colour-mapping dialog, which the frame provides.
#include "editor/edit_graph.h"

#include "core/app/pattern_commands.h"
#include "core/base/byte_buffer.h"
#include "core/base/ui.h"
#include "core/codec/bmp.h"
#include "core/paint/color_replace.h"
#include "core/paint/face_bitmap.h"
#include "core/paint/selection_paste.h"
#include "editor/bitmap_image.h"
#include "editor/child_window.h"

#include <QFileDialog>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

namespace tav {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// The button's pictogram: a red square turned into a blue one.
QIcon ReplaceColorIcon() {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(QColor(255, 0, 0));
    p.drawRect(1, 1, 10, 10);
    p.setBrush(QColor(0, 0, 255));
    p.drawRect(12, 12, 10, 10);
    p.drawLine(8, 16, 10, 16);
    p.drawLine(16, 8, 16, 10);
    p.drawLine(13, 5, 16, 8);
    p.drawLine(19, 5, 16, 8);
    return QIcon(pm);
}

// The file the designer picks in a dialog, or an empty path.
QString AskFile(QWidget* parent, const char* name, const QStringList& filters, QFileDialog::AcceptMode mode,
                const QString& offered) {
    QFileDialog dialog(parent);
    dialog.setObjectName(name);
    dialog.setNameFilters(filters);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    if (mode == QFileDialog::AcceptOpen) {
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setDefaultSuffix("bmp");
        dialog.selectFile(offered);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

} // namespace

void TfrmEditGraph::BuildReplaceColorButton() {
    btReplaceColor = new QToolButton;
    btReplaceColor->setObjectName("btReplaceColor");
    btReplaceColor->setToolTip(U("颜色替换"));
    btReplaceColor->setIcon(ReplaceColorIcon());
    btReplaceColor->setIconSize(QSize(24, 24));
    tbEditSetBar->addWidget(btReplaceColor);
    connect(btReplaceColor, &QToolButton::clicked, this, [this] { Guarded([this] { SpeedButton1Click(); }); });
}

// --- inserted pictures ------------------------------------------------------------

void TfrmEditGraph::tmInsertPictureClick() {
    if (!HasSelection()) {
        ShowMsg("请先选择一个区域!", kCaptionInfo, MB_OK_);
        return;
    }
    const QString file = AskFile(this, "OpenPictureDialog1", frame_->PictureFileFilter().split(";;", Qt::SkipEmptyParts),
                                 QFileDialog::AcceptOpen, {});
    if (!file.isEmpty()) InsertPictureFile(file);
}

void TfrmEditGraph::InsertPictureFile(const QString& fileName) {
    // A read-only view takes no paste: the dialog is not even shown.
    if (!HasSelection() || readOnly_) return;
    Bitmap mapped;
    try {
        QImage picture;
        {
            const BusyGuard busy;
            picture = frame_->LoadPictureFile(fileName);
        }
        if (picture.isNull() || !frame_->ShowFilterColor(picture, false, mapped)) return;
    } catch (const std::exception& e) {
        // A picture that cannot be read or mapped ends the command without
        // a word to the designer; the log keeps why.
        qCWarning(lcCommand).noquote() << "insert of" << fileName << "failed:" << QString::fromUtf8(e.what());
        return;
    }
    PasteBitmapToSelection(mapped);
}

bool TfrmEditGraph::PasteBitmapToSelection(const Bitmap& bitmap) {
    if (readOnly_ || bitmap.width < 1 || bitmap.height < 1) return false;
    const std::optional<PixelRect> rect = doc_.SelectionRect();
    if (!rect || rect->empty()) return false;
    const Picture32 picture = BitmapPicture(bitmap);
    doc_.EditStep([&](const Raster32& r) { StretchIntoRect(r, *rect, picture.raster()); });
    return true;
}

// --- the export --------------------------------------------------------------------

void TfrmEditGraph::tmExportPictureClick() {
    const QString file = AskFile(this, "SavePictureDialog1", {U("BMP文件(*.bmp)")}, QFileDialog::AcceptSave,
                                 QString::fromStdString(DefaultFaceFileName(name_.toStdString())));
    if (!file.isEmpty()) ExportPicture(file);
}

void TfrmEditGraph::ExportPicture(const QString& path) {
    const BusyGuard busy;
    WriteFileAtomic(path.toStdString(), WriteBmp(*FaceBitmap(doc_)));
}

// --- colour replacement ----------------------------------------------------------------

void TfrmEditGraph::ReplaceColors(PixelRect area) {
    const Bitmap part = RectToBitmap(doc_.Raster(), area);
    if (part.width < 1 || part.height < 1) return;
    Bitmap mapped;
    if (!frame_->ShowFilterColor(BitmapToImage(part), true, mapped)) return;
    doc_.EditStep([&](const Raster32& r) { ApplyColorReplacement(r, area, mapped); });
}

void TfrmEditGraph::F1Click() {
    const Raster32 r = doc_.Raster();
    ReplaceColors(ColorReplacementArea(std::nullopt, r.width, r.height));
}

void TfrmEditGraph::A1Click() {
    if (readOnly_ || !HasSelection()) return;
    const Raster32 r = doc_.Raster();
    ReplaceColors(ColorReplacementArea(doc_.SelectionRect(), r.width, r.height));
}

void TfrmEditGraph::SpeedButton1Click() {
    if (HasSelection()) A1Click();
    else F1Click();
}

} // namespace tav
