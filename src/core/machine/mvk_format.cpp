#include "core/machine/mvk_format.h"

#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/base/ui.h"
#include "core/codec/bmp.h"
#include "core/codec/compress.h"
#include "core/codec/crc16.h"
#include "core/color/palette.h"
#include "core/library/face_blob.h"
#include "core/machine/section_block.h"
#include "core/pattern/bitmap_helpers.h"
#include "core/pattern/pattern_stream.h"
#include "core/platform/setup_reader.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace tav {

namespace {

// A field of a header in the file: one byte, two or four bytes little-endian,
// or a run of bytes.
void PutField(uint8_t* o, uint8_t v) { *o = v; }
void PutField(uint8_t* o, uint16_t v) { PutU16LE(o, v); }
void PutField(uint8_t* o, uint32_t v) { PutU32LE(o, v); }
template <typename T, size_t N>
void PutField(uint8_t* o, const std::array<T, N>& v) {
    static_assert(sizeof(T) == 1);
    std::memcpy(o, v.data(), N);
}
void GetField(const uint8_t* in, uint8_t& v) { v = *in; }
void GetField(const uint8_t* in, uint16_t& v) { v = GetU16LE(in); }
void GetField(const uint8_t* in, uint32_t& v) { v = GetU32LE(in); }
template <typename T, size_t N>
void GetField(const uint8_t* in, std::array<T, N>& v) {
    static_assert(sizeof(T) == 1);
    std::memcpy(v.data(), in, N);
}

// The fields of the file header at their byte offsets, the one list that
// reading and writing walk: field(offset, member) for each.
template <typename Header, typename Field>
void HeaderFields(Header& h, Field&& field) {
    field(0, h.magic);
    field(3, h.zero);
    field(4, h.formatMark);
    field(6, h.width);
    field(8, h.rows);
    field(10, h.rowHeaderSize);
    field(12, h.colorCount);
    field(13, h.yarnChange);
    field(14, h.compressed);
    field(15, h.crc);
    field(17, h.dataOffset);
    field(21, h.storedSize);
    field(25, h.thumbWidth);
    field(27, h.thumbHeight);
    field(29, h.thumbOffset);
    field(33, h.thumbSize);
    field(37, h.picWidth);
    field(39, h.picHeight);
    field(41, h.picOffset);
    field(45, h.picSize);
    field(49, h.frontEntryOffset);
    field(53, h.backEntryOffset);
    field(57, h.reserved);
}

// The same for a section entry.
template <typename Entry, typename Field>
void EntryFields(Entry& e, Field&& field) {
    field(0, e.width);
    field(2, e.rows);
    field(4, e.dataOffset);
    field(8, e.storedSize);
    field(12, e.crc);
    field(14, e.reserved);
}

} // namespace

void TMvkHeader::writeTo(uint8_t* o) const {
    std::memset(o, 0, kMvkHeaderSize);
    HeaderFields(*this, [o](size_t at, const auto& v) { PutField(o + at, v); });
}

TMvkHeader TMvkHeader::readFrom(const uint8_t* in) {
    TMvkHeader h;
    HeaderFields(h, [in](size_t at, auto& v) { GetField(in + at, v); });
    return h;
}

void TMvkSectionEntry::writeTo(uint8_t* o) const {
    std::memset(o, 0, kMvkEntrySize);
    EntryFields(*this, [o](size_t at, const auto& v) { PutField(o + at, v); });
}

TMvkSectionEntry TMvkSectionEntry::readFrom(const uint8_t* in) {
    TMvkSectionEntry e;
    EntryFields(e, [in](size_t at, auto& v) { GetField(in + at, v); });
    return e;
}

