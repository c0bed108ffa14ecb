#pragma once
// The editor's undo and redo: undo points of the parts of the picture an
// edit changed (or of the whole picture), kept compact (PictureSnapshot,
// KeptPicture).

#include "core/paint/kept_picture.h"
#include "core/paint/picture_snapshot.h"
#include "core/paint/raster.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace tav {

class UndoRecord;

// One layer as a step of the layer list found it: which it is, where it
// lay (from the background's top-left corner, which no step moves) and,
// when the step replaced or removed its pixels, the pixels themselves: all
// of them (picture, the layer's picture as it was, empty when not kept),
// or, for a layer the step draws on in place (the background a merge draws
// onto), the parts it draws on (parts, a record of pixels of the layer's
// size).
struct LayerSlot {
    uint64_t id = 0;
    int x = 0, y = 0;
    KeptPicture picture;
    std::shared_ptr<const UndoRecord> parts;
};

// An undo point of a picture of layers, kept before the step it undoes
// changes anything. Either
//  - pixels of one layer that keeps its size and place: the whole layer
//    (a command that changes every pixel: its picture as it was, a
//    KeptPicture) or the parts of it that the edit touched, kept tile by
//    tile as the edit goes on (a stroke grows as the pointer moves), so
//    that a point costs what its edit changed, whatever the picture's size;
//    or
//  - the layer list (a layer pasted, moved, sized, merged, deleted,
//    reordered, or given a new picture): every layer in its order with its
//    place, the current layer, and the pixels of each layer the step
//    replaced or removed.
// A record's whole pictures are packed on the pool once its step is made
// (Pack); whoever reads or takes them holds them first (KeptPicture).
class UndoRecord {
public:
    // The tiles an edit's parts are kept in: wide and low, so that each
    // row of a tile is read in one stretch of memory.
    static constexpr int kTileWidth = 256, kTileHeight = 16;

    UndoRecord() = default;
    // A record of the whole width x height picture of a layer, with room
    // for it (Kept) but none held yet. Throws std::bad_alloc.
    static UndoRecord Whole(int width, int height, uint64_t layer);
    // A record of parts of a width x height picture of a layer, holding
    // none yet.
    static UndoRecord Parts(int width, int height, uint64_t layer);
    // A record of the layer list; `current` is the current layer's id.
    static UndoRecord Layers(std::vector<LayerSlot> slots, uint64_t current);

    // The layer the pixels are of; for a layer list, the current layer.
    uint64_t layer() const { return layer_; }
    // For a layer list: the layer that is current in the list its
    // counterpart brings back (for an undo point, the one its step left
    // current; 0 until its owner says).
    uint64_t counterpartLayer() const { return counterpartLayer_; }
    // For a layer list: its current layer and its counterpart's.
    void SetCurrentLayers(uint64_t current, uint64_t counterpart) {
        layer_ = current;
        counterpartLayer_ = counterpart;
    }
    int width() const { return width_; }
    int height() const { return height_; }
    bool whole() const { return whole_; }
    bool layerList() const { return list_; }
    // The layers of a layer list, bottom first.
    const std::vector<LayerSlot>& Slots() const { return slots_; }
    std::vector<LayerSlot>& Slots() { return slots_; }
    // The picture a whole record holds.
    KeptPicture& Kept() { return kept_; }
    const KeptPicture& Kept() const { return kept_; }
    // Starts packing the whole pictures the record holds (its own, its
    // slots') on the pool: its step is made.
    void Pack() const noexcept;
    // Waits until they are packed (KeptPicture::Finish).
    void Finish() const noexcept;
    // The pixels of them still to be packed.
    int64_t PixelsToPack() const;
    // The slot of the layer with that id; null when the list has none.
    const LayerSlot* SlotOf(uint64_t id) const;
    // The edit step the record undoes or redoes, numbered by its owner
    // (0: none given); a record and its counterpart carry the same step.
    uint64_t step() const { return step_; }
    void SetStep(uint64_t step) { step_ = step; }
    // Keeps the pixels of r under area (clipped to it) that the record does
    // not hold yet; r is the picture the record is of. A record of parts
    // that is asked for all of r keeps a copy of it whole (packed once the
    // step is made).
    void Keep(const Raster32& r, PixelRect area);
    // The pixels Keep would keep of area: those of its tiles not held yet.
    int64_t PixelsToKeep(PixelRect area) const;
    // Writes what the record holds within area back into r; pixels it does
    // not hold are left alone. Nothing when r is not of the record's size.
    void RestoreArea(const Raster32& r, PixelRect area) const;
    // Writes all the record holds into out; nothing when out is not of the
    // record's size.
    void restore(const Raster32& out) const;
    // The box of what the record holds; the whole picture for a whole one.
    PixelRect Bounds() const;
    // Where the record holds pixels: its parts, or the whole picture.
    std::vector<PixelRect> Areas() const;
    // For a record of parts of r's size: what undoing it replaces, kept for
    // redo, and the record written into r at once, part by part (each part
    // is read while it is at hand). Returns the counterpart. (A whole
    // record's picture is put back in place of the layer's own.)
    UndoRecord Exchange(const Raster32& r) const;
    // Bytes held by the record.
    size_t memoryBytes() const;
    // Calls f(where, pixels) for each part the record holds (none for a
    // whole one).
    template <class F>
    void EachPart(F&& f) const {
        for (const Part& p : parts_) f(p.at, p.pixels);
    }

private:
    struct Part {
        PixelRect at;
        PictureSnapshot pixels;
    };
    int width_ = 0, height_ = 0;
    uint64_t layer_ = 0;
    uint64_t counterpartLayer_ = 0;
    uint64_t step_ = 0;
    bool whole_ = false;
    bool list_ = false;
    std::vector<Part> parts_;
    KeptPicture kept_;
    // While parts are kept: which tiles are held already.
    std::vector<bool> held_;
    std::vector<LayerSlot> slots_;
};

