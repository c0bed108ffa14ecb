#pragma once
// The 400 x 250 thumbnail of a jacquard file: the front face tiled into it
// (or the front and back side by side, split by two grey lines), with an
// optional colour legend along the bottom.

#include "core/codec/bitmap.h"
#include "core/machine/color_settings.h"

#include <optional>

namespace tav {

// The thumbnail of the faces; side by side when back is given. Gives
// nothing when a face is empty.
std::optional<Bitmap> MakeThumbnail(const Bitmap& front, const Bitmap* back);
// Draws the colour legend of area A on a 400 x 250 thumbnail: a white band
// y = 230..249 with a black line along its top and one 40 x 15 swatch per
// fed colour in pass order, labelled with its finger letters (yarn-change
// mode) or its number.
void DrawColorLegend(Bitmap& thumb, const TColorSettings& areaA, bool yarnChange);

} // namespace tav
