#include "editor/preview_page.h"

#include "core/base/errors.h"
#include "core/base/ui.h"
#include "core/paint/repeat_view.h"
#include "editor/background_work.h"
#include "editor/command_button.h"
#include "editor/display_text.h"
#include "editor/file_dialog.h"
#include "editor/int_edit.h"
#include "editor/picture_output.h"
#include "editor/pixel_view.h"
#include "editor/preview.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tav {

PreviewPage::PreviewPage(PatternDocument& shown, CommandRunner run, QWidget* parent)
    : QWidget(parent), shown_(shown), run_(std::move(run)) {
    setObjectName("PreviewPage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PreviewIE_ = new PixelView;
    PreviewIE_->setObjectName("PreviewIE");
    PreviewIE_->setDocument(&preview_);
    PreviewIE_->setInteraction(PixelView::Interaction::ZoomScroll);
    layout->addWidget(PreviewIE_, 1);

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
        e->setValidator(new QIntValidator(1, kMaxPatternSide, e));
        row->addWidget(e);
        return e;
    };
    edtImgWidth_ = box("Label11", "宽度:", "edtImgWidth");
    edtImgHeight_ = box("Label12", "高度:", "edtImgHeight");
    AddCommandButton(row, "AdvGlowButton2", "刷新", this, &PreviewPage::btPreviewClick, run_);
    AddCommandButton(row, "AdvGlowButton3", "导出图片", this, &PreviewPage::AdvGlowButton3Click, run_);
    AddCommandButton(row, "AdvGlowButton7", "全屏显示", this, &PreviewPage::AdvGlowButton7Click, run_);
    row->addStretch(1);
    layout->addWidget(panel);
}

void PreviewPage::Shown() {
    if (edtImgWidth_->text().isEmpty()) {
        edtImgWidth_->setText(QString::number(3 * shown_.Width()));
        edtImgHeight_->setText(QString::number(3 * shown_.Height()));
    }
    btPreviewClick();
}

void PreviewPage::btPreviewClick() {
    // The picture the view holds: in the repeat view its darkened copies too.
    const PictureResult seen = shown_.SeenPicture();
    PictureResult tiled =
        seen.ok() ? TilePreview(seen.picture.raster(), IntOfEdit(edtImgWidth_), IntOfEdit(edtImgHeight_)) : PictureResult{{}, seen.refusal};
    if (!tiled.ok()) {
        ShowMsg(tiled.refusal, kCaptionInfo, MB_EXCLAMATION);
        return;
    }
    preview_.SetPicture(std::move(tiled.picture));
    PreviewIE_->setGridVisible(true);
    PreviewIE_->fit();
}

void PreviewPage::AdvGlowButton3Click() {
    if (preview_.Width() == 0) return; // no preview was made
    // An existing file is replaced without a question.
    const QString path = AskFileName(this, {.name = "SavePictureDialog1",
                                            .filter = PictureSaveFilter(),
                                            .save = true,
                                            .suffix = "bmp",
                                            .confirmOverwrite = false,
                                            .folder = &exportFolder_});
    if (path.isEmpty()) return;
    // A large preview takes seconds to write: it is written on the pool
    // while the windows repaint, with the busy state and, when it lasts, a
    // progress window.
    const Raster32 picture = preview_.Raster();
    try {
        RunInBackground(U("正在导出图片 ..."), [&] { WritePictureFile(picture, path); }, this);
    } catch (const FileError& e) {
        ShowMsg(WithReason("导出图片过程出错!", e.what()), kCaptionInfo, MB_EXCLAMATION);
    }
}

void PreviewPage::AdvGlowButton7Click() {
    // The page's picture, made again first when none was made or the size
    // boxes ask for another size, so that what is shown is what 导出图片
    // writes.
    if (preview_.Width() == 0 || preview_.Width() != IntOfEdit(edtImgWidth_) ||
        preview_.Height() != IntOfEdit(edtImgHeight_))
        btPreviewClick();
    if (preview_.Width() == 0) return; // refused, and said why
    ShowPreview(Picture32::copyOf(preview_.Raster()));
}

void PreviewPage::Print(const QString& title) { PrintDocument(this, preview_, title); }

} // namespace tav
