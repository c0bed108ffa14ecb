#pragma once
// What the cells of the thumbnail list "图形列表" show, read from its view's
// model as the view reads them to paint.
#include "shell/thumb.h"
#include "shell/thumb_model.h"

#include <QAbstractItemModel>
#include <QImage>
#include <QListView>

namespace tav::test {

inline QVariant ThumbCell(const TfrmThumb* w, int index, int role) {
    const QListView* view = w->findChild<QListView*>("ImageEnMView1");
    return view ? view->model()->index(index, 0).data(role) : QVariant();
}
// The size drawn on thumbnail index ("%d X %d") and the name below it.
inline QString ThumbInfo(const TfrmThumb* w, int index) { return ThumbCell(w, index, ThumbModel::InfoRole).toString(); }
inline QString ThumbCaption(const TfrmThumb* w, int index) { return ThumbCell(w, index, Qt::DisplayRole).toString(); }
// Whether thumbnail index has its picture yet.
inline bool HasThumbPicture(const TfrmThumb* w, int index) { return ThumbCell(w, index, ThumbModel::PictureRole).isValid(); }

} // namespace tav::test
