#pragma once
// Inserting and deleting whole columns and rows of a picture at the
// selection: empty (white) columns or rows pushed in, with or without
// enlarging the canvas, and the selected ones cleared, removed from the
// picture or removed from the canvas. Each command makes the new picture;
// the caller takes its undo point and puts it in place of the old one.
// Inserted and freed pixels are white.
// Written ahead of its command: used by the editor's row and column commands (插入/删除行列).

#include "core/paint/picture.h"

namespace tav {

// What the Insert key inserts for the selection rectangle `sel` of a
// width x height picture: columns when it spans the whole height but not the
// whole width, rows when it spans the whole width but not the whole height,
// else nothing.
enum class InsertDirection { None, Columns, Rows };
InsertDirection InsertBySelectionDirection(PixelRect sel, int width, int height);

// Inserts `count` white columns before column `at` (within 0..width): the
// columns from `at` move right by `count`. With `enlarge` the picture grows
// by `count` columns and nothing is lost (refused when it would pass the
// pattern limits); without it the size stays and the columns pushed past the
// right edge are lost. InsertRows does the same with rows and the bottom.
PictureResult InsertColumns(const Raster32& picture, int at, int count, bool enlarge);
PictureResult InsertRows(const Raster32& picture, int at, int count, bool enlarge);

// The delete dialog's choices, by the numbers the dialog returns.
enum class DeleteMode {
    Clear = 0,            // 清除选择区域: the selected columns become white
    RemoveFromPicture = 1, // 删除 [图形]: the rest moves left, the freed end is white
    RemoveFromCanvas = 2,  // 删除 [画布]: the rest moves left, the picture narrows
};

// Whether deleting `count` of `size` columns (rows) does anything: at least
// one is selected and at least one is left. The commands do nothing, and ask
// nothing, otherwise.
bool DeletesSomething(int count, int size);

// Deletes columns `at` to `at` + count - 1 (or rows, DeleteRows) in the
// given way. Refused when DeletesSomething(count, width) does not hold or
// the columns do not lie within the picture.
PictureResult DeleteColumns(const Raster32& picture, int at, int count, DeleteMode mode);
PictureResult DeleteRows(const Raster32& picture, int at, int count, DeleteMode mode);

} // namespace tav