namespace {

void Warn(const std::string& text) { ShowMsg(text, kCaptionWarning, MB_EXCLAMATION); }

std::optional<TMvkHeader> ReadHeader(std::span<const uint8_t> file) {
    if (file.size() < kMvkHeaderSize) {
        Warn(kMsgBadSize);
        return std::nullopt;
    }
    return TMvkHeader::readFrom(file.data());
}

// The stored bytes of a block: at most its stored size, cut where the file
// ends (a file that ends inside a block then fails its size check).
std::span<const uint8_t> StoredBlock(std::span<const uint8_t> file, uint32_t offset, uint32_t size) {
    if (offset >= file.size()) return {};
    return file.subspan(offset, std::min<size_t>(size, file.size() - offset));
}

// Reads a block whose uncompressed size must be expected (for sections) or
// whatever it says (expected < 0, for pictures of width x height). Shows
// the message of a failure and gives nothing.
std::optional<std::vector<uint8_t>> ReadBlock(std::span<const uint8_t> file, const TMvkHeader& h,
                                              uint32_t offset, uint32_t size, int64_t expected,
                                              uint64_t bound) {
    if (size > bound) {
        Warn(kMsgBadSize);
        return std::nullopt;
    }
    const std::span<const uint8_t> stored = StoredBlock(file, offset, size);
    if (h.compressed == 1) {
        if (stored.size() < 4) {
            Warn(kMsgInflateFailed);
            return std::nullopt;
        }
        // The length field must agree before anything of that length is
        // made: a section's size follows from its width and rows.
        if (expected >= 0 && GetU32LE(stored.data()) != uint64_t(expected)) {
            Warn(kMsgBadSize);
            return std::nullopt;
        }
        try {
            return DecompressBlock(stored);
        } catch (const CoreError&) {
            Warn(kMsgInflateFailed);
            return std::nullopt;
        }
    }
    if (stored.size() != size || (expected >= 0 && uint64_t(expected) != size)) {
        Warn(kMsgBadSize);
        return std::nullopt;
    }
    return std::vector<uint8_t>(stored.begin(), stored.end());
}

} // namespace

std::optional<TMvkSection> ReadMvkSection(std::span<const uint8_t> file, MvkSide side) {
    const std::optional<TMvkHeader> h = ReadHeader(file);
    if (!h) return std::nullopt;
    TMvkSection s;
    if (side == MvkSide::Front) {
        s.entry.width = h->width;
        s.entry.rows = h->rows;
        s.entry.dataOffset = h->dataOffset;
        s.entry.storedSize = h->storedSize;
        s.entry.crc = h->crc;
    } else {
        if (h->backEntryOffset == 0) return std::nullopt;
        if (h->backEntryOffset > file.size() || file.size() - h->backEntryOffset < kMvkEntrySize) {
            Warn(kMsgBadSize);
            return std::nullopt;
        }
        s.entry = TMvkSectionEntry::readFrom(file.data() + h->backEntryOffset);
        if (s.entry.storedSize == 0) return std::nullopt;
    }
    if (s.entry.width > kMaxNeedles) {
        Warn("提花文件的宽度 (" + std::to_string(s.entry.width) + ") 超过 4080 针, 无法读取!");
        return std::nullopt;
    }
    const int64_t expected = int64_t(s.entry.rows) * (int64_t(s.entry.width) + kRowHeaderSize);
    std::optional<std::vector<uint8_t>> rows =
        ReadBlock(file, *h, s.entry.dataOffset, s.entry.storedSize, expected, MvkSectionBound(*h, s.entry));
    if (!rows) return std::nullopt;
    if (rows->size() != uint64_t(expected)) {
        Warn(kMsgBadSize);
        return std::nullopt;
    }
    if (Crc16Update(rows->data(), long(rows->size()), 0) != s.entry.crc) {
        Warn(kMsgBadCrc);
        return std::nullopt;
    }
    s.rows = std::move(*rows);
    return s;
}

std::optional<Bitmap> ReadMvkPicture(std::span<const uint8_t> file, bool embedded) {
    const std::optional<TMvkHeader> h = ReadHeader(file);
    if (!h) return std::nullopt;
    const bool usePic = embedded && h->picSize != 0;
    const uint32_t offset = usePic ? h->picOffset : h->thumbOffset;
    const uint32_t size = usePic ? h->picSize : h->thumbSize;
    if (size == 0) return std::nullopt;   // the file carries no picture
    const uint64_t bound = usePic ? MvkPictureBound(*h, h->picWidth, h->picHeight)
                                  : MvkPictureBound(*h, h->thumbWidth, h->thumbHeight);
    std::optional<std::vector<uint8_t>> bytes = ReadBlock(file, *h, offset, size, -1, bound);
    if (!bytes) return std::nullopt;
    try {
        return ReadBmp(*bytes);
    } catch (const CoreError& e) {
        Warn(e.what());
        return std::nullopt;
    }
}

