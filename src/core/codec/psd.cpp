/*
 * Decodes the composite image of a Photoshop file into a DecodedPicture. ParseHeader validates the
 * 26-byte header, then a Cursor walks the length-prefixed sections (colour mode data, image
 * resources, layers and masks) to reach the compression word. Every row's offset and length is
 * computed and checked against the file before the picture is allocated. Then, for each picture
 * row, every plane's row is unpacked into raw, its samples are interleaved per pixel in samples,
 * and each pixel becomes an index or a 32-bit colour laid onto white. Any refusal throws through
 * Refuse.
 */
#include "core/codec/psd.h"

#include "core/base/byte_buffer.h"
#include "core/base/errors.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <vector>

namespace tav {

namespace {

// Mark 4, version 2, reserved 6, channels 2, height 4, width 4, depth 2 and mode 2 bytes, at the
// offsets ParseHeader reads.
constexpr size_t kHeaderSize = 26;
// Duotone has one colour channel in ColorChannels, so it decodes exactly like greyscale.
enum Mode : int { kBitmap = 0, kGrey = 1, kIndexed = 2, kRgb = 3, kCmyk = 4, kDuotone = 8 };
enum Compression : int { kRaw = 0, kRle = 1 };

[[noreturn]] void Refuse(const std::string& why) { throw ImageFormatError("Photoshop 文件无效: " + why); }

struct PsdHeader {
    bool large = false;   // .psb: 64-bit section lengths and 32-bit row counts
    int channels = 0;
    int width = 0, height = 0;
    int depth = 0;
    int mode = 0;
    int ColorChannels() const { return mode == kRgb ? 3 : mode == kCmyk ? 4 : 1; }
};

bool HasMark(std::span<const uint8_t> file) {
    if (file.size() < kHeaderSize) return false;
    const uint8_t* p = file.data();
    const int version = GetU16BE(p + 4);
    return p[0] == '8' && p[1] == 'B' && p[2] == 'P' && p[3] == 'S' && (version == 1 || version == 2);
}

// Besides the mark, accepts only the depth and mode pairs below, a channel count from the mode's
// colour channels up to 56, and sides from 1 to kMaxBitmapSide. For example, RGB at 8 bits with 4
// channels passes, while indexed at 16 bits fails.
bool ParseHeader(std::span<const uint8_t> file, PsdHeader& h) {
    if (!HasMark(file)) return false;
    const uint8_t* p = file.data();
    h.large = GetU16BE(p + 4) == 2;
    h.channels = GetU16BE(p + 12);
    const uint32_t height = GetU32BE(p + 14), width = GetU32BE(p + 18);
    h.depth = GetU16BE(p + 22);
    h.mode = GetU16BE(p + 24);
    if (width == 0 || height == 0 || width > uint32_t(kMaxBitmapSide) || height > uint32_t(kMaxBitmapSide)) return false;
    h.width = int(width);
    h.height = int(height);
    bool modeOk = false;
    switch (h.mode) {
    case kBitmap: modeOk = h.depth == 1; break;
    case kIndexed: modeOk = h.depth == 8; break;
    case kGrey:
    case kDuotone:
    case kRgb:
    case kCmyk: modeOk = h.depth == 8 || h.depth == 16; break;
    default: break;
    }
    return modeOk && h.channels >= h.ColorChannels() && h.channels <= 56;
}

// Reads from the file with every length checked against its end.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> file) : file_(file) {}
    size_t pos() const { return pos_; }
    size_t left() const { return file_.size() - pos_; }
    // n stays 64-bit, so a .psb section length is compared against what is left without
    // truncation, and pos_ never moves past the end.
    const uint8_t* take(uint64_t n) {
        if (n > left()) Refuse("数据不完整");
        const uint8_t* p = file_.data() + pos_;
        pos_ += size_t(n);
        return p;
    }
    // Section lengths take 8 bytes in .psb files and 4 otherwise.
    uint64_t length(bool large) { return large ? uint64_t(GetU32BE(take(4))) << 32 | GetU32BE(take(4)) : GetU32BE(take(4)); }

private:
    std::span<const uint8_t> file_;
    size_t pos_ = 0;
};

// PackBits: a count byte n, then n + 1 literal bytes (n < 128) or one byte
// repeated 257 - n times (n > 128); 128 is skipped. Row data that run short
// leave the rest of the row zero.
void UnpackRow(const uint8_t* p, size_t size, uint8_t* out, size_t n) {
    size_t i = 0, o = 0;
    while (i < size && o < n) {
        const uint8_t c = p[i++];
        if (c < 128) {
            // A literal run is clipped to both the input and the output that remain, but i
            // advances by the full count. A run that overruns the input therefore ends the loop: c
            // = 3 with 2 bytes left copies 2.
            const size_t len = std::min<size_t>(c + 1u, std::min(size - i, n - o));
            std::copy(p + i, p + i + len, out + o);
            i += c + 1u;
            o += len;
        } else if (c > 128) {
            // A repeat code with no value byte after it ends the row.
            if (i == size) break;
            // For example, c = 0xFE repeats the byte 3 times.
            const size_t len = std::min<size_t>(257u - c, n - o);
            std::fill(out + o, out + o + len, p[i++]);
            o += len;
        }
    }
    std::fill(out + o, out + n, 0);
}

} // namespace

