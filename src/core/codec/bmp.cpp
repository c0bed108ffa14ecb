#include "core/codec/bmp.h"

#include "core/base/errors.h"
#include "core/base/row_bands.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace tav {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;  // the old OS/2 header, 16-bit sizes
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr int32_t kPixelsPerMetre = 2835; // 72 dpi

[[noreturn]] void Refuse(const std::string& why) { throw ImageFormatError("BMP 文件无效: " + why); }

size_t RowStride(uint64_t width, unsigned bits) { return size_t(((width * bits + 31) / 32) * 4); }

// One channel of a BI_BITFIELDS pixel scaled to 0..255.
struct Channel {
    unsigned shift = 0;
    unsigned bits = 0;
    explicit Channel(uint32_t mask) {
        if (mask == 0) return;
        shift = unsigned(std::countr_zero(mask));
        bits = unsigned(std::popcount(mask >> shift));
    }
    uint8_t operator()(uint32_t v) const {
        if (bits == 0) return 0;
        const uint32_t x = (v >> shift) & ((bits >= 32) ? 0xFFFFFFFFu : ((1u << bits) - 1));
        if (bits >= 8) return uint8_t(x >> (bits - 8));
        return uint8_t(x * 255 / ((1u << bits) - 1));
    }
};

// Everything about a BMP file but its pixels, checked against the file's
// size and the bitmap limits before any pixel buffer is allocated.
struct BmpLayout {
    int64_t width = 0, height = 0;
    unsigned bits = 0;
    bool topDown = false;
    bool bitfields = false;
    uint32_t masks[3] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu}; // red, green, blue
    // The transparency of 32-bit pixels; 0 when they are opaque. Many
    // writers leave the fourth byte 0 in pictures without transparency, so
    // a picture whose every pixel has 0 there counts as opaque.
    uint32_t alphaMask = 0;
    PixelFormat format = PixelFormat::pf24bit;
    size_t pixelOffset = 0;
    size_t stride = 0;
    std::array<TColor, 256> colorTable{};  // 8-bit formats only
};

BmpLayout ReadBmpLayout(std::span<const uint8_t> file) {
    if (file.size() < kFileHeaderSize + 4) Refuse("文件不完整");
    if (file[0] != 'B' || file[1] != 'M') Refuse("缺少 BM 标记");
    BmpLayout L;
    L.pixelOffset = GetU32LE(&file[10]);
    const uint8_t* h = &file[kFileHeaderSize];
    const uint32_t headerSize = GetU32LE(h);
    if (headerSize != kCoreHeaderSize && headerSize < kInfoHeaderSize) Refuse("未知的信息头");
    if (file.size() - kFileHeaderSize < headerSize) Refuse("文件不完整");

    uint32_t compression = kBiRgb, colorsUsed = 0;
    size_t tableEntrySize = 4;
    if (headerSize == kCoreHeaderSize) {
        L.width = GetU16LE(h + 4);
        L.height = GetU16LE(h + 6);
        L.bits = GetU16LE(h + 10);
        tableEntrySize = 3;
    } else {
        L.width = int32_t(GetU32LE(h + 4));
        L.height = int32_t(GetU32LE(h + 8));
        L.bits = GetU16LE(h + 14);
        compression = GetU32LE(h + 16);
        colorsUsed = GetU32LE(h + 32);
    }
    // A negative height marks rows stored top-down.
    L.topDown = L.height < 0;
    if (L.topDown) L.height = -L.height;
    if (L.width < 0 || L.width > kMaxBitmapSide || L.height > kMaxBitmapSide)
        Refuse("尺寸无效 (" + std::to_string(L.width) + " x " + std::to_string(L.height) + ")");
    const unsigned bits = L.bits;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        Refuse("不支持的颜色位数 " + std::to_string(bits));
    L.bitfields = compression == kBiBitfields && bits == 32;
    if (compression != kBiRgb && !L.bitfields) Refuse("不支持的压缩方式 " + std::to_string(compression));

    if (L.bitfields) {
        // The masks follow a 40-byte header, or sit inside a longer one,
        // which may give the alpha mask after them.
        const size_t at = kFileHeaderSize + kInfoHeaderSize;
        if (file.size() < at + 12) Refuse("文件不完整");
        for (int i = 0; i < 3; ++i) L.masks[i] = GetU32LE(&file[at + 4 * size_t(i)]);
        if (headerSize >= kInfoHeaderSize + 16) L.alphaMask = GetU32LE(&file[at + 12]);
    } else if (bits == 32) {
        L.alphaMask = 0xFF000000u;
    }

    // The size is checked against the limits by the copy the caller makes
    // (8 or 24 bits, or the 32-bit picture of the imports).
    L.format = bits <= 8 ? PixelFormat::pf8bit : PixelFormat::pf24bit;
    L.stride = RowStride(uint64_t(L.width), bits);
    if (L.pixelOffset > file.size() || file.size() - L.pixelOffset < L.stride * size_t(L.height))
        Refuse("像素数据不完整");
    if (L.alphaMask != 0) {
        bool any = false;
        for (int64_t y = 0; y < L.height && !any; ++y) {
            const uint8_t* row = &file[L.pixelOffset + size_t(y) * L.stride];
            for (int64_t x = 0; x < L.width && !any; ++x) any = (GetU32LE(row + 4 * x) & L.alphaMask) != 0;
        }
        if (!any) L.alphaMask = 0;
    }

    if (L.format == PixelFormat::pf8bit) {
        const size_t maxEntries = size_t(1) << bits;
        size_t entries = colorsUsed == 0 || colorsUsed > maxEntries ? maxEntries : colorsUsed;
        const size_t tableAt = kFileHeaderSize + headerSize + (L.bitfields ? 12 : 0);
        if (tableAt > L.pixelOffset) Refuse("颜色表无效");
        if ((L.pixelOffset - tableAt) / tableEntrySize < entries) {
            // Some writers declare more entries than they store; take what
            // lies before the pixels, but insist on at least one.
            entries = (L.pixelOffset - tableAt) / tableEntrySize;
            if (entries == 0) Refuse("缺少颜色表");
        }
        for (size_t i = 0; i < entries; ++i) {
            const uint8_t* e = &file[tableAt + i * tableEntrySize];
            L.colorTable[i] = MakeColor(e[2], e[1], e[0]);
        }
    }
    return L;
}


