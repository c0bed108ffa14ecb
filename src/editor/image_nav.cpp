#include "editor/image_nav.h"

#include "editor/pixel_view.h"
#include "editor/window_font.h"

#include <QSlider>
#include <QVBoxLayout>

namespace tav {

TfrmImageNav::TfrmImageNav(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmImageNav");
    setWindowTitle(QStringLiteral("导航"));
    SetUiFont(this, 11);
    resize(196, 188);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget;
    panel->setObjectName("Panel1");
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(10, 10, 10, 10);
    // The view shows no picture: the grey of the views.
    ImageEnView1 = new PixelView;
    ImageEnView1->setObjectName("ImageEnView1");
    ImageEnView1->setMinimumSize(175, 136);
    inner->addWidget(ImageEnView1);
    layout->addWidget(panel, 1);
    TrackBar1 = new QSlider(Qt::Horizontal);
    TrackBar1->setObjectName("TrackBar1");
    TrackBar1->setToolTip("Zoom");
    TrackBar1->setRange(1, 5000);
    TrackBar1->setTickInterval(1000);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setValue(1);
    layout->addWidget(TrackBar1);
    connect(TrackBar1, &QSlider::valueChanged, this, &TfrmImageNav::TrackBar1Change);
}

void TfrmImageNav::SetTarget(PixelView* view) { target_ = view; }

void TfrmImageNav::ReleaseTarget(const PixelView* view) {
    if (target_ == view) target_ = nullptr;
}

void TfrmImageNav::TrackBar1Change(int position) {
    if (target_) target_->setZoom(position);
}

} // namespace tav
