#include "core/paint/pattern_document.h"

#include "core/base/errors.h"
#include "core/base/parallel_work.h"
#include "core/paint/picture_bitmap.h"

#include <cstring>
#include <numeric>

namespace tav {

// --- observers -----------------------------------------------------------------

PatternDocumentObserver::~PatternDocumentObserver() { observe(nullptr); }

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
    std::unique_ptr<ParallelWork> work;
};

PatternDocument::PatternDocument() { layers_.push_back({}); }

PatternDocument::~PatternDocument() {
    for (PatternDocumentObserver* o : observers_) o->observed_ = nullptr;
}

// --- loading ---------------------------------------------------------------------

void PatternDocument::SetPicture(Picture32 picture) {
    editing_ = false;
    conversion_.reset();
    layers_.clear();
    layers_.push_back({std::move(picture), 0, 0, {}});
    source_.reset();
    Loaded();
}

void PatternDocument::SetBitmap(std::shared_ptr<const Bitmap> bitmap, std::optional<ColorTally> tally) {
    editing_ = false;
    conversion_.reset();
    layers_.clear();
    layers_.push_back({});
    source_ = std::move(bitmap);
    Loaded();
    tally_ = std::move(tally);
}

void PatternDocument::Loaded() {
    current_ = 0;
    tally_.reset();
    selection_ = {};
    repeat_ = {};
    copies_ = {};
    history_.Clear();
    historyAside_.Clear();
    modified_ = false;
    storedAt_.reset();
    Notify([](PatternDocumentObserver& o) { o.selectionChanged(true); });
    NotifyReplaced();
}

// --- the picture -------------------------------------------------------------------

int PatternDocument::FaceWidth() const { return source_ ? source_->width : layers_[0].picture.width(); }
int PatternDocument::FaceHeight() const { return source_ ? source_->height : layers_[0].picture.height(); }

int PatternDocument::Width() const { return FaceWidth() * (repeat_.on && repeat_.across ? 3 : 1); }
int PatternDocument::Height() const { return FaceHeight() * (repeat_.on && repeat_.down ? 3 : 1); }

uint32_t PatternDocument::Pixel(int x, int y) const {
    if (!Contains(x, y)) return 0;
    // Beside the centre tile of the repeat view: the copies.
    if (!InEditableTile(repeat_, x, y)) return copies_.at(x % FaceWidth(), y % FaceHeight());
    for (size_t i = layers_.size(); i-- > 1;) {
        const PictureLayer& l = layers_[i];
        const int lx = x - l.x, ly = y - l.y;
        if (l.picture.raster().contains(lx, ly) && l.covers(lx, ly)) return l.picture.raster().at(lx, ly);
    }
    const int fx = x - layers_[0].x, fy = y - layers_[0].y;
    return source_ ? RasterPixel(source_->pixel(fx, fy)) : layers_[0].picture.raster().at(fx, fy);
}

void PatternDocument::ConvertInBackground() {
    if (!source_ || conversion_) return;
    conversion_ = std::make_unique<Conversion>();
    conversion_->work = std::make_unique<ParallelWork>(
        1, [c = conversion_.get(), b = source_](int) { c->picture = BitmapPicture(*b); }, 1);
}