// Decodes the rows of L top row first: indices through index(y), the
// colours of 24- and 32-bit pixels through colour(y, x, r, g, b), those of
// transparent pixels as they show on white; done(y) after each row.
template <class IndexRow, class Colour, class Done>
void DecodeRows(const BmpLayout& L, std::span<const uint8_t> file, IndexRow index, Colour colour, Done done) {
    const int64_t width = L.width, height = L.height;
    const unsigned bits = L.bits;
    const Channel red(L.masks[0]), green(L.masks[1]), blue(L.masks[2]), alpha(L.alphaMask);
    for (int64_t y = 0; y < height; ++y) {
        const uint8_t* src = &file[L.pixelOffset + size_t(L.topDown ? y : height - 1 - y) * L.stride];
        switch (bits) {
        case 1:
        case 4: {
            uint8_t* dst = index(int(y));
            const unsigned perByte = 8 / bits, mask = (1u << bits) - 1;
            for (int64_t x = 0; x < width; ++x) {
                const unsigned shift = 8 - bits * (unsigned(x % perByte) + 1);
                dst[x] = uint8_t((src[x / perByte] >> shift) & mask);
            }
            break;
        }
        case 8: std::copy(src, src + width, index(int(y))); break;
        case 24:
            for (int64_t x = 0; x < width; ++x) colour(int(y), int(x), src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            break;
        case 32:
            for (int64_t x = 0; x < width; ++x) {
                const uint32_t v = GetU32LE(src + 4 * x);
                if (L.alphaMask == 0) {
                    colour(int(y), int(x), red(v), green(v), blue(v));
                } else {
                    const unsigned a = alpha(v);
                    colour(int(y), int(x), OnWhite(red(v), a), OnWhite(green(v), a), OnWhite(blue(v), a));
                }
            }
            break;
        }
        done(int(y) + 1);
    }
}

} // namespace

