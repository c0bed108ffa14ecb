/*
 * Reads PCX files into DecodedPictures. ParseHeader checks the 128-byte header and works out the
 * size, and ProbePcx reports only that size. DecodePcxPicture then picks the colour table: a
 * 256-entry table at the end of the file, the 16 header entries, or greys. It runs one RleReader
 * over all the data, one row of every plane at a time. Each row is unpacked into indices, or into
 * 32-bit pixels when there are 8-bit colour planes.
 */
#include "core/codec/pcx.h"

#include "core/base/byte_buffer.h"
#include "core/base/errors.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tav {

namespace {

constexpr size_t kHeaderSize = 128;
constexpr size_t kHeaderPalette = 16;        // 16 entries of R, G, B
constexpr size_t kTableSize = 1 + 256 * 3;   // the mark 0x0C and 256 entries
constexpr uint8_t kTableMark = 0x0C;

[[noreturn]] void Refuse(const std::string& why) { throw ImageFormatError("PCX 文件无效: " + why); }

// Width and height are counted inclusively from the header's minimum and maximum corners.
struct PcxHeader {
    int width = 0, height = 0;
    int bits = 0, planes = 0;
    size_t bytesPerLine = 0;
};

// Supported layouts are 1-bit with 1 to 4 planes, 2 or 4 bits with one plane, and 8 bits with 1, 3
// or 4 planes.
bool Supported(int bits, int planes) {
    if (bits == 1) return planes >= 1 && planes <= 4;
    if (bits == 2 || bits == 4) return planes == 1;
    return bits == 8 && (planes == 1 || planes == 3 || planes == 4);
}

bool ParseHeader(std::span<const uint8_t> file, PcxHeader& h) {
    if (file.size() < kHeaderSize) return false;
    const uint8_t* p = file.data();
    const uint8_t version = p[1];
    // The header needs mark 0x0A, a version of 0, 2, 3, 4 or 5, and encoding 1 (run-length).
    if (p[0] != 0x0A || (version != 0 && version != 2 && version != 3 && version != 4 && version != 5) || p[2] != 1)
        return false;
    const int xmin = GetU16LE(p + 4), ymin = GetU16LE(p + 6), xmax = GetU16LE(p + 8), ymax = GetU16LE(p + 10);
    h.bits = p[3];
    h.planes = p[65];
    h.bytesPerLine = GetU16LE(p + 66);
    if (xmax < xmin || ymax < ymin || !Supported(h.bits, h.planes)) return false;
    h.width = xmax - xmin + 1;
    h.height = ymax - ymin + 1;
    // Each plane's line must hold the row's bits rounded up to bytes: 10 pixels of 1 bit need at
    // least 2 bytes.
    return h.bytesPerLine >= (size_t(h.width) * size_t(h.bits) + 7) / 8;
}

// Run-length decoding across the rows: a run may go on into the next row.
class RleReader {
public:
    RleReader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    // Fills exactly n bytes, keeping any unfinished run in count_ and value_ for the next call. It
    // refuses the file when the data end first.
    void ReadLine(uint8_t* out, size_t n) {
        size_t i = 0;
        while (i < n) {
            if (count_ == 0) {
                if (p_ == end_) Refuse("数据不完整");
                const uint8_t b = *p_++;
                if (b >= 0xC0) {
                    if (p_ == end_) Refuse("数据不完整");
                    // A count of 0 yields no bytes, and the loop reads the next code.
                    count_ = b & 0x3F;
                    value_ = *p_++;
                } else {
                    count_ = 1;
                    value_ = b;
                }
            }
            const size_t take = std::min<size_t>(count_, n - i);
            std::fill(out + i, out + i + take, value_);
            i += take;
            count_ -= take;
        }
    }

private:
    const uint8_t* p_;
    const uint8_t* end_;
    size_t count_ = 0;
    uint8_t value_ = 0;
};

// Pixels run from the most significant bit: x = 0 is bit 7 of byte 0, and x = 9 is bit 6 of byte
// 1.
int Bit(const uint8_t* plane, int x) { return (plane[x >> 3] >> (7 - (x & 7))) & 1; }

} // namespace

bool ProbePcx(std::span<const uint8_t> file, int& width, int& height) {
    PcxHeader h;
    if (!ParseHeader(file, h)) return false;
    width = h.width;
    height = h.height;
    return true;
}

