#pragma once
// A designer's click on a needle of the stitch editor: the page of the
// front (0) or back (1) section is chosen on its tab first, then the view
// gets the press and release at the picture point.

#include "editor/view_mouse.h"
#include "output/mvk_edit.h"
#include "support/gui_input.h"

#include <QTabBar>
#include <QTabWidget>

namespace tav::test {

inline void ClickNeedle(TfrmMvkEdit* w, int tag, QPoint pt, Qt::MouseButton button = Qt::LeftButton) {
    QTabBar* tabs = w->findChild<QTabWidget*>("tsTab")->tabBar();
    if (tabs->currentIndex() != tag && tabs->isTabVisible(tag)) ClickAt(tabs, tabs->tabRect(tag).center());
    ViewMouse(*w->View(tag), QEvent::MouseButtonPress, pt, button);
    ViewMouse(*w->View(tag), QEvent::MouseButtonRelease, pt, button);
}

} // namespace tav::test