bool IsBmpThisReaderReads(std::span<const uint8_t> file) {
    if (file.size() < kFileHeaderSize + kCoreHeaderSize || file[0] != 'B' || file[1] != 'M') return false;
    const uint8_t* h = &file[kFileHeaderSize];
    const uint32_t headerSize = GetU32LE(h);
    if (headerSize == kCoreHeaderSize) {
        const unsigned bits = GetU16LE(h + 10);
        return bits == 1 || bits == 4 || bits == 8 || bits == 24;
    }
    // The bits and the compression lie within the first 20 bytes of a
    // longer header.
    if (headerSize < kInfoHeaderSize || file.size() < kFileHeaderSize + 20) return false;
    const unsigned bits = GetU16LE(h + 14);
    const uint32_t compression = GetU32LE(h + 16);
    return ((bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32) && compression == kBiRgb) ||
           (bits == 32 && compression == kBiBitfields);
}

Bitmap ReadBmp(std::span<const uint8_t> file) {
    const BmpLayout L = ReadBmpLayout(file);
    Bitmap b = Bitmap::create(int(L.width), int(L.height), L.format);
    if (L.format == PixelFormat::pf8bit) b.colorTable = L.colorTable;
    DecodeRows(
        L, file, [&](int y) { return b.row(y); },
        [&](int y, int x, uint8_t r, uint8_t g, uint8_t bl) {
            uint8_t* p = b.row(y) + 3 * size_t(x);
            p[0] = bl, p[1] = g, p[2] = r;
        },
        [](int) {});
    return b;
}

DecodedPicture DecodeBmpPicture(std::span<const uint8_t> file, const RowProgress& progress) {
    const BmpLayout L = ReadBmpLayout(file);
    DecodedPicture p = DecodedPicture::allocate(int(L.width), int(L.height), L.format == PixelFormat::pf8bit);
    p.colorTable = L.colorTable;
    ProgressEvery report(progress, p.height);
    DecodeRows(
        L, file, [&](int y) { return p.row8(y); },
        [&](int y, int x, uint8_t r, uint8_t g, uint8_t b) { p.row32(y)[x] = OpaquePixel(r, g, b); }, report);
    return p;
}

Bitmap ReadBmp(std::vector<uint8_t>&& file) {
    const BmpLayout L = ReadBmpLayout(file);
    if (L.bits != 8 && L.bits != 24) return ReadBmp(std::span<const uint8_t>(file));
    Bitmap::checkSize(int(L.width), int(L.height), L.format);
    // 8 and 24 bits per pixel are laid out as the bitmap's rows already:
    // drop the headers and the row padding, and turn bottom-up rows round,
    // all inside the file's own buffer.
    Bitmap b;
    b.width = int(L.width);
    b.height = int(L.height);
    b.format = L.format;
    if (L.format == PixelFormat::pf8bit) b.colorTable = L.colorTable;
    const size_t rowBytes = b.stride(), rows = size_t(L.height);
    for (size_t y = 0; y < rows; ++y)
        std::memmove(file.data() + y * rowBytes, file.data() + L.pixelOffset + y * L.stride, rowBytes);
    file.resize(rowBytes * rows);
    if (!L.topDown) {
        // Rows of no bytes (width 0) have nothing to turn round.
        for (size_t y = 0; y < rows / 2; ++y) {
            uint8_t* a = file.data() + y * rowBytes;
            std::swap_ranges(a, a + rowBytes, file.data() + (rows - 1 - y) * rowBytes);
        }
    }
    b.pixels = std::move(file);
    return b;
}

BmpFile::BmpFile(const Bitmap& b) : b_(b), indexed_(AllPaletteColors(b)) {
    stride_ = RowStride(uint64_t(b.width), indexed_ ? 8 : 24);
    offset_ = kFileHeaderSize + kInfoHeaderSize + (indexed_ ? 256 * 4 : 0);
    size_ = offset_ + stride_ * size_t(b.height);
    if (size_ > UINT32_MAX) throw ImageFormatError("图片太大, 无法保存为 BMP");
    if (indexed_ && b.format == PixelFormat::pf8bit) {
        asIs_ = true;
        for (size_t i = 0; i < 256; ++i) {
            const int n = PaletteIndexOf(b.colorTable[i]);
            map_[i] = uint8_t(n < 0 ? 0 : n); // unused entries may lie off the palette
            asIs_ = asIs_ && map_[i] == i;
        }
    }
}

