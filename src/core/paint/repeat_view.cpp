/*
 * Builds the repeat view: a face drawn once in the centre, with darkened copies of it around it.
 * RepeatCopies reads its copies from one of several sources: an 8-bit bitmap read through a
 * darkened colour table, palette numbers or darkened pixels it owns, or a raster it shares and
 * darkens on every read. For a shared raster, KeepApart stores tiles of an area so the copies keep
 * showing what the face held there. Keep and Kept turn everything into owned data. RepeatPicture
 * samples the copies row by row and lays the live face over the centre tile. TilePreview fills a
 * size by repeating a source.
 */
#include "core/paint/repeat_view.h"

#include "core/base/row_bands.h"
#include "core/color/palette.h"
#include "core/paint/picture_bitmap.h"
#include "core/paint/picture_export.h"
#include "core/pattern/bitmap_helpers.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace tav {

namespace {

// Maps p into 1..tile rather than 0..tile-1: with tile 10, 10 gives 10, 11 gives 1 and 20 gives
// 10.
int WithinTile(int p, int tile) {
    const int r = p % tile;
    return r == 0 ? tile : r;
}

// The palette's colours darkened, by colour number.
std::array<uint32_t, 256> DarkenedPalette() {
    std::array<uint32_t, 256> d{};
    for (size_t i = 0; i < d.size(); ++i) d[i] = DarkenedPixel(RasterPixel(GetPaletteColor(int(i))));
    return d;
}

} // namespace

// --- the copies ------------------------------------------------------------------

RepeatCopies::RepeatCopies() = default;
RepeatCopies::~RepeatCopies() = default;
RepeatCopies::RepeatCopies(RepeatCopies&&) noexcept = default;
RepeatCopies& RepeatCopies::operator=(RepeatCopies&&) noexcept = default;

RepeatCopies RepeatCopies::Sharing(const Raster32& face) {
    RepeatCopies c;
    c.width_ = face.width;
    c.height_ = face.height;
    // No pixels are copied here, so the raster's memory must outlive the copies, and each read
    // darkens its current pixel.
    c.shared_ = face;
    c.darkened_ = DarkenedPalette();
    return c;
}

RepeatCopies RepeatCopies::Of(const Raster32& face) {
    RepeatCopies c = Sharing(face);
    c.Keep();
    return c;
}

RepeatCopies RepeatCopies::Of(std::shared_ptr<const Bitmap> face) {
    // Only an 8-bit bitmap is kept shared, with its colour table darkened. Any other format
    // becomes a temporary picture, which Of turns into owned data before that picture goes away.
    if (face->format != PixelFormat::pf8bit) return Of(BitmapPicture(*face).raster());
    RepeatCopies c;
    c.width_ = face->width;
    c.height_ = face->height;
    for (size_t i = 0; i < 256; ++i) c.darkened_[i] = DarkenedPixel(RasterPixel(face->colorTable[i]));
    c.bitmap_ = std::move(face);
    return c;
}

void RepeatCopies::KeepApart(PixelRect area) {
    // Only a shared raster can change under the copies; owned data needs no keeping.
    if (!shared_.bits) return;
    area = Intersect(area, {0, 0, width_, height_});
    if (area.empty()) return;
    // An area that covers the whole face keeps everything at once.
    if (area.width() == width_ && area.height() == height_) {
        Keep();
        return;
    }
    const int across = (width_ + kTileWidth - 1) / kTileWidth;
    // The tile grid is made on first use. keptInRow_ counts the kept tiles in each row of tiles,
    // so reads in rows with none skip the tile look-up.
    if (tiles_.empty()) {
        tiles_.resize(size_t(across) * size_t((height_ + kTileHeight - 1) / kTileHeight));
        keptInRow_.assign(size_t((height_ + kTileHeight - 1) / kTileHeight), 0);
    }
    NearestColorCache nearest;
    for (int ty = area.top / kTileHeight; ty <= (area.bottom - 1) / kTileHeight; ++ty) {
        for (int tx = area.left / kTileWidth; tx <= (area.right - 1) / kTileWidth; ++tx) {
            std::unique_ptr<Tile>& kept = tiles_[size_t(ty) * size_t(across) + size_t(tx)];
            // A tile kept earlier already holds what the face was first, so it is not taken again.
            if (kept) continue;
            // Edge tiles are clipped to the face, so they may be narrower or shorter than a full
            // tile; t->width records the clipped width.
            const PixelRect at =
                Intersect({tx * kTileWidth, ty * kTileHeight, (tx + 1) * kTileWidth, (ty + 1) * kTileHeight}, {0, 0, width_, height_});
            const Raster32 face = shared_.within(at);
            auto t = std::make_unique<Tile>();
            t->width = face.width;
            t->numbers.resize(size_t(face.width) * size_t(face.height));
            bool palette = true;
            // Palette numbers are tried first, at one byte per pixel. The first row with an
            // off-palette colour stops the loop, and the tile then holds darkened pixels instead.
            for (int y = 0; y < face.height && palette; ++y)
                palette = RowPaletteNumbers(face.row(y), t->numbers.data() + size_t(y) * size_t(face.width), face.width, nearest);
            if (!palette) {
                t->numbers = {};
                t->pixels.resize(size_t(face.width) * size_t(face.height));
                for (int y = 0; y < face.height; ++y)
                    for (int x = 0; x < face.width; ++x) t->pixels[size_t(y) * size_t(face.width) + size_t(x)] = DarkenedPixel(face.row(y)[x]);
            }
            kept = std::move(t);
            ++keptInRow_[size_t(ty)];
        }
    }
}

