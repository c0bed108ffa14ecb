/*
 * Holds the library tree as Node objects under an invisible root and serves them through
 * QAbstractItemModel. Each index carries its Node as the internal pointer, and each node owns its
 * children through unique_ptr. Class and pattern nodes start unfilled. fetchMore fills a class
 * through the controller's fetcher and fills a pattern by making its three part nodes. Renames and
 * drops go through handlers set by the controller, and icons are painted once, when first asked
 * for by index. A drag carries a node's record as three 32-bit integers under kMimeType. A drop is
 * handed to the drop handler and reported as not moved, so the view leaves rows alone.
 */
#include "shell/library_tree_model.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

namespace tav {

const char* const LibraryTreeModel::kMimeType = "application/x-tavrin-library-node";

struct LibraryTreeModel::Node {
    std::string caption;    // UTF-8; turned into text only when shown
    // This is set in MakeNode when the record's Kind is nonzero. The root, the library caption
    // node, "图形" and "回收站" have none.
    bool hasRecord = false;
    TLibNodeData rec;
    // An index for Image(); -1 shows no icon.
    int image = -1;
    int selectedImage = -1;
    // false for a class whose contents are not loaded yet, or a pattern
    // whose parts are not made yet
    bool filled = true;
    // Pattern nodes that expand into 正面, 底面 and 参数 part nodes.
    bool hasParts = false;
    Node* parent = nullptr;
    // This must equal the node's position among its siblings, because index(), parent() and
    // RemoveNode rely on it. RemoveNode renumbers the siblings that follow a removed node.
    int row = 0;            // index in parent->children
    std::vector<std::unique_ptr<Node>> children;
};

namespace {
// The nodes' small pictures, drawn in code: the platform's standard icons
// are picture files, and reading the first of them loads every picture
// plugin to find its format (a fifth of the start with a library).
QPixmap Painted(const std::function<void(QPainter&)>& paint) {
    // The pixmap is 16 by 16 and cleared to transparent, so the parts the painter skips show the
    // view's background.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return pm;
}

QPixmap Star() {
    return Painted([](QPainter& p) {
        QPainterPath path;
        for (int i = 0; i < 10; ++i) {
            // Points alternate between the outer radius 7.5 and the inner radius 3.2, stepping by
            // 36 degrees from straight up. For example, i=0 gives (8, 0.5) and i=1 gives about
            // (9.9, 5.4).
            const double r = i % 2 ? 3.2 : 7.5, a = -M_PI / 2 + i * M_PI / 5;
            const QPointF pt(8 + r * std::cos(a), 8 + r * std::sin(a));
            i ? path.lineTo(pt) : path.moveTo(pt);
        }
        path.closeSubpath();
        p.setPen(QColor(160, 110, 0));
        p.setBrush(QColor(255, 200, 0));
        p.drawPath(path);
    });
}

QPixmap Puzzle() {
    return Painted([](QPainter& p) {
        p.setPen(QColor(30, 70, 140));
        p.setBrush(QColor(90, 150, 230));
        QPainterPath path;
        path.addRect(2, 4, 10, 10);
        path.addEllipse(QPointF(7, 3.5), 2.5, 2.5);
        path.addEllipse(QPointF(12.5, 9), 2.5, 2.5);
        // The two circles overlap the square's edges. simplified() merges the three shapes into
        // one outline, so no square edge is drawn across a knob.
        p.drawPath(path.simplified());
    });
}

// A closed folder.
QPixmap Folder() {
    return Painted([](QPainter& p) {
        p.setPen(QColor(150, 105, 20));
        p.setBrush(QColor(240, 190, 80));
        p.drawRect(QRectF(1.5, 2.5, 6, 3));
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
    });
}

// A house: the library's root.
QPixmap House() {
    return Painted([](QPainter& p) {
        p.setPen(QColor(120, 40, 20));
        p.setBrush(QColor(200, 70, 40));
        const QPointF roof[] = {{1, 8}, {8, 1.5}, {15, 8}};
        p.drawPolygon(roof, 3);
        p.setPen(QColor(90, 90, 90));
        p.setBrush(QColor(245, 235, 210));
        p.drawRect(QRectF(3.5, 8, 9, 6.5));
        p.setBrush(QColor(120, 80, 40));
        p.drawRect(QRectF(7, 10.5, 2.5, 4));
    });
}

// A page with its corner folded.
QPixmap Page() {
    return Painted([](QPainter& p) {
        p.setPen(QColor(90, 90, 90));
        p.setBrush(Qt::white);
        const QPointF page[] = {{3.5, 1.5}, {9.5, 1.5}, {12.5, 4.5}, {12.5, 14.5}, {3.5, 14.5}};
        p.drawPolygon(page, 5);
        p.drawLine(QPointF(9.5, 1.5), QPointF(9.5, 4.5));
        p.drawLine(QPointF(9.5, 4.5), QPointF(12.5, 4.5));
    });
}

// The picture with a small bent arrow at its lower left: a link.
QPixmap Linked(const QPixmap& picture) {
    return Painted([&](QPainter& p) {
        p.drawPixmap(0, 0, picture);
        p.setPen(QPen(QColor(20, 90, 200), 1.6));
        p.setBrush(Qt::NoBrush);
        QPainterPath bend;
        bend.moveTo(2, 15);
        bend.quadTo(2, 10, 7, 10);
        p.drawPath(bend);
        p.setBrush(QColor(20, 90, 200));
        p.setPen(Qt::NoPen);
        const QPointF head[] = {{6, 7.5}, {9.5, 10}, {6, 12.5}};
        p.drawPolygon(head, 3);
    });
}

QPixmap ArrowRight() {
    return Painted([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 110, 40));
        const QPointF arrow[] = {{2, 6}, {8, 6}, {8, 2.5}, {14.5, 8}, {8, 13.5}, {8, 10}, {2, 10}};
        p.drawPolygon(arrow, 7);
    });
}

