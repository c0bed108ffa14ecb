// The pattern document against a small model that keeps whole pictures.
// Random sequences of every kind of change (tools through the controller,
// the selection's commands and every paste, whole-picture commands, layers
// pasted, dragged, sized, merged, deleted and reordered, the repeat view,
// saves, and runs of undo and redo past the history's limit) are applied to
// a document; after each the model checks every pixel of every layer, their
// sizes, places and order, the face as a save stores it, its colour count,
// the modified flag, that an unmodified document shows the face last
// stored and, in the repeat view, the copies around the centre tile. The
// model keeps each state a step left behind, so undo and redo must give
// back exactly those states; a change that the history did not record is
// caught by the first undo after it. A failing sequence is shrunk to the
// shortest one that still fails before it is reported.
//
// TAVRIN_MODEL_SEEDS sets how many random sequences run (the sanitizer pass
// runs more).
#include "core/base/errors.h"
#include "core/paint/document_commands.h"
#include "core/paint/pattern_document.h"
#include "core/paint/tool_controller.h"
#include "core/paint/view_mouse.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace tav {
namespace {

// A few colours, as the editor's palette gives them.
constexpr uint32_t kColors[] = {0xFFFFFFFFu, 0xFF000000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF808000u};
uint32_t ColorOf(uint32_t r) { return kColors[r % std::size(kColors)]; }

// --- the model's view of a document ---------------------------------------------

struct LayerState {
    int x = 0, y = 0, w = 0, h = 0; // place from the background's corner
    std::vector<uint32_t> px;
    bool operator==(const LayerState&) const = default;
};

// The layers as the designer sees and saves them. Which layer is current is
// not part of it: choosing one is no step, and undo makes the layer its
// step changed current.
struct DocState {
    std::vector<LayerState> layers;
    int current = 0;
    bool operator==(const DocState& o) const { return layers == o.layers; }
};

DocState Capture(const PatternDocument& doc) {
    DocState s;
    const PictureLayer& bg = doc.Layer(0);
    for (int i = 0; i < doc.LayerCount(); ++i) {
        const PictureLayer& l = doc.Layer(i);
        LayerState ls{l.x - bg.x, l.y - bg.y, l.picture.width(), l.picture.height(), {}};
        const Raster32 r = l.picture.raster();
        for (int y = 0; y < r.height; ++y) ls.px.insert(ls.px.end(), r.row(y), r.row(y) + r.width);
        s.layers.push_back(std::move(ls));
    }
    s.current = doc.CurrentLayer();
    return s;
}

// The face as the designer sees it, worked out from the layers alone.
std::vector<uint32_t> FaceOf(const DocState& s) {
    const LayerState& bg = s.layers[0];
    std::vector<uint32_t> face = bg.px;
    for (size_t i = 1; i < s.layers.size(); ++i) {
        const LayerState& l = s.layers[i];
        for (int y = 0; y < l.h; ++y)
            for (int x = 0; x < l.w; ++x) {
                const int fx = l.x + x, fy = l.y + y;
                const uint32_t v = l.px[size_t(y) * size_t(l.w) + size_t(x)];
                if (fx >= 0 && fy >= 0 && fx < bg.w && fy < bg.h && CoversPixel(v)) face[size_t(fy) * size_t(bg.w) + size_t(fx)] = v;
            }
    }
    return face;
}

size_t DistinctOf(const std::vector<uint32_t>& face) {
    std::vector<uint32_t> c;
    for (uint32_t v : face) c.push_back(v & 0xFFFFFFu);
    std::sort(c.begin(), c.end());
    return size_t(std::unique(c.begin(), c.end()) - c.begin());
}

std::string Describe(const DocState& s) {
    std::ostringstream o;
    for (size_t i = 0; i < s.layers.size(); ++i) {
        const LayerState& l = s.layers[i];
        o << (int(i) == s.current ? "*" : "") << "L" << i << "@" << l.x << "," << l.y << " " << l.w << "x" << l.h << ";";
    }
    return o.str();
}

// --- operations ---------------------------------------------------------------------

enum class OpKind {
    Stroke, Shape, Fill, Spray, Eraser,
    RectSelect, Lasso, Wand, MoveSelection,
    FillSelection, ClearSelection, Crop, PasteInto, PasteTransparent, StretchInto, PasteAsLayer,
    InsertRows, InsertColumns, DeleteRows, Mirror, Rotate, Scale, CanvasSize, HangingLines, ClearAll,
    DragLayer, SizeLayer, Merge, MergeAll, DeleteLayer, MoveLayer, PickLayer,
    EnterRepeat, LeaveRepeat, Save, UndoRun, RedoRun,
    Count
};

const char* NameOf(OpKind k) {
    static const char* names[] = {"Stroke", "Shape", "Fill", "Spray", "Eraser", "RectSelect", "Lasso", "Wand",
                                  "MoveSelection", "FillSelection", "ClearSelection", "Crop", "PasteInto",
                                  "PasteTransparent", "StretchInto", "PasteAsLayer", "InsertRows", "InsertColumns",
                                  "DeleteRows", "Mirror", "Rotate", "Scale", "CanvasSize", "HangingLines", "ClearAll",
                                  "DragLayer", "SizeLayer", "Merge", "MergeAll", "DeleteLayer", "MoveLayer",
                                  "PickLayer", "EnterRepeat", "LeaveRepeat", "Save", "UndoRun", "RedoRun"};
    return names[int(k)];
}

struct Op {
    OpKind kind;
    uint32_t a = 0, b = 0, c = 0, d = 0, e = 0;
};

std::string Describe(const std::vector<Op>& ops) {
    std::ostringstream o;
    for (const Op& op : ops) o << NameOf(op.kind) << "(" << op.a << "," << op.b << "," << op.c << "," << op.d << "," << op.e << ") ";
    return o.str();
}

// A small picture of random colours.
Picture32 RandomPicture(uint32_t seed, int maxSide) {
    std::mt19937 r(seed);
    const int w = 1 + int(r() % uint32_t(maxSide)), h = 1 + int(r() % uint32_t(maxSide));
    Picture32 p = Picture32::allocate(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.raster().at(x, y) = ColorOf(r() % 3 == 0 ? r() : seed);
    return p;
}

// A point in or just beside the picture as seen.
int Coord(uint32_t r, int extent) { return int(r % uint32_t(extent + 2)) - 1; }

// The pointer at picture pixel (x, y), the view at 400 %.
ViewPointer At(int x, int y, PointerButton b = PointerButton::Left, LayerHandle h = LayerHandle::None) {
    return {x, y, x * 4 + 2, y * 4 + 2, b, h};
}

void Drag(ViewMouse& mouse, const std::vector<std::pair<int, int>>& points, LayerHandle handle = LayerHandle::None) {
    mouse.Press(At(points[0].first, points[0].second, PointerButton::Left, handle));
    for (size_t i = 1; i < points.size(); ++i) mouse.Move(At(points[i].first, points[i].second));
    mouse.Release(At(points.back().first, points.back().second));
}

// --- the model ------------------------------------------------------------------------

struct Entry {
    DocState state;
    uint64_t id;
};

// Undo and redo lists of whole states, as the document's history should
// behave: at most 50 each, a new step clears redo, the oldest step beyond
// the limit is dropped and leaves its id as the bottom.
struct ModelHistory {
    std::deque<Entry> undo, redo;
    uint64_t bottom = 0;
    void Bound(std::deque<Entry>& list, bool isUndo) {
        while (list.size() > UndoHistory::kDefaultLimit) {
            if (isUndo) bottom = list.front().id;
            list.pop_front();
        }
    }
    void Push(Entry e) {
        undo.push_back(std::move(e));
        Bound(undo, true);
        redo.clear();
    }
    uint64_t Position() const { return undo.empty() ? bottom : undo.back().id; }
    bool Empty() const { return undo.empty() && redo.empty() && bottom == 0; }
};

// What a run went through, so that a run that reaches nothing fails.
struct Reached {
    size_t steps = 0, undone = 0, redone = 0, layered = 0, repeated = 0, stored = 0;
};

class Model {
public:
    explicit Model(PatternDocument& doc) : doc_(doc), tools_(doc), state_(Capture(doc)), stored_(FaceOf(state_)) {
        mouse_.SetDocument(&doc);
    }

    const Reached& reached() const { return reached_; }

    // Applies op to the document and checks the outcome; the failure, if any.
    std::optional<std::string> Step(const Op& op) {
        try {
            Apply(op);
        } catch (const std::exception& e) {
            return std::string("threw: ") + e.what();
        }
        return Check();
    }

private:
    uint64_t Position() const {
        return doc_.InRepeatView() && history_.undo.empty() && history_.bottom == 0 ? aside_.Position() : history_.Position();
    }

    // A change that may take a step: the state before it goes onto the
    // model's undo list when the document's history took one; a change of
    // the state without a step is a change outside the history.
    template <class F>
    void Change(F&& f) {
        const DocState before = state_;
        const uint64_t at = doc_.History().Position();
        const size_t count = doc_.History().UndoCount();
        bool refused = false;
        try {
            f();
        } catch (const CoreError&) {
            refused = true; // a size change in the repeat view: nothing may change
        }
        state_ = Capture(doc_);
        const bool stepped = doc_.History().Position() != at || doc_.History().UndoCount() != count;
        if (refused && (stepped || !(state_ == before))) failure_ = "a refused command changed the document";
        if (!stepped && !(state_ == before)) failure_ = "a change outside the history";
        if (stepped) {
            history_.Push({before, ++lastId_});
            ++reached_.steps;
            if (doc_.LayerCount() > 1) ++reached_.layered;
        }
    }

    void SetTool(int tool) {
        tools_.SelectTool(tool);
        tools_.SetColors(ColorOf(lastId_ + 1), ColorOf(lastId_ + 3));
    }

    void ToolDrag(int tool, const Op& op) {
        SetTool(tool);
        tools_.SetColors(ColorOf(op.e), ColorOf(op.e + 1));
        const int w = doc_.Width(), h = doc_.Height();
        const int x1 = Coord(op.a, w), y1 = Coord(op.b, h), x2 = Coord(op.c, w), y2 = Coord(op.d, h);
        Change([&] {
            tools_.Press(x1, y1, op.e % 5 == 0 ? PointerButton::Right : PointerButton::Left);
            tools_.Move((x1 + x2) / 2, y2, true, op.e % 7 == 0);
            tools_.Move(x2, y2, true, op.e % 7 == 0);
            tools_.Release(x2, y2, PointerButton::Left);
        });
    }

    void Apply(const Op& op) {
        const int w = doc_.Width(), h = doc_.Height();
        switch (op.kind) {
        case OpKind::Stroke: ToolDrag(op.a % 2 ? ToolPen : ToolBrush, op); break;
        case OpKind::Shape: {
            static const int shapes[] = {ToolLine, ToolRect, ToolEllipse, ToolRectFill, ToolRoundRect, ToolDiamondFill};
            ToolDrag(shapes[op.e % std::size(shapes)], op);
            break;
        }
        case OpKind::Fill: ToolDrag(ToolFill, op); break;
        case OpKind::Spray: ToolDrag(ToolSpray, op); break;
        case OpKind::Eraser: ToolDrag(ToolRubber, op); break;
        case OpKind::RectSelect:
            mouse_.SetInteraction(ViewInteraction::RectSelect);
            Change([&] { Drag(mouse_, {{Coord(op.a, w), Coord(op.b, h)}, {Coord(op.c, w), Coord(op.d, h)}}); });
            break;
        case OpKind::Lasso:
            mouse_.SetInteraction(ViewInteraction::Lasso);
            Change([&] {
                Drag(mouse_, {{Coord(op.a, w), Coord(op.b, h)}, {Coord(op.c, w), Coord(op.b, h)}, {Coord(op.c, w), Coord(op.d, h)}});
            });
            break;
        case OpKind::Wand:
            mouse_.SetInteraction(ViewInteraction::MagicWand);
            mouse_.SetWandMode(WandMode(op.e % 3));
            Change([&] { Drag(mouse_, {{Coord(op.a, w), Coord(op.b, h)}}); });
            break;
        case OpKind::MoveSelection:
            mouse_.SetInteraction(ViewInteraction::RectSelect);
            if (!doc_.HasSelection()) break;
            Change([&] {
                const PixelRect b = doc_.GetSelection().box;
                Drag(mouse_, {{b.left, b.top}, {b.left + int(op.a % 3) - 1, b.top + int(op.b % 3) - 1}});
            });
            break;
        case OpKind::FillSelection: Change([&] { FillSelection(doc_, ColorOf(op.a)); }); break;
        case OpKind::ClearSelection: Change([&] { ClearSelection(doc_); }); break;
        case OpKind::Crop:
            if (!doc_.InRepeatView()) Change([&] { CropToSelection(doc_, 0xFF808080u); });
            break;
        case OpKind::PasteInto: {
            const Picture32 p = RandomPicture(op.a, 5);
            Change([&] { PasteIntoSelection(doc_, p.raster(), PasteMode(op.b % 3), ColorOf(op.c)); });
            break;
        }
        case OpKind::PasteTransparent: {
            const Picture32 p = RandomPicture(op.a, 4);
            Change([&] { PasteTransparent(doc_, p.raster()); });
            break;
        }
        case OpKind::StretchInto: {
            const Picture32 p = RandomPicture(op.a, 6);
            Change([&] { StretchIntoSelection(doc_, p.raster()); });
            break;
        }
        case OpKind::PasteAsLayer: {
            const PixelRect area = doc_.EditableArea();
            Change([&] { PasteAsLayer(doc_, RandomPicture(op.a, 7)); });
            // The pasted layer lies at the corner of what may be edited.
            const PictureLayer& l = doc_.Layer(doc_.LayerCount() - 1);
            if (doc_.LayerCount() > 1 && (l.x != area.left || l.y != area.top)) failure_ = "a pasted layer lies elsewhere";
            break;
        }
        case OpKind::InsertRows:
            if (!doc_.InRepeatView()) Change([&] { InsertRowsAtSelection(doc_, op.a % 2); });
            break;
        case OpKind::InsertColumns:
            if (!doc_.InRepeatView()) Change([&] { InsertColumnsAtSelection(doc_, op.a % 2); });
            break;
        case OpKind::DeleteRows:
            if (!doc_.InRepeatView()) Change([&] { DeleteSelected(doc_, op.a % 2, DeleteMode(op.b % 3)); });
            break;
        case OpKind::Mirror: Change([&] { Mirror(doc_, op.a % 2); }); break;
        case OpKind::Rotate: Change([&] { RotateLayer(doc_, 90 * int(1 + op.a % 3), ColorOf(op.b)); }); break;
        case OpKind::Scale: Change([&] { ScaleLayer(doc_, 1 + int(op.a % 14), 1 + int(op.b % 14)); }); break;
        case OpKind::CanvasSize:
            Change([&] {
                ResizeLayerCanvas(doc_, 1 + int(op.a % 14), 1 + int(op.b % 14), CanvasAlign(op.c % 3), CanvasAlign(op.d % 3));
            });
            break;
        case OpKind::HangingLines:
            Change([&] { InsertHangingLines(doc_, int(op.a % 5), 1 + int(op.b % 4), 1 + int(op.c % 2), PenStyle::Solid); });
            break;
        case OpKind::ClearAll: Change([&] { ClearAll(doc_); }); break;
        case OpKind::DragLayer: {
            if (doc_.LayerCount() < 2) break;
            const PictureLayer& l = doc_.Layer(1 + int(op.a % uint32_t(doc_.LayerCount() - 1)));
            const int px = l.x + int(op.b % uint32_t(l.picture.width())), py = l.y + int(op.c % uint32_t(l.picture.height()));
            mouse_.SetInteraction(op.e % 2 ? ViewInteraction::MoveLayers : ViewInteraction::ZoomScroll);
            Change([&] { Drag(mouse_, {{px, py}, {px + int(op.d % 5) - 2, py}, {px + int(op.d % 5) - 2, py + int(op.e % 5) - 2}}); });
            break;
        }
        case OpKind::SizeLayer: {
            if (doc_.CurrentLayer() == 0) break;
            mouse_.SetInteraction(ViewInteraction::MoveLayers);
            const LayerHandle handle = LayerHandle(1 + op.a % 8);
            Change([&] { Drag(mouse_, {{0, 0}, {int(op.b % 7) - 3, int(op.c % 7) - 3}}, handle); });
            break;
        }
        case OpKind::Merge: {
            std::vector<int> selected;
            for (int i = 0; i < doc_.LayerCount(); ++i)
                if (op.a >> (i % 32) & 1) selected.push_back(i);
            Change([&] { doc_.MergeLayers(selected); });
            break;
        }
        case OpKind::MergeAll: Change([&] { doc_.MergeLayers(); }); break;
        case OpKind::DeleteLayer: Change([&] { doc_.DeleteLayer(doc_.CurrentLayer()); }); break;
        case OpKind::MoveLayer:
            Change([&] { doc_.MoveLayer(int(op.a % 4), int(op.b % 4)); });
            break;
        case OpKind::PickLayer: doc_.SetCurrentLayer(int(op.a % 4)); state_ = Capture(doc_); break;
        case OpKind::EnterRepeat: {
            const bool across = op.a % 2 == 0, down = op.a % 4 != 1;
            if (doc_.InRepeatView() || (!across && !down)) break;
            const bool merge = doc_.LayerCount() > 1;
            const DocState before = state_;
            doc_.EnterRepeatView(across, down);
            ++reached_.repeated;
            state_ = Capture(doc_);
            entered_ = FaceOf(state_);
            if (entered_ != FaceOf(before)) failure_ = "entering the repeat view changed the face";
            if (merge) history_.Push({before, ++lastId_});
            aside_ = std::move(history_);
            history_ = ModelHistory();
            break;
        }
        case OpKind::LeaveRepeat: {
            if (!doc_.InRepeatView()) break;
            const bool merge = doc_.LayerCount() > 1;
            const DocState before = state_;
            doc_.LeaveRepeatView();
            state_ = Capture(doc_);
            if (FaceOf(state_) != FaceOf(before)) failure_ = "leaving the repeat view changed the face";
            if (merge) history_.Push({before, ++lastId_});
            Append();
            break;
        }
        case OpKind::Save:
            ++reached_.stored;
            doc_.MarkStored();
            storedAt_ = Position();
            stored_ = FaceOf(state_);
            break;
        case OpKind::UndoRun: Travel(true, 1 + op.a % 60); break;
        case OpKind::RedoRun: Travel(false, 1 + op.a % 60); break;
        case OpKind::Count: break;
        }
    }

    // n undos (back) or redos: each must give back the state the model
    // kept, and say whether there was one.
    void Travel(bool back, uint32_t n) {
        std::deque<Entry>& from = back ? history_.undo : history_.redo;
        std::deque<Entry>& to = back ? history_.redo : history_.undo;
        const char* what = back ? "undo" : "redo";
        for (uint32_t i = 0; i < n && !failure_; ++i) {
            const bool can = !from.empty();
            if ((back ? doc_.Undo() : doc_.Redo()) != can) failure_ = std::string(what) + " said otherwise";
            if (!can) break;
            Entry e = std::move(from.back());
            from.pop_back();
            to.push_back({state_, e.id});
            history_.Bound(to, !back);
            state_ = Capture(doc_);
            ++(back ? reached_.undone : reached_.redone);
            if (!(state_ == e.state)) failure_ = std::string(what) + " gave another picture: " + Describe(state_) + " for " + Describe(e.state);
            Verify();
        }
    }

    // Leaving the view: the steps from before it, then those made in it.
    void Append() {
        ModelHistory inside = std::move(history_);
        history_ = std::move(aside_);
        aside_ = ModelHistory();
        if (inside.Empty()) return;
        if (!inside.undo.empty() || inside.bottom) history_.redo.clear();
        if (inside.bottom) {
            history_.undo.clear();
            history_.bottom = inside.bottom;
        }
        for (Entry& e : inside.undo) history_.undo.push_back(std::move(e));
        history_.Bound(history_.undo, true);
        if (!inside.redo.empty()) history_.redo = std::move(inside.redo);
    }

    // What every state must satisfy.
    void Verify() {
        if (failure_) return;
        const std::vector<uint32_t> face = FaceOf(state_);
        const int fw = state_.layers[0].w, fh = state_.layers[0].h;
        if (doc_.FaceWidth() != fw || doc_.FaceHeight() != fh) failure_ = "the face's size";
        std::vector<uint32_t> buf(static_cast<size_t>(fw));
        for (int y = 0; y < fh && !failure_; ++y) {
            const uint32_t* row = doc_.FaceRow(y, buf.data());
            if (!std::equal(row, row + fw, face.begin() + ptrdiff_t(y) * fw)) failure_ = "the face row " + std::to_string(y);
        }
        // In the repeat view, around the centre tile: the face as it was on
        // entering, darkened.
        for (int y = 0; doc_.InRepeatView() && y < doc_.Height() && !failure_; ++y)
            for (int x = 0; x < doc_.Width() && !failure_; ++x)
                if (!doc_.Editable(x, y) && doc_.Pixel(x, y) != DarkenedPixel(entered_[size_t(y % fh) * size_t(fw) + size_t(x % fw)]))
                    failure_ = "the copy at " + std::to_string(x) + "," + std::to_string(y);
        if (!failure_ && doc_.DistinctColors() != DistinctOf(face)) failure_ = "the colour count";
        const bool modified = Position() != storedAt_;
        if (!failure_ && doc_.IsModified() != modified)
            failure_ = std::string("the modified flag is ") + (doc_.IsModified() ? "set" : "clear");
        if (!failure_ && !doc_.IsModified() && face != stored_) failure_ = "unmodified, but the face is not the one stored";
    }

    std::optional<std::string> Check() {
        Verify();
        return failure_;
    }

    PatternDocument& doc_;
    ToolController tools_;
    ViewMouse mouse_;
    DocState state_;
    ModelHistory history_, aside_;
    uint64_t lastId_ = 0, storedAt_ = 0;
    std::vector<uint32_t> stored_;
    // The face as it was when the repeat view was last entered.
    std::vector<uint32_t> entered_;
    std::optional<std::string> failure_;
    Reached reached_;
};

struct Failure {
    size_t step;
    std::string what;
};

// Runs ops on a fresh document of the seed's face; the first failure.
std::optional<Failure> Run(uint32_t faceSeed, const std::vector<Op>& ops, Reached* reached = nullptr) {
    PatternDocument doc;
    doc.SetPicture(RandomPicture(faceSeed, 12));
    Model model(doc);
    for (size_t i = 0; i < ops.size(); ++i)
        if (std::optional<std::string> f = model.Step(ops[i])) return Failure{i, *f};
    if (reached) *reached = model.reached();
    return std::nullopt;
}

std::vector<Op> RandomOps(uint32_t seed, size_t n) {
    std::mt19937 r(seed);
    std::vector<Op> ops;
    const auto next = [&r] { return uint32_t(r()); };
    for (size_t i = 0; i < n; ++i) {
        OpKind k = OpKind(r() % uint32_t(OpKind::Count));
        // Layers and the history are where the faults hide: more of them.
        if (r() % 4 == 0) {
            static const OpKind often[] = {OpKind::PasteAsLayer, OpKind::DragLayer, OpKind::SizeLayer, OpKind::Merge,
                                           OpKind::UndoRun, OpKind::RedoRun, OpKind::Save};
            k = often[r() % std::size(often)];
        }
        ops.push_back({k, next(), next(), next(), next(), next()});
    }
    return ops;
}

// The shortest sequence found that still fails: ops dropped in halves,
// then one by one, while the failure stays.
std::vector<Op> Shrink(uint32_t faceSeed, std::vector<Op> ops) {
    for (size_t chunk = ops.size() / 2; chunk >= 1; chunk /= 2) {
        bool dropped = true;
        while (dropped) {
            dropped = false;
            for (size_t at = 0; at + chunk <= ops.size();) {
                std::vector<Op> shorter = ops;
                shorter.erase(shorter.begin() + ptrdiff_t(at), shorter.begin() + ptrdiff_t(at + chunk));
                if (Run(faceSeed, shorter)) {
                    ops = std::move(shorter);
                    dropped = true;
                } else {
                    at += chunk;
                }
            }
        }
    }
    return ops;
}

void ExpectHolds(uint32_t faceSeed, const std::vector<Op>& ops, Reached* reached = nullptr) {
    const std::optional<Failure> f = Run(faceSeed, ops, reached);
    if (!f) return;
    std::vector<Op> shortest(ops.begin(), ops.begin() + ptrdiff_t(f->step + 1));
    shortest = Shrink(faceSeed, std::move(shortest));
    const std::optional<Failure> g = Run(faceSeed, shortest);
    ADD_FAILURE() << "face seed " << faceSeed << ": " << (g ? g->what : f->what) << " after " << Describe(shortest);
}

TEST(PatternDocumentModel, RandomSequencesMatchTheModel) {
    const char* env = std::getenv("TAVRIN_MODEL_SEEDS");
    const uint32_t seeds = env ? uint32_t(std::strtoul(env, nullptr, 10)) : 200;
    Reached all;
    for (uint32_t seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE(seed);
        Reached r;
        ExpectHolds(seed * 7919u, RandomOps(seed, 400), &r);
        if (HasFailure()) return;
        all.steps += r.steps, all.undone += r.undone, all.redone += r.redone;
        all.layered += r.layered, all.repeated += r.repeated, all.stored += r.stored;
    }
    // The sequences went where the faults hide.
    EXPECT_GT(all.steps, seeds * 50);
    EXPECT_GT(all.undone, seeds * 30);
    EXPECT_GT(all.redone, seeds * 5);
    EXPECT_GT(all.layered, seeds * 10);
    EXPECT_GT(all.repeated, seeds);
    EXPECT_GT(all.stored, seeds * 5);
    std::printf("%zu steps, %zu undone, %zu redone, %zu with layers, %zu repeat views, %zu saves\n", all.steps,
                all.undone, all.redone, all.layered, all.repeated, all.stored);
}

// --- the sequences found, each a case of its own -----------------------------------

Op O(OpKind k, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0, uint32_t e = 0) { return {k, a, b, c, d, e}; }

TEST(PatternDocumentModel, AMergedLayerScaledRotatedOrMirroredKeepsWhatItCovers) {
    for (OpKind k : {OpKind::Scale, OpKind::Rotate, OpKind::Mirror, OpKind::InsertRows, OpKind::Crop}) {
        SCOPED_TRACE(NameOf(k));
        ExpectHolds(5, {O(OpKind::PasteAsLayer, 3), O(OpKind::PasteAsLayer, 4), O(OpKind::DragLayer, 1, 0, 0, 4, 4),
                        O(OpKind::Merge, 6), O(OpKind::RectSelect, 0, 0, 3, 3), O(k, 29, 29, 0, 0),
                        O(OpKind::UndoRun, 5), O(OpKind::RedoRun, 5)});
    }
}

TEST(PatternDocumentModel, ADragAfterASaveLeavesTheDocumentModified) {
    ExpectHolds(11, {O(OpKind::PasteAsLayer, 9), O(OpKind::Save), O(OpKind::DragLayer, 0, 0, 0, 4, 4)});
}

TEST(PatternDocumentModel, AMergeIsAStepAndItsUndoGivesBackTheLayers) {
    ExpectHolds(13, {O(OpKind::PasteAsLayer, 2), O(OpKind::Save), O(OpKind::Stroke, 1, 1, 1, 3, 3), O(OpKind::Merge, 3),
                     O(OpKind::Stroke, 2, 2, 2, 5, 5), O(OpKind::UndoRun, 0), O(OpKind::UndoRun, 0),
                     O(OpKind::UndoRun, 0), O(OpKind::UndoRun, 0)});
    ExpectHolds(13, {O(OpKind::PasteAsLayer, 2), O(OpKind::Save), O(OpKind::EnterRepeat, 0), O(OpKind::LeaveRepeat),
                     O(OpKind::UndoRun, 3), O(OpKind::RedoRun, 3)});
}

TEST(PatternDocumentModel, MoreThanFiftyStepsInTheRepeatViewCannotReachBeforeIt) {
    std::vector<Op> ops{O(OpKind::Save), O(OpKind::Stroke, 1, 1, 2, 2), O(OpKind::EnterRepeat, 0)};
    for (int i = 0; i < 51; ++i) ops.push_back(O(OpKind::Stroke, uint32_t(i), uint32_t(i * 3), uint32_t(i + 5), uint32_t(i * 7), uint32_t(i)));
    ops.push_back(O(OpKind::LeaveRepeat));
    ops.push_back(O(OpKind::UndoRun, 59));
    ExpectHolds(17, ops);
}

TEST(PatternDocumentModel, ASizeByTheHandlesIsOneStep) {
    ExpectHolds(19, {O(OpKind::PasteAsLayer, 1), O(OpKind::Stroke, 1, 0, 0, 0, 0), O(OpKind::SizeLayer, 3, 5, 5),
                     O(OpKind::UndoRun, 0), O(OpKind::RedoRun, 0), O(OpKind::UndoRun, 2)});
}

TEST(PatternDocumentModel, UndoOfAWholeLayerStepLeavesALaterDragWhereItWas) {
    ExpectHolds(23, {O(OpKind::PasteAsLayer, 5), O(OpKind::Mirror, 1), O(OpKind::DragLayer, 0, 0, 0, 4, 4),
                     O(OpKind::ClearAll), O(OpKind::UndoRun, 0), O(OpKind::UndoRun, 0), O(OpKind::UndoRun, 0)});
}

TEST(PatternDocumentModel, APasteIsOneStepAndItsUndoTakesTheLayerAway) {
    ExpectHolds(29, {O(OpKind::Stroke, 1, 1, 1, 1, 1), O(OpKind::PasteAsLayer, 8), O(OpKind::UndoRun, 0),
                     O(OpKind::RedoRun, 0), O(OpKind::DeleteLayer), O(OpKind::UndoRun, 0)});
}

TEST(PatternDocumentModel, APasteInTheRepeatViewLandsInTheCentreTileAndSurvivesLeaving) {
    ExpectHolds(31, {O(OpKind::EnterRepeat, 0), O(OpKind::PasteAsLayer, 4), O(OpKind::LeaveRepeat),
                     O(OpKind::UndoRun, 0), O(OpKind::UndoRun, 0), O(OpKind::RedoRun, 2)});
}

} // namespace
} // namespace tav
