/*
 * Holds a pattern's layers, background first, and tells observers of every change to them. The
 * background may stay a loaded Bitmap (source_) until its pixels are needed; Background converts
 * it then, taking over a conversion already started by ConvertInBackground. Layer changes pass
 * through Admit, which ends an open edit; KeepLayers builds the undo record before a change, and
 * Commit stores it after. Pixel and picture notices bump revision_. In the repeat view, copies_
 * gives the pixels around the centre tile and is kept apart before the background is written.
 */
#include "core/paint/pattern_document.h"

#include "core/base/errors.h"
#include "core/base/parallel_work.h"
#include "core/base/ui.h"
#include "core/paint/picture_bitmap.h"

#include <atomic>
#include <cstring>
#include <numeric>
#include <stdexcept>

namespace tav {

// --- observers -----------------------------------------------------------------

PatternDocumentObserver::~PatternDocumentObserver() { observe(nullptr); }

// Observing another document first leaves the old one's list, and observing the same document
// again adds no second entry.
void PatternDocumentObserver::observe(PatternDocument* doc) {
    if (doc == observed_) return;
    if (observed_) std::erase(observed_->observers_, this);
    observed_ = doc;
    if (doc) doc->observers_.push_back(this);
}

// Members in this order: the work ends (it waits for its task) before the
// picture it writes goes.
struct PatternDocument::Conversion {
    Picture32 picture;
    // Set by the worker after picture is filled. Background reads it only to choose the busy
    // state; the wait on work is what hands the picture over.
    std::atomic<bool> done{false};
    std::unique_ptr<ParallelWork> work;
};

// A new document starts with one empty background layer at index 0.
PatternDocument::PatternDocument() { layers_.push_back({}); }

// Observers that outlive the document are unlinked, so their later observe(nullptr) leaves the
// freed list alone.
PatternDocument::~PatternDocument() {
    for (PatternDocumentObserver* o : observers_) o->observed_ = nullptr;
}

// --- loading ---------------------------------------------------------------------

void PatternDocument::SetPicture(Picture32 picture) {
    // An open edit is dropped without a commit. A running conversion of the previous bitmap is
    // ended before the layers go, since its destructor waits for the task.
    editing_ = false;
    conversion_.reset();
    // Copies that read the face stop before it goes.
    copies_ = {};
    layers_.clear();
    // The picture becomes the background at (0, 0) with id 0, and source_ is cleared so the face
    // is read from it.
    layers_.push_back({std::move(picture), 0, 0, {}});
    source_.reset();
    Loaded();
}

void PatternDocument::SetBitmap(std::shared_ptr<const Bitmap> bitmap, std::optional<ColorTally> tally) {
    editing_ = false;
    conversion_.reset();
    copies_ = {};
    layers_.clear();
    // The background stays an empty picture; the face is read from the bitmap until Background
    // converts it.
    layers_.push_back({});
    source_ = std::move(bitmap);
    Loaded();
    // Set after Loaded, which resets the tally, so a tally given with the bitmap survives.
    tally_ = std::move(tally);
}

void PatternDocument::Loaded() {
    current_ = 0;
    tally_.reset();
    selection_ = {};
    repeat_ = {};
    history_.Clear();
    historyAside_.Clear();
    modified_ = false;
    // A loaded picture is the one stored.
    storedAt_ = HistoryPosition();
    // Observers hear of the cleared selection as finished, then of the replaced picture, then of
    // the modified flag.
    Notify([](PatternDocumentObserver& o) { o.selectionChanged(true); });
    NotifyReplaced();
    NotifyModified();
}

// --- the picture -------------------------------------------------------------------

int PatternDocument::FaceWidth() const { return source_ ? source_->width : layers_[0].picture.width(); }
int PatternDocument::FaceHeight() const { return source_ ? source_->height : layers_[0].picture.height(); }

// In the repeat view a face counts three times across and/or down. A 100x50 face repeated across
// only gives Width 300 and Height 50.
int PatternDocument::Width() const { return FaceWidth() * (repeat_.on && repeat_.across ? 3 : 1); }
int PatternDocument::Height() const { return FaceHeight() * (repeat_.on && repeat_.down ? 3 : 1); }

uint32_t PatternDocument::Pixel(int x, int y) const {
    // A point outside the picture reads as 0.
    if (!Contains(x, y)) return 0;
    // Beside the centre tile of the repeat view: the copies.
    if (!InEditableTile(repeat_, x, y)) return copies_.at(x % FaceWidth(), y % FaceHeight());
    // Layers are searched from the top down. The first whose rectangle holds the point and covers
    // it there gives the pixel; otherwise the background shows.
    for (size_t i = layers_.size(); i-- > 1;) {
        const PictureLayer& l = layers_[i];
        const int lx = x - l.x, ly = y - l.y;
        if (l.picture.raster().contains(lx, ly) && l.covers(lx, ly)) return l.picture.raster().at(lx, ly);
    }
    const int fx = x - layers_[0].x, fy = y - layers_[0].y;
    // A bitmap not yet converted is read pixel by pixel through RasterPixel.
    return source_ ? RasterPixel(source_->pixel(fx, fy)) : layers_[0].picture.raster().at(fx, fy);
}

// Converts the source bitmap on one pool thread. The task holds its own shared_ptr to the bitmap,
// so clearing source_ leaves its input alive.
void PatternDocument::ConvertInBackground() {
    if (!source_ || conversion_) return;
    conversion_ = std::make_unique<Conversion>();
    conversion_->work = std::make_unique<ParallelWork>(
        1, [c = conversion_.get(), b = source_](int) {
            c->picture = BitmapPicture(*b);
            c->done = true;
        }, 1);
}

// Turns the face into the background's pixels on first need and drops the bitmap; after that the
// background picture is the face.
Raster32 PatternDocument::Background() {
    if (source_) {
        // Pixels still to be made or waited for (the first press on a large
        // face made just before): a second or more, in the busy state.
        std::optional<BusyGuard> busy;
        // The busy state shows only when no conversion was started or it has not finished.
        if (!conversion_ || !conversion_->done) busy.emplace();
        bool converted = false;
        if (conversion_) {
            try {
                // The wait joins the worker before its picture is moved in. If it throws, the
                // picture is converted on this thread below.
                conversion_->work->wait();
                layers_[0].picture = std::move(conversion_->picture);
                converted = true;
            } catch (const std::exception&) {
                // No thread took it: it is done here.
            }
            conversion_.reset();
        }
        if (!converted) layers_[0].picture = BitmapPicture(*source_);
        source_.reset();
    }
    return layers_[0].picture.raster();
}

// Acts only for the background, and only while the repeat copies still share the face's pixels.
// Before those pixels are written, the copies get pixels of their own: of just the area when it
// covers part of the face, else of the whole face.
void PatternDocument::KeepCopiesApart(int i, std::optional<PixelRect> area) {
    if (i != 0 || !copies_.SharesItsFace()) return;
    // The background's pixels are the face's.
    if (area) {
        const PixelRect a = Intersect(*area, {0, 0, FaceWidth(), FaceHeight()});
        if (a.empty()) return;
        // A 10x10 area on a 100x100 face keeps only that part apart. An area covering the whole
        // face falls through to a whole copy.
        if (a.width() < FaceWidth() || a.height() < FaceHeight()) {
            copies_.KeepApart(a);
            return;
        }
    }
    // All of it: made by the work runner while the copies are painted as
    // they are.
    RepeatCopies kept;
    Work("正在保留重复显示的副本 ...", int64_t(FaceWidth()) * FaceHeight(), [&] { kept = copies_.Kept(); });
    copies_ = std::move(kept);
}

// The raster to write into: the copies are kept apart from the current layer first. Pixels gives
// the same raster without that step.
Raster32 PatternDocument::Raster() {
    KeepCopiesApart(current_);
    return Pixels();
}

Raster32 PatternDocument::Pixels() {
    return current_ == 0 ? Background() : layers_[size_t(current_)].picture.raster();
}

PixelRect PatternDocument::CurrentLayerRect() const {
    if (current_ == 0) return {0, 0, FaceWidth(), FaceHeight()};
    const Picture32& p = layers_[size_t(current_)].picture;
    return {0, 0, p.width(), p.height()};
}

// With only the background, its raster is returned and no copy is made. Otherwise a copy of it
// gets each layer drawn over at the layer's offset from the background's corner.
MergedPicture PatternDocument::Merged() {
    const Raster32 background = Background();
    if (layers_.size() == 1) return {Picture32(), background};
    MergedPicture m{Picture32::copyOf(background), {}};
    m.raster = m.copy.raster();
    for (size_t i = 1; i < layers_.size(); ++i)
        DrawLayer(m.raster, layers_[i], layers_[i].x - layers_[0].x, layers_[i].y - layers_[0].y);
    return m;
}

// Fills buf (FaceWidth values) with face row y and returns it. When no bitmap is the source and no
// layer reaches row y, it returns the background's own row without a copy.
const uint32_t* PatternDocument::FaceRow(int y, uint32_t* buf) const {
    const PictureLayer& background = layers_[0];
    const int w = FaceWidth();
    const Raster32 line{buf, w, 1, w};
    const auto covered = [&] {
        for (size_t i = 1; i < layers_.size(); ++i) {
            const PictureLayer& l = layers_[i];
            const int ly = l.y - background.y;
            if (y >= ly && y < ly + l.picture.height()) return true;
        }
        return false;
    };
    if (source_) {
        // Drawing the bitmap at -y puts its row y on the one-row line; for y = 5, bitmap row 5
        // lands at line row 0.
        DrawBitmap(line, 0, -y, *source_);
    } else {
        if (!covered()) return background.picture.raster().row(y);
        std::memcpy(buf, background.picture.raster().row(y), size_t(w) * sizeof(uint32_t));
    }
    // Layer positions are taken from the background's corner.
    for (size_t i = 1; i < layers_.size(); ++i) {
        const PictureLayer& l = layers_[i];
        // Each layer is also shifted up by y, so only its part on row y lands on the line.
        DrawLayer(line, l, l.x - background.x, l.y - background.y - y);
    }
    return buf;
}

PictureResult PatternDocument::SeenPicture() {
    MergedPicture m = Merged();
    // Without repeat, the merged copy is moved out, or the background raster is copied when Merged
    // made no copy.
    if (!repeat_.on) return {m.copy.empty() ? Picture32::copyOf(m.raster) : std::move(m.copy), ""};
    return RepeatPicture(m.raster, copies_, repeat_);
}

// --- layers ------------------------------------------------------------------------

void PatternDocument::SetCurrentLayer(int i) {
    // An index out of range, or the current one, changes nothing; otherwise the open edit ends
    // before the switch.
    if (i < 0 || i >= LayerCount() || i == current_) return;
    EndEdit();
    current_ = i;
    Notify([](PatternDocumentObserver& o) { o.currentLayerChanged(); });
}

int PatternDocument::AddLayer(PictureLayer layer) {
    // Refused while read-only, returning the current index unchanged. The new layer gets the next
    // id from the counter and becomes the top, current layer.
    if (!Admit()) return current_;
    UndoRecord before = KeepLayers({});
    layer.id = ++lastLayerId_;
    layers_.push_back(std::move(layer));
    current_ = LayerCount() - 1;
    Commit(std::move(before));
    LayersRearranged(current_);
    return current_;
}

void PatternDocument::BeginLayerDrag() {
    // The background cannot be dragged. The layer list is kept as the edit's undo point, and
    // editing_ keeps the document marked modified until the edit ends.
    if (current_ == 0 || !Admit()) return;
    edit_ = KeepLayers({});
    editing_ = true;
    FollowHistory();
}

void PatternDocument::DragLayer(int x, int y) {
    // Moves the layer only within a drag whose kept record is a layer list.
    if (!editing_ || !edit_.layerList()) return;
    PictureLayer& l = layers_[size_t(current_)];
    if (l.x == x && l.y == y) return;
    l.x = x;
    l.y = y;
    NotifyReplaced();
}

// Shifts every layer, the background included, so their places relative to one another stay; there
// is no notice and no undo point.
void PatternDocument::ShiftLayers(int dx, int dy) {
    for (PictureLayer& l : layers_) {
        l.x += dx;
        l.y += dy;
    }
}

void PatternDocument::SetLayer(int i, PictureLayer layer) {
    // The background cannot be replaced. The new layer takes the old one's id, and the old picture
    // is kept whole in the undo record.
    if (i <= 0 || i >= LayerCount() || !Admit()) return;
    UndoRecord before = KeepLayers({i});
    layer.id = layers_[size_t(i)].id;
    layers_[size_t(i)] = std::move(layer);
    Commit(std::move(before));
    NotifyReplaced();
}

int PatternDocument::LayerIndex(uint64_t id) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].id == id) return int(i);
    return -1;
}

