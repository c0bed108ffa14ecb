/*
 * Carries out the window menu's commands on the MDI area's child windows. Each command reads the
 * area's current sub-window list, then moves, resizes or activates those windows.
 * pmWinodwsAboutToShow rebuilds the menu's window entries from that same list every time the menu
 * opens.
 */
#include "shell/window_commands.h"

#include "editor/child_window.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace tav {

WindowCommands::WindowCommands(QMdiArea* area, QObject* parent) : QObject(parent), area_(area) {}

void WindowCommands::pmWinodwsAboutToShow(QMenu* menu) {
    // The list is rebuilt each time the menu opens.
    const QList<QAction*> acts = menu->actions();
    // Entries are removed from the end back to the last separator; a menu with no separator loses
    // all of its entries.
    for (qsizetype i = acts.size() - 1; i >= 0 && !acts[i]->isSeparator(); --i) {
        menu->removeAction(acts[i]);
        acts[i]->deleteLater();
    }
    int n = 0;
    for (QMdiSubWindow* w : area_->subWindowList()) {
        QAction* a = menu->addAction(QString("&%1 %2").arg(++n).arg(w->windowTitle()));
        a->setCheckable(true);
        a->setChecked(w == area_->activeSubWindow());
        // The entry holds the sub-window pointer only until the menu next opens and rebuilds its
        // entries.
        ConnectCommand(a, &QAction::triggered, this, [this, w] { area_->setActiveSubWindow(w); });
    }
}

void WindowCommands::WindowClose1Execute() { area_->closeActiveSubWindow(); }
void WindowCommands::WindowCascade1Execute() { area_->cascadeSubWindows(); }
void WindowCommands::WindowMinimizeAll1Execute() {
    for (QMdiSubWindow* w : area_->subWindowList()) w->showMinimized();
}

void WindowCommands::TileChildren(Qt::Orientation stacking) {
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* w : area_->subWindowList())
        if (!w->isMinimized()) shown.append(w);
    if (shown.isEmpty()) return;
    const QRect area = area_->viewport()->rect();
    const int n = int(shown.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = shown[i];
        w->showNormal();
        if (stacking == Qt::Vertical) {
            // One above the other, each the full width.
            const int h = area.height() / n;
            // The last window takes whatever height remains: with a height of 100 and 3 windows, h
            // is 33 and they get 33, 33 and 34.
            w->setGeometry(0, i * h, area.width(), i == n - 1 ? area.height() - i * h : h);
        } else {
            const int wd = area.width() / n;
            w->setGeometry(i * wd, 0, i == n - 1 ? area.width() - i * wd : wd, area.height());
        }
    }
}

// "Horizontal" tiling here means windows stacked one above the other, hence the vertical stacking.
void WindowCommands::WindowTileHorizontal1Execute() { TileChildren(Qt::Vertical); }
void WindowCommands::WindowTileVertical1Execute() { TileChildren(Qt::Horizontal); }

void WindowCommands::WindowArrange1Execute() {
    // Lines the minimised child windows up along the bottom edge.
    const QRect area = area_->viewport()->rect();
    int x = 0, y = area.bottom();
    for (QMdiSubWindow* w : area_->subWindowList()) {
        if (!w->isMinimized()) continue;
        const QSize s = w->size();
        // A window that would cross the right edge starts a new row one window-height higher. The
        // first window in a row is never wrapped, so a window wider than the area stays alone in
        // its row.
        if (x > 0 && x + s.width() > area.width()) {
            x = 0;
            y -= s.height();
        }
        // y is the bottom of the current row, so the window's top sits its own height above it;
        // with a bottom of 599 and a height of 30, the top lands at 570.
        w->move(x, y - s.height() + 1);
        x += s.width();
    }
}

} // namespace tav
