#pragma once
// The jacquard file (.mvk) that the knitting machine's controller reads: a
// 64-byte header, one or two sections of pass rows, a thumbnail and an
// optional embedded picture. Header and section entries are packed and
// little-endian; they are serialised byte by byte, never by struct copy.
//
// The readers work on the whole file held in memory; the writers of
// layout 1 and layout 2 (mvk_layout1_writer.h, mvk_layout2_writer.h) build
// theirs from the blocks appended here. Every offset and size
// of a file is checked against the file's own length before use, so a
// damaged file is refused with a message and never read out of bounds; no
// allocation follows a length field that the data cannot back.

#include "core/base/byte_buffer.h"
#include "core/codec/bitmap.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tav {

constexpr uint16_t kMvkFormatMark = 0x1010;
constexpr size_t kMvkHeaderSize = 64;
constexpr size_t kMvkEntrySize = 32;
constexpr uint32_t kMvkFrontEntryOffset = 64;
constexpr uint32_t kMvkFrontDataOffset = 96;
constexpr int kThumbWidth = 400;
constexpr int kThumbHeight = 250;

// Messages of the readers (caption "警告", flags 48).
inline constexpr const char* kMsgInflateFailed = "展开数据块出错!";
inline constexpr const char* kMsgBadSize = "数据大小不正确!";
inline constexpr const char* kMsgBadCrc = "数据块CRC校验出错!";
// A section without width or rows: nothing to show or edit.
inline constexpr const char* kMsgNoNeedles = "提花文件中没有花型数据!";

struct TMvkHeader {
    std::array<char, 3> magic{'M', 'V', 'D'};
    uint8_t zero = 0;
    uint16_t formatMark = kMvkFormatMark;
    uint16_t width = 0;          // needles per pass row of the main section
    uint16_t rows = 0;           // pass rows of the main section
    uint16_t rowHeaderSize = 16;
    uint8_t colorCount = 0;      // distinct colour numbers of the front face
    uint8_t yarnChange = 0;      // 1: decomposed in 调线模式
    uint8_t compressed = 0;      // 1: every block is a compressed block
    uint16_t crc = 0;            // CRC-16 of the main section's rows
    uint32_t dataOffset = 0;
    uint32_t storedSize = 0;
    uint16_t thumbWidth = 0, thumbHeight = 0;
    uint32_t thumbOffset = 0, thumbSize = 0;   // size 0: no thumbnail
    uint16_t picWidth = 0, picHeight = 0;
    uint32_t picOffset = 0, picSize = 0;       // size 0: no embedded picture
    uint32_t frontEntryOffset = 0;             // 0: none (layout 1)
    uint32_t backEntryOffset = 0;              // 0: no back section
    std::array<uint8_t, 7> reserved{};

    void writeTo(uint8_t* out) const;          // kMvkHeaderSize bytes
    static TMvkHeader readFrom(const uint8_t* in);
};

struct TMvkSectionEntry {
    uint16_t width = 0;
    uint16_t rows = 0;
    uint32_t dataOffset = 0;
    uint32_t storedSize = 0;
    uint16_t crc = 0;
    std::array<uint8_t, 18> reserved{};

    void writeTo(uint8_t* out) const;          // kMvkEntrySize bytes
    static TMvkSectionEntry readFrom(const uint8_t* in);
};

// Byte offsets of the pass-row header.
enum PassRowByte : int {
    prFinger = 0, prColor = 1, prGroup = 2, prFlags = 3, prFeedNo = 5, prPosMode = 6,
    prPassIndex = 7, prPassCount = 8, prSelvedge = 9, prHangLine = 10,
};
constexpr uint16_t kFlagTuckControl = 0x0100;  // 集圈 float control was on

enum class MvkSide { Front, Back };

// One section read and verified: its entry (for the front, built from the
// header) and its uncompressed pass rows.
struct TMvkSection {
    TMvkSectionEntry entry;
    std::vector<uint8_t> rows;   // entry.rows x (16 + entry.width) bytes
};

