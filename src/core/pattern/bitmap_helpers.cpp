/*
 * Makes new bitmaps from existing ones and converts colours to and from text. PixelAt reads a
 * colour from either format, and ColorNumberCache turns colours into palette numbers for
 * ListUsedColors, TileBitmap and ToPaletteBitmap, so each distinct colour is searched roughly
 * once. NewPaletteBitmap starts every 8-bit result, and kNames serves colour text in both
 * directions.
 */
#include "core/pattern/bitmap_helpers.h"

#include "core/base/errors.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace tav {

namespace {

constexpr int kPaletteBlack = 0;

// Colour numbers of pixel colours, remembered per colour: a face holds few
// distinct colours, so the nearest-colour search runs once per colour, not
// once per pixel.
class ColorNumberCache {
public:
    uint8_t operator()(TColor c) {
        // The colour times a fixed multiplier has its top 12 bits pick one of 4096 slots. A colour
        // that meets another in a slot replaces it; because the stored colour is compared, this
        // costs only a new search, never a wrong number.
        Slot& s = slots_[(c * 2654435761u) >> (32 - kBits)];
        if (!s.used || s.color != c) s = {c, uint8_t(NearestColorNumber(c)), true};
        return s.number;
    }

private:
    static constexpr int kBits = 12;
    struct Slot {
        TColor color = 0;
        uint8_t number = 0;
        bool used = false;
    };
    std::array<Slot, size_t(1) << kBits> slots_{};
};

// New 8-bit bitmaps carry PaletteColors as their colour table.
Bitmap NewPaletteBitmap(int w, int h) { return Bitmap::create(w, h, PixelFormat::pf8bit); }

// An 8-bit pixel is read through the colour table; a 24-bit one is stored blue, green, red.
TColor PixelAt(const Bitmap& b, int x, int y) {
    if (b.format == PixelFormat::pf8bit) return b.colorTable[b.row(y)[x]];
    const uint8_t* p = b.row(y) + size_t(x) * 3;
    return MakeColor(p[2], p[1], p[0]);
}

// The standard colour names, values with red in the low byte.
constexpr struct { TColor value; const char* name; } kNames[] = {
    {0x000000, "clBlack"},  {0x000080, "clMaroon"},  {0x008000, "clGreen"},
    {0x008080, "clOlive"},  {0x800000, "clNavy"},    {0x800080, "clPurple"},
    {0x808000, "clTeal"},   {0x808080, "clGray"},    {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},    {0x00FF00, "clLime"},    {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},   {0xFF00FF, "clFuchsia"}, {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},  {0xC0DCC0, "clMoneyGreen"}, {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},  {0xA4A0A0, "clMedGray"},
};

} // namespace

Bitmap MirrorBitmap(const Bitmap& b) {
    // out starts as a copy, so it has b's size, format and colour table; every pixel is then
    // overwritten.
    Bitmap out = b;
    const int bpp = b.bytesPerPixel();
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            std::memcpy(out.row(y) + size_t(x) * bpp, b.row(y) + size_t(b.width - 1 - x) * bpp, size_t(bpp));
    return out;
}

Bitmap FlipBitmap(const Bitmap& b) {
    Bitmap out = b;
    for (int y = 0; y < b.height; ++y) std::memcpy(out.row(y), b.row(b.height - 1 - y), b.stride());
    return out;
}

Bitmap CreateSwatchBitmap(int w, int h, TColor c) {
    Bitmap b = NewPaletteBitmap(w, h);
    // The whole pixel buffer is filled first, and the black frame is then drawn over the outermost
    // rows and columns.
    std::fill(b.pixels.begin(), b.pixels.end(), uint8_t(NearestColorNumber(c)));
    for (int x = 0; x < w; ++x) {
        b.row(0)[x] = kPaletteBlack;
        b.row(h - 1)[x] = kPaletteBlack;
    }
    for (int y = 0; y < h; ++y) {
        b.row(y)[0] = kPaletteBlack;
        b.row(y)[w - 1] = kPaletteBlack;
    }
    return b;
}

std::string ColorToString(TColor c) {
    for (const auto& n : kNames)
        if (n.value == c) return n.name;
    char buf[16];
    // A colour without a name is written as "$" and eight hex digits: 0x123456 gives "$00123456".
    std::snprintf(buf, sizeof buf, "$%.8X", unsigned(c));
    return buf;
}

std::optional<TColor> StringToColor(const std::string& text) {
    for (const auto& n : kNames)
        if (strcasecmp(text.c_str(), n.name) == 0) return n.value;
    // A leading '$' selects base 16 for the rest, otherwise base 10 applies. The whole text must
    // be consumed, so "", "$" and "12x" give nothing, and so does a value too large for 32 bits.
    const bool hex = !text.empty() && text[0] == '$';
    const char* first = text.data() + (hex ? 1 : 0);
    const char* last = text.data() + text.size();
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(first, last, value, hex ? 16 : 10);
    if (first == last || ec != std::errc() || end != last) return std::nullopt;
    return value;
}

void ListUsedColors(const Bitmap& b, std::vector<std::string>& out) {
    // seen makes each value appear once, at its first pixel.
    std::array<bool, 256> seen{};
    ColorNumberCache number;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            // An 8-bit value is the index itself; a 24-bit pixel becomes its colour number.
            const int v = b.format == PixelFormat::pf8bit ? b.row(y)[x] : number(PixelAt(b, x, y));
            if (seen[size_t(v)]) continue;
            seen[size_t(v)] = true;
            const TColor c = b.format == PixelFormat::pf8bit ? b.colorTable[size_t(v)] : GetPaletteColor(v);
            out.push_back(std::to_string(v) + "," + ColorToString(c));
        }
}

Bitmap TileBitmap(const Bitmap& src, int w, int h) {
    // Checked first, so the modulo and the division in TileSourceColumn never divide by zero.
    if (src.width < 1 || src.height < 1 || w < 1 || h < 1)
        throw ImageFormatError("无法平铺空白图形");
    Bitmap out = NewPaletteBitmap(w, h);
    ColorNumberCache number;
    for (int y = 0; y < h; ++y) {
        // Rows repeat downwards, or the top h rows are kept.
        const int sy = y % src.height;
        for (int x = 0; x < w; ++x) {
            // A source 3 wide tiled into 7 columns shows columns 0,1,2,0,1,2,0; a source 10 wide
            // squeezed into 4 columns shows 0,2,5,7.
            out.row(y)[x] = number(PixelAt(src, TileSourceColumn(x, src.width, w), sy));
        }
    }
    return out;
}

Bitmap ToPaletteBitmap(const Bitmap& b) {
    Bitmap out = NewPaletteBitmap(b.width, b.height);
    ColorNumberCache number;
    for (int y = 0; y < b.height; ++y) {
        uint8_t* dst = out.row(y);
        // Either format is read through PixelAt, so an 8-bit source is renumbered through its own
        // colour table.
        for (int x = 0; x < b.width; ++x) dst[x] = number(PixelAt(b, x, y));
    }
    return out;
}

} // namespace tav