bool IsPsd(std::span<const uint8_t> file, int& width, int& height) {
    if (!HasMark(file)) return false;
    // The header stores the height before the width.
    height = int(std::min<uint32_t>(GetU32BE(file.data() + 14), INT32_MAX));
    width = int(std::min<uint32_t>(GetU32BE(file.data() + 18), INT32_MAX));
    return true;
}

DecodedPicture DecodePsdPicture(std::span<const uint8_t> file, const RowProgress& progress) {
    PsdHeader h;
    // Tells an unknown file apart from a Photoshop file of an unsupported kind.
    if (!HasMark(file)) Refuse("未知的文件头");
    if (!ParseHeader(file, h)) Refuse("不支持的颜色模式或尺寸");
    Cursor in(file);
    in.take(kHeaderSize);
    const uint64_t modeDataSize = in.length(false);
    const uint8_t* modeData = in.take(modeDataSize);
    in.take(in.length(false));   // image resources
    // Layers and masks. A negative layer count says that the first channel
    // after the colours is the transparency of the composite image.
    const uint64_t layersSize = in.length(h.large);
    const size_t layersAt = in.pos();
    in.take(layersSize);
    // The layers section opens with the layer-info length (4 or 8 bytes) and then the 16-bit layer
    // count. countStated requires both to lie inside the section.
    const size_t infoBytes = h.large ? 8 : 4;
    const bool countStated = layersSize >= infoBytes + 2;
    const bool transparent = countStated && int16_t(GetU16BE(file.data() + layersAt + infoBytes)) < 0 &&
                             h.channels > h.ColorChannels() && h.mode != kBitmap;
    const int compression = GetU16BE(in.take(2));
    if (compression != kRaw && compression != kRle) Refuse("不支持的压缩方式 " + std::to_string(compression));

    const int planes = h.ColorChannels() + (transparent ? 1 : 0);
    // For example, 10 pixels take 2 bytes at 1 bit and 20 bytes at 16 bits.
    const size_t rowBytes = (size_t(h.width) * size_t(h.depth) + 7) / 8;
    // Channels are stored planar: all rows of channel 0, then all rows of channel 1, and so on, so
    // row r is c * height + y.
    const size_t rows = size_t(planes) * size_t(h.height);
    // Where each row of the channels read starts and how long it is; all
    // checked against the file before the picture is allocated.
    std::vector<size_t> rowAt(rows), rowSize(rows, rowBytes);
    if (compression == kRaw) {
        // The 64-bit product keeps a huge side from wrapping before the comparison.
        if (uint64_t(rows) * rowBytes > in.left()) Refuse("数据不完整");
        for (size_t r = 0; r < rows; ++r) rowAt[r] = in.pos() + r * rowBytes;
    } else {
        const size_t countSize = h.large ? 4 : 2;
        // The counts cover every channel, also those not read.
        const uint8_t* counts = in.take(uint64_t(h.channels) * uint64_t(h.height) * countSize);
        size_t at = in.pos();
        for (size_t r = 0; r < rows; ++r) {
            rowSize[r] = h.large ? GetU32BE(counts + 4 * r) : GetU16BE(counts + 2 * r);
            rowAt[r] = at;
            // Each row is checked against the end before at moves past it, so at never exceeds the
            // file size.
            if (rowSize[r] > file.size() - at) Refuse("数据不完整");
            at += rowSize[r];
        }
    }

    // Indexed colours with transparency become colours laid on white.
    const bool direct = h.mode == kRgb || h.mode == kCmyk || (h.mode == kIndexed && transparent);
    DecodedPicture b = DecodedPicture::allocate(h.width, h.height, !direct);
    std::array<TColor, 256> table{};
    if (h.mode == kIndexed) {
        // The colour mode data hold all reds, then all greens, then all blues. 768 bytes give 256
        // entries, with greens starting at byte 256. Entries past a short table keep their zero
        // value.
        const size_t entries = std::min<size_t>(256, size_t(modeDataSize / 3));
        for (size_t i = 0; i < entries; ++i)
            table[i] = MakeColor(modeData[i], modeData[entries + i], modeData[2 * entries + i]);
    } else if (h.mode == kBitmap) {
        // Index 1 keeps the zero-initialised entry.
        table[0] = MakeColor(255, 255, 255); // a set bit is black
    } else {
        // 16-bit greys use this same ramp, since only their high byte is kept.
        for (int i = 0; i < 256; ++i) table[size_t(i)] = MakeColor(uint8_t(i), uint8_t(i), uint8_t(i));
    }
    b.colorTable = table;

    std::vector<uint8_t> raw(rowBytes);
    std::vector<uint8_t> samples(size_t(h.width) * size_t(planes));
    const size_t bytesPerSample = h.depth == 16 ? 2 : 1;
    const int colours = h.ColorChannels();
    ProgressEvery report(progress, h.height);
    for (int y = 0; y < h.height; ++y) {
        for (int c = 0; c < planes; ++c) {
            const size_t r = size_t(c) * size_t(h.height) + size_t(y);
            if (compression == kRaw)
                std::copy(file.data() + rowAt[r], file.data() + rowAt[r] + rowBytes, raw.begin());
            else
                UnpackRow(file.data() + rowAt[r], rowSize[r], raw.data(), rowBytes);
            for (int x = 0; x < h.width; ++x) {
                // 16-bit samples keep their high byte; bitmap rows keep their bit.
                const uint8_t v = h.depth == 1 ? uint8_t((raw[size_t(x) >> 3] >> (7 - (x & 7))) & 1)
                                               : raw[size_t(x) * bytesPerSample];
                samples[size_t(x) * size_t(planes) + size_t(c)] = v;
            }
        }
        for (int x = 0; x < h.width; ++x) {
            const uint8_t* s = &samples[size_t(x) * size_t(planes)];
            // The transparency plane follows the colour planes.
            const unsigned alpha = transparent ? s[colours] : 255;
            if (!direct) {
                // Transparent indexed files take the direct path, so an index is only laid onto
                // white for grey-like modes.
                b.row8(y)[x] = transparent ? OnWhite(s[0], alpha) : s[0];
                continue;
            }
            unsigned red, green, blue;
            if (h.mode == kIndexed) {
                const TColor t = table[s[0]];
                red = ColorR(t), green = ColorG(t), blue = ColorB(t);
            } else if (h.mode == kRgb) {
                red = s[0], green = s[1], blue = s[2];
            } else {
                // CMYK samples are stored inverted: 255 is no ink.
                red = s[0] * s[3] / 255u, green = s[1] * s[3] / 255u, blue = s[2] * s[3] / 255u;
            }
            b.row32(y)[x] = OpaquePixel(OnWhite(red, alpha), OnWhite(green, alpha), OnWhite(blue, alpha));
        }
        report(y + 1);
    }
    return b;
}


} // namespace tav
