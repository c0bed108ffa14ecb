#pragma once
// HelpCommands: the commands of the main window's menu 帮助(&H): 检查更新
// (the update check) and 关于(&A)... (the about box, also the tool bar's
// 帮助). The main window owns one and its menus' table names these
// commands; they need of the main window only the parent of their boxes.

#include <QObject>

class QWidget;

namespace tav {

class HelpCommands : public QObject {
    Q_OBJECT
public:
    // window: the parent of the boxes the commands show.
    explicit HelpCommands(QWidget* window);

private:
    // The commands, connected by the main window's menus' table.
    friend class TfrmMain;
    // 检查更新: reads the control file from the setting setup/UpdateServer
    // (an https base address) and tells whether a newer version exists and
    // where to get it; a missing or refused address, an unreachable server
    // and a file that is no control file are said as such.
    void muUpdateClick();
    void muAboutClick(); // 关于(&A)... and the tool bar's 帮助

    QWidget* window_;
};

} // namespace tav