void RepeatCopies::Keep() {
    if (shared_.bits) *this = Kept();
}

RepeatCopies RepeatCopies::Kept() const {
    const Raster32 face = shared_;
    const size_t pixels = size_t(width_) * size_t(height_);
    // Written whole when the face is of palette colours: not cleared first.
    std::unique_ptr<uint8_t[]> numbers(new uint8_t[pixels]);
    // The result is one owned copy: palette numbers when the face and every kept tile are palette
    // colours, else darkened pixels.
    bool palette = PaletteNumbers(face, numbers.get(), width_);
    // One kept tile of pixels forces darkened pixels for the whole copy, since numbers cannot hold
    // its colours.
    for (const std::unique_ptr<Tile>& t : tiles_) palette = palette && (!t || !t->numbers.empty());
    std::vector<uint32_t> darkened;
    if (!palette) {
        // Other colours: whole darkened pixels.
        numbers.reset();
        darkened.resize(pixels);
        ForRowBands(face.height, pixels, [&](int from, int to) {
            for (int y = from; y < to; ++y) {
                const uint32_t* s = face.row(y);
                uint32_t* d = darkened.data() + size_t(y) * size_t(face.width);
                for (int x = 0; x < face.width; ++x) d[x] = DarkenedPixel(s[x]);
            }
        });
    }
    // Where the face changed since, the tiles kept hold what it was.
    const int across = (width_ + kTileWidth - 1) / kTileWidth;
    for (size_t i = 0; i < tiles_.size(); ++i) {
        const Tile* t = tiles_[i].get();
        if (!t) continue;
        const int left = int(i % size_t(across)) * kTileWidth, top = int(i / size_t(across)) * kTileHeight;
        // A tile's height is its data size over its width, which also works for clipped edge
        // tiles.
        const int rows = int((t->numbers.empty() ? t->pixels.size() : t->numbers.size()) / size_t(t->width));
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < t->width; ++x) {
                const size_t at = size_t(top + y) * size_t(width_) + size_t(left + x);
                if (palette) numbers[at] = t->numbers[size_t(y) * size_t(t->width) + size_t(x)];
                else darkened[at] = TileAt(*t, x, y);
            }
    }
    // The result has no shared raster and no tiles, so at and Sample read its indices or pixels.
    RepeatCopies kept;
    kept.width_ = width_;
    kept.height_ = height_;
    kept.darkened_ = darkened_;
    kept.indices_ = std::move(numbers);
    kept.pixels_ = std::move(darkened);
    return kept;
}

const RepeatCopies::Tile* RepeatCopies::KeptTile(int x, int y) const {
    if (tiles_.empty() || !keptInRow_[size_t(y / kTileHeight)]) return nullptr;
    const int across = (width_ + kTileWidth - 1) / kTileWidth;
    return tiles_[size_t(y / kTileHeight) * size_t(across) + size_t(x / kTileWidth)].get();
}

uint32_t RepeatCopies::TileAt(const Tile& t, int x, int y) const {
    const size_t i = size_t(y) * size_t(t.width) + size_t(x);
    // A number tile is darkened through darkened_ when read; a pixel tile was darkened when it was
    // kept.
    return t.numbers.empty() ? t.pixels[i] : darkened_[t.numbers[i]];
}

uint32_t RepeatCopies::at(int x, int y) const {
    // Sources are tried in this order: bitmap, owned numbers, owned pixels, then the shared raster
    // with any kept tiles read in its place.
    if (bitmap_) return darkened_[bitmap_->row(y)[x]];
    const size_t i = size_t(y) * size_t(width_) + size_t(x);
    if (indices_) return darkened_[indices_[i]];
    if (!shared_.bits) return pixels_[i];
    if (const Tile* t = KeptTile(x, y)) return TileAt(*t, x % kTileWidth, y % kTileHeight);
    return DarkenedPixel(shared_.at(x, y));
}

