/*
 * Fills a LibraryTreeModel from the library object DM and drives a QTreeView over it. The
 * constructor hands the model four callbacks: a fetcher that lists a class's children the first
 * time the class is expanded, a rename handler for in-place edits, and a drop check and drop.
 * RefreshTree rebuilds everything under the root, and most commands write to DM and then rebuild.
 * Edits and drops defer their rebuild with RefreshTreeLater, because they run while the view is
 * still handling a node. Look-ups climb from a node through its parents to the nearest class node,
 * stopping at "图形".
 */
#include "shell/library_tree.h"

#include "core/app/open_rules.h"
#include "core/library/class_tree.h"
#include "core/base/ui.h"
#include "core/library/tdm.h"
#include "editor/child_window.h"
#include "editor/display_text.h"
#include "shell/input_string.h"
#include "shell/library_tree_model.h"

#include <QTimer>
#include <QTreeView>

#include <map>

namespace tav {

LibraryTree::LibraryTree(QTreeView* view, LibraryTreeHost& host, QObject* parent)
    : QObject(parent), view_(view), host_(host), model_(new LibraryTreeModel(this)) {
    view_->setModel(model_);
    view_->setDragEnabled(true);
    view_->setAcceptDrops(true);
    view_->setDropIndicatorShown(true);
    view_->setDragDropMode(QAbstractItemView::DragDrop);
    // Move is the only action the model supports for both dragging and dropping, so the default
    // must match it or drags would be refused.
    view_->setDefaultDropAction(Qt::MoveAction);
    // Drops land on a node, never between two.
    view_->setDragDropOverwriteMode(true);
    // Editing starts from the edit key or from a click on an already selected node. The model's
    // flags make only class and pattern nodes editable.
    view_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    view_->setMouseTracking(true);
    // Every node is one line with an icon of the one image list: the view
    // lays out a class of tens of thousands of patterns without asking each
    // node for its size (the first look-up of a node deep in such a list
    // otherwise takes a second).
    view_->setUniformRowHeights(true);

    // The model calls this from fetchMore for an unfilled class node. Nodes without a record are
    // skipped. RunGuarded keeps a failing library read from escaping into Qt's event handling.
    model_->SetFetcher([this](const QModelIndex& node) {
        if (const TLibNodeData* rec = model_->Record(node))
            RunGuarded([&] { LoadClassChildren(node, rec->Id); });
    });
    // The model calls this from setData. A true result lets the model store the trimmed caption at
    // once, before the deferred rebuild.
    model_->SetRenameHandler([this](const QModelIndex& node, const QString& text) {
        return TreeView1Edited(node, text);
    });
    // The first handler answers canDropMimeData while the cursor is over a node. The second
    // handler carries out the drop.
    model_->SetDropHandlers(
        [this](const TLibNodeData& dragged, const QModelIndex& target) { return TreeView1DragOver(dragged, target); },
        [this](const TLibNodeData& dragged, const QModelIndex& target) { TreeView1DragDrop(dragged, target); });
    // This loads a node's children whenever the view expands it, including the expand calls made
    // in this file.
    connect(view_, &QTreeView::expanded, this, [this](const QModelIndex& node) {
        if (model_->canFetchMore(node)) model_->fetchMore(node);
    });
}

// ---- Building ------------------------------------------------------------------------

void LibraryTree::RefreshTree() {
    // The old tree is cleared first, so without an open project the view is left empty.
    model_->Clear();
    if (!DM.IsProjectOpen()) return;
    // A library of tens of thousands of patterns takes a moment to list.
    const BusyGuard busy;
    const QString caption = QString::fromStdString(LibraryRootCaption(host_.ProjectFile().toStdString()));
    // The root and "图形" are added without a record. For "图形", GetClassId therefore yields -1, and
    // LoadClassChildren is called with -1 to list the top level. Image 0 is the house and image 3
    // is the linked folder.
    const QModelIndex root = model_->AddNode({}, caption, nullptr, 0, 0);
    const QModelIndex graph = model_->AddNode(root, U("图形"), nullptr, 3, 3);
    LoadClassChildren(graph, -1);
    // "图形" has no record, so its node counts as filled. Its children are loaded here eagerly
    // rather than on expansion.
    view_->expand(graph);
    view_->expand(root);

    std::vector<LibPicture> bin = DM.ListRecycleBin();
    // Image 7 is the empty bin. Image 8 is the same bin with a red dot, shown when the bin holds
    // patterns.
    const int binImage = bin.empty() ? 7 : 8;
    const QModelIndex binNode = model_->AddNode(root, U("回收站"), nullptr, binImage, binImage);
    std::vector<LibraryTreeModel::NodeSpec> nodes;
    nodes.reserve(bin.size());
    // Patterns in the bin get owner -1 and no parts. They are leaves with the star icon (4), and
    // they cannot be expanded into faces.
    for (LibPicture& p : bin) nodes.push_back({std::move(p.name), {p.id, -1, kNodePattern}, 4, 4, false});
    model_->AddNodes(binNode, std::move(nodes));
}

// Classes come first, then patterns, and all are added in one AddNodes call, so the view sees a
// single row insertion. Classes start unfilled. PatternSpec marks each pattern so that its three
// parts are made when it is first expanded.
void LibraryTree::LoadClassChildren(const QModelIndex& node, int classId) {
    // The library hands names over trimmed already.
    std::vector<LibClass> classes = DM.ListClasses(classId);
    std::vector<LibPicture> patterns = DM.ListPictures(classId);
    std::vector<LibraryTreeModel::NodeSpec> nodes;
    nodes.reserve(classes.size() + patterns.size());
    for (LibClass& c : classes) nodes.push_back({std::move(c.name), {c.id, classId, kNodeClass}, 1, 1, false});
    for (LibPicture& p : patterns) nodes.push_back(LibraryTreeModel::PatternSpec(std::move(p.name), p.id, classId));
    model_->AddNodes(node, std::move(nodes));
}

// A zero-delay single shot runs after the current event returns, and RunGuarded keeps a failed
// rebuild from escaping the timer.
void LibraryTree::RefreshTreeLater() {
    // The view may still be inside an edit or a drop on a node of the old
    // tree; rebuild once it is done with it.
    QTimer::singleShot(0, this, [this] { RunGuarded([this] { RefreshTree(); }); });
}

QModelIndex LibraryTree::AddPictureNode(int pictureId) {
    // The new pattern goes under the class of the selected node. If the selection is outside any
    // class, it goes under "图形". With no tree there is no class node, so nothing is added.
    const QModelIndex cls = GetClassNode(SelectedNode());
    if (!cls.isValid()) return {};
    // The class's children are fetched from DM first, and that listing may already contain the new
    // pattern. The scan below then finds its node instead of adding a second one.
    if (model_->canFetchMore(cls)) model_->fetchMore(cls);
    view_->expand(cls);
    const auto row = DM.FindPicture(pictureId);
    if (!row) return {};
    QModelIndex pattern;
    // The scan does not stop at a hit, so the last matching child wins.
    for (int i = 0; i < model_->rowCount(cls); ++i) {
        const QModelIndex child = model_->index(i, 0, cls);
        const TLibNodeData* rec = model_->Record(child);
        if (rec && rec->Kind == kNodePattern && rec->Id == pictureId) pattern = child;
    }
    // A pattern added here gets its parts at once, because AddPatternNode fetches them.
    if (!pattern.isValid()) pattern = model_->AddPatternNode(cls, QString::fromStdString(row->name), pictureId, GetClassId(cls));
    // Selecting a node shows it: the pattern opens on its parts.
    view_->expand(pattern);
    // An already listed pattern may not have its parts yet, so they are made before row 2 is read.
    if (model_->canFetchMore(pattern)) model_->fetchMore(pattern);
    // MakeParts always creates 正面, 底面 and 参数 in that order, so row 2 is the 参数 node that is
    // returned and selected.
    const QModelIndex params = model_->index(2, 0, pattern);
    view_->setCurrentIndex(params);
    return params;
}

// ---- Look-ups --------------------------------------------------------------------------

QModelIndex LibraryTree::SelectedNode() const { return view_->currentIndex(); }

QModelIndex LibraryTree::GraphRoot() const {
    // This is the first child of the first top-level node. With an empty tree both look-ups fall
    // out of range and the result is invalid.
    return model_->index(0, 0, model_->index(0, 0));
}

QModelIndex LibraryTree::GetClassNode(const QModelIndex& node) const {
    const QModelIndex graph = GraphRoot();
    // The walk stops at "图形". A 正面 node therefore climbs through its pattern to the pattern's
    // class. A pattern in the recycle bin climbs past the bin and the root without meeting a
    // class, so it gets "图形".
    for (QModelIndex n = node; n.isValid() && n != graph; n = n.parent()) {
        const TLibNodeData* rec = model_->Record(n);
        if (rec && rec->Kind == kNodeClass) return n;
    }
    return graph;
}

int LibraryTree::GetClassId(const QModelIndex& node) const {
    // With no tree the result is 0. "图形" has no record, so a node with no class above it yields
    // -1.
    if (!GraphRoot().isValid()) return 0;
    const TLibNodeData* rec = model_->Record(GetClassNode(node));
    return rec ? rec->Id : -1;
}

bool LibraryTree::GetSelectedPicture(int& pictureId, int& face) const {
    const TLibNodeData* rec = model_->Record(SelectedNode());
    // A record with id 0 counts as no picture.
    if (!rec || rec->Id == 0) return false;
    switch (rec->Kind) {
    case kNodePattern:
    // A pattern node opens its front face. 参数 nodes and classes fall to the default case and yield
    // false.
    case kNodeFront: face = 0; break;
    case kNodeBack: face = 1; break;
    default: return false;
    }
    pictureId = rec->Id;
    return true;
}

QModelIndex LibraryTree::SelectPictureNode(int pictureId) {
    // FindNode searches only the nodes already loaded, so a pattern inside a class that was never
    // expanded is not found.
    const QModelIndex node = model_->FindNode(kNodePattern, pictureId);
    if (node.isValid()) view_->setCurrentIndex(node);
    return node;
}

void LibraryTree::ExpandPatternNode(int pictureId, bool select) {
    const QModelIndex node = model_->FindNode(kNodePattern, pictureId);
    if (!node.isValid()) return;
    view_->expandRecursively(node);
    if (select) view_->setCurrentIndex(node);
}

void LibraryTree::CollapsePatternNode(int pictureId) {
    const QModelIndex node = model_->FindNode(kNodePattern, pictureId);
    if (!node.isValid()) return;
    // The parts are closed before the pattern, so the pattern reopens later with its faces
    // collapsed.
    for (int i = 0; i < model_->rowCount(node); ++i) view_->collapse(model_->index(i, 0, node));
    view_->collapse(node);
}

// ---- Commands ------------------------------------------------------------------------------

void LibraryTree::N21Click() { RefreshTree(); }

bool LibraryTree::AddClassNamed(const QString& name) {
    // A blank or whitespace-only name is rejected before the library is asked.
    if (name.trimmed().isEmpty()) return false;
    // The parent is the selected node's class: -1 when "图形" or an unclassed node is selected, 0
    // when there is no tree.
    const bool ok = DM.AddClass(GetClassId(SelectedNode()), name.toStdString());
    // The tree is rebuilt even when the write fails, and the failure message comes after the
    // rebuild.
    RefreshTree();
    if (!ok) ShowWriteFailure("增加分类出错!", MB_EXCLAMATION);
    return ok;
}

void LibraryTree::L1Click() {
    // An empty answer adds nothing, because AddClassNamed rejects it.
    const QString name = ShowInputString(view_->window(), U("输入分类名称"), QString());
    AddClassNamed(name);
}

bool LibraryTree::RenameSelected(const QString& name) {
    const TLibNodeData* rec = model_->Record(SelectedNode());
    if (!rec || name.trimmed().isEmpty()) return false;
    // RenameNode yields nullopt for node kinds other than class and pattern. That is reported here
    // as false, and the tree is still rebuilt.
    const std::optional<bool> ok = RenameNode(*rec, name);
    RefreshTree();
    return ok.value_or(false);
}

std::optional<bool> LibraryTree::RenameNode(const TLibNodeData& rec, const QString& name) {
    bool ok = false;
    // Only class and pattern records reach the library. Parts and recordless nodes are refused
    // without a write or a message.
    if (rec.Kind == kNodeClass) ok = DM.RenameClass(rec.Id, name.toStdString());
    else if (rec.Kind == kNodePattern) ok = DM.RenamePicture(rec.Id, name.toStdString());
    else return std::nullopt;
    if (!ok) ShowWriteFailure("重命名出错!", MB_EXCLAMATION);
    return ok;
}

void LibraryTree::pmRenameClick() {
    const QModelIndex node = SelectedNode();
    // The dialog opens only for nodes with a record, prefilled with the node's current caption.
    if (!model_->Record(node)) return;
    const QString name = ShowInputString(view_->window(), U("输入新的名字"), model_->Caption(node));
    RenameSelected(name);
}

bool LibraryTree::TreeView1Edited(const QModelIndex& node, const QString& text) {
    const TLibNodeData* rec = model_->Record(node);
    if (!rec || text.trimmed().isEmpty()) return false;
    bool ok = false;
    const TLibNodeData edited = *rec;
    // The record is copied out of its node, and the rename runs on that copy inside RunGuarded.
    RunGuarded([&] { ok = RenameNode(edited, text).value_or(false); });
    // The rebuild is deferred because the view is still committing its editor on this node. On
    // failure the model keeps the old caption.
    if (ok) RefreshTreeLater();
    return ok;
}

void LibraryTree::RemoveSelected() {
    const QModelIndex node = SelectedNode();
    const TLibNodeData* found = model_->Record(node);
    if (!found) return;
    const TLibNodeData rec = *found;
    if (rec.Kind == kNodePattern) {
        // A pattern that could not be deleted is still in the library: its
        // node stays.
        if (!DeletePattern(rec.Id)) return;
    } else if (rec.Kind == kNodeClass) {
        if (ShowMsg("确定要删除当前分类及其分类下的所有图形吗?", kCaptionInfo, MB_YESNO_QUESTION) == ID_NO)
            return;
        // The host is asked to close the editors of every pattern the class deletion would take
        // with it. If one stays open, nothing is deleted.
        if (!host_.CloseEditorsOf(DM.PatternsDeletedWithClass(rec.Id))) return;
        if (!DM.DeleteClass(rec.Id)) {
            ShowWriteFailure("删除分类出错!", MB_EXCLAMATION);
            return;
        }
    } else {
        return;
    }
    // Only this node is removed, without a rebuild, so the rest of the tree keeps its expansion
    // and selection.
    model_->RemoveNode(node);
}

bool LibraryTree::DeletePattern(int pictureId) {
    // The tree is not touched here. RemoveSelected removes the node once this returns true.
    if (ShowMsg("确定要删除选中的图形吗?", kCaptionInfo, MB_YESNO_QUESTION) == ID_NO) return false;
    if (!host_.CloseEditorsOf({pictureId})) return false;
    if (!DM.DeletePicture(pictureId)) {
        ShowWriteFailure("删除图形出错!", MB_EXCLAMATION);
        return false;
    }
    return true;
}

void LibraryTree::pmRemoveClick() { RemoveSelected(); }

// ---- Drag and drop ------------------------------------------------------------------------

bool LibraryTree::TreeView1DragOver(const TLibNodeData& dragged, const QModelIndex& target) const {
    const TLibNodeData* to = model_->Record(target);
    // Only class nodes accept drops. A pattern may go into any class, and DragDrop skips a drop on
    // its own class.
    if (!to || to->Kind != kNodeClass) return false;
    if (dragged.Kind == kNodePattern) return true;
    if (dragged.Kind != kNodeClass) return false;
    // The target's chain of classes up to the top, as the tree shows it.
    std::map<int, int> parentOf;
    // This maps each class on the target's chain to its owner. The look-up below answers only for
    // those classes and gives -1 for any other id, so the check sees the target's ancestors as the
    // tree shows them.
    for (QModelIndex n = target; n.isValid(); n = n.parent())
        if (const TLibNodeData* r = model_->Record(n); r && r->Kind == kNodeClass) parentOf[r->Id] = r->OwnerId;
    return !IsSelfOrDescendant(dragged.Id, to->Id, [&](int id) {
        const auto it = parentOf.find(id);
        return it == parentOf.end() ? -1 : it->second;
    });
}

void LibraryTree::TreeView1DragDrop(const TLibNodeData& dragged, const QModelIndex& target) {
    // The check is repeated because the drop may arrive on a node the check never accepted.
    if (!TreeView1DragOver(dragged, target)) return;
    const int to = GetClassId(target);
    // Dropping a node onto the class that already holds it writes nothing and does not rebuild.
    // For example, a pattern owned by class 5 dropped on class 5 stops here.
    if (to == dragged.OwnerId) return;
    RunGuarded([&] {
        if (dragged.Kind == kNodeClass) DM.MoveClass(dragged.Id, to);
        else DM.MovePicture(dragged.Id, to);
    });
    // The rebuild is deferred because the view is still inside its drop handling for the dragged
    // row.
    RefreshTreeLater();
}

} // namespace tav
