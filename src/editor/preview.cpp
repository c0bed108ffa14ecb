/*
 * Builds the borderless, always-on-top window that shows one tiled picture by itself. A single
 * PixelView, laid out with no margins, shows the window's own document and can be zoomed and
 * scrolled. Keys are passed to FormKeyDown, which closes the window on Esc. ShowPreview fills a
 * new window's document, turns the grid on, then maximises and activates the window. resizeEvent
 * refits the picture whenever the window's size changes.
 */
#include "editor/preview.h"

#include "editor/display_text.h"
#include "editor/form_key_preview.h"
#include "editor/pixel_view.h"
#include "editor/window_font.h"

#include <QHBoxLayout>
#include <QKeyEvent>

namespace tav {

TfrmPreview::TfrmPreview() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("frmPreview");
    setWindowTitle(U("预览"));
    // Closing deletes the window, so the pointer that ShowPreview returns is only usable while the
    // window is open.
    setAttribute(Qt::WA_DeleteOnClose);
    // The program ends with its main window, not with this one.
    setAttribute(Qt::WA_QuitOnClose, false);
    SetUiFont(this, 11);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PreviewIE_ = new PixelView;
    PreviewIE_->setObjectName("PreviewIE");
    PreviewIE_->setDocument(&doc_);
    PreviewIE_->setInteraction(PixelView::Interaction::ZoomScroll);
    layout->addWidget(PreviewIE_);
    new FormKeyPreview(this, [this](QKeyEvent* k) { return FormKeyDown(k->key()); });
}

bool TfrmPreview::FormKeyDown(int key) {
    if (key != Qt::Key_Escape) return false;
    close();
    return true;
}

void TfrmPreview::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The layout has already given the view the window's new size.
    PreviewIE_->fit();
}

TfrmPreview* ShowPreview(Picture32 picture) {
    auto* w = new TfrmPreview;
    w->Document().SetPicture(std::move(picture));
    w->View()->setGridVisible(true);
    w->showMaximized();
    w->activateWindow();
    return w;
}

} // namespace tav