namespace {

// The picture of the pass rows holds colour numbers: every colour it shows
// is a palette colour, so 8 bits per pixel hold any section the format
// allows (4080 needles and 10 info columns by 65,535 rows).
constexpr uint8_t kGreyTextNumber = 248;   // 808080
constexpr uint8_t kSilverNumber = 7;       // C0C0C0
constexpr int kInfoColumns = 10;

uint8_t GroupColorNumber(uint8_t group) {
    switch (group) {
    case 1: return 3;       // olive 808000
    case 10: return 0;      // black
    case 11: return 250;    // lime
    case 12: return 249;    // red
    case 13: return 252;    // blue
    default: return kGreyTextNumber;
    }
}

} // namespace

std::optional<Bitmap> ReadMvkPassRows(std::span<const uint8_t> file, bool showInfo, bool back) {
    std::optional<TMvkSection> s;
    if (back) {
        const std::optional<TMvkHeader> h = ReadHeader(file);
        if (!h) return std::nullopt;
        s = ReadMvkSection(file, h->backEntryOffset != 0 ? MvkSide::Back : MvkSide::Front);
    } else {
        s = ReadMvkSection(file, MvkSide::Front);
    }
    if (!s) return std::nullopt;
    const int width = s->entry.width, rows = s->entry.rows;
    const int info = showInfo ? kInfoColumns : 0;
    Bitmap b;
    try {
        b = Bitmap::create(width + info, rows, PixelFormat::pf8bit);
    } catch (const ImageFormatError& e) {
        Warn(e.what());
        return std::nullopt;
    }
    std::fill(b.pixels.begin(), b.pixels.end(), kGreyTextNumber);

    static constexpr uint16_t kInfoFlags[6] = {0x0001, 0x0002, 0x0004, 0x0080, 0x0010, 0x0008};
    const size_t stride = size_t(width) + kRowHeaderSize;
    for (int y = 0; y < rows; ++y) {
        // The last stored row is drawn at the top: the picture stands as the
        // pattern does.
        const uint8_t* row = s->rows.data() + size_t(rows - 1 - y) * stride;
        uint8_t* out = b.row(y);
        if (showInfo) {
            const uint16_t flags = GetU16LE(row + prFlags);
            for (int x = 0; x < 6; ++x)
                if (flags & kInfoFlags[x]) out[x] = kSilverNumber;
            out[6] = GroupColorNumber(row[prGroup]);
            out[7] = row[prColor];
        }
        // Per needle code the colour number it shows; 0 and unknown codes
        // leave the pixel unpainted.
        uint8_t shown[256];
        std::fill(std::begin(shown), std::end(shown), kGreyTextNumber);
        shown[ncTuck] = kColorTuck;
        shown[ncMiss] = kColorFloat;
        shown[ncKnit] = row[prColor];
        const uint8_t* codes = row + kRowHeaderSize;
        for (int i = 0; i < width; ++i) {
            const uint8_t c = codes[i];
            if (c == ncTuck || c == ncMiss || c == ncKnit) out[info + i] = shown[c];
        }
    }
    return b;
}

// ---- Writing blocks ------------------------------------------------------------

TMvkBlock AppendMvkRows(ByteBuffer& out, std::span<const uint8_t> rows) {
    if (rows.size() > UINT32_MAX) throw LimitError("编织行数据超过 4 GB, 无法写入!");
    TMvkBlock info;
    info.offset = uint32_t(out.size());
    SectionBlock block(out, uint32_t(rows.size()));
    block.add(rows);
    block.finish();
    info.size = block.storedSize();
    info.crc = block.crc();
    return info;
}

TMvkBlock AppendMvkPicture(ByteBuffer& out, const Bitmap& picture) {
    // The block of a library face, of the picture on the palette: its BMP
    // file (a whole face is tens of megabytes) is never held whole.
    const ByteBuffer block = EncodeFaceBlob(ToPaletteBitmap(picture));
    TMvkBlock info;
    info.offset = uint32_t(out.size());
    info.size = uint32_t(block.size());
    out.seek(out.size());
    out.write(block.data(), block.size());
    return info;
}

// ---- Files on disk -------------------------------------------------------------

