#pragma once
// PatternDocument: a pattern picture as it is edited or looked at, apart
// from the windows that show it. It holds the picture as layers (layer 0
// the background, the others pasted pictures at their positions), the
// selection, the undo and redo history of the current layer (at most 50
// compact snapshots), the modified flag and a revision count, and the
// repeat view's state, which decides where the tools may draw.
//
// In the repeat view the picture as seen is the tiled picture: the face in
// the centre tile, darkened copies of the face as it was on entering around
// it (RepeatCopies). Picture coordinates are then those of the tiled
// picture (Width and Height are its size); the face itself stays the
// background layer, lying at the centre tile, so tools and commands reach it
// where it is seen and nothing is ever drawn on the copies. Undo and redo
// inside the view never reach back before it was entered; after leaving,
// the steps from before and inside the view are one history. No edit step
// may change the face's size in the view: a command that would does one of
// two things while InRepeatView() holds, and never anything else:
//  - it does nothing (inserting or deleting rows or columns, cropping):
//    check InRepeatView() before taking a step;
//  - it works on the face (rotating, resizing): LeaveRepeatView() first
//    (the editor's TfrmEditGraph::LeaveRepeatView also keeps the face where
//    it was on the screen), then its ReplaceStep.
// ReplaceStep refuses a background of another size in the repeat view
// (CoreError, nothing changed), so a command that forgets both fails
// loudly.
//
// Every change of the document passes one gate: it is refused in a
// read-only document, ends the edit in progress, keeps what undo needs to
// give back exactly the document before it (and redo the one after), and
// then sets the modified flag by the one rule below and tells the
// observers. A step that changes pixels in place keeps the tiles it
// changes; a step that changes most of a large layer makes the changed
// layer as a copy and keeps the layer as it was, handed over whole; a step
// that changes a layer's size, place, pixels as a new picture, or the
// layer list (a paste as a layer, a drag, a size by the handles, a merge, a
// delete, a new order) keeps the layer list as it stood with the pixels it
// replaced or removed. What a merged layer covers is part of its pixels
// (layer_merge.h), so it follows every command and undo.
//
// A step costs about what its operation costs, whatever the picture's
// size: a whole picture an undo point keeps is the picture itself, handed
// over as it is (moved, never copied and packed while the designer
// waits), and it is packed compactly on the worker pool afterwards
// (KeptPicture); undo and redo hand pictures back the same way. The long
// parts of a step (making a new picture, copying a layer, unpacking a kept
// one, counting colours) go to the work runner the window installs
// (SetWorkRunner, Work), which runs them off the window's thread with the
// busy cursor and a progress window: they read the document and make
// something of their own, and the document changes only afterwards, on
// the calling thread.
//
// A command changes the document in one edit step: EditStep (the change is
// made on the current layer) or ReplaceStep (the command made a new
// picture, as rotating, resizing or inserting rows does). An editor
// command is thus an edit step around a function of core/paint:
// FillSelection inside EditStep, or a PictureResult (InsertRows,
// RotatePicture...) whose refusal the window shows and whose picture, when
// there is one, goes into ReplaceStep; a refused command takes no step.
//
// The modified flag follows one rule: the document is modified while an
// edit is open and whenever its history stands elsewhere than where the
// picture was last stored (MarkStored; a loaded picture counts as stored),
// so undo and redo back to that point make it unmodified, and a step that
// fell off the bottom of the history keeps it modified for good.
//
// A tool's edit goes on while the pointer moves: BeginEdit opens it (the
// document is marked modified), Touch keeps the parts it is about to change
// before it changes them, RestoreTouched puts parts back (a shape's rubber
// band) and EndEdit makes it one undo point. Each undo point holds only
// what its edit changed. A layer dragged into place is an edit of the same
// kind (BeginLayerDrag, DragLayer, EndEdit): one step however far it goes.
// Every other change of the document (another step, undo, redo, a layer
// command, loading) ends an open edit first, as its release would, so
// nothing a command does can mix with a drag in progress.
//
// Commands and tools work on the current layer at picture coordinates:
// EditCanvas gives the part of the layer's pixels a tool may change (in the
// repeat view only what lies in the centre tile) and where it lies in the
// picture; SelectionOnLayer gives the selection over the layer's pixels.
//
// A document loaded from a bitmap keeps the bitmap (shared, never written)
// as its background until something needs the pixels themselves (drawing,
// undo, merging, the magic wand): a face is a quarter of its 32-bit size in
// 8 bits, and a pattern opened only to be looked at is never converted.
// Making them then (or waiting for ConvertInBackground to) is done in the
// busy state.
//
// A read-only document (a picture that is only looked at) takes no change:
// the gate refuses every edit step, edit, layer command, undo and redo, no
// tool may draw on it and it is never marked modified; loading, the
// selection and the repeat view work as usual.
//
// Observers (the views that paint it, the window that owns it) are told
// what changed and read the rest from the document. A document and its
// observers may be destroyed in either order.

