#pragma once
// Opening a window of the output layer as a child of the main window.

#include "core/base/ui.h"
#include "editor/editor_frame.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace tav {

// Closes the child window that holds w (w itself when it stands alone), so
// no empty frame is left in the MDI area. Returns whether it closed.
inline bool CloseMdiChild(QWidget* w) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) return sub->close();
    return w->close();
}

// Shows w maximised in the frame's MDI area (it frees itself when closed)
// and then runs load(w). When load returns false, or throws (shown as the
// core's errors are), the child is closed again and the result is nullptr;
// otherwise w.
template <class W, class Load>
W* OpenMdiChild(EditorFrame& frame, W* w, Load&& load) {
    QMdiSubWindow* sub = frame.MdiArea()->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    w->showMaximized();
    bool ok = false;
    try {
        ok = load(w);
    } catch (const std::exception& e) {
        ShowCoreError(e);
    }
    if (!ok) {
        sub->close();
        return nullptr;
    }
    return w;
}

} // namespace tav