DecodedPicture DecodePcxPicture(std::span<const uint8_t> file, const RowProgress& progress) {
    PcxHeader h;
    if (!ParseHeader(file, h)) Refuse("未知的文件头");
    // Three or four 8-bit planes are red, green, blue and optional alpha, giving 32-bit pixels.
    // Every other layout gives an indexed picture.
    const bool direct = h.bits == 8 && h.planes >= 3;
    // The trailing table counts only for one 8-bit plane when the byte 769 from the end is 0x0C.
    // Its bytes are then excluded from the run-length data.
    const bool hasTable = h.bits == 8 && h.planes == 1 && file.size() >= kHeaderSize + kTableSize &&
                          file[file.size() - kTableSize] == kTableMark;
    const size_t dataEnd = file.size() - (hasTable ? kTableSize : 0);
    // One code pair gives at most 63 bytes: data that could never fill the
    // rows are refused before the picture is allocated.
    const uint64_t lineBytes = uint64_t(h.bytesPerLine) * uint64_t(h.planes);
    // For example, 1000 data bytes can give at most 63000 bytes, so a picture needing more is
    // refused before allocation.
    if (uint64_t(dataEnd - kHeaderSize) * 63 < lineBytes * uint64_t(h.height)) Refuse("数据不完整");
    DecodedPicture b = DecodedPicture::allocate(h.width, h.height, !direct);

    const uint8_t* hp = file.data() + kHeaderPalette;
    if (h.bits == 8 && h.planes == 1) {
        const uint8_t* table = file.data() + dataEnd + 1;
        for (int i = 0; i < 256; ++i)
            b.colorTable[size_t(i)] = hasTable ? MakeColor(table[3 * i], table[3 * i + 1], table[3 * i + 2])
                                               : MakeColor(uint8_t(i), uint8_t(i), uint8_t(i));
    } else if (h.bits == 1 && h.planes == 1) {
        // Monochrome uses black for 0 (the table starts black) and white for 1, ignoring the
        // header palette.
        b.colorTable[1] = MakeColor(255, 255, 255);
    } else if (!direct) {
        // At most 16 colours here (4 planes of 1 bit), so the 16 header entries always cover them.
        const int colours = 1 << (h.bits * h.planes);
        for (int i = 0; i < colours; ++i) b.colorTable[size_t(i)] = MakeColor(hp[3 * i], hp[3 * i + 1], hp[3 * i + 2]);
    }

    RleReader rle(file.data() + kHeaderSize, dataEnd - kHeaderSize);
    // Holds one line of each plane back to back, each bytesPerLine long, padding included.
    std::vector<uint8_t> line(h.bytesPerLine * size_t(h.planes));
    ProgressEvery report(progress, h.height);
    for (int y = 0; y < h.height; ++y) {
        rle.ReadLine(line.data(), line.size());
        uint8_t* out = b.row8(y);
        const uint8_t* plane0 = line.data();
        if (direct) {
            const uint8_t* r = plane0;
            const uint8_t* g = r + h.bytesPerLine;
            const uint8_t* bl = g + h.bytesPerLine;
            const uint8_t* a = h.planes == 4 ? bl + h.bytesPerLine : nullptr;
            uint32_t* px = b.row32(y);
            for (int x = 0; x < h.width; ++x) {
                // Without an alpha plane pixels are opaque; with one they are laid onto white.
                const uint8_t alpha = a ? a[x] : 255;
                px[x] = OpaquePixel(OnWhite(r[x], alpha), OnWhite(g[x], alpha), OnWhite(bl[x], alpha));
            }
        } else if (h.bits == 8) {
            std::copy(plane0, plane0 + h.width, out);
        } else if (h.bits == 1) {
            // Bit planes: plane k gives bit k of the index.
            for (int x = 0; x < h.width; ++x) {
                int v = 0;
                for (int k = 0; k < h.planes; ++k) v |= Bit(plane0 + size_t(k) * h.bytesPerLine, x) << k;
                out[x] = uint8_t(v);
            }
        } else {
            const int perByte = 8 / h.bits, mask = (1 << h.bits) - 1;
            for (int x = 0; x < h.width; ++x) {
                // For 2 bits, 4 pixels share a byte: x = 5 takes bits 5–4 of byte 1 (shift 4).
                const int shift = 8 - h.bits * (x % perByte + 1);
                out[x] = uint8_t((plane0[x / perByte] >> shift) & mask);
            }
        }
        report(y + 1);
    }
    return b;
}



} // namespace tav
