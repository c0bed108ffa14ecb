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

// Puts a command's new picture in place of the current layer in one step;
// the refusal otherwise.
std::string Take(PatternDocument& doc, PictureResult result, int dx = 0, int dy = 0) {
    if (!result.ok()) return result.refusal;
    doc.ReplaceStep(std::move(result.picture), dx, dy);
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
    PictureResult cut = tav::CopySelection(doc.Raster(), s, outside);
    if (!cut.ok()) return false;
    doc.ReplaceStep(std::move(cut.picture), s.box.left, s.box.top);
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
    return Take(doc, InsertColumns(doc.Raster(), sel->left, sel->width(), enlarge));
}

std::string InsertRowsAtSelection(PatternDocument& doc, bool enlarge) {
    const std::optional<PixelRect> sel = doc.SelectionRectOnLayer();
    if (!sel) return "";
    return Take(doc, InsertRows(doc.Raster(), sel->top, sel->height(), enlarge));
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
    const Raster32 r = doc.Raster();
    std::string refusal = Take(doc, columns ? DeleteColumns(r, sel->left, sel->width(), mode)
                                            : DeleteRows(r, sel->top, sel->height(), mode));
    if (refusal.empty()) doc.ClearSelection();
    return refusal;
}

// --- whole-picture transforms -----------------------------------------------------------

void Mirror(PatternDocument& doc, bool leftRight) {
    if (const std::optional<PixelRect> sel = doc.SelectionRectOnLayer()) {
        doc.EditStep(*sel, [&](const Raster32& r) { MirrorRect(r, *sel, leftRight); });
        return;
    }
    if (doc.HasSelection()) return; // a selection beside the layer: nothing to mirror
    doc.CanvasStep({0, 0, INT32_MAX, INT32_MAX},
                   [&](const Raster32& r) { MirrorRect(r, {0, 0, r.width, r.height}, leftRight); });
}

std::string RotateLayer(PatternDocument& doc, int degrees, uint32_t background) {
    return Take(doc, RotatePicture(doc.Raster(), degrees, background));
}

std::string ScaleLayer(PatternDocument& doc, int width, int height) {
    return Take(doc, ScalePicture(doc.Raster(), width, height));
}

std::string ResizeLayerCanvas(PatternDocument& doc, int width, int height, CanvasAlign horizontal, CanvasAlign vertical) {
    return Take(doc, ResizeCanvas(doc.Raster(), width, height, horizontal, vertical));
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
