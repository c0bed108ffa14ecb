#include "core/paint/document_commands.h"

#include "core/paint/color_replace.h"
#include "core/paint/hanging_lines.h"
#include "core/paint/mirror.h"
#include "core/paint/rotate.h"
#include "core/paint/selection_copy.h"

namespace tav {

namespace {

// The marker colour of hanging lines: palette colour number 3.
uint32_t LineColor() { return RasterPixel(GetPaletteColor(3)); }

// What a command makes of the current layer: its new picture, where it
// moves (a layer above the background), and whether its pixels are the
// layer's in another order.
struct Made {
    PictureResult result;
    int dx = 0, dy = 0;
    bool sameColors = false;
};

// A command's new picture, made from the current layer by the work runner
// (make reads the layer; the larger of the layer and `resultPixels` tells
// how long it may take), put in place of the layer in one step; the
// refusal otherwise.
std::string Take(PatternDocument& doc, const char* caption, int64_t resultPixels,
                 const std::function<Made(const Raster32&)>& make) {
    if (doc.ReadOnly()) return "";
    const Raster32 layer = doc.Raster();
    Made made;
    doc.Work(caption, std::max(resultPixels, int64_t(layer.width) * layer.height), [&] { made = make(layer); });
    if (!made.result.ok()) return made.result.refusal;
    doc.ReplaceStep(std::move(made.result.picture), made.dx, made.dy, made.sameColors);
    return "";
}

// Where the face's columns lie on the canvas (hanging lines count on it).
LineFace FaceOf(PatternDocument& doc, const PatternDocument::Canvas& c) {
    const PixelRect face = doc.EditableArea();
    return {c.x - face.left, face.width()};
}

} // namespace

void ClearAll(PatternDocument& doc) {
    doc.CanvasStep({0, 0, INT32_MAX, INT32_MAX}, [](const Raster32& r) { Fill(r, kWhitePixel); });
}

// --- the selection -------------------------------------------------------------------

bool FillSelection(PatternDocument& doc, uint32_t value) {
    const Selection s = doc.SelectionOnLayer();
    if (s.empty()) return false;
    doc.EditStep(s.box, [&](const Raster32& r) { tav::FillSelection(r, s, value); });
    return true;
}

PictureResult CopySelection(PatternDocument& doc, uint32_t outside) {
    return tav::CopySelection(doc.Raster(), doc.SelectionOnLayer(), outside);
}

PictureResult CopyForClipboard(PatternDocument& doc) { return CopySelection(doc, kBlackPixel); }

bool ClearSelection(PatternDocument& doc) { return FillSelection(doc, kWhitePixel); }

bool CropToSelection(PatternDocument& doc, uint32_t outside) {
    const Selection s = doc.SelectionOnLayer();
    if (s.empty()) return false;
    const std::string refusal = Take(doc, "正在裁剪图形 ...", 0, [&](const Raster32& r) {
        return Made{tav::CopySelection(r, s, outside), s.box.left, s.box.top};
    });
    if (!refusal.empty()) return false;
    doc.ClearSelection();
    return true;
}

bool PasteIntoSelection(PatternDocument& doc, const Raster32& pattern, PasteMode mode, uint32_t key) {
    const std::optional<PixelRect> target = doc.SelectionRectOnLayer();
    if (!target || pattern.width < 1 || pattern.height < 1) return false;
    doc.EditStep(*target, [&](const Raster32& r) { PasteIntoRect(r, *target, pattern, mode, key); });
    return true;
}

bool PasteTransparent(PatternDocument& doc, const Raster32& pattern) {
    return PasteIntoSelection(doc, pattern, PasteMode::AllButKey, kBlackPixel);
}

void PasteAsLayer(PatternDocument& doc, Picture32 picture) {
    // At the top-left corner of what may be edited: the picture's, in the
    // repeat view the centre tile's.
    const PixelRect at = doc.EditableArea();
    doc.AddLayer({std::move(picture), at.left, at.top});
}

bool StretchIntoSelection(PatternDocument& doc, const Raster32& src) {
    const std::optional<PixelRect> target = doc.SelectionRectOnLayer();
    if (!target || src.width < 1 || src.height < 1) return false;
    doc.EditStep(*target, [&](const Raster32& r) { StretchIntoRect(r, *target, src); });
    return true;
}

// --- rows and columns -------------------------------------------------------------------

InsertDirection InsertDirectionOfSelection(const PatternDocument& doc) {
    const std::optional<PixelRect> sel = doc.SelectionRectOnLayer();
    if (!sel) return InsertDirection::None;
    const PixelRect layer = doc.CurrentLayerRect();
    return InsertBySelectionDirection(*sel, layer.width(), layer.height());
}

std::string InsertColumnsAtSelection(PatternDocument& doc, bool enlarge) {
    const std::optional<PixelRect> sel = doc.SelectionRectOnLayer();
    if (!sel) return "";
    return Take(doc, "正在插入空列 ...", 0,
                [&](const Raster32& r) { return Made{InsertColumns(r, sel->left, sel->width(), enlarge)}; });
}

std::string InsertRowsAtSelection(PatternDocument& doc, bool enlarge) {
    const std::optional<PixelRect> sel = doc.SelectionRectOnLayer();
    if (!sel) return "";
    return Take(doc, "正在插入空行 ...", 0,
                [&](const Raster32& r) { return Made{InsertRows(r, sel->top, sel->height(), enlarge)}; });
}

bool SelectionDeletesSomething(const PatternDocument& doc, bool columns) {
    const std::optional<PixelRect> sel = doc.SelectionRectOnLayer();
    if (!sel) return false;
    const PixelRect layer = doc.CurrentLayerRect();
    return columns ? DeletesSomething(sel->width(), layer.width()) : DeletesSomething(sel->height(), layer.height());
}

std::string DeleteSelected(PatternDocument& doc, bool columns, DeleteMode mode) {
    const std::optional<PixelRect> sel = doc.SelectionRectOnLayer();
    if (!sel) return "";
    std::string refusal = Take(doc, columns ? "正在删除选择列 ..." : "正在删除选择行 ...", 0, [&](const Raster32& r) {
        return Made{columns ? DeleteColumns(r, sel->left, sel->width(), mode) : DeleteRows(r, sel->top, sel->height(), mode)};
    });
    if (refusal.empty()) doc.ClearSelection();
    return refusal;
}

// --- whole-picture transforms -----------------------------------------------------------

void Mirror(PatternDocument& doc, bool leftRight) {
    // A mirror moves pixels within what it mirrors: the colours stay.
    if (const std::optional<PixelRect> sel = doc.SelectionRectOnLayer()) {
        doc.EditStep(*sel, [&](const Raster32& r) { MirrorRect(r, *sel, leftRight); }, true);
        return;
    }
    if (doc.HasSelection()) return; // a selection beside the layer: nothing to mirror
    // All of the layer: mirrored into a new picture, the layer as it was
    // kept for undo as it is.
    const PixelRect canvas = doc.EditCanvas().inLayer, layer = doc.CurrentLayerRect();
    if (canvas.width() == layer.width() && canvas.height() == layer.height()) {
        Take(doc, "正在镜像图形 ...", 0, [&](const Raster32& r) { return Made{{MirroredPicture(r, leftRight), ""}, 0, 0, true}; });
        return;
    }
    doc.CanvasStep({0, 0, INT32_MAX, INT32_MAX},
                   [&](const Raster32& r) { MirrorRect(r, {0, 0, r.width, r.height}, leftRight); }, true);
}

std::string RotateLayer(PatternDocument& doc, int degrees, uint32_t background) {
    // Quarter turns move the pixels, other angles add the background's.
    return Take(doc, "正在旋转图形 ...", 0, [&](const Raster32& r) {
        return Made{RotatePicture(r, degrees, background), 0, 0, degrees % 90 == 0};
    });
}

std::string ScaleLayer(PatternDocument& doc, int width, int height) {
    return Take(doc, "正在调整图形大小 ...", int64_t(width) * height,
                [&](const Raster32& r) { return Made{ScalePicture(r, width, height)}; });
}

std::string ResizeLayerCanvas(PatternDocument& doc, int width, int height, CanvasAlign horizontal, CanvasAlign vertical) {
    return Take(doc, "正在调整图形大小 ...", int64_t(width) * height,
                [&](const Raster32& r) { return Made{ResizeCanvas(r, width, height, horizontal, vertical)}; });
}

// --- lines and colours ---------------------------------------------------------------------

std::string InsertHangingLines(PatternDocument& doc, int start, int step, int width, PenStyle style) {
    if (std::string refusal = CheckHangingLines(step, width); !refusal.empty()) return refusal;
    const PatternDocument::Canvas c = doc.EditCanvas();
    const LineFace face = FaceOf(doc, c);
    doc.CanvasStep({0, 0, INT32_MAX, INT32_MAX}, [&](const Raster32& r) {
        tav::InsertHangingLines(r, start, step, width, Pen{LineColor(), width, style}, face);
    });
    return "";
}

std::string InsertVerticalLine(PatternDocument& doc, int x, int width, PenStyle style) {
    if (std::string refusal = CheckHangingLines(1, width); !refusal.empty()) return refusal;
    const PatternDocument::Canvas c = doc.EditCanvas();
    const LineFace face = FaceOf(doc, c);
    doc.CanvasStep({0, 0, INT32_MAX, INT32_MAX}, [&](const Raster32& r) {
        tav::InsertVerticalLine(r, x, width, Pen{LineColor(), width, style}, face);
    });
    return "";
}

PixelRect ColorReplacementArea(PatternDocument& doc, bool local) {
    if (local) return doc.SelectionRectOnLayer().value_or(PixelRect{});
    return doc.EditCanvas().inLayer;
}

bool ReplaceColors(PatternDocument& doc, PixelRect area, const Bitmap& mapped) {
    if (area.empty() || mapped.width != area.width() || mapped.height != area.height()) return false;
    doc.EditStep(area, [&](const Raster32& r) { ApplyColorReplacement(r, area, mapped); });
    return true;
}

} // namespace tav