// Undo and redo lists of at most `limit` records each. A new undo point
// drops the oldest one beyond the limit and clears the redo list (the edit
// that follows it makes the redo pictures unreachable).
class UndoHistory {
public:
    static constexpr size_t kDefaultLimit = 50;
    explicit UndoHistory(size_t limit = kDefaultLimit) : limit_(limit) {}

    void Push(UndoRecord s);
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // Takes the last undo point; `current` (the picture it replaces) goes to
    // the redo list. Precondition: CanUndo().
    UndoRecord Undo(UndoRecord current);
    // Takes the last redo record; `current` goes back to the undo list
    // (the redo list stays), so an undo after a redo returns to it.
    // Precondition: CanRedo().
    UndoRecord Redo(UndoRecord current);
    // The last undo point, without taking it; null when there is none.
    const UndoRecord* Last() const { return undo_.empty() ? nullptr : &undo_.back(); }
    UndoRecord* Last() { return undo_.empty() ? nullptr : &undo_.back(); }
    // The last redo record, without taking it; null when there is none.
    const UndoRecord* LastRedo() const { return redo_.empty() ? nullptr : &redo_.back(); }
    UndoRecord* LastRedo() { return redo_.empty() ? nullptr : &redo_.back(); }
    // Waits until the whole pictures of every record but the last undo
    // point and the last redo record are packed, so that at most those two
    // hold pictures as they were taken (a step that takes another one
    // calls it first).
    void FinishPacking() noexcept;
    // The pixels FinishPacking has still to pack or wait for.
    int64_t PixelsToPack() const;
    void Clear();
    // The undo points of later (steps made after those of this history,
    // from where it stands) follow this history's; their redo list replaces
    // this one's when it has any, else this one's stays. The oldest points
    // beyond the limit are dropped; when later dropped points of its own,
    // none of this history's can be reached any more and it stands where
    // later's bottom is.
    void Append(UndoHistory later);

    size_t UndoCount() const { return undo_.size(); }
    size_t RedoCount() const { return redo_.size(); }
    // Where the history stands: the step of the last undo point; with none,
    // that of the last point dropped beyond the limit, else 0 (the picture
    // as it was when the history began).
    uint64_t Position() const { return undo_.empty() ? bottom_ : undo_.back().step(); }
    size_t MemoryBytes() const;

private:
    void Bound(std::deque<UndoRecord>& list);
    size_t limit_;
    std::deque<UndoRecord> undo_, redo_;
    // The step of the last undo point dropped beyond the limit.
    uint64_t bottom_ = 0;
};

} // namespace tav
