#include "core/paint/rows_columns.h"

#include "core/base/row_bands.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace tav {

namespace {

// A run of `length` columns (or rows) of the new picture from `dest` on,
// taken from the old picture from `source` on, or white when source < 0.
struct Span {
    int dest, source, length;
};
constexpr int kWhite = -1;

// The layout of an insertion of n before `at` into `size` columns or rows.
std::vector<Span> InsertSpans(int at, int n, int size) {
    return {{0, 0, at}, {at, kWhite, n}, {at + n, at, size - at}};
}

std::vector<Span> DeleteSpans(int at, int n, int size, DeleteMode mode) {
    switch (mode) {
    case DeleteMode::Clear: return {{0, 0, at}, {at, kWhite, n}, {at + n, at + n, size - at - n}};
    case DeleteMode::RemoveFromPicture: return {{0, 0, at}, {at, at + n, size - at - n}, {size - n, kWhite, n}};
    case DeleteMode::RemoveFromCanvas: break;
    }
    return {{0, 0, at}, {at, at + n, size - at - n}};
}

// The new picture of width x height whose columns are laid out by spans
// (cut at the new width); rows unchanged.
PictureResult ArrangeColumns(const Raster32& p, int width, const std::vector<Span>& spans) {
    PictureResult out{Picture32::allocate(width, p.height), ""};
    const Raster32 o = out.picture.raster();
    ForRowBands(p.height, size_t(width) * size_t(p.height), [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const uint32_t* s = p.row(y);
            uint32_t* d = o.row(y);
            for (const Span& sp : spans) {
                const int n = std::min(sp.length, width - sp.dest);
                if (n <= 0) continue;
                if (sp.source == kWhite) std::fill_n(d + sp.dest, n, kWhitePixel);
                else std::memcpy(d + sp.dest, s + sp.source, size_t(n) * sizeof(uint32_t));
            }
        }
    });
    return out;
}

// The new picture of the old width and `height` rows laid out by spans.
PictureResult ArrangeRows(const Raster32& p, int height, const std::vector<Span>& spans) {
    std::vector<int> source(size_t(height), kWhite);
    for (const Span& sp : spans)
        for (int i = 0; i < sp.length && sp.dest + i < height; ++i)
            source[size_t(sp.dest + i)] = sp.source == kWhite ? kWhite : sp.source + i;
    PictureResult out{Picture32::allocate(p.width, height), ""};
    const Raster32 o = out.picture.raster();
    ForRowBands(height, size_t(p.width) * size_t(height), [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const int sy = source[size_t(y)];
            if (sy == kWhite) std::fill_n(o.row(y), p.width, kWhitePixel);
            else std::memcpy(o.row(y), p.row(sy), size_t(p.width) * sizeof(uint32_t));
        }
    });
    return out;
}

// Clamps `at` to 0..size and `count` to what can be inserted, and works out
// the size after inserting; "" when that may be made, else the refusal.
std::string PrepareInsert(int size, bool enlarge, int& at, int& count, int& newSize) {
    at = std::clamp(at, 0, size);
    // Without enlarging no more than the columns (rows) from `at` on can be
    // pushed out.
    count = std::clamp(count, 0, enlarge ? std::numeric_limits<int>::max() : size - at);
    const int64_t grown = enlarge ? int64_t(size) + count : size;
    if (std::string refusal = CheckPatternSize(grown, 1); !refusal.empty()) return refusal;
    newSize = int(grown);
    return "";
}

} // namespace

InsertDirection InsertBySelectionDirection(PixelRect sel, int width, int height) {
    const bool allRows = sel.height() == height, allColumns = sel.width() == width;
    if (allRows && !allColumns) return InsertDirection::Columns;
    if (allColumns && !allRows) return InsertDirection::Rows;
    return InsertDirection::None;
}

PictureResult InsertColumns(const Raster32& picture, int at, int count, bool enlarge) {
    int width = 0;
    if (std::string refusal = PrepareInsert(picture.width, enlarge, at, count, width); !refusal.empty())
        return {{}, refusal};
    return ArrangeColumns(picture, width, InsertSpans(at, count, picture.width));
}

PictureResult InsertRows(const Raster32& picture, int at, int count, bool enlarge) {
    int height = 0;
    if (std::string refusal = PrepareInsert(picture.height, enlarge, at, count, height); !refusal.empty())
        return {{}, refusal};
    return ArrangeRows(picture, height, InsertSpans(at, count, picture.height));
}

bool DeletesSomething(int count, int size) { return count >= 1 && count < size; }

PictureResult DeleteColumns(const Raster32& picture, int at, int count, DeleteMode mode) {
    if (!DeletesSomething(count, picture.width) || at < 0 || at > picture.width - count)
        return {{}, "请先用选择框工具在作图区选择删除区域."};
    const int width = mode == DeleteMode::RemoveFromCanvas ? picture.width - count : picture.width;
    return ArrangeColumns(picture, width, DeleteSpans(at, count, picture.width, mode));
}

PictureResult DeleteRows(const Raster32& picture, int at, int count, DeleteMode mode) {
    if (!DeletesSomething(count, picture.height) || at < 0 || at > picture.height - count)
        return {{}, "请先用选择框工具在作图区选择删除区域."};
    const int height = mode == DeleteMode::RemoveFromCanvas ? picture.height - count : picture.height;
    return ArrangeRows(picture, height, DeleteSpans(at, count, picture.height, mode));
}

} // namespace tav
