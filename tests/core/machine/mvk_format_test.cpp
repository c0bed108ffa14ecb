/*
 * Tests the reader of jacquard (MVD) files: the 64-byte little-endian header and 32-byte section
 * entries, section and picture blocks stored raw or compressed, the bitmap drawn from pass rows,
 * and the size limits checked before a file is read. Most tests build a file in memory with
 * FileMaker, whose header can be changed after construction because file() writes it only when the
 * bytes are taken. Each fixture test starts with the scripted UI cleared, so a test can tell a
 * silent refusal from one that warns. Tests that touch the disk use temporary directories and a
 * temporary XDG configuration.
 */
#include "core/machine/mvk_format.h"

#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/codec/bmp.h"
#include "core/platform/paths.h"
#include "core/codec/compress.h"
#include "core/codec/crc16.h"
#include "core/color/palette.h"
#include "core/pattern/pattern_stream.h"
#include "core/machine/mvk_test_files.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace tav {
namespace {

// A hand-made jacquard file: one section of the given rows, stored
// compressed or as it is, with optional extra blocks after it.
struct FileMaker {
    // Kept apart from bytes so a test can change any field before file() copies it into the first
    // 64 bytes.
    TMvkHeader header;
    // The whole file: 64 header bytes, zero until file() runs, then the section block at offset
    // 64; tests append more blocks or trailing bytes here.
    std::vector<uint8_t> bytes;

