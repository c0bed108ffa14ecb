#pragma once
// ThumbModel: the rows of the thumbnail list (TfrmThumb) as its view reads
// them: one row per pattern listed, in list order, with the pattern's id,
// name and stored size, and its thumbnail once the fill has made it.
//
// Listing costs what the view shows: SetPatterns takes the fill's rows in
// one piece (one reset of the view) and texts are made only when the view
// asks for the rows it draws; the pictures are filled in row by row as the
// pool delivers them.

#include "core/library/tdm.h"

#include <QAbstractListModel>
#include <QImage>
#include <vector>

namespace tav {

class ThumbModel : public QAbstractListModel {
    Q_OBJECT
public:
    // What a row gives besides its name (Qt::DisplayRole) and tool tip.
    enum Role {
        TagRole = Qt::UserRole, // the pattern's id (int)
        PictureRole,            // the thumbnail (QImage); nothing before the fill made it
        InfoRole,               // the size drawn on the thumbnail ("%d X %d")
    };

    using QAbstractListModel::QAbstractListModel;

    // Lists the patterns, in their order, without pictures.
    void SetPatterns(std::vector<LibPicture> patterns);
    // The thumbnail of the row.
    void SetPicture(int row, QImage picture);
    // The row's front face gave no thumbnail: it shows picture, and its tool
    // tip says the face cannot be read.
    void SetUnreadable(int row, QImage picture);

    // The pattern id of the row, -1 for a row that does not exist.
    int Tag(int row) const;
    // The first row of the pattern, -1 when it is not listed.
    int RowOf(int pictureId) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct Row {
        LibPicture pattern;
        QImage picture;
        bool unreadable = false;
    };
    std::vector<Row> rows_;
};

} // namespace tav