#include <cstddef> // before bitmap.h, which uses size_t
#include "core/codec/bitmap.h"
#include "core/paint/color_count.h"
#include "core/paint/layer_merge.h"
#include "core/paint/picture.h"
#include "core/paint/repeat_view.h"
#include "core/paint/selection.h"
#include "core/paint/undo_history.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tav {

class PatternDocument;

// What a view or a window hears of a document it observes. Each call says
// only what changed; the observer reads the document for the rest.
class PatternDocumentObserver {
public:
    PatternDocumentObserver() = default;
    PatternDocumentObserver(const PatternDocumentObserver&) = delete;
    PatternDocumentObserver& operator=(const PatternDocumentObserver&) = delete;
    // Stops observing.
    virtual ~PatternDocumentObserver();

    // Observes doc (nullptr: nothing) in place of the document observed so
    // far.
    void observe(PatternDocument* doc);
    // The document observed; nullptr when none, also once it is destroyed.
    PatternDocument* observed() const { return observed_; }

    // Pixels changed within area (picture pixels), or anywhere without one.
    virtual void pictureChanged(std::optional<PixelRect> area) {}
    // The picture's size or its layers changed: a new picture, undo or
    // redo, a layer added, moved, merged or removed.
    virtual void pictureReplaced() {}
    // The selection changed; finished is false while it is being dragged.
    virtual void selectionChanged(bool finished) {}
    // The modified flag was set or cleared (each edit step sets it, even
    // when it was set already).
    virtual void modifiedChanged() {}
    virtual void currentLayerChanged() {}

private:
    friend class PatternDocument;
    PatternDocument* observed_ = nullptr;
};

// The picture as the designer sees it: a view of the background itself
// while it is the only layer, else a merged copy held here.
struct MergedPicture {
    Picture32 copy;
    Raster32 raster;
};

class PatternDocument {
public:
    PatternDocument();
    // Observers then observe nothing.
    ~PatternDocument();
    PatternDocument(const PatternDocument&) = delete;
    PatternDocument& operator=(const PatternDocument&) = delete;

    // --- long work -------------------------------------------------------
    // How long work is run (see Work): the window hands it to a thread of
    // the pool while its events go on; by default it runs on the calling
    // thread in the busy state.
    using WorkRunner = std::function<void(const std::string& caption, const std::function<void()>& work)>;
    void SetWorkRunner(WorkRunner runner) { runner_ = std::move(runner); }
    // Runs work, which reads the document and writes only what it makes
    // (a new picture, an undo point's pixels), through the runner when it
    // covers at least kLongWorkPixels pixels, else at once. Throws what
    // work threw.
    static constexpr int64_t kLongWorkPixels = int64_t(1) << 20;
    void Work(const std::string& caption, int64_t pixels, const std::function<void()>& work);

    // --- loading --------------------------------------------------------
    // A new picture (empty: nothing to show): one layer, no selection, an
    // empty history, not modified.
    void SetPicture(Picture32 picture);
    // Likewise from an 8- or 24-bit bitmap, shared and converted when the
    // pixels are first needed; tally, when given, holds its colours
    // (counted while the window was built).
    void SetBitmap(std::shared_ptr<const Bitmap> bitmap, std::optional<ColorTally> tally = std::nullopt);
    // Read-only or not (loading keeps it); see the class comment.
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool ReadOnly() const { return readOnly_; }