    FileMaker(int width, const std::vector<uint8_t>& rows, bool compressed) {
        header.width = uint16_t(width);
        // Each row is width + 16 bytes, a 16-byte row header and one byte per needle; for TwoRows
        // at width 3 that is 38 / 19 = 2 rows.
        header.rows = uint16_t(rows.size() / (width + 16));
        header.rowHeaderSize = 16;
        header.compressed = compressed ? 1 : 0;
        // The CRC is taken over the raw rows with seed 0, compressed or not, so later changes to
        // rows or width leave it valid and the damage cases for them reach the size check instead.
        header.crc = Crc16Update(rows.data(), long(rows.size()), 0);
        header.dataOffset = 64;
        // The header area is reserved here and filled by file(), matching dataOffset 64.
        bytes.resize(64);
        const std::vector<uint8_t> block = Block(rows, compressed);
        header.storedSize = uint32_t(block.size());
        bytes.insert(bytes.end(), block.begin(), block.end());
    }
    // Returns the data as it is, or passed through CompressStream when compressed; the picture
    // tests use it for their BMP blocks too.
    static std::vector<uint8_t> Block(const std::vector<uint8_t>& data, bool compressed) {
        ByteBuffer b(data);
        if (compressed) CompressStream(b);
        return b.bytes();
    }
    // Writes the current header over the first 64 bytes on every call, so header changes made
    // between calls show up in the next copy returned.
    std::vector<uint8_t> file() {
        header.writeTo(bytes.data());
        return bytes;
    }
};

// Two pass rows of width 3: row 0 (bottom) and row 1 (top).
std::vector<uint8_t> TwoRows() {
    // Two rows of 19 bytes (16 header bytes plus 3 needles), zero except for the bytes set below.
    std::vector<uint8_t> rows(2 * 19, 0);
    rows[1] = 12;              // colour of row 0
    rows[3] = 0x09;            // flags 上针 + 喂纱
    rows[2] = 1;               // group: a hanging-line row
    // Needle codes of row 0: 3 is drawn in the row's colour, 1 as a tuck and 0 stays unpainted, as
    // the rendering test checks.
    rows[16] = 3; rows[17] = 1; rows[18] = 0;
    // Row 1: colour 2 at byte 1 and group 11 at byte 2.
    rows[19 + 1] = 2;
    rows[19 + 2] = 11;
    // Needles of row 1: 2 is a miss, drawn in palette colour 7, then two 3s in the row's colour 2.
    rows[19 + 16] = 2; rows[19 + 17] = 3; rows[19 + 18] = 3;
    return rows;
}

class MvkReader : public testing::Test {
protected:
    void SetUp() override { test::Ui().reset(); }
    // The newest message text, or an empty string when nothing was shown, so a silent refusal
    // compares equal to "".
    std::string lastMessage() const { return test::Ui().shown.empty() ? "" : test::Ui().last().text; }
};

TEST_F(MvkReader, HeaderAndEntryFieldsSitAtTheirOffsets) {
    TMvkHeader h;
    h.width = 0x0102;
    h.rows = 0x0304;
    h.rowHeaderSize = 16;
    h.colorCount = 5;
    h.yarnChange = 1;
    h.compressed = 1;
    h.crc = 0xABCD;
    h.dataOffset = 96;
    h.storedSize = 0x11223344;
    h.thumbWidth = 400;
    h.thumbHeight = 250;
    h.thumbOffset = 0x01020304;
    h.thumbSize = 7;
    h.picWidth = 3;
    h.picHeight = 2;
    h.picOffset = 9;
    h.picSize = 10;
    h.frontEntryOffset = 64;
    h.backEntryOffset = 0x55;
    uint8_t b[64];
    h.writeTo(b);
    // The magic MVD with a zero, two bytes of 0x10, then each field little-endian at a fixed and
    // often unaligned offset, e.g. CRC 0xABCD as CD AB at 15 and 16, storedSize 0x11223344 from 21
    // to 24; bytes 57 to 63 stay zero.
    const std::vector<std::pair<int, uint8_t>> at = {
        {0, 'M'}, {1, 'V'}, {2, 'D'}, {3, 0}, {4, 0x10}, {5, 0x10}, {6, 0x02}, {7, 0x01}, {8, 0x04},
        {10, 16}, {12, 5}, {13, 1}, {14, 1}, {15, 0xCD}, {16, 0xAB}, {17, 96}, {21, 0x44}, {24, 0x11},
        {25, 0x90}, {26, 0x01}, {27, 250}, {29, 0x04}, {32, 0x01}, {33, 7}, {37, 3}, {39, 2}, {41, 9},
        {45, 10}, {49, 64}, {53, 0x55}, {57, 0}, {63, 0}};
    for (auto [off, v] : at) EXPECT_EQ(b[off], v) << "offset " << off;
    // Reading and writing again must reproduce all 64 bytes, so readFrom and writeTo agree on
    // every field.
    const TMvkHeader back = TMvkHeader::readFrom(b);
    uint8_t again[64];
    back.writeTo(again);
    EXPECT_EQ(std::vector<uint8_t>(b, b + 64), std::vector<uint8_t>(again, again + 64));

    // A section entry is 32 bytes: width at 0, rows at 2, dataOffset at 4, storedSize at 8 and CRC
    // at 12, little-endian, with the tail left zero.
    TMvkSectionEntry e;
    e.width = 30;
    e.rows = 0x0201;
    e.dataOffset = 0x0A0B0C0D;
    e.storedSize = 77;
    e.crc = 0x1234;
    uint8_t eb[32];
    e.writeTo(eb);
    EXPECT_EQ(eb[0], 30);
    EXPECT_EQ(eb[2], 1);
    EXPECT_EQ(eb[3], 2);
    EXPECT_EQ(eb[4], 0x0D);
    EXPECT_EQ(eb[8], 77);
    EXPECT_EQ(eb[12], 0x34);
    EXPECT_EQ(eb[13], 0x12);
    EXPECT_EQ(eb[31], 0);
}

TEST_F(MvkReader, LayoutOneStoredSectionReadsExactlyItsSize) {
    FileMaker m(3, TwoRows(), false);
    // Bytes after the block must not be read into it: an uncompressed block is taken as exactly
    // storedSize bytes (38 here) from dataOffset.
    m.bytes.insert(m.bytes.end(), {9, 9, 9, 9});   // another block after it
    const auto s = ReadMvkSection(m.file(), MvkSide::Front);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->rows, TwoRows());
    EXPECT_EQ(s->entry.rows, 2);
    EXPECT_TRUE(test::Ui().shown.empty());
}