// A circular arrow: to be read again.
QPixmap Reload() {
    return Painted([](QPainter& p) {
        p.setPen(QPen(QColor(30, 110, 40), 2));
        p.setBrush(Qt::NoBrush);
        // Qt takes arc angles in sixteenths of a degree. The arc starts at the top and sweeps 270
        // degrees counter-clockwise, leaving a gap at the upper right for the arrow head.
        p.drawArc(QRectF(2.5, 2.5, 11, 11), 90 * 16, 270 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 110, 40));
        const QPointF head[] = {{8, 0}, {12, 2.5}, {8, 5.5}};
        p.drawPolygon(head, 3);
    });
}

// A waste bin.
QPixmap Bin() {
    return Painted([](QPainter& p) {
        p.setPen(QColor(70, 70, 70));
        p.setBrush(QColor(190, 190, 190));
        const QPointF body[] = {{3.5, 4.5}, {12.5, 4.5}, {11.5, 14.5}, {4.5, 14.5}};
        p.drawPolygon(body, 4);
        p.drawRect(QRectF(2.5, 2.5, 11, 2));
        p.drawLine(QPointF(6.5, 6.5), QPointF(6.5, 12.5));
        p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
    });
}

QPixmap FullBin(const QIcon& bin) {
    return Painted([&](QPainter& p) {
        // The full bin is drawn from the empty bin's icon, with a red dot at its upper right.
        p.drawPixmap(0, 0, bin.pixmap(16, 16));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 40, 40));
        p.drawEllipse(QPointF(11.5, 4.5), 3.5, 3.5);
    });
}
} // namespace

LibraryTreeModel::LibraryTreeModel(QObject* parent)
    : QAbstractItemModel(parent), root_(std::make_unique<Node>()) {
    // The icons start null and are painted on first use in Image().
    images_.resize(kImageCount);
}

LibraryTreeModel::~LibraryTreeModel() = default;

