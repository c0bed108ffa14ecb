#pragma once
// TfrmImageNav "导航": the navigator, a small tool window that stays on top
// of the main window; its track bar sets the zoom of the pattern editor
// activated last (its target). The main window makes it at start-up and
// shows or hides it; each editor makes its view the target when it becomes
// active and releases it when it closes. Without a target the track bar
// does nothing; it does not follow zoom changes made elsewhere.

#include "editor/pixel_view.h"

#include <QPointer>
#include <QWidget>

class QSlider;

namespace tav {

class TfrmImageNav : public QWidget {
    Q_OBJECT
public:
    explicit TfrmImageNav(QWidget* parent = nullptr);

    void SetTarget(PixelView* view);
    PixelView* Target() const { return target_; }
    // The view's window closes: no target any more when view is it.
    void ReleaseTarget(const PixelView* view);

    // The target's zoom := position percent, when there is a target.
    void TrackBar1Change(int position);

private:
    PixelView* ImageEnView1_ = nullptr;
    QSlider* TrackBar1_ = nullptr;
    QPointer<PixelView> target_;
};

} // namespace tav
