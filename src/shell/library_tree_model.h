#pragma once
// LibraryTreeModel: the nodes of the library tree as an item model. Each
// node has a caption, an image pair (normal / selected) and, when it stands
// for a class, a pattern or one of a pattern's parts, a TLibNodeData record.
//
// The model holds no database knowledge: the main window fills it. A class
// node starts unfilled; when the view first expands it, the model asks its
// fetcher (set by the main window) to append the class's sub-classes and
// patterns. A class that turns out empty loses its expand button then.
// Captions of classes and patterns can be edited in place; the edit is
// handed to the rename handler and the caption changes only when that
// handler accepts. Class and pattern nodes can be dragged onto class nodes;
// whether a drop is allowed and what it does is decided by the handlers.

#include "core/app/lib_node.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QVector>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tav {

class LibraryTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // Extra item-data roles.
    enum Roles {
        HasRecordRole = Qt::UserRole + 1,
        KindRole,
        IdRole,
        OwnerIdRole,
        ImageRole,          // image index in the tree's image list, -1 for none
        SelectedImageRole,
    };
    static constexpr int kImageCount = 29;
    static const char* const kMimeType;

    explicit LibraryTreeModel(QObject* parent = nullptr);
    ~LibraryTreeModel() override;

    // ---- Building ------------------------------------------------------
    // Removes every node.
    void Clear();
    // Appends a node under parent (invalid: at the top level) and returns
    // its index. A record-less node passes nullptr for rec. A class node
    // starts unfilled.
    QModelIndex AddNode(const QModelIndex& parent, const QString& caption,
                        const TLibNodeData* rec, int image, int selectedImage);
    // One node of a batch for AddNodes. A pattern node with parts gets its
    // three children 正面, 底面, 参数 (made when it is first expanded or
    // asked for its rows through fetchMore).
    struct NodeSpec {
        std::string caption;   // UTF-8
        TLibNodeData rec;
        int image = -1;
        int selectedImage = -1;
        bool hasParts = false;
    };
    // Appends the nodes under parent in one insertion.
    void AddNodes(const QModelIndex& parent, std::vector<NodeSpec> nodes);
    // The spec of a pattern node with its parts.
    static NodeSpec PatternSpec(std::string caption, int id, int ownerId);
    // Appends a pattern node with its parts, and makes the parts.
    QModelIndex AddPatternNode(const QModelIndex& parent, const QString& caption, int id, int ownerId);
    // Removes a node with everything below it.
    void RemoveNode(const QModelIndex& index);

    // ---- Reading -------------------------------------------------------
    // The record of a node; nullptr for none.
    const TLibNodeData* Record(const QModelIndex& index) const;
    QString Caption(const QModelIndex& index) const;
    // The first node (in tree order) of the given kind and id among the
    // nodes loaded so far; invalid when none is.
    QModelIndex FindNode(int kind, int id) const;
    // The icon of image index i of the image list.
    QIcon Image(int i) const;

    // ---- Hooks set by the main window ------------------------------------
    // Appends the sub-classes and patterns of the class at index (through
    // AddNodes).
    using Fetcher = std::function<void(const QModelIndex&)>;
    void SetFetcher(Fetcher fetcher) { fetcher_ = std::move(fetcher); }
    // Stores a new caption; true when it was stored.
    using RenameHandler = std::function<bool(const QModelIndex&, const QString&)>;
    void SetRenameHandler(RenameHandler handler) { renameHandler_ = std::move(handler); }
    // Whether dragged may be dropped on target, and the drop itself.
    using CanDrop = std::function<bool(const TLibNodeData& dragged, const QModelIndex& target)>;
    using DropHandler = std::function<void(const TLibNodeData& dragged, const QModelIndex& target)>;
    void SetDropHandlers(CanDrop canDrop, DropHandler drop) {
        canDrop_ = std::move(canDrop);
        dropHandler_ = std::move(drop);
    }

    // ---- QAbstractItemModel ------------------------------------------------
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

private:
    struct Node;
    Node* NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOf(const Node* node) const;
    static bool DecodeDragged(const QMimeData* data, TLibNodeData& rec);
    std::unique_ptr<Node> MakeNode(Node* parent, int row, NodeSpec spec) const;
    void MakeParts(Node* pattern);

    std::unique_ptr<Node> root_;
    mutable QVector<QIcon> images_;   // made on first use
    Fetcher fetcher_;
    RenameHandler renameHandler_;
    CanDrop canDrop_;
    DropHandler dropHandler_;
};

} // namespace tav