TEST_F(MvkReader, DamagedSectionsAreRefusedWithTheirMessage) {
    struct Case {
        const char* what;
        std::function<void(FileMaker&)> damage;
        const char* message;
    };
    // Each case breaks one thing in a good compressed file: flipping two deflated bytes, cutting,
    // emptying or moving the block makes inflating fail; a flipped CRC bit fails the checksum;
    // rows 3 (57 bytes expected) or width 2 (2 x 18 = 36) against the 38 bytes inflated fail the
    // size check.
    const std::vector<Case> cases = {
        {"zlib data broken", [](FileMaker& m) { m.bytes[64 + 6] ^= 0xFF; m.bytes[64 + 8] ^= 0xFF; }, kMsgInflateFailed},
        {"wrong CRC", [](FileMaker& m) { m.header.crc ^= 1; }, kMsgBadCrc},
        {"rows do not match the data", [](FileMaker& m) { m.header.rows = 3; }, kMsgBadSize},
        {"width does not match the data", [](FileMaker& m) { m.header.width = 2; }, kMsgBadSize},
        {"file ends inside the block", [](FileMaker& m) { m.bytes.resize(m.bytes.size() - 3); }, kMsgInflateFailed},
        {"block of size 0", [](FileMaker& m) { m.header.storedSize = 0; }, kMsgInflateFailed},
        {"offset beyond the file", [](FileMaker& m) { m.header.dataOffset = 100000; }, kMsgInflateFailed},
    };
    for (const Case& c : cases) {
        // Cleared per case so lastMessage and last() see only this case's message.
        test::Ui().reset();
        FileMaker m(3, TwoRows(), true);
        c.damage(m);
        EXPECT_FALSE(ReadMvkSection(m.file(), MvkSide::Front)) << c.what;
        EXPECT_EQ(lastMessage(), c.message) << c.what;
        // Every refusal is a warning box with the same caption and flags.
        EXPECT_EQ(test::Ui().last().caption, "警告");
        EXPECT_EQ(test::Ui().last().flags, 48);
    }
    // An uncompressed block one byte short is a size error rather than an inflate error, as is
    // input of 10 bytes, shorter than the 64-byte header.
    test::Ui().reset();
    FileMaker stored(3, TwoRows(), false);
    stored.bytes.resize(stored.bytes.size() - 1);
    EXPECT_FALSE(ReadMvkSection(stored.file(), MvkSide::Front));
    EXPECT_EQ(lastMessage(), kMsgBadSize);
    EXPECT_FALSE(ReadMvkSection(std::vector<uint8_t>(10, 0), MvkSide::Front));
    EXPECT_EQ(lastMessage(), kMsgBadSize);
}

TEST_F(MvkReader, WidthsOver4080AreRefused) {
    // One row of 4081 needles plus its 16-byte header; the message must name the 4080 limit.
    std::vector<uint8_t> rows(4081 + 16, 3);
    FileMaker m(4081, rows, true);
    EXPECT_FALSE(ReadMvkSection(m.file(), MvkSide::Front));
    EXPECT_NE(lastMessage().find("4080"), std::string::npos);
}

TEST_F(MvkReader, MissingBackAndPicturesGiveNothingSilently) {
    FileMaker m(3, TwoRows(), true);
    // With no back entry offset set, the back side is simply absent.
    EXPECT_FALSE(ReadMvkSection(m.file(), MvkSide::Back));
    // Points the back entry at 32 zero bytes appended to the file: an entry of stored size 0
    // counts as no back section, not as damage.
    m.header.backEntryOffset = uint32_t(m.bytes.size());
    m.bytes.resize(m.bytes.size() + 32, 0);   // an entry of stored size 0
    EXPECT_FALSE(ReadMvkSection(m.file(), MvkSide::Back));
    // Neither thumbnail nor embedded picture is present, and none of these reads shows a message.
    EXPECT_FALSE(ReadMvkPicture(m.file(), true));
    EXPECT_FALSE(ReadMvkPicture(m.file(), false));
    EXPECT_TRUE(test::Ui().shown.empty());
    // With back asked and no back entry, the main section renders.
    FileMaker plain(3, TwoRows(), true);
    // Asked for the back on a file without one, ReadMvkPassRows falls back to the main section
    // instead of failing.
    EXPECT_TRUE(ReadMvkPassRows(plain.file(), false, true));
}

