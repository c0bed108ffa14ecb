#pragma once
// RecentLibraries: the main window's list of recent libraries (the menu
// 最近图库, its entries pmNearFile1 .. pmNearFile10) and the settings read
// at start (记录最近图库 and the colour panel's check mark), with the
// functions that keep the list and the last library in config.ini.
//
// config.ini is read and written through IniFile on each use; nothing is
// cached and nothing is written at exit. The recent list lives in section
// NearFileList as file1 .. file10, newest first.
//
// The main window owns one and its menus' table names its commands; it
// needs of the main window only the menu items it fills or reads, and
// opens libraries through the library's lifecycle (LibraryCommands).

#include <QObject>
#include <QStringList>

#include <array>
#include <string>

class QAction;
class QMenu;
class QWidget;

namespace tav {

class LibraryCommands;

// Puts path first in the recent list (an entry already listed moves up).
void AddRecentFile(const QString& path);
// Takes path out of the recent list.
void RemoveRecentFile(const QString& path);
// Writes path as the last library, reopened at start when 记录最近图库 is
// on.
void SaveLastFile(const QString& path);
// Tells the user, on its own, that the settings could not be written
// (nothing for an empty reason).
void ReportSettingsFailure(const std::string& reason);

class RecentLibraries : public QObject {
    Q_OBJECT
public:
    // window: holds the menu items of the settings and parents this object.
    RecentLibraries(LibraryCommands& library, QWidget* window);

    // Fills the submenu 最近图库 with its ten (hidden) entries.
    void BuildMenu(QMenu* muNearOpenList);
    // Shows the recent list in the submenu; entries of libraries that have
    // gone are blanked in config.ini, and a failure to write them back is
    // said but does not stop the start.
    void LoadRecentFiles();
    // The check marks of 记录最近图库 and 显示调色板 from the settings.
    void LoadSettings();
    // With 记录最近图库 on, opens the last library.
    void AutoLoadLastProject();

private:
    // The commands, connected by the main window's menus' table.
    friend class TfrmMain;
    // An entry of 最近图库: opens that library; one that has gone leaves
    // the list.
    void pmNearFile1Click(const QAction* item);
    // 记录最近图库: the check mark (toggled already) and the open library
    // written as the setting and the last library.
    void pmOpenLastProjectClick();

    QAction* Item(const char* name) const;

    LibraryCommands& library_;
    QWidget* window_;
    QMenu* muNearOpenList_ = nullptr;
    std::array<QAction*, 10> pmNearFile_{};
};

} // namespace tav