    // --- the picture ------------------------------------------------------
    // The picture's size as seen: the background's (also while it is a
    // bitmap), in the repeat view the tiled picture's (FaceWidth and
    // FaceHeight give the face's).
    int Width() const;
    int Height() const;
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width() && y < Height(); }
    // The pixel of the merged picture (0xFFRRGGBB); 0 outside the
    // background. Reads a bitmap background without converting it.
    uint32_t Pixel(int x, int y) const;
    // The current layer's pixels, to draw on (a bitmap background is
    // converted first; in the repeat view the copies keep the face as it
    // was first). Report what was drawn with Changed or, better, draw
    // inside an edit step.
    Raster32 Raster();
    // The current layer's pixels as a rectangle of layer coordinates: (0, 0)
    // to its size, the face's for the background (also while it is a
    // bitmap, without converting it).
    PixelRect CurrentLayerRect() const;
    // The background's own size: the face's (Width and Height are the
    // tiled picture's in the repeat view).
    int FaceWidth() const;
    int FaceHeight() const;
    // Row y of the face as the designer sees it and a save stores it: every
    // layer drawn over the background, cut to the face (0xFFRRGGBB, FaceWidth
    // pixels). The background's own row where it is a 32-bit picture and
    // no layer lies over the row, else the row made in buf (room for
    // FaceWidth pixels). Reads the document only, so bands of rows may be
    // made side by side; no copy of the whole picture is made.
    const uint32_t* FaceRow(int y, uint32_t* buf) const;
    // Every layer drawn onto the background, cut to the background's size
    // (in the repeat view: the face). Throws std::bad_alloc without memory
    // for the copy.
    MergedPicture Merged();
    // The picture as the view shows it, as one picture: Merged, or in the
    // repeat view the tiled picture (RepeatPicture), refused beyond the
    // pattern limits.
    PictureResult SeenPicture();
    // The bitmap that stands for the background until it is converted;
    // nullptr once it is (layer 0's picture is empty until then).
    const Bitmap* BackgroundBitmap() const { return source_.get(); }
    // Starts converting a bitmap background into the pixels edits need, on
    // a thread of the pool, so that the first press on a large face finds
    // them ready (the bitmap still stands for the background until then).
    void ConvertInBackground();

    // --- layers -----------------------------------------------------------
    int LayerCount() const { return int(layers_.size()); }
    const PictureLayer& Layer(int i) const { return layers_.at(size_t(i)); }
    int CurrentLayer() const { return current_; }
    // Indices outside the layers are ignored.
    void SetCurrentLayer(int i);
    // Each layer command below is one step (undo takes it back whole).
    // Adds a layer above the others, which becomes the current one, and
    // returns its index (a paste without a selection adds the pasted
    // picture so). The document gives it its id.
    int AddLayer(PictureLayer layer);
    // Layer i (above the background) takes the picture and position of
    // `layer` (its id stays): a pasted layer sized by its handles.
    void SetLayer(int i, PictureLayer layer);
    // Removes layer i; the layer that takes its index (else the one below)
    // becomes the current one. False, changing nothing, for the background
    // (layer 0) or an index outside the layers.
    bool DeleteLayer(int i);
    // Moves layer `from` to index `to`, the layers between moving by one;
    // the current layer stays current at its new index. The background
    // gives the picture its size and stays at index 0: false, changing
    // nothing, when either index is 0 or outside the layers, or they are
    // equal.
    bool MoveLayer(int from, int to);
    // Merges the selected layers into the lowest of them (the order of
    // MergeSelectedLayers), which becomes the current layer. False,
    // changing nothing, when fewer than two layers are selected.
    bool MergeLayers(std::vector<int> selected);
    // Merges every layer onto the background; one layer remains, current.
    void MergeLayers();

    // --- edit steps ---------------------------------------------------------
    // One edit of the current layer: the undo point of the layer as it
    // stands (of area alone when given, in the layer's pixels), then
    // change(raster) draws on it, then the document is marked modified and
    // its observers repaint. A change must stay inside the area it names.
    // When the area holds most of a large layer, the change is drawn on a
    // copy of the layer, made by the work runner, which then takes the
    // layer's place (the layer as it was goes into the undo point as it
    // is); the change then runs on a thread of the pool, so it touches
    // nothing but the raster it is given. sameColors: the change moves
    // pixels within the area (a mirror), so the colour count stays.
    template <class Change>
    void EditStep(Change&& change);
    template <class Change>
    void EditStep(PixelRect area, Change&& change, bool sameColors = false);
    // One edit that puts a new picture in place of the current layer (its
    // size may differ): undo point, the new picture, modified, repaint. A
    // layer above the background may move by (dx, dy) with it (a crop keeps
    // what it cut where it was), which its undo takes back. In the repeat
    // view a background of another size is refused (CoreError, nothing
    // changed): such a command leaves the view first. sameColors: the new
    // picture holds the same pixels in another order (a turn by quarters, a
    // mirror), so the colour count stays.
    void ReplaceStep(Picture32 picture, int dx = 0, int dy = 0, bool sameColors = false);

    // A drag of the current layer (above the background): BeginLayerDrag
    // opens it, DragLayer puts the layer's corner at (x, y) as the pointer
    // moves, EndEdit makes it one step (none when the layer ends where it
    // began).
    void BeginLayerDrag();
    void DragLayer(int x, int y);

    // An edit that goes on (a stroke, a shape being dragged) on the current
    // layer. BeginEdit opens it and marks the document modified; Touch(area)
    // keeps the layer's pixels in area (layer coordinates) for the undo
    // point before the caller writes them; Changed(area) then tells the
    // observers. RestoreTouched(area) writes back what was kept within area
    // (pixels not touched are unchanged anyway). EndEdit makes the edit one
    // undo point, also when nothing was touched. Any other change of the
    // document ends an open edit first.
    void BeginEdit();
    void Touch(PixelRect area);
    void RestoreTouched(PixelRect area);
    void EndEdit();
    bool Editing() const { return editing_; }

    // The current layer's pixels changed within area (layer coordinates).
    void Changed(PixelRect area);

    // --- where commands and tools work ----------------------------------------
    // The part of the current layer that tools and commands may change: the
    // layer within the picture and, in the repeat view, within the centre
    // tile. raster holds those pixels, (x, y) is the picture pixel of its
    // top-left corner and inLayer where it lies in the layer. A bitmap
    // background is converted first. Only an open edit draws on it, where
    // it has touched (the repeat view's copies keep what it touches).
    struct Canvas {
        Raster32 raster;
        int x = 0, y = 0;
        PixelRect inLayer;
        // A canvas area as an area of the layer (what Touch and Changed take).
        PixelRect InLayer(PixelRect a) const {
            return {a.left + inLayer.left, a.top + inLayer.top, a.right + inLayer.left, a.bottom + inLayer.top};
        }
    };
    Canvas EditCanvas();
    // One edit of the canvas: as EditStep, with area and change(raster) in
    // the canvas's coordinates.
    template <class Change>
    void CanvasStep(PixelRect area, Change&& change, bool sameColors = false);
    // The selection over the current layer's pixels: moved by the layer's
    // position, cut to the layer (and, in the repeat view, the centre tile
    // first). Empty without a selection or where it misses the layer.
    Selection SelectionOnLayer() const;
    // The rectangle of SelectionOnLayer; none when it is empty.
    std::optional<PixelRect> SelectionRectOnLayer() const;
    // The magic wand clicked at picture pixel (x, y): the area of the
    // current layer's pixels it takes, as a selection in picture
    // coordinates. Empty when (x, y) misses the layer.
    Selection WandSelection(int x, int y, WandMode mode);

    // --- undo and redo ---------------------------------------------------------
    // False with nothing to undo (redo). Each gives back exactly the
    // document before (after) its step: pixels, sizes, places and the layer
    // list; the layer it changed becomes the current layer.
    bool Undo();
    bool Redo();
    const UndoHistory& History() const { return history_; }

    // --- modified flag and revision ----------------------------------------------
    bool IsModified() const { return modified_; }
    // The picture as it stands was stored (saved, or an import put it in
    // the library): not modified, and undo and redo come back to it
    // unmodified. Ends an open edit first.
    void MarkStored();
    // Counts the picture changes, for caches of figures derived from it.
    uint64_t Revision() const { return revision_; }
    // The number of distinct colours of the picture as saved (its layers
    // merged; in the repeat view the face). Kept up to date by the parts
    // each edit, undo and redo changes (whole pictures an undo point keeps
    // carry their count), so that a stroke on a large face needs no count
    // of all of it; a count of all of it goes to the work runner.
    size_t DistinctColors();

    // --- selection and the repeat view -----------------------------------------
    const Selection& GetSelection() const { return selection_; }
    bool HasSelection() const { return !selection_.empty(); }
    // finished is false while the selection is being dragged.
    void SetSelection(Selection s, bool finished = true);
    void ClearSelection();
    // Moves the selection's shape to a new top-left corner.
    void MoveSelection(int left, int top, bool finished);
    // The rectangle the rectangle-based commands use (GetSelectionRect).
    std::optional<PixelRect> SelectionRect() const { return GetSelectionRect(selection_, repeat_); }
    // Whether a tool may draw at picture pixel (x, y): not in a read-only
    // document; inside the picture and, in the repeat view, inside the
    // centre tile.
    bool Editable(int x, int y) const { return !readOnly_ && Contains(x, y) && InEditableTile(repeat_, x, y); }
    // The part of the picture tools may change (picture coordinates): the
    // picture, in the repeat view its centre tile.
    PixelRect EditableArea() const;

    // --- the repeat view (左右扩展, 上下扩展, 全部扩展) -------------------------------
    bool InRepeatView() const { return repeat_.on; }
    const RepeatView& Repeat() const { return repeat_; }
    // Enters the repeat view across, down or both (pattern_document_repeat.cpp):
    // the layers are merged onto the face (one step, as the merge command's),
    // which keeps its pixels and lies at the centre tile; the copies are the
    // face as it is now; the tile size is its size; no selection; undo and
    // redo start empty, the history so far put aside. Entering is no step
    // itself. Returns the refusal, nothing changed, when no direction is
    // given; nothing happens while the view is on. Any face may be seen
    // repeated.
    std::string EnterRepeatView(bool across, bool down);
    // Leaves the repeat view (nothing while it is off): the face (a layer
    // pasted in the view merged onto it, one step) is the picture; no
    // selection. The steps from before the view come back, followed by
    // those made in it (when more steps were made in the view than the
    // history keeps, those from before cannot be reached any more).
    void LeaveRepeatView();
    // The copies around the centre tile (empty while the view is off).
    const RepeatCopies& Copies() const { return copies_; }

