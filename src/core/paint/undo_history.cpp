/*
 * Keeps undo points either as one layer's pixels or as the layer list, and holds them in two
 * bounded deques. A layer's pixels are whole, or tiles of 256 x 16 gathered as an edit goes on. A
 * record of parts grows through Keep before each change, and its held_ flags stop a tile from
 * being captured twice, so each tile holds its first, unchanged pixels. Exchange captures the
 * current pixels as the counterpart and writes the old ones back, spreading the parts over the
 * shared worker pool. UndoHistory moves records between its undo and redo lists, remembers the
 * step of the last dropped undo point as bottom_, and can splice a later history onto this one.
 */
#include "core/paint/undo_history.h"

#include "core/base/parallel_work.h"

#include <algorithm>
#include <cstring>

namespace tav {

// --- undo records -------------------------------------------------------------

UndoRecord UndoRecord::Whole(int width, int height, uint64_t layer) {
    // Parts sets the size and layer; marking it whole then makes Keep ignore later requests and
    // makes Bounds and Areas report the full picture.
    UndoRecord r = Parts(width, height, layer);
    r.whole_ = true;
    r.kept_ = KeptPicture(layer);
    return r;
}

UndoRecord UndoRecord::Parts(int width, int height, uint64_t layer) {
    UndoRecord r;
    r.width_ = width;
    r.height_ = height;
    r.layer_ = layer;
    return r;
}

UndoRecord UndoRecord::Layers(std::vector<LayerSlot> slots, uint64_t current) {
    UndoRecord r;
    r.list_ = true;
    r.layer_ = current;
    r.slots_ = std::move(slots);
    return r;
}

const LayerSlot* UndoRecord::SlotOf(uint64_t id) const {
    for (const LayerSlot& s : slots_)
        if (s.id == id) return &s;
    return nullptr;
}

void UndoRecord::Keep(const Raster32& r, PixelRect area) {
    // A whole record already holds every pixel, and a raster of another size is not the picture
    // the record is of.
    if (whole_ || r.width != width_ || r.height != height_) return;
    area = Intersect(area, {0, 0, width_, height_});
    if (area.empty()) return;
    // This applies only while no tile is held yet; once some tiles are kept, r holds pixels the
    // edit has already changed, and a whole copy taken now would hold those.
    if (parts_.empty() && area.width() == width_ && area.height() == height_) {
        // Every pixel changes: a plain copy of the whole, packed later off
        // the window's thread, is quicker than packing its tiles now.
        UndoRecord whole = Whole(width_, height_, layer_);
        whole.kept_.Take(Picture32::copyOf(r), std::nullopt);
        *this = std::move(whole);
        return;
    }
    // Tile counts round up: a 600-pixel-wide picture has (600 + 255) / 256 = 3 tiles across.
    const int across = (width_ + kTileWidth - 1) / kTileWidth;
    // The flags are made on the first partial Keep, one per tile, row by row.
    if (held_.empty()) held_.assign(size_t(across) * size_t((height_ + kTileHeight - 1) / kTileHeight), false);
    // The range is inclusive of the last touched tile: an area from left 250 to right 260 covers
    // tiles 0 and (260 - 1) / 256 = 1.
    for (int ty = area.top / kTileHeight; ty <= (area.bottom - 1) / kTileHeight; ++ty) {
        for (int tx = area.left / kTileWidth; tx <= (area.right - 1) / kTileWidth; ++tx) {
            const size_t t = size_t(ty) * size_t(across) + size_t(tx);
            if (held_[t]) continue;
            held_[t] = true;
            // Edge tiles are clipped to the picture, so a part may be smaller than 256 x 16; in a
            // 600-wide picture the third tile is 88 wide.
            const PixelRect at = Intersect({tx * kTileWidth, ty * kTileHeight, (tx + 1) * kTileWidth, (ty + 1) * kTileHeight},
                                           {0, 0, width_, height_});
            parts_.push_back({at, PictureSnapshot::capture(r.within(at), layer_)});
        }
    }
}

int64_t UndoRecord::PixelsToKeep(PixelRect area) const {
    area = Intersect(area, {0, 0, width_, height_});
    if (whole_ || area.empty()) return 0;
    // Before any tile is held, the count is the clipped area itself; after that, each tile not yet
    // held counts as a full 256 x 16 = 4096 pixels.
    if (held_.empty()) return int64_t(area.width()) * area.height();
    const int across = (width_ + kTileWidth - 1) / kTileWidth;
    int64_t n = 0;
    for (int ty = area.top / kTileHeight; ty <= (area.bottom - 1) / kTileHeight; ++ty)
        for (int tx = area.left / kTileWidth; tx <= (area.right - 1) / kTileWidth; ++tx)
            if (!held_[size_t(ty) * size_t(across) + size_t(tx)]) n += int64_t(kTileWidth) * kTileHeight;
    return n;
}

void UndoRecord::RestoreArea(const Raster32& r, PixelRect area) const {
    if (r.width != width_ || r.height != height_) return;
    if (whole_) kept_.RestoreArea(r, area);
    for (const Part& p : parts_) {
        const PixelRect a = Intersect(area, p.at);
        if (a.empty()) continue;
        // The area is moved into the part's own coordinates: a part at left 256 and an area
        // starting at 300 give a local left of 44.
        RestoreSnapshotArea(p.pixels, r.within(p.at), {a.left - p.at.left, a.top - p.at.top, a.right - p.at.left, a.bottom - p.at.top});
    }
}

void UndoRecord::restore(const Raster32& out) const {
    if (out.width != width_ || out.height != height_) return;
    if (whole_) kept_.RestoreArea(out, {0, 0, width_, height_});
    for (const Part& p : parts_) p.pixels.restore(out.within(p.at));
}

PixelRect UndoRecord::Bounds() const {
    if (whole_) return {0, 0, width_, height_};
    if (parts_.empty()) return {};
    // The union starts from the first part, so no empty rectangle is needed as a starting value.
    PixelRect b = parts_.front().at;
    for (const Part& p : parts_) {
        b.left = std::min(b.left, p.at.left);
        b.top = std::min(b.top, p.at.top);
        b.right = std::max(b.right, p.at.right);
        b.bottom = std::max(b.bottom, p.at.bottom);
    }
    return b;
}

std::vector<PixelRect> UndoRecord::Areas() const {
    if (whole_) return {{0, 0, width_, height_}};
    std::vector<PixelRect> areas;
    areas.reserve(parts_.size());
    for (const Part& p : parts_) areas.push_back(p.at);
    return areas;
}

UndoRecord UndoRecord::Exchange(const Raster32& r) const {
    UndoRecord c = Parts(width_, height_, layer_);
    // One empty slot per part is made beforehand, so each run writes only its own indices and
    // needs no lock.
    c.parts_.resize(parts_.size());
    // The parts lie apart: the many parts of a large edit (a fill) are
    // exchanged side by side on several threads.
    constexpr int kPartsEach = 64;
    const int n = int(parts_.size());
    // About one run per 64 parts, at least one and no more than the pool's threads: 200 parts give
    // 3 runs and 10 parts give 1.
    const int runs = std::clamp(n / kPartsEach, 1, WorkThreads());
    WorkerPool::Shared().run(runs, [&](int k) {
        // Run k takes the indices from n*k/runs up to n*(k+1)/runs; with n = 200 and 3 runs these
        // are 0–65, 66–132 and 133–199. The 64-bit product keeps n*k from overflowing.
        for (int i = int(int64_t(n) * k / runs); i < int(int64_t(n) * (k + 1) / runs); ++i) {
            const Part& p = parts_[size_t(i)];
            const Raster32 at = r.within(p.at);
            // The capture must come before the restore, so that the counterpart holds this part's
            // pixels as they are now, before the old ones overwrite them.
            c.parts_[size_t(i)] = {p.at, PictureSnapshot::capture(at, layer_)};
            p.pixels.restore(at);
        }
    }, runs);
    return c;
}

size_t UndoRecord::memoryBytes() const {
    // held_ is a vector of bools, counted here as bits, so its capacity is divided by 8 to give
    // bytes.
    size_t n = sizeof(*this) + parts_.capacity() * sizeof(Part) + held_.capacity() / 8 + kept_.memoryBytes();
    // Each snapshot's own size is already in parts_'s capacity times sizeof(Part), so it is
    // subtracted here to count it once.
    for (const Part& p : parts_) n += p.pixels.memoryBytes() - sizeof(PictureSnapshot);
    n += slots_.capacity() * sizeof(LayerSlot);
    for (const LayerSlot& s : slots_) {
        n += s.picture.memoryBytes();
        if (s.parts) n += s.parts->memoryBytes();
    }
    return n;
}

void UndoRecord::Pack() const noexcept {
    kept_.Pack();
    for (const LayerSlot& s : slots_) {
        s.picture.Pack();
        if (s.parts) s.parts->Pack();
    }
}

void UndoRecord::Finish() const noexcept {
    kept_.Finish();
    for (const LayerSlot& s : slots_) {
        s.picture.Finish();
        if (s.parts) s.parts->Finish();
    }
}

int64_t UndoRecord::PixelsToPack() const {
    int64_t n = kept_.PixelsToPack();
    for (const LayerSlot& s : slots_) n += s.picture.PixelsToPack() + (s.parts ? s.parts->PixelsToPack() : 0);
    return n;
}

// --- the history -----------------------------------------------------------------

void UndoHistory::Bound(std::deque<UndoRecord>& list) {
    // Records are dropped from the oldest end. For the undo list, the dropped point's step is
    // remembered as bottom_, so Position still reports where the history stands after undo_
    // empties.
    while (list.size() > limit_) {
        if (&list == &undo_) bottom_ = list.front().step();
        list.pop_front();
    }
}

void UndoHistory::Push(UndoRecord s) {
    undo_.push_back(std::move(s));
    Bound(undo_);
    redo_.clear();
}

UndoRecord UndoHistory::Undo(UndoRecord current) {
    UndoRecord s = std::move(undo_.back());
    undo_.pop_back();
    // The redo list is bounded too; its oldest entries, the redos furthest away, are dropped
    // first.
    redo_.push_back(std::move(current));
    Bound(redo_);
    return s;
}

UndoRecord UndoHistory::Redo(UndoRecord current) {
    UndoRecord s = std::move(redo_.back());
    redo_.pop_back();
    undo_.push_back(std::move(current));
    Bound(undo_);
    return s;
}

void UndoHistory::Append(UndoHistory later) {
    // A later history with no records and no dropped points changes nothing, not even this
    // history's redo list.
    if (later.undo_.empty() && later.redo_.empty() && later.bottom_ == 0) return;
    // A step made later makes this history's redo records unreachable.
    if (!later.undo_.empty() || later.bottom_ != 0) redo_.clear();
    if (later.bottom_ != 0) {
        // later's oldest steps are gone: undo stops where they were.
        undo_.clear();
        bottom_ = later.bottom_;
    }
    for (UndoRecord& r : later.undo_) undo_.push_back(std::move(r));
    Bound(undo_);
    if (!later.redo_.empty()) redo_ = std::move(later.redo_);
}

void UndoHistory::FinishPacking() noexcept {
    for (std::deque<UndoRecord>* list : {&undo_, &redo_})
        for (size_t i = 0; i + 1 < list->size(); ++i) (*list)[i].Finish();
}

int64_t UndoHistory::PixelsToPack() const {
    int64_t n = 0;
    for (const std::deque<UndoRecord>* list : {&undo_, &redo_})
        for (size_t i = 0; i + 1 < list->size(); ++i) n += (*list)[i].PixelsToPack();
    return n;
}

void UndoHistory::Clear() {
    undo_.clear();
    redo_.clear();
    // With bottom_ at 0, Position reports the picture as it was when the history began.
    bottom_ = 0;
}

size_t UndoHistory::MemoryBytes() const {
    size_t n = 0;
    for (auto& s : undo_) n += s.memoryBytes();
    for (auto& s : redo_) n += s.memoryBytes();
    return n;
}

} // namespace tav