// Reads one section of a file held in memory. The back side gives nothing,
// silently, when the file has no back entry or the entry's stored size is 0.
// A damaged section shows its message ("展开数据块出错!", "数据大小不正确!",
// "数据块CRC校验出错!", or a refusal of an impossible width) through
// ShowMsg and gives nothing. The uncompressed size must equal
// rows x (16 + width), and the stored size may not pass MvkSectionBound.
std::optional<TMvkSection> ReadMvkSection(std::span<const uint8_t> file, MvkSide side);

// The thumbnail, or the embedded picture when embedded is set and the file
// has one. A damaged or missing block shows its message and gives nothing;
// a file without any picture (sizes 0) gives nothing silently.
std::optional<Bitmap> ReadMvkPicture(std::span<const uint8_t> file, bool embedded);

// Renders the main section (or the back section when back is set and the
// file has one) as a picture of 8 bits per pixel on the palette (every
// colour it shows is a palette colour), one line per pass row, the last
// stored row at the top; with showInfo, 10 info columns at the left.
// Unpainted needles (code 0) stay grey-text (808080). Any section within
// the format's limits is rendered.
std::optional<Bitmap> ReadMvkPassRows(std::span<const uint8_t> file, bool showInfo, bool back);

// A block appended to a file being built: its offset, stored size and the
// CRC-16 of its uncompressed data.
struct TMvkBlock {
    uint32_t offset = 0;
    uint32_t size = 0;
    uint16_t crc = 0;
};
// Appends pass rows as one compressed block at the end of out.
TMvkBlock AppendMvkRows(ByteBuffer& out, std::span<const uint8_t> rows);
// Appends a picture as a compressed 8-bit BMP on the palette (its colours
// become colour numbers by the nearest-colour rule).
TMvkBlock AppendMvkPicture(ByteBuffer& out, const Bitmap& picture);
// Offsets and sizes in the file are 32-bit: nothing past 4 GB can belong to
// a jacquard file.
constexpr uint64_t kMaxMvkFileBytes = UINT32_MAX;
// Bytes a file may hold past the end of what its header and section entries
// describe (padding added on the way to the machine) and still be read.
constexpr uint64_t kMvkFileSlack = 64 * 1024;
// The most bytes that a section of the entry's width and rows, or a picture
// of width x height (a BMP file of up to 32 bits per pixel), can take in a
// file with this header, compressed or not. A block the header claims to be
// larger is refused before it is read.
uint64_t MvkSectionBound(const TMvkHeader& h, const TMvkSectionEntry& e);
uint64_t MvkPictureBound(const TMvkHeader& h, uint16_t width, uint16_t height);
// Where the last block that the header (64 bytes, fewer when the file is
// shorter) and the back section's entry (32 bytes, or none) describe ends:
// the main section, the thumbnail, the embedded picture and the entries.
// At least the header's 64 bytes.
uint64_t MvkFileExtent(std::span<const uint8_t> header, std::span<const uint8_t> backEntry);
// The bytes of the jacquard file at path: first its header and back entry,
// then, with its size checked against what they describe, the whole file.
// Throws FileError when it cannot be read or is no regular file, and
// LimitError, before more than the header and the entry are read, when a
// block is larger than its width and rows can need (MvkSectionBound,
// MvkPictureBound), or the file is larger than the format can address or
// larger than its header and entries describe by more than kMvkFileSlack
// (the message gives the sizes).
std::vector<uint8_t> ReadMvkFileBytes(const std::string& path);
// Reads the file at path (ReadMvkFileBytes) and returns
// ReadMvkPicture (embedded picture preferred) when picture is set, else
// ReadMvkPassRows, with the info columns when the key PrevShowInfo of the
// section setup of config.ini is true.
std::optional<Bitmap> LoadMvkFile(const std::string& path, bool picture, bool back);

} // namespace tav