// Sets out[i] to the copy's pixel at (cols[i], y). Owned pixels are already darkened; shared ones
// are gathered first and darkened afterwards.
void RepeatCopies::Sample(int y, const int* cols, int n, uint32_t* out) const {
    if (bitmap_ || indices_) {
        const uint8_t* row = bitmap_ ? bitmap_->row(y) : indices_.get() + size_t(y) * size_t(width_);
        for (int i = 0; i < n; ++i) out[i] = darkened_[row[cols[i]]];
        return;
    }
    const uint32_t* row = shared_.bits ? shared_.row(y) : pixels_.data() + size_t(y) * size_t(width_);
    for (int i = 0; i < n; ++i) out[i] = row[cols[i]];
    if (!shared_.bits) return;
    // Darkened once gathered: a plain pass the compiler runs on several
    // pixels at once.
    for (int i = 0; i < n; ++i) out[i] = DarkenedPixel(out[i]);
    // Rows of tiles kept apart read them where they are.
    if (tiles_.empty() || !keptInRow_[size_t(y / kTileHeight)]) return;
    for (int i = 0; i < n; ++i)
        if (const Tile* t = KeptTile(cols[i], y)) out[i] = TileAt(*t, cols[i] % kTileWidth, y % kTileHeight);
}

size_t RepeatCopies::memoryBytes() const {
    size_t n = (indices_ ? size_t(width_) * size_t(height_) : 0) + pixels_.capacity() * sizeof(uint32_t);
    for (const std::unique_ptr<Tile>& t : tiles_)
        if (t) n += t->numbers.capacity() + t->pixels.capacity() * sizeof(uint32_t);
    return n;
}

bool InEditableTile(const RepeatView& v, int x, int y) {
    // With the view off, every point is editable. Otherwise only the centre tile's columns (when
    // repeating across) and rows (when repeating down) are: with tileWidth 50, x from 50 to 99.
    if (!v.on) return true;
    if (v.across && (x < v.tileWidth || x >= 2 * v.tileWidth)) return false;
    if (v.down && (y < v.tileHeight || y >= 2 * v.tileHeight)) return false;
    return true;
}

int TileX(const RepeatView& v, int x) {
    // With tileWidth 50, x 120 gives 20 and x 100 gives 50. A tile width of zero leaves x
    // unchanged.
    return v.on && v.across && v.tileWidth > 0 ? WithinTile(x, v.tileWidth) : x;
}

int TileY(const RepeatView& v, int y) {
    return v.on && v.down && v.tileHeight > 0 ? WithinTile(y, v.tileHeight) : y;
}

PictureResult RepeatPicture(const Raster32& face, const RepeatCopies& copies, const RepeatView& v) {
    // An axis that repeats gets three tiles and the other gets one: a 100 x 80 face repeated
    // across only gives 300 x 80.
    const int across3 = v.across ? 3 : 1, down3 = v.down ? 3 : 1;
    const int w = face.width, h = face.height;
    // The sizes are worked out in 64 bits, so three times a large side cannot wrap before it is
    // checked.
    if (!CheckPatternSize(int64_t(across3) * w, int64_t(down3) * h).empty())
        return {{}, "图形太大, 重复显示后每边超过 " + std::to_string(kMaxPatternSide) + " 点!"};
    PictureResult out{Picture32::allocate(across3 * w, down3 * h), ""};
    const Raster32 t = out.picture.raster();
    const PixelRect centre = CentreTile(v);
    std::vector<int> cols(size_t(t.width));
    // Columns wrap with x % w, so each output row reads the face's columns 0..w-1 three times
    // over. The table is built once and shared by every row.
    for (int x = 0; x < t.width; ++x) cols[size_t(x)] = x % w;
    ForRowBands(t.height, size_t(t.width) * size_t(t.height), [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const int sy = y % h;
            uint32_t* o = t.row(y);
            copies.Sample(sy, cols.data(), t.width, o);
            // Rows inside the centre tile get the live face copied over the darkened copy,
            // starting at centre.left.
            if (y >= centre.top && y < centre.bottom) std::memcpy(o + centre.left, face.row(sy), size_t(w) * sizeof(uint32_t));
        }
    });
    return out;
}

PixelRect CentreTile(const RepeatView& v) {
    // On an axis that does not repeat, the centre tile starts at 0.
    const int x = v.across ? v.tileWidth : 0, y = v.down ? v.tileHeight : 0;
    return {x, y, x + v.tileWidth, y + v.tileHeight};
}

PictureResult TilePreview(const Raster32& src, int width, int height) {
    std::string refusal = CheckPatternSize(width, height);
    if (!refusal.empty()) return {{}, refusal};
    // A source with no pixels has nothing to repeat. This check also keeps y % src.height from
    // dividing by zero.
    if (src.width < 1 || src.height < 1) return {{}, "无法平铺空白图形"};
    std::vector<int> column(size_t(width), 0);
    // Source columns are worked out once and reused for every row.
    for (int x = 0; x < width; ++x) column[size_t(x)] = TileSourceColumn(x, src.width, width);
    PictureResult out{Picture32::allocate(width, height), ""};
    const Raster32 t = out.picture.raster();
    ForRowBands(height, size_t(width) * size_t(height), [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            // Rows repeat downwards, or the top rows are kept.
            const uint32_t* s = src.row(y % src.height);
            uint32_t* o = t.row(y);
            for (int x = 0; x < width; ++x) o[x] = s[column[size_t(x)]];
        }
    });
    return out;
}

} // namespace tav