void BmpFile::header(uint8_t* p) const {
    std::memset(p, 0, offset_);
    p[0] = 'B';
    p[1] = 'M';
    PutU32LE(p + 2, uint32_t(size_));
    PutU32LE(p + 10, uint32_t(offset_));
    uint8_t* h = p + kFileHeaderSize;
    PutU32LE(h, kInfoHeaderSize);
    PutU32LE(h + 4, uint32_t(b_.width));
    PutU32LE(h + 8, uint32_t(b_.height));
    PutU16LE(h + 12, 1);
    PutU16LE(h + 14, uint16_t(indexed_ ? 8 : 24));
    PutU32LE(h + 16, kBiRgb);
    PutU32LE(h + 20, uint32_t(size_ - offset_));
    PutU32LE(h + 24, uint32_t(kPixelsPerMetre));
    PutU32LE(h + 28, uint32_t(kPixelsPerMetre));
    PutU32LE(h + 32, indexed_ ? 256 : 0);
    if (!indexed_) return;
    uint8_t* t = h + kInfoHeaderSize;
    for (size_t n = 0; n < 256; ++n) {
        t[4 * n] = ColorB(PaletteColors[n]);
        t[4 * n + 1] = ColorG(PaletteColors[n]);
        t[4 * n + 2] = ColorR(PaletteColors[n]);
    }
}

void BmpFile::row(int y, uint8_t* dst) const {
    if (stride_ == 0) return; // rows of no pixels have no bytes
    const uint8_t* src = b_.row(y);
    const size_t w = size_t(b_.width);
    size_t used;
    if (!indexed_) {
        used = 3 * w;
        if (b_.format == PixelFormat::pf24bit) {
            std::memcpy(dst, src, used);
        } else {
            for (size_t x = 0; x < w; ++x) {
                const TColor c = b_.colorTable[src[x]];
                dst[3 * x] = ColorB(c);
                dst[3 * x + 1] = ColorG(c);
                dst[3 * x + 2] = ColorR(c);
            }
        }
    } else {
        used = w;
        if (asIs_) {
            std::memcpy(dst, src, w);
        } else if (b_.format == PixelFormat::pf8bit) {
            for (size_t x = 0; x < w; ++x) dst[x] = map_[src[x]];
        } else {
            // Faces come in runs of one colour: a run costs one look-up.
            TColor last = 0xFFFFFFFFu;
            uint8_t n = 0;
            for (size_t x = 0; x < w; ++x) {
                const TColor c = MakeColor(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
                if (c != last) {
                    last = c;
                    n = uint8_t(PaletteIndexOf(c));
                }
                dst[x] = n;
            }
        }
    }
    std::memset(dst + used, 0, stride_ - used);
}

void BmpFile::writeTo(uint8_t* out) const {
    header(out);
    // Rows are stored bottom-up.
    ForRowBands(b_.height, size_t(b_.width) * size_t(b_.height), [&](int from, int to) {
        for (int y = from; y < to; ++y) row(y, out + offset_ + size_t(b_.height - 1 - y) * stride_);
    });
}

void BmpFile::write(const std::function<void(std::span<const uint8_t>)>& put) const {
    std::vector<uint8_t> part(offset_);
    header(part.data());
    put(part);
    if (stride_ == 0) return;
    // Rows that are the file's rows already go out as they are; the others
    // are made a few at a time.
    const bool rowsAsTheyAre = asIs_ && stride_ == size_t(b_.width);
    const int rowsPerPart = int(std::max<size_t>(1, (size_t(64) << 10) / std::max<size_t>(stride_, 1)));
    part.resize(stride_ * size_t(rowsPerPart));
    for (int y = b_.height - 1; y >= 0;) {
        if (rowsAsTheyAre) {
            put({b_.row(y), stride_});
            --y;
            continue;
        }
        size_t filled = 0;
        for (int k = 0; k < rowsPerPart && y >= 0; ++k, --y, filled += stride_) row(y, part.data() + filled);
        put({part.data(), filled});
    }
}

std::vector<uint8_t> WriteBmp(const Bitmap& b) {
    const BmpFile file(b);
    std::vector<uint8_t> out(file.size());
    file.writeTo(out.data());
    return out;
}

} // namespace tav