QIcon LibraryTreeModel::Image(int i) const {
    // An index outside the list yields an empty icon. An index with no case below also stays null
    // and yields an empty icon.
    if (i < 0 || i >= images_.size()) return {};
    // Made when first shown.
    if (images_[i].isNull()) {
        switch (i) {
        case 0: images_[i] = QIcon(House()); break;
        case 1: images_[i] = QIcon(Folder()); break;
        case 3: images_[i] = QIcon(Linked(Folder())); break;
        case 4: images_[i] = QIcon(Star()); break;
        case 5: images_[i] = QIcon(ArrowRight()); break;
        case 6: images_[i] = QIcon(Reload()); break;
        case 7: images_[i] = QIcon(Bin()); break;
        // Icon 8 is built from icon 7, and painting it creates icon 7 first if it is not made yet.
        case 8: images_[i] = QIcon(FullBin(Image(7))); break;
        case 20: images_[i] = QIcon(Page()); break;
        case 21: images_[i] = QIcon(Linked(Page())); break;
        case 28: images_[i] = QIcon(Puzzle()); break;
        default: break;
        }
    }
    return images_[i];
}

LibraryTreeModel::Node* LibraryTreeModel::NodeOf(const QModelIndex& index) const {
    // An invalid index stands for the hidden root.
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : root_.get();
}

QModelIndex LibraryTreeModel::IndexOf(const Node* node) const {
    // The root and null both map to the invalid index, which Qt uses as the parent of top-level
    // rows.
    if (!node || node == root_.get()) return {};
    return createIndex(node->row, 0, const_cast<Node*>(node));
}

// ---- Building ------------------------------------------------------------------

void LibraryTreeModel::Clear() {
    // A reset tells views to drop every index they hold, because all Node pointers go away here.
    beginResetModel();
    root_->children.clear();
    endResetModel();
}

std::unique_ptr<LibraryTreeModel::Node> LibraryTreeModel::MakeNode(Node* parent, int row, NodeSpec spec) const {
    auto node = std::make_unique<Node>();
    node->caption = std::move(spec.caption);
    node->hasRecord = spec.rec.Kind != 0;
    node->rec = spec.rec;
    node->image = spec.image;
    node->selectedImage = spec.selectedImage;
    node->hasParts = spec.hasParts;
    // A class waits for the fetcher, and a pattern with parts waits for MakeParts. Every other
    // node counts as filled and has no children until some are added.
    node->filled = !(spec.rec.Kind == kNodeClass || spec.hasParts);
    node->parent = parent;
    node->row = row;
    return node;
}

QModelIndex LibraryTreeModel::AddNode(const QModelIndex& parent, const QString& caption,
                                      const TLibNodeData* rec, int image, int selectedImage) {
    Node* p = NodeOf(parent);
    const int row = int(p->children.size());
    // Without a record, Kind is 0, so the node gets hasRecord false.
    AddNodes(parent, {NodeSpec{caption.toStdString(), rec ? *rec : TLibNodeData{0, -1, 0}, image, selectedImage, false}});
    // The row was taken before the append, so it points at the node just added.
    return IndexOf(p->children[row].get());
}

void LibraryTreeModel::AddNodes(const QModelIndex& parent, std::vector<NodeSpec> nodes) {
    if (nodes.empty()) return;
    Node* p = NodeOf(parent);
    const int first = int(p->children.size());
    // New rows always go at the end. With 3 children and 2 new nodes, rows 3 to 4 are announced.
    beginInsertRows(parent, first, first + int(nodes.size()) - 1);
    p->children.reserve(p->children.size() + nodes.size());
    for (NodeSpec& spec : nodes) p->children.push_back(MakeNode(p, int(p->children.size()), std::move(spec)));
    endInsertRows();
}

LibraryTreeModel::NodeSpec LibraryTreeModel::PatternSpec(std::string caption, int id, int ownerId) {
    // Image 28 is the puzzle piece, shown normally. Image 5, the arrow, is shown when the pattern
    // is selected. hasParts makes the node unfilled until it is expanded.
    return {std::move(caption), {id, ownerId, kNodePattern}, 28, 5, true};
}

