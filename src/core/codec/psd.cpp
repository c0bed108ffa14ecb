#include "core/codec/psd.h"

#include "core/base/errors.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tav {

namespace {

constexpr size_t kHeaderSize = 26;
enum Mode : int { kBitmap = 0, kGrey = 1, kIndexed = 2, kRgb = 3, kCmyk = 4, kDuotone = 8 };
enum Compression : int { kRaw = 0, kRle = 1 };

[[noreturn]] void Refuse(const std::string& why) { throw ImageFormatError("Photoshop 文件无效: " + why); }

// Photoshop files are big-endian.
uint16_t GetU16BE(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
uint32_t GetU32BE(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

struct PsdHeader {
    bool large = false;   // .psb: 64-bit section lengths and 32-bit row counts
    int channels = 0;
    int width = 0, height = 0;
    int depth = 0;
    int mode = 0;
    int ColorChannels() const { return mode == kRgb ? 3 : mode == kCmyk ? 4 : 1; }
};

bool ParseHeader(std::span<const uint8_t> file, PsdHeader& h) {
    if (file.size() < kHeaderSize) return false;
    const uint8_t* p = file.data();
    if (p[0] != '8' || p[1] != 'B' || p[2] != 'P' || p[3] != 'S') return false;
    const int version = GetU16BE(p + 4);
    if (version != 1 && version != 2) return false;
    h.large = version == 2;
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
    const uint8_t* take(uint64_t n) {
        if (n > left()) Refuse("数据不完整");
        const uint8_t* p = file_.data() + pos_;
        pos_ += size_t(n);
        return p;
    }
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
            const size_t len = std::min<size_t>(c + 1u, std::min(size - i, n - o));
            std::copy(p + i, p + i + len, out + o);
            i += c + 1u;
            o += len;
        } else if (c > 128) {
            if (i == size) break;
            const size_t len = std::min<size_t>(257u - c, n - o);
            std::fill(out + o, out + o + len, p[i++]);
            o += len;
        }
    }
    std::fill(out + o, out + n, 0);
}

} // namespace

bool ProbePsd(std::span<const uint8_t> file, int& width, int& height) {
    PsdHeader h;
    if (!ParseHeader(file, h)) return false;
    width = h.width;
    height = h.height;
    return true;
}

Bitmap ReadPsd(std::span<const uint8_t> file) {
    PsdHeader h;
    if (!ParseHeader(file, h)) Refuse("未知的文件头或颜色模式");
    Cursor in(file);
    in.take(kHeaderSize);
    const uint64_t modeDataSize = in.length(false);
    const uint8_t* modeData = in.take(modeDataSize);
    in.take(in.length(false));   // image resources
    in.take(in.length(h.large)); // layers and masks
    const int compression = GetU16BE(in.take(2));
    if (compression != kRaw && compression != kRle) Refuse("不支持的压缩方式 " + std::to_string(compression));

    const int planes = h.ColorChannels();
    const size_t rowBytes = (size_t(h.width) * size_t(h.depth) + 7) / 8;
    const size_t rows = size_t(planes) * size_t(h.height);
    // Where each row of the colour channels starts and how long it is; all
    // checked against the file before the picture is allocated.
    std::vector<size_t> rowAt(rows), rowSize(rows, rowBytes);
    if (compression == kRaw) {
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
            if (rowSize[r] > file.size() - at) Refuse("数据不完整");
            at += rowSize[r];
        }
    }

    const bool direct = h.mode == kRgb || h.mode == kCmyk;
    Bitmap b = Bitmap::create(h.width, h.height, direct ? PixelFormat::pf24bit : PixelFormat::pf8bit);
    if (h.mode == kIndexed) {
        b.colorTable.fill(0);
        const size_t entries = std::min<size_t>(256, size_t(modeDataSize / 3));
        for (size_t i = 0; i < entries; ++i)
            b.colorTable[i] = MakeColor(modeData[i], modeData[entries + i], modeData[2 * entries + i]);
    } else if (h.mode == kBitmap) {
        b.colorTable.fill(0);
        b.colorTable[0] = MakeColor(255, 255, 255); // a set bit is black
    } else if (!direct) {
        for (int i = 0; i < 256; ++i) b.colorTable[size_t(i)] = MakeColor(uint8_t(i), uint8_t(i), uint8_t(i));
    }

    std::vector<uint8_t> raw(rowBytes);
    std::vector<uint8_t> samples(size_t(h.width) * size_t(planes));
    const size_t bytesPerSample = h.depth == 16 ? 2 : 1;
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
        uint8_t* out = b.row(y);
        for (int x = 0; x < h.width; ++x) {
            const uint8_t* s = &samples[size_t(x) * size_t(planes)];
            if (!direct) {
                out[x] = s[0];
            } else if (h.mode == kRgb) {
                out[3 * x] = s[2];
                out[3 * x + 1] = s[1];
                out[3 * x + 2] = s[0];
            } else {
                // CMYK samples are stored inverted: 255 is no ink.
                out[3 * x] = uint8_t(s[2] * s[3] / 255);
                out[3 * x + 1] = uint8_t(s[1] * s[3] / 255);
                out[3 * x + 2] = uint8_t(s[0] * s[3] / 255);
            }
        }
    }
    return b;
}

} // namespace tav