void PatternDocument::LayersRearranged(int current) {
    current_ = current;
    NotifyReplaced();
    Notify([](PatternDocumentObserver& o) { o.currentLayerChanged(); });
}

bool PatternDocument::DeleteLayer(int i) {
    if (i <= 0 || i >= LayerCount() || !Admit()) return false;
    UndoRecord before = KeepLayers({i});
    const uint64_t current = layers_[size_t(current_)].id;
    layers_.erase(layers_.begin() + i);
    // The current layer is followed by id. If it survives, it stays current at its new index;
    // otherwise the layer now at i becomes current, or the top one. With four layers, deleting the
    // current layer 3 gives min(3, 2) = 2.
    const int stays = LayerIndex(current);
    current_ = stays >= 0 ? stays : std::min(i, LayerCount() - 1);
    Commit(std::move(before));
    LayersRearranged(current_);
    return true;
}

bool PatternDocument::MoveLayer(int from, int to) {
    if (from <= 0 || to <= 0 || from >= LayerCount() || to >= LayerCount() || from == to || !Admit()) return false;
    UndoRecord before = KeepLayers({});
    const uint64_t current = layers_[size_t(current_)].id;
    const auto at = [this](int i) { return layers_.begin() + i; };
    // With A B C D, moving 1 to 3 rotates B past D, giving A C D B; moving 3 to 1 rotates D before
    // B, giving A D B C.
    if (from < to) std::rotate(at(from), at(from + 1), at(to + 1));
    else std::rotate(at(to), at(from), at(from + 1));
    current_ = LayerIndex(current);
    Commit(std::move(before));
    LayersRearranged(current_);
    return true;
}