QModelIndex LibraryTreeModel::AddPatternNode(const QModelIndex& parent, const QString& caption,
                                             int id, int ownerId) {
    Node* p = NodeOf(parent);
    const int row = int(p->children.size());
    AddNodes(parent, {PatternSpec(caption.toStdString(), id, ownerId)});
    const QModelIndex index = IndexOf(p->children[row].get());
    // The parts are made at once, so callers can address the 参数 node at row 2 straight away.
    fetchMore(index);
    return index;
}

void LibraryTreeModel::MakeParts(Node* pattern) {
    static const char* const captions[] = {"正面", "底面", "参数"};
    const int kinds[] = {kNodeFront, kNodeBack, kNodeParams};
    const int images[] = {20, 21, 6};
    std::vector<NodeSpec> specs;
    for (int i = 0; i < 3; ++i)
        specs.push_back({captions[i], {pattern->rec.Id, pattern->rec.OwnerId, kinds[i]}, images[i], images[i], false});
    AddNodes(IndexOf(pattern), std::move(specs));
}

void LibraryTreeModel::RemoveNode(const QModelIndex& index) {
    Node* n = NodeOf(index);
    // The invisible root is never removed.
    if (n == root_.get()) return;
    Node* p = n->parent;
    const int row = n->row;
    beginRemoveRows(IndexOf(p), row, row);
    p->children.erase(p->children.begin() + row);
    // The siblings after the removed row move up by one, and their stored rows are renumbered to
    // match.
    for (size_t i = row; i < p->children.size(); ++i) p->children[i]->row = int(i);
    endRemoveRows();
}


// ---- Reading -------------------------------------------------------------------

const TLibNodeData* LibraryTreeModel::Record(const QModelIndex& index) const {
    if (!index.isValid()) return nullptr;
    const Node* n = NodeOf(index);
    // Nodes without a record yield null, so callers treat them as neither a class nor a pattern.
    return n->hasRecord ? &n->rec : nullptr;
}

QString LibraryTreeModel::Caption(const QModelIndex& index) const {
    return index.isValid() ? QString::fromStdString(NodeOf(index)->caption) : QString();
}

QModelIndex LibraryTreeModel::FindNode(int kind, int id) const {
    // Depth-first in tree order, without recursion.
    std::vector<const Node*> stack{root_.get()};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (n->hasRecord && n->rec.Kind == kind && n->rec.Id == id) return IndexOf(n);
        // Children are pushed in reverse, so the first child is popped first and the search
        // follows the order the tree shows. Only nodes already loaded are searched.
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(it->get());
    }
    return {};
}

// ---- QAbstractItemModel ----------------------------------------------------------

QModelIndex LibraryTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const Node* p = NodeOf(parent);
    // Only column 0 exists. An out-of-range row yields an invalid index.
    if (column != 0 || row < 0 || row >= int(p->children.size())) return {};
    return createIndex(row, 0, p->children[row].get());
}

QModelIndex LibraryTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return {};
    return IndexOf(NodeOf(child)->parent);
}

int LibraryTreeModel::rowCount(const QModelIndex& parent) const {
    // Following Qt's convention, only column 0 has children.
    if (parent.column() > 0) return 0;
    return int(NodeOf(parent)->children.size());
}

int LibraryTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool LibraryTreeModel::hasChildren(const QModelIndex& parent) const {
    const Node* n = NodeOf(parent);
    // An unfilled node claims children, so the view draws an expand arrow before anything is
    // loaded.
    return !n->filled || !n->children.empty();
}

bool LibraryTreeModel::canFetchMore(const QModelIndex& parent) const {
    // The invalid index, meaning the root, never fetches.
    return parent.isValid() && !NodeOf(parent)->filled;
}

void LibraryTreeModel::fetchMore(const QModelIndex& parent) {
    Node* n = NodeOf(parent);
    if (!parent.isValid() || n->filled) return;
    // The node is marked filled before any loading, so it is filled at most once.
    n->filled = true;
    if (n->hasParts) {
        MakeParts(n);
        return;
    }
    if (fetcher_) fetcher_(parent);
    // An empty class loses its expand button.
    if (n->children.empty()) emit dataChanged(parent, parent);
}