namespace {

// What a block of raw bytes can take in the file: a compressed block holds
// its 4-byte length and one zlib stream, which exceeds the raw bytes by a
// few bytes per 64 KB where nothing compresses (and by the pieces' joins).
uint64_t BlockBound(const TMvkHeader& h, uint64_t raw) {
    return h.compressed == 1 ? 4 + raw + (raw >> 10) + 4096 : raw;
}

} // namespace

uint64_t MvkSectionBound(const TMvkHeader& h, const TMvkSectionEntry& e) {
    return BlockBound(h, uint64_t(e.rows) * (uint64_t(e.width) + kRowHeaderSize));
}

uint64_t MvkPictureBound(const TMvkHeader& h, uint16_t width, uint16_t height) {
    // A BMP file of up to 32 bits per pixel: rows of 4 bytes a pixel, and
    // the file header, the largest information header, masks and palette.
    constexpr uint64_t kBmpHeaders = 14 + 124 + 16 + 1024;
    return BlockBound(h, uint64_t(width) * height * 4 + kBmpHeaders);
}

uint64_t MvkFileExtent(std::span<const uint8_t> header, std::span<const uint8_t> backEntry) {
    if (header.size() < kMvkHeaderSize) return kMvkHeaderSize;
    const TMvkHeader h = TMvkHeader::readFrom(header.data());
    uint64_t end = kMvkHeaderSize;
    const auto reach = [&end](uint64_t offset, uint64_t size) {
        if (size != 0) end = std::max(end, offset + size);
    };
    reach(h.dataOffset, h.storedSize);
    reach(h.thumbOffset, h.thumbSize);
    reach(h.picOffset, h.picSize);
    if (h.frontEntryOffset != 0) reach(h.frontEntryOffset, kMvkEntrySize);
    if (h.backEntryOffset != 0) reach(h.backEntryOffset, kMvkEntrySize);
    if (backEntry.size() >= kMvkEntrySize) {
        const TMvkSectionEntry back = TMvkSectionEntry::readFrom(backEntry.data());
        reach(back.dataOffset, back.storedSize);
    }
    return end;
}

namespace {

// Throws LimitError when a block the header describes is larger than its
// width and rows can need.
void CheckBlock(const std::string& path, const char* what, uint32_t size, uint64_t bound) {
    if (size > bound)
        throw LimitError(std::string("提花文件的") + what + "数据块 (" + std::to_string(size) +
                         " 字节) 比其宽度和行数所需 (最多 " + std::to_string(bound) + " 字节) 大, 无法读取: " + path);
}

} // namespace

std::vector<uint8_t> ReadMvkFileBytes(const std::string& path) {
    const FileReader file(path);
    const std::vector<uint8_t> header = file.readAt(0, kMvkHeaderSize);
    std::vector<uint8_t> backEntry;
    if (header.size() == kMvkHeaderSize) {
        const TMvkHeader h = TMvkHeader::readFrom(header.data());
        TMvkSectionEntry front;
        front.width = h.width;
        front.rows = h.rows;
        CheckBlock(path, "正面", h.storedSize, MvkSectionBound(h, front));
        CheckBlock(path, "缩略图", h.thumbSize, MvkPictureBound(h, h.thumbWidth, h.thumbHeight));
        CheckBlock(path, "图片", h.picSize, MvkPictureBound(h, h.picWidth, h.picHeight));
        if (h.backEntryOffset != 0) {
            backEntry = file.readAt(h.backEntryOffset, kMvkEntrySize);
            if (backEntry.size() == kMvkEntrySize) {
                const TMvkSectionEntry back = TMvkSectionEntry::readFrom(backEntry.data());
                CheckBlock(path, "背面", back.storedSize, MvkSectionBound(h, back));
            }
        }
    }
    const uint64_t limit = std::min(MvkFileExtent(header, backEntry) + kMvkFileSlack, kMaxMvkFileBytes);
    if (file.size() > limit)
        throw LimitError("文件比其文件头所述的内容大得多 (" + std::to_string(file.size()) + " 字节, 文件头所述最多 " +
                         std::to_string(limit) + " 字节), 不是提花文件: " + path);
    return file.readAll(limit);
}

std::optional<Bitmap> LoadMvkFile(const std::string& path, bool picture, bool back) {
    const std::vector<uint8_t> file = ReadMvkFileBytes(path);
    if (picture) return ReadMvkPicture(file, true);
    return ReadMvkPassRows(file, ReadSetupBool("PrevShowInfo"), back);
}

} // namespace tav