bool PatternDocument::MergeLayers(std::vector<int> selected) {
    // The selection is normalised as MergeSelectedLayers normalises it, so the undo record keeps
    // exactly the layers the merge touches.
    std::erase_if(selected, [&](int i) { return i < 0 || i >= LayerCount(); });
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    if (selected.size() < 2 || !Admit()) return false;
    // The lowest selected layer is drawn on, the others go: all are kept;
    // of the background only what the layers drawn onto it cover.
    UndoRecord before;
    if (selected[0] == 0) {
        std::vector<PixelRect> areas;
        for (size_t k = 1; k < selected.size(); ++k) {
            const PictureLayer& l = layers_[size_t(selected[k])];
            // Each upper layer's rectangle in background coordinates; only these parts of the
            // background go into the record.
            areas.push_back({l.x - layers_[0].x, l.y - layers_[0].y, l.x - layers_[0].x + l.picture.width(),
                             l.y - layers_[0].y + l.picture.height()});
        }
        before = KeepLayers({selected.begin() + 1, selected.end()}, 0, areas);
    } else {
        before = KeepLayers(selected);
    }
    MergeSelectedLayers(layers_, selected);
    // When the background was drawn on, the colour tally swaps the counts of the kept parts for
    // the pixels now there.
    if (const LayerSlot* drawn = before.SlotOf(layers_[0].id); drawn && drawn->parts) Retally(*drawn->parts);
    // The merged layer sits at the lowest selected index.
    current_ = selected[0];
    Commit(std::move(before));
    LayersRearranged(current_);
    return true;
}