QVariant LibraryTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const Node* n = NodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return QString::fromStdString(n->caption);
    case Qt::DecorationRole: {
        if (n->image < 0) return {};
        QIcon icon = Image(n->image);
        // When the selected image differs, the icon carries both pixmaps: the normal one, and the
        // other one for the selected state.
        if (n->selectedImage != n->image && n->selectedImage >= 0) {
            QIcon both;
            both.addPixmap(icon.pixmap(16, 16), QIcon::Normal);
            both.addPixmap(Image(n->selectedImage).pixmap(16, 16), QIcon::Selected);
            return both;
        }
        return icon;
    }
    case HasRecordRole: return n->hasRecord;
    // Nodes without a record report kind 0, id 0 and owner -1.
    case KindRole: return n->hasRecord ? n->rec.Kind : 0;
    case IdRole: return n->hasRecord ? n->rec.Id : 0;
    case OwnerIdRole: return n->hasRecord ? n->rec.OwnerId : -1;
    case ImageRole: return n->image;
    case SelectedImageRole: return n->selectedImage;
    default: return {};
    }
}

bool LibraryTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only class and pattern nodes are editable, so other nodes refuse the edit here.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    const QString text = value.toString();
    if (!renameHandler_ || !renameHandler_(index, text)) return false;
    // The shown caption becomes the trimmed text, as the library stores names trimmed.
    NodeOf(index)->caption = text.trimmed().toStdString();
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags LibraryTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Node* n = NodeOf(index);
    if (n->hasRecord && (n->rec.Kind == kNodeClass || n->rec.Kind == kNodePattern))
        f |= Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
    if (n->hasRecord && n->rec.Kind == kNodeClass) f |= Qt::ItemIsDropEnabled;
    // A node that is filled and empty is marked as never having children, so the view drops its
    // expand arrow.
    if (!n->filled || !n->children.empty()) return f;
    return f | Qt::ItemNeverHasChildren;
}

Qt::DropActions LibraryTreeModel::supportedDragActions() const { return Qt::MoveAction; }
Qt::DropActions LibraryTreeModel::supportedDropActions() const { return Qt::MoveAction; }

QStringList LibraryTreeModel::mimeTypes() const { return {kMimeType}; }

QMimeData* LibraryTreeModel::mimeData(const QModelIndexList& indexes) const {
    // Only the first index is packed. A drag of a node without a record yields no data.
    const TLibNodeData* rec = indexes.isEmpty() ? nullptr : Record(indexes.first());
    if (!rec) return nullptr;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The order is id, owner, kind, and DecodeDragged reads the three values back in that order.
    out << qint32(rec->Id) << qint32(rec->OwnerId) << qint32(rec->Kind);
    auto* mime = new QMimeData;
    mime->setData(kMimeType, bytes);
    return mime;
}

bool LibraryTreeModel::DecodeDragged(const QMimeData* data, TLibNodeData& rec) {
    if (!data || !data->hasFormat(kMimeType)) return false;
    QDataStream in(data->data(kMimeType));
    qint32 id, owner, kind;
    in >> id >> owner >> kind;
    // Missing or short data leaves the stream in a bad state and is rejected.
    if (in.status() != QDataStream::Ok) return false;
    rec = {id, owner, kind};
    return true;
}

bool LibraryTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                       const QModelIndex& parent) const {
    TLibNodeData dragged;
    // Only moves are accepted, and the controller's check decides for the target node.
    return action == Qt::MoveAction && DecodeDragged(data, dragged) && canDrop_ && canDrop_(dragged, parent);
}

bool LibraryTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                    const QModelIndex& parent) {
    if (!canDropMimeData(data, action, row, column, parent)) return false;
    TLibNodeData dragged;
    // The data was already decoded successfully inside canDropMimeData above.
    DecodeDragged(data, dragged);
    if (dropHandler_) dropHandler_(dragged, parent);
    // The handler rebuilds the tree later; the view must not remove the
    // dragged row itself, so the drop reports that nothing was moved here.
    return false;
}

} // namespace tav
