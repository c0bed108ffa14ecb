/*
 * Orders the palette strip's cells and picks the text and ink of colour labels, each label chosen
 * by the colour's nearest colour number.
 */
#include "core/paint/color_labels.h"

namespace tav {

std::array<TColor, 256> PaletteStripOrder() {
    std::array<TColor, 256> out{};
    size_t n = 0;
    for (int i = 0; i <= 10; ++i) out[n++] = GetSpecialColor(i);
    // Cells the loop does not reach stay zero from the value-initialised array.
    for (int i = 0; i < 256 && n < out.size(); ++i) {
        if (!IsSpecialColor(GetPaletteColor(i))) out[n++] = GetPaletteColor(i);
    }
    return out;
}

std::string PaletteCellLabel(TColor c, bool* small) {
    if (small) *small = false;
    const int n = NearestColorNumber(c);
    if (n == kColorTuck) return "集";
    if (n == kColorFloat) return "浮";
    if (n == kColorKnit) return "编";
    if (IsSpecialColor(c)) return "";
    if (small) *small = true;
    return std::to_string(n);
}

std::string PointColorLabel(TColor c) {
    switch (NearestColorNumber(c)) {
    case kColorTuck: return "集";
    case kColorHangLine: return "直";
    case kColorFloat: return "浮";
    case kColorKnit: return "编";
    default: return std::to_string(NearestColorNumber(c));
    }
}

TColor LabelColor(TColor c) {
    // White and black are handled apart because the flip would make them greys: 0xFFFFFF ^
    // 0x808080 is 0x7F7F7F.
    if (c == 0xFFFFFF) return 0;
    if (c == 0) return 0xFFFFFF;
    return c ^ 0x808080;
}

} // namespace tav
