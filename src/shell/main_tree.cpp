// TfrmMain: the library tree. The root is named after the library file;
// under it "图形" lists the top-level classes and the patterns of no class,
// and "回收站" the patterns in the recycle bin. A class is filled from the
// library when it is first expanded. Every rebuild drops the whole tree, so
// other windows remember picture ids, never nodes.
#include "shell/main.h"

#include "editor/child_window.h"

#include "core/library/class_tree.h"
#include "core/app/open_rules.h"
#include "core/base/ui.h"
#include "core/library/tdm.h"
#include "shell/input_string.h"
#include "shell/library_tree_model.h"

#include <QMenu>
#include <QShortcut>
#include <QTimer>
#include <QTreeView>

#include <map>

namespace tav {

void TfrmMain::BuildTree() {
    treeModel_ = new LibraryTreeModel(this);
    treeView1_->setModel(treeModel_);
    treeView1_->setDragEnabled(true);
    // The view only hands a drag over to the model; the canDrop and dropHandler callbacks set
    // below decide whether a drop is taken and what it does.
    treeView1_->setAcceptDrops(true);
    treeView1_->setDropIndicatorShown(true);
    treeView1_->setDragDropMode(QAbstractItemView::DragDrop);
    // A drop is a move: the dragged node leaves its old place, as TreeView1DragDrop moves the
    // class or picture in the library.
    treeView1_->setDefaultDropAction(Qt::MoveAction);
    // Drops land on a node, never between two.
    treeView1_->setDragDropOverwriteMode(true);
    // An edit starts from the edit key or a click on the node already selected; the text entered
    // goes to renameHandler, and the model keeps the old caption when it returns false.
    treeView1_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    treeView1_->setMouseTracking(true);

    // The model calls this when a node's children are first fetched; the node's record Id is the
    // class id to list, and a failure is reported by RunGuarded instead of escaping into the view.
    treeModel_->fetcher = [this](const QModelIndex& node) {
        if (const TLibNodeData* rec = treeModel_->Record(node))
            RunGuarded([&] { LoadClassChildren(node, rec->Id); });
    };
    treeModel_->renameHandler = [this](const QModelIndex& node, const QString& text) {
        return TreeView1Edited(node, text);
    };
    treeModel_->canDrop = [this](const TLibNodeData& dragged, const QModelIndex& target) {
        return TreeView1DragOver(dragged, target);
    };
    treeModel_->dropHandler = [this](const TLibNodeData& dragged, const QModelIndex& target) {
        TreeView1DragDrop(dragged, target);
    };
    // Expanding a node, by the user or by code, loads its children first if the model still has
    // some to fetch.
    connect(treeView1_, &QTreeView::expanded, this, [this](const QModelIndex& node) {
        if (treeModel_->canFetchMore(node)) treeModel_->fetchMore(node);
    });

    auto* popup = new QMenu(this);
    popup->setObjectName("PopupMenu1");
    // Each entry ties an object name and caption to a member handler, so the ten popup commands
    // are connected in one loop.
    struct Item { const char* name; const char* caption; void (TfrmMain::*handler)(); };
    const Item items[] = {
        {"N21", "刷新列表", &TfrmMain::N21Click},
        {"L1", "增加分类(&L)", &TfrmMain::L1Click},
        {"pmRemove", "删除(&D)", &TfrmMain::pmRemoveClick},
        {"pmRename", "重命名(&R)", &TfrmMain::pmRenameClick},
        {"pmEdit", "编辑(&E)", &TfrmMain::pmEditClick},
        {"N12", "导出设置(&S)", &TfrmMain::N12Click},
        {"pmExport", "分解图形(&E)", &TfrmMain::pmExportClick},
        {"N7", "另存副本(&C)", &TfrmMain::muSaveAsCopyClick},
        {"A3", "另存为图片(&A)..", &TfrmMain::A3Click},
        {"I1", "导入图片(&I)", &TfrmMain::I1Click},
    };
    for (const Item& it : items) {
        QAction* a = popup->addAction(QString::fromUtf8(it.caption));
        a->setObjectName(it.name);
        connect(a, &QAction::triggered, this, it.handler);
    }
    // The command runs once the tree has finished with the double-click:
    // the tree first opens or closes the node itself, then the face that
    // opens leaves its pattern node expanded.
    connect(treeView1_, &QTreeView::doubleClicked, this, &TfrmMain::TreeView1DblClick, Qt::QueuedConnection);
    treeView1_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(treeView1_, &QWidget::customContextMenuRequested, this, [this, popup](const QPoint& pos) {
        popup->popup(treeView1_->viewport()->mapToGlobal(pos));
    });
    // WidgetShortcut limits both keys to the tree having focus, so Delete or Insert pressed in
    // another window leaves the library alone.
    auto* del = new QShortcut(QKeySequence(Qt::Key_Delete), treeView1_);
    del->setContext(Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, &TfrmMain::pmRemoveClick);
    auto* insert = new QShortcut(QKeySequence(Qt::Key_Insert), treeView1_);
    insert->setContext(Qt::WidgetShortcut);
    connect(insert, &QShortcut::activated, this, &TfrmMain::muImportPicClick);
}

// ---- Building ------------------------------------------------------------------------

void TfrmMain::RefreshTree() {
    // Clearing comes first, so with no library open the tree stays empty and GraphRoot returns an
    // invalid index.
    treeModel_->Clear();
    if (!DM.IsProjectOpen()) return;
    const QString caption = QString::fromStdString(LibraryRootCaption(projectFile_.toStdString()));
    const QModelIndex root = treeModel_->AddNode({}, caption, nullptr, 0, 0);
    const QModelIndex graph = treeModel_->AddNode(root, QString::fromUtf8("图形"), nullptr, 3, 3);
    // Class id -1 asks the library for the top level, which fills the graph node at once instead
    // of on expansion.
    LoadClassChildren(graph, -1);
    treeView1_->expand(graph);
    treeView1_->expand(root);

    std::vector<LibPicture> bin = DM.ListRecycleBin();
    // The bin node's icon is chosen by whether the bin is empty.
    const int binImage = bin.empty() ? 7 : 8;
    const QModelIndex binNode = treeModel_->AddNode(root, QString::fromUtf8("回收站"), nullptr, binImage, binImage);
    std::vector<LibraryTreeModel::NodeSpec> nodes;
    nodes.reserve(bin.size());
    // Bin entries are pattern nodes with owner -1, so the pattern commands (edit, export, delete)
    // work on them as on any other pattern.
    for (LibPicture& p : bin) nodes.push_back({std::move(p.name), {p.id, -1, kNodePattern}, 4, 4, false});
    treeModel_->AddNodes(binNode, std::move(nodes));
}

// Classes come before patterns; every record keeps classId as its OwnerId, which TreeView1DragDrop
// compares with the target to skip a move into the same class.
void TfrmMain::LoadClassChildren(const QModelIndex& node, int classId) {
    // The library hands names over trimmed already.
    std::vector<LibClass> classes = DM.ListClasses(classId);
    std::vector<LibPicture> patterns = DM.ListPictures(classId);
    std::vector<LibraryTreeModel::NodeSpec> nodes;
    nodes.reserve(classes.size() + patterns.size());
    for (LibClass& c : classes) nodes.push_back({std::move(c.name), {c.id, classId, kNodeClass}, 1, 1, false});
    for (LibPicture& p : patterns) nodes.push_back(LibraryTreeModel::PatternSpec(std::move(p.name), p.id, classId));
    treeModel_->AddNodes(node, std::move(nodes));
}

void TfrmMain::RefreshTreeLater() {
    // The view may still be inside an edit or a drop on a node of the old
    // tree; rebuild once it is done with it.
    QTimer::singleShot(0, this, [this] { RunGuarded([this] { RefreshTree(); }); });
}

// The picture node goes under the class of the current selection, fetched first so a node already
// there is found rather than added twice; the result is invalid when there is no class node or the
// library has no such picture.
QModelIndex TfrmMain::AddPictureNode(int pictureId) {
    const QModelIndex cls = GetClassNode(SelectedNode());
    if (!cls.isValid()) return {};
    if (treeModel_->canFetchMore(cls)) treeModel_->fetchMore(cls);
    treeView1_->expand(cls);
    const auto row = DM.FindPicture(pictureId);
    if (!row) return {};
    QModelIndex pattern;
    // Every row is scanned, so with duplicates the last matching node is kept.
    for (int i = 0; i < treeModel_->rowCount(cls); ++i) {
        const QModelIndex child = treeModel_->index(i, 0, cls);
        const TLibNodeData* rec = treeModel_->Record(child);
        if (rec && rec->Kind == kNodePattern && rec->Id == pictureId) pattern = child;
    }
    if (!pattern.isValid()) pattern = treeModel_->AddPatternNode(cls, QString::fromStdString(row->name), pictureId, GetClassId(cls));
    // Selecting a node shows it: the pattern opens on its parts.
    treeView1_->expand(pattern);
    if (treeModel_->canFetchMore(pattern)) treeModel_->fetchMore(pattern);
    // Row 2 of the pattern node is the node selected and returned; with fewer than three children
    // this index is invalid and the selection is cleared.
    const QModelIndex params = treeModel_->index(2, 0, pattern);
    treeView1_->setCurrentIndex(params);
    return params;
}

// ---- Look-ups --------------------------------------------------------------------------

QModelIndex TfrmMain::SelectedNode() const { return treeView1_->currentIndex(); }

// The first child of the first top-level node, which is "图形" as RefreshTree builds it.
QModelIndex TfrmMain::GraphRoot() const {
    return treeModel_->index(0, 0, treeModel_->index(0, 0));
}

// Walks up to the nearest class, the node itself included. A pattern in the recycle bin has no
// class above it: the walk passes the bin and the root, ends on an invalid parent, and the graph
// node is returned.
QModelIndex TfrmMain::GetClassNode(const QModelIndex& node) const {
    const QModelIndex graph = GraphRoot();
    for (QModelIndex n = node; n.isValid() && n != graph; n = n.parent()) {
        const TLibNodeData* rec = treeModel_->Record(n);
        if (rec && rec->Kind == kNodeClass) return n;
    }
    return graph;
}

// Returns 0 when no tree is built, and -1 when the class node has no record, as the graph node
// added with none, matching the id RefreshTree uses for the top level.
int TfrmMain::GetClassId(const QModelIndex& node) const {
    if (!GraphRoot().isValid()) return 0;
    const TLibNodeData* rec = treeModel_->Record(GetClassNode(node));
    return rec ? rec->Id : -1;
}

// Pattern and front nodes give face 0, back nodes face 1; on false neither output is touched.
bool TfrmMain::GetSelectedPicture(int& pictureId, int& face) const {
    const TLibNodeData* rec = treeModel_->Record(SelectedNode());
    if (!rec || rec->Id == 0) return false;
    switch (rec->Kind) {
    case kNodePattern:
    case kNodeFront: face = 0; break;
    case kNodeBack: face = 1; break;
    default: return false;
    }
    pictureId = rec->Id;
    return true;
}

QModelIndex TfrmMain::SelectPictureNode(int pictureId) {
    const QModelIndex node = treeModel_->FindNode(kNodePattern, pictureId);
    if (node.isValid()) treeView1_->setCurrentIndex(node);
    return node;
}

void TfrmMain::ExpandPatternNode(int pictureId, bool select) {
    const QModelIndex node = treeModel_->FindNode(kNodePattern, pictureId);
    if (!node.isValid()) return;
    treeView1_->expandRecursively(node);
    if (select) treeView1_->setCurrentIndex(node);
}

void TfrmMain::CollapsePatternNode(int pictureId) {
    const QModelIndex node = treeModel_->FindNode(kNodePattern, pictureId);
    if (!node.isValid()) return;
    // The children are collapsed before the pattern itself, so a later expansion of the pattern
    // shows them closed.
    for (int i = 0; i < treeModel_->rowCount(node); ++i) treeView1_->collapse(treeModel_->index(i, 0, node));
    treeView1_->collapse(node);
}

// ---- Commands ------------------------------------------------------------------------------

void TfrmMain::N21Click() {
    RunGuarded([this] { RefreshTree(); });
}

bool TfrmMain::AddClassNamed(const QString& name) {
    // A blank name is turned down before anything is written; the new class goes under the class
    // holding the selection.
    if (name.trimmed().isEmpty()) return false;
    const bool ok = DM.AddClass(GetClassId(SelectedNode()), name.toStdString());
    // The rebuild happens even when the write failed, and only then is the failure shown.
    RefreshTree();
    if (!ok) ShowWriteFailure("增加分类出错!", MB_EXCLAMATION);
    return ok;
}

void TfrmMain::L1Click() {
    const QString name = ShowInputString(this, QString::fromUtf8("输入分类名称"), QString());
    RunGuarded([&] { AddClassNamed(name); });
}

// Nodes that cannot be renamed (nullopt from RenameNode) count as a failure, as does a blank name.
bool TfrmMain::RenameSelected(const QString& name) {
    const TLibNodeData* rec = treeModel_->Record(SelectedNode());
    if (!rec || name.trimmed().isEmpty()) return false;
    const std::optional<bool> ok = RenameNode(*rec, name);
    RefreshTree();
    return ok.value_or(false);
}

// Only class and pattern nodes can be renamed; nullopt tells that apart from a failed write, which
// is also reported here.
std::optional<bool> TfrmMain::RenameNode(const TLibNodeData& rec, const QString& name) {
    bool ok = false;
    if (rec.Kind == kNodeClass) ok = DM.RenameClass(rec.Id, name.toStdString());
    else if (rec.Kind == kNodePattern) ok = DM.RenamePicture(rec.Id, name.toStdString());
    else return std::nullopt;
    if (!ok) ShowWriteFailure("重命名出错!", MB_EXCLAMATION);
    return ok;
}

void TfrmMain::pmRenameClick() {
    const QModelIndex node = SelectedNode();
    if (!treeModel_->Record(node)) return;
    const QString name = ShowInputString(this, QString::fromUtf8("输入新的名字"), treeModel_->Caption(node));
    RunGuarded([&] { RenameSelected(name); });
}

// The in-place edit renames through a copy of the node's record; on success the rebuild is
// deferred through RefreshTreeLater rather than run inside the edit.
bool TfrmMain::TreeView1Edited(const QModelIndex& node, const QString& text) {
    const TLibNodeData* rec = treeModel_->Record(node);
    if (!rec || text.trimmed().isEmpty()) return false;
    bool ok = false;
    const TLibNodeData edited = *rec;
    RunGuarded([&] { ok = RenameNode(edited, text).value_or(false); });
    if (ok) RefreshTreeLater();
    return ok;
}

// For a pattern, or for a class together with every pattern deleted with it, the open editors are
// closed first; if any one refuses, nothing is deleted.
void TfrmMain::RemoveSelected() {
    const QModelIndex node = SelectedNode();
    const TLibNodeData* found = treeModel_->Record(node);
    if (!found) return;
    const TLibNodeData rec = *found;
    if (rec.Kind == kNodePattern) {
        if (ShowMsg("确定要删除选中的图形吗?", kCaptionInfo, MB_YESNO_QUESTION) == ID_NO) return;
        if (!CloseEditorsOf({rec.Id})) return;
        // A pattern that could not be deleted is still in the library: its
        // node stays.
        if (!DM.DeletePicture(rec.Id)) {
            ShowWriteFailure("删除图形出错!", MB_EXCLAMATION);
            return;
        }
    } else if (rec.Kind == kNodeClass) {
        if (ShowMsg("确定要删除当前分类及其分类下的所有图形吗?", kCaptionInfo, MB_YESNO_QUESTION) == ID_NO)
            return;
        if (!CloseEditorsOf(DM.PatternsDeletedWithClass(rec.Id))) return;
        if (!DM.DeleteClass(rec.Id)) {
            ShowWriteFailure("删除分类出错!", MB_EXCLAMATION);
            return;
        }
    } else {
        return;
    }
    // After a successful delete only this node is removed; the tree is not rebuilt.
    treeModel_->RemoveNode(node);
}

void TfrmMain::pmRemoveClick() {
    RunGuarded([this] { RemoveSelected(); });
}

// ---- Drag and drop ------------------------------------------------------------------------

bool TfrmMain::TreeView1DragOver(const TLibNodeData& dragged, const QModelIndex& target) const {
    // Only a class node takes a drop; a pattern may go to any class, and a class may not go into
    // itself or a class below it.
    const TLibNodeData* to = treeModel_->Record(target);
    if (!to || to->Kind != kNodeClass) return false;
    if (dragged.Kind == kNodePattern) return true;
    if (dragged.Kind != kNodeClass) return false;
    // The target's chain of classes up to the top, as the tree shows it.
    std::map<int, int> parentOf;
    // The lookup knows only the target's ancestors. Dragging class 5 onto class 9 whose chain is 9
    // → 5 walks from 9 to 5 and is refused; ids not on the chain give -1.
    for (QModelIndex n = target; n.isValid(); n = n.parent())
        if (const TLibNodeData* r = treeModel_->Record(n); r && r->Kind == kNodeClass) parentOf[r->Id] = r->OwnerId;
    return !IsSelfOrDescendant(dragged.Id, to->Id, [&](int id) {
        const auto it = parentOf.find(id);
        return it == parentOf.end() ? -1 : it->second;
    });
}

// The check is repeated because the drop can come without a drag-over; errors from the move go
// through RunGuarded, and the tree is rebuilt later either way.
void TfrmMain::TreeView1DragDrop(const TLibNodeData& dragged, const QModelIndex& target) {
    if (!TreeView1DragOver(dragged, target)) return;
    const int to = GetClassId(target);
    if (to == dragged.OwnerId) return;
    RunGuarded([&] {
        if (dragged.Kind == kNodeClass) DM.MoveClass(dragged.Id, to);
        else DM.MovePicture(dragged.Id, to);
    });
    RefreshTreeLater();
}

} // namespace tav