TEST_F(MvkReader, PicturesPreferTheEmbeddedOneOnlyWhenAsked) {
    FileMaker m(3, TwoRows(), true);
    Bitmap thumb = Bitmap::create(4, 2, PixelFormat::pf8bit);
    Bitmap pic = Bitmap::create(3, 5, PixelFormat::pf8bit);
    // Appends a compressed BMP block and records its offset and size in the header fields passed
    // by reference; the next file() call writes them.
    const auto add = [&](const Bitmap& b, uint32_t& offset, uint32_t& size) {
        const std::vector<uint8_t> block = FileMaker::Block(WriteBmp(b), true);
        offset = uint32_t(m.bytes.size());
        size = uint32_t(block.size());
        m.bytes.insert(m.bytes.end(), block.begin(), block.end());
    };
    add(thumb, m.header.thumbOffset, m.header.thumbSize);
    // Asked for the embedded picture while picOffset and picSize are still zero, the reader falls
    // back to the thumbnail.
    EXPECT_EQ(ReadMvkPicture(m.file(), true)->width, 4);   // no embedded picture: the thumbnail
    add(pic, m.header.picOffset, m.header.picSize);
    EXPECT_EQ(ReadMvkPicture(m.file(), true)->width, 3);
    // Asked for the thumbnail, it stays with the thumbnail even once an embedded picture exists.
    EXPECT_EQ(ReadMvkPicture(m.file(), false)->width, 4);
    // A damaged embedded picture is not replaced by the thumbnail: the read fails and, unlike an
    // absent block, shows a message.
    m.bytes[m.header.picOffset + 10] ^= 0xFF;
    EXPECT_FALSE(ReadMvkPicture(m.file(), true));
    EXPECT_FALSE(lastMessage().empty());
}

TEST_F(MvkReader, PassRowsRenderTopRowLastStoredWithInfoColumns) {
    FileMaker m(3, TwoRows(), true);
    const auto b = ReadMvkPassRows(m.file(), true, false);
    ASSERT_TRUE(b);
    ASSERT_EQ(b->width, 13);
    ASSERT_EQ(b->height, 2);
    const TColor grey = MakeColor(128, 128, 128), silver = MakeColor(192, 192, 192);
    // Picture line 1 is stored row 0: flags 0x0009, group 1, colour 12.
    EXPECT_EQ(b->pixel(0, 1), silver);
    for (int x = 1; x <= 4; ++x) EXPECT_EQ(b->pixel(x, 1), grey) << x;
    EXPECT_EQ(b->pixel(5, 1), silver);
    // Column 6 shows the group (1 gives 128,128,0, 11 gives lime) and column 7 the row colour.
    EXPECT_EQ(b->pixel(6, 1), MakeColor(128, 128, 0));
    EXPECT_EQ(b->pixel(7, 1), GetPaletteColor(12));
    EXPECT_EQ(b->pixel(8, 1), grey);
    EXPECT_EQ(b->pixel(10, 1), GetPaletteColor(12));   // knit: the row's colour
    EXPECT_EQ(b->pixel(11, 1), GetPaletteColor(1));    // tuck
    EXPECT_EQ(b->pixel(12, 1), grey);                  // code 0: unpainted
    // Line 0 is stored row 1: group 11 lime, miss in colour 7's colour.
    EXPECT_EQ(b->pixel(6, 0), MakeColor(0, 255, 0));
    EXPECT_EQ(b->pixel(10, 0), GetPaletteColor(7));
    EXPECT_EQ(b->pixel(11, 0), GetPaletteColor(2));
    // Without info columns the bitmap is just the needles.
    const auto plain = ReadMvkPassRows(m.file(), false, false);
    EXPECT_EQ(plain->width, 3);
}

