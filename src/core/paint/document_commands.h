#pragma once
// The pattern editor's commands on a document: each is one edit step of the
// document (or none when refused) around a pixel algorithm of core/paint,
// working on the current layer at picture coordinates: the selection is
// taken over the layer's pixels where the layer lies (SelectionOnLayer),
// and whole-picture commands change what tools may change (EditCanvas: the
// layer within the picture, in the repeat view the centre tile). The window
// asks its dialogs, talks to the clipboard and shows the refusals; what a
// command does to the pixels is decided here.
//
// Commands that need a selection do nothing without one (the window says
// so where a message is due); a refusal is returned as its message, "" when
// the command ran.

#include "core/paint/pattern_document.h"
#include "core/paint/resize.h"
#include "core/paint/rows_columns.h"
#include "core/paint/selection_paste.h"
#include "core/paint/shapes.h"

#include <string>

namespace tav {

// Every pixel tools may change becomes white.
void ClearAll(PatternDocument& doc);

// --- the selection ---------------------------------------------------------------
// The selection's shape filled with value; false (nothing changed) without
// a selection over the current layer.
bool FillSelection(PatternDocument& doc, uint32_t value);
// The pixels of the selection's box on the current layer, those outside a
// lasso or magic-wand shape `outside`; refused without a selection over it.
PictureResult CopySelection(PatternDocument& doc, uint32_t outside);
// What a copy puts on the clipboard: the selection's box, black outside
// its shape.
PictureResult CopyForClipboard(PatternDocument& doc);
// The selection's shape white (清除); false without a selection over the
// current layer.
bool ClearSelection(PatternDocument& doc);
// The current layer cut down to the selection's box (outside the shape
// `outside`), the selection removed; a layer above the background keeps
// what was cut where it was. False without a selection over the layer.
bool CropToSelection(PatternDocument& doc, uint32_t outside);
// pattern repeated over the selection rectangle and combined by mode and
// key (PasteIntoRect); false without a selection or an empty pattern.
bool PasteIntoSelection(PatternDocument& doc, const Raster32& pattern, PasteMode mode, uint32_t key);
// The whole of src stretched into the selection rectangle; false without a
// selection or an empty picture.
bool StretchIntoSelection(PatternDocument& doc, const Raster32& src);
// The transparent paste: the paste into the selection with black the key
// colour of the pasted picture (black pixels leave the picture as it was).
bool PasteTransparent(PatternDocument& doc, const Raster32& pattern);
// A pasted picture as a new layer, current, in one step: at the top-left
// corner of the picture, in the repeat view of the centre tile. It stays
// apart until merged.
void PasteAsLayer(PatternDocument& doc, Picture32 picture);

// --- rows and columns ----------------------------------------------------------------
// What the Insert key inserts for the selection (None without one).
InsertDirection InsertDirectionOfSelection(const PatternDocument& doc);
// White columns (rows) inserted over the selection's columns (rows) of the
// current layer; "" when done or without a selection, else the refusal.
std::string InsertColumnsAtSelection(PatternDocument& doc, bool enlarge);
std::string InsertRowsAtSelection(PatternDocument& doc, bool enlarge);
// Whether deleting the selection's columns (rows) would delete anything.
bool SelectionDeletesSomething(const PatternDocument& doc, bool columns);
// The selected columns (rows) deleted the chosen way, the selection removed.
std::string DeleteSelected(PatternDocument& doc, bool columns, DeleteMode mode);

// --- whole-picture transforms ----------------------------------------------------------
// The selection rectangle, or without a selection all tools may change,
// mirrored left to right (or top to bottom).
void Mirror(PatternDocument& doc, bool leftRight);
// The current layer turned, scaled or given a new canvas; "" or the refusal.
std::string RotateLayer(PatternDocument& doc, int degrees, uint32_t background);
std::string ScaleLayer(PatternDocument& doc, int width, int height);
std::string ResizeLayerCanvas(PatternDocument& doc, int width, int height, CanvasAlign horizontal, CanvasAlign vertical);

// --- lines and colours ------------------------------------------------------------------
// Hanging lines (or one vertical line) in colour number 3, counted on the
// face (the picture, in the repeat view its centre tile), over the whole
// height of what tools may change, in one step. "" or the refusal (no step).
std::string InsertHangingLines(PatternDocument& doc, int start, int step, int width, PenStyle style);
std::string InsertVerticalLine(PatternDocument& doc, int x, int width, PenStyle style);
// The area colour replacement works on, in the current layer's pixels: the
// selection rectangle (local), else all tools may change.
PixelRect ColorReplacementArea(PatternDocument& doc, bool local);
// The mapped colours written into that area in one step; false (no step)
// when the bitmap's size is not the area's.
bool ReplaceColors(PatternDocument& doc, PixelRect area, const Bitmap& mapped);

} // namespace tav