// Selects every index, so all layers merge into the background.
void PatternDocument::MergeLayers() {
    std::vector<int> all(layers_.size());
    std::iota(all.begin(), all.end(), 0);
    MergeLayers(std::move(all));
}

// --- the gate ------------------------------------------------------------------------

bool PatternDocument::Admit() {
    // Refused while read-only; an open edit is ended first so its undo point comes before the new
    // one.
    if (readOnly_) return false;
    EndEdit();
    return true;
}

// Builds a layer-list undo record with one slot per layer: its id and its position relative to the
// background's corner. A layer in replaced gets its whole picture copied, and layer drawnOn gets
// only the areas copied. Reading the background converts a bitmap face first.
UndoRecord PatternDocument::KeepLayers(const std::vector<int>& replaced, int drawnOn, const std::vector<PixelRect>& areas) {
    std::vector<LayerSlot> slots;
    slots.reserve(layers_.size());
    for (size_t i = 0; i < layers_.size(); ++i) {
        const bool keep = std::find(replaced.begin(), replaced.end(), int(i)) != replaced.end();
        const bool drawn = int(i) == drawnOn;
        const Raster32 pixels = keep || drawn ? (i == 0 ? Background() : layers_[i].picture.raster()) : Raster32{};
        const PictureLayer& l = layers_[i];
        LayerSlot slot{l.id, l.x - layers_[0].x, l.y - layers_[0].y, {}, nullptr};
        if (keep) {
            slot.picture = KeptPicture(l.id);
            Work("正在整理撤销记录 ...", int64_t(pixels.width) * pixels.height,
                 [&] { slot.picture.Take(Picture32::copyOf(pixels), std::nullopt); });
        }
        if (drawn) {
            auto parts = std::make_shared<UndoRecord>(UndoRecord::Parts(pixels.width, pixels.height, l.id));
            int64_t kept = 0;
            for (const PixelRect& a : areas) {
                // The copies are kept apart for each area before its pixels are read, since the
                // background will change there.
                KeepCopiesApart(int(i), a);
                kept += int64_t(a.width()) * a.height();
            }
            Work("正在整理撤销记录 ...", kept, [&] {
                for (const PixelRect& a : areas) parts->Keep(pixels, a);
            });
            slot.parts = std::move(parts);
        }
        slots.push_back(std::move(slot));
    }
    return UndoRecord::Layers(std::move(slots), layers_[size_t(current_)].id);
}

