/*
 * Builds the thumbnail of a jacquard file. MakeThumbnail tiles the front face, or the front and
 * back as two halves, onto an 8-bit palette bitmap. DrawColorLegend then paints a legend band over
 * the bitmap's bottom rows. All drawing goes through FillRect, which clips each pixel, so shapes
 * near an edge need no bounds checks of their own.
 */
#include "core/machine/thumbnail.h"

#include "core/machine/decompose.h"
#include "core/machine/mvk_format.h"
#include "core/machine/pixel_font.h"
#include "core/pattern/bitmap_helpers.h"
#include "core/pattern/text_helpers.h"

#include <cstring>

namespace tav {

namespace {

constexpr int kHalfWidth = kThumbWidth / 2;
constexpr int kBandTop = 230;
constexpr int kSwatchWidth = 40, kSwatchHeight = 15, kSwatchTop = 232, kSwatchStep = 50, kSwatchLeft = 5;
constexpr TColor kBlack = MakeColor(0, 0, 0);
constexpr TColor kWhite = MakeColor(255, 255, 255);
constexpr TColor kGrey = MakeColor(128, 128, 128);

// Clips pixel by pixel, so a rectangle partly or wholly off the bitmap is allowed; a width or
// height of 0 or less draws nothing.
void FillRect(Bitmap& b, int x0, int y0, int w, int h, TColor c) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (b.contains(x, y)) b.setPixel(x, y, c);
}

// Four one-pixel edges inside the w x h box, meeting at the corners.
void FrameRect(Bitmap& b, int x0, int y0, int w, int h, TColor c) {
    FillRect(b, x0, y0, w, 1, c);
    FillRect(b, x0, y0 + h - 1, w, 1, c);
    FillRect(b, x0, y0, 1, h, c);
    FillRect(b, x0 + w - 1, y0, 1, h, c);
}

} // namespace

std::optional<Bitmap> MakeThumbnail(const Bitmap& front, const Bitmap* back) {
    if (front.width < 1 || front.height < 1) return std::nullopt;
    if (!back) return TileBitmap(front, kThumbWidth, kThumbHeight);
    if (back->width < 1 || back->height < 1) return std::nullopt;
    const Bitmap left = TileBitmap(front, kHalfWidth, kThumbHeight);
    const Bitmap right = TileBitmap(*back, kHalfWidth, kThumbHeight);
    Bitmap thumb = Bitmap::create(kThumbWidth, kThumbHeight, PixelFormat::pf8bit);   // on the palette
    for (int y = 0; y < kThumbHeight; ++y) {
        // Copies kHalfWidth bytes per row, one byte per pixel of the 8-bit thumbnail.
        std::memcpy(thumb.row(y), left.row(y), kHalfWidth);
        std::memcpy(thumb.row(y) + kHalfWidth, right.row(y), kHalfWidth);
    }
    // The grey seam covers the last column of the left half and the first of the right: columns
    // 199 and 200 at a width of 400.
    FillRect(thumb, kHalfWidth - 1, 0, 2, kThumbHeight, kGrey);
    return thumb;
}

void DrawColorLegend(Bitmap& thumb, const TColorSettings& areaA, bool yarnChange) {
    FillRect(thumb, 0, kBandTop, kThumbWidth, kThumbHeight - kBandTop, kWhite);
    const std::vector<int> colours = BuildOrderList(areaA);
    for (size_t k = 0; k < colours.size(); ++k) {
        const int c = colours[k];
        // At a width of 400, k = 7 starts at 355 and ends at 394; k = 8 would start at 405, so the
        // loop stops.
        const int left = kSwatchLeft + kSwatchStep * int(k);
        if (left >= thumb.width) break;   // eight swatches fit; later ones fall outside
        const TColor fill = GetPaletteColor(c);
        FillRect(thumb, left, kSwatchTop, kSwatchWidth, kSwatchHeight, fill);
        FrameRect(thumb, left, kSwatchTop, kSwatchWidth, kSwatchHeight, kBlack);
        const std::string label = yarnChange ? FingerMaskLetters(areaA.records[size_t(c)].fingerMask)
                                             : std::to_string(k + 1);
        // The ink is the RGB complement of the fill, so fill (255, 0, 0) gets ink (0, 255, 255)
        // and the label stands out.
        const TColor ink = MakeColor(255 - ColorR(fill), 255 - ColorG(fill), 255 - ColorB(fill));
        DrawPixelText(thumb, left + (kSwatchWidth - PixelTextWidth(label)) / 2,
                      kSwatchTop + (kSwatchHeight - kPixelFontHeight) / 2, label, ink);
    }
    FillRect(thumb, 0, kBandTop, kThumbWidth, 1, kBlack);
}

} // namespace tav
