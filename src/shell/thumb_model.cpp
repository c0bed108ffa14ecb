/*
 * Keeps the thumbnail list's rows in a vector indexed by row number. SetPatterns replaces all rows
 * inside one model reset. SetPicture and SetUnreadable change a single row and signal only the
 * roles they altered. data builds each text from the stored pattern only when the view asks for
 * it.
 */
#include "shell/thumb_model.h"

#include "editor/display_text.h"

namespace tav {

void ThumbModel::SetPatterns(std::vector<LibPicture> patterns) {
    beginResetModel();
    rows_.clear();
    rows_.reserve(patterns.size());
    for (LibPicture& p : patterns) rows_.push_back({std::move(p), {}, false});
    endResetModel();
}

void ThumbModel::SetPicture(int row, QImage picture) {
    // A row outside the list is ignored, and nothing is signalled for it.
    if (row < 0 || size_t(row) >= rows_.size()) return;
    rows_[size_t(row)].picture = std::move(picture);
    const QModelIndex i = index(row);
    emit dataChanged(i, i, {PictureRole});
}

void ThumbModel::SetUnreadable(int row, QImage picture) {
    if (row < 0 || size_t(row) >= rows_.size()) return;
    rows_[size_t(row)].unreadable = true;
    rows_[size_t(row)].picture = std::move(picture);
    const QModelIndex i = index(row);
    // The tool tip is signalled too, because it now carries the unreadable-face line.
    emit dataChanged(i, i, {PictureRole, Qt::ToolTipRole});
}

int ThumbModel::Tag(int row) const {
    return row >= 0 && size_t(row) < rows_.size() ? rows_[size_t(row)].pattern.id : -1;
}

int ThumbModel::RowOf(int pictureId) const {
    // This is a linear scan over the rows, so when ids repeat the first row wins.
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].pattern.id == pictureId) return int(i);
    return -1;
}

int ThumbModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant ThumbModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || size_t(index.row()) >= rows_.size()) return {};
    const Row& r = rows_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: return QString::fromStdString(r.pattern.name);
    case Qt::ToolTipRole: {
        const QString name = QString::fromStdString(r.pattern.name);
        return r.unreadable ? name + U("\n正面图形无法读取") : name;
    }
    case TagRole: return r.pattern.id;
    // Before a picture is set, the view gets an empty QVariant, which it reads as a null image.
    case PictureRole: return r.picture.isNull() ? QVariant() : QVariant(r.picture);
    // For a pattern stored as 120 by 80, this gives "120 X 80".
    case InfoRole: return QString("%1 X %2").arg(r.pattern.width).arg(r.pattern.height);
    default: return {};
    }
}

} // namespace tav
