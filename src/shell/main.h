#pragma once
// TfrmMain: the program's main window, the frame of the multiple-document
// interface. It holds the library tree on the left, the area of the child
// windows (pattern editors, output windows, thumbnail lists) on the right,
// the main menu, the tool bar and the seven-panel status bar.
//
// One instance exists while the program runs (the global frmMain). Its
// commands are grouped by concern in main_*.cpp files; the menus and tool
// bar are laid out from the tables in main_menus.cpp.

#include <QMainWindow>
#include <QString>

#include <array>
#include <cstdint>

class QAction;
class QFrame;
class QLabel;
class QMdiArea;
class QMenu;
class QSplitter;
class QToolBar;
class QTreeView;

namespace tav {

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    static constexpr int kStatusPanels = 7;

    // ---- Status bar ----------------------------------------------------
    // Sets the text of panel 0..6; other indexes are ignored. Panels keep
    // the last text written, also after the window that wrote it closed.
    void SetStatusText(int panel, const QString& text);
    QString StatusText(int panel) const;
    // Gives the swatch the colour and writes "RGB(r,g,b)" into panel 2;
    // colour holds red in bits 0-7, green in 8-15, blue in 16-23.
    void ShowPointColor(uint32_t colour);

    // ---- Frame -----------------------------------------------------------
    QMdiArea* MdiArea() const { return mdiArea_; }
    QTreeView* TreeView() const { return treeView1_; }

private slots:
    void muExitClick();
    void muAllCloseClick();
    // The window menu's standard actions on the child windows.
    void WindowClose1Execute();
    void WindowCascade1Execute();
    void WindowTileHorizontal1Execute();
    void WindowTileVertical1Execute();
    void WindowMinimizeAll1Execute();
    void WindowArrange1Execute();
    void pmWinodwsAboutToShow();
    void UpdateWindowActions();

private:
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    QAction* Action(const char* name) const;
    // Tiles the shown child windows stacked along the orientation.
    void TileChildren(Qt::Orientation stacking);

    QSplitter* splitter_ = nullptr;
    QTreeView* treeView1_ = nullptr;
    QMdiArea* mdiArea_ = nullptr;
    QToolBar* advToolBar2_ = nullptr;
    QMenu* pmWinodws_ = nullptr;
    std::array<QLabel*, kStatusPanels> panels_{};
    QFrame* shapePointColor_ = nullptr;
};

// The main window while it exists (set by its constructor, cleared by its
// destructor).
extern TfrmMain* frmMain;

} // namespace tav
