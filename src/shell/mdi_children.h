#pragma once
// Look-ups of the child windows in the main window's MDI area, shared by
// the main window and its command groups.

#include <QMdiArea>
#include <QMdiSubWindow>

namespace tav {

class TfrmEditGraph;

// The active child window's widget as a T, or nullptr (no active child, or
// one of another kind).
template <class T>
T* ActiveMdiChild(const QMdiArea& area) {
    QMdiSubWindow* sub = area.activeSubWindow();
    return sub ? qobject_cast<T*>(sub->widget()) : nullptr;
}

// The open pattern editor of a pattern's face (0 front, 1 back), or nullptr.
TfrmEditGraph* FindEditor(const QMdiArea& area, int pictureId, int face);

} // namespace tav