private:
    friend class PatternDocumentObserver;
    void Loaded();
    // The background's pixels, converted from the bitmap first; the one way
    // to them for whatever may change or replace them. Whatever writes them
    // keeps the repeat view's copies apart first (KeepCopiesApart).
    Raster32 Background();
    // The current layer's pixels (Background for the background), the
    // copies left as they are: for what reads them, and for edits, which
    // keep the copies apart where they write (Touch).
    Raster32 Pixels();
    // Pixels of layer i are about to be written within area (layer
    // coordinates), or replaced whole without one: the repeat view's
    // copies, which read the face, keep what they need of it first.
    // Throws std::bad_alloc without memory for that, nothing changed.
    void KeepCopiesApart(int i, std::optional<PixelRect> area = std::nullopt);

    // --- edit steps (pattern_document_steps.cpp) ------------------------------
    // One edit of the current layer's pixels within area (layer
    // coordinates): see EditStep.
    void LayerStep(PixelRect area, const std::function<void(const Raster32&)>& change, bool sameColors);
    // The same drawn on a copy of the layer that then takes its place.
    void CopyStep(PixelRect area, const std::function<void(const Raster32&)>& change, bool sameColors);
    // The picture of layer i handed over as it is into `into` (made for
    // it), the background's with its tally; the layer holds none then.
    void HandOver(int i, KeptPicture& into) noexcept;

    // --- the gate -----------------------------------------------------------
    // Whether a change may begin: false in a read-only document; else the
    // edit in progress is ended first.
    bool Admit();
    // The layer list as it stands, with copies of the pixels of the layers
    // at the indices `replaced` (a step is about to replace or remove them)
    // and, when drawnOn is a layer's index, its pixels under `areas` (a
    // step is about to draw there, as a merge onto the background does).
    UndoRecord KeepLayers(const std::vector<int>& replaced, int drawnOn = -1, const std::vector<PixelRect>& areas = {});
    // A step was made: r, kept before it, is its undo point; the modified
    // flag follows. A step of the layer list has made its current layer
    // current first, for its redo.
    void Commit(UndoRecord r, bool told = false);
    // The modified flag by its rule, told to the observers (when they were
    // told already, as an edit's beginning tells them, only if it changed).
    void FollowHistory(bool told = false);
    // Where the history stands (UndoHistory::Position); in the repeat view,
    // before a step in it, where the history put aside stands.
    uint64_t HistoryPosition() const;

    // The pixels at the parts of `was` (a record of pixels) changed from
    // those `was` holds to those its layer holds now: when it is of the
    // background, the background's tally, when there is one, counts the
    // first out and the second in; a whole record ends the tally.
    // is, when given, is a record of the same parts holding the pixels the
    // layer holds now, which are then read from it (an undo's record: in
    // runs, without reading the picture).
    void Retally(const UndoRecord& was, const UndoRecord* is = nullptr);
    // Puts the undo record r (the last of a list) back into the document
    // and tells the observers; take(counterpart) takes r from its list,
    // handing the document as it was to the other list, and returns r.
    // Without memory for what it needs, the document and r stay as they
    // were.
    void Restore(UndoRecord& r, const std::function<UndoRecord(UndoRecord)>& take);
    // The pictures r keeps whole, held (no longer packed) and, where they
    // are packed, unpacked by the work runner: by slot (a whole record:
    // the first). Empty where r keeps none or holds it as taken.
    std::vector<Picture32> Unpacked(UndoRecord& r);
    // The picture kept in k: the one unpacked, else the one taken.
    static Picture32 Given(KeptPicture& k, Picture32& unpacked) noexcept;
    // The layer list as it stands, with room for the pictures of the layers
    // that putting the layer-list record r back replaces or removes, and
    // the parts it draws on.
    UndoRecord LayersCounterpart(const UndoRecord& r);
    // Puts the layer-list record r back (the observers are not told): its
    // layers in its order at its places, their pixels from r where it kept
    // them (unpacked: as Unpacked gave them); the pictures it replaces or
    // removes go into counterpart (LayersCounterpart).
    void RestoreLayers(UndoRecord& r, UndoRecord& counterpart, std::vector<Picture32>& unpacked);
    // Tells the observers that the current layer's pixels changed within
    // area (layer coordinates), or anywhere; the tally is left as it is
    // (an edit, undo and redo keep it up to date themselves).
    void NotifyPixels(PixelRect area);
    void NotifyPixels();
    // A layer area as the picture area observers are told of.
    PixelRect InPicture(PixelRect layerArea) const;
    // Moves every layer by (dx, dy): the background to the centre tile on
    // entering the repeat view, back on leaving.
    void ShiftLayers(int dx, int dy);
    // The index of the layer with that id; -1 when none has it.
    int LayerIndex(uint64_t id) const;
    // The layers were added, removed, reordered or replaced: layer
    // `current` becomes the current one and the observers hear of both.
    void LayersRearranged(int current);
    void NotifyModified();
    void NotifyReplaced();
    template <class Call>
    void Notify(Call&& call);

    WorkRunner runner_;
    std::vector<PictureLayer> layers_;
    std::shared_ptr<const Bitmap> source_;
    int current_ = 0;
    uint64_t lastLayerId_ = 0;
    Selection selection_;
    RepeatView repeat_;
    RepeatCopies copies_;
    UndoHistory history_;
    // While the repeat view is on: the history from before it.
    UndoHistory historyAside_;
    bool modified_ = false;
    // The history's position where the picture was last stored.
    uint64_t storedAt_ = 0;
    uint64_t lastStep_ = 0;
    bool readOnly_ = false;
    uint64_t revision_ = 0;
    // The edit that goes on, while editing_: parts of the current layer's
    // pixels, or the layer list before a layer drag.
    bool editing_ = false;
    UndoRecord edit_;
    // The colours of the background, once counted (DistinctColors).
    std::optional<ColorTally> tally_;
    // The background bitmap being converted on the pool (ConvertInBackground).
    struct Conversion;
    std::unique_ptr<Conversion> conversion_;
    std::vector<PatternDocumentObserver*> observers_;
};

template <class Change>
void PatternDocument::EditStep(Change&& change) {
    EditStep(PixelRect{0, 0, INT32_MAX, INT32_MAX}, std::forward<Change>(change));
}

template <class Change>
void PatternDocument::EditStep(PixelRect area, Change&& change, bool sameColors) {
    LayerStep(area, [&](const Raster32& layer) { change(layer); }, sameColors);
}

template <class Change>
void PatternDocument::CanvasStep(PixelRect area, Change&& change, bool sameColors) {
    if (!Admit()) return;
    const Canvas c = EditCanvas();
    area = Intersect(area, {0, 0, c.raster.width, c.raster.height});
    const PixelRect in = c.inLayer;
    LayerStep(c.InLayer(area), [&](const Raster32& layer) { change(layer.within(in)); }, sameColors);
}

template <class Call>
void PatternDocument::Notify(Call&& call) {
    // An observer may stop observing (or another start) while it is told:
    // the ones that still observe when their turn comes are called.
    const std::vector<PatternDocumentObserver*> now = observers_;
    for (PatternDocumentObserver* o : now)
        if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) call(*o);
}

} // namespace tav