Raster32 PatternDocument::Background() {
    if (source_) {
        bool converted = false;
        if (conversion_) {
            try {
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

Raster32 PatternDocument::Raster() {
    return current_ == 0 ? Background() : layers_[size_t(current_)].picture.raster();
}

PixelRect PatternDocument::CurrentLayerRect() const {
    if (current_ == 0) return {0, 0, FaceWidth(), FaceHeight()};
    const Picture32& p = layers_[size_t(current_)].picture;
    return {0, 0, p.width(), p.height()};
}

MergedPicture PatternDocument::Merged() {
    const Raster32 background = Background();
    if (layers_.size() == 1) return {Picture32(), background};
    MergedPicture m{Picture32::copyOf(background), {}};
    m.raster = m.copy.raster();
    for (size_t i = 1; i < layers_.size(); ++i)
        DrawLayer(m.raster, layers_[i], layers_[i].x - layers_[0].x, layers_[i].y - layers_[0].y);
    return m;
}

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
        DrawBitmap(line, 0, -y, *source_);
    } else {
        if (!covered()) return background.picture.raster().row(y);
        std::memcpy(buf, background.picture.raster().row(y), size_t(w) * sizeof(uint32_t));
    }
    // Layer positions are taken from the background's corner.
    for (size_t i = 1; i < layers_.size(); ++i) {
        const PictureLayer& l = layers_[i];
        DrawLayer(line, l, l.x - background.x, l.y - background.y - y);
    }
    return buf;
}

PictureResult PatternDocument::SeenPicture() {
    MergedPicture m = Merged();
    if (!repeat_.on) return {m.copy.empty() ? Picture32::copyOf(m.raster) : std::move(m.copy), ""};
    return RepeatPicture(m.raster, copies_, repeat_);
}

// --- layers ------------------------------------------------------------------------

void PatternDocument::SetCurrentLayer(int i) {
    if (i < 0 || i >= LayerCount() || i == current_) return;
    EndEdit();
    current_ = i;
    Notify([](PatternDocumentObserver& o) { o.currentLayerChanged(); });
}

int PatternDocument::AddLayer(PictureLayer layer) {
    if (readOnly_) return current_;
    EndEdit();
    layer.id = ++lastLayerId_;
    layers_.push_back(std::move(layer));
    current_ = LayerCount() - 1;
    NotifyReplaced();
    Notify([](PatternDocumentObserver& o) { o.currentLayerChanged(); });
    return current_;
}

void PatternDocument::SetLayerPosition(int i, int x, int y) {
    if (readOnly_) return;
    EndEdit();
    PictureLayer& l = layers_.at(size_t(i));
    l.x = x;
    l.y = y;
    NotifyReplaced();
}

void PatternDocument::ShiftLayers(int dx, int dy) {
    for (PictureLayer& l : layers_) {
        l.x += dx;
        l.y += dy;
    }
}

void PatternDocument::SetLayer(int i, PictureLayer layer) {
    if (readOnly_ || i <= 0 || i >= LayerCount()) return;
    EndEdit();
    layer.id = layers_[size_t(i)].id;
    layers_[size_t(i)] = std::move(layer);
    SetModified(true);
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
    if (readOnly_ || i <= 0 || i >= LayerCount()) return false;
    EndEdit();
    const uint64_t removed = layers_[size_t(i)].id, current = layers_[size_t(current_)].id;
    layers_.erase(layers_.begin() + i);
    history_.ForgetLayer(removed);
    const int stays = LayerIndex(current);
    SetModified(true);
    LayersRearranged(stays >= 0 ? stays : std::min(i, LayerCount() - 1));
    return true;
}

bool PatternDocument::MoveLayer(int from, int to) {
    if (readOnly_ || from <= 0 || to <= 0 || from >= LayerCount() || to >= LayerCount() || from == to) return false;
    EndEdit();
    const uint64_t current = layers_[size_t(current_)].id;
    const auto at = [this](int i) { return layers_.begin() + i; };
    if (from < to) std::rotate(at(from), at(from + 1), at(to + 1));
    else std::rotate(at(to), at(from), at(from + 1));
    SetModified(true);
    LayersRearranged(LayerIndex(current));
    return true;
}

bool PatternDocument::MergeLayers(std::vector<int> selected) {
    std::erase_if(selected, [&](int i) { return i < 0 || i >= LayerCount(); });
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    if (readOnly_ || selected.size() < 2) return false;
    EndEdit();
    if (selected[0] == 0) {
        Background();
        tally_.reset();
    }
    std::vector<uint64_t> mergedAway;
    for (size_t k = 1; k < selected.size(); ++k) mergedAway.push_back(layers_[size_t(selected[k])].id);
    MergeSelectedLayers(layers_, selected);
    for (uint64_t id : mergedAway) history_.ForgetLayer(id);
    LayersRearranged(selected[0]);
    return true;
}

void PatternDocument::MergeLayers() {
    std::vector<int> all(layers_.size());
    std::iota(all.begin(), all.end(), 0);
    MergeLayers(std::move(all));
}

// --- edit steps --------------------------------------------------------------------

void PatternDocument::ReplaceStep(Picture32 picture, int dx, int dy) {
    if (readOnly_) return;
    EndEdit();
    if (repeat_.on && current_ == 0 && (picture.width() != FaceWidth() || picture.height() != FaceHeight()))
        throw CoreError("重复显示时不能改变图形大小, 请先退出重复显示.");
    PictureLayer& l = layers_[size_t(current_)];
    PushStep(UndoRecord(PictureSnapshot::capture(Raster(), l.id), l.x, l.y));
    if (current_ == 0) {
        source_.reset();
        tally_.reset();
    } else {
        l.x += dx, l.y += dy;
    }
    l.picture = std::move(picture);
    modified_ = true;
    NotifyModified();
    NotifyReplaced();
}

void PatternDocument::BeginEdit() {
    if (readOnly_) return;
    EndEdit();
    const Raster32 r = Raster();
    const PictureLayer& l = layers_[size_t(current_)];
    edit_ = UndoRecord::Parts(r.width, r.height, l.id, l.x, l.y);
    editing_ = true;
    modified_ = true;
    NotifyModified();
}

void PatternDocument::Touch(PixelRect area) {
    if (editing_) edit_.Keep(Raster(), area);
}

void PatternDocument::RestoreTouched(PixelRect area) {
    if (!editing_) return;
    edit_.RestoreArea(Raster(), area);
    NotifyPixels(area);
}

void PatternDocument::EndEdit() {
    if (!editing_) return;
    editing_ = false;
    Retally(edit_);
    PushStep(std::move(edit_));
    edit_ = UndoRecord();
}

void PatternDocument::PushStep(UndoRecord r) {
    r.SetStep(++lastStep_);
    history_.Push(std::move(r));
}

uint64_t PatternDocument::HistoryPosition() const {
    const uint64_t at = history_.Position();
    return repeat_.on && at == 0 ? historyAside_.Position() : at;
}

PixelRect PatternDocument::InPicture(PixelRect a) const {
    const PictureLayer& l = layers_[size_t(current_)];
    return {a.left + l.x, a.top + l.y, a.right + l.x, a.bottom + l.y};
}

void PatternDocument::Retally(const UndoRecord& was) {
    if (!tally_ || current_ != 0) return;
    if (was.whole()) {
        tally_.reset();
        return;
    }
    const Raster32 raster = Raster();
    was.EachPart([&](PixelRect at, const PictureSnapshot& pixels) {
        tally_->Add(pixels, -1);
        tally_->Add(raster.within(at), 1);
    });
}

size_t PatternDocument::DistinctColors() {
    // With pasted layers the face's rows are made one by one, never copied
    // whole.
    if (layers_.size() > 1)
        return ColorTally::Of(FaceHeight(), FaceWidth(), [this](int y, uint32_t* buf) { return FaceRow(y, buf); }).Distinct();
    if (!tally_) tally_ = source_ ? ColorTally::Of(*source_) : ColorTally::Of(layers_[0].picture.raster());
    return tally_->Distinct();
}

void PatternDocument::Changed(PixelRect area) {
    // Pixels written outside an edit leave the tally behind.
    if (!editing_) tally_.reset();
    NotifyPixels(area);
}

void PatternDocument::Changed() {
    if (!editing_) tally_.reset();
    NotifyPixels();
}

void PatternDocument::NotifyPixels(PixelRect area) {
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
    if (repeat_.on) a = Intersect(a, CentreTile(repeat_));
    return a;
}

PatternDocument::Canvas PatternDocument::EditCanvas() {
    const Raster32 r = Raster();
    const PictureLayer& l = layers_[size_t(current_)];
    const PixelRect e = EditableArea();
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
    Selection s = MagicWandSelection(Raster(), x - l.x, y - l.y, mode);
    if (s.empty()) return s;
    s.box = {s.box.left + l.x, s.box.top + l.y, s.box.right + l.x, s.box.bottom + l.y};
    return s;
}

// --- undo and redo -------------------------------------------------------------------

void PatternDocument::Restore(const UndoRecord& r, const std::function<UndoRecord(UndoRecord)>& take) {
    PictureLayer& l = layers_[size_t(current_)];
    const Raster32 raster = Raster();
    if (!r.whole() && raster.width == r.width() && raster.height == r.height()) {
        // Parts of a layer of the record's size: exchanged in place, each
        // part read while it is at hand.
        UndoRecord now = r.Exchange(raster, l.x, l.y);
        now.SetStep(r.step());
        Retally(now);
        const PixelRect b = r.Bounds();
        take(std::move(now));
        if (!b.empty()) NotifyPixels(b);
        return;
    }
    // The counterpart is whole here: it ends the tally.
    UndoRecord now = Counterpart(r);
    now.SetStep(r.step());
    Retally(now);
    const UndoRecord back = take(std::move(now));
    if (!back.whole()) return; // parts of a layer of another size: nothing fits
    if (current_ > 0) {
        // A pasted layer goes back where it was (a crop moves it); the
        // background stays where it lies.
        l.x = back.x();
        l.y = back.y();
    }
    // A picture of the same size is restored in place: no new memory.
    if (l.picture.width() != back.width() || l.picture.height() != back.height())
        l.picture = Picture32::allocate(back.width(), back.height());
    back.restore(l.picture.raster());
    NotifyReplaced();
}

UndoRecord PatternDocument::Counterpart(const UndoRecord& r) {
    const PictureLayer& l = layers_[size_t(current_)];
    return r.Counterpart(Raster(), l.x, l.y);
}

bool PatternDocument::Undo() {
    if (readOnly_) return false;
    EndEdit();
    const UndoRecord* last = history_.Last();
    if (!last) return false;
    SetCurrentLayer(LayerIndex(last->layer()));
    Restore(*last, [&](UndoRecord now) { return history_.Undo(std::move(now)); });
    ModifiedSinceStored();
    return true;
}

bool PatternDocument::Redo() {
    if (readOnly_) return false;
    EndEdit();
    const UndoRecord* last = history_.LastRedo();
    if (!last) return false;
    SetCurrentLayer(LayerIndex(last->layer()));
    Restore(*last, [&](UndoRecord now) { return history_.Redo(std::move(now)); });
    ModifiedSinceStored();
    return true;
}

// --- modified flag -----------------------------------------------------------------------

void PatternDocument::SetModified(bool modified) {
    modified_ = modified && !readOnly_;
    if (modified_) storedAt_.reset();
    NotifyModified();
}

void PatternDocument::MarkStored() {
    storedAt_ = HistoryPosition();
    SetModified(false);
}

void PatternDocument::ModifiedSinceStored() {
    if (!storedAt_) return;
    modified_ = HistoryPosition() != *storedAt_;
    NotifyModified();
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
    b = {left, top, left + b.width(), top + b.height()};
    Notify([&](PatternDocumentObserver& o) { o.selectionChanged(finished); });
}

} // namespace tav
