#pragma once
// WindowCommands: the commands of the main window's menu 窗口(&W) on the
// child windows of its MDI area (close, cascade, tile, minimise, line up
// the minimised ones) and the list of open child windows that the menu
// shows after its last separator. The main window owns one and connects
// its menu entries and tool button to these commands; it needs nothing of
// the main window but the area.

#include <QObject>

class QMdiArea;
class QMenu;

namespace tav {

class WindowCommands : public QObject {
    Q_OBJECT
public:
    WindowCommands(QMdiArea* area, QObject* parent);

private:
    // The commands, connected by the main window's menus' table.
    friend class TfrmMain;
    void WindowClose1Execute();           // 关闭(&L) and the tool bar's 关闭当前窗口
    void WindowCascade1Execute();         // 叠层(&C)
    void WindowTileHorizontal1Execute();  // 水平平铺(&H): one above the other
    void WindowTileVertical1Execute();    // 垂直平铺(&T): side by side
    void WindowMinimizeAll1Execute();     // 全部最小化(&M)
    void WindowArrange1Execute();         // 重排(&A): the minimised windows along the bottom
    // The window menu opens: the entries after its last separator become
    // the open child windows, the active one checked; choosing one
    // activates it.
    void pmWinodwsAboutToShow(QMenu* menu);

    // Tiles the shown child windows stacked along the orientation.
    void TileChildren(Qt::Orientation stacking);

    QMdiArea* area_;
};

} // namespace tav
