#pragma once
// OutputCommands: the main window's commands that open the output windows
// of a library pattern: 导出设置(&S) and 分解图形 on the pattern selected in
// the tree, and the tool bar's 导出分解图 on the active editor's pattern.
// The main window owns one and connects the tree's pop-up entries, the
// file menu's entry and the tool button to these commands; it needs of the
// main window only the tree's look-ups and the frame the windows open in.

#include <QObject>

namespace tav {

class ChildFrame;
class LibraryTree;
class TfrmEditGraph;

class OutputCommands : public QObject {
    Q_OBJECT
public:
    OutputCommands(const LibraryTree& tree, ChildFrame& frame, QObject* parent);

private:
    // The commands, connected by the main window's menus' table.
    friend class TfrmMain;
    // The output settings of the selected pattern ("导出设置(&S)").
    void N12Click();
    // The export window of the pattern selected in the tree ("分解图形").
    void pmExportClick();
    // The tool button "导出分解图": the export window of the active editor's
    // pattern when an editor of a library pattern is active, else of the
    // pattern selected in the tree.
    void tbExportFileClick();

    // Opens the export window of a pattern after asking about the changes
    // of its editor (nullptr: none open); a save that fails stops it.
    void ExportPattern(int pictureId, TfrmEditGraph* editor);

    const LibraryTree& tree_;
    ChildFrame& frame_;
};

} // namespace tav