TEST_F(MvkReader, PassRowsOfTheLargestSectionTheFormatAllowsRender) {
    // 4080 needles by 65,535 pass rows, as a face 4080 wide with 循环 255
    // gives; with the info columns the picture is 4090 wide.
    const int w = kMaxNeedles, n = kMaxRows;
    // Each stored row takes 4096 bytes, so the raw rows come to about 268 MB.
    const size_t stride = size_t(w) + 16;
    std::optional<FileMaker> m;
    {
        // The raw rows live only in this scope: FileMaker keeps the compressed copy, and the large
        // vector is freed before the file is read.
        std::vector<uint8_t> rows(stride * size_t(n), 0);
        uint8_t* bottom = rows.data();                      // stored row 0: the bottom line
        bottom[1] = 12;
        bottom[16] = ncKnit;
        bottom[16 + w - 1] = ncTuck;
        uint8_t* top = rows.data() + stride * size_t(n - 1);
        top[16] = ncMiss;
        // Built in place through std::optional because FileMaker has no default constructor and
        // must be made inside the scope.
        m.emplace(w, rows, true);
    }
    const auto b = ReadMvkPassRows(m->file(), true, false);
    ASSERT_TRUE(b) << lastMessage();
    EXPECT_EQ(b->width, w + 10);
    EXPECT_EQ(b->height, n);
    EXPECT_EQ(b->pixel(10, n - 1), GetPaletteColor(12));
    EXPECT_EQ(b->pixel(10 + w - 1, n - 1), GetPaletteColor(1));
    EXPECT_EQ(b->pixel(7, n - 1), GetPaletteColor(12));
    EXPECT_EQ(b->pixel(10, 0), GetPaletteColor(7));
    EXPECT_EQ(b->pixel(11, 0), MakeColor(128, 128, 128));   // code 0: unpainted
    EXPECT_TRUE(test::Ui().shown.empty());
}

TEST_F(MvkReader, LoadMvkFileFollowsThePictureFlagAndTheInfoSetting) {
    // The temporary XDG directory keeps the user's configuration out, so with no ini file the info
    // columns are off.
    test::UseTempXdg xdg;
    test::TempDir dir;
    FileMaker m(3, TwoRows(), true);
    const std::string path = dir.file("a.mvk");
    WriteFileAtomic(path, m.file());
    EXPECT_EQ(LoadMvkFile(path, false, false)->width, 3);
    // The second argument asks for the picture instead of the pass rows; this file has none, so
    // nothing comes back and nothing is shown.
    EXPECT_FALSE(LoadMvkFile(path, true, false));   // no picture in it: nothing, silently
    EXPECT_TRUE(test::Ui().shown.empty());
    // The directory is made first because the stream does not create it; once PrevShowInfo=1 is
    // set, the same file loads 13 wide, so the setting is read on each load.
    std::filesystem::create_directories(xdg.dir().path() + "/config/tavrin");
    std::ofstream(ConfigIniPath()) << "[setup]\nPrevShowInfo=1\n";
    EXPECT_EQ(LoadMvkFile(path, false, false)->width, 13);
    // A file that cannot be opened throws instead of returning nothing.
    EXPECT_THROW(LoadMvkFile(dir.file("missing.mvk"), false, false), FileError);
}

