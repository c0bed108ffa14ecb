// The edit steps of a pattern document and its undo and redo: what each
// step keeps, and how kept pictures are handed back.
#include "core/paint/pattern_document.h"

#include "core/base/errors.h"
#include "core/base/ui.h"

#include <stdexcept>

namespace tav {

namespace {

int64_t PixelsOf(int width, int height) { return int64_t(width) * int64_t(height); }

// Whether a step over area of a layer of `pixels` pixels is drawn on a
// copy of the layer: the area holds most of a large layer, whose tiles
// would cost more to keep than a copy of the layer costs to make.
bool OnACopy(PixelRect area, int64_t pixels) {
    return pixels >= PatternDocument::kLongWorkPixels && 2 * PixelsOf(area.width(), area.height()) >= pixels;
}

} // namespace

void PatternDocument::Work(const std::string& caption, int64_t pixels, const std::function<void()>& work) {
    if (pixels < kLongWorkPixels) {
        work();
    } else if (runner_) {
        runner_(caption, work);
    } else {
        const BusyGuard busy;
        work();
    }
}

void PatternDocument::HandOver(int i, KeptPicture& into) noexcept {
    std::optional<ColorTally> tally;
    if (i == 0) tally.swap(tally_);
    into.Take(std::move(layers_[size_t(i)].picture), std::move(tally));
}

// --- edit steps --------------------------------------------------------------------

void PatternDocument::ReplaceStep(Picture32 picture, int dx, int dy, bool sameColors) {
    if (!Admit()) return;
    if (repeat_.on && current_ == 0 && (picture.width() != FaceWidth() || picture.height() != FaceHeight()))
        throw CoreError("重复显示时不能改变图形大小, 请先退出重复显示.");
    // The picture the undo point keeps is the background's own pixels.
    if (current_ == 0) Background();
    UndoRecord before = KeepLayers({});
    LayerSlot& slot = before.Slots()[size_t(current_)];
    slot.picture = KeptPicture(slot.id);
    std::optional<ColorTally> stays = sameColors && current_ == 0 ? tally_ : std::nullopt;
    KeepCopiesApart(current_);
    Work("正在整理撤销记录 ...", history_.PixelsToPack(), [this] { history_.FinishPacking(); });
    // Nothing fails from here on.
    HandOver(current_, slot.picture);
    PictureLayer& l = layers_[size_t(current_)];
    if (current_ != 0) l.x += dx, l.y += dy;
    l.picture = std::move(picture);
    if (current_ == 0) tally_ = std::move(stays);
    Commit(std::move(before));
    NotifyReplaced();
}

void PatternDocument::LayerStep(PixelRect area, const std::function<void(const Raster32&)>& change, bool sameColors) {
    if (!Admit()) return;
    const PixelRect layer = CurrentLayerRect();
    area = Intersect(area, layer);
    if (OnACopy(area, PixelsOf(layer.width(), layer.height()))) {
        CopyStep(area, change, sameColors);
        return;
    }
    BeginEdit();
    if (!editing_) return;
    Touch(area);
    change(Pixels());
    NotifyPixels(area);
    EndEdit();
}

void PatternDocument::CopyStep(PixelRect area, const std::function<void(const Raster32&)>& change, bool sameColors) {
    const Raster32 now = Pixels();
    const int64_t pixels = PixelsOf(now.width, now.height);
    Picture32 copy;
    Work("正在修改图形 ...", pixels + history_.PixelsToPack(), [&] {
        history_.FinishPacking();
        copy = Picture32::copyOf(now);
        change(copy.raster());
    });
    UndoRecord before = UndoRecord::Whole(now.width, now.height, layers_[size_t(current_)].id);
    std::optional<ColorTally> stays = sameColors && current_ == 0 ? tally_ : std::nullopt;
    KeepCopiesApart(current_);
    // Nothing fails from here on.
    HandOver(current_, before.Kept());
    layers_[size_t(current_)].picture = std::move(copy);
    if (current_ == 0) tally_ = std::move(stays);
    Commit(std::move(before));
    NotifyPixels(area);
}

void PatternDocument::BeginEdit() {
    if (!Admit()) return;
    const Raster32 r = Pixels();
    edit_ = UndoRecord::Parts(r.width, r.height, layers_[size_t(current_)].id);
    editing_ = true;
    FollowHistory();
}

void PatternDocument::Touch(PixelRect area) {
    if (!editing_ || edit_.layerList()) return;
    area = Intersect(area, CurrentLayerRect());
    if (area.empty()) return;
    KeepCopiesApart(current_, area);
    const Raster32 r = Pixels();
    Work("正在整理撤销记录 ...", edit_.PixelsToKeep(area), [&] { edit_.Keep(r, area); });
}

void PatternDocument::RestoreTouched(PixelRect area) {
    if (!editing_ || edit_.layerList()) return;
    edit_.RestoreArea(Pixels(), area);
    NotifyPixels(area);
}

void PatternDocument::EndEdit() {
    if (!editing_) return;
    editing_ = false;
    UndoRecord r = std::move(edit_);
    edit_ = UndoRecord();
    if (r.layerList()) {
        // A layer dragged back to where it began changed nothing.
        const PictureLayer& l = layers_[size_t(current_)];
        const LayerSlot* was = r.SlotOf(l.id);
        if (was && was->x == l.x - layers_[0].x && was->y == l.y - layers_[0].y) {
            FollowHistory();
            return;
        }
    } else {
        Retally(r);
    }
    // The observers heard of the flag when the edit began.
    Commit(std::move(r), true);
}

void PatternDocument::Commit(UndoRecord r, bool told) {
    // Undo and redo make current the layer each side of the step had
    // current, whichever is current when they come.
    if (r.layerList()) r.SetCurrentLayers(r.layer(), layers_[size_t(current_)].id);
    r.SetStep(++lastStep_);
    r.Pack();
    history_.Push(std::move(r));
    FollowHistory(told);
}

// --- undo and redo -------------------------------------------------------------------

std::vector<Picture32> PatternDocument::Unpacked(UndoRecord& r) {
    std::vector<KeptPicture*> kept;
    if (r.whole()) kept.push_back(&r.Kept());
    for (LayerSlot& s : r.Slots()) kept.push_back(&s.picture);
    int64_t pixels = history_.PixelsToPack();
    for (KeptPicture* k : kept) {
        k->Hold();
        if (!k->empty() && !k->AsTaken()) pixels += PixelsOf(k->width(), k->height());
    }
    std::vector<Picture32> out(kept.size());
    Work("正在恢复图形 ...", pixels, [&] {
        history_.FinishPacking();
        for (size_t i = 0; i < kept.size(); ++i)
            if (!kept[i]->empty() && !kept[i]->AsTaken()) out[i] = kept[i]->Copy();
    });
    return out;
}

Picture32 PatternDocument::Given(KeptPicture& k, Picture32& unpacked) noexcept {
    return unpacked.empty() ? k.Release() : std::move(unpacked);
}

void PatternDocument::Restore(UndoRecord& r, const std::function<UndoRecord(UndoRecord)>& take) {
    if (r.layerList()) {
        std::vector<Picture32> unpacked = Unpacked(r);
        UndoRecord now = LayersCounterpart(r);
        now.SetCurrentLayers(r.counterpartLayer(), r.layer());
        now.SetStep(r.step());
        // The background's parts as they are now, for its tally.
        const LayerSlot* drawn = now.SlotOf(layers_[0].id);
        const std::shared_ptr<const UndoRecord> was = drawn ? drawn->parts : nullptr;
        const uint64_t current = r.layer();
        RestoreLayers(r, now, unpacked);
        now.Pack();
        take(std::move(now));
        if (was) Retally(*was);
        LayersRearranged(std::max(0, LayerIndex(current)));
        return;
    }
    // Pixels of a layer that has the record's size and place ever since
    // its step.
    const int i = LayerIndex(r.layer());
    if (i < 0) throw std::logic_error("undo point of a layer the picture does not hold");
    SetCurrentLayer(i);
    const Raster32 raster = Pixels();
    if (raster.width != r.width() || raster.height != r.height())
        throw std::logic_error("undo point of another size than its layer");
    if (r.whole()) {
        std::vector<Picture32> unpacked = Unpacked(r);
        UndoRecord now = UndoRecord::Whole(r.width(), r.height(), r.layer());
        now.SetStep(r.step());
        KeepCopiesApart(i);
        // Nothing fails from here on.
        std::optional<ColorTally> tally = r.Kept().TakeTally();
        HandOver(i, now.Kept());
        layers_[size_t(i)].picture = Given(r.Kept(), unpacked[0]);
        if (i == 0) tally_ = std::move(tally);
        now.Pack();
        take(std::move(now));
        NotifyPixels();
        return;
    }
    // Tiles exchanged in place, each read while it is at hand.
    for (const PixelRect& at : r.Areas()) KeepCopiesApart(i, at);
    UndoRecord now = r.Exchange(raster);
    now.SetStep(r.step());
    Retally(now, &r);
    const PixelRect b = r.Bounds();
    take(std::move(now));
    if (!b.empty()) NotifyPixels(b);
}

UndoRecord PatternDocument::LayersCounterpart(const UndoRecord& r) {
    std::vector<int> replaced;
    int drawnOn = -1;
    std::vector<PixelRect> areas;
    for (size_t i = 0; i < layers_.size(); ++i) {
        const LayerSlot* then = r.SlotOf(layers_[i].id);
        if (!then || !then->picture.empty()) replaced.push_back(int(i));
        if (then && then->parts) {
            // The same parts, as they are now.
            drawnOn = int(i);
            areas = then->parts->Areas();
        }
    }
    // The pictures replaced or removed are handed over as they are.
    if (!replaced.empty() && replaced.front() == 0) Background();
    UndoRecord now = KeepLayers({}, drawnOn, areas);
    for (int i : replaced) {
        now.Slots()[size_t(i)].picture = KeptPicture(layers_[size_t(i)].id);
        KeepCopiesApart(i);
    }
    return now;
}

void PatternDocument::RestoreLayers(UndoRecord& r, UndoRecord& counterpart, std::vector<Picture32>& unpacked) {
    for (const LayerSlot& slot : r.Slots()) {
        if (slot.picture.empty() && LayerIndex(slot.id) < 0) throw std::logic_error("undo point of a layer the picture does not hold");
        if (slot.parts) {
            const PictureLayer& l = layers_[size_t(LayerIndex(slot.id))];
            const Raster32 now = l.id == layers_[0].id ? Background() : l.picture.raster();
            if (now.width != slot.parts->width() || now.height != slot.parts->height())
                throw std::logic_error("undo point of another size than its layer");
        }
    }
    std::vector<PictureLayer> next;
    next.reserve(r.Slots().size());
    // Nothing fails from here on: the pictures replaced or removed go into
    // the counterpart, r's take their places.
    for (size_t i = 0; i < layers_.size(); ++i)
        if (!counterpart.Slots()[i].picture.empty()) HandOver(int(i), counterpart.Slots()[i].picture);
    const int bx = layers_[0].x, by = layers_[0].y;
    for (size_t k = 0; k < r.Slots().size(); ++k) {
        LayerSlot& slot = r.Slots()[k];
        PictureLayer l;
        l.id = slot.id;
        l.x = slot.x + bx;
        l.y = slot.y + by;
        if (!slot.picture.empty()) {
            // (A background replaced was converted from its bitmap by
            // LayersCounterpart.)
            if (slot.id == layers_[0].id) tally_ = slot.picture.TakeTally();
            l.picture = Given(slot.picture, unpacked[k]);
        } else {
            l.picture = std::move(layers_[size_t(LayerIndex(slot.id))].picture);
        }
        if (slot.parts) slot.parts->restore(l.picture.raster());
        next.push_back(std::move(l));
    }
    layers_ = std::move(next);
}

bool PatternDocument::Undo() {
    if (!Admit()) return false;
    UndoRecord* last = history_.Last();
    if (!last) return false;
    Restore(*last, [&](UndoRecord now) { return history_.Undo(std::move(now)); });
    FollowHistory();
    return true;
}

bool PatternDocument::Redo() {
    if (!Admit()) return false;
    UndoRecord* last = history_.LastRedo();
    if (!last) return false;
    Restore(*last, [&](UndoRecord now) { return history_.Redo(std::move(now)); });
    FollowHistory();
    return true;
}

} // namespace tav
