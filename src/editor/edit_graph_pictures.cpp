// The pattern editor's picture commands: hanging lines (吊线), a picture
// file inserted into the selection, the stretched paste it ends with, the
// export of the picture as a BMP file, and the colour replacement of the
// whole picture or of the selection through the colour-mapping dialog,
// which the frame provides.
#include "editor/edit_graph.h"

#include "core/app/pattern_commands.h"
#include "core/base/file_io.h"
#include "core/base/ui.h"
#include "core/codec/bmp.h"
#include "core/paint/document_commands.h"
#include "core/paint/face_bitmap.h"
#include "core/paint/picture_bitmap.h"
#include "core/paint/picture_export.h"
#include "editor/bitmap_image.h"
#include "editor/display_text.h"
#include "editor/draw_dx_option.h"
#include "editor/file_dialog.h"

#include <QComboBox>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

namespace tav {

namespace {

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


} // namespace

void TfrmEditGraph::BuildReplaceColorButton() {
    auto* btReplaceColor = new QToolButton;
    btReplaceColor->setObjectName("btReplaceColor");
    btReplaceColor->setToolTip(U("颜色替换"));
    btReplaceColor->setIcon(ReplaceColorIcon());
    btReplaceColor->setIconSize(QSize(24, 24));
    tbEditSetBar_->addWidget(btReplaceColor);
    connect(btReplaceColor, &QToolButton::clicked, this, [this] { Run([this] { SpeedButton1Click(); }); });
}

// --- hanging lines -------------------------------------------------------------------

void TfrmEditGraph::X1Click() {
    if (!MayRun(PatternCommand::HangingLines)) return;
    int start = 0, step = 0, width = 0;
    if (ShowDrawDxOptions(start, step, width))
        ShowRefusal(InsertHangingLines(doc_, start, step, width, PenStyle(tbPenStyle_->currentIndex())));
}

void TfrmEditGraph::V1Click() {
    if (!MayRun(PatternCommand::HangingLines)) return;
    int x = 0, width = 0;
    if (ShowVerticalLineOptions(x, width))
        ShowRefusal(InsertVerticalLine(doc_, x, width, PenStyle(tbPenStyle_->currentIndex())));
}

// --- inserted pictures ------------------------------------------------------------

void TfrmEditGraph::tmInsertPictureClick() {
    if (!MayRun(PatternCommand::InsertPicture)) return;
    const QString file = AskFileName(this, {.name = "OpenPictureDialog1", .filter = frame_->PictureFileFilter()});
    if (!file.isEmpty()) InsertPicture(file);
}

void TfrmEditGraph::InsertPicture(const QString& fileName) {
    // A read-only view takes no paste: the dialog is not even shown.
    if (!MayRun(PatternCommand::PastePicture)) return;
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
    if (mapped.width >= 1 && mapped.height >= 1) StretchIntoSelection(doc_, BitmapPicture(mapped).raster());
}

bool TfrmEditGraph::PasteBitmapToSelection(const Bitmap& bitmap) {
    bool pasted = false;
    Run([&] {
        if (!MayRun(PatternCommand::PastePicture) || bitmap.width < 1 || bitmap.height < 1) return;
        pasted = StretchIntoSelection(doc_, BitmapPicture(bitmap).raster());
    });
    return pasted;
}

// --- the export --------------------------------------------------------------------

void TfrmEditGraph::tmExportPictureClick() {
    const QString file =
        AskFileName(this, {.name = "SavePictureDialog1",
                           .filter = U("BMP文件(*.bmp)"),
                           .save = true,
                           .suffix = "bmp",
                           .offered = QString::fromStdString(DefaultFaceFileName(name_.toStdString()))});
    if (!file.isEmpty()) ExportPicture(file);
}

void TfrmEditGraph::ExportPicture(const QString& path) {
    const BusyGuard busy;
    // The picture as seen: in the repeat view the tiled picture.
    if (doc_.InRepeatView()) {
        const PictureResult seen = doc_.SeenPicture();
        if (!seen.ok()) {
            ShowRefusal(seen.refusal);
            return;
        }
        ExportPictureBmp(seen.picture.raster(), path.toStdString());
        return;
    }
    WriteFileAtomic(path.toStdString(), WriteBmp(*FaceBitmap(doc_)));
}

// --- colour replacement ----------------------------------------------------------------

void TfrmEditGraph::ReplaceColors(PixelRect area) {
    const Bitmap part = RectToBitmap(doc_.Raster(), area);
    if (part.width < 1 || part.height < 1) return;
    Bitmap mapped;
    if (frame_->ShowFilterColor(BitmapToImage(part), true, mapped)) tav::ReplaceColors(doc_, area, mapped);
}

void TfrmEditGraph::F1Click() {
    if (MayRun(PatternCommand::ReplaceColors)) ReplaceColors(ColorReplacementArea(doc_, false));
}

void TfrmEditGraph::A1Click() {
    if (MayRun(PatternCommand::ReplaceColorsInSelection)) ReplaceColors(ColorReplacementArea(doc_, true));
}

void TfrmEditGraph::SpeedButton1Click() {
    if (HasSelection()) A1Click();
    else F1Click();
}

} // namespace tav
