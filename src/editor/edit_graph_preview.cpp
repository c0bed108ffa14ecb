// The pattern editor's preview page "预览": the picture tiled to a size of
// the designer's choice, its export to a picture file and its full-screen
// window; and the editor's printing.
#include "editor/edit_graph.h"

#include "core/base/errors.h"
#include "core/base/ui.h"
#include "core/paint/repeat_view.h"
#include "editor/bitmap_image.h"
#include "editor/int_edit.h"
#include "editor/picture_output.h"
#include "editor/preview.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tav {

namespace {

// Turns the UTF-8 literals used for the captions into QString.
QString U(const char* s) { return QString::fromUtf8(s); }

} // namespace

// The page's view shows previewDoc_, a document of its own, so zooming and scrolling the tiled
// preview never touch the edited picture.
void TfrmEditGraph::BuildPreviewPage(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PreviewIE = new PixelView;
    PreviewIE->setObjectName("PreviewIE");
    PreviewIE->setDocument(&previewDoc_);
    PreviewIE->setInteraction(PixelView::Interaction::ZoomScroll);
    layout->addWidget(PreviewIE, 1);

    auto* panel = new QWidget;
    panel->setObjectName("AdvPanel4");
    auto* row = new QHBoxLayout(panel);
    const auto box = [&](const char* labelName, const char* label, const char* name) {
        auto* l = new QLabel(U(label));
        l->setObjectName(labelName);
        row->addWidget(l);
        auto* e = new QLineEdit;
        e->setObjectName(name);
        e->setFixedWidth(60);
        // The validator only permits values from 1 to kMaxPatternSide while typing; an edit can
        // still be left empty.
        e->setValidator(new QIntValidator(1, kMaxPatternSide, e));
        row->addWidget(e);
        return e;
    };
    edtImgWidth = box("Label11", "宽度:", "edtImgWidth");
    edtImgHeight = box("Label12", "高度:", "edtImgHeight");
    const auto button = [&](const char* name, const char* caption, void (TfrmEditGraph::*handler)()) {
        auto* b = new QPushButton(U(caption));
        b->setObjectName(name);
        row->addWidget(b);
        // Each button's handler runs inside Guarded.
        connect(b, &QPushButton::clicked, this, [this, handler] { Guarded([&] { (this->*handler)(); }); });
        return b;
    };
    AdvGlowButton2 = button("AdvGlowButton2", "刷新", &TfrmEditGraph::btPreviewClick);
    AdvGlowButton3 = button("AdvGlowButton3", "导出图片", &TfrmEditGraph::AdvGlowButton3Click);
    AdvGlowButton7 = button("AdvGlowButton7", "全屏显示", &TfrmEditGraph::AdvGlowButton7Click);
    row->addStretch(1);
    layout->addWidget(panel);
}

void TfrmEditGraph::PreviewPageShown() {
    // Only the first showing fills the sizes, with three times the picture, e.g. 100×80 gives
    // 300×240; later showings keep what the designer typed.
    if (edtImgWidth->text().isEmpty()) {
        edtImgWidth->setText(QString::number(3 * doc_.Width()));
        edtImgHeight->setText(QString::number(3 * doc_.Height()));
    }
    btPreviewClick();
}

std::optional<Picture32> TfrmEditGraph::PreviewPicture() {
    const int w = IntOfEdit(edtImgWidth), h = IntOfEdit(edtImgHeight);
    // Tiles the merged layers of doc_ to the typed size; a refusal is shown and yields no picture.
    PictureResult tiled = TilePreview(doc_.Merged().raster, w, h);
    if (!tiled.ok()) {
        ShowMsg(tiled.refusal, kCaptionInfo, MB_EXCLAMATION);
        return std::nullopt;
    }
    return std::move(tiled.picture);
}

void TfrmEditGraph::btPreviewClick() {
    std::optional<Picture32> tiled = PreviewPicture();
    if (!tiled) return;
    previewDoc_.SetPicture(std::move(*tiled));
    PreviewIE->setGridVisible(true);
    PreviewIE->fit();
}

void TfrmEditGraph::AdvGlowButton3Click() {
    // A width of 0 means no preview has been made yet.
    if (previewDoc_.Width() == 0) return; // no preview was made
    QFileDialog dialog(this);
    dialog.setObjectName("SavePictureDialog1");
    dialog.setNameFilter(PictureSaveFilter());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // An existing file is replaced without a question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("bmp");
    if (!exportFolder_.isEmpty()) dialog.setDirectory(exportFolder_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().first();
    // The folder is remembered so the next export opens there.
    exportFolder_ = dialog.directory().absolutePath();
    try {
        WritePictureFile(previewDoc_.Raster(), path);
    } catch (const FileError& e) {
        // Only FileError is reported here; other exceptions leave this method.
        ShowMsg(WithReason("导出图片过程出错!", e.what()), kCaptionInfo, MB_EXCLAMATION);
    }
}

void TfrmEditGraph::AdvGlowButton7Click() {
    // The full-screen window tiles afresh from the typed sizes, so it does not need the refresh
    // button first.
    if (std::optional<Picture32> tiled = PreviewPicture()) ShowPreview(std::move(*tiled));
}

void TfrmEditGraph::PrintPreview() {
    // On the preview page the tiled preview is printed, otherwise the edited picture, both with
    // their layers merged.
    const bool preview = tsTab->currentIndex() == kPreviewPage;
    PatternDocument& shown = preview ? previewDoc_ : doc_;
    const MergedPicture picture = shown.Merged();
    const QImage image = RasterImage(picture.raster);
    ShowPrintPreview(this, name_, [&](QPrinter& printer) { PrintPicture(printer, image); });
}

void TfrmEditGraph::AdvGlowButton4Click() {
    ShowPrintPreview(this, U("排纱"), [this](QPrinter& printer) { RichEdit1->print(&printer); });
}

} // namespace tav