void PatternDocument::FollowHistory(bool told) {
    const bool was = modified_;
    // Modified means not read-only, and either an edit is open or the history has moved from the
    // stored position. With told set, observers hear only when the flag flips.
    modified_ = !readOnly_ && (editing_ || HistoryPosition() != storedAt_);
    if (!told || modified_ != was) NotifyModified();
}

uint64_t PatternDocument::HistoryPosition() const {
    const uint64_t at = history_.Position();
    // In the repeat view, while the main history is at position 0, historyAside_'s position stands
    // in for it.
    return repeat_.on && at == 0 ? historyAside_.Position() : at;
}

// Layer coordinates to picture coordinates: on a layer at (30, 20), the layer's (0, 0) is the
// picture's (30, 20).
PixelRect PatternDocument::InPicture(PixelRect a) const {
    const PictureLayer& l = layers_[size_t(current_)];
    return {a.left + l.x, a.top + l.y, a.right + l.x, a.bottom + l.y};
}

void PatternDocument::Retally(const UndoRecord& was, const UndoRecord* is) {
    // Only part records of the background adjust the tally; a whole replacement drops it to be
    // counted again.
    if (!tally_ || was.layerList() || was.layer() != layers_[0].id) return;
    if (was.whole()) {
        tally_.reset();
        return;
    }
    // The old parts are subtracted. Then is's parts are added, or, without is, the background's
    // current pixels in the same areas.
    was.EachPart([&](PixelRect, const PictureSnapshot& pixels) { tally_->Add(pixels, -1); });
    if (is) {
        is->EachPart([&](PixelRect, const PictureSnapshot& pixels) { tally_->Add(pixels, 1); });
        return;
    }
    const Raster32 raster = Background();
    std::vector<Raster32> parts;
    for (const PixelRect& at : was.Areas()) parts.push_back(raster.within(at));
    tally_->Add(parts, 1);
}

size_t PatternDocument::DistinctColors() {
    // With pasted layers the face's rows are made one by one, never copied
    // whole.
    const int64_t pixels = int64_t(FaceWidth()) * FaceHeight();
    if (layers_.size() > 1) {
        ColorTally t;
        Work("正在统计颜色 ...", pixels, [&] {
            t = ColorTally::Of(FaceHeight(), FaceWidth(), [this](int y, uint32_t* buf) { return FaceRow(y, buf); });
        });
        return t.Distinct();
    }
    // With the background alone, the tally is cached until pixels change outside an edit or a
    // whole replacement drops it.
    if (!tally_) {
        ColorTally t;
        Work("正在统计颜色 ...", pixels,
             [&] { t = source_ ? ColorTally::Of(*source_) : ColorTally::Of(layers_[0].picture.raster()); });
        tally_ = std::move(t);
    }
    return tally_->Distinct();
}

void PatternDocument::Changed(PixelRect area) {
    // Pixels written outside an edit leave the tally behind.
    if (!editing_) tally_.reset();
    NotifyPixels(area);
}

void PatternDocument::NotifyPixels(PixelRect area) {
    // The area is cut to the current layer. Covering all of it counts as a whole-picture change;
    // otherwise observers get the rectangle in picture coordinates.
    const PixelRect all = CurrentLayerRect();
    area = Intersect(area, all);
    if (area.empty()) return;
    if (area.width() == all.width() && area.height() == all.height()) {
        NotifyPixels();
        return;
    }
    ++revision_;
    const PixelRect shown = InPicture(area);
    Notify([&](PatternDocumentObserver& o) { o.pictureChanged(shown); });
}

