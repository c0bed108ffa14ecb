#include "core/paint/repeat_view.h"

#include "core/base/parallel_work.h"
#include "core/base/row_bands.h"
#include "core/color/palette.h"
#include "core/paint/picture_bitmap.h"
#include "core/paint/picture_export.h"
#include "core/pattern/bitmap_helpers.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <new>
#include <vector>

namespace tav {

namespace {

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

// Colour numbers being made on the pool. Members in this order: the work
// ends (it waits for the bands begun) before the numbers it writes go.
struct RepeatCopies::Keeping {
    std::shared_ptr<uint8_t[]> numbers;
    std::atomic<bool> offPalette{false};
    // Bands not yet ended; each band's numbers are written before it counts
    // itself off (release), so at 0 they may all be read (acquire).
    std::atomic<int> bandsLeft{0};
    std::unique_ptr<ParallelWork> work;
    bool made() const { return bandsLeft.load(std::memory_order_acquire) == 0 && !offPalette.load(std::memory_order_relaxed); }
};

RepeatCopies::RepeatCopies() = default;
RepeatCopies::~RepeatCopies() = default;
RepeatCopies::RepeatCopies(RepeatCopies&&) noexcept = default;
RepeatCopies& RepeatCopies::operator=(RepeatCopies&&) noexcept = default;

RepeatCopies RepeatCopies::Sharing(const Raster32& face) {
    RepeatCopies c;
    c.width_ = face.width;
    c.height_ = face.height;
    c.shared_ = face;
    return c;
}

RepeatCopies RepeatCopies::Of(const Raster32& face) {
    RepeatCopies c = Sharing(face);
    c.Keep();
    return c;
}

RepeatCopies RepeatCopies::Of(std::shared_ptr<const Bitmap> face) {
    if (face->format != PixelFormat::pf8bit) return Of(BitmapPicture(*face).raster());
    RepeatCopies c;
    c.width_ = face->width;
    c.height_ = face->height;
    for (size_t i = 0; i < 256; ++i) c.darkened_[i] = DarkenedPixel(RasterPixel(face->colorTable[i]));
    c.bitmap_ = std::move(face);
    return c;
}

void RepeatCopies::KeepInBackground() {
    if (!shared_.bits || keeping_) return;
    auto k = std::make_unique<Keeping>();
    // Written whole before it is read: not cleared first, so that its pages
    // are first touched by the bands that write them. Without the memory,
    // Keep makes them (or fails) when they are due.
    k->numbers.reset(new (std::nothrow) uint8_t[size_t(width_) * size_t(height_)]);
    if (!k->numbers) return;
    // Bands small enough that dropping the copies (leaving the view at
    // once) waits for little.
    constexpr int kBands = 64;
    const int bands = std::min(kBands, height_);
    k->bandsLeft = bands;
    // The numbers may be read before Keep (Numbers): the palette darkened.
    darkened_ = DarkenedPalette();
    k->work = std::make_unique<ParallelWork>(
        bands,
        [face = shared_, bands, k = k.get()](int b) {
            NearestColorCache nearest;
            const int from = int(int64_t(face.height) * b / bands), to = int(int64_t(face.height) * (b + 1) / bands);
            for (int y = from; y < to && !k->offPalette.load(std::memory_order_relaxed); ++y)
                if (!RowPaletteNumbers(face.row(y), k->numbers.get() + size_t(y) * size_t(face.width), face.width, nearest))
                    k->offPalette = true;
            k->bandsLeft.fetch_sub(1, std::memory_order_release);
        },
        std::max(1, WorkThreads() - 1));
    keeping_ = std::move(k);
}

void RepeatCopies::Keep() {
    if (!shared_.bits) return;
    if (keeping_) {
        std::unique_ptr<Keeping> k = std::move(keeping_);
        bool made = false;
        try {
            k->work->wait();
            made = true;
        } catch (const std::exception&) {
            // The pool could not make them: they are made here.
        }
        if (made) {
            KeepFrom(k->offPalette ? nullptr : std::move(k->numbers));
            return;
        }
    }
    // Written whole when the face is of palette colours: not cleared first.
    std::shared_ptr<uint8_t[]> numbers(new uint8_t[size_t(width_) * size_t(height_)]);
    KeepFrom(PaletteNumbers(shared_, numbers.get(), width_) ? std::move(numbers) : nullptr);
}

void RepeatCopies::KeepFrom(std::shared_ptr<uint8_t[]> numbers) {
    if (numbers) {
        darkened_ = DarkenedPalette();
        indices_ = std::move(numbers);
    } else {
        // Other colours: whole darkened pixels.
        const Raster32 face = shared_;
        pixels_.resize(size_t(face.width) * size_t(face.height));
        ForRowBands(face.height, pixels_.size(), [&](int from, int to) {
            for (int y = from; y < to; ++y) {
                const uint32_t* s = face.row(y);
                uint32_t* d = pixels_.data() + size_t(y) * size_t(face.width);
                for (int x = 0; x < face.width; ++x) d[x] = DarkenedPixel(s[x]);
            }
        });
    }
    shared_ = {};
}

const uint8_t* RepeatCopies::Numbers() const {
    if (indices_) return indices_.get();
    return keeping_ && keeping_->made() ? keeping_->numbers.get() : nullptr;
}

uint32_t RepeatCopies::at(int x, int y) const {
    if (bitmap_) return darkened_[bitmap_->row(y)[x]];
    const size_t i = size_t(y) * size_t(width_) + size_t(x);
    if (const uint8_t* numbers = Numbers()) return darkened_[numbers[i]];
    return shared_.bits ? DarkenedPixel(shared_.at(x, y)) : pixels_[i];
}

void RepeatCopies::Sample(int y, const int* cols, int n, uint32_t* out) const {
    const uint8_t* numbers = bitmap_ ? nullptr : Numbers();
    if (bitmap_ || numbers) {
        const uint8_t* row = bitmap_ ? bitmap_->row(y) : numbers + size_t(y) * size_t(width_);
        for (int i = 0; i < n; ++i) out[i] = darkened_[row[cols[i]]];
        return;
    }
    const uint32_t* row = shared_.bits ? shared_.row(y) : pixels_.data() + size_t(y) * size_t(width_);
    for (int i = 0; i < n; ++i) out[i] = row[cols[i]];
    // Darkened once gathered: a plain pass the compiler runs on several
    // pixels at once.
    if (shared_.bits)
        for (int i = 0; i < n; ++i) out[i] = DarkenedPixel(out[i]);
}

size_t RepeatCopies::memoryBytes() const {
    const size_t numbers = indices_ || keeping_ ? size_t(width_) * size_t(height_) : 0;
    return numbers + pixels_.capacity() * sizeof(uint32_t);
}

bool InEditableTile(const RepeatView& v, int x, int y) {
    if (!v.on) return true;
    if (v.across && (x < v.tileWidth || x >= 2 * v.tileWidth)) return false;
    if (v.down && (y < v.tileHeight || y >= 2 * v.tileHeight)) return false;
    return true;
}

int TileX(const RepeatView& v, int x) {
    return v.on && v.across && v.tileWidth > 0 ? WithinTile(x, v.tileWidth) : x;
}

int TileY(const RepeatView& v, int y) {
    return v.on && v.down && v.tileHeight > 0 ? WithinTile(y, v.tileHeight) : y;
}

PictureResult RepeatPicture(const Raster32& face, const RepeatCopies& copies, const RepeatView& v) {
    const int across3 = v.across ? 3 : 1, down3 = v.down ? 3 : 1;
    const int w = face.width, h = face.height;
    if (!CheckPatternSize(int64_t(across3) * w, int64_t(down3) * h).empty())
        return {{}, "图形太大, 重复显示后每边超过 " + std::to_string(kMaxPatternSide) + " 点!"};
    PictureResult out{Picture32::allocate(across3 * w, down3 * h), ""};
    const Raster32 t = out.picture.raster();
    const PixelRect centre = CentreTile(v);
    std::vector<int> cols(size_t(t.width));
    for (int x = 0; x < t.width; ++x) cols[size_t(x)] = x % w;
    ForRowBands(t.height, size_t(t.width) * size_t(t.height), [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const int sy = y % h;
            uint32_t* o = t.row(y);
            copies.Sample(sy, cols.data(), t.width, o);
            if (y >= centre.top && y < centre.bottom) std::memcpy(o + centre.left, face.row(sy), size_t(w) * sizeof(uint32_t));
        }
    });
    return out;
}

PixelRect CentreTile(const RepeatView& v) {
    const int x = v.across ? v.tileWidth : 0, y = v.down ? v.tileHeight : 0;
    return {x, y, x + v.tileWidth, y + v.tileHeight};
}

PictureResult TilePreview(const Raster32& src, int width, int height) {
    std::string refusal = CheckPatternSize(width, height);
    if (!refusal.empty()) return {{}, refusal};
    if (src.width < 1 || src.height < 1) return {{}, "无法平铺空白图形"};
    std::vector<int> column(size_t(width), 0);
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