// Where the blocks that a header and a back entry describe end: the
// furthest of the main section, the thumbnail, the embedded picture, the
// entries and the back section; blocks of size 0 are absent.
TEST(MvkFileExtent, IsTheEndOfTheFurthestBlockDescribed) {
    struct Case {
        const char* what;
        std::function<void(TMvkHeader&, TMvkSectionEntry&)> set;
        bool withBack;
        uint64_t extent;
    };
    // Extent is offset plus size of the furthest block: 164 + 4836 = 5000, 5000 + 4000 = 9000; an
    // entry counts 32 bytes (64 + 32 = 96, 200 + 32 = 232); the back section counts only when its
    // entry is passed (300 + 8000 = 8300); 0xFFFFFFF0 + 0x100 must give 0x1000000F0 without 32-bit
    // wrap; size-0 blocks leave just the 64-byte header.
    const std::vector<Case> cases = {
        {"main section", [](TMvkHeader& h, TMvkSectionEntry&) { h.dataOffset = 64, h.storedSize = 100; }, false, 164},
        {"thumbnail last",
         [](TMvkHeader& h, TMvkSectionEntry&) { h.dataOffset = 64, h.storedSize = 100, h.thumbOffset = 164, h.thumbSize = 4836; },
         false, 5000},
        {"embedded picture last", [](TMvkHeader& h, TMvkSectionEntry&) { h.picOffset = 5000, h.picSize = 4000; }, false, 9000},
        {"absent blocks count for nothing",
         [](TMvkHeader& h, TMvkSectionEntry&) { h.thumbOffset = 99999, h.picOffset = 88888; }, false, 64},
        {"front entry", [](TMvkHeader& h, TMvkSectionEntry&) { h.frontEntryOffset = 64; }, false, 96},
        {"back entry without its section read",
         [](TMvkHeader& h, TMvkSectionEntry&) { h.backEntryOffset = 200; }, false, 232},
        {"back section last",
         [](TMvkHeader& h, TMvkSectionEntry& e) { h.backEntryOffset = 200, e.dataOffset = 300, e.storedSize = 8000; },
         true, 8300},
        {"past 4 GB", [](TMvkHeader& h, TMvkSectionEntry&) { h.dataOffset = 0xFFFFFFF0u, h.storedSize = 0x100; }, false,
         0x1000000F0ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMvkHeader h;
        TMvkSectionEntry e;
        c.set(h, e);
        // Fields are defaults apart from those the case sets; the entry is passed only for
        // withBack cases, an empty span otherwise.
        std::vector<uint8_t> header(kMvkHeaderSize), entry(kMvkEntrySize);
        h.writeTo(header.data());
        e.writeTo(entry.data());
        EXPECT_EQ(MvkFileExtent(header, c.withBack ? std::span<const uint8_t>(entry) : std::span<const uint8_t>()),
                  c.extent);
    }
    // Input shorter than a header still reports the header size.
    EXPECT_EQ(MvkFileExtent(std::vector<uint8_t>(10, 0xFF), {}), kMvkHeaderSize);   // a file shorter than a header
}

// A valid file made into a sparse file of 3 GiB: refused at once by its
// size against what its header and entries describe, before the rest is
// read; a few kilobytes of padding after the last block are read.
TEST_F(MvkReader, FileFarLargerThanItsHeaderDescribesIsRefusedBeforeItIsRead) {
    test::TempDir dir;
    const std::string path = dir.file("padded.mvk");
    test::FileSpec spec;
    spec.back = true;
    const std::vector<uint8_t> file = test::MakeFile(spec);
    WriteFileAtomic(path, file);
    // resize_file extends the file with zeros, on most filesystems as a hole, so the 3 GiB take
    // little disk while the size is far beyond the extent the header describes.
    std::filesystem::resize_file(path, uint64_t(3) << 30);
    try {
        ReadMvkFileBytes(path);
        ADD_FAILURE() << "a 3 GiB file was read";
    } catch (const LimitError& e) {
        // The LimitError message must carry the file's size in bytes.
        EXPECT_NE(std::string(e.what()).find(std::to_string(uint64_t(3) << 30)), std::string::npos) << e.what();
    }
    // LoadMvkFile lets the LimitError through and shows nothing itself.
    EXPECT_THROW(LoadMvkFile(path, false, false), LimitError);
    EXPECT_TRUE(test::Ui().shown.empty());
    // Up to kMvkFileSlack bytes past the described extent are accepted and read whole, and the
    // back section is still found in them.
    std::filesystem::resize_file(path, file.size() + kMvkFileSlack);
    const std::vector<uint8_t> padded = ReadMvkFileBytes(path);
    EXPECT_EQ(padded.size(), file.size() + kMvkFileSlack);
    EXPECT_TRUE(ReadMvkSection(padded, MvkSide::Back));
    // One byte more than that slack is refused.
    std::filesystem::resize_file(path, file.size() + kMvkFileSlack + 1);
    EXPECT_THROW(ReadMvkFileBytes(path), LimitError);
}

// A header that claims a block far larger than its width and rows can need
// (here 64 MiB for a section of 12 x 5 and pictures of 40 x 25 and 6 x 4),
// in a file of that size: refused before the file is read, naming the
// block; the same claim in a file held in memory gives the size message.
TEST_F(MvkReader, BlockLargerThanItsWidthAndRowsNeedIsRefusedBeforeItIsRead) {
    struct Case {
        const char* what;
        const char* named;
        std::function<void(std::vector<uint8_t>&)> claim;
    };
    // 64 MiB, far above what a 12 x 5 section or the small pictures can need.
    constexpr uint32_t kClaim = 64u << 20;
    // Claims go straight into the raw bytes: storedSize at 21, thumbSize at 33, picSize at 45, and
    // for the back the storedSize 8 bytes into the entry whose offset is read from 53.
    const std::vector<Case> cases = {
        {"front section", "正面", [](std::vector<uint8_t>& f) { PutU32LE(f.data() + 21, kClaim); }},
        {"thumbnail", "缩略图", [](std::vector<uint8_t>& f) { PutU32LE(f.data() + 33, kClaim); }},
        {"embedded picture", "图片", [](std::vector<uint8_t>& f) { PutU32LE(f.data() + 45, kClaim); }},
        {"back section", "背面",
         [](std::vector<uint8_t>& f) { PutU32LE(f.data() + GetU32LE(f.data() + 53) + 8, kClaim); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string path = dir.file("claims.mvk");
        test::FileSpec spec;
        spec.back = true;
        std::vector<uint8_t> file = test::MakeFile(spec);
        c.claim(file);
        WriteFileAtomic(path, file);
        // Grown to the claimed size, the file is not far larger than its described extent, so the
        // refusal comes from the block's own bound and must name the block and its byte count.
        std::filesystem::resize_file(path, kClaim);
        try {
            ReadMvkFileBytes(path);
            ADD_FAILURE() << "the file was read";
        } catch (const LimitError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("提花文件的") + c.named + "数据块 (" +
                                                 std::to_string(kClaim) + " 字节)"),
                      std::string::npos)
                << e.what();
        }
        // The same bytes held in memory give the ordinary size message from the section or picture
        // reader.
        test::Ui().reset();
        const bool front = std::string(c.what) == "front section", back = std::string(c.what) == "back section";
        if (front || back) {
            EXPECT_FALSE(ReadMvkSection(file, front ? MvkSide::Front : MvkSide::Back));
        } else {
            EXPECT_FALSE(ReadMvkPicture(file, std::string(c.what) == "embedded picture"));
        }
        EXPECT_EQ(lastMessage(), kMsgBadSize);
    }
}

// The bound holds what the writer makes of rows that do not compress: the
// widest section of random needle codes, deflated in pieces.
TEST(MvkBlockBound, HoldsTheWritersBlockOfRowsThatDoNotCompress) {
    // 300 rows of the widest section, 300 x 4096 = 1,228,800 bytes.
    constexpr int kWidth = 4080, kRows = 300;
    std::vector<uint8_t> rows(size_t(kRows) * (kWidth + 16));
    // A linear congruential generator fills the rows with its high bytes, repeatable from seed
    // 12345 and practically incompressible.
    uint32_t x = 12345;
    for (uint8_t& b : rows) {
        x = x * 1103515245u + 12345u;
        b = uint8_t(x >> 24);
    }
    ByteBuffer out;
    const TMvkBlock block = AppendMvkRows(out, rows);
    TMvkHeader h;
    h.compressed = 1;
    TMvkSectionEntry e;
    e.width = kWidth;
    e.rows = kRows;
    // Deflating such data makes it larger than the raw rows, and the bound must still cover that.
    EXPECT_GT(block.size, rows.size());
    EXPECT_LE(block.size, MvkSectionBound(h, e));
    h.compressed = 0;
    // For an uncompressed section the bound is exactly rows times (width + 16).
    EXPECT_EQ(MvkSectionBound(h, e), rows.size());
}

// A FIFO or a link to a device picked as a jacquard file is refused before
// anything is read from it.
TEST_F(MvkReader, WhatIsNoRegularFileIsRefused) {
    test::TempDir dir;
    const std::string fifo = dir.file("pipe.mvk");
    // A named pipe with owner-only access; a blocking open for reading would wait for a writer.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = dir.file("zero.mvk");
    // A link to /dev/zero, which never ends; both must fail with FileError rather than be read.
    std::filesystem::create_symlink("/dev/zero", zero);
    for (const std::string& path : {fifo, zero}) EXPECT_THROW(LoadMvkFile(path, false, false), FileError) << path;
}

} // namespace
} // namespace tav
