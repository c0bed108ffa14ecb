#pragma once
// LibraryTree: the controller of the main window's library tree. It fills
// the LibraryTreeModel from the open library (TDM), answers the look-ups the
// main window's commands need (the selected pattern, the class of a node),
// and carries out the tree's own commands: refresh, add a class, rename (in
// a dialog or in place), delete, and moves by drag and drop.
//
// The root is named after the library file; under it "图形" lists the
// top-level classes and the patterns of no class, and "回收站" the patterns
// in the recycle bin. A class is filled from the library when it is first
// expanded. Every rebuild drops the whole tree, so other windows remember
// picture ids, never nodes.
//
// The main window makes one over its tree view and is its host: the host
// names the library file and closes the editors of patterns about to be
// deleted. Its commands run through the main window's guarded connections;
// what the tree runs on its own (a drop, an edit in place, an expansion)
// never lets an exception through (RunGuarded).

#include "core/app/lib_node.h"

#include <QModelIndex>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

class QTreeView;

namespace tav {

class LibraryTreeModel;

// What the tree needs of the main window.
class LibraryTreeHost {
public:
    virtual ~LibraryTreeHost() = default;
    // The open library's file, for the root's caption.
    virtual const QString& ProjectFile() const = 0;
    // Asks every open editor of the patterns (either face) to close; false
    // when one refuses.
    virtual bool CloseEditorsOf(const std::vector<int>& pictureIds) = 0;
};

class LibraryTree : public QObject {
    Q_OBJECT
public:
    // Takes over view: sets its model, drag and drop and in-place editing.
    LibraryTree(QTreeView* view, LibraryTreeHost& host, QObject* parent = nullptr);

    LibraryTreeModel* Model() const { return model_; }
    QTreeView* View() const { return view_; }

    // ---- Building ------------------------------------------------------
    // Rebuilds the whole tree from the library (empty without one).
    void RefreshTree();
    // Rebuilds the tree once the current event is done.
    void RefreshTreeLater();
    // Appends the sub-classes and patterns of class classId under node.
    void LoadClassChildren(const QModelIndex& node, int classId);
    // Lists a pattern just stored under the selected node's class; returns
    // its 参数 node (selected), or an invalid index when the id is unknown.
    QModelIndex AddPictureNode(int pictureId);

    // ---- Look-ups --------------------------------------------------------
    QModelIndex SelectedNode() const;
    // The "图形" node.
    QModelIndex GraphRoot() const;
    // The nearest class node at or above node; "图形" when there is none.
    QModelIndex GetClassNode(const QModelIndex& node) const;
    // The id of GetClassNode(node): -1 for "图形", 0 with no tree.
    int GetClassId(const QModelIndex& node) const;
    // The pattern and face (0 front, 1 back) of the selected node; false
    // when it is no pattern or face.
    bool GetSelectedPicture(int& pictureId, int& face) const;
    // Selects the pattern's node when it is loaded; returns it.
    QModelIndex SelectPictureNode(int pictureId);
    // Opens a pattern's node with everything below it (and selects it).
    void ExpandPatternNode(int pictureId, bool select);
    // Closes a pattern's node and its parts.
    void CollapsePatternNode(int pictureId);

    // ---- Commands ----------------------------------------------------------
    // Adds a class named name under the selected node's class.
    bool AddClassNamed(const QString& name);
    // Renames the selected class or pattern; false for an empty name or
    // another kind of node.
    bool RenameSelected(const QString& name);
    // Deletes the selected class or pattern after the question.
    void RemoveSelected();
    // Deletes a pattern for good after the question "确定要删除选中的图形吗?",
    // once every open editor of it (either face) has closed. True when
    // deleted; false when the designer said No, an editor stayed open or
    // the library refused (which is reported). The tree is left as it is.
    bool DeletePattern(int pictureId);
    // Whether the node dragged may be dropped on target, and the drop.
    bool TreeView1DragOver(const TLibNodeData& dragged, const QModelIndex& target) const;
    void TreeView1DragDrop(const TLibNodeData& dragged, const QModelIndex& target);

private:
    // The commands of the tree's pop-up menu that belong to the tree; the
    // main window connects them to the menu's entries and keys.
    friend class TfrmMain;
    void N21Click();      // 刷新列表: the tree rebuilt from the library
    void L1Click();       // 增加分类(&L): a class named in a dialog
    void pmRemoveClick(); // 删除(&D): RemoveSelected
    void pmRenameClick(); // 重命名(&R): the name asked in a dialog

    // A name edited in place: the class or pattern renamed; false for an
    // empty name or a refusal.
    bool TreeView1Edited(const QModelIndex& node, const QString& text);
    // Renames the class or pattern of rec, telling the user when the
    // library refused; nothing (no write) for another kind of node.
    std::optional<bool> RenameNode(const TLibNodeData& rec, const QString& name);

    QTreeView* view_;
    LibraryTreeHost& host_;
    LibraryTreeModel* model_;
};

} // namespace tav