void PatternDocument::NotifyPixels() {
    ++revision_;
    Notify([](PatternDocumentObserver& o) { o.pictureChanged(std::nullopt); });
}

// --- where commands and tools work ----------------------------------------------------

PixelRect PatternDocument::EditableArea() const {
    PixelRect a{0, 0, Width(), Height()};
    // In the repeat view only the centre tile is editable.
    if (repeat_.on) a = Intersect(a, CentreTile(repeat_));
    return a;
}

PatternDocument::Canvas PatternDocument::EditCanvas() {
    const Raster32 r = Pixels();
    const PictureLayer& l = layers_[size_t(current_)];
    const PixelRect e = EditableArea();
    // The editable area in layer coordinates, cut to the layer. For a layer 50 wide at x 10 and
    // editable columns 0 to 100, this gives layer columns 0 to 50 at picture x 10. Without
    // overlap, a zero-size raster at the layer's corner is returned.
    const PixelRect in = Intersect({e.left - l.x, e.top - l.y, e.right - l.x, e.bottom - l.y}, {0, 0, r.width, r.height});
    if (in.empty()) return {Raster32{r.bits, 0, 0, r.stride}, l.x, l.y, {}};
    return {r.within(in), l.x + in.left, l.y + in.top, in};
}

Selection PatternDocument::SelectionOnLayer() const {
    const std::optional<PixelRect> rect = SelectionRect();
    if (!rect) return {};
    const PictureLayer& l = layers_[size_t(current_)];
    const PixelRect box = selection_.box;
    // What is kept of the selection's box, in picture coordinates.
    const PixelRect kept = Intersect(*rect, InPicture(CurrentLayerRect()));
    if (kept.empty()) return {};
    Selection s;
    s.box = {kept.left - l.x, kept.top - l.y, kept.right - l.x, kept.bottom - l.y};
    if (!selection_.mask.empty()) {
        s.mask.resize(size_t(kept.width()) * size_t(kept.height()));
        for (int y = kept.top; y < kept.bottom; ++y)
            for (int x = kept.left; x < kept.right; ++x)
                s.mask[size_t(y - kept.top) * size_t(kept.width()) + size_t(x - kept.left)] =
                    selection_.mask[size_t(y - box.top) * size_t(box.width()) + size_t(x - box.left)];
    }
    return s;
}

std::optional<PixelRect> PatternDocument::SelectionRectOnLayer() const {
    const Selection s = SelectionOnLayer();
    if (s.empty()) return std::nullopt;
    return s.box;
}

Selection PatternDocument::WandSelection(int x, int y, WandMode mode) {
    const PictureLayer& l = layers_[size_t(current_)];
    // The wand reads the current layer's pixels at the point moved into layer coordinates; the
    // result's box is moved back to picture coordinates.
    Selection s = MagicWandSelection(Pixels(), x - l.x, y - l.y, mode);
    if (s.empty()) return s;
    s.box = {s.box.left + l.x, s.box.top + l.y, s.box.right + l.x, s.box.bottom + l.y};
    return s;
}

// --- modified flag -----------------------------------------------------------------------

void PatternDocument::MarkStored() {
    // An open edit is ended first, so the stored position is taken after it.
    EndEdit();
    storedAt_ = HistoryPosition();
    FollowHistory();
}

void PatternDocument::NotifyModified() {
    Notify([](PatternDocumentObserver& o) { o.modifiedChanged(); });
}

void PatternDocument::NotifyReplaced() {
    ++revision_;
    Notify([](PatternDocumentObserver& o) { o.pictureReplaced(); });
}

// --- selection ---------------------------------------------------------------------------

void PatternDocument::SetSelection(Selection s, bool finished) {
    selection_ = std::move(s);
    Notify([&](PatternDocumentObserver& o) { o.selectionChanged(finished); });
}

void PatternDocument::ClearSelection() {
    if (selection_.empty()) return;
    SetSelection({});
}

void PatternDocument::MoveSelection(int left, int top, bool finished) {
    PixelRect& b = selection_.box;
    // Keeps the box's size and any mask; only its corner moves.
    b = {left, top, left + b.width(), top + b.height()};
    Notify([&](PatternDocumentObserver& o) { o.selectionChanged(finished); });
}

} // namespace tav
