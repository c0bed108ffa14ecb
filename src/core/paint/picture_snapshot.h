#pragma once
// PictureSnapshot: a picture's pixels kept compactly, for undo points and
// the pictures they keep. It stores the picture's size and its pixels as
// 8-bit indices into a table of the colours it uses, packed in runs; a
// picture of palette colours thus takes at most a little over one byte per
// pixel and usually far less. A picture with more than 256 distinct colours
// is kept as plain 24-bit pixels.

#include "core/paint/raster.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tav {

class PictureSnapshot {
public:
    // Captures the raster's pixels (the top byte of each value is kept as
    // well, through the colour table). `layer` names the layer of a picture
    // of several that the pixels were taken from (the document's layer id),
    // so that they are only ever put back there.
    static PictureSnapshot capture(const Raster32& r, uint64_t layer = 0);
    uint64_t layer() const { return layer_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Writes the pixels into `out`, which must have the snapshot's size.
    void restore(const Raster32& out) const;
    // Bytes held by the snapshot.
    size_t memoryBytes() const;
    // Calls f(value, n) for runs of n pixels of one value, all the
    // snapshot's pixels once (read from the packed runs, without unpacking).
    template <class F>
    void EachRun(F&& f) const;

private:
    friend void RestoreSnapshotArea(const PictureSnapshot&, const Raster32&, PixelRect);
    // Rows top..bottom-1, columns left..right-1 (already clipped).
    void restoreRows(const Raster32& out, int top, int bottom, int left, int right) const;
    int width_ = 0, height_ = 0;
    uint64_t layer_ = 0;
    bool indexed_ = true;
    std::vector<uint32_t> table_;  // indexed: the colours, by index
    std::vector<uint8_t> data_;    // indexed: packed runs; else 4 bytes per pixel
    std::vector<size_t> rowStart_; // indexed: where each row's runs begin
};

template <class F>
void PictureSnapshot::EachRun(F&& f) const {
    if (!indexed_) {
        const uint32_t* px = reinterpret_cast<const uint32_t*>(data_.data());
        for (size_t i = 0, n = size_t(width_) * size_t(height_); i < n; ++i) f(px[i], 1);
        return;
    }
    // The packed rows lie one after the other: a control byte n < 128 is
    // followed by n + 1 literal indices; n >= 128 repeats the next index
    // n - 125 times.
    size_t pos = 0;
    const size_t end = data_.size();
    while (pos < end) {
        const uint8_t n = data_[pos++];
        if (n < 128) {
            for (int i = 0; i <= n; ++i) f(table_[data_[pos++]], 1);
        } else {
            f(table_[data_[pos++]], n - 125);
        }
    }
}

// Copies the rectangle `area` (clipped to both) of a snapshot into `out`;
// pixels outside it are untouched. Does nothing when the sizes differ.
void RestoreSnapshotArea(const PictureSnapshot& s, const Raster32& out, PixelRect area);

} // namespace tav
