#pragma once
// The editor's undo and redo: snapshots of the whole picture, kept compact.
//
// A snapshot stores the picture's size and its pixels as 8-bit indices into
// a table of the colours it uses, packed in runs; a picture of palette
// colours thus takes at most a little over one byte per pixel and usually
// far less. A picture with more than 256 distinct colours is kept as plain
// 24-bit pixels.

#include "core/paint/raster.h"

#include <array>
#include <cstddef>
#include <deque>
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

// Undo and redo lists of at most `limit` snapshots each. A new undo point
// drops the oldest one beyond the limit and clears the redo list (the edit
// that follows it makes the redo pictures unreachable).
class UndoHistory {
public:
    static constexpr size_t kDefaultLimit = 50;
    explicit UndoHistory(size_t limit = kDefaultLimit) : limit_(limit) {}

    void Push(PictureSnapshot s);
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // Takes the last undo point; `current` (the picture it replaces) goes to
    // the redo list. Precondition: CanUndo().
    PictureSnapshot Undo(PictureSnapshot current);
    // Takes the last redo record; `current` goes back to the undo list
    // (the redo list stays), so an undo after a redo returns to it.
    // Precondition: CanRedo().
    PictureSnapshot Redo(PictureSnapshot current);
    // The last undo point, without taking it (shape rubber bands restore
    // their area from it); null when there is none.
    const PictureSnapshot* Last() const { return undo_.empty() ? nullptr : &undo_.back(); }
    // The last redo record, without taking it; null when there is none.
    const PictureSnapshot* LastRedo() const { return redo_.empty() ? nullptr : &redo_.back(); }
    // Drops every undo point and redo record of the layer (a layer removed
    // from the picture); the others keep their order.
    void ForgetLayer(uint64_t layer);
    void Clear();

    size_t UndoCount() const { return undo_.size(); }
    size_t RedoCount() const { return redo_.size(); }
    size_t MemoryBytes() const;

private:
    void Bound(std::deque<PictureSnapshot>& list);
    size_t limit_;
    std::deque<PictureSnapshot> undo_, redo_;
};

// Copies the rectangle `area` (clipped to both) of a snapshot into `out`;
// pixels outside it are untouched. Does nothing when the sizes differ.
void RestoreSnapshotArea(const PictureSnapshot& s, const Raster32& out, PixelRect area);

} // namespace tav
