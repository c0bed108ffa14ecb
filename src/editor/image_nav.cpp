/*
 * Builds the navigator tool window, with a placeholder view above a zoom slider, and forwards
 * slider moves to the zoom of whichever PixelView was last set as target. SetTarget and
 * ReleaseTarget keep that target current as editors open and close.
 */
#include "editor/image_nav.h"

#include "editor/display_text.h"
#include "editor/pixel_view.h"
#include "editor/window_font.h"

#include <QSlider>
#include <QVBoxLayout>

namespace tav {

TfrmImageNav::TfrmImageNav(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmImageNav");
    setWindowTitle(U("导航"));
    SetUiFont(this, 11);
    resize(196, 188);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget;
    panel->setObjectName("Panel1");
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(10, 10, 10, 10);
    // The view shows no picture: the grey of the views.
    ImageEnView1_ = new PixelView;
    ImageEnView1_->setObjectName("ImageEnView1");
    ImageEnView1_->setMinimumSize(175, 136);
    inner->addWidget(ImageEnView1_);
    layout->addWidget(panel, 1);
    TrackBar1_ = new QSlider(Qt::Horizontal);
    TrackBar1_->setObjectName("TrackBar1");
    TrackBar1_->setToolTip("Zoom");
    // The slider value is used directly as the zoom percent, so it ranges from 1 to 5000 percent.
    TrackBar1_->setRange(1, 5000);
    TrackBar1_->setTickInterval(1000);
    TrackBar1_->setTickPosition(QSlider::TicksBelow);
    // The value is set before the connect below, so building the window never zooms anything.
    TrackBar1_->setValue(1);
    layout->addWidget(TrackBar1_);
    connect(TrackBar1_, &QSlider::valueChanged, this, &TfrmImageNav::TrackBar1Change);
}

void TfrmImageNav::SetTarget(PixelView* view) { target_ = view; }

void TfrmImageNav::ReleaseTarget(const PixelView* view) {
    // Only the matching view clears the target, so an older editor closing does not drop a newer
    // editor's target.
    if (target_ == view) target_ = nullptr;
}

void TfrmImageNav::TrackBar1Change(int position) {
    // target_ is a QPointer, so a view destroyed without being released reads as null here.
    if (target_) target_->setZoom(position);
}

} // namespace tav
